#!/usr/bin/env bash
# Starts the real screen saver with hostile command lines and checks that each picks
# the mode it should, ends on that mode's input with exit code 0 and leaves nothing.
#   command-lines.sh SCREENSAVER PREVIEWHOST
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/screensaver-runs.sh"
screensaver=$1
previewhost=$2

long=$(printf 'x%.0s' {1..100000})
folder=$(fresh_copy "$screensaver")
start_host "$previewhost"

# full screen: the window covers the whole root window.
expect_fullscreen() {
    local window
    start_saver "$folder" -- "$@"
    window=$(await_window "$saver_pid") || true
    [[ -n $window && $(window_size "$window") == "$(root_size)" ]] || fail "full screen expected for: ${*@Q}"
    xdotool key Escape || true
    expect_exit "$saver_pid"
    tried "$@"
}

# the dialog: a top-level window smaller than the screen, which Escape rejects.
expect_dialog() {
    local window
    start_saver "$folder" -- "$@"
    window=$(await_window "$saver_pid") || true
    if [[ -z $window || $(window_size "$window") == "$(root_size)" ]]; then
        fail "dialog expected for: ${*@Q}"
    else
        xdotool windowfocus --sync "$window" key Escape || true
    fi
    expect_exit "$saver_pid"
    tried "$@"
}

# a preview embedded in the host; it ends when the host's window goes.
expect_embedded() {
    local child
    start_saver "$folder" -- "$@"
    child=$(await_child "$host_window") || fail "preview expected for: ${*@Q}"
    stop_host
    expect_exit "$saver_pid"
    start_host "$previewhost"
    tried "$@"
}

# a handle that names no window: nothing is shown and the program ends by itself.
expect_nothing() {
    start_saver "$folder" -- "$@"
    expect_exit "$saver_pid"
    tried "$@"
}

# One line per command line, shortened, and whether it failed.
tried() {
    local shown="${*@Q}"
    ((failures > failed_so_far)) && echo "FAILED: ${shown:0:80}" >&2 || pass "${shown:0:80}"
    failed_so_far=$failures
}
failed_so_far=0

window_size() { xwininfo -id "$1" | awk '/-geometry/ {sub(/[+-].*/, "", $2); print $2}'; }
root_size() { window_size "$(xwininfo -root | awk '/Window id/ {print $4}')"; }

expect_fullscreen /s
expect_fullscreen /S
expect_fullscreen /s extra arguments "" "$long"
expect_fullscreen /s /p 12345
expect_fullscreen /s "$(printf 'gr\xc3\xbc\xc3\x9fe \xe6\x97\xa5\xe6\x9c\xac')"
expect_dialog
expect_dialog ""
expect_dialog "" /s
expect_dialog /c
expect_dialog /c:12345
expect_dialog /C "$host_window"
expect_dialog /s:1
expect_dialog "/s "
expect_dialog " /s"
expect_dialog /p:"$host_window"
expect_dialog "$long"
expect_dialog "$(printf '\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\x88')"
expect_dialog "$(printf '\xff\xfe\x80')"
expect_dialog $(seq 1 2000)
expect_embedded /p "$host_window"
expect_embedded /P "$host_window"
expect_embedded /p "$host_window" extra "$long"
expect_embedded /p "+$host_window"
expect_nothing /p
expect_nothing /p ""
expect_nothing /p 0
expect_nothing /p -1
expect_nothing /p 2147483648
expect_nothing /p 99999999999999999999
expect_nothing /p "0x$(printf %x "$host_window")"
expect_nothing /p "${host_window}abc"
expect_nothing /p "$long"
expect_nothing /p "$(printf '\xd9\xa3')"

stop_host
[[ $(snapshot "$folder") == *Aerolume.scr* && ! -e $folder/Ruvovarur.ini ]] || fail "the folder changed"
rm -rf "$folder"
report
