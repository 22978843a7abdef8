#pragma once

#include "app/picture/PictureData.h"
#include "app/picture/PictureStyle.h"

class EstimatesTable;
class QPainter;

// 「結果を印刷…」's one page: the picture across the top of the page's
// printable area, the table under it as the window shows it (header, then
// a line for each row, the label column left, the figures right), in black
// on white. The painter is begun on the page's device and in its units.
void DrawResultsPage(QPainter &painter, const PictureData &data, const EstimatesTable &table,
                     const PictureStyle &style);
