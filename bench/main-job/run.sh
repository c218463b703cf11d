#!/usr/bin/env bash
# The main-job benchmark: a generated table report of 1,000 and of 10,000 pages (50 rows a page) made
# into a PDF by `orvex /pdf` end to end (QDF read, layout, PDF), against the same pages written by
# libharu directly (one call per glyph, and one per cell) and by ReportLab. Prints each time (hyperfine),
# the ratios, each PDF's size, the peak memory of each (/usr/bin/time -v), and the recorded pages' bytes
# per page. Then the QDL machine against Lua 5.4.
#
#     bash bench/main-job/run.sh [PAGES...]        default: 1000 10000
set -euo pipefail
cd "$(dirname "$0")/../.."
top=$PWD
bash scripts/install-deps.sh bench

build=$top/build-release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target orvex qdfmake pdf_floor page_records qdl_vs_lua >/dev/null

data=$build/bench-data
mkdir -p "$data"
python=/usr/bin/python3 # ReportLab is Debian's, for the system interpreter
pages_list=("$@")
[ ${#pages_list[@]} -eq 0 ] && pages_list=(1000 10000)

peak_kb() { # peak resident memory of a command, in KB
  /usr/bin/time -v "$@" 2>&1 >/dev/null | awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}'
}

for pages in "${pages_list[@]}"; do
  rows=$((pages * 50))
  report=$data/table-$pages
  echo "== $pages pages ($rows rows)"
  if [ ! -f "$report.qdf" ]; then
    python3 bench/main-job/make_table_report.py "$rows" "$report.qdt" "$report.tsv"
    "$build/tools/qdfmake" "$report.qdt" -o "$report.qdf"
  fi
  runs=3
  [ "$pages" -ge 10000 ] && runs=1
  orvex="$build/app/orvex /silent /pdf $report.qdf $data/orvex-$pages.pdf"
  glyph="$build/bench/pdf_floor glyph $report.tsv $data/glyph-$pages.pdf"
  cell="$build/bench/pdf_floor cell $report.tsv $data/cell-$pages.pdf"
  reportlab="$python bench/main-job/reportlab_table.py $report.tsv $data/reportlab-$pages.pdf"
  hyperfine --style basic --runs "$runs" --export-json "$data/times-$pages.json" \
    -n orvex "$orvex" -n libharu-per-glyph "$glyph" -n libharu-per-cell "$cell" -n reportlab "$reportlab" \
    >/dev/null
  for name in orvex glyph cell reportlab; do
    case $name in
      orvex) cmd=$orvex ;; glyph) cmd=$glyph ;; cell) cmd=$cell ;; reportlab) cmd=$reportlab ;;
    esac
    # shellcheck disable=SC2086
    echo "$name $(peak_kb $cmd)" >>"$data/peak-$pages.txt.new"
  done
  mv "$data/peak-$pages.txt.new" "$data/peak-$pages.txt"
  records=$("$build/bench/page_records" "$report.qdf" "$data/probe-$pages.pdf")
  $python - "$data" "$pages" "$records" <<'PY'
import json, os, sys
data, pages, records = sys.argv[1], sys.argv[2], sys.argv[3]
times = {r["command"]: r["mean"] for r in json.load(open(f"{data}/times-{pages}.json"))["results"]}
peaks = dict(line.split() for line in open(f"{data}/peak-{pages}.txt"))
files = {"orvex": "orvex", "libharu-per-glyph": "glyph", "libharu-per-cell": "cell", "reportlab": "reportlab"}
print(f"{'':18} {'time s':>9} {'peak MB':>9} {'PDF MB':>9}")
for name, key in files.items():
    size = os.path.getsize(f"{data}/{key}-{pages}.pdf") / 1e6
    print(f"{name:18} {times[name]:9.3f} {int(peaks[key]) / 1024:9.1f} {size:9.1f}")
o = times["orvex"]
print(f"orvex / libharu-per-glyph  {o / times['libharu-per-glyph']:6.2f}x   (target 1.5x or less)")
print(f"orvex / libharu-per-cell   {o / times['libharu-per-cell']:6.2f}x")
print(f"reportlab / orvex          {times['reportlab'] / o:6.2f}x   (target 1.5x or more)")
print(f"probe: {records}")
PY
done
if [ -f "$data/peak-1000.txt" ] && [ -f "$data/peak-10000.txt" ]; then
  a=$(awk '$1=="orvex" {print $2}' "$data/peak-1000.txt")
  b=$(awk '$1=="orvex" {print $2}' "$data/peak-10000.txt")
  echo "orvex peak memory 10,000 / 1,000 pages: $(awk -v a="$a" -v b="$b" 'BEGIN {printf "%.2f", b / a}')x (target below 10x)"
fi

echo "== the QDL machine against Lua 5.4"
"$build/bench/qdl_vs_lua" bench/qdl-vs-lua lua5.4
