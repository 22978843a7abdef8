#pragma once

#include "analysis/SampleCollection.h"
#include "analysis/Statistics.h"
#include "textio/NumberForms.h"

#include <QByteArrayView>

#include <cstdint>
#include <span>

class LineFile;

// The pieces of the results report that both of its writers put together:
// the one from collected values (WriteResultsReport) and the one that writes
// while the data file is read (LoadingReport). Sample 0 is X, 1 is Y.

// The lines before a sample's data lines: an empty line, "第１変数 ==> "
// (for Y "第２変数 ==> ") and the name, an empty line, "データ =".
void WriteDataHeading(LineFile &file, int sample, QByteArrayView name);

// The most bytes a data line takes: "      x[", the row, "] = ", the value, CR LF.
constexpr qsizetype DataLineCapacity = 8 + IntegerTextCapacity + 4 + RealTextCapacity + 2;

// "      x[" i "] = " x_i CR LF for rows first … first + count − 1 (y for
// sample 1) into out, which has room for count × DataLineCapacity bytes;
// gives the length. typed, when not empty, holds those rows' texts that the
// values were read from: one already the value's general form (TypedAsPrinted)
// is copied as it stands, and one of few digits is printed from its digits
// (PrintedFromText), the same bytes without forming them from the value.
//   (0, {_, 1.5}, 1, 1, {"1.5"}) → "      x[1] = 1.5\r\n"
qsizetype FormatDataLines(int sample, const SampleValues &values, int32_t first, int32_t count,
                          std::span<const QByteArrayView> typed, char decimalMark, char *out);

// The report after both samples' data lines: an empty line and X's
// statistics block, the same for Y, an empty line and the t line, from
// group A of each sample (ComputeSampleBasic). Each line is evaluated just
// before it is written, so a failure leaves the lines before it in place
// and is raised in the order of the report.
void WriteReportEnd(LineFile &file, const SampleBasic &x, const SampleBasic &y, int32_t nx,
                    int32_t ny, char decimalMark);
