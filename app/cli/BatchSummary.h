#pragma once

#include "app/cli/BatchForm.h"
#include "estimation/Estimates.h"

#include <QByteArray>
#include <QString>

// The forms ttest --summary writes.
// Apa: the one line to quote (ApaSentence), in English.
enum class SummaryFormat { Text, Json, Apa };

// ttest --summary DATAFILE: the estimates of a data file, without a window.
// It follows the batch forms' skeleton (BatchForm) with standard output as
// its output, so it refuses what --report refuses and a file that cannot be
// loaded or a value that is not a number fails with the same message; the
// estimates themselves never fail. The whole output is made before any of
// it is written, so a failed run writes nothing.
//   the example data file, Json      → true, {"confidence": 0.95, "x": {"name": "Ｘ変数", …
//   the example data file, Text      → true, "Ｘ変数（X）\n  n = 3 …" in the codeset
//   the example data file, Apa       → true, "t(4) = -1.55, p = .196, d = -1.26, …\n"
//   row 3 of X holding abc           → false, "ttest: a.dat: Error ===>  Cells[1,3] = abc"
//   a missing data file              → false, "ttest: a.dat: ファイルが見つかりません."
//   paired, the example data file    → true, {"confidence": 0.95, "x": …, "paired": {"n_pairs": 3,
//   …
// Paired, every value is collected as 計算 collects it (a text that is not
// a number fails, even in a row without a partner), then row i of X is
// paired with row i of Y (PairRows), and the samples are the kept pairs'.
class BatchSummary
{
public:
    // confidence: 0 < C < 1. terminalCodeset: what the text form is written in.
    BatchSummary(QString dataFile, char decimalMark, long double confidence, SummaryFormat format,
                 QByteArray terminalCodeset, bool paired = false, ResampleSettings resampling = {});

    // True when the estimates are made; output() then holds them.
    bool Run();
    // After a successful run, the bytes for standard output: the JSON in
    // UTF-8, or the text in the terminal's codeset.
    const QByteArray &output() const { return output_; }
    // After a failed run, the line for standard error (without its line
    // end), as --report words it: "ttest: ", the file, ": ", the text the
    // window would show.
    const QString &failureLine() const { return form_.failureLine(); }
    // The columns of a text file of columns (--x, --y, --group …).
    void SetColumns(ColumnOptions columns) { form_.setColumns(std::move(columns)); }

private:
    BatchForm form_;
    long double confidence_;
    ResampleSettings resampling_;
    SummaryFormat format_;
    QByteArray terminalCodeset_;
    bool paired_;
    QByteArray output_;
};
