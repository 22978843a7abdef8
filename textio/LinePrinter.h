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
};
