#!/usr/bin/env bash
# Makes the program's icons from its own title screen: the S of STRIDE and the J of JOURNAL side by side,
# shown in the old monitor's proportions (the 640 x 200 screen filled a 4:3 tube, so a pixel was 2.4 times
# as tall as it was wide), white on black. Writes packaging/icons/stridejournal-48.png, -256.png and
# stridejournal.svg. Run it by hand after the title screen changes; it needs a built program and ImageMagick.
#   packaging/make_icons.sh [PROGRAM]     (default: build/stridejournal)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
program=$(readlink -f "${1:-$top/build/stridejournal}")
out=$top/packaging/icons
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The title screen as the program draws it: it waits for a key, and the script ends there.
(cd "$work" && printf 'wait\n' >title.txt && "$program" --script title.txt --image-out title.png)

# The two letters' cells on the title screen (pixels), and the gap between them in the icon.
s_crop=52x48+96+8
j_crop=28x48+160+72
convert "$work/title.png" -crop "$s_crop" +repage "$work/s.png"
convert "$work/title.png" -crop "$j_crop" +repage "$work/j.png"
convert "$work/s.png" \( -size 12x48 xc:black \) "$work/j.png" +append +repage "$work/letters.png"

# 5 x 12 device pixels per screen pixel keeps the 2.4 aspect; the square leaves a margin round the letters.
x_scale=5 y_scale=12 side=704
convert "$work/letters.png" -sample "$((x_scale * 100))%x$((y_scale * 100))%" +repage \
  -background black -gravity center -extent "${side}x${side}" +repage "$work/big.png"
for size in 48 256; do
  convert "$work/big.png" -filter Box -resize "${size}x${size}" +repage -strip "$out/stridejournal-$size.png"
done

# The scalable icon: one rectangle per run of lit pixels, a run continued downwards while the rows below
# have the same run, so that no seams show between rows.
convert "$work/letters.png" -compress none pbm:"$work/letters.pbm"
awk -v xs="$x_scale" -v ys="$y_scale" -v side="$side" '
  NR == 1 { next }
  NR == 2 { w = $1; h = $2; n = 0; next }
  { for (i = 1; i <= NF; ++i) bits[n++] = $i }
  END {
    x0 = (side - w * xs) / 2; y0 = (side - h * ys) / 2; count = 0
    for (y = 0; y < h; ++y) {
      x = 0
      while (x < w) {
        if (bits[y * w + x] == 1) { ++x; continue }   # in plain PBM, 1 is black
        start = x
        while (x < w && bits[y * w + x] == 0) ++x
        key = start ":" x
        if ((key in last) && last[key] == y - 1) { ++rows[open[key]] }
        else { open[key] = count; rx[count] = start; rw[count] = x - start; ry[count] = y; rows[count] = 1; ++count }
        last[key] = y
      }
    }
    printf "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %d %d\" width=\"%d\" height=\"%d\">\n", side, side, side, side
    printf "<rect width=\"%d\" height=\"%d\" fill=\"#000\"/>\n<g fill=\"#fff\">\n", side, side
    for (i = 0; i < count; ++i)
      printf "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\"/>\n", x0 + rx[i] * xs, y0 + ry[i] * ys, rw[i] * xs, rows[i] * ys
    print "</g>\n</svg>"
  }' "$work/letters.pbm" >"$out/stridejournal.svg"
echo "icons written to $out"
