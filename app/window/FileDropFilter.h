#pragma once

#include <QObject>
#include <QString>

#include <functional>

class MessageBox;

// Lets the window take a file dropped on it: one local file is loaded as
// 読出 loads it once its dialog has chosen the name, or into both sheets when
// it is a two-column text file (.csv, .tsv; the window's open), so a failure
// shows in the default error box. More than one file, or one
// that is not on this computer, is refused in a message box. The load or
// the refusal runs once the drop has ended, so the program that the file
// came from is not kept waiting behind a box; nothing is taken while an
// action runs (printing takes events inside it).
//   file:///tmp/a.dat             → OpenFile("/tmp/a.dat")
//   file:///tmp/a, file:///tmp/b  → "ファイルは一度に一つずつ読み出してください"
//   https://example.org/a.dat     → "読み出せるのはこのコンピュータ上のファイルだけです"
class FileDropFilter : public QObject
{
public:
    // Installs itself on the window, which it belongs to. busy tells whether
    // an action runs; open takes the file's name.
    FileDropFilter(QWidget &window, MessageBox &messageBox, std::function<bool()> busy,
                   std::function<void(const QString &)> open);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void takeDrop(const QList<QUrl> &urls);

    MessageBox &messageBox_;
    std::function<bool()> busy_;
    std::function<void(const QString &)> open_;
};
