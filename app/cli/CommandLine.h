#pragma once

#include <QString>
#include <QStringList>

// What the program's arguments ask for. The program takes only its own
// arguments; Qt's (-platform, -style ...) are not among them, and Qt's
// environment variables (QT_QPA_PLATFORM ...) stand in for them.
//   {"ttest"}                          → Window, no file
//   {"ttest", "a.dat"}                 → Window, dataFile "a.dat"
//   {"ttest", "--report", "a.dat", "-"} → Report, dataFile "a.dat", reportFile "-"
//   {"ttest", "--plot", "a.dat", "a.SVG"} → Plot, dataFile "a.dat", plotFile "a.SVG"
//   {"ttest", "--plot", "a.dat", "a.jpg"} → UsageError (PNG, SVG or PDF only)
//   {"ttest", "--version", "x"}        → Version (help and version go first)
//   {"ttest", "a.dat", "b.dat"}        → UsageError
//   {"ttest", "--report", "a.dat"}     → UsageError
//   {"ttest", "--bogus"}               → UsageError
class CommandLine
{
public:
    enum class Action { Window, Report, Plot, Help, Version, UsageError };

    // arguments[0] is the program's name, as QCoreApplication::arguments has it.
    static CommandLine Parse(const QStringList &arguments);

    Action action() const { return action_; }
    // Window: the file to load at start-up, empty for none. Report, Plot: DATAFILE.
    const QString &dataFile() const { return dataFile_; }
    // Report: REPORTFILE, or "-" for standard output.
    const QString &reportFile() const { return reportFile_; }
    // Plot: the picture file, its suffix .png, .svg or .pdf in any case.
    const QString &plotFile() const { return plotFile_; }

    // The texts the program prints, in Japanese or in English, as UTF-8.
    // Help ends with a line end; the usage line, for a usage error, has none.
    static QByteArray HelpText(bool japanese);
    static QByteArray UsageLine(bool japanese);
    // "ttest 1.1.0"
    static QByteArray VersionLine();

private:
    Action action_ = Action::Window;
    QString dataFile_;
    QString reportFile_;
    QString plotFile_;
};
