#!/usr/bin/env bash
# Inputs that once were read without bound or decoded without a budget must
# each end within MostSeconds and MostKilobytes in both programs, as
# /usr/bin/time measures the whole process (%e, %M):
#   a 600-byte JPEG head at the start of a 2 GB sparse file,
#   the same head followed by standard input that never ends,
#   the same head in a file another process keeps appending to,
#   11,585 x 11,585 RGBA zeros in 520 KB of PNG, and an interlaced 16-bit one,
#   phone and web photos: a plain black WebP, HEIC and AVIF as large as their
#   few bytes may decode to, and an AVIF that 1 MB of padding lets decode to
#   16 megapixels, a WebP and a HEIC claiming 10,000 x 10,000, a
#   WebP animation on a 2,000 x 2,000 canvas, a WebP with 64 MB of Exif;
#   a 700-byte JPEG head announcing 11,000 x 11,000 at the start of a 2 GB
#   sparse file and before endless zeros on standard input,
#   1 MB of progressive 4:4:4 noise announcing 11,000 x 11,000 (refused:
#   "JPEG needs N MB to decode"),
# and valid JPEGs that must open in both (exit status 0) at every framing:
#   flat progressive 4,000 x 3,000 4:2:0 and grey 6,500 x 6,500 (to 33 %) pictures,
#   640 x 480 with 64 scans, a photo with FF 00 00 00 between its segments;
# and files that look like what this program saves, each refused with its
# sentence: a program file cut short, one followed by a 2 GB sparse tail, a C64
# program of another kind, a raw image of the wrong size and a disk image
# whose directory runs in a loop.
# Usage: hostile_inputs_test.sh MORVALEN-CONVERT WINDOW-OPEN-PROBE MAKE-PNG MAKE-PHOTO MAKE-JPEG
set -euo pipefail
convert_program=$1
window_probe=$2
make_png=$3
make_photo=$4
make_jpeg=$5
readonly MostSeconds=2
readonly MostKilobytes=$((256 * 1024))

work=$(mktemp -d)
appender=
cleanup() {
    if [ -n "$appender" ]; then kill "$appender" 2>/dev/null || true; wait "$appender" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
cd "$work"

# A 3-megapixel 4:2:0 photo's first 600 bytes: its headers and the start of its data.
convert -size 2000x1500 gradient:red-blue -sampling-factor 2x2 -quality 85 photo.jpg
head -c 600 photo.jpg >head.jpg
cp head.jpg sparse.jpg
truncate -s 2G sparse.jpg
"$make_png" 11585 11585 8 6 0 bomb.png
"$make_png" 8192 8192 16 6 1 bomb-interlaced-16.png
# Each black picture as large as the budget of a file of its size lets it decode.
"$make_photo" webp 4096 4096 bomb.webp
"$make_photo" heic 2048 2048 bomb.heic
"$make_photo" avif 2048 2048 bomb.avif
"$make_photo" avif-padded 4000 4000 1 padded.avif
"$make_photo" webp-claim 10000 claim.webp
"$make_photo" heic-claim 10000 claim.heic
"$make_photo" webp-animation 2000 2000 animation.webp
"$make_photo" webp-exif 64 exif.webp
"$make_jpeg" head 11000 11000 head-11000.jpg
cp head-11000.jpg sparse-11000.jpg
truncate -s 2G sparse-11000.jpg
"$make_jpeg" noise 11000 11000 noise-11000.jpg
"$make_jpeg" flat 4000 3000 flat-progressive.jpg
"$make_jpeg" flat-grey 6500 6500 flat-grey-progressive.jpg
"$make_jpeg" scans64 640 480 scans-64.jpg
"$make_jpeg" stuffed 640 480 stuffed-zero.jpg
cp head.jpg growing.jpg
(while :; do head -c 1048576 /dev/zero; done >>growing.jpg) 2>/dev/null &
appender=$!

failures=0
printf '%-38s %-30s %8s %10s\n' input run seconds "peak KiB"
# measure INPUT RUN COMMAND...: within the time and memory. With `expect`
# set, the run must also end with that exit status, or write that message.
expect=
measure() {
    local input=$1 run=$2
    shift 2
    local status=0
    /usr/bin/time -f '%e %M' -o time.txt "$@" >/dev/null 2>err.txt || status=$?
    local seconds kilobytes
    read -r seconds kilobytes < <(tail -n 1 time.txt)
    local verdict=
    if awk -v s="$seconds" -v most="$MostSeconds" 'BEGIN { exit !(s > most) }' || [ "$kilobytes" -gt "$MostKilobytes" ]; then
        verdict="  OVER: $(head -c 200 err.txt)"
        failures=$((failures + 1))
    elif [ -n "$expect" ] && [ "$expect" != "$status" ] && ! grep -qF -- "$expect" err.txt; then
        verdict="  NOT '$expect' (status $status): $(head -c 200 err.txt)"
        failures=$((failures + 1))
    fi
    printf '%-38s %-30s %8s %10s%s\n' "$input" "$run" "$seconds" "$kilobytes" "$verdict"
}

for input in sparse.jpg growing.jpg bomb.png bomb-interlaced-16.png bomb.webp bomb.heic bomb.avif padded.avif claim.webp claim.heic \
    animation.webp exif.webp; do
    measure "$input" "morvalen-convert" "$convert_program" -o out.prg "$input"
    measure "$input" "morvalen-convert --scale 100" "$convert_program" --scale 100 -o out.prg "$input"
    measure "$input" "window, Open" "$window_probe" "$input"
done
for run in "" "--scale 100"; do
    for head in head.jpg head-11000.jpg; do
        # shellcheck disable=SC2086
        measure "$head, then endless stdin" "morvalen-convert $run" \
            sh -c 'head=$0 program=$1; shift; cat "$head" /dev/zero | "$program" "$@" -o out.prg -' \
            "$head" "$convert_program" $run
    done
done
expect="the picture data ends early"
for run in "" "--scale 100"; do
    # shellcheck disable=SC2086
    measure sparse-11000.jpg "morvalen-convert $run" "$convert_program" $run -o out.prg sparse-11000.jpg
done
measure sparse-11000.jpg "window, Open" "$window_probe" sparse-11000.jpg
expect="MB to decode"
for run in "" "--scale 100"; do
    # shellcheck disable=SC2086
    measure noise-11000.jpg "morvalen-convert $run" "$convert_program" $run -o out.prg noise-11000.jpg
done
measure noise-11000.jpg "window, Open" "$window_probe" noise-11000.jpg
expect=0
for input in flat-progressive.jpg scans-64.jpg stuffed-zero.jpg; do
    for scale in fill 25 33 50 75 99 101 150 400; do
        measure "$input" "morvalen-convert --scale $scale" "$convert_program" --scale "$scale" -o out.prg "$input"
    done
done
# 42 megapixels: decoded whole above 33 %, which costs what such a photo costs.
for scale in fill 25 33; do
    measure flat-grey-progressive.jpg "morvalen-convert --scale $scale" "$convert_program" --scale "$scale" -o out.prg \
        flat-grey-progressive.jpg
done
expect=

# What this program saves, damaged or foreign. The window's probe reports the
# error box's text as the command line does.
"$convert_program" -q --scale fit --colors 6,14,3 -o saved.prg photo.jpg
head -c 9000 saved.prg >cut.prg
cp saved.prg tailed.prg
truncate -s 2G tailed.prg
{ printf '\x01\x08\x0b\x08\x0a\x00\x9e2061\x00\x00\x00'; head -c 4000 /dev/urandom; } >foreign.prg
tail -c +1539 saved.prg | head -c 16000 >short.raw
"$convert_program" -q saved.prg --d64 looped.d64
# Track 18 sector 1 (byte 91,648) links to itself.
printf '\x12\x01' | dd of=looped.d64 bs=1 seek=91648 conv=notrunc status=none
refused() {
    local input=$1 sentence=$2
    measure "$input" "morvalen-convert" "$convert_program" -o out.prg "$input"
    if ! grep -qF "$sentence" err.txt; then
        echo "$input: expected \"$sentence\", got: $(head -c 200 err.txt)"
        failures=$((failures + 1))
    fi
    measure "$input" "window, Open" "$window_probe" "$input"
}
refused cut.prg "This C64 program is cut short: 9,000 of its 17,922 bytes"
refused tailed.prg "This C64 program goes on after its picture"
refused foreign.prg "This C64 program is no picture of this program"
refused short.raw "This raw image is cut short: 16,000 of its 16,384 bytes"
refused looped.d64 "The disk image's directory is broken"

if [ "$failures" -gt 0 ]; then
    echo "FAIL: $failures runs over $MostSeconds s or $MostKilobytes KiB"
    exit 1
fi
echo "PASS: every run within $MostSeconds s and $MostKilobytes KiB"
