#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in the plain build,
# once under AddressSanitizer + UndefinedBehaviorSanitizer, and the thread tests
# under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

build() {  # build DIR [cmake options...]
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

build build
ctest --test-dir build -j "$jobs" --output-on-failure --timeout 300

build build-asan -DKW_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan -j "$jobs" --output-on-failure --timeout 600

build build-tsan -DKW_TSAN=ON
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan -j "$jobs" -L thread --output-on-failure --timeout 600 --no-tests=ignore
