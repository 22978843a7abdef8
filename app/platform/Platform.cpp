#include "app/platform/Platform.h"

#include <QDir>
#include <QFileInfo>

std::optional<QString> Platform::ExecuteFileDialog(FileDialogKind kind, const QString &title,
                                                   const QString &fileName)
{
    const QString folder = lastFolder_.isEmpty() ? QDir::currentPath() : lastFolder_;
    std::optional<QString> chosen = ShowFileDialog(kind, title, fileName, folder);
    if (chosen)
        lastFolder_ = QFileInfo(QDir(folder), *chosen).absolutePath();
    return chosen;
}
