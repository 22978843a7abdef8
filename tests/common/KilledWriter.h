#pragma once

#include "tests/common/WithoutPermissionOverride.h"
#include "textio/LineFile.h"

#include <QString>

#include <csignal>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

// A child process that writes a file through LineFile and is killed part-way.
// The constructor forks it and returns once the child has written well past
// the write buffer, so that the file already holds new bytes, and waits to be
// killed; Kill ends it with SIGKILL.
//   KilledWriter writer(target, false); writer.Wrote() → true;
//   writer.Kill() → a status for which WIFSIGNALED holds
class KilledWriter
{
public:
    // asPlainUser: the child gives up root's permission override first.
    KilledWriter(const QString &target, bool asPlainUser)
    {
        int written[2];
        if (pipe(written) != 0)
            return;
        child_ = fork();
        if (child_ == 0) {
            close(written[0]);
            std::optional<WithoutPermissionOverride> plain;
            if (asPlainUser)
                plain.emplace();
            LineFile f;
            AssignLineFile(f, target);
            OpenForWriting(f);
            for (int i = 0; i < 100000; ++i)
                WriteLine(f, {"new line ", LineItem(i)});
            const char ready = 'w';
            if (write(written[1], &ready, 1) == 1)
                pause();
            _exit(1);
        }
        close(written[1]);
        char ready = 0;
        wrote_ = child_ > 0 && read(written[0], &ready, 1) == 1;
        close(written[0]);
    }
    ~KilledWriter() { Kill(); }
    KilledWriter(const KilledWriter &) = delete;
    KilledWriter &operator=(const KilledWriter &) = delete;

    // Whether the child wrote and now waits.
    bool Wrote() const { return wrote_; }
    // The child's wait status once killed; none when there was no child to
    // wait for.
    std::optional<int> Kill()
    {
        if (child_ <= 0)
            return std::nullopt;
        kill(child_, SIGKILL);
        int status = 0;
        const pid_t waited = waitpid(child_, &status, 0);
        const pid_t child = child_;
        child_ = -1;
        return waited == child ? std::optional<int>(status) : std::nullopt;
    }

private:
    pid_t child_ = -1;
    bool wrote_ = false;
};
