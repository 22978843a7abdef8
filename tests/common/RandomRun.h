#pragma once

#include <QByteArray>
#include <QRandomGenerator>
#include <QtGlobal>

// The seed and the length of a seeded random run of actions: the fixed ones
// unless the environment names others, so a failing run can be taken again.
//   TTEST_RANDOM_SEED=9       → 9;  TTEST_RANDOM_SEED=fresh → a new seed
//   RandomRunLength("TTEST_RANDOM_ACTIONS", 5000), unset or not > 0 → 5000
inline quint32 RandomRunSeed(quint32 fixed)
{
    const QByteArray asked = qgetenv("TTEST_RANDOM_SEED");
    if (asked == "fresh")
        return QRandomGenerator::system()->generate();
    bool ok = false;
    const quint32 seed = asked.toUInt(&ok);
    return ok ? seed : fixed;
}

inline int RandomRunLength(const char *variable, int fixed)
{
    bool ok = false;
    const int count = qEnvironmentVariableIntValue(variable, &ok);
    return ok && count > 0 ? count : fixed;
}
