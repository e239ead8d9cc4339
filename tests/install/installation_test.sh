#!/usr/bin/env bash
# Installs into a temporary prefix, checks the layout, makes the prefix
# read-only and runs korvan-cli and a peak detection against it as a user
# who cannot write there. Root writes through any permission, so as root
# the runs switch to the unprivileged user "nobody".
# Usage: installation_test.sh CMAKE BUILD_FOLDER FAKE_TOOL GUI(ON|OFF) TOOL_FIXTURES
set -euo pipefail
cmake=$1 build=$2 fake_tool=$3 gui=$4 fixtures=$5

scratch=$(mktemp -d)
trap 'chmod -R u+w "$scratch"; rm -rf "$scratch"' EXIT
chmod 755 "$scratch"
prefix=$scratch/prefix
folder=$prefix/lib/korvan
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" > "$scratch/install.log"

# The layout: programs in the installation folder, links to them in bin/.
programs=(korvan-cli)
[ "$gui" = ON ] && programs+=(korvan)
for program in "${programs[@]}"; do
  [ -x "$folder/$program" ] && [ ! -L "$folder/$program" ] || fail "no program $folder/$program"
  [ "$(readlink "$prefix/bin/$program")" = "../lib/korvan/$program" ] || fail "bin/$program is no link into lib/korvan"
done
[ -x "$prefix/bin/breakfit" ] || fail "no bin/breakfit"
[ -x "$folder/browser/track_server" ] || fail "no display server"
[ -d "$folder/browser/wwwroot/sessions" ] && [ -z "$(ls -A "$folder/browser/wwwroot/sessions")" ] ||
  fail "browser/wwwroot/sessions is not an empty folder"
# The tool folder: korvan-tools and one link to it per tool it lists.
tools=$folder/bin
[ -x "$tools/korvan-tools" ] && [ ! -L "$tools/korvan-tools" ] || fail "no program $tools/korvan-tools"
names=$("$tools/korvan-tools" --list | cut -d' ' -f1)
[ -n "$names" ] || fail "korvan-tools lists no tool"
for name in $names; do
  [ "$(readlink "$tools/$name")" = korvan-tools ] || fail "bin/$name is no link to korvan-tools"
done
[ "$(ls -A "$tools" | wc -l)" -eq $(( $(wc -w <<< "$names") + 1 )) ] || fail "the tool folder holds more than korvan-tools and its links"
# Each linked tool runs as itself and is found by the workbench.
"$tools/regconv_tobed" --help | grep -q '^usage: regconv_tobed' || fail "a link does not run its tool"
"$prefix/bin/korvan-cli" --install "$folder" tools > "$scratch/tools.out" || true
for name in $names; do
  grep -Eq "^$name[[:space:]]+found" "$scratch/tools.out" || fail "korvan-cli tools does not find $name"
done
[ ! -e "$folder/Korvan.ini" ] || fail "an installation ships no Korvan.ini"
grep -q '^License: Expat$' "$prefix/share/doc/korvan/copyright" || fail "no MIT licence in share/doc/korvan/copyright"
for library in Qt libcurl cpp-httplib nlohmann-json; do
  grep -q "^$library" "$prefix/share/doc/korvan/THIRD-PARTY-NOTICES" || fail "THIRD-PARTY-NOTICES does not name $library"
done
if [ "$gui" = ON ]; then
  for file in share/applications/org.korvan.Korvan.desktop share/icons/hicolor/scalable/apps/korvan.svg \
              share/metainfo/org.korvan.Korvan.metainfo.xml; do
    [ -s "$prefix/$file" ] || fail "no $file"
  done
  grep -q '<project_license>MIT</project_license>' "$prefix/share/metainfo/org.korvan.Korvan.metainfo.xml" ||
    fail "the metainfo does not give the MIT licence"
fi

# The peak tool's link replaced by a stand-in that logs its run (copied
# onto the link, it would overwrite korvan-tools), then the whole prefix
# read-only.
home=$scratch/home
mkdir -p "$home"
rm -f "$folder/bin/reads_peaks"
cp "$fake_tool" "$folder/bin/reads_peaks"
# It makes the files the peak detection adds, as the real tool would.
{ printf 'log=%s\n' "$home/tools.log"
  for file in run1.bar run1_F.bar run1_R.bar run1.cod; do printf 'create=%s\n' "$home/$file"; done
} > "$folder/bin/fake_tool.conf"
printf 'BAR\n' > "$home/sample.bar"
cp "$fixtures/regions.bed" "$fixtures/reads.bam" "$home/"
chmod -R a-w "$prefix"
find "$prefix" | sort > "$scratch/before"

as_user=()
if [ "$(id -u)" -eq 0 ]; then
  command -v setpriv > /dev/null || { echo "setpriv is needed to leave root" >&2; exit 77; }
  chown -R 65534:65534 "$home"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
cli() {
  (cd "$home" && "${as_user[@]}" env -u XDG_DATA_HOME HOME="$home" "$prefix/bin/korvan-cli" "$@")
}

cli --help > /dev/null || fail "korvan-cli --help"
cli -w "$home/study.kvs" load bar "$home/sample.bar" || fail "load"
cli -w "$home/study.kvs" run one-sample-peak-detection RegionFile=@sample.bar \
    ExportFolder="$home" ProjectTitle=run1 > "$scratch/run.out" || fail "peak detection"

# Conversions through the installed korvan-tools, as the window runs them.
cli -w "$home/study.kvs" run bed-cod Input="$home/regions.bed" OutFile="$home/regions.cod" \
    > "$scratch/bed.out" || fail "BED -> COD: $(cat "$scratch/bed.out")"
cmp "$home/regions.cod" "$fixtures/regions.cod" || fail "BED -> COD wrote other bytes"
cli -w "$home/study.kvs" run sam-aln InputPath="$home/reads.bam" OutputPath="$home/reads.aln" \
    > "$scratch/sam.out" || fail "SAM -> ALN: $(cat "$scratch/sam.out")"
cmp "$home/reads.aln" "$fixtures/reads.aln" || fail "SAM -> ALN wrote other bytes"

sessions=$home/.local/share/korvan/wwwroot/sessions
[ -s "$sessions/run1.ini" ] || fail "no session in the user's data folder $sessions"
grep -q 'reads_peaks' "$home/tools.log" || fail "the tool did not run"
find "$prefix" | sort > "$scratch/after"
diff "$scratch/before" "$scratch/after" || fail "the run wrote into the installation"
echo "installation test passed"
