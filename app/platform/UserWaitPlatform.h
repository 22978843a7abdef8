#pragma once

#include "app/platform/Platform.h"

// The window's way to its platform, which also knows when the program waits
// for the user: while one of the dialogs or boxes is shown. A settings
// notice handled then may take effect at once, even in the middle of an
// action, as no conversion runs while the user is asked.
//   ExecuteFileDialog(…)  waitingForUser() is true until the dialog returns
class UserWaitPlatform : public Platform
{
public:
    explicit UserWaitPlatform(Platform &platform) : platform_(platform) {}

    bool waitingForUser() const { return shown_ > 0; }

    void ShowError(const QString &message) override;
    void ShowMessage(QByteArrayView cp932Text) override;
    std::optional<ColumnChoice> ChooseColumns(const TextTable &table,
                                              const ColumnChoice &proposal) override;
    bool HasDefaultPrinter() override { return platform_.HasDefaultPrinter(); }
    void ExecutePrintDialog() override;
    LinePrinter &CurrentPrinter() override { return platform_.CurrentPrinter(); }
    QPagedPaintDevice *CurrentPrinterPages() override { return platform_.CurrentPrinterPages(); }
    void SetPrintJobName(const QString &name) override { platform_.SetPrintJobName(name); }

protected:
    // The wrapped platform's dialog, which opens in the same folder: it has
    // seen the same choices.
    std::optional<QString> ShowFileDialog(FileDialogKind kind, const QString &title,
                                          const QString &fileName, const QString &folder) override;

private:
    // Counts a dialog as shown for as long as it lives, also when it throws.
    class Shown
    {
    public:
        explicit Shown(int &count) : count_(count) { ++count_; }
        ~Shown() { --count_; }
        Shown(const Shown &) = delete;
        Shown &operator=(const Shown &) = delete;

    private:
        int &count_;
    };

    Platform &platform_;
    int shown_ = 0;
};
