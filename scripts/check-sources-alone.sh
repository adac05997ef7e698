#!/usr/bin/env bash
# Checks that every source of the tree compiles on its own, with its target's flags. The builds
# compile each target's sources as one file, where a source can lean on an include or a name of
# the sources before it and so break the build file by file. Each source is parsed alone here
# (no code is made) by clang, whose warnings are errors as in the builds: the code stays clean
# under both compilers. The standard library, TinyXML and (for the targets that link it)
# GoogleTest are parsed once, from a precompiled prelude, which is most of what parsing every
# source alone would cost; a source that leaves out one of their includes is not caught. The
# sources that include our heaviest shared headers take those from a prelude too (see below).
# At the end, scripts/check-sources-alone-faults.sh proves that the parses still catch the faults
# this check is for.
#
# VORREL_JOBS sets how many parses run at once (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${VORREL_JOBS:-$(nproc)}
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
# every header a shared prelude brings in is also parsed where those fields are still seen, on the
# plain prelude: the header with a source of its own name through that source, which keeps the
# plain prelude; any other once on its own, with the command of a source that includes it.
#
# Out: the prelude builds, then the parses (each a folder and a command, NUL-separated), made
# from the build's compile commands: no object written, the prelude first.
prelude_builds=$out/source-check-preludes
parses=$out/source-check-parses
shared_headers=(game/scene/GameScene.h tests/support/GameHost.h tests/game/levels/LevelHostTest.h engine/scene/AbstractScene.h
    engine/core/Game.h)
# Each source that takes shared headers, and which (a path, then the headers: one line each).
shared_sources=$out/source-check-shared-sources
# Each of our headers a shared header brings in (itself included), and the first shared header
# that does: one line each.
brought_in=$out/source-check-brought-in
# The compile commands, a line each: folder, command and file, tab-separated (jq's escapes).
commands=$out/source-check-commands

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

for header in "${shared_headers[@]}"; do
    # A header that clang cannot follow would leave its closure out of the parses below unseen.
    if ! dependencies=$(clang++ -std=c++20 -I. -Iplatform/include -MM -x c++ "$header"); then
        echo "check-sources-alone: cannot list the headers $header includes" >&2
        exit 1
    fi
    tr ' \\' '\n\n' <<<"$dependencies" | grep '[.]h$' | grep -v '^/' | sed "s|\$| $header|"
done | awk '!seen[$1]++' >"$brought_in"

for header in "${shared_headers[@]}"; do
    sources_including "$header" | sed "s|\$| $header|"
done | sort -s -k1,1 | awk -v root="$PWD" -v brought_in="$brought_in" '
    BEGIN { while ((getline line <brought_in) > 0) { sub(/ .*/, "", line); keeps_plain[line] = 1 } }
    { stem = $1; sub(/[.]cpp$/, ".h", stem) }
    stem in keeps_plain { next }
    $1 != source { if (source != "") print root "/" source line; source = $1; line = "" }
    { line = line " " $2 }
    END { if (source != "") print root "/" source line }' >"$shared_sources"

jq -r '.[] | [.directory, (.command // (.arguments | map(@sh) | join(" "))), .file] | @tsv' \
    "$out/compile_commands.json" >"$commands"

awk -F '\t' -v out="$PWD/$out" -v root="$PWD" -v scripts="$PWD/scripts" -v preludes="$prelude_builds" \
    -v parses="$parses" -v shared_sources="$shared_sources" -v brought_in="$brought_in" '
    BEGIN {
        while ((getline line <shared_sources) > 0) { file = line; sub(/ .*/, "", file); sub(/^[^ ]* /, "", line); shared[file] = line }
        # The headers with no source of their own name, by the shared header that brings them in.
        while ((getline line <brought_in) > 0) {
            split(line, fields, " ")
            stem = fields[1]; sub(/[.]h$/, "", stem)
            if ((getline probe <(stem ".cpp")) < 0)
                alone[fields[2]] = alone[fields[2]] " " fields[1]
            close(stem ".cpp")
        }
    }
    # The file is read twice: first to count the sources of each shared prelude, as one that fewer
    # than four would take costs more to build than they save.
    FNR == 1 { pass++ }
    function untsv(text) {
        gsub(/\\\\/, "\001", text); gsub(/\\t/, "\t", text); gsub(/\\n/, "\n", text); gsub(/\\r/, "\r", text)
        gsub(/\001/, "\\", text)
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
    function plain_prelude(folder, flags) {
        if (!(flags in prelude)) {
            prelude[flags] = out "/source-check-prelude-" ++count ".pch"
            printf "%s%cclang++%s -fpch-instantiate-templates -x c++-header %s -o %s%c", folder, 0, flags,
                prelude_header(flags), prelude[flags], 0 >preludes
        }
        return prelude[flags]
    }
    {
        folder = untsv($1); command = untsv($2); file = untsv($3)
        sub(/ -o [^ ]+/, "", command); sub(/ -c /, " ", command)
        flags = prelude_flags(command)
        # The command ends in the file.
        whole = substr(command, 1, length(command) - length(file) - 1)
        if (file in shared)
            key = whole " " shared[file]
    }
    pass == 1 {
        if (file in shared)
            ++takers[key]
        next
    }
    # The first source that takes a shared header parses the headers it brings in that have no
    # source of their own, each on its own.
    file in shared {
        headers = split(shared[file], included, " ")
        for (i = 1; i <= headers; i++) {
            if (!(included[i] in alone))
                continue
            pch = plain_prelude(folder, flags)
            count_alone = split(alone[included[i]], lone, " ")
            for (j = 1; j <= count_alone; j++) {
                command_alone = whole
                sub(/ /, " -fsyntax-only -include-pch " pch " ", command_alone)
                printf "%s%c%s -x c++-header %s/%s%c", folder, 0, command_alone, root, lone[j], 0 >parses
            }
            delete alone[included[i]]
        }
    }
    {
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
            pch = plain_prelude(folder, flags)
        }
        sub(/ /, " -fsyntax-only -include-pch " pch " ", command)
        printf "%s%c%s%c", folder, 0, command, 0 >parses
    }
    END {
        for (header in alone) {
            printf "check-sources-alone: no source takes %s, so the headers it brings in go unparsed\n", header >"/dev/stderr"
            exit 1
        }
    }' "$commands" "$commands"

run_all() {
    xargs -0 -n 2 -P "$jobs" sh -c 'cd "$1" && eval "$2"' check-source <"$1"
}
run_all "$prelude_builds"
run_all "$parses"
echo "Every source compiles on its own."
bash scripts/check-sources-alone-faults.sh "$parses"
