#pragma once

#include "analysis/MessageBox.h"

#include <cstdio>
#include <cstdlib>

// The benchmarks' texts are all valid; a message means the benchmark itself
// is broken, so it is printed and the run ends.
class FailingMessageBox : public MessageBox
{
public:
    void ShowMessage(QByteArrayView text) override
    {
        std::fprintf(stderr, "unexpected message: %.*s\n", static_cast<int>(text.size()),
                     text.data());
        std::exit(1);
    }
};
