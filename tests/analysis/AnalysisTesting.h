#pragma once

#include "analysis/SampleCollection.h"
#include "textio/SystemErrors.h"

#include <QByteArray>
#include <QList>
#include <QTest>

#include <cstdio>
#include <limits>

// Extended values in failure messages: the exact bits in hex and the decimal.
template <> inline char *QTest::toString(const Extended &value)
{
    char text[80];
    std::snprintf(text, sizeof text, "%La (%.21Lg)", value, value);
    return qstrdup(text);
}

// The name of the failure a call raises, "none" when it returns.
template <typename Call> QByteArray FailureOf(Call call)
{
    try {
        call();
    } catch (const EInvalidOp &) {
        return "EInvalidOp";
    } catch (const EZeroDivide &) {
        return "EZeroDivide";
    } catch (const EOverflow &) {
        return "EOverflow";
    } catch (const EConvertError &) {
        return "EConvertError";
    }
    return "none";
}

// A collected sample: element 0 is a NaN, so a statistic or a report line
// that read it would show at once.
inline SampleValues Sample(const QList<Extended> &observations)
{
    SampleValues values{std::numeric_limits<Extended>::quiet_NaN()};
    for (const Extended value : observations)
        values.push_back(value);
    return values;
}
