#pragma once

#include "app/results/ResultsState.h"

#include <QAbstractTableModel>
#include <QString>

#include <array>
#include <vector>

// The estimates as a table, one figure to a cell, so that a screen reader
// goes through it cell by cell and a copy pastes as a table. Columns: 項目,
// 推定値, the interval's two ends, 自由度, p 値; rows: each sample's n, mean
// and standard deviation, the difference of the means (X − Y, or Y − X
// swapped, named by the variables) with Student's and with Welch's interval,
// Student's and Welch's t in that direction, each with its one-sided
// p-values, Cohen's d and Hedges' g in that direction, then the checks (F,
// Levene, Brown–Forsythe, Shapiro–Wilk of each sample). Cells show figures
// rounded (values in ValueForm, t to three decimals as the report, p-values
// to three and "< 0.001" below); the copies carry them as shown, the
// tooltip has the exact figure. A figure the data leave undefined shows as
// "—" and copies as nothing.
//   sleep data → row "平均の差 Ｘ変数 − Ｙ変数": "-1.580", "-3.364", "0.204"
//                row "Student の t": "-1.861", df "18", p "0.079"
// Paired samples have rows of their own: the pairs kept and the rows left
// out, each sample's mean, the mean difference X − Y with its interval and
// the differences' sd, the paired t, Cohen's d_z, the correlation, the
// signed-rank V and the Hodges–Lehmann estimate with its interval.
//   sleep data, paired → row "対応のある t": "-4.062", df "9", p "0.003"
class EstimatesTable : public QAbstractTableModel
{
public:
    static constexpr int Columns = 6;

    explicit EstimatesTable(QObject *parent = nullptr);

    // The figures of a state that has them; the rows stay, only their
    // texts change, so a reader keeps its place.
    // swapped: the difference is Y − X.
    void Show(const ResultsState &state, bool swapped = false);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The table with its header row, tab-separated, lines ended by LF,
    // the figures as shown: for a spreadsheet.
    QString TabSeparatedText() const;
    // The same as an HTML table: for a word processor.
    QString HtmlText() const;

    struct Cell
    {
        QString shown;
        QString exact; // empty for no figure
    };
    using Row = std::array<Cell, Columns>;

private:
    QString header(int column) const;
    static QString copied(const Cell &cell);
    void replaceRows(std::vector<Row> rows);

    std::vector<Row> rows_;
    long double confidence_ = 0.95L;
};
