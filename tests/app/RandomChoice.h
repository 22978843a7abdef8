#pragma once

#include <QList>
#include <QRandomGenerator>

// The draws of a random run from its generator, the same in each of its
// parts, so that a seed gives the same run.
//   Below(random, 3) → 0, 1 or 2    Percent(random, 30) → true 30 times in 100
inline int Below(QRandomGenerator &random, int n)
{
    return static_cast<int>(random.bounded(n));
}

inline bool Percent(QRandomGenerator &random, int p)
{
    return Below(random, 100) < p;
}

template <typename T> T PickOne(QRandomGenerator &random, const QList<T> &items)
{
    return items[Below(random, static_cast<int>(items.size()))];
}
