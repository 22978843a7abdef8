#pragma once

#include "analysis/SampleCollection.h"
#include "app/document/SampleDocument.h"
#include "app/platform/UserWaitPlatform.h"
#include "app/window/StatusLabel.h"
#include "sheets/SampleData.h"

#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class ResultsOpener;
class TFileDialog;
class TPrintDialog;
class TableImport;
class TextFileImport;
class TStringGrid;
class WindowHistory;

// The calculator's one window: two sample sheets with their names, the
// status line, nine buttons and three dialogs, over a document made before
// it that outlives it and holds all the data. It only wires the user's
// actions to the core; every click runs inside Dispatch, which shows a
// failure in the default error box and keeps the window usable.
class TForm1 : public QWidget
{
public:
    TForm1(Platform &platform, SampleDocument &document, QWidget *parent = nullptr);
    ~TForm1() override;

    TStringGrid *StringGridX;
    QPushButton *AddXButton;
    QPushButton *ExitButton;
    QPushButton *DelXButton;
    StatusLabel *MsgLabel;
    QPushButton *CalcButton;
    QPushButton *SaveButton;
    QPushButton *LoadButton;
    TFileDialog *SaveDialog1;
    TFileDialog *OpenDialog1;
    QPushButton *PButton;
    QLabel *Label1;
    QLineEdit *EditXLabel;
    QLabel *Label2;
    QLineEdit *EditYLabel;
    TStringGrid *StringGridY;
    QPushButton *AddYButton;
    QPushButton *DelYButton;
    TPrintDialog *PrintDialog1;

    void ExitButtonClick(QObject *Sender);
    void FormCreate(QObject *Sender);
    void AddXButtonClick(QObject *Sender);
    void AddYButtonClick(QObject *Sender);
    void DelXButtonClick(QObject *Sender);
    void DelYButtonClick(QObject *Sender);
    void CalcButtonClick(QObject *Sender);
    void SaveButtonClick(QObject *Sender);
    void LoadButtonClick(QObject *Sender);
    void PButtonClick(QObject *Sender);

    // A file from outside the window (the start-up file, a drop), a failure
    // shown in the default error box: a two-column text file (.csv, .tsv)
    // into both sheets (TextFileImport), any other a data file loaded as
    // 読出 loads it once its dialog has chosen the name.
    void OpenFile(const QString &fileName);
    // True while an action runs (printing takes events inside it).
    bool IsRunningAction() const { return runningHandlers_ > 0; }

    // What the window shows, for the status of a calculation and for tests.
    const SampleData &data() const { return data_; }
    const SampleValues &valuesX() const { return ValuesX; }
    const SampleValues &valuesY() const { return ValuesY; }
    char decimalMark() const { return DecimalMark_; }

protected:
    void changeEvent(QEvent *event) override;

private:
    using Handler = void (TForm1::*)(QObject *);
    void CreateComponents();
    void ConnectHandlers();
    void ConnectSheet(TStringGrid &grid);
    void SetUpSheet(TStringGrid &grid);
    void Dispatch(Handler handler, QObject *sender);
    void Dispatch(const std::function<void()> &action);
    void SetStatus(const QString &text);
    // A sheet's current cell on a row, and the focus in the sheet.
    void ShowCell(SampleDocument::Side side, int row);
    void UseDecimalMark(char decimalMark);
    void ShowNames();
    // The load of a chosen data file, all or nothing; throws as the load does.
    void LoadFromFile(const QString &fileName);
    // Before a load or a save: a message naming the copy of the file's old
    // contents that a rewrite killed part-way left, if one did.
    void TellOfOldContents(const QString &fileName);
    void ReplaceData(SampleData loaded);
    void UndoStep(QObject *Sender);
    void RedoStep(QObject *Sender);

    UserWaitPlatform platform_;
    SampleDocument &document_;
    SampleData &data_; // the document's
    std::unique_ptr<TFileDialog> saveDialog_;
    std::unique_ptr<TFileDialog> openDialog_;
    std::unique_ptr<TPrintDialog> printDialog_;
    std::unique_ptr<WindowHistory> history_;
    std::unique_ptr<TableImport> tables_;
    std::unique_ptr<TextFileImport> textFiles_;
    // The results window, opened by Ctrl+R or a sheet's menu.
    std::unique_ptr<ResultsOpener> results_;
    // The data file last loaded or saved in this run, which a report never
    // replaces and whose name a print job carries; empty before either.
    QString dataFileName_;
    SampleValues ValuesX;
    SampleValues ValuesY;
    char DecimalMark_ = '.';
    int runningHandlers_ = 0;
    bool localeChanged_ = false;
};
