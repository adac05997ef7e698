#!/usr/bin/env bash
# The wall between the layers: engine/ and game/ reach the system only through platform/, and
# platform/ knows nothing of the layers above it.
#
#   check_layering.sh <source root> [pending list]
#
# engine/ and game/ may include the C++ standard library (less the headers that open files,
# write to the console, read the clock or make random numbers), TinyXML, and the project
# headers of their own layer and the layers below. They may not open files, read or change the
# environment, call the C library's or <random>'s generators, read a clock, start processes, or
# write to the console (the log helper engine/data/Log.cpp alone writes to stderr).
# Comments and string literals are not code and are not checked. The program's entry,
# game/main.cpp, may also include the input-script runner (tools/input_script/): a test tool
# the program runs when VORREL_INPUT_SCRIPT names a script.
#
# Inside game/, each module includes only itself and the modules below it (game_modules below,
# the order game/CMakeLists.txt links them in). A level (game/levels/levelNN) includes only
# itself, the family base (game/levels/*.h) and the libraries below the levels, never another
# level nor the temple, apart from the shared headers level_exceptions names. The registration
# at the top (game/GameLayer.cpp, game/main.cpp) may include every module.
#
# The pending list names files that are known to break the wall and are being rewritten: their
# findings are shown but do not fail the check, and a listed file that no longer breaks the
# wall fails it, so the list cannot go stale.
#
# Exit status: 0 clean, 1 the wall is broken, 2 bad usage.
set -u

root=${1:-}
pending=${2:-}
if [[ -z "$root" || ! -d "$root" ]]; then
    echo "usage: check_layering.sh <source root> [pending list]" >&2
    exit 2
fi
# A pending list that is gone (its last entry dropped) counts as empty.
if [[ -n "$pending" && ! -f "$pending" ]]; then
    pending=""
fi

# The C++ standard headers the upper layers may use.
allowed_std="algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv
cinttypes climits clocale cmath compare complex concepts condition_variable coroutine cstdarg cstddef
cstdint cstdio cstdlib cstring cuchar cwchar cwctype deque exception execution expected filesystem
format forward_list functional future initializer_list iomanip ios iosfwd istream iterator latch limits
list locale map memory memory_resource mutex new numbers numeric optional ostream queue ranges ratio
regex scoped_allocator semaphore set shared_mutex source_location span sstream stack stdexcept
stop_token streambuf string string_view syncstream system_error thread tuple type_traits typeindex
typeinfo unordered_map unordered_set utility valarray variant vector version chrono"
# Other headers they may include by name.
allowed_other="tinyxml.h"

# The game modules, lowest first, each with the modules it may include besides itself; "level"
# stands for every game/levels/levelNN and "levels" for the family base beside them.
game_modules="story:
items:
interface:story
frontend:story
scene:story interface frontend
temple:story items interface frontend scene
levels:story interface frontend scene
level:story items interface frontend scene levels"
# The one header a level may take from another: the motions a return visit shares.
level_exceptions="levels/level11:game/levels/level08/Level08Motion.h
levels/level12:game/levels/level01/Level01Motion.h"

# One awk pass over every source file of the three layers; a file's layer is the first folder of
# its path under the root.
check_all() {
    local layers=()
    for layer in engine game platform; do
        [[ -d "$root/$layer" ]] && layers+=("$root/$layer")
    done
    ((${#layers[@]} > 0)) || return 0
    find "${layers[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.c' \
        -o -name '*.inl' \) -print0 | LC_ALL=C sort -z |
        xargs -0 -r awk -v root="$root/" -v allowedStd="$allowed_std" -v allowedOther="$allowed_other" \
            -v gameModules="$game_modules" -v levelExceptions="$level_exceptions" '
function report(rule, text) {
    printf "%s:%d: %s: %s\n", rel, FNR, rule, text
}
# Blanks comments and the contents of string and character literals, keeping the quotes, so
# that only code is matched. Block comments and raw strings may span lines.
function strip(line,    out, i, n, c, next2, j, d) {
    # Most lines hold no comment, literal or quote: nothing to blank.
    if (state == "" && line !~ /["\047\/]/) return line
    out = ""
    n = length(line)
    i = 1
    while (i <= n) {
        c = substr(line, i, 1)
        if (state == "block") {
            if (substr(line, i, 2) == "*/") { state = ""; out = out "  "; i += 2 } else { out = out " "; i++ }
            continue
        }
        if (state == "raw") {
            j = index(substr(line, i), ")" rawDelim "\"")
            if (j == 0) { return out }
            i += j - 1 + length(rawDelim) + 2
            out = out "\""
            state = ""
            continue
        }
        next2 = substr(line, i, 2)
        if (next2 == "//") { return out }
        if (next2 == "/*") { state = "block"; out = out "  "; i += 2; continue }
        if (c == "R" && substr(line, i + 1, 1) == "\"" && (i == 1 || substr(line, i - 1, 1) !~ /[A-Za-z0-9_]/ ||
                substr(line, i - 2, 2) ~ /(^|[^A-Za-z0-9_])[uUL]$/ || substr(line, i - 3, 3) ~ /(^|[^A-Za-z0-9_])u8$/)) {
            d = index(substr(line, i + 2), "(")
            if (d > 0) {
                rawDelim = substr(line, i + 2, d - 1)
                out = out "\""
                i += 2 + d
                state = "raw"
                continue
            }
        }
        if (c == "\"" || c == "\047") {
            # A quote after a digit is a digit separator (1'\''000), not a literal.
            if (c == "\047" && i > 1 && substr(line, i - 1, 1) ~ /[0-9A-Fa-f]/ && substr(line, i + 1, 1) ~ /[0-9A-Fa-f]/) {
                out = out c; i++; continue
            }
            out = out c
            i++
            while (i <= n) {
                if (substr(line, i, 1) == "\\") { out = out "  "; i += 2; continue }
                if (substr(line, i, 1) == c) { break }
                out = out " "
                i++
            }
            if (i <= n) { out = out c; i++ }
            continue
        }
        out = out c
        i++
    }
    return out
}
# The game module a path under game/ belongs to: "top" for the files right in game/,
# "levels/levelNN" for a level, "levels" for the family base, else the first folder.
function gameModule(path,    rest, slash) {
    rest = substr(path, 6)
    slash = index(rest, "/")
    if (slash == 0) return "top"
    if (substr(rest, 1, slash) != "levels/") return substr(rest, 1, slash - 1)
    rest = substr(rest, slash + 1)
    slash = index(rest, "/")
    return (slash == 0) ? "levels" : "levels/" substr(rest, 1, slash - 1)
}
function moduleKind(module) {
    return (module ~ /^levels\/level[0-9]+$/) ? "level" : module
}
# Reports an include of another game module that the order does not allow.
function checkGameOrder(header, quoted,    from, to, kind) {
    from = gameModule(rel)
    to = gameModule(header)
    kind = moduleKind(from)
    if (from == "top" || to == from || (kind, moduleKind(to)) in mayInclude || (from, header) in exception) return
    if (!(kind in declared))
        report("game module outside the order", "#include " quoted " (" from " is not declared in check_layering.sh)")
    else if (kind == "level")
        report("game module order", "#include " quoted " (a level includes only itself, the family base and " mayText[kind] ")")
    else
        report("game module order", "#include " quoted " (" from " includes only itself" (mayText[kind] == "" ? "" : " and " mayText[kind]) ")")
}
BEGIN {
    n = split(gameModules, rows, "\n")
    for (k = 1; k <= n; k++) {
        colon = index(rows[k], ":")
        module = substr(rows[k], 1, colon - 1)
        declared[module] = 1
        mayText[module] = ""
        m = split(substr(rows[k], colon + 1), lower, " ")
        for (j = 1; j <= m; j++) {
            mayInclude[module, lower[j]] = 1
            if (lower[j] != "levels") mayText[module] = mayText[module] (mayText[module] == "" ? "" : ", ") lower[j]
        }
    }
    n = split(levelExceptions, rows, "\n")
    for (k = 1; k <= n; k++) {
        colon = index(rows[k], ":")
        exception[substr(rows[k], 1, colon - 1), substr(rows[k], colon + 1)] = 1
    }
    n = split(allowedStd, names, /[ \n]+/)
    for (k = 1; k <= n; k++) if (names[k] != "") std[names[k]] = 1
    n = split(allowedOther, names, /[ \n]+/)
    for (k = 1; k <= n; k++) if (names[k] != "") other[names[k]] = 1
    explain["random"] = "use the engine generator (engine/data/Random.h)"
    explain["ctime"] = "time comes from the engine clock"
    explain["fstream"] = "files are opened by platform/"
    explain["iostream"] = "diagnostics go through engine::LogWarning"
}
FNR == 1 {
    state = ""
    rel = substr(FILENAME, length(root) + 1)
    layer = substr(rel, 1, index(rel, "/") - 1)
    isLog = (rel == "engine/data/Log.cpp")
}
{
    startsInCode = (state == "")
    code = strip($0)
    if (startsInCode && match($0, /^[ \t]*#[ \t]*include[ \t]*[<"][^>"]*[>"]/)) {
        directive = substr($0, RSTART, RLENGTH)
        match(directive, /[<"][^>"]*[>"]$/)
        quoted = substr(directive, RSTART, RLENGTH)
        header = substr(quoted, 2, length(quoted) - 2)
        if (layer == "platform") {
            if (header ~ /^(engine|game)\//)
                report("platform includes an upper layer", "#include " quoted)
        } else if (substr(quoted, 1, 1) == "<") {
            if (!(header in std) && !(header in other)) {
                why = (header in explain) ? explain[header] : "system headers are reached through platform/"
                report("header outside the wall", "#include " quoted " (" why ")")
            }
        } else {
            below = (layer == "game") ? "^(game|engine|platform)/" : "^(engine|platform)/"
            if (header !~ below && !(rel == "game/main.cpp" && header ~ /^tools\/input_script\//))
                report("header outside the wall", "#include " quoted " (only " ((layer == "game") ? "game/, " : "") "engine/ and platform/ headers)")
            else if (layer == "game" && header ~ /^game\//)
                checkGameOrder(header, quoted)
        }
        next
    }
    if (layer == "platform") next
    # One cheap test drops the lines that name nothing the rules below look for.
    if (code !~ /FILE|stream|filebuf|open|tmp|close|read|seek|tell|getc|gets|rewind|setvbuf|creat|env|rand|mt19937|ranlux|knuth_b|clock|time|system|fork|exec|print|put|fwrite|fflush|perror|stderr|stdout|cerr|cout|clog/) next
    line = " " code " "
    text = $0
    sub(/^[ \t]+/, "", text)
    if (line ~ "[^A-Za-z0-9_](FILE|ifstream|ofstream|fstream|filebuf)[^A-Za-z0-9_]" ||
        line ~ "[^A-Za-z0-9_.>](fopen|freopen|fdopen|tmpfile|tmpnam|fclose|fread|fseek|fseeko|ftell|ftello|fgets|fgetc|getc|ungetc|rewind|setvbuf|open|creat)[ \t]*\\(")
        report("file access outside platform::files", text)
    if (line ~ "[^A-Za-z0-9_](secure_getenv|getenv|setenv|unsetenv|putenv|environ)[^A-Za-z0-9_]")
        report("environment read outside platform/", text)
    if (line ~ "[^A-Za-z0-9_.>](rand|srand|rand_r|random|srandom|drand48|erand48|lrand48|mrand48|srand48)[ \t]*\\(" ||
        line ~ "[^A-Za-z0-9_](random_device|mt19937|mt19937_64|minstd_rand|minstd_rand0|default_random_engine|ranlux24|ranlux48|knuth_b)[^A-Za-z0-9_]")
        report("random numbers outside the engine generator", text)
    if (line ~ "[^A-Za-z0-9_](system_clock|steady_clock|high_resolution_clock|utc_clock|tai_clock|gps_clock|file_clock)[^A-Za-z0-9_]" ||
        line ~ "[^A-Za-z0-9_.>](time|clock|gettimeofday|clock_gettime)[ \t]*\\(")
        report("clock read outside the engine clock", text)
    if (line ~ "[^A-Za-z0-9_.>](system|popen|fork|execl|execlp|execle|execv|execvp|execve)[ \t]*\\(")
        report("process started outside platform/", text)
    if (!isLog && (line ~ "[^A-Za-z0-9_.>](printf|fprintf|vprintf|vfprintf|dprintf|vdprintf|puts|fputs|fputc|putc|putchar|fwrite|fflush|perror)[ \t]*\\(" ||
        line ~ "[^A-Za-z0-9_](stderr|stdout|cerr|cout|clog|wcerr|wcout|wclog)[^A-Za-z0-9_]" ||
        line ~ "std::(print|println)[ \t]*\\("))
        report("console output outside engine::LogWarning", text)
}
'
}

# A check that could not read the tree must not pass as a clean one.
set -o pipefail
if ! findings=$(check_all); then
    echo "layering check could not run over $root"
    exit 2
fi

declare -A pendingFiles=()
if [[ -n "$pending" ]]; then
    while IFS= read -r entry; do
        entry=${entry%%#*}
        entry=${entry//[[:space:]]/}
        [[ -n "$entry" ]] && pendingFiles[$entry]=1
    done <"$pending"
fi

failures=0
waived=0
declare -A seen=()
while IFS= read -r finding; do
    [[ -z "$finding" ]] && continue
    file=${finding%%:*}
    if [[ -n "${pendingFiles[$file]:-}" ]]; then
        echo "pending: $finding"
        seen[$file]=1
        waived=$((waived + 1))
    else
        echo "$finding"
        failures=$((failures + 1))
    fi
done <<<"$findings"

stale=0
for file in "${!pendingFiles[@]}"; do
    if [[ -z "${seen[$file]:-}" ]]; then
        echo "$file: no longer breaks the wall: remove it from ${pending#"$root"/}"
        stale=$((stale + 1))
    fi
done

if ((failures > 0 || stale > 0)); then
    echo "layering check FAILED: $failures finding(s) across the wall, $stale stale pending entr$( ((stale == 1)) && echo y || echo ies)"
    exit 1
fi
echo "layering check passed ($waived pending finding(s) waived)"
exit 0
