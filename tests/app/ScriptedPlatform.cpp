/*
 * Plays the user at file dialogs: notes the cursor and the call, then hands out the scripted
 * answers in order.
 */
#include "ScriptedPlatform.h"

std::optional<QString> ScriptedPlatform::ShowFileDialog(FileDialogKind kind, const QString &title,
                                                        const QString &fileName,
                                                        const QString &folder)
{
    cursors.append(cursorNow());
    fileDialogs.append({kind, title, fileName, folder});
    if (answers_.isEmpty()) {
        unexpected.append(title);
        return std::nullopt;
    }
    // Taken off the queue first, so whenAnswering may script further answers.
    const Answer answer = answers_.takeFirst();
    if (answer.whenAnswering)
        answer.whenAnswering();
    return answer.path;
}
