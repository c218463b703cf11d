#!/usr/bin/env python3
"""The generated table report's pages written with ReportLab, the library most people would use to make
such a PDF by hand: same texts, fonts, positions and rules as the report and the libharu floor, page
compression off like the program's own output.

    reportlab_table.py TABLE.tsv OUT.pdf
"""
import sys

from reportlab.lib.pagesizes import A4
from reportlab.pdfgen import canvas

K = 0.02834645669  # points per hundredth of a millimetre
ROWS_PER_PAGE = 50
COLUMNS = [(200, 7800, False), (8000, 10500, True), (10700, 13200, True), (13400, 15900, True),
           (16100, 18800, True)]
HEADS = ["Item", "Quantity", "Price", "Discount", "Total"]
ASCENT = {"Helvetica": 718, "Helvetica-Bold": 718, "Helvetica-Oblique": 718, "Courier-Bold": 629}


def main():
    rows = [line.rstrip("\n").split("\t") for line in open(sys.argv[1])]
    pdf = canvas.Canvas(sys.argv[2], pagesize=A4, pageCompression=0)
    height = A4[1]
    pages = (len(rows) + ROWS_PER_PAGE - 1) // ROWS_PER_PAGE

    def text(font, size, left, right, top, right_aligned, s):
        pdf.setFont(font, size)
        y = height - top * K - size * ASCENT[font] / 1000.0
        if right_aligned:
            pdf.drawRightString(right * K, y, s)
        else:
            pdf.drawString(left * K, y, s)

    def rule(y):
        pdf.line(0, height - y * K, 19000 * K, height - y * K)

    for p in range(pages):
        pdf.setLineWidth(0)
        text("Helvetica-Bold", 500 * K, 200, 12000, 0, False, "Sales ledger")
        text("Helvetica", 350 * K, 12000, 17400, 200, True, "Page %d of " % (p + 1))
        text("Helvetica", 350 * K, 17400, 18800, 200, False, str(pages))
        for (left, right, ra), head in zip(COLUMNS, HEADS):
            text("Helvetica-Bold", 350 * K, left, right, 1500, ra, head)
        rule(2300)
        rule(2400)
        for r in range(p * ROWS_PER_PAGE, min(len(rows), (p + 1) * ROWS_PER_PAGE)):
            top = 2600 + (r - p * ROWS_PER_PAGE) * 500
            for c, (left, right, ra) in enumerate(COLUMNS):
                text("Helvetica" if c == 0 else "Courier-Bold", 300 * K, left, right, top + 80, ra, rows[r][c])
            rule(top + 500)
        rule(27800)
        text("Helvetica-Oblique", 300 * K, 200, 18800, 27950, False, "Generated table for the main-job benchmark")
        pdf.showPage()
    pdf.save()


if __name__ == "__main__":
    main()
