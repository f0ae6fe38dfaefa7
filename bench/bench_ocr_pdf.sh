#!/usr/bin/env bash
# OCR PDF against Debian's ocrmypdf (a yardstick only), side by side on the
# same generated scan: 20 A4 pages of known English text set at 11 pt,
# rendered at 300 dpi, lightly blurred and noised as a scanner gives them,
# stored as grey JPEGs in an image-only PDF; page 7 is upside down. Both run
# on the same cores (taskset) with the same number of parallel jobs.
# Reports character accuracy (pdftotext of the result against the text),
# wall time and output size, the size split into the pictures' stored bytes
# and everything else (text layer, fonts, structure). NOISE=0 scans clean
# paper instead.
#   bench/bench_ocr_pdf.sh [build dir] [jobs] [runs]
set -euo pipefail
build="${1:-build}"
jobs="${2:-4}"
runs="${3:-1}"
server="$(realpath "$build/src/paperlane-server")"
work="$(mktemp -d)"
port=18937
cores="0-$((jobs - 1))"
mkdir -p "$work/tmp" "$work/pages"

taskset -c "$cores" "$server" --port "$port" --quiet --temp-dir "$work/tmp" --office-instances 1 \
  >"$work/server.log" 2>&1 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT
until curl -sf -o /dev/null "http://127.0.0.1:$port/health"; do sleep 0.2; done

# The text: sentences from fixed parts, different on every page.
python3 - "$work/pages" <<'PY'
import random, sys, textwrap
out = sys.argv[1]
random.seed(20)
subjects = ["The committee", "Our supplier", "The regional office", "Each tenant", "The auditor", "The new manager",
            "A delivery driver", "The council", "Every applicant", "The insurance company", "Our customer service team",
            "The landlord", "The warehouse", "The finance department", "The project lead"]
verbs = ["reviewed", "approved", "rejected", "signed", "updated", "received", "questioned", "recorded", "forwarded",
         "confirmed", "scheduled", "cancelled", "requested", "delivered", "measured"]
objects = ["the annual budget", "the revised contract", "a detailed invoice", "the safety report",
           "the quarterly figures", "the maintenance plan", "two replacement parts", "the rental agreement",
           "the shipping schedule", "an urgent complaint", "the minutes of the meeting", "the payment terms",
           "the building permit", "a list of open questions", "the final inspection"]
tails = ["before the deadline on {d} {m}", "at a cost of {n} pounds", "after a long discussion",
         "with reference number {r}", "for the third time this year", "without any further changes",
         "as agreed in the letter of {d} {m}", "and asked for a reply within {k} days", "in room {k}{r2}",
         "on behalf of the owners"]
months = ["January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
          "November", "December"]
for page in range(1, 21):
    sentences = []
    while sum(len(s) + 1 for s in sentences) < 1900:
        tail = random.choice(tails).format(d=random.randint(1, 28), m=random.choice(months),
                                           n=random.randint(120, 98000), r=random.randint(10000, 99999),
                                           k=random.randint(2, 30), r2=random.choice("ABCD"))
        sentences.append(f"{random.choice(subjects)} {random.choice(verbs)} {random.choice(objects)} {tail}.")
    text = f"Page {page} of 20\n\n" + "\n\n".join(textwrap.fill(" ".join(sentences[i:i + 3]), 10000)
                                               for i in range(0, len(sentences), 3))
    open(f"{out}/{page:02d}.txt", "w").write(text + "\n")
PY
for txt in "$work"/pages/*.txt; do
  page="${txt%.txt}"
  pango-view --dpi=300 --font="DejaVu Serif 11" --margin=72 --width=451 -q -o "$page.png" "$txt"
  turn=0
  [[ "$(basename "$page")" == 07 ]] && turn=180
  convert "$page.png" -colorspace Gray -background white -gravity north -extent 2480x3508 -rotate "$turn" \
    -blur 0x0.6 -attenuate "${NOISE:-0.3}" +noise Gaussian -density 300 -units PixelsPerInch -quality 80 "$page.jpg"
done
img2pdf -o "$work/scan.pdf" "$work"/pages/*.jpg

accuracy() { # PDF: per cent of the characters right, page by page
  for ((page = 1; page <= 20; page++)); do
    pdftotext -enc UTF-8 -f "$page" -l "$page" "$1" "$work/got-$page.txt"
  done
  python3 - "$work/pages" "$work" <<'PY'
import re, sys
# Edit distance within a band around the diagonal: the pages are long and
# their readings close to them.
def distance(a, b):
    band = abs(len(a) - len(b)) + 100
    inf = len(a) + len(b)
    row = {j: j for j in range(0, min(len(b), band) + 1)}
    for i in range(1, len(a) + 1):
        new = {}
        lo, hi = max(0, i - band), min(len(b), i + band)
        for j in range(lo, hi + 1):
            if j == 0:
                new[j] = i
                continue
            new[j] = min(row.get(j, inf) + 1, new.get(j - 1, inf) + 1, row.get(j - 1, inf) + (a[i - 1] != b[j - 1]))
        row = new
    return row.get(len(b), inf)
errors = total = 0
for page in range(1, 21):
    expected = re.sub(r"\s", "", open(f"{sys.argv[1]}/{page:02d}.txt", encoding="utf-8").read())
    got = re.sub(r"\s", "", open(f"{sys.argv[2]}/got-{page}.txt", encoding="utf-8").read())
    errors += distance(expected, got)
    total += len(expected)
print(f"{100 * (1 - errors / total):.2f}")
PY
}

run_paperlane() {
  curl -sf -D "$work/headers.txt" -o "$work/paperlane.pdf" -F "file=@$work/scan.pdf" "http://127.0.0.1:$port/convert/ocr-pdf?lang=auto"
}
run_ocrmypdf() { # extra options
  taskset -c "$cores" ocrmypdf -q --jobs "$jobs" --rotate-pages "$@" "$work/scan.pdf" "$work/ocrmypdf.pdf" 2>/dev/null
}
seconds() { # command...
  local start end
  start=$(date +%s.%N)
  "$@"
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}
median() { sort -n | sed -n "$(((runs + 1) / 2))p"; }

picture_bytes() { # PDF: the stored bytes of its image streams
  qpdf --json --json-stream-data=none "$1" | python3 -c '
import json, sys
objects = json.load(sys.stdin)["qpdf"][1].values()
lengths = [o["stream"]["dict"].get("/Length") for o in objects
           if "stream" in o and o["stream"]["dict"].get("/Subtype") == "/Image"]
print(sum(lengths) if all(isinstance(n, int) for n in lengths) else "?")'
}
printf 'input: 20 pages, %s bytes (pictures %s); %s parallel jobs on cores %s; median of %s run(s)\n' \
  "$(stat -c %s "$work/scan.pdf")" "$(picture_bytes "$work/scan.pdf")" "$jobs" "$cores" "$runs"
printf '%-30s %10s %10s %12s %12s %10s\n' tool accuracy seconds bytes pictures other
report() { # name, output file, times...
  local name="$1" file="$2"
  shift 2
  local size pictures
  size=$(stat -c %s "$file")
  pictures=$(picture_bytes "$file")
  printf '%-30s %9s%% %10.2f %12s %12s %10s\n' "$name" "$(accuracy "$file")" \
    "$(printf '%s\n' "$@" | median)" "$size" "$pictures" "$((size - pictures))"
}
times=()
for ((i = 0; i < runs; i++)); do times+=("$(seconds run_paperlane)"); done
report "paperlane ocr-pdf" "$work/paperlane.pdf" "${times[@]}"
grep -i '^x-ocr' "$work/headers.txt" | tr -d '\r' | sed 's/^/  /'
times=()
for ((i = 0; i < runs; i++)); do times+=("$(seconds run_ocrmypdf --output-type pdf)"); done
report "ocrmypdf --output-type pdf" "$work/ocrmypdf.pdf" "${times[@]}"
times=()
for ((i = 0; i < runs; i++)); do times+=("$(seconds run_ocrmypdf)"); done
report "ocrmypdf (PDF/A, default)" "$work/ocrmypdf.pdf" "${times[@]}"
# Without its optimiser, which stores the pictures' JPEG data again inside a
# Flate layer: the like-for-like setting for a result whose pictures are
# left as they were.
times=()
for ((i = 0; i < runs; i++)); do times+=("$(seconds run_ocrmypdf --output-type pdf --optimize 0)"); done
report "ocrmypdf --output-type pdf -O0" "$work/ocrmypdf.pdf" "${times[@]}"
if [[ -n "${KEEP:-}" ]]; then cp "$work"/scan.pdf "$work"/paperlane.pdf "$work"/ocrmypdf.pdf "$KEEP"/; fi
