#pragma once

#include <QByteArray>

// Which columns of a block of rows (TextTable) go to the sheets, and how:
// - Wide: column x holds the values of X, column y those of Y.
// - Long: column group names each row's group and column value holds its
//   value; the rows of group levelX go to X, those of levelY to Y.
// header: the first row holds the columns' names rather than data.
//   {Wide, header, x 1, y 2}                  "ID,前,後" → X 前, Y 後
//   {Long, header, group 1, value 2, "A", "B"} "ID,群,値" → X the values of A
struct ColumnChoice
{
    enum class Layout { Wide, Long };
    Layout layout = Layout::Wide;
    bool header = false;
    int x = 0;
    int y = 1;
    int group = 0;
    int value = 1;
    QByteArray levelX;
    QByteArray levelY;

    bool operator==(const ColumnChoice &other) const = default;
};
