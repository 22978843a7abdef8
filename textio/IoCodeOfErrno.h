#pragma once

// The I/O error code that a failed system call on a file records, from its
// errno. Each error the message table has words for becomes that code: a
// missing file or path, too many open files, a refused access. Every other
// error keeps its own number, for the generic message; one whose number
// only happens to be a table code (EIO is 5, the code of a refused access)
// is recorded negated, so that it gets the generic message with its own
// number (see EInOutError::messageFor).
//   ENOENT → 2   ENOTDIR → 3   EMFILE, ENFILE → 4   EACCES, EPERM → 5   ENOSPC → 28
//   EIO → −5 ("I/O エラー (5)")   EINTR → −4   ESRCH → −3   EISCONN → −106
int IoCodeOfErrno(int errnoValue);
