#pragma once

// The I/O error code that a failed system call on a file records, from its
// errno. The Linux numbers for a missing path, too many open files and a
// refused access become the codes whose messages say so; every other error
// keeps its own number.
//   ENOENT → 2   ENOTDIR → 3   EMFILE, ENFILE → 4   EACCES, EPERM → 5   ENOSPC → 28
int IoCodeOfErrno(int errnoValue);
