#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in the plain build,
# once under AddressSanitizer + UndefinedBehaviorSanitizer, and the thread tests
# under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# The four builds take some 17 GB; a linker that dies with a bus error is
# usually a full disk, so the log says how much room there was.
df -h . | tail -1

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
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan -j "$jobs" --output-on-failure --timeout 600

# ThreadSanitizer: only the test programs whose tests exercise threads.
thread_tests=$(grep -rl KW_TEST_LABEL_THREAD tests --include='*Test.cpp' | sed -E 's|^tests/||; s|\.cpp$||; s|/|_|g')
cmake -S . -B build-tsan -G Ninja -DKW_TSAN=ON >/dev/null
cmake --build build-tsan -j "$jobs" --target $thread_tests
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan -j "$jobs" -L thread --output-on-failure --timeout 600 --no-tests=ignore

# Fuzz targets (libFuzzer, clang): a short bounded run of each; run them longer
# by hand from build-fuzz/tests/fuzz. The libraries are instrumented too, so
# the fuzzer sees the coverage of the code it feeds.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DKW_FUZZ=ON \
  -DKW_BENCH=OFF "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all" >/dev/null
# Every target in tests/fuzz with its seed folder (if any): built together,
# then each run briefly.
fuzz_targets=(
  "TecFileFuzz tests/data/tec"
  "SettingsFuzz tests/data/settings"
  "ComponentStreamFuzz"
  "TextFormatFuzz"
  "PictureFuzz tests/data/pictures"
  "PlotHtmlFuzz tests/data/plothtml"
  "MetafileFuzz"
  "RegistryFuzz tests/data/registry"
  "XmlDomFuzz tests/data/xml"
  "NumericTextFuzz"
  "CheckListTextFuzz"
  "DateTextFuzz"
  "ToolbarLayoutFuzz"
  "HistoryTableFuzz"
  "PointBlockFuzz tests/data/pointblock"
  "SeriesStreamFuzz tests/data/chartstream"
  "PlotXMLFuzz tests/data/plotxml"
  "PlotStoreFuzz tests/data/plotstore"
  "RtfFuzz tests/data/rtf"
)
cmake --build build-fuzz -j "$jobs" --target $(for t in "${fuzz_targets[@]}"; do echo "${t%% *}"; done)
fuzz() {  # fuzz TARGET [SEED_DIR]
  local corpus="build-fuzz/corpus/$1"
  mkdir -p "$corpus"
  "build-fuzz/tests/fuzz/$1" -max_total_time=20 -rss_limit_mb=2048 -print_final_stats=1 "$corpus" ${2:+"$2"}
}
for t in "${fuzz_targets[@]}"; do
  fuzz $t
done
