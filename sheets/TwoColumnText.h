#pragma once

#include "sheets/NumberTest.h"
#include "sheets/TextTable.h"
#include "sheets/TwoColumns.h"

#include <QByteArrayView>
#include <QStringView>

class LineFile;

// A text file of two columns, as spreadsheets and statistics programs export
// them (CSV, TSV), read for both sheets. Unlike the data file it is read in
// whatever form such programs write it:
// - Encoding: UTF-8 when it begins with a byte-order mark or its bytes are
//   valid UTF-8 (ASCII is both); then converted to CP932, a character CP932
//   cannot hold refusing the whole file. Any other bytes are CP932, taken as
//   they are, as a load takes a data file's.
// - Lines: CR LF, LF and CR each end a line; a final line end starts none.
// - Separator: a tab where the text holds one, else a semicolon where it
//   holds one, else a comma, unless the decimal mark is a comma: then the
//   text has one field per line.
// - Fields: one that begins with a double quote runs to the closing quote,
//   separators inside it kept and "" inside it standing for one quote; the
//   quotes are dropped. Blanks are kept, as TextToReal skips them.
// The rows are then a TextTable, which ColumnLayout reads for the sheets.
//   "体重,身長\r\n61.2,170\r\n" '.' → X {"61.2"}, Y {"170"}, names 体重 身長
//   "A;1,5\nB;2,5\n" ','          → X {"1,5"}, Y {"2,5"}, names A B
//   "\"a,b\",\"x\"\"y\"\n1,2,3\n"     → X {"1"}, Y {"2"}, names a,b x"y, more columns
class TwoColumnText
{
public:
    // A name that ends in .csv or .tsv, in any case, is such a file.
    //   "a.csv" "B.TSV" → true   "a.dat" "a.csv.dat" "csv" → false
    static bool IsTextFileName(QStringView fileName);

    // Ctrl-Z bytes are dropped. Throws EEncodingError naming the first
    // character of a UTF-8 text that CP932 cannot hold.
    static TextTable ParseTable(QByteArrayView bytes, char decimalMark);
    // The table read as ColumnLayout proposes, unasked.
    static TwoColumns Parse(QByteArrayView bytes, char decimalMark, const NumberTest &isNumber);

    // The file assigned to file, opened, read whole and closed through the
    // text file layer (which ends it at a Ctrl-Z), then parsed. Throws
    // EInOutError for a file that cannot be read (missing file: 2) and
    // EEncodingError as Parse does.
    static TextTable ReadTable(LineFile &file, char decimalMark);
};
