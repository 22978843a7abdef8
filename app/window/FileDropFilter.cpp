/*
 * Handles drags and drops for the window it filters. A drag is accepted while it carries URLs and
 * no action runs; a drop is queued on the event loop instead of being handled on the spot.
 * takeDrop() then opens the single local file or says why not, queueing itself again as long as
 * busy_ answers true.
 */
#include "app/window/FileDropFilter.h"

#include "app/platform/MessageBox.h"
#include "textio/Cp932.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

FileDropFilter::FileDropFilter(QWidget &window, MessageBox &messageBox, std::function<bool()> busy,
                               std::function<void(const QString &)> open)
    : QObject(&window), messageBox_(messageBox), busy_(std::move(busy)), open_(std::move(open))
{
    window.setAcceptDrops(true);
    window.installEventFilter(this);
}

bool FileDropFilter::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        // Only the presence of URLs counts here, so two files or a web address can still be
        // dropped and get their message from takeDrop().
        if (drag->mimeData()->hasUrls() && !busy_())
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (!drop->mimeData()->hasUrls() || busy_()) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        // The list is copied into the lambda because the mime data belongs to the drag and need
        // not outlive this event. With this as context, the call is dropped if the filter is
        // destroyed first.
        QTimer::singleShot(0, this, [this, urls = drop->mimeData()->urls()] { takeDrop(urls); });
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

void FileDropFilter::takeDrop(const QList<QUrl> &urls)
{
    if (busy_()) {
        // Taken up inside an action that lets events through: wait for its end.
        QTimer::singleShot(50, this, [this, urls] { takeDrop(urls); });
        return;
    }
    if (urls.size() != 1)
        messageBox_.ShowMessage(Cp932("ファイルは一度に一つずつ読み出してください"));
    else if (!urls[0].isLocalFile())
        messageBox_.ShowMessage(Cp932("読み出せるのはこのコンピュータ上のファイルだけです"));
    else
        open_(urls[0].toLocalFile());
}
