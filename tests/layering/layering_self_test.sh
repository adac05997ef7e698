#!/usr/bin/env bash
# Proves the layering check bites: a small tree that keeps to the wall passes, and the same
# tree with one probe file that breaks it fails, naming the probe's file, line and rule.
#
#   layering_self_test.sh <check_layering.sh> <scratch folder>
set -u

checker=$1
scratch=$2
failed=0

# A tree that keeps to the wall, with look-alikes the check must not mistake for breaches.
write_clean_tree() {
    local tree=$1
    rm -rf "$tree"
    mkdir -p "$tree/engine/data" "$tree/game/scene" "$tree/platform/src"
    cat >"$tree/engine/data/Log.cpp" <<'EOF'
#include "engine/data/Log.h"

#include <cstdarg>
#include <cstdio>

void LogWarning(const char* format, ...) {
    std::fputs("warning: ", stderr);
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}
EOF
    cat >"$tree/engine/data/Clean.cpp" <<'EOF'
#include "engine/data/Log.h"
#include "platform/Files.h"

#include <tinyxml.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

// fopen, getenv, printf, std::rand and steady_clock in a comment are not code.
/* Nor in a block comment
   that spans lines: std::FILE* f = std::fopen("x", "r");
   #include <SDL.h>
*/
namespace {
constexpr std::chrono::milliseconds kDelay{250};
constexpr long kMany = 1'000'000;
const char* kText = "getenv(\"HOME\") printf(\"%d\") <random>";
const char kQuote = '"'; const char* kAfterQuote = "fopen(";
const char16_t kSeparator = u'\\'; const char* kAfter = "system(";
const char* kRaw = R"(std::rand() and std::cerr << x
and std::time(nullptr) on a second line)";
} // namespace

int Format(char* buffer, std::size_t size, int value, bool open) {
    const bool m_open = open;
    std::uint32_t time = 0;
    return std::snprintf(buffer, size, "%d", value + int(time) + int(m_open)) + RandomInt() + Random();
}
EOF
    cat >"$tree/game/scene/Clean.cpp" <<'EOF'
#include "engine/data/Log.h"
#include "game/interface/Panel.h"
#include "platform/Clock.h"

#include <string>
EOF
    cat >"$tree/game/main.cpp" <<'EOF'
#include "engine/core/GameBoot.h"
#include "tools/input_script/RunInputScript.h"
EOF
    # The game modules' order, each step it allows taken once.
    mkdir -p "$tree/game/items" "$tree/game/temple/minigames" "$tree/game/levels/level00" \
        "$tree/game/levels/level11" "$tree/game/levels/level12"
    printf '#include "game/story/ComicsScene.h"\n#include "game/frontend/MenuFiles.h"\n' >"$tree/game/scene/Order.cpp"
    printf '#include "game/items/AniItem.h"\n' >"$tree/game/items/AniArray.h"
    printf '#include "game/items/AniItem.h"\n#include "game/scene/GameScene.h"\n' >"$tree/game/temple/minigames/Minigame.h"
    printf '#include "game/scene/LevelScene.h"\n' >"$tree/game/levels/LevelFamily.h"
    cat >"$tree/game/levels/level00/Tutorial.cpp" <<'EOF'
#include "game/frontend/MenuFiles.h"
#include "game/items/AniItem.h"
#include "game/levels/LevelFamily.h"
#include "game/levels/level00/Tutorial.h"
#include "game/story/ComicsScene.h"
EOF
    printf '#include "game/levels/level08/Level08Motion.h"\n' >"$tree/game/levels/level11/Return.cpp"
    printf '#include "game/levels/level01/Level01Motion.h"\n' >"$tree/game/levels/level12/Return.cpp"
    cat >"$tree/game/GameLayer.cpp" <<'EOF'
#include "game/levels/level00/Level00Registration.h"
#include "game/temple/level/TempleRegistration.h"
EOF
    cat >"$tree/platform/src/Backend.cpp" <<'EOF'
#include "platform/Files.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

void Touch() {
    std::FILE* f = std::fopen(std::getenv("HOME"), "r");
    std::fprintf(stderr, "x");
    std::fclose(f);
}
EOF
}

# run <name> <expected status> <tree> [pending list]: runs the check, keeps its output in $out.
run() {
    local name=$1 expected=$2 tree=$3 pending=${4:-}
    out=$(bash "$checker" "$tree" ${pending:+"$pending"} 2>&1)
    local status=$?
    if [[ $status -ne $expected ]]; then
        echo "FAIL [$name]: the check exited $status, expected $expected; its output:"
        echo "$out" | sed 's/^/    /'
        failed=1
        return 1
    fi
    return 0
}

# expect_in_output <name> <text> [quiet]: quiet when the output has been shown already.
expect_in_output() {
    local name=$1 text=$2 quiet=${3:-}
    if [[ "$out" != *"$text"* ]]; then
        if [[ -n "$quiet" ]]; then
            echo "FAIL [$name]: the output above does not name \"$text\""
        else
            echo "FAIL [$name]: the output does not name \"$text\"; it was:"
            echo "$out" | sed 's/^/    /'
        fi
        failed=1
    fi
}

tree="$scratch/tree"

write_clean_tree "$tree"
run "clean tree" 0 "$tree" && echo "ok   [clean tree] $(tail -n 1 <<<"$out")"

# One probe a line: file|rule the check must report|the probe's only line.
probes=$(cat <<'EOF'
engine/data/Probe.cpp|header outside the wall|#include <SDL.h>
game/scene/Probe.cpp|header outside the wall|#include "SDL.h"
engine/core/Probe.h|header outside the wall|#include <unistd.h>
engine/audio/Probe.cpp|header outside the wall|#include <libavcodec/avcodec.h>
engine/audio/Probe.cpp|header outside the wall|#include <sndfile.h>
engine/graphics/Probe.cpp|header outside the wall|#include <SDL2/SDL_image.h>
engine/data/Probe.cpp|header outside the wall|#include <random>
engine/data/Probe.cpp|header outside the wall|#include <fstream>
engine/data/Probe.cpp|header outside the wall|#include <iostream>
engine/data/Probe.cpp|header outside the wall|#include <ctime>
engine/data/Probe.cpp|header outside the wall|#include <stdio.h>
engine/data/Probe.cpp|header outside the wall|#include "game/scene/GameScene.h"
engine/data/Probe.cpp|header outside the wall|#include "tools/pack_builder/PackWriter.h"
game/scene/Probe.cpp|header outside the wall|#include "tools/input_script/RunInputScript.h"
game/main.cpp|header outside the wall|#include "tools/pack_builder/PackWriter.h"
engine/data/Probe.cpp|file access outside platform::files|std::FILE* f = std::fopen("x", "rb");
game/scene/Probe.cpp|file access outside platform::files|std::ifstream in(path);
game/scene/Probe.cpp|file access outside platform::files|int fd = open(name, 0);
game/Probe.cpp|environment read outside platform/|const char* home = std::getenv("HOME");
engine/data/Probe.cpp|environment read outside platform/|/* a note */ const char* home = getenv("HOME");
engine/scene/Probe.cpp|random numbers outside the engine generator|int roll = std::rand() % 6;
engine/scene/Probe.cpp|random numbers outside the engine generator|srand(7);
engine/scene/Probe.cpp|random numbers outside the engine generator|std::mt19937 generator(7);
engine/core/Probe.cpp|clock read outside the engine clock|auto now = std::chrono::steady_clock::now();
engine/core/Probe.cpp|clock read outside the engine clock|auto now = std::chrono::system_clock::now();
engine/core/Probe.cpp|clock read outside the engine clock|auto now = std::chrono::high_resolution_clock::now();
engine/core/Probe.cpp|clock read outside the engine clock|std::time_t now = std::time(nullptr);
engine/core/Probe.cpp|process started outside platform/|std::system("ls");
engine/core/Probe.cpp|console output outside engine::LogWarning|std::fprintf(stderr, "x\n");
engine/core/Probe.cpp|console output outside engine::LogWarning|std::cerr << "x";
game/Probe.cpp|console output outside engine::LogWarning|printf("%d\n", 1);
game/Probe.cpp|console output outside engine::LogWarning|std::puts("x");
platform/src/Probe.cpp|platform includes an upper layer|#include "engine/data/Log.h"
platform/sdl/Probe.cpp|platform includes an upper layer|#include <game/GameLayer.h>
game/levels/level02/Probe.cpp|game module order|#include "game/temple/level/Level10Temple.h"
game/levels/level03/Probe.cpp|game module order|#include "game/levels/level01/Level01Scene.h"
game/levels/level11/Probe.cpp|game module order|#include "game/levels/level08/Level08Scene.h"
game/levels/level12/Probe.cpp|game module order|#include "game/levels/level08/Level08Motion.h"
game/levels/level05/Probe.cpp|game module order|#include "game/GameLayer.h"
game/levels/Probe.h|game module order|#include "game/levels/level01/Level01Scene.h"
game/temple/level/Probe.cpp|game module order|#include "game/levels/LevelFamily.h"
game/scene/Probe.cpp|game module order|#include "game/temple/level/Level10Temple.h"
game/frontend/Probe.cpp|game module order|#include "game/interface/DnevnikScene.h"
game/story/Probe.cpp|game module order|#include "game/scene/GameScene.h"
game/items/Probe.cpp|game module order|#include "game/story/ComicsScene.h"
game/editor/Probe.cpp|game module outside the order|#include "game/scene/GameScene.h"
EOF
)

# Every probe goes into one copy of the clean tree, each in a file of its own (its name numbered
# unless the name itself is the point), and the check runs once over all of them: each probe must
# be named at its file, line and rule, and nothing else may be reported. A check process per probe
# cost most of this test's time.
write_clean_tree "$tree"
expected=()
index=0
while IFS='|' read -r file rule line; do
    index=$((index + 1))
    base=${file##*/}
    if [[ "${base%.*}" == Probe ]]; then
        file="${file%/*}/Probe$index.${base##*.}"
    fi
    [[ -d "$tree/${file%/*}" ]] || mkdir -p "$tree/${file%/*}"
    printf '// probe\n%s\n' "$line" >"$tree/$file"
    expected+=("$file:2: $rule|$file: $line")
done <<<"$probes"
# The files are read in one pass: a file that ends inside a block comment must not hide the next
# file's code (engine/data/PastOpenComment.cpp sorts right after it).
printf '// probe\n/* never closed\n' >"$tree/engine/data/OpenComment.h"
printf '// probe\nconst char* home = getenv("HOME");\n' >"$tree/engine/data/PastOpenComment.cpp"
expected+=("engine/data/PastOpenComment.cpp:2: environment read outside platform/|comment open at the end of the file before")

name="every probe in one tree"
if run "$name" 1 "$tree"; then
    echo "---- the check on the tree of probes:"
    echo "$out" | sed 's/^/    /'
    echo "----"
    for entry in "${expected[@]}"; do
        before=$failed
        expect_in_output "${entry#*|}" "${entry%%|*}" quiet
        [[ $failed -eq $before ]] && echo "ok   [${entry#*|}] refused"
    done
    findings=$(grep -c '^[a-z][^ ]*:[0-9][0-9]*: ' <<<"$out")
    if ((findings != ${#expected[@]})); then
        echo "FAIL [$name]: the check reported $findings findings for ${#expected[@]} probes"
        failed=1
    fi
fi
write_clean_tree "$tree"

# A pending file is reported but waived; once it is clean, the entry fails the check.
printf '// probe\nstd::fprintf(stderr, "x\\n");\n' >"$tree/engine/data/Pending.cpp"
printf '# rewritten elsewhere\nengine/data/Pending.cpp\n' >"$scratch/pending.txt"
if run "pending file waived" 0 "$tree" "$scratch/pending.txt"; then
    expect_in_output "pending file waived" "pending: engine/data/Pending.cpp:2: console output"
    echo "ok   [pending file waived]"
fi
rm "$tree/engine/data/Pending.cpp"
if run "stale pending entry" 1 "$tree" "$scratch/pending.txt"; then
    expect_in_output "stale pending entry" "engine/data/Pending.cpp: no longer breaks the wall"
    echo "ok   [stale pending entry] refused"
fi

rm -rf "$tree" "$scratch/pending.txt"
if [[ $failed -ne 0 ]]; then
    echo "layering self-test FAILED"
    exit 1
fi
echo "layering self-test passed"
