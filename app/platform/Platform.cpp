/*
 * Decides which folder a file dialog opens in, leaves the showing to the derived class's
 * ShowFileDialog, and remembers the folder of the chosen file for the next dialog of the same
 * side.
 */
#include "app/platform/Platform.h"

#include <QDir>
#include <QFileInfo>

std::optional<QString> Platform::ExecuteFileDialog(FileDialogKind kind, const QString &title,
                                                   const QString &fileName)
{
    QString &lastFolder = kind == FileDialogKind::Report    ? reportFolder_
                          : kind == FileDialogKind::Picture ? pictureFolder_
                                                            : dataFolder_;
    QString folder = lastFolder.isEmpty() ? QDir::currentPath() : lastFolder;
    if (!fileName.isEmpty())
        folder = QFileInfo(fileName).absolutePath();
    std::optional<QString> chosen = ShowFileDialog(kind, title, fileName, folder);
    // A cancel leaves the remembered folder as it was. A relative answer is resolved against the
    // folder the dialog opened in.
    if (chosen)
        lastFolder = QFileInfo(QDir(folder), *chosen).absolutePath();
    return chosen;
}
