#!/usr/bin/env bash
# Renders the record sheet's banner and armour diagram (silhouettes and full dot templates) to
# PNG files in build/art-preview, with the diagram's labels laid over them roughly as the sheet
# draws them, so that the art can be looked at after running scripts/gen-art.py.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/build/art-preview"
mkdir -p "$out"
cmake --build "$root/build" --target core_tests -j6 >/dev/null
KESTREL_ART_PREVIEW="$out" "$root/build/tests/core_tests" --gtest_filter='ArtPreview.*' >/dev/null
font=/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf
labels="$(python3 "$root/scripts/gen-art.py" --labels)"
for f in "$out"/sheet-art-*.ppm; do
    percent="${f##*-}"; percent="${percent%.ppm}"
    args=()
    while read -r x y text; do
        args+=(-annotate "+$((x * percent / 100))+$(((y + 20) * percent / 100))" "$text")
    done <<<"$labels"
    convert "$f" -font "$font" -pointsize "$(python3 -c "print(23.6 * $percent / 100)")" \
        -undercolor white -fill black "${args[@]}" "${f%.ppm}.png"
    rm "$f"
done
ls "$out"/*.png
