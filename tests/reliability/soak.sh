#!/usr/bin/env bash
# A soak of the real screen saver: full screen on every screen with its windows resized
# again and again, then the settings dialog with its count changed again and again.
# Resident memory is sampled throughout and must stop growing: the highest sample of
# the last third of each phase may not exceed that of the middle third by more than a
# small margin.
#   soak.sh SCREENSAVER [SECONDS_FULL_SCREEN [SECONDS_DIALOG]]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/screensaver-runs.sh"
screensaver=$1
fullscreen_s=${2:-100}
dialog_s=${3:-60}
sample_s=2
margin_kb=8192

resident_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

# Prints the samples and checks that the last third does not top the middle third.
memory_settles() { # phase samples...
    local phase=$1
    shift
    local samples=("$@") count=$# third middle=0 last=0 i
    third=$((count / 3))
    for ((i = third; i < 2 * third; i++)); do ((samples[i] > middle)) && middle=${samples[i]}; done
    for ((i = 2 * third; i < count; i++)); do ((samples[i] > last)) && last=${samples[i]}; done
    echo "$phase resident memory every ${sample_s} s (kB): ${samples[*]}"
    echo "$phase highest of the middle third ${middle} kB, of the last third ${last} kB"
    if [[ ${MEMORY_SETTLE_CHECK:-1} == 0 ]]; then
        echo "$phase: not checked (the allocator of an instrumented build holds freed memory back)"
        return
    fi
    ((last <= middle + middle / 20 + margin_kb)) && pass "$phase: resident memory settles" \
        || fail "$phase: resident memory still grows"
}

soak_fullscreen() {
    local folder windows=() samples=() deadline step=0 window size
    folder=$(fresh_copy "$screensaver")
    printf '[General]\nBalloon=100\n' > "$folder/Ruvovarur.ini"
    start_saver "$folder" -- /s
    await_window "$saver_pid" > /dev/null || fail "full screen: no window"
    local screens
    screens=$(xdpyinfo -ext XINERAMA | grep -c '^  head #' || echo 1)
    deadline=$((SECONDS + hang_guard_s))
    while mapfile -t windows < <(xdotool search --onlyvisible --pid "$saver_pid" 2>/dev/null)
          ((${#windows[@]} < screens && SECONDS < deadline)); do
        sleep 0.2
    done
    ((${#windows[@]} == screens)) || fail "full screen: ${#windows[@]} windows on $screens screens"
    echo "full screen: ${#windows[@]} windows on $screens screens"
    deadline=$((SECONDS + fullscreen_s))
    while ((SECONDS < deadline)); do
        # Every resize gives every balloon of that window a rebirth.
        for window in "${windows[@]}"; do
            size=$(((step % 5) * 80 + 240))
            xdotool windowsize "$window" $((size * 4 / 3)) "$size" 2>/dev/null || true
        done
        step=$((step + 1))
        sleep "$sample_s"
        samples+=("$(resident_kb "$saver_pid")")
    done
    check_memory "$saver_pid"
    xdotool key Escape || true
    expect_exit "$saver_pid"
    memory_settles "full screen ($step resizes of each window)" "${samples[@]}"
    rm -rf "$folder"
}

soak_dialog() {
    local folder window samples=() deadline step=0
    folder=$(fresh_copy "$screensaver")
    start_saver "$folder" --
    window=$(await_window "$saver_pid") || fail "dialog: no window"
    xdotool windowfocus --sync "$window" || true
    deadline=$((SECONDS + dialog_s))
    while ((SECONDS < deadline)); do
        # Each step of the slider replaces every balloon of the preview.
        xdotool key --delay 40 Home Right Right Page_Up Right Page_Down Left Left || true
        step=$((step + 1))
        sleep "$sample_s"
        samples+=("$(resident_kb "$saver_pid")")
    done
    check_memory "$saver_pid"
    xdotool key Escape || true
    expect_exit "$saver_pid"
    [[ ! -e $folder/Ruvovarur.ini ]] || fail "the dialog wrote a settings file without OK"
    memory_settles "dialog ($((step * 8)) count changes)" "${samples[@]}"
    rm -rf "$folder"
}

soak_fullscreen
soak_dialog
report
