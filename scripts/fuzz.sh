#!/usr/bin/env bash
# Fuzzes every target in fuzz/ for SECONDS each, one after another, and prints
# the executions and crashes per target.
#
#   scripts/fuzz.sh SECONDS [TARGET...]
#   FUZZ_RUNS=1000000 scripts/fuzz.sh 7200   # each target until a million inputs (or 2 h)
#
# Builds with clang and libFuzzer (plus AddressSanitizer and UBSan) in
# build-fuzz/, installing Debian's clang and compiler-rt packages when missing.
# New inputs the fuzzer finds go to build-fuzz/corpus/TARGET (the seeds in
# fuzz/corpus/TARGET are only read); crashes land in build-fuzz/crashes/TARGET.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

seconds="${1:-}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || ((seconds == 0)); then
  echo "usage: scripts/fuzz.sh SECONDS [TARGET...]" >&2
  exit 2
fi
shift

source scripts/setup.sh
ZORV_PACKAGES+=(clang libclang-rt-14-dev)
zorv_install_packages

build="$root/build-fuzz"
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
  -DZORV_FUZZ=ON -DZORV_BUILD_TESTS=OFF -DZORV_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target zorv_fuzzers -j"$(nproc)"

targets=("$@")
if ((${#targets[@]} == 0)); then
  for exe in "$build"/bin/fuzz_*; do targets+=("${exe##*/fuzz_}"); done
fi

export QT_QPA_PLATFORM=offscreen
# Leaks and undefined behaviour count as crashes; a fuzzer input that takes
# more than 10 s is reported as a hang. A smaller quarantine, shorter allocation
# stacks and no fill of new blocks double the rate on the readers, which
# allocate a lot; a use after free is still caught within the last 16 MB freed.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=16:malloc_context_size=10:max_malloc_fill_size=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# Scratch files in memory: the readers' writes are synced to disk otherwise.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

results=()
failed=0
for t in "${targets[@]}"; do
  exe="$build/bin/fuzz_$t"
  [ -x "$exe" ] || { echo "no fuzz target '$t'" >&2; exit 2; }
  work="$build/corpus/$t"
  crashes="$build/crashes/$t"
  log="$build/logs/$t.log"
  mkdir -p "$work" "$crashes" "$(dirname "$log")"
  echo "== fuzzing $t for ${seconds}s (log: $log)"
  count_crashes() {
    find "$crashes" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \) |
      wc -l
  }
  before=$(count_crashes)
  # Each target runs alone: one core for the fuzzer, the other for the machine.
  set +e
  (cd "$crashes" && "$exe" -max_total_time="$seconds" -runs="${FUZZ_RUNS:--1}" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$crashes/" "$work" "$root/fuzz/corpus/$t") >"$log" 2>&1
  status=$?
  set -e
  execs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
  found=$(($(count_crashes) - before))
  # A crash identical to one already kept overwrites it: count it all the same.
  if ((status != 0 && found == 0)); then found=1; fi
  results+=("$(printf '%-12s %12s executions %4s crashes' "$t" "${execs:-?}" "$found")")
  if ((status != 0 || found > 0)); then
    failed=1
    echo "   $t stopped (exit $status); inputs in $crashes, see $log"
  fi
done

echo
echo "Fuzzing results (${seconds}s per target):"
printf '  %s\n' "${results[@]}"
exit "$failed"
