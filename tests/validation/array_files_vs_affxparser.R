# Our reader (through PROBE dump FILE) against affxparser's readCel and
# readBpmap on every .cel and .bpmap file of FOLDER (masked and outlier
# cells compared as sets: affxparser lists a cell once), after adding
# affxparser-written files to it. Prints one line per file; exits 1 on any
# difference.
suppressMessages(library(affxparser))
args <- commandArgs(trailingOnly = TRUE)
probe <- args[1]
folder <- args[2]
failures <- 0

ours <- function(file) {
  lines <- system2(probe, c("dump", file), stdout = TRUE)
  fields <- strsplit(lines, "\t", fixed = TRUE)
  kinds <- vapply(fields, `[`, "", 1)
  list(kinds = kinds, fields = fields)
}
rowsOf <- function(d, kind) do.call(rbind, d$fields[d$kinds == kind])

check <- function(file, what, ok) {
  if (!isTRUE(ok)) {
    cat("DIFFERENT", basename(file), what, "\n")
    failures <<- failures + 1
  }
}

compareCel <- function(file) {
  d <- ours(file)
  ref <- readCel(file, readStdvs = TRUE, readPixels = TRUE, readOutliers = TRUE, readMasked = TRUE)
  dim <- rowsOf(d, "dim")
  check(file, "dimensions", as.integer(dim[2]) == ref$header$cols && as.integer(dim[3]) == ref$header$rows)
  cells <- rowsOf(d, "cell")
  check(file, "intensities", isTRUE(all.equal(as.numeric(cells[, 3]), as.numeric(ref$intensities), tolerance = 0)))
  check(file, "deviations", isTRUE(all.equal(as.numeric(cells[, 4]), as.numeric(ref$stdvs), tolerance = 0)))
  check(file, "pixels", all(as.integer(cells[, 5]) == ref$pixels))
  masks <- if (any(d$kinds == "mask")) as.integer(rowsOf(d, "mask")[, 2]) else integer(0)
  outliers <- if (any(d$kinds == "outlier")) as.integer(rowsOf(d, "outlier")[, 2]) else integer(0)
  check(file, "masked cells", identical(sort(unique(masks)), sort(unique(as.integer(ref$masked)))))
  check(file, "outlier cells", identical(sort(unique(outliers)), sort(unique(as.integer(ref$outliers)))))
  cat(sprintf("%-22s %d x %d cells, %d masked, %d outliers: compared\n", basename(file),
              ref$header$cols, ref$header$rows, length(masks), length(outliers)))
}

compareBpmap <- function(file) {
  d <- ours(file)
  ref <- readBpmap(file, readMatchScore = TRUE, readProbeLength = TRUE)
  sequences <- rowsOf(d, "sequence")
  check(file, "sequence count", nrow(sequences) == length(ref))
  probes <- rowsOf(d, "probe")
  for (s in seq_along(ref)) {
    r <- ref[[s]]
    name <- sequences[s, 2]
    check(file, "sequence name", r$seqInfo$name == name)
    check(file, "group name", r$seqInfo$groupname == sequences[s, 3])
    check(file, "version name", r$seqInfo$version == sequences[s, 4])
    p <- probes[probes[, 2] == name, , drop = FALSE]
    check(file, "probe count", nrow(p) == length(r$pmx))
    check(file, "PM x, y", all(as.integer(p[, 3]) == r$pmx) && all(as.integer(p[, 4]) == r$pmy))
    if (sequences[s, 5] == "0") {
      check(file, "MM x, y", all(as.integer(p[, 5]) == r$mmx) && all(as.integer(p[, 6]) == r$mmy))
    } else {
      check(file, "PM-only has no MM", is.null(r$mmx))
    }
    check(file, "bases", all(p[, 7] == r$probeseq))
    check(file, "match score", all(abs(as.numeric(p[, 8]) - r$matchscore) < 1e-6))
    check(file, "position", all(as.numeric(p[, 9]) == r$startpos))
    check(file, "strand", all(as.integer(p[, 10]) == as.integer(r$strand)))
  }
  cat(sprintf("%-22s %d sequences, %d probes: compared\n", basename(file), length(ref), nrow(probes)))
}

# affxparser's own files: a binary CEL from a header and values, and a
# BPMAP through its text map.
v4 <- file.path(folder, "ours_v4.cel")
header <- readCelHeader(v4)
affx <- file.path(folder, "affxparser.cel")
createCel(affx, header, overwrite = TRUE)
values <- readCel(v4, readStdvs = TRUE, readPixels = TRUE)
updateCel(affx, intensities = values$intensities * 3 + 0.5, stdvs = values$stdvs, pixels = values$pixels + 1L)
tpmap <- file.path(folder, "affxparser.tpmap")
writeTpmap(tpmap, readBpmap(file.path(folder, "ours_v3.bpmap")))
tpmap2bpmap(tpmap, file.path(folder, "affxparser.bpmap"))

for (file in list.files(folder, pattern = "\\.cel$", full.names = TRUE)) compareCel(file)
for (file in list.files(folder, pattern = "\\.bpmap$", full.names = TRUE)) compareBpmap(file)
if (failures > 0) {
  cat(failures, "differences\n")
  quit(status = 1)
}
cat("all files read alike\n")
