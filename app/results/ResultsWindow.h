#pragma once

#include "app/results/EstimatesTable.h"
#include "app/results/LiveResults.h"
#include "app/results/ResultsSource.h"

#include <QWidget>

#include <functional>

class Platform;
class PictureView;
class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableView;

// The results window 「結果」: the picture of both samples with the
// estimates in a table beside it, following the main window's data while it
// is open. When a value is not a number it shows 計算's message for it and
// the sheet and row, with 「その値へ移動」, which puts the main window's
// current cell there; it never opens a box by itself. 「画像を保存…」 writes
// the picture as PNG, SVG or PDF by the suffix chosen; 「表をコピー」 puts the
// table on the clipboard as tab-separated text (and HTML). 「対応あり（行ごとの
// 組）」 switches it to paired samples, row i of X with row i of Y (the table
// and the picture of the pairs), and back; the switch stays while the window
// is open, and the title says which analysis it shows. Escape closes it;
// closing it changes nothing else.
class ResultsWindow : public QWidget
{
    Q_OBJECT

public:
    // Sheets of up to so many rows together are collected at once when the
    // window opens; larger ones fill it a moment later.
    static constexpr int OpenAtOnceRows = 100'000;
    static constexpr int MaxLabelWidth = 260;
    static constexpr int MinTableWidth = 300;
    static constexpr int PreferredPictureWidth = 600;

    ResultsWindow(ResultsSource source, Platform &platform, QWidget *parent);
    ~ResultsWindow() override;

    // Shown beside the main window the first time, where it was after; raised.
    void Open();

    LiveResults &live() { return live_; }
    PictureView *picture() const { return picture_; }
    QTableView *table() const { return table_; }
    const EstimatesTable &estimates() const { return estimates_; }
    QLabel *messageLabel() const { return message_; }
    QPushButton *goToValueButton() const { return goToValue_; }
    QPushButton *savePictureButton() const { return savePicture_; }
    QPushButton *copyTableButton() const { return copyTable_; }
    QCheckBox *pairedSwitch() const { return paired_; }
    // Whether the picture draws the bootstrap distribution of the difference.
    QCheckBox *bootstrapSwitch() const { return bootstrap_; }

    static QString TitleFor(bool paired);

    void SavePicture();
    void CopyTable();
    void GoToInvalidValue();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void showState();
    void fitToTheTable();
    void placeBesideTheMainWindow();
    // An action of the window's: a failure is shown in the default error box.
    void run(const std::function<void()> &action);

    ResultsSource source_;
    Platform &platform_;
    LiveResults live_;
    EstimatesTable estimates_;
    QStackedWidget *pages_;
    PictureView *picture_;
    QTableView *table_;
    QLabel *message_;
    QPushButton *goToValue_;
    QPushButton *savePicture_;
    QPushButton *copyTable_;
    QCheckBox *paired_;
    QCheckBox *bootstrap_;
    bool placed_ = false;
};
