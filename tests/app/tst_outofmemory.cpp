#include "ScriptedPlatform.h"
#include "WindowTestMain.h"

#include "app/grid/SheetContextMenu.h"
#include "app/grid/SheetTableModel.h"
#include "app/grid/TStringGrid.h"
#include "app/window/TForm1.h"
#include "tests/common/FileBytes.h"
#include "textio/Cp932.h"

#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>

#include <sys/resource.h>

#include <functional>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer maps terabytes of shadow memory, so no limit of the address
// space can hold; its allocator instead refuses any one allocation above
// 256 MiB, handing back null as malloc does when the memory runs out.
extern "C" const char *__asan_default_options()
{
    return "allocator_may_return_null=1:max_allocation_size_mb=256";
}
#endif

namespace {

// While it lives, the process may map only `more` bytes more than it does now
// (not under AddressSanitizer, whose allocator sets the bound).
class AddressSpaceLimit
{
public:
    explicit AddressSpaceLimit(rlim_t more = rlim_t{256} << 20)
    {
#if defined(__SANITIZE_ADDRESS__)
        Q_UNUSED(more);
#else
        getrlimit(RLIMIT_AS, &old_);
        QFile statm(QStringLiteral("/proc/self/statm"));
        statm.open(QIODevice::ReadOnly);
        const rlim_t mapped = statm.readLine().split(' ').first().toULongLong() * 4096;
        rlimit limit = old_;
        limit.rlim_cur = mapped + more;
        setrlimit(RLIMIT_AS, &limit);
#endif
    }
    ~AddressSpaceLimit()
    {
#if !defined(__SANITIZE_ADDRESS__)
        setrlimit(RLIMIT_AS, &old_);
#endif
    }
    AddressSpaceLimit(const AddressSpaceLimit &) = delete;
    AddressSpaceLimit &operator=(const AddressSpaceLimit &) = delete;

private:
    rlimit old_{};
};

// A clipboard whose text cannot be read for want of memory.
class ExhaustingClipboard : public QMimeData
{
public:
    QStringList formats() const override { return {QStringLiteral("text/plain")}; }
    bool hasFormat(const QString &format) const override { return formats().contains(format); }

protected:
    QVariant retrieveData(const QString &, QMetaType) const override { throw std::bad_alloc(); }
};

using Paste = std::function<void(TForm1 &)>;

} // namespace

Q_DECLARE_METATYPE(Paste)

// An allocation that fails in the middle of an action ends the action with a
// message in words, and leaves the sheets and names as they were.
class TstOutOfMemory : public WindowTestCase
{
    Q_OBJECT

    QByteArrayList state() const
    {
        QByteArrayList texts{form->data().nameX, form->data().nameY};
        for (const SampleSheet *sheet : {&form->data().sheetX, &form->data().sheetY})
            for (int row = 0; row < sheet->RowCount(); ++row)
                texts << sheet->Cells(0, row) + ' ' + sheet->Cells(1, row);
        return texts;
    }

private slots:
    void init()
    {
        openWindow();
        QVERIFY(activated(*form));
        typeSheet(form->StringGridX, form->AddXButton, {"12.5", "13"});
        typeSheet(form->StringGridY, form->AddYButton, {"7"});
    }

    void cleanup() { closeWindow(); }

    // First, while the heap holds no memory freed by other tests, which
    // would serve the undo past the bound without a new mapping.
    // The undo of a paste over long texts copies them all back before the
    // sheet changes: out of memory (room for one of three), it ends with the
    // message, the sheet as the paste left it, not half restored, and the
    // next undo is that one still.
    void anUndoThatRunsOutOfMemorySaysSo()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer's allocator bounds no total");
#endif
        // Texts too long for malloc's heap, each mapped and unmapped on its own.
        constexpr int Rows = 3;
        constexpr qsizetype Long = qsizetype{40} << 20;
        SampleSheet large(Cp932("   X  ="));
        large.SetRowCount(Rows + 1);
        for (int row = 1; row <= Rows; ++row)
            large.SetValue(row, QByteArray(Long, '1'));
        form->StringGridX->sheetModel().SwapSheet(large);
        form->StringGridX->setFocus();
        form->StringGridX->setCurrentIndex(form->StringGridX->IndexOf(1));
        QString column;
        for (int row = 1; row <= Rows; ++row)
            column += QString::number(row) + '\n';
        form->StringGridX->PasteText(column);
        QCOMPARE(form->data().sheetX.Cells(1, Rows), QByteArray::number(Rows));
        const QByteArrayList pasted = state();
        {
            const AddressSpaceLimit limit(rlim_t{64} << 20);
            undo();
        }
        QCOMPARE(platform->errors, QStringList{"メモリが足りません."});
        QCOMPARE(state(), pasted);
        QCOMPARE(form->StringGridX->model()->rowCount(), Rows);
        undo();
        QCOMPARE(form->data().sheetX.Value(Rows).size(), Long);
    }

    // 3 GB of NUL bytes (no line end: a file that is no data file) would be
    // one line, longer than the memory left can hold: it is refused before
    // it is read.
    void aLoadThatRunsOutOfMemorySaysSo()
    {
        QFile nul(path("nul.dat"));
        QVERIFY(nul.open(QIODevice::WriteOnly) && nul.resize(qint64{3} << 30));
        nul.close();
        const QByteArrayList before = state();
        platform->answerFileDialog(path("nul.dat"));
        {
            const AddressSpaceLimit limit;
            form->LoadButton->click();
        }
        QCOMPARE(
            platform->errors,
            QStringList{"データファイルではありません（2147483647 バイトより長い行があります）."});
        QCOMPARE(state(), before);
        // The window goes on: the next load is made.
        QVERIFY(WriteFileBytes(path("in.dat"), "A\r\n1\r\n1\r\nB\r\n0\r\n"));
        platform->answerFileDialog(path("in.dat"));
        form->LoadButton->click();
        QCOMPARE(platform->errors.size(), 1);
        QCOMPARE(form->data().nameX, QByteArray("A"));
    }

    // Qt's header of a sheet takes 8 bytes for each row its view holds, and
    // crashes where it cannot have them; 10^7 rows would take 128 MiB as it
    // grows. The view holds a window of a long sheet, so a sheet of all the
    // rows a sheet can hold is shown with far less to spare, and its last
    // row reached.
    void aSheetOfAllRowsIsShownInAWindow()
    {
        SampleSheet large(Cp932("   X  ="));
        large.SetRowCount(SampleSheet::MaxRowCount);
        large.SetValue(SampleSheet::MaxRowCount - 1, "9");
        {
            const AddressSpaceLimit limit(rlim_t{64} << 20);
            form->StringGridX->sheetModel().SwapSheet(large);
            form->StringGridX->GoToRow(SampleSheet::MaxRowCount - 1);
        }
        QCOMPARE(form->data().sheetX.RowCount(), SampleSheet::MaxRowCount);
        QCOMPARE(form->StringGridX->model()->rowCount(), SheetTableModel::WindowRows);
        QCOMPARE(form->StringGridX->verticalHeader()->count(), SheetTableModel::WindowRows);
        QCOMPARE(typingBox()->text(), QStringLiteral("9"));
        QCOMPARE(SheetValues(large), (QByteArrayList{"12.5", "13"}));
    }

    // 値をコピー of a sheet whose text takes more memory than is left: the
    // action ends with the message, the sheet as it was.
    void copyingValuesThatRunOutOfMemorySaysSo()
    {
        SampleSheet large(Cp932("   X  ="));
        large.SetRowCount(101);
        for (int row = 1; row <= 100; ++row)
            large.SetValue(row, QByteArray(3 << 20, '1'));
        form->StringGridX->sheetModel().SwapSheet(large);
        {
            const AddressSpaceLimit limit;
            SheetContextMenu(*form->StringGridX, nullptr).copyValuesAction()->trigger();
        }
        QCOMPARE(platform->errors, QStringList{"メモリが足りません."});
        QCOMPARE(form->data().sheetX.RowCount(), 101);
    }

    void aPasteThatRunsOutOfMemorySaysSo_data()
    {
        QTest::addColumn<Paste>("paste");
        QTest::newRow("Ctrl+V in a typing box") << Paste([](TForm1 &window) {
            window.StringGridX->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        });
        QTest::newRow("the sheet's 貼り付け") << Paste([](TForm1 &window) {
            SheetContextMenu(*window.StringGridY, nullptr).pasteAction()->trigger();
        });
        QTest::newRow("Ctrl+V in a name box") << Paste([](TForm1 &window) {
            window.EditXLabel->setFocus();
            QTest::keyClick(window.EditXLabel, Qt::Key_V, Qt::ControlModifier);
        });
    }

    void aPasteThatRunsOutOfMemorySaysSo()
    {
        QFETCH(Paste, paste);
        const QByteArrayList before = state();
        QGuiApplication::clipboard()->setMimeData(new ExhaustingClipboard);
        paste(*form);
        QCOMPARE(platform->errors, QStringList{"メモリが足りません."});
        QCOMPARE(state(), before);
        QGuiApplication::clipboard()->clear();
    }
};

WINDOW_TEST_MAIN(TstOutOfMemory)
#include "tst_outofmemory.moc"
