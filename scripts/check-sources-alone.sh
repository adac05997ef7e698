#!/usr/bin/env bash
# Checks that every source of the tree compiles on its own, with its target's flags. The builds
# compile each target's sources as one file, where a source can lean on an include or a name of
# the sources before it and so break the build file by file. Each source is parsed alone here
# (no code is made) by clang, whose warnings are errors as in the builds: the code stays clean
# under both compilers. The standard library, GoogleTest and TinyXML are parsed once, from a
# precompiled prelude, which is most of what parsing every source alone would cost; a source
# that leaves out one of their includes is not caught.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
out=build-alone

CXX=clang++ CC=clang cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORREL_UNITY_BUILD=OFF \
    -DVORREL_WERROR=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >"$out.configure.log" 2>&1 ||
    { cat "$out.configure.log"; exit 1; }

# The prelude's macros are those most sources are compiled with; a source compiled with others
# still takes it, since none of them changes what the prelude declares for a source of ours.
prelude=$out/source-check-prelude.pch
clang++ -std=c++20 -DNDEBUG -DTIXML_USE_STL -DGTEST_HAS_PTHREAD=1 -D_REENTRANT -fvisibility-inlines-hidden \
    -x c++-header scripts/source-check-prelude.h -o "$prelude"
prelude=$PWD/$prelude

# Each compile command of the build (its folder, then the command, NUL-separated), made a parse of
# the one source: no object written, the prelude first.
awk -v prelude="$prelude" '
    function unescaped(text) {
        gsub(/\\\\/, "\001", text); gsub(/\\"/, "\"", text); gsub(/\001/, "\\", text)
        return text
    }
    /^  "directory": / { sub(/^  "directory": "/, ""); sub(/",$/, ""); folder = unescaped($0) }
    /^  "command": / {
        sub(/^  "command": "/, ""); sub(/",$/, ""); command = unescaped($0)
        sub(/ -o [^ ]+/, "", command); sub(/ -c /, " ", command)
        sub(/ /, " -fsyntax-only -include-pch " prelude " -Xclang -fno-validate-pch ", command)
        printf "%s%c%s%c", folder, 0, command, 0
    }' "$out/compile_commands.json" |
    xargs -0 -n 2 -P "$jobs" sh -c 'cd "$1" && eval "$2"' check-source
echo "Every source compiles on its own."
