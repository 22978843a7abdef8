#pragma once

#include "analysis/SampleCollection.h"
#include "textio/LineFile.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>

// The two samples of a data file as the batch forms take them: read by the
// data file's layout as 読出 reads it (LoadDataFile) and converted as 計算
// converts the sheets (CollectSamples), in one pass straight from the read
// blocks, with no sheet made. The values and every failure, message and
// order, are the ones that load and that collection give.
struct DataFileSamples
{
    QByteArray nameX;
    QByteArray nameY;
    // A text file's value column header read as groups and values
    // (SampleData::valueTitle); a data file has none.
    QByteArray valueTitle;
    SampleValues valuesX; // {_, x_1, …, x_nx}
    SampleValues valuesY;
    // The message for the first row whose text is not a number, X's rows
    // before Y's, as collection words it; the values from that row on are
    // not relied upon (Y's are not converted at all when the row is in X).
    std::optional<QByteArray> invalid;
};

// What a load hands on of each sample while it reads it, so that a report
// can be written as the file is read. Sample 0 is X, 1 is Y.
class SampleLinesSink
{
public:
    virtual ~SampleLinesSink() = default;
    // On the loading thread, once the sample's name and count are read:
    // rows 1 … count come next.
    virtual void begin(int sample, QByteArrayView name) = 0;
    // On any thread, several at once: rows first … first + size − 1 of the
    // sample, all numbers, their values already stored, with their texts
    // (views valid until it returns). A batch that holds an invalid text is
    // never handed on, nor is one taken after that text was met: the report
    // fails there, and inOrder meets the batch left out.
    virtual void rows(int sample, int32_t first, LineBatch texts, const SampleValues &values) = 0;
    // On the loading thread, batch after batch in the order of the rows,
    // once rows() of that batch has returned or the batch was left out;
    // every row of the sample comes in exactly one batch.
    virtual void inOrder(int sample, int32_t first, int32_t size) = 0;
    // On the loading thread: every row of the sample is read; valid when
    // every value of it (and of X, for Y) is a number.
    virtual void end(int sample, const SampleValues &values, bool valid) = 0;
};

// Loads the data file assigned to file (not yet open) into samples (new, and
// in its place for the sink's whole run) and closes it.
//   "Ｘ変数" "2" "1" "2" "Ｙ変数" "1" "3" → names, valuesX {_, 1, 2}, valuesY {_, 3}
//   row 2 of X holding abc              → invalid "Error ===>  Cells[1,2] = abc"
//   a count of 0 or less                → that sample empty, {_}
// Throws as LoadDataFile does: EInOutError (a missing file 2, a count that
// is not a number 106, a failed read), ETooManyRows for a count above
// SampleSheet::MaxObservations, EOutOfMemory (During::Load).
void LoadDataFileSamples(LineFile &file, char decimalMark, DataFileSamples &samples,
                         SampleLinesSink *sink = nullptr);
