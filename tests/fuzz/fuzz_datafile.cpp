// Fuzz target: LoadDataFile over arbitrary bytes, into the sheets a new
// window starts with.
//
// Property: the load either gives exactly the names, row counts and value
// texts that the model reader (tests/common/ModelReader.h) reads by the data file's
// layout, or fails as the model says: EInOutError 106 for a count that is not
// a number, ETooManyRows for a count above the sheet's limit. Memory stays
// bounded: inputs are capped in size, and an input whose count would make
// more than RowCap rows is left out (the limit tests load such counts).

#include "tests/common/FuzzSupport.h"
#include "tests/common/ModelReader.h"

#include "datafile/DataFile.h"
#include "sheets/SampleSheet.h"
#include "textio/SystemErrors.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t SizeCap = 1 << 20;
constexpr int32_t RowCap = 1 << 12;

enum class Outcome { Loaded, NotANumber, TooManyRows, TooBigToFuzz };

struct ModelSheet
{
    std::string name;
    std::vector<std::string> values;
};

// One sheet by the layout: its name line, its count, then that many lines.
Outcome readSheet(ModelReader &reader, ModelSheet &sheet)
{
    sheet.name = reader.readTextLine();
    const std::optional<int32_t> count = reader.readIntegerLine();
    if (!count)
        return Outcome::NotANumber;
    if (*count > SampleSheet::MaxObservations)
        return Outcome::TooManyRows;
    if (*count > RowCap)
        return Outcome::TooBigToFuzz;
    for (int32_t row = 1; row <= *count; ++row)
        sheet.values.push_back(reader.readTextLine());
    return Outcome::Loaded;
}

void requireSheet(const SampleSheet &sheet, const QByteArray &name, const ModelSheet &model)
{
    require(name.toStdString() == model.name, "name differs from the model");
    require(sheet.RowCount() == static_cast<int>(model.values.size()) + 1,
            "row count differs from the model");
    require(sheet.HeaderFixed() == !model.values.empty(), "header state differs from the model");
    for (int row = 1; row < sheet.RowCount(); ++row)
        require(sheet.Value(row).toByteArray().toStdString() ==
                    model.values[static_cast<size_t>(row - 1)],
                "value differs from the model");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const MemoryFile memory("fuzz_datafile");
    if (size > SizeCap)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);

    ModelReader reader(bytes);
    ModelSheet x;
    ModelSheet y;
    Outcome expected = readSheet(reader, x);
    if (expected == Outcome::Loaded)
        expected = readSheet(reader, y);
    if (expected == Outcome::TooBigToFuzz)
        return 0;

    memory.put(bytes);
    const SampleData current;
    LineFile file;
    AssignLineFile(file, memory.path);
    try {
        const SampleData loaded = LoadDataFile(file, current);
        require(expected == Outcome::Loaded, "loaded what the model refuses");
        requireSheet(loaded.sheetX, loaded.nameX, x);
        requireSheet(loaded.sheetY, loaded.nameY, y);
    } catch (const EInOutError &error) {
        require(error.code() == 106 && expected == Outcome::NotANumber,
                "an I/O failure the model does not expect");
    } catch (const ETooManyRows &) {
        require(expected == Outcome::TooManyRows, "too many rows where the model has few");
    }
    return 0;
}
