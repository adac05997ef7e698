#!/usr/bin/env bash
# Checks that every source of the tree compiles on its own, with its target's flags. The builds
# compile each target's sources as one file, where a source can lean on an include or a name of
# the sources before it and so break the build file by file. Each source is parsed alone here
# (no code is made) by clang, whose warnings are errors as in the builds: the code stays clean
# under both compilers. The standard library, TinyXML and (for the targets that link it)
# GoogleTest are parsed once, from a precompiled prelude, which is most of what parsing every
# source alone would cost; a source that leaves out one of their includes is not caught.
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
# Out: the prelude builds, then the parses (each a folder and a command, NUL-separated), made
# from the build's compile commands: no object written, the prelude first.
prelude_builds=$out/source-check-preludes
parses=$out/source-check-parses
awk -v out="$PWD/$out" -v scripts="$PWD/scripts" -v preludes="$prelude_builds" -v parses="$parses" '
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
    /^  "directory": / { sub(/^  "directory": "/, ""); sub(/",$/, ""); folder = unescaped($0) }
    /^  "command": / {
        sub(/^  "command": "/, ""); sub(/",$/, ""); command = unescaped($0)
        sub(/ -o [^ ]+/, "", command); sub(/ -c /, " ", command)
        flags = prelude_flags(command)
        if (!(flags in prelude)) {
            prelude[flags] = out "/source-check-prelude-" ++count ".pch"
            header = flags ~ / -DGTEST_HAS_PTHREAD([ =]|$)/ ? "source-check-test-prelude.h" : "source-check-prelude.h"
            printf "%s%cclang++%s -fpch-instantiate-templates -x c++-header %s/%s -o %s%c", folder, 0, flags,
                scripts, header, prelude[flags], 0 >preludes
        }
        sub(/ /, " -fsyntax-only -include-pch " prelude[flags] " ", command)
        printf "%s%c%s%c", folder, 0, command, 0 >parses
    }' "$out/compile_commands.json"

run_all() {
    xargs -0 -n 2 -P "$jobs" sh -c 'cd "$1" && eval "$2"' check-source <"$1"
}
run_all "$prelude_builds"
run_all "$parses"
echo "Every source compiles on its own."
