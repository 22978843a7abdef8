#pragma once

#include <QByteArrayView>

// The printer target of a LineFile: what is written to a file bound with
// AssignPrinterFile becomes printed lines. It records no I/O error code;
// a printer's own failures are its own exceptions.
class LinePrinter
{
public:
    virtual ~LinePrinter() = default;
    virtual void beginJob() = 0;                     // OpenForWriting
    virtual void printLine(QByteArrayView line) = 0; // one WriteLine, CP932
    virtual void endJob() = 0;                       // CloseLineFile
    // A job whose LineFile goes away open (its listing stopped by a failure)
    // is ended here with what it has, so the next job can begin. Must not
    // throw or handle events: it runs while the failure unwinds.
    virtual void abandonJob() = 0;
};
