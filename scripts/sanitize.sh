#!/usr/bin/env bash
# Builds the project with AddressSanitizer and UndefinedBehaviorSanitizer
# (-DZORV_SANITIZE=ON) in build-asan/ and runs the whole test suite there.
# Any report fails the run: a memory error or a leak ends the test with an
# error, and undefined behaviour stops the test at its first report.
#
#   scripts/sanitize.sh [CTEST ARGUMENTS...]
#
# Leaks inside system libraries that the tests cannot free are suppressed in
# scripts/lsan.supp; nothing of the project's own code is.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd)"

source scripts/setup.sh
zorv_install_packages

launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S "$root" -B "$root/build-asan" -G Ninja -DZORV_SANITIZE=ON -DZORV_WERROR=ON -DZORV_BUILD_BENCH=OFF \
  "${launcher[@]}" >/dev/null
cmake --build "$root/build-asan" -j"$(nproc)"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:strict_init_order=1:detect_stack_use_after_return=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$root/build-asan"
ctest --output-on-failure -j"$(nproc)" "$@"
echo "sanitizer run clean"
