#!/usr/bin/env bash
# The program on a virtual X display, against the tester simulator, under a
# window manager (argument 3: its command, e.g. openbox) or none ("none"),
# driven by keyboard and mouse as a user would. It checks what only a real X
# server shows: the program and the window manager settle after each change
# (a bounded number of activations and configure events, little CPU while
# idle, also with the tester connected), every window that
# appears is painted at once (a magenta backdrop
# window lies beneath: no magenta pixel may show inside a window of ours, and
# what shows at once stays as it is), titles, window types and stacking.
#   DesktopTest.sh PROGRAM SIMULATOR WM|none
# Exit 77 (skipped) only when Xvfb is not installed or no display starts in
# time (tests/support/StartXvfb.sh); scripts/setup.sh installs
# it with the other tools used here.
set -u

program=$1
simulator=$2
wm=$3

if ! command -v Xvfb >/dev/null; then
  echo "SKIPPED: Xvfb is not installed (scripts/setup.sh installs it with the X tools this test uses)"
  exit 77
fi
tools=(xdotool xprop xwininfo xev import convert compare display)
[ "$wm" != none ] && tools+=("$wm")
for t in "${tools[@]}"; do
  command -v "$t" >/dev/null || { echo "FAIL: $t is missing (scripts/setup.sh installs it)"; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/kwdesktop-XXXXXX")
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null; done
  wait 2>/dev/null
  if [ "${failures:-0}" -eq 0 ]; then rm -rf "$work"; else echo "pictures and logs kept in $work"; fi
}
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
note() { echo "  $*"; }

# --- the display, the window manager, the backdrop --------------------------
# The tests' shared start-up waits for the server as long as a loaded machine
# needs; a server that never comes up skips the test, as no fault of ours.
started=$("$(dirname "$0")/../support/StartXvfb.sh" 1280x1024x24 2>"$work/xvfb.log") ||
  { echo "SKIPPED: no X display started: $(cat "$work/xvfb.log")"; exit 77; }
read -r number xvfb_pid <<<"$started"
pids+=("$xvfb_pid")
export DISPLAY=":$number"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
echo "display $DISPLAY, window manager: $wm"

# A window manager is ready when it names itself on the root window or, one
# without those conventions (twm), once it has made its own windows there.
wm_ready() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
  [ "$1" = twm ] && xwininfo -root -children | grep -q '^ *0x'
}
if [ "$wm" != none ]; then
  HOME="$work" "$wm" >"$work/wm.log" 2>&1 &
  wm_pid=$!
  pids+=($wm_pid)
  for _ in $(seq 100); do wm_ready "$wm" && break; sleep 0.1; done
  sleep 0.2
fi
# Whether the window manager maximises windows itself (EWMH).
wm_maximises() {
  xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_WM_STATE_MAXIMIZED_VERT
}

convert -size 1280x1024 xc:'#ff00ff' "$work/backdrop.ppm"
display -title kwbackdrop -geometry +0+0 "$work/backdrop.ppm" >/dev/null 2>&1 &
pids+=($!)
backdrop=$(timeout 10 xdotool search --sync --name '^kwbackdrop$' | head -n1)

# --- the simulator and the program -------------------------------------------
mkdir -p "$work/ports" "$work/bin" "$work/config" "$work/home"
"$simulator" --link "$work/ports/COM3" >"$work/sim.log" 2>&1 &
sim_pid=$!
pids+=($sim_pid)
cp "$program" "$work/bin/kw4170"
printf '[General]\r\nComPort=3\r\n' >"$work/bin/Parameters.ini"
HOME="$work/home" XDG_CONFIG_HOME="$work/config" KW4170_PORTS_DIR="$work/ports" \
  "$work/bin/kw4170" >"$work/program.log" 2>&1 &
app_pid=$!
pids+=($app_pid)

main=$(timeout 20 xdotool search --sync --name '^KW4170 Operation programm$' | head -n1)
[ -n "$main" ] || { echo "FAIL: the main window did not appear"; cat "$work/program.log"; exit 1; }
sleep 1

# --- helpers -------------------------------------------------------------------
geometry() {  # geometry WINDOW -> "x y width height" of its client area on the screen
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
                           /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}'
}
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
# Nanoseconds that the threads of a process spent on a processor.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ns += $1} END {printf "%.0f\n", ns}'; }
# Microseconds that runnable tasks of the machine waited for a processor (0
# where the kernel does not tell).
cpu_stall_us() { awk '/^some/ {sub("total=", "", $5); printf "%.0f\n", $5; found = 1} END {if (!found) print 0}' /proc/pressure/cpu 2>/dev/null || echo 0; }
# Times the threads of a process went to sleep and were woken.
wakes() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {n += $2} END {print n + 0}'; }
wait_window() {  # wait_window TITLE-REGEX -> the viewable window with that title
  local w
  for _ in $(seq 100); do
    for w in $(xdotool search --name "$1" 2>/dev/null); do
      if viewable "$w"; then echo "$w"; return 0; fi
    done
    sleep 0.05
  done
  return 1
}
open_menu() {  # the pop-up window of the menu opened last (untitled: named after the program)
  local w
  for _ in $(seq 40); do
    w=$(for c in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
          [ "$(xdotool getwindowname "$c")" = kw4170 ] && echo "$c"; done | sort -n | tail -n1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.05
  done
}
focus() {  # gives the window the keyboard without raising it
  xdotool windowfocus "$1" 2>/dev/null
  sleep 0.3
}

# check_painted NAME WINDOW: at once and a second later, the window's
# rectangle on the screen holds no magenta backdrop pixel, and the two look
# the same (the first look is the finished window).
check_painted() {
  local name=$1 w=$2 x y width height
  read -r x y width height < <(geometry "$w")
  import -window root -crop "${width}x${height}+${x}+${y}" +repage "$work/$name.early.png"
  sleep 1
  import -window root -crop "${width}x${height}+${x}+${y}" +repage "$work/$name.late.png"
  local magenta changed
  magenta=$(convert "$work/$name.early.png" -fill black +opaque '#ff00ff' -fill white -opaque '#ff00ff' \
            -format '%[fx:round(mean*w*h)]' info:)
  changed=$(compare -metric AE "$work/$name.early.png" "$work/$name.late.png" null: 2>&1)
  [ "$magenta" = 0 ] || fail "$name: $magenta pixels of the window beneath show inside it"
  [ "${changed%% *}" = 0 ] || fail "$name: $changed pixels changed after it appeared (not painted when shown)"
  note "$name painted (${width}x${height}+${x}+${y})"
}

# check_dialog NAME WINDOW TITLE: the title, and (under a window manager) a
# dialog transient for the main window.
check_dialog() {
  local name=$1 w=$2 title=$3
  [ "$(xdotool getwindowname "$w")" = "$title" ] || fail "$name: title \"$(xdotool getwindowname "$w")\", not \"$title\""
  xprop -id "$w" _NET_WM_WINDOW_TYPE | grep -q '= _NET_WM_WINDOW_TYPE_DIALOG' ||
    fail "$name: not of the dialog type: $(xprop -id "$w" _NET_WM_WINDOW_TYPE)"
  xprop -id "$w" WM_TRANSIENT_FOR | grep -qi "$(printf '0x%x' "$main")" ||
    fail "$name: not transient for the main window: $(xprop -id "$w" WM_TRANSIENT_FOR)"
}

# check_settles WHAT: for 3 idle seconds, few activations and configure
# events, and little CPU in the program and the window manager.
check_settles() {
  local what=$1
  sleep 1
  timeout 3 xprop -spy -root _NET_ACTIVE_WINDOW >"$work/active.log" 2>/dev/null &
  timeout 3 xev -root -event substructure >"$work/xev.log" 2>/dev/null &
  local a0 w0 a1 w1
  a0=$(cpu_ticks "$app_pid")
  w0=$([ "$wm" != none ] && cpu_ticks "$wm_pid" || echo 0)
  sleep 3.2
  a1=$(cpu_ticks "$app_pid")
  w1=$([ "$wm" != none ] && cpu_ticks "$wm_pid" || echo 0)
  local hz activations configures
  hz=$(getconf CLK_TCK)
  activations=$(($(wc -l <"$work/active.log") - 1))
  [ "$activations" -lt 0 ] && activations=0
  configures=$(grep -c 'ConfigureNotify' "$work/xev.log")
  local app_pct=$(( (a1 - a0) * 100 / (hz * 3) )) wm_pct=$(( (w1 - w0) * 100 / (hz * 3) ))
  note "$what: idle 3 s: $activations activations, $configures configure events, program ${app_pct}% CPU, window manager ${wm_pct}%"
  [ "$activations" -le 2 ] || fail "$what: $activations activation changes in 3 idle seconds (a storm)"
  [ "$configures" -le 10 ] || fail "$what: $configures configure events in 3 idle seconds (a storm)"
  [ "$app_pct" -le 40 ] || fail "$what: the program used ${app_pct}% of a core while idle"
  [ "$wm_pct" -le 10 ] || fail "$what: the window manager used ${wm_pct}% of a core while idle"
}

# check_above_main WHAT: the history lies over the main window, without a
# window manager too (xwininfo lists the root's children top first; under a
# window manager they lie inside its frames, kept in order by transiency).
check_above_main() {
  [ "$wm" = none ] || return 0
  local first
  first=$(xwininfo -root -children | awk '{print $1}' | grep -i -x -e "$(printf '0x%x' "$main")" \
          -e "$(printf '0x%x' "$history")" | head -n1)
  [ "$first" = "$(printf '0x%x' "$history")" ] || fail "$1: the history lies behind the main window"
}

# --- the main window -------------------------------------------------------------
# Maximised: by the window manager where it can, else by the program; either
# way its frame (title bar, borders) fills the screen and lies inside it.
read -r mx my mw mh < <(geometry "$main")
if [ "$wm" != none ] && wm_maximises; then
  xprop -id "$main" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_VERT &&
    xprop -id "$main" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ ||
    fail "main window: not maximised by the window manager: $(xprop -id "$main" _NET_WM_STATE)"
fi
frame=$main   # the window manager's frame: the ancestor just below the root
while parent=$(xwininfo -tree -id "$frame" | awk '/Parent window id/{print $4}') &&
      [ "$parent" != "$(xwininfo -root | awk '/Window id/{print $4}')" ]; do frame=$parent; done
read -r fx fy fw fh < <(xwininfo -id "$frame" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
    /Width:/{w=$NF} /Height:/{h=$NF} /Border width:/{b=$NF} END{print x, y, w + 2 * b, h + 2 * b}')
[ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] && [ $((fx + fw)) -le 1280 ] && [ $((fy + fh)) -le 1024 ] ||
  fail "main window: its frame ${fw}x${fh}+${fx}+${fy} does not lie inside the screen (the title bar above it?)"
[ "$fw" -ge 1270 ] && [ "$fh" -ge 1000 ] || fail "main window: not maximised, its frame is ${fw}x${fh}+${fx}+${fy}"
[ "$wm" != none ] || [ "$mx $my $mw $mh" = "0 0 1280 1024" ] || fail "main window: not maximised to the screen: $mx $my $mw $mh"
note "main window at ${mw}x${mh}+${mx}+${my}, its frame ${fw}x${fh}+${fx}+${fy}"
check_settles "main window"

# Connect (File > Connect > Connect), the keyboard on the main window.
focus "$main"
xdotool key alt+f; sleep 0.3; xdotool key c; sleep 0.3; xdotool key n
sleep 2

# Idle with the tester connected (polled some forty times a second): the time
# every thread of the program spent on a processor (nanoseconds,
# /proc/PID/task/*/schedstat) over ten seconds; the tester must have been
# polled meanwhile (the simulator woke for it). The goal is 2 % of a core; the
# polls alone take about that where a wake is dear (a virtual machine: five
# wakes a poll, the protocol's prompt, two echoes, reply, and the next poll's
# time), so the check fails above 4 %, twice the goal, which a worker that
# turns instead of sleeping, or a main thread woken for every poll, passes.
# Other work on a shared machine makes each wake dearer: a window over the
# bound is measured again, twice at most, and when the machine was busy all
# the while (its tasks waited for a processor more than a tenth of the time,
# /proc/pressure/cpu) the bound is 10 %.
idle_ok=0
for _ in 1 2 3; do
  c0=$(cpu_ns "$app_pid"); s0=$(wakes "$sim_pid"); p0=$(cpu_stall_us); t0=$(date +%s%N)
  sleep 10
  c1=$(cpu_ns "$app_pid"); s1=$(wakes "$sim_pid"); p1=$(cpu_stall_us); t1=$(date +%s%N)
  idle=$(( (c1 - c0) * 1000 / (t1 - t0) ))           # per mille of a core
  polled=$(( (s1 - s0) * 1000000000 / (t1 - t0) ))   # per second
  stall=$(( (p1 - p0) * 1000000 / (t1 - t0) ))       # per mille of the time
  note "idle and connected: the program used $((idle / 10)).$((idle % 10)) % of a core (goal 2 %), the simulator woke $polled times a second, tasks waited for a processor $((stall / 10)) % of the time"
  [ "$polled" -ge 40 ] || { fail "idle and connected: the tester was not polled (the simulator woke $polled times a second)"; break; }
  [ "$idle" -le 40 ] && { idle_ok=1; break; }
done
if [ "$idle_ok" = 0 ] && [ "$polled" -ge 40 ]; then
  if [ "$stall" -ge 100 ] && [ "$idle" -le 100 ]; then
    note "idle and connected: over 4 % on a busy machine, within its bound of 10 %"
  else
    fail "idle and connected: the program used $((idle / 10)).$((idle % 10)) % of a core (at most 4 %)"
  fi
fi

# The backdrop over the main window: whatever opens next lies over magenta.
xdotool windowraise "$backdrop"; sleep 0.3
focus "$main"

# --- the connection dialog (File > Connect > Settings) ------------------------------
xdotool key alt+f; sleep 0.3; xdotool key c; sleep 0.3; xdotool key s
dialog=$(wait_window '^Connection property$') || fail "the connection dialog did not appear"
if [ -n "$dialog" ]; then
  check_painted connection-dialog "$dialog"
  check_dialog connection-dialog "$dialog" "Connection property"
  focus "$dialog"
  xdotool key Escape
  sleep 1
  viewable "$dialog" && fail "connection dialog: still shown after Esc"
fi
focus "$main"

# A stored rate the list does not offer: OK's conversion failure opens over the
# dialog, which stays on top, not beneath it where nobody can answer it.
cp "$work/bin/Parameters.ini" "$work/ini.kept"
printf '[General]\r\nComPort=3\r\nBaudPort=14400\r\n' >"$work/bin/Parameters.ini"
xdotool key alt+f; sleep 0.3; xdotool key c; sleep 0.3; xdotool key s
dialog=$(wait_window '^Connection property$') || fail "the connection dialog did not appear again"
if [ -n "$dialog" ]; then
  focus "$dialog"
  xdotool key Return
  box=""   # titled with the program's title; the search ignores case, so not the main window
  for _ in $(seq 100); do
    for candidate in $(xdotool search --name '^KW4170 Operation Programm$' 2>/dev/null); do
      [ "$(xdotool getwindowname "$candidate")" = "KW4170 Operation Programm" ] && viewable "$candidate" &&
        box=$candidate
    done
    [ -n "$box" ] && break
    sleep 0.05
  done
  [ -n "$box" ] || fail "the conversion failure box did not appear"
  if [ -n "$box" ]; then
    sleep 0.5
    read -r x y width height < <(geometry "$box")
    import -window root -crop "${width}x${height}+${x}+${y}" +repage "$work/conversion-box.png"
    red=$(convert "$work/conversion-box.png" -fuzz 25% -fill black +opaque red -fill white -opaque red \
          -format '%[fx:round(mean*w*h)]' info:)
    note "conversion failure box: $red pixels of its icon show"
    [ "$red" -gt 50 ] || fail "conversion failure box: not seen over the connection dialog ($red pixels of its icon show)"
    focus "$box"
    xdotool key Return
    sleep 1
  fi
  viewable "$dialog" && { focus "$dialog"; xdotool key Escape; sleep 1; }
fi
cp "$work/ini.kept" "$work/bin/Parameters.ini"
focus "$main"

# --- the Z-meter with the hot side stabilised, and its message box -----------------
xdotool key alt+t; sleep 0.3; xdotool key z; sleep 0.3
menu=$(open_menu)
if [ -n "$menu" ]; then
  xwininfo -id "$menu" | grep -q 'Override Redirect State: yes' || fail "menu: managed by the window manager (not a pop-up)"
  xprop -id "$menu" _NET_WM_WINDOW_TYPE | grep -q '= _NET_WM_WINDOW_TYPE_POPUP_MENU' ||
    fail "menu: not of the pop-up menu type: $(xprop -id "$menu" _NET_WM_WINDOW_TYPE)"
else
  fail "menu: no pop-up window found"
fi
xdotool key Down Down Return
box=$(wait_window '^Information \.\.\.$') || fail "the \"TE Cooler not selected\" box did not appear"
if [ -n "$box" ]; then
  check_painted cooler-box "$box"
  check_dialog cooler-box "$box" "Information ..."
  focus "$box"
  xdotool key Return
  sleep 1
  viewable "$box" && fail "cooler box: still shown after Return"
fi

# --- the history, opened from its menu with the mouse ---------------------------------
focus "$main"
xdotool key alt+z; sleep 0.5
menu=$(open_menu)
if [ -n "$menu" ]; then
  read -r ux uy uw uh < <(geometry "$menu")
  xdotool mousemove $((ux + 20)) $((uy + 10)) click 1
else
  fail "history menu: no pop-up window found"
fi
history=$(wait_window '^History$') || fail "the history window did not appear"
if [ -n "$history" ]; then
  check_painted history "$history"
  read -r _ _ hw hh < <(geometry "$history")
  [ "$hw $hh" = "695 442" ] || fail "history: opened at ${hw}x${hh}, not 695x442"
  xprop -id "$history" WM_TRANSIENT_FOR | grep -qi "$(printf '0x%x' "$main")" ||
    fail "history: not kept above the main window (transient for it)"
  check_above_main "history shown"
  check_settles "history window shown"
  # A click on the main window: one exchange, and the history stays above it.
  xdotool mousemove $((mx + mw - 100)) $((my + mh - 150)) click 1
  check_settles "main window clicked"
  check_above_main "main window clicked"
  # A window manager started while the history is open takes both windows
  # over: that settles too.
  if [ "$wm" = none ] && command -v openbox >/dev/null; then
    HOME="$work" openbox >"$work/wm.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
      sleep 0.1
    done
    check_settles "window manager started"
    read -r mx my mw mh < <(geometry "$main")
  fi
fi

# --- closing the Z-meter: its question; the history stays until the user closes it ------
focus "$main"
xdotool mousemove $((mx + 1014)) $((my + 32)) click 1
question=$(wait_window '^Question \.\.\.$') || fail "the \"Do you want exit from test?\" box did not appear"
if [ -n "$question" ]; then
  check_painted exit-question "$question"
  check_dialog exit-question "$question" "Question ..."
  focus "$question"
  xdotool key Return
  sleep 1
fi
check_settles "Z-meter closed"
if [ -n "$history" ]; then
  if viewable "$history"; then
    # Alt+F4 on the history closes it (the window manager's binding or the
    # program's own), so it covers nothing the next steps click.
    focus "$history"
    xdotool key alt+F4
    sleep 1
    viewable "$history" && fail "history: still shown after Alt+F4"
    check_settles "history closed"
  else
    fail "history: hidden when its Z-meter closed"
  fi
fi

# --- the modal dialogs of the Tests menu, over the backdrop ----------------------------
# dialog_at NAME TITLE: the viewable window of that title (in $found),
# checked as a dialog; fails when none appears.
dialog_at() {
  local name=$1 title=$2
  found=$(wait_window "^$(printf '%s' "$title" | sed 's/[.]/\\./g')\$") || { fail "$name: \"$title\" did not appear"; found=""; return 1; }
  check_painted "$name" "$found"
  check_dialog "$name" "$found" "$title"
}
# answer WINDOW KEY: the key on that window; it must be gone a second later.
answer() {
  local w=$1 key=$2
  focus "$w"
  xdotool key "$key"
  sleep 1
  viewable "$w" && fail "$(xdotool getwindowname "$w"): still shown after $key"
}
# click_in WINDOW DX DY: a click at that distance from the window's lower right corner.
click_in() {
  local x y width height
  read -r x y width height < <(geometry "$1")
  xdotool mousemove $((x + width - $2)) $((y + height - $3)) click 1
}
xdotool windowraise "$backdrop"; sleep 0.3

# The cooler database: it opens at its own size; Select in a base without
# coolers closes it with an empty cooler (the caption ends in "- "); Cancel
# closes it and drops the cooler.
cooler_database() {  # cooler_database DX: opens it, clicks DX from its right edge
  focus "$main"
  xdotool key alt+t; sleep 0.3; xdotool key c
  if dialog_at cooler-database "Add TE Cooler"; then cooler=$found;
    read -r _ _ cw ch < <(geometry "$cooler")
    [ "$cw $ch" = "460 355" ] || fail "cooler database: opened at ${cw}x${ch}, not 460x355"
    click_in "$cooler" "$1" 23
    sleep 1
    viewable "$cooler" && fail "cooler database: still shown after the click $1 px from its right edge"
  fi
}
cooler_database 132   # Select
[ "$(xdotool getwindowname "$main")" = "KW4170 Operation programm - " ] ||
  fail "main window after Select: \"$(xdotool getwindowname "$main")\""
cooler_database 44    # Cancel
[ "$(xdotool getwindowname "$main")" = "KW4170 Operation programm" ] ||
  fail "main window after Cancel: \"$(xdotool getwindowname "$main")\""

# The measuring properties: Esc closes them.
focus "$main"
xdotool key alt+t; sleep 0.3; xdotool key r
if dialog_at properties "Properties"; then props=$found; answer "$props" Escape; fi
check_settles "dialogs closed"

# --- the test windows, inside the main window ------------------------------------------
# Each covers its part of the main window at once (no workspace grey left
# showing), and its close button asks before it goes.
xdotool windowraise "$main"; sleep 0.3
read -r mx my mw mh < <(geometry "$main")
workspace_pixels() {  # pixels of the empty workspace's grey left of the control panel
  import -window root -crop "$((mw - 270))x$((mh - 60))+${mx}+$((my + 30))" +repage "$work/$1.png"
  convert "$work/$1.png" -fill black +opaque '#808080' -fill white -opaque '#808080' \
    -format '%[fx:round(mean*w*h)]' info:
}
# test_window NAME CLOSE-X-FROM-RIGHT KEYS...: opens it from the Tests menu,
# checks it, closes it and answers the question.
test_window() {
  local name=$1 close_dx=$2 grey question
  shift 2
  focus "$main"
  xdotool key alt+t; sleep 0.3; xdotool key "$@"
  sleep 1.5
  grey=$(workspace_pixels "$name")
  note "$name: $grey workspace pixels left showing"
  [ "$grey" -lt 20000 ] || fail "$name: the window did not cover the workspace ($grey grey pixels)"
  xdotool mousemove $((mx + mw - close_dx)) $((my + 30)) click 1
  if dialog_at "$name-exit-question" "Question ..."; then question=$found;
    answer "$question" Return
  fi
  grey=$(workspace_pixels "$name-closed")
  [ "$grey" -gt 200000 ] || fail "$name: still shown after closing"
}
test_window dTI 264 Down Right Return
test_window QdT 264 Down Right Down Return
test_window expert 264 e

# --- the keyboard after a Save As dialog ---------------------------------------------
# The expert window's log Start opens Save As. Esc, typed to whatever holds the
# keyboard, closes it; the keyboard is then back with the main window by
# itself (Alt+T opens the Tests menu), under every window manager.
focus "$main"
xdotool key alt+t; sleep 0.3; xdotool key e
sleep 1.5
read -r mx my mw mh < <(geometry "$main")
xdotool mousemove $((mx + 573)) $((my + 447)) click 1
if saveas=$(wait_window '^Save As$'); then
  sleep 0.5
  xdotool key Escape
  sleep 1
  if viewable "$saveas"; then
    fail "Save As: Esc did not reach it (it did not get the keyboard)"
    focus "$saveas"; xdotool key Escape; sleep 1
  fi
  xdotool key alt+t
  menu=$(open_menu)
  if [ -n "$menu" ]; then
    note "after Save As the keyboard is with the main window"
    xdotool key Escape Escape; sleep 0.5
  else
    fail "after Save As closed the keyboard reached no window (Alt+T opened no menu)"
  fi
else
  fail "the expert window's log Start opened no Save As dialog"
fi
xdotool mousemove $((mx + mw - 264)) $((my + 30)) click 1
if dialog_at expert-saveas-exit-question "Question ..."; then answer "$found" Return; fi
check_settles "test windows closed"

# --- the tester gone, and a tester that stops sending ---------------------------------
xdotool windowraise "$backdrop"; sleep 0.3
focus "$main"
xdotool key alt+f; sleep 0.3; xdotool key c; sleep 0.3; xdotool key d
sleep 1
# The port's name goes first: the pseudo-terminal it named is freed with the
# simulator, and another run's simulator may be given it next.
rm -f "$work/ports/COM3"
kill "$sim_pid"; wait "$sim_pid" 2>/dev/null
focus "$main"
xdotool key alt+f; sleep 0.3; xdotool key c; sleep 0.3; xdotool key n
if dialog_at device-not-found "Error"; then box=$found; answer "$box" Return; fi

"$simulator" --link "$work/ports/COM3" --silence-after 3 >"$work/sim2.log" 2>&1 &
pids+=($!)
sleep 1
focus "$main"
xdotool key alt+f; sleep 0.3; xdotool key c; sleep 0.3; xdotool key n
sleep 2
xdotool windowraise "$main"; sleep 0.3
focus "$main"
xdotool key alt+t; sleep 0.3; xdotool key z; sleep 0.3; xdotool key Return
if dialog_at air-cooler-box "Information ..."; then box=$found; answer "$box" Return; fi
read -r mx my mw mh < <(geometry "$main")
xdotool mousemove $((mx + mw * 811 / 1280)) $((my + 637)) click 1
if dialog_at measuring-failed "Error."; then box=$found; answer "$box" Return; fi
xdotool mousemove $((mx + mw - 14)) $((my + 31)) click 1
if dialog_at air-exit-question "Question ..."; then question=$found;
  answer "$question" Return
fi
check_settles "Z-meter in the air closed"

import -window root "$work/screen.png"
if kill -0 "$app_pid" 2>/dev/null; then :; else fail "the program ended"; fi
if [ "$failures" -eq 0 ]; then echo "PASSED ($wm)"; exit 0; fi
echo "$failures failure(s) ($wm)"
exit 1
