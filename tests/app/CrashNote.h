#pragma once

#include <QByteArrayView>

// A long test's last words: the note it keeps of what it is doing is written
// to standard error when the process dies of a signal (SIGSEGV, SIGABRT, …)
// or, in the sanitized build, of a sanitizer's report, so that a crash names
// the step that caused it. The handlers that were there before still run.
//   CrashNote::Set("seed 7, action 120: Ctrl+V") … SIGSEGV →
//     "last step: seed 7, action 120: Ctrl+V" on standard error
class CrashNote
{
public:
    static void Install();
    // Kept up to 2000 bytes; the latest call counts.
    static void Set(QByteArrayView note);
};
