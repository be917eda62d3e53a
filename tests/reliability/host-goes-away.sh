#!/usr/bin/env bash
# The host may take the screen saver's window away at any moment: the preview's host
# window destroyed while balloons are being reborn, the host process killed outright,
# the full-screen saver killed by a signal. Each time nothing may be left behind: no
# process, no window, no stray file, the settings file as it was.
#   host-goes-away.sh SCREENSAVER PREVIEWHOST
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/screensaver-runs.sh"
screensaver=$1
previewhost=$2

# The most balloons the slider offers, in a preview 150 pixels high: several are reborn
# in almost every frame.
settings=$'[General]\nBalloon=100\n'

top_level_windows() { xwininfo -root -children | awk '/^ +0x/' | wc -l; }

# No process runs the program from FOLDER any more.
nothing_runs_from() {
    local exe
    for exe in /proc/[0-9]*/exe; do
        [[ $(readlink "$exe" 2>/dev/null) == "$1/Aerolume.scr" ]] && return 1
    done
    return 0
}

preview_ends_with_host() { # how: destroy | kill; delay before it
    local how=$1 delay=$2 folder before windows failed_before=$failures
    folder=$(fresh_copy "$screensaver")
    printf '%s' "$settings" > "$folder/Ruvovarur.ini"
    before=$(snapshot "$folder")
    windows=$(top_level_windows)
    start_host "$previewhost"
    start_saver "$folder" -- /p "$host_window"
    await_child "$host_window" > /dev/null || fail "preview: nothing embedded"
    sleep "$delay"
    case $how in
        destroy) echo destroy >&"${HOST[1]}" ;;
        kill) kill -KILL "$host_pid" ;;
    esac
    expect_exit "$saver_pid"
    echo "host window ${how}ed after ${delay} s: the preview ended ${last_exit_ms:-?} ms later"
    stop_host
    nothing_runs_from "$folder" || fail "a process is left"
    [[ $(snapshot "$folder") == "$before" ]] || fail "the folder changed"
    [[ $(top_level_windows) == "$windows" ]] || fail "a window is left"
    rm -rf "$folder"
    ((failures > failed_before)) || pass "preview, host ${how}ed after ${delay} s"
}

fullscreen_killed() { # signal
    local signal=$1 folder before windows window code=0 failed_before=$failures
    folder=$(fresh_copy "$screensaver")
    printf '%s' "$settings" > "$folder/Ruvovarur.ini"
    before=$(snapshot "$folder")
    windows=$(top_level_windows)
    start_saver "$folder" -- /s
    window=$(await_window "$saver_pid") || fail "full screen: no window"
    sleep 1
    kill "-$signal" "$saver_pid"
    wait "$saver_pid" || code=$?
    ((code != 0)) || fail "full screen killed by $signal ended with code 0"
    nothing_runs_from "$folder" || fail "a process is left"
    [[ $(snapshot "$folder") == "$before" ]] || fail "the folder changed"
    [[ $(top_level_windows) == "$windows" ]] || fail "a window is left"
    rm -rf "$folder"
    ((failures > failed_before)) || pass "full screen killed by SIG$signal leaves nothing"
}

for delay in 0 0.3 0.7 1.1 1.6; do
    preview_ends_with_host destroy "$delay"
    preview_ends_with_host kill "$delay"
done
# (SIGINT is left out: a background job of a script starts with it ignored.)
for signal in TERM HUP KILL; do
    fullscreen_killed "$signal"
done
report
