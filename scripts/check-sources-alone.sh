#!/usr/bin/env bash
# Checks that every source of the tree compiles on its own, with its target's flags. The builds
# compile each target's sources as one file, where a source can lean on an include or a name of
# the sources before it and so break the build file by file. Each source is parsed alone here
# (no code is made) by clang, whose warnings are errors as in the builds: the code stays clean
# under both compilers. The standard library, TinyXML and (for the targets that link it)
# GoogleTest are parsed once, from a precompiled prelude, which is most of what parsing every
# source alone would cost; a source that leaves out one of their includes is not caught. The
# sources that include the game scene's header take it from a prelude too (see below).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
out=build-alone
mkdir -p "$out"

CXX=clang++ CC=clang cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORREL_UNITY_BUILD=OFF \
    -DVORREL_PRECOMPILED_HEADERS=OFF -DVORREL_WERROR=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >"$out/configure.log" 2>&1 ||
    { cat "$out/configure.log"; exit 1; }

# A prelude for each set of the flags that shape what its headers declare: the macros other than
# our own (VORREL_*, which no outside header reads), the optimisation level (__OPTIMIZE__ switches
# the C library's inline functions), the language and target options. Each source takes the
# prelude of its own flags, so clang validates the prelude against the command and the two never
# disagree on a macro. GoogleTest's package gives the targets that link it GTEST_HAS_PTHREAD: only
# their preludes hold it. Templates are instantiated once in the prelude rather than in every parse.
#
# The game scene's header brings in some fifty of our own headers, two thirds of a parse of the
# sources that include it. Those sources take a scene prelude: theirs, then the scene's header,
# built with the whole command of the sources that share it (our macros and include folders too).
# A source that includes the scene's header anywhere may then use what it declares before its own
# include; and clang forgets the unused private fields of what a precompiled header declares, so
# the sources of the scene's own headers keep the plain prelude, where those fields are still seen.
#
# Out: the prelude builds, then the parses (each a folder and a command, NUL-separated), made
# from the build's compile commands: no object written, the prelude first.
prelude_builds=$out/source-check-preludes
parses=$out/source-check-parses
scene_header=game/scene/GameScene.h
scene_sources=$out/source-check-scene-sources

# The files that include one of the given headers (named from the root, as our includes are).
includers() {
    local pattern
    pattern=$(printf '%s\n' "$@" | sed 's/[.]/\\./g' | paste -sd '|')
    grep -rlE --include='*.h' --include='*.cpp' "^#include \"($pattern)\"" bench engine game platform tests tools || true
}
# The headers that bring in the scene's header, directly or through one another.
scene_users=("$scene_header")
while :; do
    mapfile -t found < <({ printf '%s\n' "${scene_users[@]}"; includers "${scene_users[@]}" | grep '[.]h$'; } | sort -u)
    ((${#found[@]} > ${#scene_users[@]})) || break
    scene_users=("${found[@]}")
done
# The scene's header and ours that it includes: their sources keep the plain prelude.
mapfile -t scene_closure < <(clang++ -std=c++20 -I. -Iplatform/include -MM -x c++ "$scene_header" |
    tr ' \\' '\n\n' | grep '[.]h$')
includers "${scene_users[@]}" | grep '[.]cpp$' | while read -r source; do
    for header in "${scene_closure[@]}"; do
        [[ $header == "${source%.cpp}.h" ]] && continue 2
    done
    echo "$PWD/$source"
done >"$scene_sources"

awk -v out="$PWD/$out" -v scripts="$PWD/scripts" -v preludes="$prelude_builds" -v parses="$parses" \
    -v scene_header="$scene_header" -v scene_sources="$scene_sources" '
    BEGIN { while ((getline line <scene_sources) > 0) takes_scene[line] = 1 }
    function unescaped(text) {
        gsub(/\\\\/, "\001", text); gsub(/\\"/, "\"", text); gsub(/\001/, "\\", text)
        return text
    }
    function prelude_flags(command, words, count, i, flags) {
        count = split(command, words, " ")
        flags = ""
        for (i = 2; i <= count; i++) {
            if (words[i] ~ /^-[DU]/ && words[i] !~ /^-[DU]VORREL_/ || words[i] ~ /^-(O|std=|f|m|pthread$)/) {
                flags = flags " " words[i]
            }
        }
        return flags
    }
    function prelude_header(flags) {
        return scripts "/" (flags ~ / -DGTEST_HAS_PTHREAD([ =]|$)/ ? "source-check-test-prelude.h" : "source-check-prelude.h")
    }
    /^  "directory": / { sub(/^  "directory": "/, ""); sub(/",$/, ""); folder = unescaped($0) }
    /^  "command": / {
        sub(/^  "command": "/, ""); sub(/",$/, ""); command = unescaped($0)
        sub(/ -o [^ ]+/, "", command); sub(/ -c /, " ", command)
        flags = prelude_flags(command)
        if (!(flags in prelude)) {
            prelude[flags] = out "/source-check-prelude-" ++count ".pch"
            printf "%s%cclang++%s -fpch-instantiate-templates -x c++-header %s -o %s%c", folder, 0, flags,
                prelude_header(flags), prelude[flags], 0 >preludes
        }
        pch = prelude[flags]
    }
    # The file comes after the command in each entry; the command ends in it.
    /^  "file": / {
        sub(/^  "file": "/, ""); sub(/",?$/, ""); file = unescaped($0)
        if (file in takes_scene) {
            whole = substr(command, 1, length(command) - length(file) - 1)
            if (!(whole in scene)) {
                scene[whole] = out "/source-check-scene-prelude-" ++scenes
                printf "#include \"%s\"\n#include \"%s\"\n", prelude_header(flags), scene_header >(scene[whole] ".h")
                close(scene[whole] ".h")
                build = whole
                sub(/ /, " -fpch-instantiate-templates -x c++-header ", build)
                printf "%s%c%s %s.h -o %s.pch%c", folder, 0, build, scene[whole], scene[whole], 0 >preludes
            }
            pch = scene[whole] ".pch"
        }
        sub(/ /, " -fsyntax-only -include-pch " pch " ", command)
        printf "%s%c%s%c", folder, 0, command, 0 >parses
    }' "$out/compile_commands.json"

run_all() {
    xargs -0 -n 2 -P "$jobs" sh -c 'cd "$1" && eval "$2"' check-source <"$1"
}
run_all "$prelude_builds"
run_all "$parses"
echo "Every source compiles on its own."
