# Shared by the scripts that drive the real screen saver on an X server: start it in
# one of its modes from a folder of its own, look at what it shows, end it with the
# input that ends that mode, and check what it left behind. Source it; do not run it.

# How long to wait for what must happen before calling the program hung: a guard set
# by the test runner, never a target.
hang_guard_s=${HANG_GUARD_S:?set by ctest}
memory_limit_kb=${MEMORY_LIMIT_KB:-1572864}
failures=0
passes=0
peak_seen_kb=0

fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "PASS: $*"; passes=$((passes + 1)); }
report() {
    echo "$passes passed, $failures failed; highest peak resident memory ${peak_seen_kb} kB"
    ((failures == 0))
}

# The executable alone in a new folder, so that the settings file beside it is this
# run's own; open to every user, for the runs made as another user.
fresh_copy() {
    local folder
    folder=$(mktemp -d)
    chmod 755 "$folder"
    cp "$1" "$folder/"
    echo "$folder"
}

# The same bytes on every run, from a linear congruential generator.
pseudo_random_bytes() {
    local count=$1 state=12345 i
    for ((i = 0; i < count; i++)); do
        state=$(((state * 1103515245 + 12345) % 2147483648))
        printf "\\x$(printf %02x $(((state >> 16) & 255)))"
    done
}

# Names, kinds, sizes and modes of everything in the folder, and the settings file's digest.
snapshot() {
    (cd "$1" && find . -printf '%p %y %s %m\n' | sort
     [[ -f Ruvovarur.ini ]] && sha256sum Ruvovarur.ini || true)
}

# Starts the screen saver of FOLDER with the arguments after "--", prefixed by the
# command before it (to run it as another user); sets $saver_pid.
start_saver() {
    local folder=$1 prefix=()
    shift
    while [[ $1 != -- ]]; do prefix+=("$1"); shift; done
    shift
    "${prefix[@]}" "$folder/Aerolume.scr" "$@" &
    saver_pid=$!
}

# Prints the first viewable top-level window of the process.
await_window() {
    timeout "$hang_guard_s" xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null | head -n 1
}

# Runs the command again and again until it succeeds; fails once the guard is up.
await() {
    local deadline=$((SECONDS + hang_guard_s))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

first_child() { xwininfo -children -id "$1" 2>/dev/null | awk '/^ +0x/ {print $1; exit}'; }
has_child() { [[ -n $(first_child "$1") ]]; }

# Prints the first child window of a host window once there is one.
await_child() { await has_child "$1" && first_child "$1"; }

# One process, no image file: a busy machine samples often enough.
brightest() {
    import -window "$1" -format '%[max]' info: 2>/dev/null
}

lit() { [[ $(brightest "$1") != 0 ]]; }

# lit: some pixel of the window turns non-black (the balloons rise into view from
# below); dark: the window stays black for as long as it is watched.
shows() {
    local window=$1 expected=$2 sample
    if [[ $expected == lit ]]; then
        await lit "$window"
    else
        for sample in 1 2 3 4 5 6; do
            sleep 0.5
            ! lit "$window" || return 1
        done
    fi
}

check_memory() {
    local peak
    peak=$(awk '/^VmHWM:/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0)
    ((peak > peak_seen_kb)) && peak_seen_kb=$peak
    ((peak <= memory_limit_kb)) || fail "peak resident memory ${peak} kB above ${memory_limit_kb} kB"
}

# Waits for the process to end by itself; it must end with code 0 and leave no window
# behind. Sets $last_exit_ms.
expect_exit() {
    local pid=$1 start=$EPOCHREALTIME code=0
    while kill -0 "$pid" 2>/dev/null; do
        if (($(elapsed_ms "$start") > hang_guard_s * 1000)); then
            fail "pid $pid still running ${hang_guard_s} s after the input that ends it"
            kill -KILL "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
            return
        fi
        sleep 0.02
    done
    wait "$pid" || code=$?
    last_exit_ms=$(elapsed_ms "$start")
    ((code == 0)) || fail "pid $pid ended with exit code $code"
    [[ -z $(xdotool search --pid "$pid" 2>/dev/null) ]] || fail "pid $pid left a window behind"
}

elapsed_ms() {
    local now=$EPOCHREALTIME
    echo $(((${now/./} - ${1/./}) / 1000))
}

run_fullscreen() { # folder expected [prefix...]
    local folder=$1 expected=$2 window
    shift 2
    start_saver "$folder" "$@" -- /s
    window=$(await_window "$saver_pid") || true
    if [[ -z $window ]]; then
        fail "full screen: no window within ${hang_guard_s} s"
    else
        shows "$window" "$expected" || fail "full screen: expected $expected"
        check_memory "$saver_pid"
        xdotool key Escape || true
    fi
    expect_exit "$saver_pid"
}

run_dialog() { # folder [prefix...]
    local folder=$1 window
    shift
    start_saver "$folder" "$@" --
    window=$(await_window "$saver_pid") || true
    if [[ -z $window ]]; then
        fail "dialog: no window within ${hang_guard_s} s"
    else
        check_memory "$saver_pid"
        xdotool windowfocus --sync "$window" key Escape || true
    fi
    expect_exit "$saver_pid"
}

# A host window of its own in a helper process; sets $host_pid, $host_window and the
# coprocess HOST, whose input takes "destroy".
start_host() {
    coproc HOST { exec "$1" 200 150; }
    host_pid=$HOST_PID
    read -r host_window <&"${HOST[0]}"
}

stop_host() {
    kill "$host_pid" 2>/dev/null || true
    wait "$host_pid" 2>/dev/null || true
}

run_preview() { # folder expected previewhost [prefix...]
    local folder=$1 expected=$2 child
    start_host "$3"
    shift 3
    start_saver "$folder" "$@" -- /p "$host_window"
    child=$(await_child "$host_window") || true
    if [[ -z $child ]]; then
        fail "preview: nothing embedded within ${hang_guard_s} s"
    else
        shows "$host_window" "$expected" || fail "preview: expected $expected"
        check_memory "$saver_pid"
        echo destroy >&"${HOST[1]}"
    fi
    expect_exit "$saver_pid"
    stop_host
}
