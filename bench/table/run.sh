#!/usr/bin/env bash
# The table viewer against GNU sort on a 1,000,000-row COD file: load, sort by
# start, sort by chromosome on the first click and after another column, each
# round with the matching GNU sort run right beside it (LC_ALL=C, one thread
# and the default), and the peak memory after many column sorts.
#   bench/table/run.sh [ROUNDS] [ROWS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
rounds=${1:-7}
rows=${2:-1000000}
build=${KORVAN_BENCH_BUILD:-$root/build-bench}
data=$root/bench/data/table
file=$data/peaks_$rows.cod

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVAN_TESTS=OFF \
  -DKORVAN_GUI=OFF -DKORVAN_BENCH=ON > /dev/null
cmake --build "$build" --target table_bench table_generate -j2 > /dev/null
mkdir -p "$data"
[ -f "$file" ] || "$build/bin/table_generate" "$file" "$rows"
bench=$build/bin/table_bench
export LC_ALL=C

# Milliseconds of a whole command.
wall() {
  local start end
  start=$(date +%s%N)
  "$@" > /dev/null
  end=$(date +%s%N)
  echo $(( (end - start) / 1000000 ))
}
# The milliseconds table_bench printed for a step ("load", "sort 2"...), the
# last of them when it sorts one column twice.
step() { awk -v s="$1" 'index($0, s " ") == 1 { v = $(NF - 1) } END { print v }'; }

printf 'round load sort1(start) gnu-k3n gnu-k3n-par sort(chr) gnu-k2V gnu-k2V-par chr-after-start\n'
results=()
for round in $(seq "$rounds"); do
  out_start=$("$bench" "$file" 2)
  out_chr=$("$bench" "$file" 1)
  out_both=$("$bench" "$file" 2 1)
  load=$(echo "$out_start" | step load)
  by_start=$(echo "$out_start" | step "sort 2")
  by_chr=$(echo "$out_chr" | step "sort 1")
  chr_after=$(echo "$out_both" | step "sort 1")
  k3=$(wall sort --parallel=1 -t "$(printf '\t')" -k3,3n "$file")
  k3p=$(wall sort -t "$(printf '\t')" -k3,3n "$file")
  k2=$(wall sort --parallel=1 -t "$(printf '\t')" -k2,2V "$file")
  k2p=$(wall sort -t "$(printf '\t')" -k2,2V "$file")
  line="$round $load $by_start $k3 $k3p $by_chr $k2 $k2p $chr_after"
  echo "$line"
  results+=("$line")
done

printf '%s\n' "${results[@]}" | awk '
  function median(a, n,   i, j, t) {
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  {
    n++
    load[n] = $2 / $4; start[n] = $3 / $4; chr[n] = $6 / $7; after[n] = $9 / $7
    if ($3 > $4) slowStart++
    if ($6 > $7) slowChr++
    if ($9 > $7) slowAfter++
  }
  END {
    printf "median ratios over %d rounds (table viewer / GNU sort, one thread):\n", n
    printf "  load / sort -k3,3n            %.2f\n", median(load, n)
    printf "  sort by start / sort -k3,3n   %.2f  (slower in %d rounds)\n", median(start, n), slowStart
    printf "  sort by chr / sort -k2,2V     %.2f  (slower in %d rounds)\n", median(chr, n), slowChr
    printf "  chr after start / -k2,2V      %.2f  (slower in %d rounds)\n", median(after, n), slowAfter
  }'

size=$(stat -c %s "$file")
peak=$( { /usr/bin/time -f %M "$bench" "$file" 2 1 0 3 4 5 2 1 2 > /dev/null; } 2>&1 | tail -n 1)
awk -v p="$peak" -v s="$size" 'BEGIN {
  printf "peak memory after 8 column sorts: %.1f MB for a %.1f MB file (%.2f x)\n", p / 1024, s / 1048576, p * 1024 / s }'
