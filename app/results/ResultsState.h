#pragma once

#include "app/picture/PictureData.h"
#include "estimation/Estimates.h"
#include "estimation/PairedFigures.h"

#include <QByteArray>

#include <optional>

// A value text that is not a number, as the results window names it: the
// sheet and row 計算 would stop at, and 計算's message for it.
struct InvalidValue
{
    bool inX = true;
    int row = 1;
    QByteArray message; // CP932
};

// What the results window shows of the data at one moment: the figures and
// the picture, or the first value that is not a number, or the failure that
// stopped the update (as the default error box words it, CP932).
struct ResultsState
{
    std::optional<InvalidValue> invalid;
    QByteArray failure;
    QByteArray nameX, nameY; // CP932, as the name boxes hold them
    Estimates estimates;     // paired: of the kept pairs' values
    // Paired samples (row i of X with row i of Y): their figures; the
    // picture is then the pairs'.
    std::optional<PairedEstimates> paired;
    // The rank-sum test, the resampling and the Bayes factor are in the
    // estimates of two samples apart: they come as a second step (LiveResults).
    bool withAlternatives = false;
    PictureData picture;
    char decimalMark = '.';
};
