#!/usr/bin/env bash
# The preview window's paint times: a generated table report of ten pages (50 rows a page, the report of
# bench/main-job), laid out and shown at 100% in the preview window on an Xvfb display of the benchmark's
# own, beside pdftoppm rendering the same page of the PDF road at the same resolution.
#
#     bash bench/preview/run.sh [ROUNDS]        default: 7
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/build.sh orvex qdfmake preview_bench

data=$build/bench-data
mkdir -p "$data"
report=$data/preview-table
if [ ! -f "$report.qdf" ]; then
  python3 bench/main-job/make_table_report.py 500 "$report.qdt" "$report.tsv"
  "$build/tools/qdfmake" "$report.qdt" -o "$report.qdf"
fi
"$build/app/orvex" /silent /pdf "$report.qdf" "$report.pdf"
"$build/bench/preview_bench" "$report.qdf" "$report.pdf" "${1:-7}"
