#pragma once

#include "app/platform/MessageBox.h"

// Messages for a timing program: shown nowhere, so no run waits on one.
class SilentBox : public MessageBox
{
public:
    void ShowMessage(QByteArrayView) override {}
};
