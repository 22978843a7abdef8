#include "PdfPlatform.h"
#include "WindowTestMain.h"

#include "app/grid/LongTextBox.h"
#include "app/grid/SheetContextMenu.h"
#include "app/grid/TStringGrid.h"
#include "app/window/TForm1.h"
#include "tests/common/FileBytes.h"
#include "textio/Cp932.h"
#include "textio/ShownText.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QDropEvent>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QToolTip>

#include <algorithm>
#include <memory>

namespace {

// The longest text that assistive technology was told of in any event.
qsizetype longestAnnounced = 0;

void recordAnnounced(QAccessibleEvent *event)
{
    qsizetype longest = 0;
    switch (event->type()) {
    case QAccessible::TextInserted:
        longest = static_cast<QAccessibleTextInsertEvent *>(event)->textInserted().size();
        break;
    case QAccessible::TextRemoved:
        longest = static_cast<QAccessibleTextRemoveEvent *>(event)->textRemoved().size();
        break;
    case QAccessible::TextUpdated: {
        const auto *update = static_cast<QAccessibleTextUpdateEvent *>(event);
        longest = std::max(update->textInserted().size(), update->textRemoved().size());
        break;
    }
    case QAccessible::ValueChanged:
        longest = static_cast<QAccessibleValueChangeEvent *>(event)->value().toString().size();
        break;
    default:
        break;
    }
    if (QAccessibleInterface *object = event->accessibleInterface()) {
        longest = std::max({longest, object->text(QAccessible::Name).size(),
                            object->text(QAccessible::Value).size()});
    }
    longestAnnounced = std::max(longestAnnounced, longest);
}

// What a widget shows of a text of n "c" characters and more.
QString shownStart(char16_t c)
{
    return QString(ShownLength, QChar(c)) + QChar(ShownTextMark);
}

} // namespace

// Texts too long for Qt to lay out whole, in every place the window shows
// one (cells, typing boxes, name boxes, the listing, what assistive
// technology hears), while the data keep every byte.
class TstLongTexts : public WindowTestCase
{
    Q_OBJECT

    PdfPlatform *pdf = nullptr;

    void enterX(int row)
    {
        form->StringGridX->setFocus();
        form->StringGridX->setCurrentIndex(form->StringGridX->IndexOf(row));
    }

    void loadFile(const QByteArray &bytes)
    {
        QVERIFY(WriteFileBytes(path("in.dat"), bytes));
        platform->answerFileDialog(path("in.dat"));
        form->LoadButton->click();
        QCOMPARE(platform->errors, QStringList());
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        auto pdfPlatform = std::make_unique<PdfPlatform>();
        pdf = pdfPlatform.get();
        platform = std::move(pdfPlatform);
        form = shownWindow(*platform);
        QVERIFY(activated(*form));
    }

    void cleanup() { closeWindow(); }

    // 200 MB of digits in X row 1: loaded, drawn, announced, opened, typed
    // over and given back, printed and calculated; the file saved after all
    // that is the file loaded, byte for byte.
    void a200MegabyteValueIsShownTypedIntoPrintedAndCalculated()
    {
        QPlatformAccessibility *accessibility =
            QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(accessibility);
        accessibility->setActive(true);
        longestAnnounced = 0;
        QAccessible::installUpdateHandler(recordAnnounced);
        const auto restore = qScopeGuard([accessibility] {
            QAccessible::installUpdateHandler(nullptr);
            accessibility->setActive(false);
        });

        const QByteArray value(200'000'000, '1');
        const QByteArray file = "X\r\n1\r\n" + value + "\r\nY\r\n1\r\n2\r\n";
        loadFile(file);
        QVERIFY(form->data().sheetX.Value(1) == value);

        // Drawn and announced: the start of the text and the mark.
        const QModelIndex cell = form->StringGridX->IndexOf(1);
        QCOMPARE(cell.data(Qt::DisplayRole).toString(), shownStart(u'1'));
        QVERIFY(!form->grab().isNull());
        QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(form->StringGridX);
        QCOMPARE(grid->tableInterface()->cellAt(0, 0)->text(QAccessible::Name), shownStart(u'1'));
        QWidget *viewport = form->StringGridX->viewport();
        const QPoint inCell = form->StringGridX->visualRect(cell).center();
        QHelpEvent help(QEvent::ToolTip, inCell, viewport->mapToGlobal(inCell));
        QApplication::sendEvent(viewport, &help);
        QVERIFY(QToolTip::text().size() <= ShownLength + 1);

        // The typing box stands in for the text; "5" typed replaces it whole,
        // Escape gives it back, and so does undoing the visit.
        enterX(1);
        QLineEdit *box = typingBox();
        QVERIFY(box && box->isReadOnly());
        QCOMPARE(box->text(), shownStart(u'1'));
        QVERIFY(!form->grab().isNull());
        type(QStringLiteral("5"));
        QCOMPARE(form->data().sheetX.Value(1), QByteArrayView("5"));
        QCOMPARE(typingBox()->text(), QStringLiteral("5"));
        // The box's own undo (its menu's 元に戻す) has no start to give back.
        QVERIFY(!typingBox()->isUndoAvailable());
        key(Qt::Key_Escape);
        QVERIFY(form->data().sheetX.Value(1) == value);
        QVERIFY(typingBox()->isReadOnly());
        type(QStringLiteral("5"));
        key(Qt::Key_Tab);
        QCOMPARE(form->data().sheetX.Value(1), QByteArrayView("5"));
        undo();
        QVERIFY(form->data().sheetX.Value(1) == value);

        // Printed as the start of its line "    1:   111…", ShownLength
        // characters, and the mark: two pages.
        const QString listing = pdf->nextJob(QStringLiteral("listing.pdf"));
        form->PButton->click();
        QCOMPARE(platform->errors, QStringList());
        const QString printed = printedTexts(listing).join(QString());
        const QString printedLine =
            QStringLiteral("1: ") +
            QString(ShownLength - QStringLiteral("    1:   ").size(), u'1') + QChar(ShownTextMark);
        QVERIFY(printed.contains(printedLine + QStringLiteral("第２変数")));

        // Calculated: not a number, said in a message naming the cell.
        form->CalcButton->click();
        QCOMPARE(platform->messages.size(), 1);
        QVERIFY(platform->messages[0].startsWith("Error ===>  Cells[1,1] = 1111"));
        QVERIFY(platform->fileDialogs.size() == 1);

        QVERIFY(savedFile() == file);
        QVERIFY2(longestAnnounced <= ShownLength + 1,
                 qPrintable(QString::number(longestAnnounced)));
    }

    // A line pasted into the typing box that makes its text too long to edit
    // there goes into the cell whole, and the box stands in for it: Ctrl+C
    // copies the whole text, Backspace takes all of it away.
    void aTextTooLongToEditGoesIntoTheCellWhole()
    {
        const QString line(LongTextBox::EditableLength + 1, u'7');
        typeSheet(form->StringGridX, form->AddXButton, {"a"});
        enterX(1);
        QGuiApplication::clipboard()->setText(line);
        key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(FromCp932(form->data().sheetX.Value(1)), line);
        QVERIFY(typingBox()->isReadOnly());
        QCOMPARE(typingBox()->text(), shownStart(u'7'));

        QGuiApplication::clipboard()->clear();
        key(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), line);
        // So does the box's own menu's copy; its paste is the sheet's.
        QGuiApplication::clipboard()->clear();
        SheetContextMenu menu(*form->StringGridX, typingBox());
        const QList<QAction *> items = menu.actions();
        const auto copy = std::find_if(items.cbegin(), items.cend(), [](const QAction *item) {
            return item->text().startsWith(QStringLiteral("&Copy"));
        });
        QVERIFY(copy != items.cend() && (*copy)->isEnabled());
        (*copy)->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), line);
        QCOMPARE(menu.pasteAction()->text(), QStringLiteral("貼り付け"));
        // Into a box standing in, a line of one character replaces it all.
        QGuiApplication::clipboard()->setText(QStringLiteral("8"));
        key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form->data().sheetX.Value(1), QByteArrayView("8"));
        QVERIFY(!typingBox()->isReadOnly());

        QGuiApplication::clipboard()->setText(line);
        typingBox()->selectAll();
        key(Qt::Key_V, Qt::ControlModifier);
        key(Qt::Key_Backspace);
        QCOMPARE(form->data().sheetX.Value(1), QByteArrayView(""));
        QCOMPARE(typingBox()->text(), QString());
        QVERIFY(!typingBox()->isReadOnly());
        // The visit, from "a", is one step.
        undo();
        QCOMPARE(form->data().sheetX.Value(1), QByteArrayView("a"));
    }

    // A name too long to edit in its box: the box stands in for it, saving
    // keeps it whole, typing replaces it, undoing brings it back, a paste
    // that long is taken whole.
    void aLongNameIsKeptWhole()
    {
        const QByteArray name = Cp932("長").repeated(LongTextBox::EditableLength + 1);
        const QByteArray file = "X\r\n1\r\n1\r\n" + name + "\r\n1\r\n2\r\n";
        loadFile(file);
        QCOMPARE(form->data().nameY, name);
        QVERIFY(form->EditYLabel->isReadOnly());
        QCOMPARE(form->EditYLabel->text(), shownStart(u'長'));
        QVERIFY(savedFile() == file);

        form->EditYLabel->setFocus();
        typeText(form->EditYLabel, QStringLiteral("身"));
        QCOMPARE(form->data().nameY, Cp932("身"));
        QCOMPARE(form->EditYLabel->text(), QStringLiteral("身"));
        // Ctrl+Z in the box: it has nothing of its own to undo, so the window
        // undoes the edit.
        undo();
        QCOMPARE(form->data().nameY, name);
        QVERIFY(form->EditYLabel->isReadOnly());
        QVERIFY(savedFile() == file);

        // Pasted into the other name box (its first line), it is that name.
        QGuiApplication::clipboard()->setText(FromCp932(name) + QStringLiteral("\nZ"));
        form->EditXLabel->setFocus();
        form->EditXLabel->selectAll();
        key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(form->data().nameX, name);
        QVERIFY(form->EditXLabel->isReadOnly());
        QCOMPARE(form->EditXLabel->text(), shownStart(u'長'));
    }

    // A drop or an input method's commit too long to edit in a box is
    // refused there (laying out 200 MB of it would crash the box); one that
    // fits goes in as ever.
    void aTooLongDropOrCommitIsRefused_data()
    {
        QTest::addColumn<bool>("inTypingBox");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<qsizetype>("length");
        QTest::addColumn<bool>("taken");
        const qsizetype tooLong = 200'000'000;
        QTest::newRow("a drop on a name box") << false << true << tooLong << false;
        QTest::newRow("a commit in a name box") << false << false << tooLong << false;
        QTest::newRow("a drop on a typing box") << true << true << tooLong << false;
        QTest::newRow("a commit in a typing box") << true << false << tooLong << false;
        QTest::newRow("a short commit") << true << false << qsizetype(3) << true;
    }

    void aTooLongDropOrCommitIsRefused()
    {
        QFETCH(bool, inTypingBox);
        QFETCH(bool, drop);
        QFETCH(qsizetype, length);
        QFETCH(bool, taken);
        QLineEdit *box = form->EditXLabel;
        if (inTypingBox) {
            enterX(1);
            box = typingBox();
            QVERIFY(box);
        } else {
            box->setFocus();
        }
        const QString before = box->text();
        const QString text(length, u'1');
        if (drop) {
            QMimeData mime;
            mime.setText(text);
            const QPoint at = box->rect().center();
            QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(box, &enter);
            QDropEvent dropped(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(box, &dropped);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QApplication::sendEvent(box, &commit);
        }
        QCOMPARE(box->text().size(), taken ? before.size() + length : before.size());
    }
};

WINDOW_TEST_MAIN(TstLongTexts)
#include "tst_longtexts.moc"
