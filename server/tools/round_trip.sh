#!/usr/bin/env bash
# Round trip through the local service: makes a PNG, uploads it with curl to
# image-to-pdf, saves the PDF, checks it with pdfinfo/pdfimages and renders
# the page back to a PNG with pdftoppm (to look at).
# Usage: server/tools/round_trip.sh [output-dir]   (builds nothing; run
# scripts/build paperlane-server first)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${PAPERLANE_BUILD_DIR:-$here/build}"
out="${1:-$(mktemp -d /tmp/paperlane-roundtrip.XXXXXX)}"
mkdir -p "$out"
port="${PORT:-18799}"

mkdir -p "$out/scratch"
QT_QPA_PLATFORM=offscreen "$build/src/paperlane-server" --port "$port" --temp-dir "$out/scratch" --quiet >/dev/null &
server=$!
trap 'kill -TERM "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
for _ in $(seq 1 50); do
  curl -s -o /dev/null "http://127.0.0.1:$port/health" && break
  sleep 0.1
done

# 480 x 320 px: a red disc on light blue with a label.
font=/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf
label=()
[ -f "$font" ] && label=(-font "$font" -fill black -pointsize 28 -annotate +20+300 'Paperlane round trip')
convert -size 480x320 xc:'#cfe8ff' -fill '#ed1b24' -draw 'circle 240,160 240,60' "${label[@]}" "$out/input.png"

curl -s -D "$out/headers.txt" -o "$out/result.pdf" -F "file=@$out/input.png" \
  "http://127.0.0.1:$port/convert/image-to-pdf"
grep -i '^HTTP/\|^content-type\|^content-disposition' "$out/headers.txt"
pdfinfo "$out/result.pdf" | grep -E '^(Pages|Page size):'
pdfimages -list "$out/result.pdf"
pdftoppm -png -r 96 -singlefile "$out/result.pdf" "$out/page"
identify "$out/page.png" 2>/dev/null || true
echo "input:  $out/input.png"
echo "output: $out/result.pdf (page rendered to $out/page.png)"
