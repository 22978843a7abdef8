#include "analysis/DataFileSamples.h"

#include "analysis/TextToReal.h"
#include "sheets/SampleSheet.h"
#include "textio/SystemErrors.h"

#include <atomic>
#include <exception>
#include <limits>
#include <mutex>
#include <new>
#include <stdexcept>

namespace {

// Where a row stands in the order collection meets the rows: X's before Y's.
int64_t orderOf(int sample, int32_t row)
{
    return (static_cast<int64_t>(sample) << 32) + row;
}

// The first invalid row met so far, found by batches on several threads.
class FirstInvalid
{
public:
    // Whether a row at order may still be the first invalid one.
    bool before(int64_t order) const { return order < first_.load(std::memory_order_relaxed); }

    void offer(int64_t order, int32_t row, QByteArrayView text)
    {
        const std::lock_guard lock(mutex_);
        if (order >= first_.load(std::memory_order_relaxed))
            return;
        first_.store(order, std::memory_order_relaxed);
        message_ = InvalidValueMessage(row, text);
    }

    bool found() const { return first_.load() != None; }
    std::optional<QByteArray> message() const
    {
        if (!found())
            return std::nullopt;
        return message_;
    }

private:
    static constexpr int64_t None = std::numeric_limits<int64_t>::max();
    std::atomic<int64_t> first_{None};
    std::mutex mutex_;
    QByteArray message_;
};

class Loader
{
public:
    Loader(LineFile &file, char decimalMark, SampleLinesSink *sink)
        : file_(file), decimalMark_(decimalMark), sink_(sink)
    {
    }

    void readSample(int sample, QByteArray &name, SampleValues &values)
    {
        name = ReadTextLine(file_);
        const int32_t count = ReadIntegerLine(file_);
        // The sheet's own limit, refused before any room is made for the rows.
        if (static_cast<long long>(count) + 1 > SampleSheet::MaxRowCount)
            throw ETooManyRows(count, SampleSheet::MaxObservations);
        const int32_t n = count < 0 ? 0 : count;
        values.resize(static_cast<size_t>(n) + 1);
        if (sink_ != nullptr)
            sink_->begin(sample, name);
        // Once X holds an invalid row, Y is read but not converted.
        const bool convert = !invalid_.found();
        ReadTextLines(
            file_, n,
            [&](qsizetype first, LineBatch texts) {
                take(sample, static_cast<int32_t>(first) + 1, texts, values, convert);
            },
            [&](qsizetype first, qsizetype size) {
                if (sink_ != nullptr)
                    sink_->inOrder(sample, static_cast<int32_t>(first) + 1,
                                   static_cast<int32_t>(size));
            });
        if (sink_ != nullptr)
            sink_->end(sample, values, !invalid_.found());
    }

    std::optional<QByteArray> invalid() const { return invalid_.message(); }

private:
    // Rows first, first + 1, … of the sample, from their texts.
    void take(int sample, int32_t first, LineBatch texts, SampleValues &values, bool convert)
    {
        // A text longer than the read buffer comes in a batch of its own; a
        // sheet's cell could not hold one of 4 GiB, so neither is it loaded.
        if (texts.size() == 1 &&
            static_cast<unsigned long long>(texts[0].size()) > std::numeric_limits<uint32_t>::max())
            throw std::length_error("a value text must be shorter than 4 GiB");
        if (!convert || !invalid_.before(orderOf(sample, first)))
            return;
        for (size_t i = 0; i < texts.size(); ++i) {
            const int32_t row = first + static_cast<int32_t>(i);
            try {
                values.set(static_cast<size_t>(row), TextToReal(texts[i], decimalMark_));
            } catch (const std::exception &) {
                // Whatever stopped the row, it is that row the user is told of.
                invalid_.offer(orderOf(sample, row), row, texts[i]);
                return;
            }
        }
        if (sink_ != nullptr && invalid_.before(orderOf(sample, first)))
            sink_->rows(sample, first, texts, values);
    }

    LineFile &file_;
    char decimalMark_;
    SampleLinesSink *sink_;
    FirstInvalid invalid_;
};

} // namespace

void LoadDataFileSamples(LineFile &file, char decimalMark, DataFileSamples &samples,
                         SampleLinesSink *sink)
{
    OpenForReading(file);
    Loader loader(file, decimalMark, sink);
    try {
        loader.readSample(0, samples.nameX, samples.valuesX);
        loader.readSample(1, samples.nameY, samples.valuesY);
    } catch (const std::bad_alloc &) {
        throw EOutOfMemory(EOutOfMemory::During::Load);
    } catch (const std::length_error &) {
        throw EOutOfMemory(EOutOfMemory::During::Load);
    }
    CloseLineFile(file);
    samples.invalid = loader.invalid();
}
