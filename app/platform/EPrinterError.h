#pragma once

#include "textio/SystemErrors.h"

// A printer failure: "デフォルト プリンタが存在しません", "選択したプリンタは有効ではありません",
// "現在印刷中です".
class EPrinterError : public ESystemError
{
public:
    using ESystemError::ESystemError;
};
