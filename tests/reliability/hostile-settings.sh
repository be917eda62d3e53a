#!/usr/bin/env bash
# Starts the real screen saver in one mode against every kind of broken settings file
# and checks that each run shows what it should, ends on that mode's own input with
# exit code 0, within bounded time and memory, leaves no process or window behind and
# leaves the file byte for byte as it was.
#   hostile-settings.sh fullscreen|preview|dialog SCREENSAVER PREVIEWHOST [CASE...]
# Needs an X server of its own (with-xvfb.sh), xdotool, xwininfo, ImageMagick, setpriv.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/screensaver-runs.sh"

mode=$1
screensaver=$2
previewhost=$3
shift 3

# Each case writes the settings file into the folder given and says whether balloons
# are to be seen (lit) or the field is to stay black (dark).
case_missing()       { echo lit; }
case_empty()         { : > "$1/Ruvovarur.ini"; echo dark; }
case_negative()      { printf 'Balloon=-5\n' > "$1/Ruvovarur.ini"; echo dark; }
case_zero()          { printf 'Balloon=0\n' > "$1/Ruvovarur.ini"; echo dark; }
case_largest_int()   { printf 'Balloon=2147483647\n' > "$1/Ruvovarur.ini"; echo lit; }
# Qt's QVariant keeps the low 32 bits of a number too large for an int: 1215752191.
case_beyond_int()    { printf 'Balloon=99999999999\n' > "$1/Ruvovarur.ini"; echo lit; }
case_exponent()      { printf 'Balloon=1e3\n' > "$1/Ruvovarur.ini"; echo dark; }
case_hexadecimal()   { printf 'Balloon=0x10\n' > "$1/Ruvovarur.ini"; echo dark; }
case_spaces()        { printf 'Balloon= 7 \n' > "$1/Ruvovarur.ini"; echo lit; }
case_letters()       { printf 'Balloon=seven\n' > "$1/Ruvovarur.ini"; echo dark; }
case_duplicated()    { printf 'Balloon=0\nBalloon=9\n' > "$1/Ruvovarur.ini"; echo lit; }
case_other_section() { printf '[Other]\nBalloon=5\n' > "$1/Ruvovarur.ini"; echo dark; }
case_binary()        { pseudo_random_bytes 4096 > "$1/Ruvovarur.ini"; echo dark; }
case_10mb() {
    { printf '[General]\n'; yes 'Filler=xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx' | head -c 10485760
      printf '\nBalloon=7\n'; } > "$1/Ruvovarur.ini"
    echo lit
}
case_no_newline()    { printf '[General]\nBalloon=7' > "$1/Ruvovarur.ini"; echo lit; }
case_bom()           { printf '\xef\xbb\xbf[General]\nBalloon=7\n' > "$1/Ruvovarur.ini"; echo lit; }
case_crlf()          { printf '[General]\r\nBalloon=7\r\n' > "$1/Ruvovarur.ini"; echo lit; }
case_directory()     { mkdir "$1/Ruvovarur.ini"; echo dark; }
# Root reads any file whatever its mode, so this case runs the program as nobody.
case_unreadable()    { printf 'Balloon=7\n' > "$1/Ruvovarur.ini"; chmod 000 "$1/Ruvovarur.ini"; echo dark; }

all_cases=(missing empty negative zero largest_int beyond_int exponent hexadecimal spaces
       letters duplicated other_section binary 10mb no_newline bom crlf directory unreadable)
cases=("${@:-${all_cases[@]}}")

run_case() {
    local name=$1 folder expected user=()
    folder=$(fresh_copy "$screensaver")
    expected=$("case_$name" "$folder")
    [[ $name == unreadable ]] && user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    local before failed_before=$failures start=$EPOCHREALTIME
    before=$(snapshot "$folder")
    case $mode in
        fullscreen) run_fullscreen "$folder" "$expected" "${user[@]}" ;;
        preview)    run_preview "$folder" "$expected" "$previewhost" "${user[@]}" ;;
        dialog)     run_dialog "$folder" "${user[@]}" ;;
    esac
    [[ $(snapshot "$folder") == "$before" ]] || fail "$name: the folder or the settings file changed"
    rm -rf "$folder"
    [[ $mode == dialog ]] && expected=shown
    local took="in $(elapsed_ms "$start") ms"
    ((failures > failed_before)) && echo "FAILED: $mode $name ($expected) $took" >&2 || pass "$mode $name ($expected) $took"
}

for name in "${cases[@]}"; do
    run_case "$name"
done
report
