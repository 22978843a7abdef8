/*
 * Keeps the latest note in a static buffer and writes it to standard error from a signal handler
 * or the sanitizer's death callback. The handler then puts back the action that was installed
 * before it and raises the signal again, so the process still ends as it would have. Install has
 * to run before a crash can be reported; Set just replaces the buffer's contents.
 */
#include "CrashNote.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <iterator>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define TTEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/common_interface_defs.h>
#define TTEST_SANITIZED 1
#endif
#endif

namespace {

constexpr char Prefix[] = "\nlast step: ";
char note[2048];
volatile sig_atomic_t noteLength = 0;

// The sanitizer catches SIGSEGV, SIGBUS and SIGFPE itself and tells of them
// through its death callback; taking them here would silence its report.
#ifdef TTEST_SANITIZED
constexpr int Signals[] = {SIGABRT};
#else
constexpr int Signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
#endif
struct sigaction previous[std::size(Signals)];

void writeNote()
{
    // POSIX lets a signal handler call write, but not the stdio functions.
    const ssize_t ignored = write(STDERR_FILENO, Prefix, sizeof Prefix - 1) +
                            write(STDERR_FILENO, note, static_cast<size_t>(noteLength)) +
                            write(STDERR_FILENO, "\n", 1);
    (void)ignored;
}

void onSignal(int signal)
{
    writeNote();
    for (size_t i = 0; i < std::size(Signals); ++i)
        if (Signals[i] == signal)
            sigaction(signal, &previous[i], nullptr);
    raise(signal);
}

} // namespace

void CrashNote::Install()
{
    // A second pass would save onSignal as its own predecessor, and the raise would lead back into
    // it.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    for (size_t i = 0; i < std::size(Signals); ++i) {
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        // Leaves the signal unblocked inside the handler, so that raise takes effect at once.
        action.sa_flags = SA_NODEFER;
        sigaction(Signals[i], &action, &previous[i]);
    }
#ifdef TTEST_SANITIZED
    __sanitizer_set_death_callback(writeNote);
#endif
}

void CrashNote::Set(QByteArrayView text)
{
    const size_t length = std::min(static_cast<size_t>(text.size()), sizeof note);
    // Zero during the copy, so that a signal in between does not pair the old length with half-new
    // bytes.
    noteLength = 0;
    std::memcpy(note, text.data(), length);
    noteLength = static_cast<sig_atomic_t>(length);
}
