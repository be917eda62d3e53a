#!/bin/sh
# Runs the Windows test programs under Wine in a private prefix, without an X server.
#
#   wine-run.sh prefix PREFIX       create PREFIX afresh (once per test run)
#   wine-run.sh run PREFIX EXE      run EXE; pass when it ends with "N passed, 0 failed"
#   wine-run.sh leftovers PREFIX    fail if any process still runs in PREFIX
set -u

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

[ $# -ge 2 ] || fail "usage: $0 prefix|run|leftovers PREFIX [EXE]"
mode=$1
prefix=$2

# Only for what runs Wine: the leftover check must not find itself.
wine_environment() {
    export WINEPREFIX="$prefix"
    export WINEARCH=win64
    export WINEDEBUG=-all
    # No Mono or Gecko: the prefix is made offline, and nothing here needs them.
    export WINEDLLOVERRIDES="mscoree,mshtml="
    unset DISPLAY WAYLAND_DISPLAY
}

need() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || fail "$tool not found (install wine and wine64)"
    done
}

# Processes whose environment names this prefix: wineserver and everything it serves.
prefix_processes() {
    for environ in /proc/[0-9]*/environ; do
        if tr '\0' '\n' <"$environ" 2>/dev/null | grep -qxF "WINEPREFIX=$prefix"; then
            pid=${environ#/proc/}
            ps -o pid=,args= -p "${pid%/environ}"
        fi
    done
}

create_prefix() {
    wine_environment
    need wine wineboot wineserver
    rm -rf "$WINEPREFIX"
    started=$(date +%s%N)
    wineboot -i || fail "wineboot -i failed"
    # The null driver lets windows exist with no display at all.
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null ||
        fail "could not select the null graphics driver"
    wineserver -w
    echo "prefix created in $((($(date +%s%N) - started) / 1000000)) ms"
}

run_program() {
    exe=$1
    wine_environment
    need wine wineserver
    [ -f "$exe" ] || fail "$exe was not built: see the build, or install MinGW-w64"
    [ -d "$WINEPREFIX" ] || fail "no Wine prefix at $WINEPREFIX"
    output=$(mktemp)
    wine "$exe" >"$output"
    status=$?
    wineserver -w
    tr -d '\r' <"$output" >"$output.lf"
    cat "$output.lf"
    summary=$(tail -n 1 "$output.lf")
    rm -f "$output" "$output.lf"
    echo "$summary" | grep -qE '^[1-9][0-9]* passed, 0 failed$' ||
        fail "closing line is \"$summary\""
    [ "$status" -eq 0 ] || fail "exit status $status"
}

check_leftovers() {
    left=$(prefix_processes)
    if [ -n "$left" ]; then
        echo "$left"
        WINEPREFIX="$prefix" wineserver -k
        fail "processes left running in $prefix"
    fi
    echo "no process left in $prefix"
}

case $mode in
prefix) create_prefix ;;
run)
    [ $# -eq 3 ] || fail "usage: $0 run PREFIX EXE"
    run_program "$3"
    ;;
leftovers) check_leftovers ;;
*) fail "unknown mode $mode" ;;
esac
