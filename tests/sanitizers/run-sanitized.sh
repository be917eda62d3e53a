#!/usr/bin/env bash
# Builds with the address and undefined-behaviour sanitizers and runs the whole suite
# (build-asan), then with the thread sanitizer and runs the threaded tests (build-tsan).
# Any sanitizer report fails the test that caused it.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
suppressions="$root/tests/sanitizers"
jobs="$(nproc)"

export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export LSAN_OPTIONS="suppressions=$suppressions/lsan.supp"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$suppressions/tsan.supp"
# Qt's GLX probe loads Mesa's software driver, which leaves an allocation behind when
# it is unloaded at exit; by the time of the leak check its module is gone, so no
# suppression can name it. Nothing here draws with OpenGL.
export QT_XCB_GL_INTEGRATION=none
# The build widens the tests' hang guard; an instrumented program's memory is the
# sanitizer's to keep.
export MEMORY_LIMIT_KB=4194304 MEMORY_SETTLE_CHECK=0

sanitized_build() { # sanitizer, build folder
    cmake -S "$root" -B "$root/$2" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAEROLUME_SANITIZE="$1"
    cmake --build "$root/$2" -j"$jobs"
}

sanitized_build address build-asan
ctest --test-dir "$root/build-asan" --output-on-failure -j"$jobs"

sanitized_build thread build-tsan
ctest --test-dir "$root/build-tsan" --output-on-failure -j"$jobs" -L threaded
