#pragma once

#include <QString>

// The line a batch form writes on standard error for a failure: the program,
// the file the failure concerns as the command line named it, the text the
// window would show.
//   ("a.dat", "ファイルが見つかりません.") → "ttest: a.dat: ファイルが見つかりません."
inline QString BatchFailureLine(const QString &file, const QString &text)
{
    return QStringLiteral("ttest: ") + file + QStringLiteral(": ") + text;
}
