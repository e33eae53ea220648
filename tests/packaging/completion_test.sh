#!/usr/bin/env bash
# Drives the bash completion of morvalen-convert the way bash does, through
# bash-completion's own helpers, and checks it against the program itself: every
# option in --help is offered, every offered option and value is accepted, and
# file names are filtered by what each position takes.
# Usage: completion_test.sh MORVALEN_CONVERT COMPLETION_FILE
set -o pipefail
program=$(realpath "$1")
completion=$(realpath "$2")

# shellcheck source=/dev/null
source /usr/share/bash-completion/bash_completion || exit 1
# shellcheck source=/dev/null
source "$completion" || exit 1

# compopt only works while bash itself is completing; here it has nothing to set.
compopt() { :; }

failures=0
passes=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { passes=$((passes + 1)); }

# Completes a command line whose last word is the one being typed; prints the
# offers one a line, sorted. A word "=" stands where bash splits "--opt=value".
complete_line() {
    COMP_WORDS=("$program" "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_LINE=${COMP_LINE// = /=}
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _morvalen_convert "$program" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    if [ ${#COMPREPLY[@]} -gt 0 ]; then printf '%s\n' "${COMPREPLY[@]}" | sort; fi
}

# The words of a space-separated list, one a line, sorted.
lines() { tr ' ' '\n' <<<"$1" | sed '/^$/d' | sort; }

help=$("$program" --help) || { echo "FAIL: $program --help"; exit 1; }

# Options: those in the option column of --help (GNU layout: indented lines
# starting with "-", alternatives after ", ") must all be offered.
expected_options=$(grep -E '^ +-' <<<"$help" | sed -E 's/  .*//' | tr ',' '\n' |
    grep -oE -- '^ *--?[[:alpha:]][[:alnum:]-]*' | tr -d ' ' | sort -u)
offered_options=$(complete_line -)
missing=$(comm -23 <(echo "$expected_options") <(echo "$offered_options"))
if [ -n "$missing" ]; then fail "options in --help not offered:" $missing; else pass; fi
for option in --output --raw --preview --output-dir --offset --colors --dither --swap --quiet --help --version -o -d -q -h; do
    grep -qxF -- "$option" <<<"$offered_options" || fail "option $option not offered"
done
# ...and every offered option must be one the program knows.
for option in $offered_options; do
    if "$program" "$option" </dev/null 2>&1 >/dev/null | grep -q "unknown option"; then
        fail "offered option $option is unknown to the program"
    else pass; fi
done

# Values: each one offered must be accepted, and each one the program names
# must be offered.
accepts() { "$program" "$@" --version >/dev/null 2>&1; }
for mode in $(complete_line --dither ''); do
    if accepts --dither "$mode"; then pass; else fail "offered dither mode $mode is refused"; fi
done
known_modes=$("$program" --dither '?' --version 2>&1 | sed -nE "s/.*is not one of (.*)/\1/p" | tr -d ',')
[ -n "$known_modes" ] || fail "no list of dither modes in the program's error message"
missing=$(comm -23 <(lines "$known_modes") <(complete_line --dither ''))
if [ -n "$missing" ]; then fail "dither modes not offered:" $missing; else pass; fi

# "auto" and "cells" stand alone for all three colours; the names come three at a time.
offered_colors=$(complete_line --colors '' | grep -vx -e auto -e cells)
if complete_line --colors '' | grep -qx auto && accepts --colors auto; then pass; else fail "--colors auto not offered or refused"; fi
if complete_line --colors '' | grep -qx cells && accepts --colors cells; then pass; else fail "--colors cells not offered or refused"; fi
for value in $(complete_line --sprite-color ''); do
    if accepts --colors cells --sprite-color "$value"; then pass; else fail "offered sprite colour $value is refused"; fi
done
for name in $offered_colors; do
    if accepts --colors "$name,$name,$name"; then pass; else fail "offered colour $name is refused"; fi
done
# The help lists the colours as "0 Black, 1 White, ..., 11 D Grey, ...".
known_colors=$(sed -n '/^Colour names/,/^$/p' <<<"$help" | grep -oE '[0-9]+ [[:alpha:]]+( [[:alpha:]]{2,})?' |
    sed -E 's/^[0-9]+ //; s/ /-/' | tr '[:upper:]' '[:lower:]' | sort)
[ "$(wc -l <<<"$known_colors")" -eq 16 ] || fail "expected 16 colour names in --help, read:" $known_colors
missing=$(comm -23 <(echo "$known_colors") <(echo "$offered_colors"))
if [ -n "$missing" ]; then fail "colour names not offered:" $missing; else pass; fi

if grep -qE -- '--scale\b' <<<"$help"; then
    for mode in $(complete_line --scale ''); do
        if accepts --scale "$mode"; then pass; else fail "offered scale mode $mode is refused"; fi
    done
else
    echo "note: the program has no --scale yet; only its completion is checked"
fi

for machine in $(complete_line --machine ''); do
    if accepts --machine "$machine"; then pass; else fail "offered machine $machine is refused"; fi
done
# Every built-in palette the program names in its error message is offered and accepted.
known_palettes=$("$program" --palette '?' --version 2>&1 | sed -nE 's/.*: name (.*), or a palette file.*/\1/p' |
    sed 's/ or /, /' | tr -d ',')
[ -n "$known_palettes" ] || fail "no list of palettes in the program's error message"
missing=$(comm -23 <(lines "$known_palettes") <(complete_line --palette '' | grep -v /))
if [ -n "$missing" ]; then fail "palettes not offered:" $missing; else pass; fi
for palette in $known_palettes; do
    if accepts --palette "$palette"; then pass; else fail "offered palette $palette is refused"; fi
done

# What each position offers, in a folder of pictures and other files.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
touch a.jpg b.JPEG c.png d.bmp e.txt f.prg 'g h.jpeg' i.d64 j.vpl k.webp l.HEIC m.avif
mkdir sub

check() {  # name, expected offers separated by ";", words to complete
    local name=$1 expected=$2
    shift 2
    local got
    got=$(complete_line "$@")
    if [ "$got" == "$(tr ';' '\n' <<<"$expected" | sed '/^$/d' | sort)" ]; then pass; else
        fail "$name: wanted [$expected], got [$(tr '\n' ';' <<<"$got")]"
    fi
}
check "inputs are pictures and folders" "a.jpg;b.JPEG;c.png;d.bmp;g h.jpeg;k.webp;l.HEIC;m.avif;sub" ''
check "a typed prefix narrows the inputs" "a.jpg" a
check "a program file may have any name" "a.jpg;b.JPEG;c.png;d.bmp;e.txt;f.prg;g h.jpeg;i.d64;j.vpl;k.webp;l.HEIC;m.avif;sub" -o ''
check "a raw file may have any name" "e.txt" --raw e
check "the preview is a PNG" "c.png;sub" --preview ''
check "the disk image is a .d64" "i.d64;sub" --d64 ''
check "the output folder is a folder" "sub" -d ''
check "a password file may have any name" "a.jpg;b.JPEG;c.png;d.bmp;e.txt;f.prg;g h.jpeg;i.d64;j.vpl;k.webp;l.HEIC;m.avif;sub" --password-file ''
if complete_line --send '' | grep -qxF -e a.jpg -e sub; then fail "--send offers files"; else pass; fi
check "the output folder by its long name" "sub" --output-dir ''
check "numbers get no offer" "" --offset ''
check "slider values get no offer" "" --contrast ''
check "dither modes by prefix" "ordered4x4;ordered8x8" --dither o
check "dither mode after =" "ordered4x4;ordered8x8" --dither = o
check "colour names by prefix" "l-blue;l-green;l-grey" --colors l-
check "the next colour keeps the earlier ones" "brown,orange" --colors brown,or
check "the third colour" "brown,orange,black;brown,orange,blue;brown,orange,brown" --colors brown,orange,b
check "scale modes" "fill;fit" --scale ''
check "machines" "any;pal" --machine ''
check "palettes by name or file" "colodore;community-colors;j.vpl;pepto-ntsc;standard;sub" --palette ''
check "long options by prefix" "--swap" --sw
check "an option's value is not an option" "" --dither --

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
