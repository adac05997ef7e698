#!/usr/bin/env bash
# Installs what is missing, checks that every source compiles on its own (under clang), builds
# everything and runs every test twice: the normal build in build/, then the whole suite again in
# build-sanitize/, built by clang, under AddressSanitizer (leaks count as failures) and
# UndefinedBehaviorSanitizer, stopping at the first report. At the end (also when a
# stage fails) it prints what each stage cost: wall time and the CPU time of its processes.
# VORREL_JOBS sets how many jobs run at once (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
export VORREL_JOBS=${VORREL_JOBS:-$(nproc)}
jobs=$VORREL_JOBS

# What each stage cost: name, wall seconds, user and system CPU seconds of every process it ran.
costs=()
ticks=$(getconf CLK_TCK)

# The user and system CPU time, in clock ticks, of this shell's finished children (and theirs).
children_cpu() {
    local line fields
    read -r line </proc/$$/stat
    # Fields 16 and 17 (cutime, cstime); counted after the command name, which may hold spaces.
    read -ra fields <<<"${line##*) }"
    echo "${fields[13]} ${fields[14]}"
}

stage() {
    local name=$1 start=$EPOCHREALTIME status=0 before after
    shift
    before=$(children_cpu)
    "$@" || status=$?
    after=$(children_cpu)
    costs+=("$name $start $EPOCHREALTIME $before $after")
    return $status
}

report_costs() {
    ((${#costs[@]} > 0)) || return 0
    echo
    # The CPU time grows with the jobs that run at once where cores slow each other down (shared
    # caches and memory, a virtual machine's host): the same run cost a third more at eight than at two.
    echo "Cost per stage, $jobs jobs at a time (wall time; CPU time of its processes, user + system):"
    printf '%s\n' "${costs[@]}" | awk -v ticks="$ticks" '{
        user = ($6 - $4) / ticks; sys = ($7 - $5) / ticks
        printf "  %-16s wall %8.1f s   cpu %8.1f s (user %8.1f s, system %7.1f s)\n", $1, $3 - $2, user + sys, user, sys
        wall += $3 - $2; cpu += user + sys
    } END { printf "  %-16s wall %8.1f s   cpu %8.1f s\n", "total", wall, cpu }'
}
# The play stage's player folder, removed however the run ends.
player_home=
finish() {
    [ -z "$player_home" ] || rm -rf "$player_home"
    report_costs
}
trap finish EXIT

stage install bash scripts/install-deps.sh --tests

# The heap of every process from here on asks for huge pages, where the system grants them on
# request, and keeps its freed memory instead of handing it back to the system to be faulted in
# afresh. The test processes build and drop levels all the time: the freed memory serves the next
# level (it was a fifth of the end-to-end runs' CPU time) and they take a quarter of the page
# faults. clang's parses of the check below spend a third less CPU time (most of their system
# time was page faults), the compilers of the builds a twentieth. The sanitizers' own allocator
# ignores these settings.
# The caller's own settings come after ours: the last of a name wins, so theirs hold.
tunables=glibc.malloc.trim_threshold=1073741824:glibc.malloc.mmap_threshold=67108864:glibc.malloc.hugetlb=1
export GLIBC_TUNABLES=$tunables${GLIBC_TUNABLES:+:$GLIBC_TUNABLES}

# First, as it is the quickest to fail: the builds below compile each target as one file.
stage alone-check bash scripts/check-sources-alone.sh

# The play command builds only what playing needs: the game, the demo game folder and the
# libraries they link, no test program nor benchmark. Read from the build's own record of what it
# built, which holds only this run's work in a fresh build folder (a clean clone, as in CI); the
# build below then builds the rest into the same folder.
play_builds_only_the_game() {
    # The game writes its player folder (profiles, the system description, the instance lock): one
    # of its own, so that the real one of whoever runs the tests stays as it was.
    player_home=$(mktemp -d)
    XDG_DATA_HOME=$player_home VORREL_HEADLESS=1 bash scripts/play.sh || return 1
    local built extra expected
    built=$(awk 'NR > 1 { print $4 }' build/.ninja_log)
    for expected in game/game demo_game/data/data_eng.pak; do
        grep -qx "$expected" <<<"$built" || { echo "The play command did not build $expected." >&2; return 1; }
    done
    extra=$(grep -E '^(tests|bench)/' <<<"$built" || true)
    if [ -n "$extra" ]; then
        echo "The play command built more than playing needs, such as:" >&2
        head -n 5 <<<"$extra" >&2
        return 1
    fi
}
if [ -e build ]; then
    echo "build/ exists: the play command's check needs a fresh build folder and is left out."
else
    stage play play_builds_only_the_game
fi
stage build bash scripts/build.sh
stage test ctest --test-dir build --output-on-failure --parallel "$jobs" --timeout 600

# Leaks in the system's own libraries (display and sound drivers, font configuration) are
# theirs to fix and are suppressed by library name; ours never are. The options apply to the
# build too, which runs the tools and lists the tests.
# A 32 MB quarantine instead of 256 MB: freed blocks still wait there (about ten full frames)
# before reuse, so a late use after free is still caught, but the heap stops growing into fresh
# pages; the kernel's page faults were most of the pass's system time. For the same reason the
# allocator keeps its free pages instead of handing them back every five seconds, only for the
# next level to fault them in again (a twentieth of the pass or more); no check depends on either.
# clang's runtime follows each thread's dynamic TLS through __tls_get_addr, and with this C library
# it can record a block with bounds that are not mapped: the leak check at exit then stops the
# process as it scans them (the camp continued from a save did, every time). Without the
# interception those blocks are heap blocks like any other, reached through the thread's own
# vector of them, and our code's thread-local data is in the static TLS, which is still scanned.
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:quarantine_size_mb=32:allocator_release_to_os_interval_ms=-1
ASAN_OPTIONS+=:intercept_tls_get_addr=0
export LSAN_OPTIONS=suppressions=$root/scripts/lsan-suppressions.txt:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# -O1 builds much faster than the normal -O2 and still runs the suite quickly; -g1 keeps file and
# line in the reports at about half the compile time of -g. clang, which the check above already
# needs, compiles the instrumented code in about half the CPU time GCC takes; the normal build
# stays GCC's, so both compilers' warnings still count.
build_sanitize() {
    cmake -S . -B build-sanitize -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" \
        -DVORREL_SANITIZE=ON -DVORREL_WERROR=ON -DVORREL_BUILD_BENCH=OFF
    cmake --build build-sanitize --parallel "$jobs"
}
stage build-sanitize build_sanitize
# Labels the normal pass covers alone. The layering check reads the sources, not the build. The
# random player's seeded runs press their way through every level start (a minute of CPU here,
# four under the sanitizers); its replay, expectation and endings checks still run below. The
# hand-over sweep copies the game process for each of its thousand presses, each copy writing
# its own pages of the sanitizers' shadow memory.
sanitize_skipped_labels=(layering random_seeds hand_over_sweep)
skipped_pattern="^($(IFS='|'; echo "${sanitize_skipped_labels[*]}"))\$"
stage test-sanitize ctest --test-dir build-sanitize --output-on-failure --parallel "$jobs" --timeout 600 \
    --label-exclude "$skipped_pattern"
