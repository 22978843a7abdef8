/*
 * Holds one DesktopSession from initTestCase() until cleanupTestCase() resets it.
 */
#include "DesktopTestCase.h"

#include <QTest>

void DesktopTestCase::initTestCase()
{
    session = std::make_unique<DesktopSession>();
    QVERIFY2(session->ready(), qPrintable(session->failure()));
}

void DesktopTestCase::cleanupTestCase()
{
    session.reset();
}
