#!/usr/bin/env bash
# The main-job benchmark: a generated table report of 1,000 and of 10,000 pages (50 rows a page) made
# into a PDF by `orvex /pdf` end to end (QDF read, layout, PDF), against the same pages written by
# libharu directly (one call per glyph, and one per cell) and by ReportLab. Prints the median time and
# peak memory of each over interleaved rounds (rounds.py, GNU time), the ratios and the targets beside
# them, each PDF's size, and the recorded pages' bytes per page. Then the QDL machine against Lua 5.4.
#
#     bash bench/main-job/run.sh [PAGES...]        default: 1000 10000
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/build.sh orvex qdfmake pdf_floor page_records qdl_vs_lua

data=$build/bench-data
mkdir -p "$data"
python=/usr/bin/python3 # ReportLab is Debian's, for the system interpreter
pages_list=("$@")
[ ${#pages_list[@]} -eq 0 ] && pages_list=(1000 10000)

for pages in "${pages_list[@]}"; do
  rows=$((pages * 50))
  report=$data/table-$pages
  echo "== $pages pages ($rows rows)"
  if [ ! -f "$report.qdf" ]; then
    python3 bench/main-job/make_table_report.py "$rows" "$report.qdt" "$report.tsv"
    "$build/tools/qdfmake" "$report.qdt" -o "$report.qdf"
  fi
  rounds=7
  [ "$pages" -ge 10000 ] && rounds=3
  orvex="$build/app/orvex /silent /pdf $report.qdf $data/orvex-$pages.pdf"
  glyph="$build/bench/pdf_floor glyph $report.tsv $data/glyph-$pages.pdf"
  cell="$build/bench/pdf_floor cell $report.tsv $data/cell-$pages.pdf"
  reportlab="$python bench/main-job/reportlab_table.py $report.tsv $data/reportlab-$pages.pdf"
  $python bench/main-job/rounds.py "$rounds" "$data/times-$pages.json" "orvex=$orvex" \
    "libharu-per-glyph=$glyph" "libharu-per-cell=$cell" "reportlab=$reportlab"
  records=$("$build/bench/page_records" "$report.qdf" "$data/probe-$pages.pdf")
  $python - "$data" "$pages" "$records" <<'PY'
import json, os, sys
data, pages, records = sys.argv[1], sys.argv[2], sys.argv[3]
runs = json.load(open(f"{data}/times-{pages}.json"))
times = {name: r["seconds"] for name, r in runs.items()}
files = {"orvex": "orvex", "libharu-per-glyph": "glyph", "libharu-per-cell": "cell", "reportlab": "reportlab"}
peaks = {key: runs[name]["peak_kb"] for name, key in files.items()}
print(f"{'':18} {'time s':>9} {'peak MB':>9} {'PDF MB':>9}")
for name, key in files.items():
    size = os.path.getsize(f"{data}/{key}-{pages}.pdf") / 1e6
    print(f"{name:18} {times[name]:9.3f} {int(peaks[key]) / 1024:9.1f} {size:9.1f}")
o = times["orvex"]
def verdict(ok):
    return "met" if ok else "missed"
g = o / times['libharu-per-glyph']
print(f"orvex / libharu-per-glyph  {g:6.2f}x   (target 1.6x or less: {verdict(g <= 1.6)})")
print(f"orvex / libharu-per-cell   {o / times['libharu-per-cell']:6.2f}x")
r = times['reportlab'] / o
print(f"reportlab / orvex          {r:6.2f}x   (target 1.8x or more: {verdict(r >= 1.8)})")
kb = {k: int(v) for k, v in peaks.items()}
per = {k: v / int(pages) for k, v in kb.items()}
over = per["orvex"] - per["glyph"]
print(f"peak per page: orvex {per['orvex']:.1f} KB, libharu-per-glyph {per['glyph']:.1f} KB: orvex {over:.1f} KB above"
      + (f" (target at 10,000 pages: 75 KB or less: {verdict(over <= 75)})" if int(pages) >= 10000 else ""))
print(f"probe: {records}")
PY
done
if [ -f "$data/times-1000.json" ] && [ -f "$data/times-10000.json" ]; then
  $python - "$data" <<'PY'
import json, sys
a, b = (json.load(open(f"{sys.argv[1]}/times-{n}.json")) for n in (1000, 10000))
growth = {name: (b[name]["peak_kb"] - a[name]["peak_kb"]) / 9000 for name in ("orvex", "libharu-per-glyph")}
print(f"peak memory from 1,000 to 10,000 pages, per page: orvex {growth['orvex']:.1f} KB more, "
      f"libharu-per-glyph {growth['libharu-per-glyph']:.1f} KB more")
PY
fi

echo "== the QDL machine against Lua 5.4"
"$build/bench/qdl_vs_lua" bench/qdl-vs-lua lua5.4
