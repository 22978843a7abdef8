#pragma once

#include "textio/LinePrinter.h"

#include <QPainter>
#include <QString>

class QPrinter;

// The printed listing's text device on a printer: each line in "ＭＳ 明朝" 16 pt,
// top to bottom from the top-left corner of the printable area, with nothing
// else on the pages.
//   SetJobName("a.dat")        the next job's document name, which print
//                              queues show (empty until set)
//   beginJob()                 starts a job under that name
//   printLine("Data =")        one printed line
//   printLine("")              one line of space
//   printLine(<wider text>)    goes on at the left edge of the next line
//   printLine(<longer text>)   of a line longer than ShownLength characters,
//                              its ShownText: its start and a mark, a page or two
//   a line that no longer fits starts a new page; endJob() ends the job
// beginJob throws EPrinterError "現在印刷中です" while a job is still open and
// "選択したプリンタは有効ではありません" when the printer cannot be drawn on.
// Pending events are handled while pages are handed over, so a second job
// can be asked for during that time (and is refused).
class PagePrinter : public LinePrinter
{
public:
    explicit PagePrinter(QPrinter &printer);

    // Taken by the next beginJob; a job already printing keeps its name.
    void SetJobName(const QString &name) { jobName_ = name; }

    void beginJob() override;
    void printLine(QByteArrayView line) override;
    void endJob() override;
    // Ends the job with the pages drawn so far; handles no events.
    void abandonJob() override;
    // Whether a job is open, its pages still going out.
    bool printing() const { return painter_.isActive(); }

private:
    QPrinter &printer_;
    QString jobName_;
    QPainter painter_;
    qreal pageHeight_ = 0;
    qreal pageWidth_ = 0;
    qreal lineSpacing_ = 0;
    qreal top_ = 0; // of the next printed line, from the printable area's top
};
