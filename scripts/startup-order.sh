#!/usr/bin/env bash
# Writes app/startup.order: the functions of this system that the program's
# start runs (the main window read, shown maximised and painted), for the link
# to place together. Run it after changes to what the start does; a list that
# lags behind the code only places fewer functions.
#
#   scripts/startup-order.sh [build-dir]     (needs valgrind and Xvfb; the
#                                             build dir holds the benchmarks)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
program="$build/bench/bench_startup"
[ -x "$program" ] || { echo "no $program: build the benchmarks first" >&2; exit 1; }
for tool in valgrind Xvfb; do
  command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb=
trap 'if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null; fi; rm -rf "$work"' EXIT
# The main window opens maximised: a screen of the usual size.
read -r display xvfb <<<"$("$root/tests/support/StartXvfb.sh" 1280x1024x24)" || true
[ -n "$xvfb" ] || { echo "no X display started" >&2; exit 1; }

DISPLAY=":$display" QT_QPA_PLATFORM=xcb \
  valgrind --tool=callgrind --demangle=no --callgrind-out-file="$work/profile" \
  "$program" --program 1 >/dev/null 2>"$work/log" || { cat "$work/log" >&2; exit 1; }

# The profile names each object and function once, by number, and after that
# by the number alone: every function run inside the program, once each.
awk -v self="$program" '
  match($0, /^(ob|cob|fn|cfn)=\([0-9]+\)/) {
    kind = substr($0, 1, index($0, "=") - 1)
    id = substr($0, RSTART + length(kind) + 2, RLENGTH - length(kind) - 3)
    name = substr($0, RSTART + RLENGTH + 1)
    if (kind == "ob" || kind == "cob") {
      if (name != "") objects[id] = name
      # (valgrind names part of a fixed-address program "???")
      if (kind == "ob") inside = (objects[id] == self || objects[id] == "???")
    } else {
      if (name != "") functions[id] = name
      # (a bare address is code without a symbol: nothing to place)
      if (kind == "fn" && inside && functions[id] !~ /^0x/ && !(functions[id] in seen)) {
        seen[functions[id]] = 1
        print functions[id]
      }
    }
  }' "$work/profile" >"$work/order"
[ -s "$work/order" ] || { echo "the profile named no function of $program" >&2; exit 1; }
mv "$work/order" "$root/app/startup.order"
echo "app/startup.order: $(wc -l <"$root/app/startup.order") functions"
