#pragma once

#include "app/platform/Platform.h"

#include <QString>

// A file dialog component: a title and a file name that outlive each showing,
// so a dialog that is not given a new name opens with the name of its last use.
class TFileDialog
{
public:
    TFileDialog(Platform &platform, Platform::FileDialogKind kind)
        : platform_(platform), kind_(kind)
    {
    }

    QString Title;
    QString FileName;

    // Shows the dialog; true when the user chose a file, now in FileName.
    bool Execute() { return Execute(kind_); }
    // The same as a dialog of another kind: the open dialog choosing 計算's
    // report file (Report), which opens in a folder of its own.
    bool Execute(Platform::FileDialogKind kind)
    {
        const std::optional<QString> chosen = platform_.ExecuteFileDialog(kind, Title, FileName);
        if (!chosen)
            return false;
        FileName = *chosen;
        return true;
    }

private:
    Platform &platform_;
    Platform::FileDialogKind kind_;
};
