#!/usr/bin/env bash
# The setting is never lost: OK in the real settings dialog writes the count and keeps
# every other key; a write that fails (read-only folder, full disk, a directory in the
# file's place) crashes nothing, still closes the dialog and leaves the old file; and
# the file is replaced in one step, so a kill at any moment leaves old or new.
#   settings-writes.sh SCREENSAVER
# Needs an X server of its own (with-xvfb.sh), xdotool, setpriv, strace; mounts a
# small tmpfs when allowed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/screensaver-runs.sh"
screensaver=$1

old_contents=$'[General]\nBalloon=3\nName=keep me\n[Other]\nBalloon=5\nKey=a value, with spaces\n'

# Opens the dialog of FOLDER (prefixed by the command given), presses the keys given
# on its slider, then Return, which is OK. Sets $saver_pid; does not wait.
press_ok() {
    local folder=$1 window
    shift
    start_saver "$folder" "${prefix[@]}" --
    window=$(await_window "$saver_pid") || true
    [[ -n $window ]] || { fail "dialog: no window"; return; }
    xdotool windowfocus --sync "$window" || true
    for key in "$@"; do xdotool key "$key" || true; done
    xdotool key Return || true
}

value_of() { # file key (in [General])
    awk -F= -v key="$2" '/^\[/ {section = $0} section == "[General]" && $1 == key {print $2}' "$1"
}

ok_writes_count_and_keeps_the_rest() {
    local folder
    folder=$(fresh_copy "$screensaver")
    printf '%s' "$old_contents" > "$folder/Ruvovarur.ini"
    prefix=()
    press_ok "$folder" Right
    expect_exit "$saver_pid"
    local file=$folder/Ruvovarur.ini
    [[ $(value_of "$file" Balloon) == 4 ]] || fail "OK after one step of the slider did not write 4"
    [[ $(value_of "$file" Name) == "keep me" ]] || fail "OK lost the key Name"
    grep -qx 'Key=a value, with spaces' "$file" && grep -qx '\[Other\]' "$file" && grep -qx 'Balloon=5' "$file" \
        || fail "OK lost the section [Other]"
    [[ $(ls -A "$folder" | sort | tr '\n' ' ') == "Aerolume.scr Ruvovarur.ini " ]] || fail "OK left files behind: $(ls -A "$folder")"
    rm -rf "$folder"
    pass "OK writes the count and keeps every other key and section"
}

# The write must fail, the dialog still close with code 0 and the old file stay.
failed_write_keeps_old_file() { # description folder [prefix...]
    local description=$1 folder=$2 before failed_before=$failures
    shift 2
    prefix=("$@")
    before=$(snapshot "$folder")
    press_ok "$folder" Right
    expect_exit "$saver_pid"
    [[ $(snapshot "$folder") == "$before" ]] || fail "$description: the old file or folder changed"
    ((failures > failed_before)) || pass "$description: nothing written, dialog closed, old file kept"
}

read_only_folder() {
    local folder
    folder=$(fresh_copy "$screensaver")
    printf '%s' "$old_contents" > "$folder/Ruvovarur.ini"
    # Root writes into any folder, so the dialog runs as nobody in root's folder.
    failed_write_keeps_old_file "read-only folder" "$folder" setpriv --reuid=nobody --regid=nogroup --clear-groups
    rm -rf "$folder"
}

directory_in_place_of_file() {
    local folder
    folder=$(fresh_copy "$screensaver")
    mkdir "$folder/Ruvovarur.ini"
    failed_write_keeps_old_file "directory in place of the file" "$folder"
    rm -rf "$folder"
}

full_disk() {
    local mountpoint folder
    mountpoint=$(mktemp -d)
    local size_kb=$((($(stat -c %s "$screensaver") + 1023) / 1024 + 64))
    if mount -t tmpfs -o "size=${size_kb}k,mode=755" tmpfs "$mountpoint" 2>/dev/null; then
        cp "$screensaver" "$mountpoint/"
        printf '%s' "$old_contents" > "$mountpoint/Ruvovarur.ini"
        dd if=/dev/zero of="$mountpoint/filler" bs=4k 2>/dev/null || true
        failed_write_keeps_old_file "full disk (tmpfs)" "$mountpoint"
        umount "$mountpoint"
    else
        # No mounting here: a file-size limit makes every write beyond 16 bytes fail
        # as a full disk would (the signal it raises is ignored, so write() fails instead).
        folder=$(fresh_copy "$screensaver")
        printf '%s' "$old_contents" > "$folder/Ruvovarur.ini"
        trap '' XFSZ
        failed_write_keeps_old_file "full disk (file-size limit; no tmpfs allowed)" "$folder" prlimit --fsize=16
        trap - XFSZ
        rm -rf "$folder"
    fi
    rmdir "$mountpoint"
}

# The file is never truncated or created anew: the new contents go to a file of their
# own, which then takes the old one's name in a single rename. (Qt does open the old
# file read-write once, to learn whether it may write, without changing it.)
write_is_one_rename() {
    local folder trace window tracer
    folder=$(fresh_copy "$screensaver")
    trace=$(mktemp)
    printf '%s' "$old_contents" > "$folder/Ruvovarur.ini"
    # The leak check stops the process with ptrace of its own, which a tracer forbids.
    start_saver "$folder" env "ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0" --
    window=$(await_window "$saver_pid") || true
    strace -f -qq -o "$trace" -e trace=open,openat,creat,truncate,rename,renameat,renameat2,link,linkat \
        -p "$saver_pid" &
    tracer=$!
    await traced "$saver_pid" || fail "strace did not attach"
    xdotool windowfocus --sync "$window" key Right Return || true
    expect_exit "$saver_pid"
    wait "$tracer" || true
    if grep -E 'Ruvovarur\.ini"' "$trace" | grep -E 'open.*O_TRUNC|creat\(|truncate\(' >&2; then
        fail "the settings file itself was truncated"
    fi
    grep -qE 'rename.*Ruvovarur\.ini[^"]+".*Ruvovarur\.ini"' "$trace" || fail "no rename onto the settings file"
    [[ $(value_of "$folder/Ruvovarur.ini" Balloon) == 4 ]] || fail "the traced write did not land"
    grep -E 'Ruvovarur' "$trace" | sed -e 's/^[0-9]* *//' -e "s#$folder/##g"
    rm -rf "$folder" "$trace"
    pass "the write goes to a new file renamed onto the old one"
}

# Whether a tracer has attached to the process.
traced() { awk '/^TracerPid:/ {exit !($2 != 0)}' "/proc/$1/status" 2>/dev/null; }

# Kills the dialog at spread moments around OK: the file is always the old one or the new.
kill_around_ok_leaves_old_or_new() {
    local folder round delay file outcome olds=0 news=0 strays=0
    for round in $(seq 0 19); do
        folder=$(fresh_copy "$screensaver")
        file=$folder/Ruvovarur.ini
        printf '%s' "$old_contents" > "$file"
        prefix=()
        press_ok "$folder" Right
        delay=$(printf '0.%03d' "$round")
        sleep "$delay"
        kill -KILL "$saver_pid" 2>/dev/null || true
        wait "$saver_pid" 2>/dev/null || true
        if cmp -s "$file" <(printf '%s' "$old_contents"); then
            olds=$((olds + 1))
        elif [[ $(value_of "$file" Balloon) == 4 && $(value_of "$file" Name) == "keep me" ]]; then
            news=$((news + 1))
        else
            fail "kill ${delay} s after OK left neither the old file nor the new one"
        fi
        outcome=$(ls -A "$folder" | grep -v -x -e Aerolume.scr -e Ruvovarur.ini || true)
        [[ -z $outcome ]] || strays=$((strays + 1))
        rm -rf "$folder"
    done
    echo "kills around OK: $olds left the old file, $news the new one, $strays left a stray temporary or lock file"
    pass "a kill around OK leaves the old file or the new one"
}

ok_writes_count_and_keeps_the_rest
read_only_folder
directory_in_place_of_file
full_disk
write_is_one_rename
kill_around_ok_leaves_old_or_new
report
