#include "app/cli/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>

namespace {

// The picture's format goes by the suffix; the picture library draws these.
bool isPictureName(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return suffix == QStringLiteral("png") || suffix == QStringLiteral("svg") ||
           suffix == QStringLiteral("pdf");
}

} // namespace

CommandLine CommandLine::Parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption report(QStringLiteral("report"));
    const QCommandLineOption plot(QStringLiteral("plot"));
    parser.addOptions({help, version, report, plot});

    CommandLine command;
    if (!parser.parse(arguments)) {
        command.action_ = Action::UsageError;
        return command;
    }
    const QStringList files = parser.positionalArguments();
    if (parser.isSet(help)) {
        command.action_ = Action::Help;
    } else if (parser.isSet(version)) {
        command.action_ = Action::Version;
    } else if (parser.isSet(report) && parser.isSet(plot)) {
        command.action_ = Action::UsageError;
    } else if (parser.isSet(plot)) {
        if (files.size() == 2 && isPictureName(files[1])) {
            command.action_ = Action::Plot;
            command.dataFile_ = files[0];
            command.plotFile_ = files[1];
        } else {
            command.action_ = Action::UsageError;
        }
    } else if (parser.isSet(report)) {
        if (files.size() == 2) {
            command.action_ = Action::Report;
            command.dataFile_ = files[0];
            command.reportFile_ = files[1];
        } else {
            command.action_ = Action::UsageError;
        }
    } else if (files.size() <= 1) {
        command.action_ = Action::Window;
        command.dataFile_ = files.value(0);
    } else {
        command.action_ = Action::UsageError;
    }
    return command;
}

QByteArray CommandLine::HelpText(bool japanese)
{
    if (japanese)
        return R"(使い方: ttest [データファイル]
        ttest --report データファイル 結果ファイル
        ttest --plot データファイル 画像ファイル

独立な2標本のスチューデントの t 検定（等分散）の計算機です。

  ttest                     ウィンドウを開きます。
  ttest データファイル      ウィンドウを開き、データファイルを「読出」と同じく読み出します。
  ttest --report データファイル 結果ファイル
                            ウィンドウを開かずに、データファイルの計算結果を
                            「計算」と同じ内容で結果ファイルに書き出します。
                            結果ファイルを - にすると標準出力に書き出します。
  ttest --plot データファイル 画像ファイル
                            ウィンドウを開かずに、データファイルの結果の図を
                            画像ファイルに描きます。形式は名前の拡張子で
                            決まります（.png、.svg、.pdf）。
  -h, --help                この説明を表示します。
  -v, --version             版を表示します。

--report と --plot の終了コード: 0 書き出しました。1 失敗しました（ウィンドウと
同じメッセージを標準エラー出力に表示します）。2 引数の誤りです。
)";
    return R"(Usage: ttest [DATAFILE]
       ttest --report DATAFILE REPORTFILE
       ttest --plot DATAFILE PICTUREFILE

Student t-test of two independent samples with pooled variance.

  ttest                     opens the window.
  ttest DATAFILE            opens the window with DATAFILE loaded, as the
                            load button (読出) loads it.
  ttest --report DATAFILE REPORTFILE
                            writes the results report of DATAFILE to
                            REPORTFILE without a window, byte for byte as the
                            calculate button (計算) writes it; "-" as
                            REPORTFILE writes it to standard output.
  ttest --plot DATAFILE PICTUREFILE
                            draws the results picture of DATAFILE into
                            PICTUREFILE without a window, as PNG, SVG or PDF
                            by its suffix (.png, .svg, .pdf).
  -h, --help                shows this help.
  -v, --version             shows the version.

Exit status of --report and --plot: 0 the file is written; 1 the run failed
(the window's message on standard error); 2 a usage error.
)";
}

QByteArray CommandLine::UsageLine(bool japanese)
{
    if (japanese)
        return "使い方: ttest [データファイル] | ttest --report データファイル 結果ファイル | "
               "ttest --plot データファイル 画像ファイル | ttest --help";
    return "Usage: ttest [DATAFILE] | ttest --report DATAFILE REPORTFILE | ttest --plot DATAFILE "
           "PICTUREFILE | ttest --help";
}

QByteArray CommandLine::VersionLine()
{
    return QByteArrayLiteral("ttest " TTEST_VERSION);
}
