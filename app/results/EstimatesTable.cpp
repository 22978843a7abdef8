#include "app/results/EstimatesTable.h"

#include "app/picture/FigureText.h"
#include "textio/Cp932.h"
#include "textio/NumberForms.h"

#include <cmath>

namespace {

enum Column { Label, Value, Low, High, Df, P };

// The rows of a table, cell by cell, from figures.
class RowMaker
{
public:
    explicit RowMaker(char decimalMark) : mark_(decimalMark) {}

    using Row = EstimatesTable::Row;

    Row row(const QString &label) const
    {
        Row r;
        r[Label] = {label, label};
        return r;
    }
    void fixed(Row &r, int column, const Figure &value, int decimals) const
    {
        r[static_cast<size_t>(column)] = {value ? FixedText(value, decimals, mark_) : Missing,
                                          ExactText(value, mark_)};
    }
    void p(Row &r, const Figure &value) const
    {
        r[P] = {value ? PValueText(value, mark_) : Missing, ExactText(value, mark_)};
    }
    void text(Row &r, int column, const QString &shown, const QString &exact) const
    {
        r[static_cast<size_t>(column)] = {shown, exact};
    }

    static inline const QString Missing = QStringLiteral("—");

private:
    char mark_;
};

// The rows of the alternatives to the t test: the rank-sum test with the
// Hodges–Lehmann shift, the bootstrap interval, the permutation p and the
// Bayes factor; while they are still being drawn, a word that says so.
void addAlternatives(std::vector<EstimatesTable::Row> &rows, const ResultsState &state,
                     const RowMaker &make, int decimals)
{
    const Estimates &e = state.estimates;
    const RankSumEstimates &r = e.mannWhitney;
    const BootstrapEstimates &b = e.bootstrap;
    const char mark = state.decimalMark;
    const QString pending = QStringLiteral("計算中…");
    auto row = [&](const QString &label) {
        EstimatesTable::Row added = make.row(label);
        if (!state.withAlternatives)
            make.text(added, Value, pending, pending);
        return added;
    };
    auto general = [&](EstimatesTable::Row &at, const Figure &figure) {
        if (state.withAlternatives)
            make.text(at, Value,
                      figure ? QString::fromLatin1(RealToGeneralText(*figure, 4, 1, mark))
                             : RowMaker::Missing,
                      ExactText(figure, mark));
    };

    EstimatesTable::Row w =
        row(!state.withAlternatives || !r.w ? QStringLiteral("Mann–Whitney の W")
            : r.exact ? QStringLiteral("Mann–Whitney の W（正確な p）")
                      : QStringLiteral("Mann–Whitney の W（正規近似）"));
    if (state.withAlternatives) {
        make.fixed(w, Value, r.w, 1);
        make.p(w, r.pTwoSided);
    }
    rows.push_back(w);
    EstimatesTable::Row shift = row(QStringLiteral("Hodges–Lehmann の差 X − Y"));
    if (state.withAlternatives) {
        make.fixed(shift, Value, r.hlEstimate, decimals);
        make.fixed(shift, Low, r.hlCiLow, decimals);
        make.fixed(shift, High, r.hlCiHigh, decimals);
    }
    rows.push_back(shift);
    EstimatesTable::Row biserial = row(QStringLiteral("順位双列相関"));
    if (state.withAlternatives)
        make.fixed(biserial, Value, r.rankBiserial, 3);
    rows.push_back(biserial);

    EstimatesTable::Row bca =
        row(QStringLiteral("平均の差の BCa（%1 回）").arg(b.settings.resamples));
    if (state.withAlternatives) {
        make.fixed(bca, Value, e.student.difference, decimals);
        make.fixed(bca, Low, b.ciLow, decimals);
        make.fixed(bca, High, b.ciHigh, decimals);
    }
    rows.push_back(bca);
    EstimatesTable::Row permutation =
        row(QStringLiteral("並べ替え検定（%1 回）").arg(e.permutation.settings.resamples));
    if (state.withAlternatives) {
        make.text(permutation, Value, QString(), QString());
        make.p(permutation, e.permutation.pTwoSided);
    }
    rows.push_back(permutation);
    EstimatesTable::Row bf10 =
        row(QStringLiteral("ベイズ因子 BF10（r = %1）").arg(FixedText(e.bayes.priorR, 3, mark)));
    general(bf10, e.bayes.bf10);
    rows.push_back(bf10);
    EstimatesTable::Row bf01 = row(QStringLiteral("ベイズ因子 BF01"));
    general(bf01, e.bayes.bf01);
    rows.push_back(bf01);
}

QString nameOf(const QByteArray &name, const char *unnamed)
{
    return name.isEmpty() ? QString::fromLatin1(unnamed) : FromCp932(name);
}

std::vector<EstimatesTable::Row> pairedRows(const ResultsState &state)
{
    const Estimates &e = state.estimates;
    const PairedTestEstimates &p = state.paired->paired;
    const SignedRankEstimates &w = state.paired->signedRank;
    const RowMaker make(state.decimalMark);
    const int decimals = ValueDecimals(e);
    std::vector<EstimatesTable::Row> rows;

    auto count = [&](const QString &label, int32_t n) {
        EstimatesTable::Row r = make.row(label);
        make.text(r, Value, QString::number(n), QString::number(n));
        rows.push_back(r);
    };
    count(QStringLiteral("組の数"), p.nPairs);
    count(QStringLiteral("除いた行（片方だけ）"), p.leftOut);
    for (const auto &[sample, name] :
         {std::pair{&e.x, nameOf(state.nameX, "X")}, std::pair{&e.y, nameOf(state.nameY, "Y")}}) {
        EstimatesTable::Row mean = make.row(name + QStringLiteral(" の平均"));
        make.fixed(mean, Value, sample->mean, decimals);
        make.fixed(mean, Low, sample->ciLow, decimals);
        make.fixed(mean, High, sample->ciHigh, decimals);
        rows.push_back(mean);
    }
    EstimatesTable::Row difference = make.row(QStringLiteral("差の平均 X − Y"));
    make.fixed(difference, Value, p.meanDifference, decimals);
    make.fixed(difference, Low, p.ciLow, decimals);
    make.fixed(difference, High, p.ciHigh, decimals);
    rows.push_back(difference);
    EstimatesTable::Row sd = make.row(QStringLiteral("差の標準偏差"));
    make.fixed(sd, Value, p.sdDifference, decimals);
    rows.push_back(sd);
    EstimatesTable::Row t = make.row(QStringLiteral("対応のある t"));
    make.fixed(t, Value, p.t, 3);
    make.fixed(t, Df, p.df, 0);
    make.p(t, p.pTwoSided);
    rows.push_back(t);
    EstimatesTable::Row dz = make.row(QStringLiteral("Cohen の d_z"));
    make.fixed(dz, Value, p.cohenDz, 3);
    make.fixed(dz, Low, p.cohenDzCiLow, 3);
    make.fixed(dz, High, p.cohenDzCiHigh, 3);
    rows.push_back(dz);
    EstimatesTable::Row r = make.row(QStringLiteral("相関係数 r"));
    make.fixed(r, Value, p.correlation, 3);
    rows.push_back(r);
    EstimatesTable::Row v = make.row(w.exact ? QStringLiteral("符号付き順位の V（正確）")
                                             : QStringLiteral("符号付き順位の V（正規近似）"));
    // V is a sum of ranks: whole, or a half where ties share them.
    make.fixed(v, Value, w.v, w.v && *w.v != std::floor(*w.v) ? 1 : 0);
    make.p(v, w.pTwoSided);
    rows.push_back(v);
    // An interval that cannot reach the table's level says the one it has.
    QString hl = QStringLiteral("擬似中央値（HL）");
    if (w.hlConfidence && std::fabs(*w.hlConfidence - e.confidence) > 1e-9L)
        hl += QStringLiteral("、") + QString::number(std::lround(*w.hlConfidence * 100)) +
              QStringLiteral("% 区間");
    EstimatesTable::Row median = make.row(hl);
    make.fixed(median, Value, w.hlEstimate, decimals);
    make.fixed(median, Low, w.hlCiLow, decimals);
    make.fixed(median, High, w.hlCiHigh, decimals);
    rows.push_back(median);
    return rows;
}

} // namespace

EstimatesTable::EstimatesTable(QObject *parent) : QAbstractTableModel(parent) {}

void EstimatesTable::Show(const ResultsState &state)
{
    const Estimates &e = state.estimates;
    confidence_ = e.confidence;
    if (state.paired) {
        replaceRows(pairedRows(state));
        return;
    }
    const RowMaker make(state.decimalMark);
    const int decimals = ValueDecimals(e);
    std::vector<Row> rows;

    const QString nameX = nameOf(state.nameX, "X");
    const QString nameY = nameOf(state.nameY, "Y");
    for (const auto &[sample, name] : {std::pair{&e.x, nameX}, std::pair{&e.y, nameY}}) {
        Row count = make.row(name + QStringLiteral(" の n"));
        make.text(count, Value, QString::number(sample->n), QString::number(sample->n));
        rows.push_back(count);
        Row mean = make.row(name + QStringLiteral(" の平均"));
        make.fixed(mean, Value, sample->mean, decimals);
        make.fixed(mean, Low, sample->ciLow, decimals);
        make.fixed(mean, High, sample->ciHigh, decimals);
        rows.push_back(mean);
        Row sd = make.row(name + QStringLiteral(" の標準偏差"));
        make.fixed(sd, Value, sample->sd, decimals);
        rows.push_back(sd);
    }

    // Rows of both samples name them by their sheets, which keeps the
    // column of labels narrow whatever the names.
    Row difference = make.row(QStringLiteral("平均の差 X − Y"));
    make.fixed(difference, Value, e.student.difference, decimals);
    make.fixed(difference, Low, e.student.ciLow, decimals);
    make.fixed(difference, High, e.student.ciHigh, decimals);
    rows.push_back(difference);

    const std::pair<const char *, const TestEstimates *> tests[] = {{"Student の t", &e.student},
                                                                    {"Welch の t", &e.welch}};
    for (const auto &[label, test] : tests) {
        Row t = make.row(QString::fromUtf8(label));
        make.fixed(t, Value, test->t, 3);
        // Student's df is a whole number; Welch's is not.
        make.fixed(t, Df, test->df, test == &e.student ? 0 : 3);
        make.p(t, test->pTwoSided);
        rows.push_back(t);
    }

    const EffectEstimates &effect = e.effect;
    Row d = make.row(QStringLiteral("Cohen の d"));
    make.fixed(d, Value, effect.cohenD, 3);
    make.fixed(d, Low, effect.cohenDCiLow, 3);
    make.fixed(d, High, effect.cohenDCiHigh, 3);
    rows.push_back(d);
    Row g = make.row(QStringLiteral("Hedges の g"));
    make.fixed(g, Value, effect.hedgesG, 3);
    make.fixed(g, Low, effect.hedgesGCiLow, 3);
    make.fixed(g, High, effect.hedgesGCiHigh, 3);
    rows.push_back(g);

    const CheckEstimates &checks = e.checks;
    Row f = make.row(QStringLiteral("F（分散の比）"));
    make.fixed(f, Value, checks.f, 3);
    if (checks.fDf1 && checks.fDf2) {
        const QString dfs = FixedText(checks.fDf1, 0, state.decimalMark) + QStringLiteral(", ") +
                            FixedText(checks.fDf2, 0, state.decimalMark);
        make.text(f, Df, dfs, dfs);
    } else {
        make.text(f, Df, RowMaker::Missing, QString());
    }
    make.p(f, checks.fP);
    rows.push_back(f);

    const std::pair<const char *, std::pair<const Figure *, const Figure *>> statistics[] = {
        {"Levene の W", {&checks.leveneW, &checks.leveneP}},
        {"Brown–Forsythe の W", {&checks.brownForsytheW, &checks.brownForsytheP}},
        {"Shapiro–Wilk の W（X）", {&checks.shapiroXW, &checks.shapiroXP}},
        {"Shapiro–Wilk の W（Y）", {&checks.shapiroYW, &checks.shapiroYP}}};
    for (const auto &[label, figures] : statistics) {
        Row w = make.row(QString::fromUtf8(label));
        make.fixed(w, Value, *figures.first, 3);
        make.p(w, *figures.second);
        rows.push_back(w);
    }

    addAlternatives(rows, state, make, decimals);
    replaceRows(std::move(rows));
}

void EstimatesTable::replaceRows(std::vector<Row> rows)
{
    if (rows.size() == rows_.size()) {
        rows_ = std::move(rows);
        emit dataChanged(index(0, 0), index(rowCount() - 1, Columns - 1));
        emit headerDataChanged(Qt::Horizontal, 0, Columns - 1);
    } else {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
}

int EstimatesTable::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int EstimatesTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Columns;
}

QVariant EstimatesTable::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Cell &cell = rows_[static_cast<size_t>(index.row())][static_cast<size_t>(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return cell.shown;
    case Qt::ToolTipRole:
        // The exact figure where the cell shows it rounded; a label whole,
        // where a narrow column cuts it.
        if (index.column() == Label)
            return cell.shown;
        if (cell.exact.isEmpty() || cell.exact == cell.shown)
            return {};
        return cell.exact;
    case Qt::TextAlignmentRole:
        return index.column() == Label ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                       : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QString EstimatesTable::header(int column) const
{
    const QString percent = QString::number(std::lround(confidence_ * 100)) + QStringLiteral("% ");
    switch (column) {
    case Label:
        return QStringLiteral("項目");
    case Value:
        return QStringLiteral("推定値");
    case Low:
        return percent + QStringLiteral("下限");
    case High:
        return percent + QStringLiteral("上限");
    case Df:
        return QStringLiteral("自由度");
    default:
        return QStringLiteral("p 値");
    }
}

QVariant EstimatesTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return header(section);
}

QString EstimatesTable::TabSeparatedText() const
{
    QStringList lines;
    QStringList headers;
    for (int c = 0; c < Columns; ++c)
        headers << header(c);
    lines << headers.join(u'\t');
    for (const Row &row : rows_) {
        QStringList cells;
        for (const Cell &cell : row)
            cells << cell.exact;
        lines << cells.join(u'\t');
    }
    return lines.join(u'\n') + u'\n';
}

QString EstimatesTable::HtmlText() const
{
    QString html = QStringLiteral("<table>\n<tr>");
    for (int c = 0; c < Columns; ++c)
        html += QStringLiteral("<th>") + header(c).toHtmlEscaped() + QStringLiteral("</th>");
    html += QStringLiteral("</tr>\n");
    for (const Row &row : rows_) {
        html += QStringLiteral("<tr>");
        for (const Cell &cell : row)
            html += QStringLiteral("<td>") + cell.exact.toHtmlEscaped() + QStringLiteral("</td>");
        html += QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</table>\n");
}
