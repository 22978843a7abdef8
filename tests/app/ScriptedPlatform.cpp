#include "ScriptedPlatform.h"

std::optional<QString> ScriptedPlatform::ExecuteFileDialog(FileDialogKind kind,
                                                           const QString &title,
                                                           const QString &fileName)
{
    cursors.append(cursorNow());
    fileDialogs.append({kind, title, fileName});
    if (answers_.isEmpty()) {
        unexpected.append(title);
        return std::nullopt;
    }
    const Answer answer = answers_.takeFirst();
    if (answer.whenAnswering)
        answer.whenAnswering();
    return answer.path;
}
