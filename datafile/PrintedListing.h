#pragma once

#include "sheets/SampleData.h"
#include "textio/LineFile.h"

// Writes the printed listing of both sheets through a LineFile (normally
// bound to the printer): per sheet an empty line, the heading with the
// variable's name, an empty line, "Data =", then one line per observation
// row: the row number right-aligned in 5 (wider numbers in full), ":   " and
// the value text as the sheet holds it. Each sheet's RowCount is read once,
// before its first row; a row deleted while the listing prints reads empty.
//   X "Ｘ変数" {"1.5", "2"}, Y "Ｙ変数" {"3"} →
//     "" "第１変数 = Ｘ変数" "" "Data =" "    1:   1.5" "    2:   2"
//     "" "第２変数 = Ｙ変数" "" "Data =" "    1:   3"
// The file is opened and closed here; a printer sets its font when its job
// begins (LinePrinter::beginJob), before the first line.
void WritePrintedListing(LineFile &file, const SampleData &data);
