/*
 * Turns a set of estimates into rows of ready-made text and serves them as a Qt table model, as
 * tab-separated text and as HTML. Show has RowsOf build the rows section by section, with RowMaker
 * formatting the cells, and hands them to replaceRows. After that data, TabSeparatedText and
 * HtmlText read only the stored strings, so a change of decimal mark, names or direction needs
 * another Show. The confidence level is stored beside the rows because the headers are put
 * together from it on demand.
 */
#include "app/results/EstimatesTable.h"

#include "app/cli/ConfidenceText.h"
#include "app/picture/FigureText.h"
#include "textio/Cp932.h"
#include "textio/NumberForms.h"

#include <cmath>

namespace {

// The order is that of the cells in a Row and of the columns on screen and in the copies; there
// must be as many as EstimatesTable::Columns, or the casts to an index go astray.
enum Column { Label, Value, Low, High, Df, P };

// The rows of a table, cell by cell, from figures.
class RowMaker
{
public:
    explicit RowMaker(char decimalMark) : mark_(decimalMark) {}

    using Row = EstimatesTable::Row;

    // Cells not filled afterwards stay empty strings, which show as blank. That differs from
    // Missing, which stands for a figure that belongs in the cell but is undefined.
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

    // copied compares a cell's text with this very string to leave it out of the copies, so
    // undefined figures must be written with it and not with a dash of their own.
    static inline const QString Missing = QStringLiteral("—");

private:
    char mark_;
};

// The names arrive as CP932 bytes; an empty one gives way to the plain letter, so that a label
// such as "X − Y" is never left with a gap.
QString nameOf(const QByteArray &name, const char *unnamed)
{
    return name.isEmpty() ? QString::fromLatin1(unnamed) : FromCp932(name);
}

// An undefined figure stays undefined rather than becoming zero.
Figure negated(const Figure &value)
{
    return value ? Figure(-*value) : Figure();
}

// A test's figures in the direction shown: swapped, t and the difference
// change sign, the interval's ends change places, and the one-sided
// p-values trade alternatives.
TestEstimates inDirection(const TestEstimates &test, bool swapped)
{
    if (!swapped)
        return test;
    // Starting from a copy keeps what has no direction, the df and the two-sided p. An interval
    // -3.364 to 0.204 becomes -0.204 to 3.364: with the signs changed alone, the lower limit would
    // stand above the upper.
    TestEstimates turned = test;
    turned.t = negated(test.t);
    turned.difference = negated(test.difference);
    turned.ciLow = negated(test.ciHigh);
    turned.ciHigh = negated(test.ciLow);
    turned.pLess = test.pGreater;
    turned.pGreater = test.pLess;
    return turned;
}

// The rows of the table, section by section.
class RowsOf
{
public:
    // The estimates are held by reference, so the state must outlive this object; Show uses it up
    // within one call.
    RowsOf(const ResultsState &state, bool swapped)
        : e_(state.estimates), make_(state.decimalMark), mark_(state.decimalMark),
          form_(ValueForm::Of(e_)), swapped_(swapped), nameX_(nameOf(state.nameX, "X")),
          nameY_(nameOf(state.nameY, "Y")), from_(swapped ? nameY_ : nameX_),
          subtracted_(swapped ? nameX_ : nameY_)
    {
    }

    // The section methods append here, so the order in which Show calls them is the order of the
    // rows.
    std::vector<EstimatesTable::Row> rows;

    // Each sample is described by itself, so the direction shown plays no part: X comes first even
    // when swapped.
    void samples()
    {
        for (const auto &[sample, name] : {std::pair{&e_.x, nameX_}, std::pair{&e_.y, nameY_}}) {
            Row count = make_.row(name + QStringLiteral(" の n"));
            make_.text(count, Value, QString::number(sample->n), QString::number(sample->n));
            rows.push_back(count);
            Row mean = make_.row(name + QStringLiteral(" の平均"));
            interval(mean, sample->mean, sample->ciLow, sample->ciHigh);
            rows.push_back(mean);
            Row sd = make_.row(name + QStringLiteral(" の標準偏差"));
            value(sd, Value, sample->sd);
            rows.push_back(sd);
        }
    }

    // The difference with Student's interval, then each test with its
    // one-sided p-values, all in the direction shown.
    void tests()
    {
        // Turned once here; the labels and figures below then need no further thought for the
        // direction. Both copies must live until the loop over tests ends, since its array points
        // to them.
        const TestEstimates student = inDirection(e_.student, swapped_);
        const TestEstimates welch = inDirection(e_.welch, swapped_);
        Row difference =
            make_.row(QStringLiteral("平均の差 ") + from_ + QStringLiteral(" − ") + subtracted_);
        interval(difference, student.difference, student.ciLow, student.ciHigh);
        rows.push_back(difference);
        Row welchDifference = make_.row(QStringLiteral("平均の差（Welch の区間）"));
        interval(welchDifference, welch.difference, welch.ciLow, welch.ciHigh);
        rows.push_back(welchDifference);

        const std::pair<const char *, const TestEstimates *> tests[] = {{"Student", &student},
                                                                        {"Welch", &welch}};
        for (const auto &[label, test] : tests) {
            const QString name = QString::fromLatin1(label);
            Row t = make_.row(name + QStringLiteral(" の t"));
            make_.fixed(t, Value, test->t, 3);
            // Student's df is a whole number; Welch's is not.
            make_.fixed(t, Df, test->df, test == &student ? 0 : 3);
            make_.p(t, test->pTwoSided);
            rows.push_back(t);
            // pLess goes with "from_ < subtracted_". Swapped, the label reads "Y < X" and
            // inDirection has put the old pGreater, the p-value for X > Y, in its place, so the
            // label and the figure still agree.
            for (const auto &[sign, p] : {std::pair{QStringLiteral(" < "), test->pLess},
                                          std::pair{QStringLiteral(" > "), test->pGreater}}) {
                Row oneSided = make_.row(QStringLiteral("  片側 p（") + name +
                                         QStringLiteral("）: ") + from_ + sign + subtracted_);
                make_.p(oneSided, p);
                rows.push_back(oneSided);
            }
        }
    }

    void effects()
    {
        // These figures are not a TestEstimates, so inDirection cannot turn them; it is done cell
        // by cell.
        const EffectEstimates &effect = e_.effect;
        // Standardized differences, in the direction shown as well.
        auto in = [&](const Figure &f) { return swapped_ ? negated(f) : f; };
        Row d = make_.row(QStringLiteral("Cohen の d"));
        make_.fixed(d, Value, in(effect.cohenD), 3);
        // Swapped, the limit is first taken from the other end and then negated: -1.7 to 0.1 gives
        // Low -0.1 and High 1.7. Both halves are needed, here and for every interval below that
        // uses the same pattern.
        make_.fixed(d, Low, in(swapped_ ? effect.cohenDCiHigh : effect.cohenDCiLow), 3);
        make_.fixed(d, High, in(swapped_ ? effect.cohenDCiLow : effect.cohenDCiHigh), 3);
        rows.push_back(d);
        Row g = make_.row(QStringLiteral("Hedges の g"));
        make_.fixed(g, Value, in(effect.hedgesG), 3);
        make_.fixed(g, Low, in(swapped_ ? effect.hedgesGCiHigh : effect.hedgesGCiLow), 3);
        make_.fixed(g, High, in(swapped_ ? effect.hedgesGCiLow : effect.hedgesGCiHigh), 3);
        rows.push_back(g);
    }

    void checks()
    {
        // Nothing here follows the swapped direction: the F row names its ratio X / Y in both
        // cases, and its figures are shown as they come.
        const CheckEstimates &checks = e_.checks;
        Row f = make_.row(QStringLiteral("F（分散の比 ") + nameX_ + QStringLiteral(" / ") + nameY_ +
                          QStringLiteral("）"));
        make_.fixed(f, Value, checks.f, 3);
        // The two degrees of freedom share one cell, such as "9, 9", so both must be defined.
        // Otherwise the cell shows the dash, with an empty exact text and hence no tooltip.
        if (checks.fDf1 && checks.fDf2) {
            const QString dfs = FixedText(checks.fDf1, 0, mark_) + QStringLiteral(", ") +
                                FixedText(checks.fDf2, 0, mark_);
            make_.text(f, Df, dfs, dfs);
        } else {
            make_.text(f, Df, RowMaker::Missing, QString());
        }
        make_.p(f, checks.fP);
        rows.push_back(f);

        // The four remaining checks have the same shape, a statistic and its p-value, so a new one
        // needs only an entry here. The pointers lead into the estimates, not to copies.
        const std::pair<QString, std::pair<const Figure *, const Figure *>> statistics[] = {
            {QStringLiteral("Levene の W"), {&checks.leveneW, &checks.leveneP}},
            {QStringLiteral("Brown–Forsythe の W"),
             {&checks.brownForsytheW, &checks.brownForsytheP}},
            {QStringLiteral("Shapiro–Wilk の W（") + nameX_ + QStringLiteral("）"),
             {&checks.shapiroXW, &checks.shapiroXP}},
            {QStringLiteral("Shapiro–Wilk の W（") + nameY_ + QStringLiteral("）"),
             {&checks.shapiroYW, &checks.shapiroYP}}};
        for (const auto &[label, figures] : statistics) {
            Row w = make_.row(label);
            make_.fixed(w, Value, *figures.first, 3);
            make_.p(w, *figures.second);
            rows.push_back(w);
        }
    }

    // The rank-sum test with the Hodges–Lehmann shift, the bootstrap and
    // permutation test, and the Bayes factor; until their figures arrive
    // (they come after the rest) their rows say so.
    void alternatives(const ResultsState &state)
    {
        const RankSumEstimates &r = e_.mannWhitney;
        const BootstrapEstimates &b = e_.bootstrap;
        const QString pending = QStringLiteral("計算中…");
        const bool ready = state.withAlternatives;
        // Starts a row with the waiting text in its value cell while the figures are not there.
        // The row is added in either case, so their arrival leaves the number of rows as it was
        // and replaceRows can change the texts in place.
        auto row = [&](const QString &label) {
            Row added = make_.row(label);
            if (!ready)
                make_.text(added, Value, pending, pending);
            return added;
        };
        // Bayes factors are written in general form instead of with fixed decimals, as they may be
        // very large or very small. Before the figures are ready it leaves the waiting text alone.
        auto general = [&](Row &at, const Figure &figure) {
            if (ready)
                make_.text(at, Value,
                           figure ? QString::fromLatin1(RealToGeneralText(*figure, 4, 1, mark_))
                                  : RowMaker::Missing,
                           ExactText(figure, mark_));
        };
        auto in = [&](const Figure &f) { return swapped_ ? negated(f) : f; };

        // Which kind of p was computed is known only once W is there, so until then, or with W
        // undefined, the label makes no claim.
        Row w = row(!ready || !r.w ? QStringLiteral("Mann–Whitney の W")
                    : r.exact      ? QStringLiteral("Mann–Whitney の W（正確な p）")
                                   : QStringLiteral("Mann–Whitney の W（正規近似）"));
        if (ready) {
            // W and its two-sided p are shown as they are in both directions; the shift, the
            // rank-biserial correlation and the BCa row below change sign when swapped.
            make_.fixed(w, Value, r.w, 1);
            make_.p(w, r.pTwoSided);
        }
        rows.push_back(w);
        Row shift = row(QStringLiteral("Hodges–Lehmann の差 ") + from_ + QStringLiteral(" − ") +
                        subtracted_);
        if (ready) {
            interval(shift, in(r.hlEstimate), in(swapped_ ? r.hlCiHigh : r.hlCiLow),
                     in(swapped_ ? r.hlCiLow : r.hlCiHigh));
        }
        rows.push_back(shift);
        Row biserial = row(QStringLiteral("順位双列相関"));
        if (ready)
            make_.fixed(biserial, Value, in(r.rankBiserial), 3);
        rows.push_back(biserial);

        Row bca = row(QStringLiteral("平均の差の BCa（%1 回）").arg(b.settings.resamples));
        if (ready) {
            // The estimate is the plain difference of the means, the same as in Student's row;
            // only the limits come from the bootstrap.
            interval(bca, in(e_.student.difference), in(swapped_ ? b.ciHigh : b.ciLow),
                     in(swapped_ ? b.ciLow : b.ciHigh));
        }
        rows.push_back(bca);
        Row permutation =
            row(QStringLiteral("並べ替え検定（%1 回）").arg(e_.permutation.settings.resamples));
        if (ready) {
            // This test has a p-value but no estimate, so the value cell is blank, not a dash.
            make_.text(permutation, Value, QString(), QString());
            make_.p(permutation, e_.permutation.pTwoSided);
        }
        rows.push_back(permutation);
        Row bf10 = row(
            QStringLiteral("ベイズ因子 BF10（r = %1）").arg(FixedText(e_.bayes.priorR, 3, mark_)));
        general(bf10, e_.bayes.bf10);
        rows.push_back(bf10);
        Row bf01 = row(QStringLiteral("ベイズ因子 BF01"));
        general(bf01, e_.bayes.bf01);
        rows.push_back(bf01);
    }

    // Paired samples: the pairs kept and the rows left out, each sample's
    // mean, the mean difference with its interval, the paired t, d_z, the
    // correlation, the signed-rank V and the Hodges–Lehmann estimate.
    void paired(const PairedEstimates &figures)
    {
        // The swapped flag is not consulted here: the difference is X − Y, as its label says,
        // whatever direction was asked for.
        const PairedTestEstimates &p = figures.paired;
        const SignedRankEstimates &w = figures.signedRank;
        auto count = [&](const QString &label, int32_t n) {
            Row r = make_.row(label);
            make_.text(r, Value, QString::number(n), QString::number(n));
            rows.push_back(r);
        };
        count(QStringLiteral("組の数"), p.nPairs);
        count(QStringLiteral("除いた行（片方だけ）"), p.leftOut);
        // The limits shown are each sample's own interval, not the interval of the difference,
        // which has its row below.
        for (const auto &[sample, name] : {std::pair{&e_.x, nameX_}, std::pair{&e_.y, nameY_}}) {
            Row mean = make_.row(name + QStringLiteral(" の平均"));
            interval(mean, sample->mean, sample->ciLow, sample->ciHigh);
            rows.push_back(mean);
        }
        Row difference = make_.row(QStringLiteral("差の平均 X − Y"));
        interval(difference, p.meanDifference, p.ciLow, p.ciHigh);
        rows.push_back(difference);
        Row sd = make_.row(QStringLiteral("差の標準偏差"));
        value(sd, Value, p.sdDifference);
        rows.push_back(sd);
        Row t = make_.row(QStringLiteral("対応のある t"));
        make_.fixed(t, Value, p.t, 3);
        make_.fixed(t, Df, p.df, 0);
        make_.p(t, p.pTwoSided);
        rows.push_back(t);
        Row dz = make_.row(QStringLiteral("Cohen の d_z"));
        make_.fixed(dz, Value, p.cohenDz, 3);
        make_.fixed(dz, Low, p.cohenDzCiLow, 3);
        make_.fixed(dz, High, p.cohenDzCiHigh, 3);
        rows.push_back(dz);
        Row r = make_.row(QStringLiteral("相関係数 r"));
        make_.fixed(r, Value, p.correlation, 3);
        rows.push_back(r);
        Row v = make_.row(w.exact ? QStringLiteral("符号付き順位の V（正確）")
                                  : QStringLiteral("符号付き順位の V（正規近似）"));
        // V is a sum of ranks: whole, or a half where ties share them.
        make_.fixed(v, Value, w.v, w.v && *w.v != std::floor(*w.v) ? 1 : 0);
        make_.p(v, w.pTwoSided);
        rows.push_back(v);
        // An interval that cannot reach the table's level says the one it has.
        QString hl = QStringLiteral("擬似中央値（HL）");
        // The tolerance keeps rounding in the last digits from counting as another level. With
        // 0.9375 reached against 0.95 asked, the label gains "94% 区間", as the percentage is
        // rounded to a whole number; without it the column header would claim 95% for these
        // limits.
        if (w.hlConfidence && std::fabs(*w.hlConfidence - e_.confidence) > 1e-9L)
            hl += QStringLiteral("、") + QString::number(std::lround(*w.hlConfidence * 100)) +
                  QStringLiteral("% 区間");
        Row median = make_.row(hl);
        interval(median, w.hlEstimate, w.hlCiLow, w.hlCiHigh);
        rows.push_back(median);
    }

private:
    using Row = EstimatesTable::Row;

    // One form_, derived from all the estimates, serves each figure in the values' units, so that
    // means, limits and standard deviations are written alike.
    void value(Row &r, int column, const Figure &figure) const
    {
        make_.text(r, column, figure ? form_.Text(figure, mark_) : RowMaker::Missing,
                   ExactText(figure, mark_));
    }

    // An estimate and its interval's limits, in the values' units.
    void interval(Row &r, const Figure &estimate, const Figure &low, const Figure &high) const
    {
        value(r, Value, estimate);
        value(r, Low, low);
        value(r, High, high);
    }

    // Members are initialized in the order declared, whatever the constructor's list says: form_
    // reads e_, and from_ and subtracted_ read nameX_ and nameY_, so those must stay ahead of
    // them.
    const Estimates &e_;
    const RowMaker make_;
    char mark_;
    ValueForm form_;
    bool swapped_;
    QString nameX_, nameY_, from_, subtracted_;
};

} // namespace

EstimatesTable::EstimatesTable(QObject *parent) : QAbstractTableModel(parent) {}

void EstimatesTable::Show(const ResultsState &state, bool swapped)
{
    // Set before the rows are replaced, because the signals sent there make views ask for the
    // headers, which are built from this level.
    confidence_ = state.estimates.confidence;
    RowsOf made(state, swapped);
    // A paired state shows its 11 rows in place of the 28 for two independent samples, never both.
    if (state.paired) {
        made.paired(*state.paired);
    } else {
        made.samples();
        made.tests();
        made.effects();
        made.checks();
        made.alternatives(state);
    }
    replaceRows(std::move(made.rows));
}

void EstimatesTable::replaceRows(std::vector<Row> rows)
{
    // The same count is taken to mean the same kind of table, so selection and current cell
    // survive. Going between paired and unpaired changes the count and takes the reset, which
    // drops them.
    if (rows.size() == rows_.size()) {
        rows_ = std::move(rows);
        emit dataChanged(index(0, 0), index(rowCount() - 1, Columns - 1));
        // The limits' headers carry the confidence level, which may have changed along with the
        // figures.
        emit headerDataChanged(Qt::Horizontal, 0, Columns - 1);
    } else {
        // The rows must change between the two calls, since views drop their old indexes at the
        // first and read the new count after the second.
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
}

int EstimatesTable::rowCount(const QModelIndex &parent) const
{
    // A table has no rows below a cell; only the invalid root index has any. columnCount follows
    // the same rule.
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
    // Row and column are not checked against the bounds, so an index must come from this model and
    // from its present rows.
    const Cell &cell = rows_[static_cast<size_t>(index.row())][static_cast<size_t>(index.column())];
    switch (role) {
    case Qt::DisplayRole:
        return cell.shown;
    case Qt::ToolTipRole:
        // The exact figure where the cell shows it rounded; a label whole,
        // where a narrow column cuts it.
        if (index.column() == Label)
            return cell.shown;
        // No tooltip where it would add nothing: for blank cells, undefined figures with no exact
        // text, and counts such as n, whose two texts are the same.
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
    // The percentage goes into the two limit columns alone, as in "95% 下限" for 0.95.
    const QString percent = ConfidenceText::Percent(confidence_) + QStringLiteral("% ");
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
    // Stands for P, the one column left, and gives the function a result on every path.
    default:
        return QStringLiteral("p 値");
    }
}

QVariant EstimatesTable::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The vertical header gets no text, because each row is already named by its label cell.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return header(section);
}

QString EstimatesTable::copied(const Cell &cell)
{
    // Only the text is dropped, not the cell: the empty string still takes its place between tabs
    // or td tags, so later columns do not move to the left.
    return cell.shown == RowMaker::Missing ? QString() : cell.shown;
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
            cells << copied(cell);
        lines << cells.join(u'\t');
    }
    // join puts line ends only between the lines; the last one gets its own here.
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
        // Escaping is needed even for plain names, since the one-sided rows hold " < " in their
        // labels: "X < Y" has to be written as "X &lt; Y" or it could be read as the start of a
        // tag.
        for (const Cell &cell : row)
            html += QStringLiteral("<td>") + copied(cell).toHtmlEscaped() + QStringLiteral("</td>");
        html += QStringLiteral("</tr>\n");
    }
    return html + QStringLiteral("</table>\n");
}
