#pragma once

#include "DesktopSession.h"

#include <QObject>

#include <memory>

// A test case on a desktop of its own: the desktop starts before the first
// test function and is ended after the last; a desktop that does not start
// fails the test case at once, saying why.
//   class TstSomething : public DesktopTestCase { … session->start(…) … };
class DesktopTestCase : public QObject
{
    Q_OBJECT

protected:
    std::unique_ptr<DesktopSession> session;

private slots:
    void initTestCase();
    void cleanupTestCase();
};
