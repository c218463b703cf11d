#!/usr/bin/env python3
"""Writes a tabular report in the report author's text form, and the same table as data for the
libharu floor and the ReportLab script, so that all three draw the same pages.

    make_table_report.py ROWS OUT.qdt OUT.tsv

Every page: a title in bold and "Page N of M" (M from a global key) at the top, five column heads over a
double rule, 50 rows of five cells (an item text in Arial, four numbers in Courier New bold, right
aligned) each ruled below, and a footer line. Lengths are hundredths of a millimetre on an A4 page.
"""
import sys

ROWS_PER_PAGE = 50
COLUMNS = [  # (left, right, alignment flag of CanvasWriteTextFmt: 16 left, 1 right)
    (200, 7800, 16),
    (8000, 10500, 1),
    (10700, 13200, 1),
    (13400, 15900, 1),
    (16100, 18800, 1),
]
HEADS = ["Item", "Quantity", "Price", "Discount", "Total"]
ITEMS = ["Office rent", "Electricity", "Water", "Telephone", "Internet", "Stationery", "Printer paper",
         "Toner", "Coffee", "Cleaning", "Insurance", "Travel", "Hotel", "Train tickets", "Taxi", "Postage"]


def row_cells(i):
    quantity = 1 + (i * 7) % 40
    price = (i * 1373) % 100000 / 100.0
    discount = (i * 37) % 500 / 100.0
    total = quantity * price - discount
    return ["%06d %s" % (i + 1, ITEMS[i % len(ITEMS)]), "%d" % quantity, "%.2f" % price,
            "%.2f" % discount, "%.2f" % total]


def cell_code(rect_y1, rect_y2, cells_expr):
    out = []
    for (left, right, align), expr in zip(COLUMNS, cells_expr):
        out += ["      PushImmediate undefined",
                "      PushImmediate Rect(%d, %d, %d, %d)" % (left, rect_y1, right, rect_y2),
                "      " + expr,
                "      PushImmediate %d" % align,
                "      SystemCall CanvasWriteTextFmt",
                "      Pop 1"]
    return out


def single_child_port(port, child, rect):
    """A port that places its one child at a fixed rectangle of the page (header and footer)."""
    return """  port {port} default {child}
    allow {child}
    method FindFirst
      result : IndexId
      param WhyIsBad : Flag byref
      nparm
      code
        PushLocal RETURN.VALUE
        PushImmediate undefined
        PortSystemCall {port} ThisPortFirst
        GenericAssign
        Return
    end
    method FindNext
      result : IndexId
      param Prev : IndexId
      param WhyIsBad : Flag byref
      nparm
      code
        PushLocal RETURN.VALUE
        PushImmediate Id(-1)
        GenericAssign
        Return
    end
    method CalcRect
      result : Rect
      param Element : IndexId
      param Size : Point
      nparm
      code
        PushLocal RETURN.VALUE
        PushImmediate Rect({rect})
        GenericAssign
        Return
    end
  end
""".format(port=port, child=child, rect=rect)


def report_text(rows):
    lines = """; A generated table: %(rows)d rows, %(per_page)d a page.
class Table
  var rowHeight : Numeric = 500
  var bodyTop : Numeric = 2600
  var bodyHeight : Numeric = 25000
  var page : Numeric
  var y : Numeric
  var first : IndexId
  var next : IndexId
%(header)s  port Rows default Row
    allow Row
    method StoreInitialState
      code
        PushObject next
        PushImmediate undefined
        PortSystemCall Rows ThisPortFirst
        GenericAssign
        Return
    end
    method StorePageState
      code
        PushObject first
        PushObject next
        GenericAssign
        Return
    end
    method FindFirst
      result : IndexId
      param WhyIsBad : Flag byref
      nparm
      code
        PushObject y
        PushImmediate 0
        NumAssign
        PushLocal RETURN.VALUE
        PushObject first
        GenericAssign
        Return
    end
    method FindNext
      result : IndexId
      param Prev : IndexId
      param WhyIsBad : Flag byref
      nparm
      code
        PushObject next
        PushImmediate undefined
        PushLocal Prev
        PortSystemCall Rows ThisPortNext
        GenericAssign
        PushObject next
        PushImmediate Id(-1)
        GenericEQ
        JNotZero L1
        PushObject y
        PushObject rowHeight
        NumAdd
        PushObject bodyHeight
        NumGT
        JZero L2
        PushLocal WhyIsBad
        PushImmediate 2
        PortSystemCall Rows FlagSet
      L1:
        PushLocal RETURN.VALUE
        PushImmediate Id(-1)
        GenericAssign
        Return
      L2:
        PushLocal RETURN.VALUE
        PushObject next
        GenericAssign
        Return
    end
    method CalcRect
      result : Rect
      param Element : IndexId
      param Size : Point
      nparm
      var r : Rect = Rect(0, 0, 19000, 0)
      var top : Numeric
      code
        PushLocal top
        PushObject bodyTop
        PushObject y
        NumAdd
        NumAssign
        PushLocal r
        PushLocal top
        PortSystemCall Rows RectSetY1
        PushLocal r
        PushLocal top
        PushObject rowHeight
        NumAdd
        PortSystemCall Rows RectSetY2
        PushObject y
        PushObject y
        PushObject rowHeight
        NumAdd
        NumAssign
        PushLocal RETURN.VALUE
        PushLocal r
        GenericAssign
        Return
    end
  end
%(footer)s  method StoreInitialState
    code
      PushObject page
      PushImmediate 0
      NumAssign
      Return
  end
  method StorePageState
    code
      PushObject page
      PushObject page
      PushImmediate 1
      NumAdd
      NumAssign
      PushImmediate "PAGES"
      PushImmediate undefined
      PushObject page
      SystemCall Str
      SystemCall GlobalSet
      Return
  end
end
class PageHeader
  parents Table
  import page : Numeric bind Table:page
  method PrePrintNode
    result : Rect
    param Size : Point
    param flags : Flag byref
    nparm
    code
      PushImmediate 2
      PushImmediate "Arial"
      PushImmediate 500
      SystemCall CanvasSetFont
      PushImmediate undefined
      PushImmediate Rect(200, 0, 12000, 900)
      PushImmediate "Sales ledger"
      PushImmediate 16
      SystemCall CanvasWriteTextFmt
      Pop 1
      PushImmediate 0
      PushImmediate "Arial"
      PushImmediate 350
      SystemCall CanvasSetFont
      PushImmediate undefined
      PushImmediate Rect(12000, 200, 17400, 800)
      PushImmediate "Page "
      PushImmediate undefined
      PushObject page
      SystemCall Str
      StrAdd
      PushImmediate " of "
      StrAdd
      PushImmediate 1
      SystemCall CanvasWriteTextFmt
      Pop 1
      PushImmediate undefined
      PushImmediate Rect(17400, 200, 18800, 800)
      PushImmediate "PAGES"
      PushImmediate 16
      SystemCall CanvasWriteGlobaFmt
      Pop 1
""" % {
        "rows": rows,
        "per_page": ROWS_PER_PAGE,
        "header": single_child_port("Header", "PageHeader", "0, 0, 19000, 2500"),
        "footer": single_child_port("Footer", "PageFooter", "0, 27800, 19000, 28600"),
    }
    lines = lines.splitlines()
    lines += ["      PushImmediate 2", '      PushImmediate "Arial"', "      PushImmediate 350",
              "      SystemCall CanvasSetFont"]
    lines += cell_code(1500, 2100, ['PushImmediate "%s"' % h for h in HEADS])
    lines += """      PushImmediate Point(0, 2300)
      PushImmediate Point(19000, 2300)
      SystemCall CanvasLine
      PushImmediate Point(0, 2400)
      PushImmediate Point(19000, 2400)
      SystemCall CanvasLine
      PushLocal RETURN.VALUE
      PushImmediate Rect(0, 0, 19000, 2500)
      GenericAssign
      Return
  end
end
class Row
  parents Table
  var c1 : String field
  var c2 : String field
  var c3 : String field
  var c4 : String field
  var c5 : String field
  method PrePrintNode
    result : Rect
    param Size : Point
    param flags : Flag byref
    nparm
    code
      PushImmediate 0
      PushImmediate "Arial"
      PushImmediate 300
      SystemCall CanvasSetFont""".splitlines()
    row = cell_code(80, 420, ["PushObject c1"])
    row += ["      PushImmediate 2", '      PushImmediate "Courier New"', "      PushImmediate 300",
            "      SystemCall CanvasSetFont"]
    row += cell_code(80, 420, ["PushObject c%d" % k for k in range(1, 6)])[6:]
    lines += row
    lines += """      PushImmediate Point(0, 500)
      PushImmediate Point(19000, 500)
      SystemCall CanvasLine
      PushLocal RETURN.VALUE
      PushImmediate Rect(0, 0, 19000, 500)
      GenericAssign
      Return
  end
end
class PageFooter
  parents Table
  method PrePrintNode
    result : Rect
    param Size : Point
    param flags : Flag byref
    nparm
    code
      PushImmediate Point(0, 0)
      PushImmediate Point(19000, 0)
      SystemCall CanvasLine
      PushImmediate 1
      PushImmediate "Arial"
      PushImmediate 300
      SystemCall CanvasSetFont
      PushImmediate undefined
      PushImmediate Rect(200, 150, 18800, 650)
      PushImmediate "Generated table for the main-job benchmark"
      PushImmediate 16
      SystemCall CanvasWriteTextFmt
      Pop 1
      PushLocal RETURN.VALUE
      PushImmediate Rect(0, 0, 19000, 800)
      GenericAssign
      Return
  end
end
node Table
  node PageHeader in Header
  end""".splitlines()
    return lines


def main():
    rows, qdt_path, tsv_path = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    with open(qdt_path, "w") as qdt, open(tsv_path, "w") as tsv:
        qdt.write("\n".join(report_text(rows)) + "\n")
        for i in range(rows):
            cells = row_cells(i)
            qdt.write("  node Row in Rows\n")
            for k, c in enumerate(cells):
                qdt.write('    c%d = "%s"\n' % (k + 1, c))
            qdt.write("  end\n")
            tsv.write("\t".join(cells) + "\n")
        qdt.write("  node PageFooter in Footer\n  end\nend\n")


if __name__ == "__main__":
    main()
