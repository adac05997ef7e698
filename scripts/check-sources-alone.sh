#!/usr/bin/env bash
# Checks that every source of the tree compiles on its own, with its target's flags. The builds
# compile each target's sources as one file, where a source can lean on an include or a name of
# the sources before it and so break the build file by file. Each source is parsed alone here
# (no code is made) by clang, whose warnings are errors as in the builds: the code stays clean
# under both compilers. The standard library, TinyXML and (for the targets that link it)
# GoogleTest are parsed once, from a precompiled prelude, which is most of what parsing every
# source alone would cost; a source that leaves out one of their includes is not caught. The
# sources that include our heaviest shared headers take those from a prelude too (see below).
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
# A few of our headers bring in much of the tree: the game scene's (some fifty of our headers, two
# thirds of a parse of the sources that include it), the test hosts', and two that most sources of
# the engine and the front end include without the game scene's: the scene base's and the game
# object's (each 0.3 CPU-s a parse).
# A source that includes some of them (directly or through our other headers) takes a shared
# prelude: its own, then those headers, built with the whole command of the sources that share it
# (our macros and include folders too). Such a source may then use what they declare before its
# own include. clang forgets the unused private fields of what a precompiled header declares, so
# the sources of the headers these bring in keep the plain prelude, where those fields are still
# seen.
#
# Out: the prelude builds, then the parses (each a folder and a command, NUL-separated), made
# from the build's compile commands: no object written, the prelude first.
prelude_builds=$out/source-check-preludes
parses=$out/source-check-parses
shared_headers=(game/scene/GameScene.h tests/support/GameHost.h tests/game/levels/LevelHostTest.h engine/scene/AbstractScene.h
    engine/core/Game.h)
# Each source that takes shared headers, and which (a path, then the headers: one line each).
shared_sources=$out/source-check-shared-sources

# The files that include one of the given headers (named from the root, as our includes are).
includers() {
    local pattern
    pattern=$(printf '%s\n' "$@" | sed 's/[.]/\\./g' | paste -sd '|')
    grep -rlE --include='*.h' --include='*.cpp' "^#include \"($pattern)\"" bench engine game platform tests tools || true
}
# The sources that include the header, directly or through our other headers.
sources_including() {
    local users=("$1") found
    while :; do
        mapfile -t found < <({ printf '%s\n' "${users[@]}"; includers "${users[@]}" | grep '[.]h$'; } | sort -u)
        ((${#found[@]} > ${#users[@]})) || break
        users=("${found[@]}")
    done
    includers "${users[@]}" | grep '[.]cpp$'
}
# The shared headers and ours that they include: the sources of these keep the plain prelude.
mapfile -t brought_in < <(for header in "${shared_headers[@]}"; do
    clang++ -std=c++20 -I. -Iplatform/include -MM -x c++ "$header" | tr ' \\' '\n\n' | grep '[.]h$'
done | sort -u)
for header in "${shared_headers[@]}"; do
    sources_including "$header" | sed "s|\$| $header|"
done | sort -s -k1,1 | awk -v root="$PWD" -v kept="$(printf '%s\n' "${brought_in[@]}")" '
    BEGIN { split(kept, headers, "\n"); for (i in headers) keeps_plain[headers[i]] = 1 }
    { stem = $1; sub(/[.]cpp$/, ".h", stem) }
    stem in keeps_plain { next }
    $1 != source { if (source != "") print root "/" source line; source = $1; line = "" }
    { line = line " " $2 }
    END { if (source != "") print root "/" source line }' >"$shared_sources"

awk -v out="$PWD/$out" -v scripts="$PWD/scripts" -v preludes="$prelude_builds" -v parses="$parses" \
    -v shared_sources="$shared_sources" '
    BEGIN { while ((getline line <shared_sources) > 0) { file = line; sub(/ .*/, "", file); sub(/^[^ ]* /, "", line); shared[file] = line } }
    # The file is read twice: first to count the sources of each shared prelude, as one that fewer
    # than four would take costs more to build than they save.
    FNR == 1 { pass++ }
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
    }
    # The file comes after the command in each entry; the command ends in it.
    /^  "file": / {
        sub(/^  "file": "/, ""); sub(/",?$/, ""); file = unescaped($0)
        if (file in shared) {
            whole = substr(command, 1, length(command) - length(file) - 1)
            key = whole " " shared[file]
        }
        if (pass == 1) {
            if (file in shared)
                ++takers[key]
            next
        }
        if (file in shared && takers[key] >= 4) {
            if (!(key in prelude)) {
                prelude[key] = stem = out "/source-check-shared-prelude-" ++count
                printf "#include \"%s\"\n", prelude_header(flags) >(stem ".h")
                headers = split(shared[file], included, " ")
                for (i = 1; i <= headers; i++)
                    printf "#include \"%s\"\n", included[i] >(stem ".h")
                close(stem ".h")
                build = whole
                sub(/ /, " -fpch-instantiate-templates -x c++-header ", build)
                printf "%s%c%s %s.h -o %s.pch%c", folder, 0, build, stem, stem, 0 >preludes
            }
            pch = prelude[key] ".pch"
        } else {
            if (!(flags in prelude)) {
                prelude[flags] = out "/source-check-prelude-" ++count ".pch"
                printf "%s%cclang++%s -fpch-instantiate-templates -x c++-header %s -o %s%c", folder, 0, flags,
                    prelude_header(flags), prelude[flags], 0 >preludes
            }
            pch = prelude[flags]
        }
        sub(/ /, " -fsyntax-only -include-pch " pch " ", command)
        printf "%s%c%s%c", folder, 0, command, 0 >parses
    }' "$out/compile_commands.json" "$out/compile_commands.json"

run_all() {
    xargs -0 -n 2 -P "$jobs" sh -c 'cd "$1" && eval "$2"' check-source <"$1"
}
run_all "$prelude_builds"
run_all "$parses"
echo "Every source compiles on its own."
