#!/usr/bin/env bash
# Proves that the alone-check still catches what it is for: faults a unity build hides, each laid
# over a real file of the tree through clang's virtual file system (the tree itself is not
# touched). The check's own parses of that file are run again, and each must fail with the
# fault's error; one that passes, or fails for another reason, fails the check.
#
#   check-sources-alone-faults.sh <the check's parses: folder and command, NUL-separated>
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
parses=$1
scratch=build-alone/faults
rm -rf "$scratch"
mkdir -p "$scratch"

# Each fault: the file it is laid over, the sed script that makes it, and the error it must cause.
faults=(
    # A name a unity neighbour declares: the namespace of the level's own tables.
    "game/levels/level07/Level07State.cpp|/^using namespace level07;/d|use of undeclared identifier"
    "tests/game/levels/level05/SheriffLeversTest.cpp|/^using namespace level05;/d|use of undeclared identifier"
    # A type a unity neighbour includes.
    "game/temple/level/Level10TempleSave.cpp|\|^#include \"game/scene/LevelSaveReader.h\"|d|incomplete type 'LevelSaveReader'"
    # What GCC takes and clang does not.
    "game/levels/level07/Level07State.cpp|\$a [[maybe_unused]] static int BindingProbe() { auto [first, second] = std::pair{1, 2}; return [&] { return first + second; }(); }|reference to local binding 'first'"
    # An unused private field, which clang forgets in what a precompiled header declares: in a
    # header a shared prelude brings in, with a source of its own name and without one.
    "engine/scene/Button.h|0,/^private:/s//private:\n    int m_unusedProbe = 0;/|private field 'm_unusedProbe' is not used"
    "tests/game/levels/LevelServiceLog.h|0,/^private:/s//private:\n    int m_unusedProbe = 0;/|private field 'm_unusedProbe' is not used"
    "game/story/CheatComicsScene.h|0,/^private:/s//private:\n    int m_unusedProbe = 0;/|private field 'm_unusedProbe' is not used"
)

failed=0
number=0
for fault in "${faults[@]}"; do
    file=${fault%%|*}
    rest=${fault#*|}
    script=${rest%|*}
    expected=${rest##*|}
    number=$((number + 1))
    copy=$root/$scratch/$number-$(basename "$file")
    sed "$script" "$file" >"$copy"
    if cmp -s "$file" "$copy"; then
        echo "check-sources-alone: fault $number no longer applies to $file ($script)" >&2
        failed=1
        continue
    fi
    overlay=$root/$scratch/$number.yaml
    printf '{"version": 0, "roots": [{"type": "directory", "name": "%s", "contents": [{"type": "file", "name": "%s", "external-contents": "%s"}]}]}\n' \
        "$root/$(dirname "$file")" "$(basename "$file")" "$copy" >"$overlay"

    # The parse of the file itself: a source, or a header parsed on its own. A header with a source
    # of its own name is parsed through that source.
    target=$file
    [[ $file == *.h && -f ${file%.h}.cpp ]] && target=${file%.h}.cpp
    ran=0
    while IFS= read -r -d '' folder && IFS= read -r -d '' command; do
        [[ $command == *" $root/$target" ]] || continue
        ran=1
        if output=$(cd "$folder" && eval "$command -ivfsoverlay $overlay" 2>&1); then
            echo "check-sources-alone: the parse of $target passes with this fault in $file: $script" >&2
            failed=1
        elif [[ $output != *"$expected"* ]]; then
            echo "check-sources-alone: the parse of $target fails with this fault in $file, but not for it ($expected):" >&2
            echo "$output" >&2
            failed=1
        fi
    done <"$parses"
    if ((ran == 0)); then
        echo "check-sources-alone: no parse of $target, which should catch a fault in $file" >&2
        failed=1
    fi
done
((failed == 0)) || exit 1
echo "The check catches each of its ${#faults[@]} faults."
