#!/usr/bin/env bash
# By hand: what running the tools through Slurm costs on this machine.
#   bench/cluster/run.sh [BUILD]      (BUILD: a build folder, default build)
# 1. The round trip of `srun true` against `true`, 20 times each.
# 2. A batch of 16 short tool runs (the fake tool standing in, 200 ms each)
#    with --jobs 2, locally and through Slurm, under /usr/bin/time -v.
# Starts the private cluster (scripts/slurm-cluster.sh) unless SLURM_CONF
# names one, and stops what it started.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
cli=$build/bin/korvan-cli
fake=$build/bin/fake_tool
[[ -x $cli && -x $fake ]] || { echo "build korvan-cli and fake_tool in $build first" >&2; exit 1; }

started=
if [[ -z ${SLURM_CONF:-} ]]; then
  eval "$("$root/scripts/slurm-cluster.sh" start)"
  started=$(dirname "$SLURM_CONF")
fi
work=$(mktemp -d /tmp/korvan-cluster-bench.XXXXXX)
cleanup() {
  rm -rf "$work"
  if [[ -n $started ]]; then "$root/scripts/slurm-cluster.sh" stop "$started"; fi
}
trap cleanup EXIT

seconds() { # elapsed wall clock of the command, in seconds
  /usr/bin/time -f %e -o "$work/time" "$@" > /dev/null 2>&1 || true
  cat "$work/time"
}

echo "== round trip, 20 times each (seconds)"
for command in "true" "srun true"; do
  times=()
  for _ in $(seq 20); do times+=("$(seconds $command)"); done
  printf '%-10s median %s  min %s  max %s\n' "$command" \
    "$(printf '%s\n' "${times[@]}" | sort -n | sed -n 10p)" \
    "$(printf '%s\n' "${times[@]}" | sort -n | head -1)" \
    "$(printf '%s\n' "${times[@]}" | sort -n | tail -1)"
done

echo "== 16 tool runs of 200 ms, --jobs 2"
mkdir -p "$work/install/bin"
ln -s "$fake" "$work/install/bin/annot_matched_control"
printf 'outputs=-o\nsleep_ms=200\n' > "$work/install/bin/fake_tool.conf"
cat > "$work/hg18.kvs" << 'KVS'
[item1]
type=genomedatabase
item_name=hg18
species=human
annot_path=annotation
annot_num=1
annot_setdefault_1=1
annot_type_1=refgene
annot_file_1=refGene.txt
KVS
printf 'r1\tchr1\t1\t2\n' > "$work/peaks.cod"
for i in $(seq 16); do
  echo "get-matched-control-region RegionFile=@peaks.cod OutputFile=$work/out$i.cod"
done > "$work/plan.txt"
for runner in local slurm; do
  echo "Runner=$runner" > "$work/install/Korvan.ini"
  rm -f "$work/p.kvs" "$work"/out*.cod
  (cd "$work" && "$cli" -w p.kvs load-genome hg18.kvs && "$cli" -w p.kvs load cod peaks.cod)
  echo "-- $runner"
  (cd "$work" && /usr/bin/time -v "$cli" --install install -w p.kvs batch plan.txt --jobs 2 \
    > /dev/null 2> "$work/batch.err") || { cat "$work/batch.err"; exit 1; }
  grep -E "Elapsed|Maximum resident" "$work/batch.err"
done
