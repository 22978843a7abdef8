#pragma once

#include "app/cli/BatchSummary.h"
#include "app/cli/TextFileSamples.h"
#include "estimation/Estimates.h"

#include <QSizeF>
#include <QString>

#include <optional>
#include <QStringList>

// What the program's arguments ask for. The program takes only its own
// arguments; Qt's (-platform, -style ...) are not among them, and Qt's
// environment variables (QT_QPA_PLATFORM ...) stand in for them.
//   {"ttest"}                          → Window, no file
//   {"ttest", "a.dat"}                 → Window, dataFile "a.dat"
//   {"ttest", "a.csv"}                 → Window, dataFile "a.csv" (read by its name)
//   {"ttest", "--report", "a.dat", "-"} → Report, dataFile "a.dat", reportFile "-"
//   {"ttest", "--plot", "a.dat", "a.SVG"} → Plot, dataFile "a.dat", plotFile "a.SVG"
//   {"ttest", "--plot", "a.dat", "a.jpg"} → UsageError (PNG, SVG or PDF only)
//   {"ttest", "--summary", "a.dat"}    → Summary, dataFile "a.dat", format Text, confidence 0.95
//   {"ttest", "--summary", "a.dat", "--format", "json", "--confidence", "0.9"}
//                                      → Summary, format Json, confidence 0.9
//   {"ttest", "--version", "x"}        → Version (help and version go first)
//   {"ttest", "a.dat", "b.dat"}        → UsageError
//   {"ttest", "--report", "a.dat"}     → UsageError
//   {"ttest", "--bogus"}               → UsageError
//   {"ttest", "--summary", "a.dat", "--confidence", "1"}   → UsageError (0 < C < 1)
//   {"ttest", "--summary", "a.dat", "--format", "xml"}     → UsageError
//   {"ttest", "--format", "json", "a.dat"}                 → UsageError (only with --summary)
//   {"ttest", "--plot", "a.dat", "a.pdf", "--size", "175x120", "--labels", "en"}
//                                      → Plot, size 175 × 120 (mm for PDF), English words
//   {"ttest", "--plot", "a.dat", "a.png", "--labels", "fr"} → UsageError (ja or en)
//   {"ttest", "--summary", "a.dat", "--size", "1x1"}       → UsageError (only with --plot)
//   {"ttest", "--summary", "a.dat", "--paired"}            → Summary, paired
//   {"ttest", "--paired", "a.dat"}      → UsageError (only with --summary, --plot)
//   {"ttest", "--summary", "a.csv", "--group", "群", "--value", "3", "--levels", "A,B"}
//                                      → Summary, columns group 群, value 3, levels A B
//   {"ttest", "--summary", "a.dat", "--x", "1", "--y", "2"} → UsageError (a text file's only)
//   {"ttest", "--report", "a.csv", "-", "--x", "1"}         → UsageError (--x with --y)
//   {"ttest", "--plot", "a.csv", "a.png", "--x", "1", "--y", "2", "--group", "3"}
//                                      → UsageError (one layout)
//   {"ttest", "--summary", "a.dat", "--resamples", "999", "--seed", "7"}
//                                      → Summary, 999 resamples, seed 7
//   {"ttest", "--summary", "a.dat", "--resamples", "0"}    → UsageError
// C is written with a full stop whatever the locale: "0.9", "9e-1".
class CommandLine
{
public:
    enum class Action { Window, Report, Summary, Plot, Help, Version, UsageError };

    // arguments[0] is the program's name, as QCoreApplication::arguments has it.
    static CommandLine Parse(const QStringList &arguments);

    Action action() const { return action_; }
    // Window: the file to load at start-up, empty for none: a data file, or
    // a two-column text file by its .csv or .tsv name (TwoColumnText).
    // Report, Summary, Plot: DATAFILE.
    const QString &dataFile() const { return dataFile_; }
    // Report: REPORTFILE, or "-" for standard output.
    const QString &reportFile() const { return reportFile_; }
    // Plot: the picture file, its suffix .png, .svg or .pdf in any case.
    const QString &plotFile() const { return plotFile_; }
    // Summary: --format (text by default) and --confidence (0.95 by default).
    SummaryFormat summaryFormat() const { return summaryFormat_; }
    // Plot: the picture's options; confidence() is --confidence for it too.
    struct PlotOptions
    {
        QSizeF size;           // empty: the default; pixels for PNG, millimetres else
        double fontPoints = 0; // 0: the default
        // --axis-title; without it, a text file's value column header.
        std::optional<QString> axisTitle;
        bool english = false; // --labels en
        bool welch = false;   // --interval welch
    };
    const PlotOptions &plotOptions() const { return plot_; }
    double confidence() const { return confidence_; }
    // Report, Summary, Plot of a .csv or .tsv file: the columns chosen.
    const ColumnOptions &columns() const { return columns_; }
    // Summary: --resamples N (1 … 10^6) and --seed S (0 … 2^64 − 1) of the
    // bootstrap and the permutation test.
    ResampleSettings resampling() const { return resampling_; }
    static constexpr double DefaultConfidence = 0.95;
    // Summary, Plot: --paired, row i of X with row i of Y.
    bool paired() const { return paired_; }

    // The texts the program prints, in Japanese or in English, as UTF-8.
    // Help ends with a line end; the usage line, for a usage error, has none.
    static QByteArray HelpText(bool japanese);
    static QByteArray UsageLine(bool japanese);
    // A usage error of --confidence: the C given (none for another error),
    // and the line that says what C must be, before the usage line.
    //   "95" → "ttest: --confidence 95: C must lie strictly between 0 and 1, …"
    const std::optional<QString> &badConfidence() const { return badConfidence_; }
    static QByteArray ConfidenceLine(bool japanese, const QString &value);
    // "ttest 1.1.0"
    static QByteArray VersionLine();

private:
    Action action_ = Action::Window;
    QString dataFile_;
    QString reportFile_;
    QString plotFile_;
    SummaryFormat summaryFormat_ = SummaryFormat::Text;
    double confidence_ = DefaultConfidence;
    PlotOptions plot_;
    std::optional<QString> badConfidence_;
    ColumnOptions columns_;
    bool paired_ = false;
    ResampleSettings resampling_;
};
