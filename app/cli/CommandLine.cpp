#include "app/cli/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

CommandLine CommandLine::Parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption report(QStringLiteral("report"));
    parser.addOptions({help, version, report});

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

独立な2標本のスチューデントの t 検定（等分散）の計算機です。

  ttest                     ウィンドウを開きます。
  ttest データファイル      ウィンドウを開き、データファイルを「読出」と同じく読み出します。
  ttest 表.csv | 表.tsv     ウィンドウを開き、2 列の表（カンマ、セミコロンまたはタブ区切り）を
                            X と Y のシートに読み込みます。見出しの行は変数名になります。
  ttest --report データファイル 結果ファイル
                            ウィンドウを開かずに、データファイルの計算結果を
                            「計算」と同じ内容で結果ファイルに書き出します。
                            結果ファイルを - にすると標準出力に書き出します。
  -h, --help                この説明を表示します。
  -v, --version             版を表示します。

--report の終了コード: 0 書き出しました。1 失敗しました（ウィンドウと同じ
メッセージを標準エラー出力に表示します）。2 引数の誤りです。
)";
    return R"(Usage: ttest [DATAFILE]
       ttest --report DATAFILE REPORTFILE

Student t-test of two independent samples with pooled variance.

  ttest                     opens the window.
  ttest DATAFILE            opens the window with DATAFILE loaded, as the
                            load button (読出) loads it.
  ttest FILE.csv | FILE.tsv opens the window with the two columns of a text
                            file (comma, semicolon or tab separated) in the X
                            and Y sheets, a header row as the names.
  ttest --report DATAFILE REPORTFILE
                            writes the results report of DATAFILE to
                            REPORTFILE without a window, byte for byte as the
                            calculate button (計算) writes it; "-" as
                            REPORTFILE writes it to standard output.
  -h, --help                shows this help.
  -v, --version             shows the version.

Exit status of --report: 0 the report is written; 1 the run failed (the
window's message on standard error); 2 a usage error.
)";
}

QByteArray CommandLine::UsageLine(bool japanese)
{
    if (japanese)
        return "使い方: ttest [データファイル] | ttest --report データファイル 結果ファイル | "
               "ttest "
               "--help";
    return "Usage: ttest [DATAFILE] | ttest --report DATAFILE REPORTFILE | ttest --help";
}

QByteArray CommandLine::VersionLine()
{
    return QByteArrayLiteral("ttest " TTEST_VERSION);
}
