// The load of the batch forms alone, as a whole process: the data file read
// straight into values (LoadDataFileSamples) as ttest --report, --summary and
// --plot read it, then an exit without teardown, as theirs. Timed beside
// ttest --summary or --plot of the same file, the ratio is what their own
// work costs above the load.
//
//   bench_batch_load DATAFILE

#include "analysis/DataFileSamples.h"
#include "textio/LineFile.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_batch_load DATAFILE\n");
        return 2;
    }
    try {
        LineFile file;
        AssignLineFile(file, QString::fromLocal8Bit(argv[1]));
        DataFileSamples samples;
        LoadDataFileSamples(file, '.', samples);
        if (samples.invalid) {
            std::fprintf(stderr, "bench_batch_load: a value is not a number\n");
            std::_Exit(1);
        }
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "bench_batch_load: %s\n", failure.what());
        std::_Exit(1);
    }
    std::_Exit(0);
}
