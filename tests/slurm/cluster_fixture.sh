#!/usr/bin/env bash
# Starts (start) or stops (stop) the private Slurm cluster the cluster tests
# run real jobs on, in the folder given. A developer without one may set
# KORVAN_SKIP_SLURM_TESTS=1 to skip them; under CI (CI=true) they always
# run, and a cluster that cannot start fails them.
set -euo pipefail
action=$1
dir=$2
script=$3
if [[ ${KORVAN_SKIP_SLURM_TESTS:-} == 1 && ${CI:-} != true ]]; then
  echo "cluster tests skipped (KORVAN_SKIP_SLURM_TESTS=1)"
  exit 0
fi
case $action in
  start)
    # A cluster left by an interrupted run goes first.
    if [[ -e $dir/pids ]]; then bash "$script" stop "$dir" || true; fi
    rm -rf "$dir"
    bash "$script" start "$dir"
    ;;
  stop)
    if [[ -e $dir/pids ]]; then bash "$script" stop "$dir"; fi
    ;;
esac
