/*
 * Translates errno by a switch; an unlisted number that HasTableMessage claims is negated, which
 * keeps it apart from the table's codes.
 */
#include "textio/IoCodeOfErrno.h"

#include "textio/SystemErrors.h"

#include <cerrno>

int IoCodeOfErrno(int errnoValue)
{
    switch (errnoValue) {
    case ENOENT:
        return 2;
    case ENOTDIR:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
        return 5;
    default:
        return EInOutError::HasTableMessage(errnoValue) ? -errnoValue : errnoValue;
    }
}
