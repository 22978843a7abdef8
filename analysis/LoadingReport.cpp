/*
 * Writes a report while its data is still being read, passing formed lines from the converting
 * threads to one writer in row order. rows() stores each batch's bytes under a key, inOrder()
 * takes them out in sequence and queues them, and drain() writes the queue on a worker that ends
 * when the queue is empty and is started again on need. Line buffers go round through spare_. A
 * failure sets stopped_ and is held until finish(), which comes after both samples have ended.
 */
#include "analysis/LoadingReport.h"

#include "analysis/ReportParts.h"
#include "textio/LineFile.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

LoadingReport::LoadingReport(LineFile &report, char decimalMark)
    : report_(report), decimalMark_(decimalMark)
{
}

LoadingReport::~LoadingReport() = default;

int64_t LoadingReport::keyOf(int sample, int32_t first)
{
    // The sample lies above the 32 bits of the row, so the keys of X and Y cannot meet: row 1 of Y
    // gives 4294967297.
    return (static_cast<int64_t>(sample) << 32) + first;
}

void LoadingReport::stop(std::exception_ptr failure)
{
    stopped_ = true;
    // The first failure stays, so a later one cannot hide the cause that finish() raises.
    if (!failure_)
        failure_ = std::move(failure);
}

void LoadingReport::begin(int sample, QByteArrayView name)
{
    // The heading is written on the loading thread, so the queue must be written out first;
    // otherwise Y's heading could land among X's lines.
    awaitWriter();
    if (stopped_)
        return;
    try {
        WriteDataHeading(report_, sample, name);
    } catch (...) {
        stop(std::current_exception());
    }
}

void LoadingReport::rows(int sample, int32_t first, LineBatch texts, const SampleValues &values)
{
    const size_t need = texts.size() * static_cast<size_t>(DataLineCapacity);
    Lines lines;
    try {
        {
            // The lock covers just the exchange of buffers; the lines are formed outside it, so
            // that batches can be formed in parallel.
            const std::lock_guard lock(mutex_);
            if (!spare_.empty()) {
                lines = std::move(spare_.back());
                spare_.pop_back();
            }
        }
        if (lines.capacity < need) {
            lines.bytes = std::make_unique_for_overwrite<char[]>(need);
            lines.capacity = need;
        }
        lines.length = FormatDataLines(sample, values, first, static_cast<int32_t>(texts.size()),
                                       texts, decimalMark_, lines.bytes.get());
        const std::lock_guard lock(mutex_);
        formed_.emplace(keyOf(sample, first), std::move(lines));
    } catch (const std::bad_alloc &) {
        // The batch is left out, and the writing stops there for this failure.
        const std::lock_guard lock(mutex_);
        if (!formingFailure_)
            formingFailure_ = std::current_exception();
    }
}

void LoadingReport::inOrder(int sample, int32_t first, int32_t)
{
    Lines lines;
    bool formed = false;
    bool startWriter = false;
    bool waitForWriter = false;
    {
        const std::lock_guard lock(mutex_);
        const auto found = formed_.find(keyOf(sample, first));
        if (found != formed_.end()) {
            lines = std::move(found->second);
            formed_.erase(found);
            formed = true;
        }
        // A forming failure counts only once its gap is reached in row order, so the batches
        // before it are still queued for writing.
        if (!formed && !stopped_ && formingFailure_)
            stop(formingFailure_);
        if (writeFailure_)
            stop(writeFailure_);
        // A batch left out holds an invalid value (or lacked the memory): the
        // report goes no further.
        if (!formed)
            stopped_ = true;
        if (stopped_) {
            if (lines.bytes)
                spare_.push_back(std::move(lines));
            return;
        }
        queuedBytes_ += lines.length;
        queued_.push_back(std::move(lines));
        // drain() clears draining_ under the same lock in which it finds the queue empty, so lines
        // queued here are either seen by the running writer or start a new one.
        startWriter = !draining_;
        draining_ = true;
        waitForWriter = queuedBytes_ > WriteAhead;
    }
    if (startWriter) {
        if (writer_)
            writer_->wait(); // it has written all and is ending
        writer_.emplace([this] { drain(); });
    }
    // Done with mutex_ released: drain() needs it to make progress, and awaitWriter() locks it as
    // well.
    if (waitForWriter)
        awaitWriter();
}

void LoadingReport::drain()
{
    for (;;) {
        Lines lines;
        bool write = false;
        {
            const std::lock_guard lock(mutex_);
            if (queued_.empty()) {
                draining_ = false;
                return;
            }
            lines = std::move(queued_.front());
            queued_.pop_front();
            // After a failed write the queue is still emptied, just without writing, so
            // queuedBytes_ falls and the buffers return to spare_.
            write = !writeFailure_;
        }
        std::exception_ptr failure;
        if (write) {
            try {
                WriteFormattedLines(report_, QByteArrayView(lines.bytes.get(), lines.length));
            } catch (...) {
                failure = std::current_exception();
            }
        }
        const std::lock_guard lock(mutex_);
        queuedBytes_ -= lines.length;
        if (failure && !writeFailure_)
            writeFailure_ = failure;
        spare_.push_back(std::move(lines));
    }
}

void LoadingReport::awaitWriter()
{
    if (writer_)
        writer_->wait();
    writer_.reset();
    const std::lock_guard lock(mutex_);
    if (writeFailure_)
        stop(writeFailure_);
}

void LoadingReport::end(int sample, const SampleValues &values, bool valid)
{
    if (!valid || stopped_)
        return;
    // Element 0 of values is not a row: {_, 1, 2} has size 3 and gives n = 2.
    const auto n = static_cast<int32_t>(values.size()) - 1;
    // The work reads values by reference on another thread, so the samples must stay in place and
    // unchanged until it is done.
    statistics_[sample].emplace(
        [this, sample, n, &values] { basic_[sample] = ComputeSampleBasic(values, n); });
}

void LoadingReport::finish(const DataFileSamples &samples)
{
    awaitWriter();
    // The workers fill basic_, so it is read only after these waits.
    for (std::optional<BackgroundWork> &work : statistics_)
        if (work)
            work->wait();
    if (failure_)
        std::rethrow_exception(failure_);
    if (stopped_ || !statistics_[0] || !statistics_[1])
        throw std::logic_error("the report's load met an invalid value");
    const auto nx = static_cast<int32_t>(samples.valuesX.size()) - 1;
    const auto ny = static_cast<int32_t>(samples.valuesY.size()) - 1;
    WriteReportEnd(report_, basic_[0], basic_[1], nx, ny, decimalMark_);
}
