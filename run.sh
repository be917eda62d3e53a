#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds, and then runs the tests or the screen saver.
#   ./run.sh test          build and run the whole test suite, then again under sanitizers
#   ./run.sh saver [ARGS]  build and start the screen saver (default "/s", full screen)
set -euo pipefail
cd "$(dirname "$0")"

packages=(
    build-essential cmake qtbase5-dev qtbase5-dev-tools libbenchmark-dev
    xvfb xauth xdotool x11-utils imagemagick xserver-xephyr libxcb1-dev libqt5x11extras5-dev strace
    g++-mingw-w64-x86-64 wine wine64 python3 time
)

install_missing() {
    local missing=()
    for package in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$package")
    done
    if ((${#missing[@]})); then
        local sudo=()
        ((EUID == 0)) || sudo=(sudo)
        "${sudo[@]}" apt-get update
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
    fi
}

build() {
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
    cmake --build build -j"$(nproc)"
}

install_missing
build
case "${1:-test}" in
    test)
        ctest --test-dir build --output-on-failure -j"$(nproc)"
        tests/sanitizers/run-sanitized.sh
        ;;
    saver)
        shift || true
        exec build/app/Aerolume.scr "${@:-/s}"
        ;;
    *)
        echo "usage: $0 test | saver [ARGS]" >&2
        exit 2
        ;;
esac
