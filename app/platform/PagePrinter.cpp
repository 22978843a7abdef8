#include "app/platform/PagePrinter.h"

#include "app/platform/EPrinterError.h"
#include "textio/Cp932.h"
#include "textio/ShownText.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPrinter>
#include <QTextLayout>

PagePrinter::PagePrinter(QPrinter &printer) : printer_(printer) {}

void PagePrinter::beginJob()
{
    // Handling events while pages go out may bring a second job here.
    if (painter_.isActive())
        throw EPrinterError(Cp932("現在印刷中です"));
    printer_.setDocName(jobName_);
    printer_.setFullPage(false);
    if (!painter_.begin(&printer_))
        throw EPrinterError(Cp932("選択したプリンタは有効ではありません"));

    QFont font = painter_.font();
    font.setFamily(QStringLiteral("ＭＳ 明朝"));
    font.setPointSize(16);
    painter_.setFont(font);

    const QRect area = printer_.pageLayout().paintRectPixels(printer_.resolution());
    pageWidth_ = area.width();
    pageHeight_ = area.height();
    lineSpacing_ = QFontMetricsF(font, &printer_).lineSpacing();
    top_ = 0;
}

void PagePrinter::printLine(QByteArrayView line)
{
    QTextLayout layout(ShownText(line), painter_.font(), &printer_);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine part = layout.createLine(); part.isValid(); part = layout.createLine())
        part.setLineWidth(pageWidth_);
    layout.endLayout();

    // An empty text lays out as one empty part: its line of space.
    for (int i = 0; i < layout.lineCount(); ++i) {
        if (top_ > 0 && top_ + lineSpacing_ > pageHeight_) {
            printer_.newPage();
            top_ = 0;
            QCoreApplication::processEvents();
        }
        layout.lineAt(i).draw(&painter_, QPointF(0, top_));
        top_ += lineSpacing_;
    }
}

void PagePrinter::endJob()
{
    QCoreApplication::processEvents();
    painter_.end();
}

void PagePrinter::abandonJob()
{
    // Qt's PDF and CUPS engines cannot abort a job; ending it frees the
    // printer for the next listing.
    if (painter_.isActive())
        painter_.end();
}
