#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in the plain build,
# once under AddressSanitizer + UndefinedBehaviorSanitizer, and the thread tests
# under ThreadSanitizer; then a short run of every fuzz target. A compiler
# warning fails the build (GCC and clang). Each stage prints how long it took,
# and the end of the log lists them all, so a slow stage shows in every log.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

stages=()
stage() {  # stage NAME COMMAND...: runs the command and prints its time
  local name=$1 start=$SECONDS; shift
  echo "=== $name"
  "$@"
  local took=$((SECONDS - start))
  stages+=("$(printf '%-16s %4d:%02d' "$name" $((took / 60)) $((took % 60)))")
  echo "=== $name took $((took / 60)) min $((took % 60)) s"
}
summary() {
  echo "=== stage times (min:s)"
  printf '  %s\n' "${stages[@]}"
}
trap summary EXIT
total_start=$SECONDS

stage setup scripts/setup.sh
# The four builds take some 10 GB; a linker that dies with a bus error is
# usually a full disk, so the log says how much room there was.
df -h . | tail -1

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
# The compiler cache keys on paths relative to the clone, so a clone in another
# folder reuses the objects of a developer's own build on the same machine.
# (The working folder stays part of the key: a precompiled header holds the
# absolute paths of the clone it was made in and fails in another.)
export CCACHE_BASEDIR=$root

build() {  # build DIR TARGET [cmake options...]: configures and builds (TARGET all: everything)
  local dir=$1 target=$2; shift 2
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs" --target "$target"
}

# Three trees:
# - plain (GCC, the compiler of the program): every test;
# - clang with AddressSanitizer + UndefinedBehaviorSanitizer and the fuzzer's
#   coverage hooks: every test again, and the fuzz targets, from one build of
#   the libraries;
# - clang with ThreadSanitizer: only the programs of the thread tests.
# A new compiler warning fails the plain and the sanitizer build, so neither
# compiler's warnings pass unseen. CTest runs the tests a GoogleTest suite per
# process (KW_TEST_PER_SUITE): starting a process costs more than most tests.
clang=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
# The benchmarks are not built here: they are a fifth of this build and no test
# runs them; scripts/bench.sh builds and runs them.
stage build build build all -DKW_WERROR=ON -DKW_TEST_PER_SUITE=ON -DKW_BENCH=OFF
# Twice as many tests as cores at a time: the serial link's and the windows'
# tests spend most of their time waiting on the simulator and on time limits.
# (Not in the sanitizer tree: there its download test's limits need a core.)
tests_at_once=$((jobs * 2))
stage test ctest --test-dir build -j "$tests_at_once" --output-on-failure --timeout 300 -LE desktop
# The program on a virtual X display, under each window manager and under none:
# timing-sensitive, so after the other tests; the runs mostly wait on the
# program and the simulator, so they go side by side.
stage test-desktop ctest --test-dir build -j 3 --output-on-failure --timeout 600 -L desktop

stage build-asan build build-asan all "${clang[@]}" -DKW_FUZZ=ON -DKW_WERROR=ON -DKW_BENCH=OFF -DKW_TEST_PER_SUITE=ON
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  stage test-asan ctest --test-dir build-asan -j "$jobs" --output-on-failure --timeout 600

# ThreadSanitizer: only the test programs whose tests exercise threads
# (target thread_tests; their tests carry the label "thread").
stage build-tsan build build-tsan thread_tests "${clang[@]}" -DKW_TSAN=ON -DKW_BENCH=OFF -DKW_TEST_PER_SUITE=ON
TSAN_OPTIONS=halt_on_error=1 \
  stage test-tsan ctest --test-dir build-tsan -j "$jobs" -L thread --output-on-failure --timeout 600 --no-tests=ignore

# Fuzz targets (libFuzzer), from the sanitizer tree: every program in
# build-asan/tests/fuzz runs for a short bounded time, as many side by side as
# there are cores; run them longer by hand. The libraries are instrumented
# too, so the fuzzer sees the coverage of the code it feeds, and every
# sanitizer report is fatal.
# Seed folders of the targets that have one.
declare -A seeds=(
  [TecFileFuzz]=tests/data/tec
  [SettingsFuzz]=tests/data/settings
  [PictureFuzz]=tests/data/pictures
  [PlotHtmlFuzz]=tests/data/plothtml
  [RegistryFuzz]=tests/data/registry
  [XmlDomFuzz]=tests/data/xml
  [PointBlockFuzz]=tests/data/pointblock
  [SeriesStreamFuzz]=tests/data/chartstream
  [PlotXMLFuzz]=tests/data/plotxml
  [PlotStoreFuzz]=tests/data/plotstore
  [RtfFuzz]=tests/data/rtf
  [MapGaugePictureSeriesFuzz]=tests/data/seriesshapes
  [ChartToolsFuzz]=tests/data/charttools
  [PolarStatsSeriesFuzz]=tests/data/polarstats
  [PlotTextFormFuzz]=tests/data/plotstore
  [PlotDownloadBodyFuzz]=tests/data/plotxml
  [EditorPagesFuzz]=tests/data/editorpages
)
fuzz() {  # fuzz TARGET: a bounded run; its log is printed when it fails
  local name=$1 corpus="build-asan/corpus/$1" log="build-asan/fuzz-logs/$1.log"
  mkdir -p "$corpus"
  local seed=${seeds[$name]:-}
  if "build-asan/tests/fuzz/$name" -max_total_time=5 -rss_limit_mb=2048 -print_final_stats=1 \
       "$corpus" ${seed:+"$seed"} >"$log" 2>&1; then
    echo "$name: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs, no find"
  else
    echo "--- $name FAILED:"; cat "$log"; return 1
  fi
}
run_fuzzers() {
  mkdir -p build-asan/fuzz-logs
  local failed=0 pids=() names=() name
  for f in build-asan/tests/fuzz/*Fuzz; do
    name=$(basename "$f")
    # At most one run per core at a time.
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || failed=1; done
    fuzz "$name" &
  done
  while [ "$(jobs -rp | wc -l)" -gt 0 ]; do wait -n || failed=1; done
  return $failed
}
stage fuzz run_fuzzers
echo "=== all stages: $(((SECONDS - total_start) / 60)) min $(((SECONDS - total_start) % 60)) s"
