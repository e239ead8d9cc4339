#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs each for SECONDS (default 60) on
# its corpus. New inputs go to BUILD/corpus/NAME, crashes to
# BUILD/artifacts/NAME; fuzz/corpus/NAME is read only. Prints executions and
# coverage per harness and exits 1 when any harness found a fault.
#
#   scripts/fuzz.sh [SECONDS] [NAME...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
build=${KORVAN_FUZZ_BUILD:-build-fuzz}

scripts/install-deps.sh
# libFuzzer ships with clang's runtime libraries; CI never needs it, so it
# is installed here rather than in install-deps.sh.
sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
if ! command -v clang++ >/dev/null; then
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq clang
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
  > "$probe/probe.cpp"
if ! clang++ -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null; then
  major=$(clang++ --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -1)
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "libclang-rt-$major-dev"
fi

if [ $# -gt 0 ]; then
  harnesses=("$@")
else
  mapfile -t harnesses < <(sed -n 's/^ *\([a-z_]*\):[a-z_]*$/\1/p' fuzz/harnesses.cmake)
fi

CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-$(command -v ccache || true)} \
  cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVAN_FUZZ=ON -DKORVAN_SANITIZE=ON -DKORVAN_GUI=OFF -DKORVAN_TESTS=OFF >/dev/null
targets=()
for name in "${harnesses[@]}"; do targets+=("fuzz_$name"); done
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
failed=0
printf '%-22s %12s %8s %8s  %s\n' harness executions cov ft result
for name in "${harnesses[@]}"; do
  mkdir -p "$build/corpus/$name" "$build/artifacts/$name"
  log="$build/fuzz-$name.log"
  result=ok
  # Output of the readers themselves (breakfit prints) is closed: -close_fd_mask=1.
  if ! "$build/bin/fuzz_$name" -max_total_time="$seconds" -close_fd_mask=1 -timeout=10 \
      -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/artifacts/$name/" \
      "$build/corpus/$name" "fuzz/corpus/$name" >"$log" 2>&1; then
    result="FAULT, see $log and $build/artifacts/$name/"
    failed=1
  fi
  last=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
  # A run that stops on a fault prints its final figures twice.
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  printf '%-22s %12s %8s %8s  %s\n' "$name" "${runs:-?}" "${cov:-?}" "${ft:-?}" "$result"
done
exit $failed
