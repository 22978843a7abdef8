/*
 * Drives the real window through typing, pasting, menu and key events, and checks that the values
 * 計算 refuses are the ones marked in the sheets. Each test opens a fresh window, fills the X and Y
 * sheets, then compares four views of the same judgement: the tooltip from the model, the tint
 * read from grabbed pixels, the message on the scripted platform and whether a report was written.
 * The colour helpers recompute the expected blend and its contrast, so no tinted colour is written
 * into the tests. Further tests cover F8's walk over the invalid cells, a change of decimal mark
 * and the half-width conversion with its undo.
 */
#include "ScriptedPlatform.h"
#include "WindowTestMain.h"

#include "app/grid/SheetContextMenu.h"
#include "app/grid/SheetTableModel.h"
#include "app/window/TForm1.h"
#include "sheets/SampleSheet.h"
#include "tests/common/FileBytes.h"
#include "textio/Cp932.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPalette>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolTip>

#include <cmath>

namespace {

// WCAG's relative luminance and contrast ratio: 4.5 is what body text needs.
double luminance(const QColor &colour)
{
    // Undoes the sRGB gamma for one channel in 0..1, with a linear stretch near black: 0.5 becomes
    // (0.555 / 1.055)^2.4, about 0.214, while 0 and 1 stay as they are.
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

// The order of the two colours does not matter, as the lighter one always goes on top. White
// against black gives 1.05 / 0.05 = 21, equal colours give 1.
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The tint painted over the base, as the painter blends it.
QColor tintedBase(const QColor &base)
{
    const QColor tint = SheetTableModel::InvalidTint();
    const double a = tint.alphaF();
    // Rounds to the nearest level rather than cutting off: with an alpha of 0.25, 200 over 100
    // gives 50 + 75 = 125.
    const auto mix = [a](int over, int under) {
        return static_cast<int>(std::lround(over * a + under * (1 - a)));
    };
    return QColor(mix(tint.red(), base.red()), mix(tint.green(), base.green()),
                  mix(tint.blue(), base.blue()));
}

// Allows two levels of difference in each channel, as the painter's blending may round otherwise
// than tintedBase does. Alpha is not compared.
bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2;
}

} // namespace

// Texts that 計算 would refuse, marked in the sheets as they come in; the
// cell 計算 stops at, where the user is taken; and the sheet's digits turned
// half-width on request.
class TstInvalidTexts : public WindowTestCase
{
    Q_OBJECT

    void enterX(int row)
    {
        form->StringGridX->setFocus();
        form->StringGridX->setCurrentIndex(form->StringGridX->IndexOf(row));
    }

    // The background a sheet row shows, read right inside its right edge,
    // away from the text.
    static QColor cellColour(TStringGrid *grid, int row)
    {
        // The grab is in device pixels while visualRect is in logical ones, so the point is scaled
        // before it is read: at a ratio of 2, (96, 10) is pixel (192, 20).
        const QImage image = grid->viewport()->grab().toImage();
        const QRect cell = grid->visualRect(grid->IndexOf(row));
        const QPoint inside(cell.right() - 4, cell.center().y());
        return image.pixelColor(inside * image.devicePixelRatio());
    }

    // Asks the model directly, with no event and no painting. A cell without a tooltip gives an
    // empty string, which the tests take to mean that the value is valid.
    static QString toolTipOf(TStringGrid *grid, int row)
    {
        return grid->model()->data(grid->IndexOf(row), Qt::ToolTipRole).toString();
    }

    // The tooltip that the pointer resting on the cell brings up.
    static QString shownToolTip(TStringGrid *grid, int row)
    {
        QToolTip::hideText();
        const QPoint at = grid->visualRect(grid->IndexOf(row)).center();
        // The event carries the position twice, in the viewport's coordinates to find the cell and
        // in the screen's to place the tip. It is sent, not posted, so it has been handled when
        // the visibility is asked for.
        QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    // Read afresh on each call, so it follows whatever palette the grid has at that moment.
    QColor base() const { return form->StringGridX->palette().color(QPalette::Base); }

private slots:
    void init()
    {
        openWindow();
        // The tests read the focus and send keystrokes, which need the window to be the active
        // one. Qt Test runs this before each row of a data table too, so no row sees the sheets of
        // another.
        QVERIFY(activated(*form));
    }

    void cleanup()
    {
        // A tip is a window of its own, so it is dismissed before the form it was shown for
        // closes.
        QToolTip::hideText();
        closeWindow();
    }

    void anInvalidTextIsTintedWithItsReason_data()
    {
        // "typed" chooses between the typing box and the clipboard as the way in. An empty reason
        // means a valid value, and the test derives the expected tint, message and report from
        // that alone.
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        const QString fullWidth =
            QStringLiteral("全角の数字・符号・小数点は数値として読めません。\n"
                           "右クリックの「数字を半角に直す」で半角にできます。");
        QTest::newRow("typed １２．５") << true << QStringLiteral("１２．５") << fullWidth;
        // The escape takes exactly four hex digits, so the text is U+2212 followed by the digit 3.
        QTest::newRow("typed −3 (U+2212)")
            << true << QStringLiteral("\u22123")
            << QStringLiteral("全角のマイナス「－」は符号として読めません。\n"
                              "半角の「-」を使うか、右クリックの「数字を半角に直す」で直せます。");
        QTest::newRow("typed 1,234")
            << true << QStringLiteral("1,234")
            << QStringLiteral("桁区切り（1,234 の「,」など）は読めません。\n"
                              "1234.5 のように区切らずに書いてください。");
        QTest::newRow("pasted 1,5")
            << false << QStringLiteral("1,5")
            << QStringLiteral("小数点は「.」です。\n「,」は小数点として読めません。");
        QTest::newRow("pasted 体重")
            << false << QStringLiteral("体重") << QStringLiteral("数値として読めません。");
        QTest::newRow("pasted empty line")
            << false << QString() << QStringLiteral("値が空です。\n計算には数値が要ります。");
        QTest::newRow("typed 12.5") << true << QStringLiteral("12.5") << QString();
        // Blanks around a number do not make it invalid.
        QTest::newRow("pasted with blanks") << false << QStringLiteral(" 7 ") << QString();
    }

    // The cell between two numbers: tinted and explained exactly when 計算
    // would stop there; the texts stay as they came in.
    void anInvalidTextIsTintedWithItsReason()
    {
        QFETCH(bool, typed);
        QFETCH(QString, text);
        QFETCH(QString, reason);
        // Y holds valid numbers only, so whatever stops 計算 further down must be row 2 of X.
        typeSheet(form->StringGridY, form->AddYButton, {"3", "4"});
        if (typed) {
            // The empty second text makes the row that the text under test is then typed into,
            // between two valid neighbours.
            typeSheet(form->StringGridX, form->AddXButton, {"1", "", "2"});
            enterX(2);
            typeText(typingBox(), text);
        } else {
            enterX(1);
            // Three lines pasted from row 1 on put the text in row 2, the same place as when
            // typed. For the empty text the clipboard holds "1", an empty line and "2", and the
            // empty line must still make a row.
            QGuiApplication::clipboard()->setText(QStringLiteral("1\n") + text +
                                                  QStringLiteral("\n2\n"));
            key(Qt::Key_V, Qt::ControlModifier);
        }
        focusButton(form->AddYButton);
        // U+2212 is the one text that does not come back as it was typed: the sheet holds it as
        // the full-width － (U+FF0D), the minus that code page 932 has.
        QCOMPARE(shownValues(form->data().sheetX),
                 (QStringList{"1", text == QStringLiteral("\u22123") ? "－3" : text, "2"}));

        TStringGrid *grid = form->StringGridX;
        QCOMPARE(toolTipOf(grid, 2), reason);
        QCOMPARE(grid->model()->data(grid->IndexOf(2), Qt::AccessibleDescriptionRole).toString(),
                 reason);
        QCOMPARE(shownToolTip(grid, 2), reason);
        const QColor expected = reason.isEmpty() ? base() : tintedBase(base());
        QVERIFY2(near(cellColour(grid, 2), expected),
                 qPrintable(cellColour(grid, 2).name() + " != " + expected.name()));
        // The mark belongs to the one cell: its valid neighbour keeps the plain base and has no
        // tooltip.
        QVERIFY(near(cellColour(grid, 1), base()));
        QVERIFY(toolTipOf(grid, 1).isEmpty());

        // 計算 stops at the very cells that are marked.
        platform->answerFileDialog(path("report.txt"));
        // The file name is supplied before the click, since the whole calculation runs inside it.
        // A valid sheet then leaves a report and no message, an invalid one a message and no
        // report.
        form->CalcButton->click();
        QCOMPARE(platform->messages.isEmpty(), reason.isEmpty());
        QCOMPARE(QFileInfo::exists(path("report.txt")), reason.isEmpty());
    }

    void theTintReadsInLightAndDarkPalettes_data()
    {
        QTest::addColumn<QColor>("base");
        QTest::addColumn<QColor>("text");
        QTest::newRow("light") << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("dark") << QColor(0x23, 0x26, 0x29) << QColor(0xEF, 0xF0, 0xF1);
    }

    void theTintReadsInLightAndDarkPalettes()
    {
        QFETCH(QColor, base);
        QFETCH(QColor, text);
        QPalette palette = form->palette();
        palette.setColor(QPalette::Base, base);
        palette.setColor(QPalette::Text, text);
        // Set on the form, the palette passes down to the grids, so the tint is blended over the
        // new base.
        form->setPalette(palette);
        typeSheet(form->StringGridY, form->AddYButton, {"1", "abc"});
        const QColor shown = cellColour(form->StringGridY, 2);
        QVERIFY(near(shown, tintedBase(base)));
        // The tint is held between two limits: strong enough to stand out from an untinted cell,
        // yet weak enough for the text on it to stay readable.
        QVERIFY2(contrast(shown, base) > 1.1, qPrintable(shown.name()));
        QVERIFY2(contrast(shown, text) >= 4.5, qPrintable(shown.name()));
    }

    // Nothing is told off before anything is typed: the one empty row of a
    // sheet is plain, as at start-up; among other rows an empty one is not.
    void aSheetWithNothingInItIsPlain()
    {
        focusButton(form->AddYButton);
        for (TStringGrid *grid : {form->StringGridX, form->StringGridY}) {
            QVERIFY(near(cellColour(grid, 1), base()));
            QVERIFY(toolTipOf(grid, 1).isEmpty());
        }
        // The click adds a row holding a blank below the empty one. Row 1 is now an empty row
        // among others and gets marked, though its own text has not changed.
        form->AddYButton->click();
        QCOMPARE(shownValues(form->data().sheetY), (QStringList{"", " "}));
        QCOMPARE(toolTipOf(form->StringGridY, 1),
                 QStringLiteral("値が空です。\n計算には数値が要ります。"));
        QCOMPARE(toolTipOf(form->StringGridY, 2),
                 QStringLiteral("空白だけの値です。\n計算には数値が要ります。"));
        QVERIFY(near(cellColour(form->StringGridY, 1), tintedBase(base())));
    }

    // A long text is judged once while it stays as it is; each change of the
    // sheet judges it anew.
    void aLongTextIsJudgedAnewWhenItChanges()
    {
        const QString zeros(5000, u'0');
        typeSheet(form->StringGridX, form->AddXButton, {zeros + "1", "2"});
        TStringGrid *grid = form->StringGridX;
        QVERIFY(toolTipOf(grid, 1).isEmpty());
        // Only the last of 5001 characters changes, so neither the length nor the beginning of the
        // text tells the new value from the old.
        grid->model()->setData(grid->IndexOf(1), zeros + "x");
        // Asked twice on purpose: the second answer is for an unchanged text and must be the same
        // as the first.
        QVERIFY(!toolTipOf(grid, 1).isEmpty());
        QVERIFY(!toolTipOf(grid, 1).isEmpty());
        grid->model()->setData(grid->IndexOf(1), zeros + "1");
        QVERIFY(toolTipOf(grid, 1).isEmpty());
        // Another long row does not take the first one's reason.
        typeSheet(grid, form->AddXButton, {zeros + "x", zeros + "2"});
        QVERIFY(!toolTipOf(grid, 1).isEmpty());
        QVERIFY(toolTipOf(grid, 2).isEmpty());
    }

    // The marks judge by the decimal mark 計算 uses, and follow it when the
    // locale changes.
    void theMarksFollowTheDecimalMark()
    {
        QTemporaryDir locales;
        // Builds a German locale in the temporary directory, so the test does not depend on the
        // ones installed. Where that yields no LC_NUMERIC the test is skipped, not failed.
        QProcess::execute(QStringLiteral("localedef"),
                          {"-i", "de_DE", "-f", "UTF-8", locales.filePath("de_DE.UTF-8")});
        if (!QFileInfo::exists(locales.filePath("de_DE.UTF-8/LC_NUMERIC")))
            QSKIP("localedef could not build de_DE.UTF-8");
        // Changing the environment tells the window nothing by itself; this event does. It is sent
        // synchronously, so the marks can be read right after the call.
        const auto announce = [this] {
            QEvent change(QEvent::LocaleChange);
            QApplication::sendEvent(form.get(), &change);
        };
        typeSheet(form->StringGridX, form->AddXButton, {"1.5", "1,5"});
        TStringGrid *grid = form->StringGridX;
        QVERIFY(toolTipOf(grid, 1).isEmpty());
        QVERIFY(!toolTipOf(grid, 2).isEmpty());

        // Both variables must be in place before the change is announced: LOCPATH says where the
        // locale lies, LC_ALL selects it.
        qputenv("LOCPATH", QFile::encodeName(locales.path()));
        qputenv("LC_ALL", "de_DE.UTF-8");
        announce();
        QCOMPARE(form->decimalMark(), ',');
        QCOMPARE(toolTipOf(grid, 1),
                 QStringLiteral("小数点は「,」です。\n「.」は小数点として読めません。"));
        QVERIFY(toolTipOf(grid, 2).isEmpty());
        focusButton(form->AddYButton);
        QVERIFY(near(cellColour(grid, 1), tintedBase(base())));
        QVERIFY(near(cellColour(grid, 2), base()));

        // The environment belongs to the whole process, so the point is put back for the tests
        // that run after this one, and its return is checked on the way.
        qputenv("LC_ALL", "C.UTF-8");
        qunsetenv("LOCPATH");
        announce();
        QCOMPARE(form->decimalMark(), '.');
        QVERIFY(toolTipOf(grid, 1).isEmpty());
    }

    void calculationLeavesTheFocusAndF8GoesToTheInvalidCell_data()
    {
        QTest::addColumn<QStringList>("x");
        QTest::addColumn<QStringList>("y");
        QTest::addColumn<bool>("inY");
        QTest::addColumn<int>("row");
        // Sixty rows, all valid but row 48, whose second digit is full-width. They are enough to
        // put that row out of sight until the grid scrolls.
        QStringList many;
        for (int i = 1; i <= 60; ++i)
            many << (i == 48 ? QStringLiteral("4８") : QString::number(i));
        // Rows 2 and 3 are both invalid here; the message must name the first.
        QTest::newRow("X row 2") << QStringList{"1", "abc", "x"} << QStringList{"1", "2"} << false
                                 << 2;
        QTest::newRow("Y row 3, X valid")
            << QStringList{"1", "2"} << QStringList{"1", "2", "1,5"} << true << 3;
        QTest::newRow("an empty row of Y")
            << QStringList{"1", "2"} << QStringList{"", "2"} << true << 1;
        QTest::newRow("X row 48 of 60, scrolled to")
            << many << QStringList{"1", "2"} << false << 48;
    }

    // Once the message box is closed the focus is where it was, so the next
    // keystroke changes no cell; F8 then takes the user to the cell the
    // message names, its text selected so typing replaces it.
    void calculationLeavesTheFocusAndF8GoesToTheInvalidCell()
    {
        QFETCH(QStringList, x);
        QFETCH(QStringList, y);
        QFETCH(bool, inY);
        QFETCH(int, row);
        typeSheet(form->StringGridX, form->AddXButton, x);
        typeSheet(form->StringGridY, form->AddYButton, y);
        TStringGrid *grid = inY ? form->StringGridY : form->StringGridX;
        const QStringList texts = inY ? y : x;
        // From the other sheet, the focus on row 1.
        (inY ? form->StringGridX : form->StringGridY)->setFocus();
        QTest::mouseClick(form->CalcButton, Qt::LeftButton);

        // Rows count from 1 and the list from 0, hence row - 1. For "abc" in row 2 the message
        // ends in "Cells[1,2] = abc", with the text in code page 932.
        QCOMPARE(platform->messages,
                 QByteArrayList{"Error ===>  Cells[1," + QByteArray::number(row) +
                                "] = " + Cp932(texts[row - 1].toUtf8().constData())});
        // 計算 stops before it asks where to save.
        QVERIFY(platform->fileDialogs.isEmpty());
        QCOMPARE(QApplication::focusWidget(), form->CalcButton);
        type(QStringLiteral("2"));
        QCOMPARE(shownValues(form->data().sheetX), x);
        QCOMPARE(shownValues(form->data().sheetY), y);
        key(Qt::Key_F8);
        QCOMPARE(grid->sheet().CurrentCell().row, row);
        QVERIFY(typingBox());
        QVERIFY(grid->isAncestorOf(typingBox()));
        QCOMPARE(typingBox()->text(), texts[row - 1]);
        QCOMPARE(typingBox()->selectedText(), texts[row - 1]);
        // The cell must lie wholly inside the viewport, which for row 48 of 60 takes scrolling.
        const QRect cell = grid->visualRect(grid->IndexOf(row));
        QVERIFY(cell.top() >= 0 && cell.bottom() < grid->viewport()->height());
        // The cell must end up as "5" alone; were the text not selected, the digit would join the
        // old one.
        type(QStringLiteral("5"));
        QCOMPARE(grid->sheet().Cells(1, row), QByteArray("5"));
    }

    void f8GoesToTheNextInvalidValue_data()
    {
        QTest::addColumn<QStringList>("x");
        QTest::addColumn<QStringList>("y");
        QTest::addColumn<QString>("start"); // the sheet and row with the focus
        QTest::addColumn<QStringList>("visits");
        // X2 and X4 lie below the start, Y1 is the only invalid value of Y, and the fourth press
        // wraps round to X2.
        QTest::newRow("from X row 1: down X, then Y, then X from its top")
            << QStringList{"1", "a", "2", "b"} << QStringList{"c", "3"} << "X1"
            << QStringList{"X2", "X4", "Y1", "X2"};
        QTest::newRow("from Y row 2: down Y, then X, then Y from its top")
            << QStringList{"a", "1"} << QStringList{"b", "1", "c"} << "Y2"
            << QStringList{"Y3", "X1", "Y1", "Y3"};
        // The walk goes right round both sheets and ends where it began.
        QTest::newRow("the only one, from itself")
            << QStringList{"1", "x"} << QStringList{"2"} << "X2" << QStringList{"X2"};
        QTest::newRow("none") << QStringList{"1"} << QStringList{"2"} << "Y1" << QStringList{"Y1"};
    }

    void f8GoesToTheNextInvalidValue()
    {
        QFETCH(QStringList, x);
        QFETCH(QStringList, y);
        QFETCH(QString, start);
        QFETCH(QStringList, visits);
        typeSheet(form->StringGridX, form->AddXButton, x);
        typeSheet(form->StringGridY, form->AddYButton, y);
        const auto gridOf = [this](QChar side) {
            return side == u'Y' ? form->StringGridY : form->StringGridX;
        };
        TStringGrid *grid = gridOf(start[0]);
        grid->setFocus();
        grid->setCurrentIndex(grid->IndexOf(start.mid(1).toInt()));
        for (const QString &visit : visits) {
            key(Qt::Key_F8);
            TStringGrid *at = gridOf(visit[0]);
            // The focus may be on the grid itself or on a typing box inside it; both count as
            // being there.
            QVERIFY(at->hasFocus() || at->isAncestorOf(QApplication::focusWidget()));
            QCOMPARE(at->sheet().CurrentCell().row, visit.mid(1).toInt());
        }
        // The label speaks only when the walk finds nothing, and stays empty after a successful
        // jump.
        QCOMPARE(form->MsgLabel->text(), QTest::currentDataTag() == QByteArray("none")
                                             ? QStringLiteral("無効な値はありません")
                                             : QString());
        QCOMPARE(shownValues(form->data().sheetX), x);
        QCOMPARE(shownValues(form->data().sheetY), y);
    }

    void halfWidthDigitsAsOneStep_data()
    {
        QTest::addColumn<bool>("overTheBox");
        QTest::newRow("sheet's menu") << false;
        QTest::newRow("typing box's menu") << true;
    }

    // Only on request, only the sheet asked, one step to undo and redo.
    void halfWidthDigitsAsOneStep()
    {
        QFETCH(bool, overTheBox);
        const QStringList typed{"１２．５", "\u22123", "＋４", "1,234", "abc", "Ｘ"};
        enterX(1);
        // Return opens an empty row below the last one, so after the sixth text there is a seventh
        // row. Moving up leaves it, and the comparison below expects it to be gone.
        for (const QString &text : typed) {
            typeText(typingBox(), text);
            key(Qt::Key_Return);
        }
        key(Qt::Key_Up);
        // Y gets a full-width digit of its own, to show that converting X leaves it alone.
        form->StringGridY->setFocus();
        typeText(typingBox(), QStringLiteral("１"));
        const QStringList asTyped{"１２．５", "－3", "＋４", "1,234", "abc", "Ｘ"};
        QCOMPARE(shownValues(form->data().sheetX), asTyped);

        enterX(1);
        // Each menu is a temporary that lives to the end of its statement, so the action is
        // triggered while its menu still exists.
        if (overTheBox)
            SheetContextMenu(*form->StringGridX, typingBox()).halfWidthAction()->trigger();
        else
            SheetContextMenu(*form->StringGridX, nullptr).halfWidthAction()->trigger();
        // Digits, signs and the decimal point are converted, and nothing else: the full-width
        // letter Ｘ stays, and "1,234" keeps its separator and so its mark.
        const QStringList converted{"12.5", "-3", "+4", "1,234", "abc", "Ｘ"};
        QCOMPARE(shownValues(form->data().sheetX), converted);
        QCOMPARE(shownValues(form->data().sheetY), QStringList{"１"});
        QCOMPARE(form->data().sheetX.CurrentCell().row, 1);
        // The open box shows its cell's new text, selected.
        QCOMPARE(typingBox()->text(), QStringLiteral("12.5"));
        QCOMPARE(typingBox()->selectedText(), QStringLiteral("12.5"));
        QVERIFY(toolTipOf(form->StringGridX, 1).isEmpty());
        QVERIFY(!toolTipOf(form->StringGridX, 4).isEmpty());

        focusButton(form->AddYButton);
        // One undo must bring back all three converted rows at once.
        undo();
        QCOMPARE(shownValues(form->data().sheetX), asTyped);
        redo();
        QCOMPARE(shownValues(form->data().sheetX), converted);
        // A sheet with nothing to convert makes no step.
        SheetContextMenu(*form->StringGridX, nullptr).halfWidthAction()->trigger();
        // The conversion is again the newest step after the redo. Had the request with nothing to
        // convert made a step, this undo would take back only that one and the sheet would still
        // show the converted texts.
        undo();
        QCOMPARE(shownValues(form->data().sheetX), asTyped);
        QVERIFY(platform->errors.isEmpty());
    }
};

WINDOW_TEST_MAIN(TstInvalidTexts)
#include "tst_invalidtexts.moc"
