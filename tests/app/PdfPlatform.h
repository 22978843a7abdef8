#pragma once

#include "ScriptedPlatform.h"

#include "app/platform/EPrinterError.h"
#include "app/platform/PagePrinter.h"
#include "tests/common/PdfLayoutLines.h"
#include "textio/Cp932.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// Dialogs scripted; the current printer writes PDF files into a folder.
class PdfPlatform : public ScriptedPlatform
{
public:
    PdfPlatform()
    {
        hasPrinter = true;
        qprinter.setOutputFormat(QPrinter::PdfFormat);
        qprinter.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                           QMarginsF(20, 30, 20, 30), QPageLayout::Point));
    }
    LinePrinter &CurrentPrinter() override { return pages; }
    // The same printer as pages, as Qt's printer service gives it.
    QPagedPaintDevice *CurrentPrinterPages() override
    {
        if (pages.printing())
            throw EPrinterError(Cp932("現在印刷中です"));
        qprinter.setDocName(printJobNames.value(printJobNames.size() - 1));
        return &qprinter;
    }
    // As Qt's printer service names its jobs.
    void SetPrintJobName(const QString &name) override
    {
        ScriptedPlatform::SetPrintJobName(name);
        pages.SetJobName(name);
    }

    // The file the next job goes to.
    QString nextJob(const QString &name)
    {
        qprinter.setOutputFileName(dir.filePath(name));
        return qprinter.outputFileName();
    }

    QTemporaryDir dir;
    QPrinter qprinter{QPrinter::HighResolution};
    PagePrinter pages{qprinter};
};

// The printed lines with their blanks simplified, empty ones left out.
inline QStringList printedTexts(const QString &pdf)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0)
        return {QStringLiteral("<pdftotext failed>")};
    QStringList texts;
    for (const QString &line : PdfLayoutLines(QString::fromUtf8(pdftotext.readAllStandardOutput())))
        if (!line.trimmed().isEmpty())
            texts << line.simplified();
    return texts;
}
