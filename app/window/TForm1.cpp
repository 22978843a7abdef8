/*
 * Builds the calculator's window and passes what the user does in it to the document, its history,
 * the file imports and the report writer. Button clicks, undo, redo, the sheets' requests and
 * opened files run through Dispatch, which counts running actions and shows a thrown failure in an
 * error box; typed names go straight to the document. Inserted and deleted rows, column pastes and
 * loads reach the sheets through history_. The imports hold DecimalMark_ by reference and the
 * sheets' number test reads it through the window, so UseDecimalMark changes it for them all at
 * once.
 */
#include "app/window/TForm1.h"

#include "analysis/CalculationRun.h"
#include "analysis/ReportOnDataFile.h"
#include "analysis/TextToReal.h"
#include "app/grid/Cp932Validator.h"
#include "app/grid/LongTextBox.h"
#include "app/grid/SheetTableModel.h"
#include "app/grid/TStringGrid.h"
#include "app/grid/TypedText.h"
#include "app/history/WindowHistory.h"
#include "app/platform/EPrinterError.h"
#include "app/platform/PhysicalMemory.h"
#include "app/platform/Platform.h"
#include "app/platform/TFileDialog.h"
#include "app/platform/TPrintDialog.h"
#include "app/results/ResultsOpener.h"
#include "app/window/BusyCursor.h"
#include "app/window/ButtonKeys.h"
#include "app/window/FileDropFilter.h"
#include "app/window/FrameAccessibility.h"
#include "app/window/NextInvalidValue.h"
#include "app/window/StatusLabel.h"
#include "app/window/TableImport.h"
#include "app/window/TButton.h"
#include "app/window/TEdit.h"
#include "app/window/TextFileImport.h"
#include "datafile/DataFile.h"
#include "datafile/OldContentsNotice.h"
#include "datafile/PrintedListing.h"
#include "sheets/TwoColumnText.h"
#include "textio/Cp932.h"
#include "textio/DecimalMark.h"
#include "textio/ErrorBoxText.h"
#include "textio/FileIdentity.h"
#include "textio/LineFile.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

namespace {

// The height is in pixels, not points, so that the text stays in proportion to the pixel geometry
// CreateComponents sets.
QFont faceFont(const char *face, int pixelHeight)
{
    QFont font(QString::fromUtf8(face));
    font.setPixelSize(pixelHeight);
    return font;
}

const char *const ProportionalGothic = "ＭＳ Ｐゴシック";
const char *const FixedGothic = "ＭＳ ゴシック";

} // namespace

// The order of the steps matters: the history is given the sheets and name boxes, the imports need
// the history, and ConnectHandlers takes the undo and redo actions from it. The dialogs and
// imports get the member platform_, the wrapper changeEvent asks about waiting, rather than the
// parameter.
TForm1::TForm1(Platform &platform, SampleDocument &document, QWidget *parent)
    : QWidget(parent), platform_(platform), document_(document), data_(document.data()),
      saveDialog_(std::make_unique<TFileDialog>(platform_, Platform::FileDialogKind::Save)),
      openDialog_(std::make_unique<TFileDialog>(platform_, Platform::FileDialogKind::Open)),
      printDialog_(std::make_unique<TPrintDialog>(platform_))
{
    InstallFrameAccessibility();
    setWindowTitle(QStringLiteral("Form1"));
    resize(567, 433);
    setFont(faceFont(ProportionalGothic, 12));
    CreateComponents();
    UseDecimalMark(ReadDecimalMark());
    history_ = std::make_unique<WindowHistory>(
        *this, WindowParts{document_, *StringGridX, *StringGridY, *EditXLabel, *EditYLabel},
        WindowHistory::DefaultByteBound(PhysicalMemoryBytes()));
    tables_ = std::make_unique<TableImport>(platform_, *history_, data_, DecimalMark_,
                                            [this](const QString &text) { SetStatus(text); });
    textFiles_ = std::make_unique<TextFileImport>(platform_, *tables_, DecimalMark_);
    ConnectHandlers();
    new ButtonKeys(*this, *StringGridX, *StringGridY, {EditXLabel, EditYLabel},
                   ButtonKeys::Buttons{*SaveButton, *LoadButton, *PButton, *CalcButton, *AddXButton,
                                       *AddYButton, *DelXButton, *DelYButton});
    new NextInvalidValue(*this, *StringGridX, *StringGridY,
                         [this](const QString &text) { SetStatus(text); });
    results_ = std::make_unique<ResultsOpener>(
        ResultsSource{*this, document_,
                      [this](SampleDocument::Side side, int row) { ShowCell(side, row); }},
        platform_);
    StringGridX->AddMenuAction(results_->openAction());
    StringGridY->AddMenuAction(results_->openAction());
    new FileDropFilter(
        *this, platform_, [this] { return IsRunningAction(); },
        [this](const QString &fileName) { OpenFile(fileName); });
    FormCreate(this);
}

// Defined here because the header only declares most of the types its unique_ptr members hold, and
// deleting them needs their full definitions.
TForm1::~TForm1() = default;

void TForm1::CreateComponents()
{
    auto label = [](auto *l, int left, int top, int width, int height, int fontHeight) {
        l->setFont(faceFont(ProportionalGothic, fontHeight));
        l->move(left, top);
        l->resize(width, height);
        l->adjustSize();
        return l;
    };
    auto button = [this](int left, int top, const char *caption,
                         TButton::ReturnKey returnKey = TButton::ReturnKey::Presses) {
        auto *b = new TButton(QString::fromUtf8(caption), this, returnKey);
        b->setGeometry(left, top, 75, 25);
        return b;
    };
    // The number test reads DecimalMark_ at each call, so a sheet made under one mark judges its
    // texts by the new one after a locale change.
    auto grid = [this](SheetTableModel &model, int left, const QFont &font) {
        auto *g = new TStringGrid(
            model, platform_,
            [this](QByteArrayView text) { return IsNumberText(text, DecimalMark_); }, this);
        g->setGeometry(left, 104, 169, 225);
        g->setFont(font);
        return g;
    };
    // The box is made as a TEdit though the members are declared QLineEdit; ConnectHandlers relies
    // on this when it casts them back.
    auto nameBox = [this](int left, int width, const char *text) {
        auto *e = new TEdit(QString::fromUtf8(text), platform_, this);
        e->setFont(faceFont(ProportionalGothic, 16));
        e->setGeometry(left, 48, width, 24);
        e->setValidator(new Cp932Validator(e));
        // A name of any length survives being shown and edited.
        e->setMaxLength(std::numeric_limits<int>::max());
        return e;
    };

    MsgLabel = label(new StatusLabel(QString::fromUtf8("メッセージ"), this), 80, 392, 80, 19, 19);
    Label1 = label(new QLabel(QString::fromUtf8("Ｘのラベル"), this), 32, 16, 70, 16, 16);
    Label2 = label(new QLabel(QString::fromUtf8("Ｙのラベル"), this), 264, 16, 70, 16, 16);
    StringGridX = grid(document_.model(SampleDocument::Side::X), 24, faceFont(FixedGothic, 12));
    AddXButton = button(32, 344, "追 加（X）");
    // Return is ignored here because 計算 ends with the focus on this button: a further Return must
    // not close the window.
    ExitButton = button(464, 304, "終  了", TButton::ReturnKey::Ignored);
    DelXButton = button(112, 344, "削 除（X）");
    CalcButton = button(464, 192, "計  算");
    SaveButton = button(464, 88, "保  存");
    LoadButton = button(464, 144, "読  出");
    PButton = button(464, 248, "印  刷");
    EditXLabel = nameBox(32, 161, "EditXLabel");
    EditYLabel = nameBox(256, 169, "EditYLabel");
    // This sheet takes the window's proportional face, while the X sheet was given the fixed one.
    // SetUpSheet later changes the height of both but not the face.
    StringGridY = grid(document_.model(SampleDocument::Side::Y), 256, font());
    AddYButton = button(256, 344, "追 加（Y）");
    DelYButton = button(344, 344, "削 除（Y）");
    // These public pointers only borrow the dialogs; the unique_ptr members own them and keep them
    // for the life of the window.
    SaveDialog1 = saveDialog_.get();
    OpenDialog1 = openDialog_.get();
    PrintDialog1 = printDialog_.get();

    // The captions hold no ampersand, so a buddy adds no shortcut key; it ties each caption to its
    // box for assistive tools.
    Label1->setBuddy(EditXLabel);
    Label2->setBuddy(EditYLabel);
    StringGridX->setAccessibleName(QStringLiteral("X"));
    StringGridY->setAccessibleName(QStringLiteral("Y"));

    QWidget *const tabOrder[] = {StringGridX, AddXButton, ExitButton, DelXButton, CalcButton,
                                 SaveButton,  LoadButton, PButton,    EditXLabel, EditYLabel,
                                 StringGridY, AddYButton, DelYButton};
    // Each call places one widget right after the one before, so the pairs must run from the front
    // of the array: 13 widgets make 12 calls. A new widget needs its place in the array too.
    for (size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    StringGridX->setFocus();
}

void TForm1::ConnectHandlers()
{
    const std::pair<QPushButton *, Handler> clicks[] = {
        {AddXButton, &TForm1::AddXButtonClick}, {ExitButton, &TForm1::ExitButtonClick},
        {DelXButton, &TForm1::DelXButtonClick}, {CalcButton, &TForm1::CalcButtonClick},
        {SaveButton, &TForm1::SaveButtonClick}, {LoadButton, &TForm1::LoadButtonClick},
        {PButton, &TForm1::PButtonClick},       {AddYButton, &TForm1::AddYButtonClick},
        {DelYButton, &TForm1::DelYButtonClick}};
    // The init captures copy the pointers into the lambda. A C++17 lambda cannot capture
    // structured bindings by name, and a reference into the local array would dangle once this
    // method returns.
    for (const auto &[button, handler] : clicks)
        connect(button, &QPushButton::clicked, this,
                [this, button = button, handler = handler] { Dispatch(handler, button); });

    connect(history_->undoAction(), &QAction::triggered, this,
            [this] { Dispatch(&TForm1::UndoStep, this); });
    connect(history_->redoAction(), &QAction::triggered, this,
            [this] { Dispatch(&TForm1::RedoStep, this); });

    ConnectSheet(*StringGridX);
    ConnectSheet(*StringGridY);

    for (QLineEdit *nameBox : {EditXLabel, EditYLabel}) {
        // Reading the clipboard may run out of memory.
        auto *edit = qobject_cast<TEdit *>(nameBox);
        connect(edit, &TEdit::clipboardPasteRequested, this,
                [this, edit] { Dispatch([edit] { edit->PasteClipboard(); }); });
        connect(edit, &TEdit::selectionPasteRequested, this,
                [this, edit] { Dispatch([edit] { edit->PasteSelection(); }); });
    }
    // QLineEdit does not raise textEdited for a text set with setText, as it would textChanged, so
    // filling the box from the document that way does not write the name back.
    connect(EditXLabel, &QLineEdit::textEdited, this, [this](const QString &text) {
        document_.SetName(SampleDocument::Side::X, TypedTextToCp932(text));
    });
    connect(EditYLabel, &QLineEdit::textEdited, this, [this](const QString &text) {
        document_.SetName(SampleDocument::Side::Y, TypedTextToCp932(text));
    });
}

void TForm1::ConnectSheet(TStringGrid &grid)
{
    // Reading and parsing the clipboard may run out of memory.
    connect(&grid, &TStringGrid::clipboardPasteRequested, this,
            [this, &grid](TStringGrid::PasteMode mode) {
                Dispatch([&grid, mode] { grid.PasteClipboard(mode); });
            });
    // So may the text of every value of a large sheet.
    connect(&grid, &TStringGrid::valuesCopyRequested, this,
            [this, &grid] { Dispatch([&grid] { grid.CopyValuesToClipboard(); }); });
    connect(&grid, &TStringGrid::pasteRequested, this,
            [this, &grid](const TStringGrid::ColumnPaste &paste) {
                // Capturing by reference is sound because Dispatch runs the action before it
                // returns, while the signal's argument still exists. An action put off until later
                // would need a copy of the paste.
                Dispatch([&] { history_->Paste(grid, paste); });
            });
    // A block of several columns concerns both sheets, so it goes to tables_ without the grid that
    // raised it. The text given is the name of the history step.
    connect(&grid, &TStringGrid::sheetsPasteRequested, this, [this](const TextTable &table) {
        Dispatch([&] { tables_->Take(table, QStringLiteral("貼り付け")); });
    });
    connect(&grid, &TStringGrid::clearRequested, this,
            [this, &grid] { Dispatch([&] { history_->Clear(grid); }); });
    connect(&grid, &TStringGrid::textFileRequested, this,
            [this] { Dispatch([this] { textFiles_->Choose(); }); });
    // A full sheet refuses the row as 追加 does.
    connect(&grid, &TStringGrid::entryRowRequested, this,
            [this, &grid] { Dispatch([&grid] { grid.AddEntryRow(); }); });
    connect(&grid, &TStringGrid::halfWidthRequested, this,
            [this, &grid] { Dispatch([&] { history_->ConvertToHalfWidth(grid); }); });
}

void TForm1::SetUpSheet(TStringGrid &grid)
{
    grid.SetColWidth(0, 64);
    // Column 0 must have its width first, since column 1 takes what is left: 169 - 64 = 105
    // pixels.
    grid.SetColWidth(1, grid.width() - grid.ColWidth(0));
    // Starting from the sheet's own font keeps its face; just the height goes from 12 to 16
    // pixels.
    QFont sheetFont = grid.font();
    sheetFont.setPixelSize(16);
    grid.setFont(sheetFont);
}

// Runs as the constructor's last step, when the sheets, name boxes and status line exist. It shows
// the names the document already holds, as the document is made before the window.
void TForm1::FormCreate(QObject *)
{
    SetUpSheet(*StringGridX);
    SetUpSheet(*StringGridY);
    ShowNames();
    SetStatus(QString());
}

// Binds a click handler to its sender and leaves the counting and the error box to the other
// overload.
void TForm1::Dispatch(Handler handler, QObject *sender)
{
    Dispatch([&] { (this->*handler)(sender); });
}

void TForm1::Dispatch(const std::function<void()> &action)
{
    // A count rather than a flag, because an action can start while another is taking events. With
    // two running it goes 1, 2, 1, 0, and a waiting locale change is applied at 0, not when the
    // inner action ends.
    ++runningHandlers_;
    try {
        action();
    } catch (const std::exception &failure) {
        // The failure's text is CP932 bytes and the box takes a QString, hence the conversion. The
        // action still counts as running while the box is shown.
        platform_.ShowError(FromCp932(ErrorBoxText(failure)));
    }
    --runningHandlers_;
    // A locale change announced while an action ran (not waiting for the
    // user) takes effect only now, so a conversion never sees the decimal
    // mark change under it.
    if (runningHandlers_ == 0 && localeChanged_) {
        localeChanged_ = false;
        UseDecimalMark(ReadDecimalMark());
    }
}

// With no action running, or with one that waits for the user, the new mark is taken at once.
// Otherwise only localeChanged_ is set, and Dispatch reads the mark when its count returns to 0;
// several notices in one action thus lead to a single reading.
void TForm1::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LocaleChange) {
        // The user is waited for between actions and while a dialog or box
        // is shown; a notice at any other time waits for the action's end.
        if (runningHandlers_ > 0 && !platform_.waitingForUser())
            localeChanged_ = true;
        else
            UseDecimalMark(ReadDecimalMark());
    }
    // QWidget must see every change event, the locale's included, so this call stands outside the
    // test.
    QWidget::changeEvent(event);
}

// The one place that sets the mark after construction. The member and the document's copy must
// change together, or the sheets would mark texts by another rule than 計算 applies.
void TForm1::UseDecimalMark(char decimalMark)
{
    DecimalMark_ = decimalMark;
    // The sheets mark the texts 計算 would refuse with this mark.
    document_.SetDecimalMark(decimalMark);
}

void TForm1::ShowCell(SampleDocument::Side side, int row)
{
    TStringGrid &grid = side == SampleDocument::Side::X ? *StringGridX : *StringGridY;
    grid.SetCurrentRow(row);
    grid.setFocus(Qt::OtherFocusReason);
}

void TForm1::SetStatus(const QString &text)
{
    MsgLabel->ShowStatus(text);
}

void TForm1::ShowNames()
{
    LongTextBox::Show(*EditXLabel, data_.nameX);
    LongTextBox::Show(*EditYLabel, data_.nameY);
}

void TForm1::ExitButtonClick(QObject *)
{
    close();
}

void TForm1::AddXButtonClick(QObject *)
{
    history_->InsertRow(*StringGridX);
}

void TForm1::AddYButtonClick(QObject *)
{
    history_->InsertRow(*StringGridY);
}

void TForm1::DelXButtonClick(QObject *sender)
{
    history_->DeleteRow(*StringGridX, sender);
}

void TForm1::DelYButtonClick(QObject *sender)
{
    history_->DeleteRow(*StringGridY, sender);
}

// Works in two stages: the sheets' texts become ValuesX and ValuesY, then the report is written
// from them. An invalid value ends the run before a file name is asked for. A cancelled dialog
// returns without touching the status, which stays at 計算を始めます.
void TForm1::CalcButtonClick(QObject *)
{
    const QString starting = QStringLiteral("計算を始めます");
    SetStatus(starting);
    // Paints at once; a mere update() would wait for the event loop, which does not run again
    // until this handler lets it.
    repaint();
    BusyCursor collecting;
    const std::optional<QByteArray> invalid = CollectSamples(data_, ValuesX, ValuesY, DecimalMark_);
    // Ended by hand, since the scope runs on: the message box and the file dialog below must not
    // appear under the busy cursor.
    collecting.end();
    if (invalid) {
        // The focus stays where it was: the next keystroke must not replace
        // the value named. 次の無効な値へ (F8) goes there.
        platform_.ShowMessage(*invalid);
        return;
    }

    OpenDialog1->Title = QStringLiteral("計算結果の出力用ファイル");
    // 読出 uses this dialog too. Clearing the name keeps the data file last opened from being
    // offered as the place for the report.
    OpenDialog1->FileName = QString();
    if (!OpenDialog1->Execute(Platform::FileDialogKind::Report))
        return;
    // The report would take the data's place (the data file, or the text
    // file the sheets came from); the run ends as a cancel ends it.
    const FileIdentity target = FileIdentity::OfName(OpenDialog1->FileName);
    // This test must come before AssignLineFile, so that a refused name has not been touched.
    if (target.SameFileAs(FileIdentity::OfName(dataFileName_)) ||
        target.SameFileAs(FileIdentity::OfName(textFiles_->lastLoaded()))) {
        platform_.ShowMessage(ReportOnDataFileText(OpenDialog1->FileName));
        return;
    }

    // Comes before the busy cursor starts, because it may show a message box.
    TellOfOldContents(OpenDialog1->FileName);
    // A run that fails from here on leaves a file of that name as it was.
    BusyCursor busy;
    // Declared after the cursor, so it is destroyed first and the cursor stays busy until the file
    // is done with.
    LineFile report;
    // As ttest --report refuses them: a pipe or a device is no report file.
    AssignLineFile(report, OpenDialog1->FileName, FileKinds::RegularFilesOnly);
    WriteReportFile(report, data_, ValuesX, ValuesY, DecimalMark_, [&] {
        SetStatus(starting);
        repaint();
    });

    // Reached only after the report has been written; a failure above leaves through Dispatch and
    // skips the closing status and the move of the focus as well.
    ValuesX.release();
    ValuesY.release();
    SetStatus(QStringLiteral("計算を終了しました"));
    ExitButton->setFocus();
}

void TForm1::SaveButtonClick(QObject *)
{
    SaveDialog1->Title = QStringLiteral("ファイル名");
    SaveDialog1->FileName = QString();
    if (!SaveDialog1->Execute())
        return;
    TellOfOldContents(SaveDialog1->FileName);
    BusyCursor busy;
    LineFile file;
    AssignLineFile(file, SaveDialog1->FileName);
    SaveDataFile(file, data_);
    // Set only after the save has returned. A failed save throws past this line, so the earlier
    // name still guards its file against a report and names the print job.
    dataFileName_ = SaveDialog1->FileName;
}

void TForm1::LoadButtonClick(QObject *)
{
    // The file name is not cleared here, unlike in 計算 and 保存: the dialog starts with whatever 読出
    // or 計算 last left in it.
    OpenDialog1->Title = QStringLiteral("ファイル名");
    if (!OpenDialog1->Execute())
        return;
    LoadFromFile(OpenDialog1->FileName);
}

void TForm1::OpenFile(const QString &fileName)
{
    // The callers are outside the click handlers, so the load needs its own Dispatch to have its
    // failures shown. The name alone picks the reader: "a.csv" goes to textFiles_, "a.dat" to
    // LoadFromFile.
    Dispatch([&] {
        if (TwoColumnText::IsTextFileName(fileName))
            textFiles_->Load(fileName);
        else
            LoadFromFile(fileName);
    });
}

// Must be called inside a Dispatch, as it lets failures through. Whatever throws while reading
// does so before ReplaceData, so the sheets, the names and dataFileName_ all stay as they were.
void TForm1::LoadFromFile(const QString &fileName)
{
    TellOfOldContents(fileName);
    BusyCursor busy;
    LineFile file;
    AssignLineFile(file, fileName);
    // The window changes only once the whole file has been read.
    ReplaceData(LoadDataFile(file, data_));
    dataFileName_ = fileName;
}

// Shows nothing when there is no notice. The message waits for the user, so call this before
// making a BusyCursor and before opening the file.
void TForm1::TellOfOldContents(const QString &fileName)
{
    if (const std::optional<QByteArray> notice = OldContentsNotice(fileName))
        platform_.ShowMessage(*notice);
}

void TForm1::ReplaceData(SampleData loaded)
{
    history_->Load(std::move(loaded));
}

void TForm1::UndoStep(QObject *)
{
    history_->Undo();
}

void TForm1::RedoStep(QObject *)
{
    history_->Redo();
}

void TForm1::PButtonClick(QObject *)
{
    // Checked before the dialog opens; the exception ends the action and Dispatch shows its text.
    if (!platform_.HasDefaultPrinter())
        throw EPrinterError(Cp932("デフォルト プリンタが存在しません"));
    PrintDialog1->Execute();
    // Print queues show what the job is: the data file in hand, if any.
    platform_.SetPrintJobName(dataFileName_.isEmpty() ? QStringLiteral("ttest")
                                                      : QFileInfo(dataFileName_).fileName());
    BusyCursor busy;
    LineFile listing;
    // The printer is asked for after the dialog, so a choice made there counts, and after the job
    // has its name: "ttest", or "a.dat" for a data file "/data/a.dat".
    AssignPrinterFile(listing, platform_.CurrentPrinter());
    WritePrintedListing(listing, data_);
}
