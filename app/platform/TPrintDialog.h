#pragma once

#include "app/platform/Platform.h"

// The print dialog component: shows the printer choice and the number of
// copies with its default settings. Its outcome is not consulted: on a cancel
// the printer chosen before stays current.
class TPrintDialog
{
public:
    explicit TPrintDialog(Platform &platform) : platform_(platform) {}
    void Execute() { platform_.ExecutePrintDialog(); }

private:
    Platform &platform_;
};
