/*
 * Turns the argument list into one decided action with its values, and supplies the texts printed
 * for help, usage, version and a bad confidence. Small helpers convert option texts and give
 * nothing for a bad one, which Parse turns into a usage error. Parse picks the action in a chain
 * where the first matching branch wins, then checks the column options against that action and may
 * still replace it with a usage error. Callers should therefore look at the action before trusting
 * the other fields.
 */
#include "app/cli/CommandLine.h"

#include "sheets/TwoColumnText.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>

#include <charconv>
#include <cstdint>
#include <optional>

namespace {

// A confidence strictly between 0 and 1, the whole text a number.
//   "0.9" → 0.9   "1" → nothing   "0,9" → nothing   "nan" → nothing
std::optional<double> confidenceOf(const QString &text)
{
    // A character outside Latin-1 becomes a question mark here, which the number parser refuses,
    // so full-width digits give nothing.
    const QByteArray bytes = text.toLatin1();
    double value = 0;
    const char *end = bytes.constData() + bytes.size();
    // from_chars ignores the locale, so the decimal mark is a full stop everywhere. It also skips
    // no leading space and takes no leading plus sign.
    const std::from_chars_result result = std::from_chars(bytes.constData(), end, value);
    // The end check refuses trailing text: "0,9" parses as 0 and stops at the comma. Writing the
    // range as a negated test also refuses "nan", for which every comparison is false.
    if (result.ec != std::errc() || result.ptr != end || !(value > 0 && value < 1))
        return std::nullopt;
    return value;
}

// A positive number of the whole text: "85", "8.5".
std::optional<double> positiveOf(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    // The negated comparison refuses NaN as well as zero and negative numbers, and the upper bound
    // also stops infinity. 100000 itself is still accepted.
    if (!ok || !(value > 0) || value > 100000)
        return std::nullopt;
    return value;
}

// A whole decimal number from 0 … limit, digits only.
//   "5000" → 5000   "-1" → nothing   "1e3" → nothing   "" → nothing
std::optional<uint64_t> wholeNumberOf(const QString &text, uint64_t limit)
{
    const QByteArray bytes = text.toLatin1();
    uint64_t value = 0;
    const char *end = bytes.constData() + bytes.size();
    // A number too large for 64 bits comes back as an error rather than wrapped, so a limit of
    // UINT64_MAX still refuses 18446744073709551616.
    const std::from_chars_result result = std::from_chars(bytes.constData(), end, value);
    // The empty test has to stay first, because the sign tests read the first byte. The end check
    // refuses "1e3", where parsing stops after the 1.
    if (bytes.isEmpty() || bytes[0] == '-' || bytes[0] == '+' || result.ec != std::errc() ||
        result.ptr != end || value > limit)
        return std::nullopt;
    return value;
}

// "175x120" (or with ×): width and height, each positive.
std::optional<QSizeF> sizeOf(const QString &text)
{
    // "175x120" splits into "175" and "120". "1x2x3" gives three parts and is refused by the
    // count, while "175x" gives two, the second empty, and is refused by positiveOf.
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("[xX×]")));
    if (parts.size() != 2)
        return std::nullopt;
    const std::optional<double> width = positiveOf(parts[0]);
    const std::optional<double> height = positiveOf(parts[1]);
    if (!width || !height)
        return std::nullopt;
    return QSizeF(*width, *height);
}

// The picture's format goes by the suffix; the picture library draws these.
bool isPictureName(const QString &fileName)
{
    // Only the part after the last dot counts, in any case: "fig.v2.PNG" gives "png". A name
    // without a dot has an empty suffix and is refused.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    return suffix == QStringLiteral("png") || suffix == QStringLiteral("svg") ||
           suffix == QStringLiteral("pdf");
}

} // namespace

// Works in three steps: the Qt parser splits the arguments, the if chain chooses the action and
// fills its fields, and the column check at the end can overrule the choice. A branch that fails
// sets UsageError and leaves its own fields at their defaults.
CommandLine CommandLine::Parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    // An option built with a third text, the value's name, takes a value; one built from its name
    // alone is a plain flag. The descriptions are empty because HelpText carries the help itself.
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption report(QStringLiteral("report"));
    const QCommandLineOption summary(QStringLiteral("summary"));
    const QCommandLineOption format(QStringLiteral("format"), QString(), QStringLiteral("format"));
    const QCommandLineOption confidence(QStringLiteral("confidence"), QString(),
                                        QStringLiteral("confidence"));
    const QCommandLineOption resamples(QStringLiteral("resamples"), QString(),
                                       QStringLiteral("resamples"));
    const QCommandLineOption seed(QStringLiteral("seed"), QString(), QStringLiteral("seed"));
    const QCommandLineOption plot(QStringLiteral("plot"));
    const QCommandLineOption size(QStringLiteral("size"), QString(), QStringLiteral("size"));
    const QCommandLineOption fontSize(QStringLiteral("font-size"), QString(),
                                      QStringLiteral("points"));
    const QCommandLineOption axisTitle(QStringLiteral("axis-title"), QString(),
                                       QStringLiteral("title"));
    const QCommandLineOption labels(QStringLiteral("labels"), QString(), QStringLiteral("labels"));
    const QCommandLineOption interval(QStringLiteral("interval"), QString(),
                                      QStringLiteral("interval"));
    parser.addOptions({help, version, report, summary, format, confidence, resamples, seed, plot,
                       size, fontSize, axisTitle, labels, interval});
    const QCommandLineOption paired(QStringLiteral("paired"));
    parser.addOption(paired);
    const QCommandLineOption x(QStringLiteral("x"), QString(), QStringLiteral("column"));
    const QCommandLineOption y(QStringLiteral("y"), QString(), QStringLiteral("column"));
    const QCommandLineOption group(QStringLiteral("group"), QString(), QStringLiteral("column"));
    const QCommandLineOption value(QStringLiteral("value"), QString(), QStringLiteral("column"));
    const QCommandLineOption levels(QStringLiteral("levels"), QString(), QStringLiteral("A,B"));
    parser.addOptions({x, y, group, value, levels});

    CommandLine command;
    // parse only reports failure, for an unknown option or a missing value, where process would
    // print a message and exit. It comes before the test for help, so an unknown option is a usage
    // error even beside --help.
    if (!parser.parse(arguments)) {
        command.action_ = Action::UsageError;
        return command;
    }
    // The program's name is not in this list, but a lone "-" is, which is how "--report a.dat -"
    // comes to have two files.
    const QStringList files = parser.positionalArguments();
    const bool plotOptions = parser.isSet(size) || parser.isSet(fontSize) ||
                             parser.isSet(axisTitle) || parser.isSet(labels) ||
                             parser.isSet(interval);
    command.paired_ = parser.isSet(paired);
    // Help and version stand ahead of the mode checks and the file count, so "--version x" still
    // gives Version.
    if (parser.isSet(help)) {
        command.action_ = Action::Help;
    } else if (parser.isSet(version)) {
        // From here each option is tied to its mode: format, resamples and seed need --summary,
        // confidence needs --summary or --plot, and the picture options need --plot. Later
        // branches rely on this and do not look for stray options again.
        command.action_ = Action::Version;
    } else if (((parser.isSet(format) || parser.isSet(resamples) || parser.isSet(seed)) &&
                !parser.isSet(summary)) ||
               (parser.isSet(confidence) && !parser.isSet(summary) && !parser.isSet(plot)) ||
               (plotOptions && !parser.isSet(plot))) {
        command.action_ = Action::UsageError;
    } else if (parser.isSet(paired) && !parser.isSet(summary) && !parser.isSet(plot)) {
        command.action_ = Action::UsageError;
    } else if (parser.isSet(paired) && (parser.isSet(resamples) || parser.isSet(seed))) {
        // The paired analysis draws no resamples.
        command.action_ = Action::UsageError;
    } else if (parser.isSet(summary)) {
        const QString formatName =
            parser.isSet(format) ? parser.value(format) : QStringLiteral("text");
        // An absent option yields the default, so an empty optional means that a C was given and
        // was bad. The error branch below depends on this when it reads the option's text.
        const std::optional<double> c =
            parser.isSet(confidence) ? confidenceOf(parser.value(confidence)) : DefaultConfidence;
        const bool knownFormat = formatName == QStringLiteral("text") ||
                                 formatName == QStringLiteral("json") ||
                                 formatName == QStringLiteral("apa");
        // The helper accepts 0, so the lower bound of 1 is tested in the condition below: "0"
        // parses to 0 and then fails there.
        const std::optional<uint64_t> b = parser.isSet(resamples)
                                              ? wholeNumberOf(parser.value(resamples), 1000000)
                                              : DefaultResamples;
        // Zero is a valid seed, so only the presence of a number is tested, not its value.
        const std::optional<uint64_t> s =
            parser.isSet(seed) ? wholeNumberOf(parser.value(seed), UINT64_MAX) : DefaultSeed;
        // The count of resamples is read only after its optional is known to hold one, so the
        // order of these tests matters. This is also where --summary together with --report or
        // --plot is refused.
        if (files.size() == 1 && !parser.isSet(report) && !parser.isSet(plot) && knownFormat && c &&
            b && *b >= 1 && s) {
            command.action_ = Action::Summary;
            command.dataFile_ = files[0];
            command.summaryFormat_ = formatName == QStringLiteral("json")  ? SummaryFormat::Json
                                     : formatName == QStringLiteral("apa") ? SummaryFormat::Apa
                                                                           : SummaryFormat::Text;
            command.confidence_ = *c;
            // The count is at most 1000000 by now, so narrowing it to 32 bits loses nothing. The
            // last member records that either option was given, even with a value equal to the
            // default.
            command.resampling_ = ResampleSettings{static_cast<uint32_t>(*b), *s,
                                                   parser.isSet(resamples) || parser.isSet(seed)};
        } else {
            command.action_ = Action::UsageError;
            // The rejected text is kept even if something else is wrong too: "--format xml
            // --confidence 1" records "1". With a good or absent C it stays empty.
            if (!c)
                command.badConfidence_ = parser.value(confidence);
        }
    } else if (parser.isSet(plot)) {
        // --summary was handled by an earlier branch, so only --report can still clash with
        // --plot, and the condition below refuses it.
        const std::optional<double> c =
            parser.isSet(confidence) ? confidenceOf(parser.value(confidence)) : DefaultConfidence;
        // An absent size becomes a present but empty QSizeF, meaning the default, while a
        // malformed one becomes no value at all and fails the condition below.
        const std::optional<QSizeF> sized =
            parser.isSet(size) ? sizeOf(parser.value(size)) : std::optional<QSizeF>(QSizeF());
        // Zero can stand for the default size because positiveOf never returns it: "--font-size 0"
        // is an error, not a request for the default.
        const std::optional<double> points =
            parser.isSet(fontSize) ? positiveOf(parser.value(fontSize)) : std::optional<double>(0);
        const QString labelsName = parser.value(labels);
        const QString intervalName = parser.value(interval);
        // The names are checked only when their option is set, since an absent option reads as an
        // empty text. Giving an empty text explicitly is therefore refused.
        const bool known = (!parser.isSet(labels) || labelsName == QStringLiteral("ja") ||
                            labelsName == QStringLiteral("en")) &&
                           (!parser.isSet(interval) || intervalName == QStringLiteral("student") ||
                            intervalName == QStringLiteral("welch"));
        // Unlike a summary, a picture needs two files, and the suffix of the second must name a
        // supported format, so "a.jpg" ends as a usage error.
        if (files.size() == 2 && !parser.isSet(report) && isPictureName(files[1]) && c && sized &&
            points && known) {
            command.action_ = Action::Plot;
            command.dataFile_ = files[0];
            command.plotFile_ = files[1];
            command.confidence_ = *c;
            command.plot_.size = *sized;
            command.plot_.fontPoints = *points;
            // Left unset without the option, so that a missing title can be told from an empty
            // one.
            if (parser.isSet(axisTitle))
                command.plot_.axisTitle = parser.value(axisTitle);
            // An absent option compares as an empty text, so both flags are then false, just as
            // for "ja" and "student".
            command.plot_.english = labelsName == QStringLiteral("en");
            command.plot_.welch = intervalName == QStringLiteral("welch");
        } else {
            command.action_ = Action::UsageError;
            if (!c)
                command.badConfidence_ = parser.value(confidence);
        }
    } else if (parser.isSet(report)) {
        // Both names are required. A "-" is stored as it stands and is not interpreted here.
        if (files.size() == 2) {
            command.action_ = Action::Report;
            command.dataFile_ = files[0];
            command.reportFile_ = files[1];
        } else {
            command.action_ = Action::UsageError;
        }
    } else if (files.size() <= 1) {
        command.action_ = Action::Window;
        // value(0) gives an empty string when the list is empty, which stands for opening the
        // window without a file; files[0] would be out of range there.
        command.dataFile_ = files.value(0);
    } else {
        command.action_ = Action::UsageError;
    }
    // The columns of a text file, for the batch forms alone: both of a pair,
    // one layout.
    ColumnOptions &columns = command.columns_;
    // These are copied whatever the action is; an option not given leaves an empty text, which the
    // check below counts as missing.
    columns.x = parser.value(x);
    columns.y = parser.value(y);
    columns.group = parser.value(group);
    columns.value = parser.value(value);
    // Split only when given, because splitting an empty text would yield a list with one empty
    // entry instead of an empty list.
    if (parser.isSet(levels))
        columns.levels = parser.value(levels).split(u',');
    const bool wide = parser.isSet(x) || parser.isSet(y);
    const bool grouped = parser.isSet(group) || parser.isSet(value) || parser.isSet(levels);
    if (wide || grouped) {
        const bool batch = command.action_ == Action::Report ||
                           command.action_ == Action::Summary || command.action_ == Action::Plot;
        // Naming columns by --x and --y needs both and none of the group options; otherwise both
        // --group and --value are needed. With "--x 1 --y 2 --group 3" both layouts are set, so
        // this is false. --levels alone counts as grouped and fails for want of its columns.
        const bool pairs = wide ? columns.x.size() && columns.y.size() && !grouped
                                : columns.group.size() && columns.value.size();
        const bool levelPair = !parser.isSet(levels) || columns.levels.size() == 2;
        // This can overrule an action already accepted, leaving its other fields filled. The
        // window never takes column options, so "a.csv --x 1 --y 2" without a batch option is a
        // usage error.
        if (!batch || !pairs || !levelPair || !TwoColumnText::IsTextFileName(command.dataFile_))
            command.action_ = Action::UsageError;
    }
    return command;
}

QByteArray CommandLine::ConfidenceLine(bool japanese, const QString &value)
{
    // Both languages share this start, which quotes the value exactly as the user gave it. The
    // line has no line end, so the caller adds one.
    const QByteArray given = "ttest: --confidence " + value.toUtf8() + ": ";
    if (japanese)
        return given + "C は 0 より大きく 1 より小さい数で、小数点は「.」です（0.95 など）";
    return given + "C must lie strictly between 0 and 1, written with a full stop (0.95)";
}

// Each text is one raw string, so its line breaks and spaces are printed as they stand. The limits
// and defaults in them are typed by hand: changing DefaultConfidence or the limit of 1000000 in
// Parse means editing both languages here.
QByteArray CommandLine::HelpText(bool japanese)
{
    if (japanese)
        return R"(使い方: ttest [データファイル]
        ttest --report データファイル 結果ファイル
        ttest --summary データファイル [--format text|json|apa] [--confidence C] [--resamples N] [--seed S] [--paired]
        ttest --plot データファイル 画像ファイル [--paired] [図の選択]

独立な2標本のスチューデントの t 検定（等分散）の計算機です。

  ttest                     ウィンドウを開きます。
  ttest データファイル      ウィンドウを開き、データファイルを「読出」と同じく読み出します。
  ttest 表.csv | 表.tsv     ウィンドウを開き、2 列の表（カンマ、セミコロンまたはタブ区切り）を
                            X と Y のシートに読み込みます。見出しの行は変数名になります。
  ttest --report データファイル 結果ファイル
                            ウィンドウを開かずに、データファイルの計算結果を
                            「計算」と同じ内容で結果ファイルに書き出します。
                            結果ファイルを - にすると標準出力に書き出します。
  ttest --summary データファイル [--format text|json|apa] [--confidence C] [--resamples N] [--seed S]
                            ウィンドウを開かずに、データファイルの推定値
                            （p 値、信頼区間、ウェルチの検定、効果量、前提の
                            確認、順位和検定、ブートストラップ、並べ替え検定、
                            ベイズ因子）を標準出力に書き出します。text は端末
                            向けの要約、json は UTF-8 の JSON、apa は論文に
                            引く APA 形式の一行です。C は信頼
                            係数で、0 より大きく 1 より小さい数（既定 0.95）
                            です。N はブートストラップと並べ替え検定の回数
                            （1～1000000、既定 5000）、S はその乱数の種
                            （既定 20090401）です。
                            --paired は対応のある 2 標本として、X の i 行目と
                            Y の i 行目を組にし、対応のある t 検定と符号付き
                            順位検定を書き出します（片方だけに値のある行は
                            除き、その数を示します）。
  ttest --plot データファイル 画像ファイル [--paired] [図の選択]
                            ウィンドウを開かずに、データファイルの結果の図を
                            画像ファイルに描きます。形式は名前の拡張子で
                            決まります（.png、.svg、.pdf）。--paired では
                            組ごとの線と差の図を描きます。図の選択:
                            --size 幅x高さ（PNG はピクセル、SVG と PDF は mm）、
                            --font-size ポイント、--axis-title 値の軸の題、
                            --labels ja|en（図の言葉）、--interval student|welch
                            （差の区間）、--confidence C。
  --x 列 --y 列, --group 列 --value 列 [--levels A,B]
                            データファイルが .csv か .tsv の表のとき、X と Y に
                            する二つの列、または群の列と値の列（と X、Y の群）を
                            見出しか 1 からの番号で選びます。読み方が一つに
                            決まらない表では必要です。
  -h, --help                この説明を表示します。
  -v, --version             版を表示します。

--report、--summary と --plot の終了コード: 0 書き出しました。1 失敗しました
（そのファイルの名前と、ウィンドウと同じメッセージを標準エラー出力に表示します）。
2 引数の誤りです。
)";
    // Reached when Japanese is not asked for. An option added to Parse needs its entry in this
    // text and in the one above, as nothing ties them to the parser.
    return R"(Usage: ttest [DATAFILE]
       ttest --report DATAFILE REPORTFILE
       ttest --summary DATAFILE [--format text|json|apa] [--confidence C] [--resamples N] [--seed S] [--paired]
       ttest --plot DATAFILE PICTUREFILE [--paired] [PICTURE OPTIONS]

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
  ttest --summary DATAFILE [--format text|json|apa] [--confidence C] [--resamples N] [--seed S]
                            writes the estimates of DATAFILE (p-values,
                            confidence intervals, Welch's test, effect sizes,
                            assumption checks, the rank-sum test, the
                            bootstrap, the permutation test, the Bayes factor)
                            to standard output without a window: text is a
                            summary for the terminal, json one JSON object in
                            UTF-8, apa the line to quote in APA style. C is the confidence level, strictly between
                            0 and 1 (0.95 by default). N is the number of
                            resamples of the bootstrap and the permutation
                            test (1 to 1000000, 5000 by default), S their
                            seed (20090401 by default).
                            --paired pairs row i of X with row i of Y and
                            writes the paired t test and the signed-rank test
                            instead (rows with a value on one side only are
                            left out and counted).
  ttest --plot DATAFILE PICTUREFILE [--paired] [PICTURE OPTIONS]
                            draws the results picture of DATAFILE into
                            PICTUREFILE without a window, as PNG, SVG or PDF
                            by its suffix (.png, .svg, .pdf); with --paired,
                            the pairs and their differences. Options:
                            --size WxH (pixels for PNG, millimetres for SVG
                            and PDF), --font-size PT, --axis-title TEXT,
                            --labels ja|en, --interval student|welch (of the
                            difference), --confidence C.
  --x COLUMN --y COLUMN, --group COLUMN --value COLUMN [--levels A,B]
                            for a .csv or .tsv DATAFILE, the two value columns,
                            or the group and value columns (and the groups of
                            X and Y), by header or by number from 1; needed
                            where the file's layout is in doubt.
  -h, --help                shows this help.
  -v, --version             shows the version.

Exit status of --report, --summary and --plot: 0 the output is written; 1 the
run failed (the file concerned and the window's message on standard error); 2 a
usage error.
)";
}

// The pieces are adjacent literals joined into one line, so each piece but the last must end with
// its own space or the words would run together.
QByteArray CommandLine::UsageLine(bool japanese)
{
    if (japanese)
        return "使い方: ttest [データファイル] | ttest --report データファイル 結果ファイル | "
               "ttest --summary データファイル [--format text|json|apa] [--confidence C] "
               "[--resamples N] [--seed S] [--paired] | "
               "ttest --plot データファイル 画像ファイル [--paired] [図の選択] | ttest --help";
    return "Usage: ttest [DATAFILE] | ttest --report DATAFILE REPORTFILE | "
           "ttest --summary DATAFILE [--format text|json|apa] [--confidence C] [--resamples N] "
           "[--seed S] [--paired] | "
           "ttest --plot DATAFILE PICTUREFILE [--paired] [PICTURE OPTIONS] | ttest --help";
}

QByteArray CommandLine::VersionLine()
{
    // The version is joined to the name at compile time, which requires TTEST_VERSION to be a
    // quoted string literal and not a bare number.
    return QByteArrayLiteral("ttest " TTEST_VERSION);
}
