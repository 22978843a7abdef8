#pragma once

#include "analysis/DataFileSamples.h"
#include "analysis/Statistics.h"
#include "threads/BackgroundWork.h"

#include <QByteArrayView>

#include <cstdint>
#include <deque>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class LineFile;

// The results report written while its data file is read: given to
// LoadDataFileSamples as its sink, it forms each batch of data lines on the
// thread that converted it, straight from the texts read (a text already the
// value's general form is copied), and a worker writes them in order while
// the load reads and converts on (at most WriteAhead bytes of lines wait for
// it, so the memory stays bounded); each sample's statistics run on a worker
// once its rows are in. The bytes are those of WriteResultsReport.
//
// A failing write stops the writing there; the failure waits for finish, so
// that a load that fails (or meets an invalid value) is still the one
// failure told, as it is when the load comes first. A report whose load
// fails is to be abandoned (its LineFile destroyed unclosed).
class LoadingReport final : public SampleLinesSink
{
public:
    // report: open for writing, nothing written yet.
    LoadingReport(LineFile &report, char decimalMark);
    ~LoadingReport() override;
    LoadingReport(const LoadingReport &) = delete;
    LoadingReport &operator=(const LoadingReport &) = delete;

    void begin(int sample, QByteArrayView name) override;
    void rows(int sample, int32_t first, LineBatch texts, const SampleValues &values) override;
    void inOrder(int sample, int32_t first, int32_t size) override;
    void end(int sample, const SampleValues &values, bool valid) override;

    // After a load whose values are all numbers: raises the failure that
    // stopped the writing, if one did, else writes the statistics and the t
    // line (WriteReportEnd), raising as they fail. The file stays open.
    void finish(const DataFileSamples &samples);

    // The most bytes of formed lines that wait for the writer before the
    // load waits for it.
    static constexpr qsizetype WriteAhead = 8 * 1024 * 1024;

private:
    struct Lines
    {
        std::unique_ptr<char[]> bytes;
        size_t capacity = 0;
        qsizetype length = 0;
    };
    static int64_t keyOf(int sample, int32_t first);
    void stop(std::exception_ptr failure);
    // On the writer: writes what is queued, in order, until nothing is.
    void drain();
    // Waits until the writer has written all that is queued, then takes its
    // failure, if any.
    void awaitWriter();

    LineFile &report_;
    char decimalMark_;
    bool stopped_ = false; // the loading thread's: nothing more is written
    std::exception_ptr failure_;
    std::mutex mutex_;                // over what follows, down to statistics_
    std::map<int64_t, Lines> formed_; // by keyOf(sample, first row)
    std::vector<Lines> spare_;
    std::exception_ptr formingFailure_;
    std::deque<Lines> queued_; // for the writer, in order
    qsizetype queuedBytes_ = 0;
    bool draining_ = false; // a writer runs, and will write what is queued
    std::exception_ptr writeFailure_;
    SampleBasic basic_[2];
    std::optional<BackgroundWork> statistics_[2];
    std::optional<BackgroundWork> writer_; // last: it goes first
};
