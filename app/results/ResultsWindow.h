#pragma once

#include "app/results/EstimatesTable.h"
#include "app/results/LiveResults.h"
#include "app/results/ResultsSource.h"

#include <QWidget>

#include <functional>

class ConfidenceBox;
class Platform;
class PictureView;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableView;

// The results window 「結果」: the picture of both samples with the
// estimates in a table beside it (under it, on a narrow screen), following
// the main window's data while it is open. When a value is not a number it
// shows 計算's message for it and the sheet and row, with 「その値へ移動」,
// which puts the main window's current cell there; it never opens a box by
// itself. The reader's choices, remembered between runs, go to the picture,
// the table and the copies alike: 「差の向きを入れ替える」 (Y − X in place of
// X − Y), the difference's interval (Student's or Welch's) and 「図の言葉」
// (Japanese or English), and 「信頼水準」 (ConfidenceBox) of every interval of
// the table, the picture, the copies and the sentence. 「画像を保存…」 writes the picture as PNG,
// SVG or PDF by the suffix chosen, at the size and font size asked (FigureDialog), with the data's
// value title (a CSV's value column header) on the value axis; 「表をコピー」 puts the table on the
// clipboard as shown, as tab-separated text and HTML; 「文をコピー」 the APA line of the figures;
// 「結果を印刷…」 prints the picture and the table on one page. F1 opens a short guide to the
// picture. Escape closes it; closing it changes nothing else. It opens where it was (remembered),
// else beside the main window, never over it. 「対応あり（行ごとの組）」 switches it to paired
// samples, row i of X with row i of Y (the table and the picture of the pairs), and back; the
// switch stays while the window is open, and the title says which analysis it shows.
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
    static constexpr int PreferredHeight = 600;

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
    QPushButton *copySentenceButton() const { return copySentence_; }
    QPushButton *printButton() const { return print_; }
    QCheckBox *swapBox() const { return swap_; }
    QComboBox *intervalChoice() const { return interval_; }
    QComboBox *wordsChoice() const { return words_; }
    ConfidenceBox *confidenceChoice() const { return confidence_; }
    // Null until F1 first opens it.
    QDialog *guide() const { return guide_; }
    const PictureChoices &choices() const { return choices_; }
    // The line 「文をコピー」 copies, empty without figures.
    QString Sentence() const;
    QCheckBox *pairedSwitch() const { return paired_; }
    // Whether the picture draws the bootstrap distribution of the difference.
    QCheckBox *bootstrapSwitch() const { return bootstrap_; }

    static QString TitleFor(bool paired);

    void SavePicture();
    void CopyTable();
    void CopySentence();
    void PrintResults();
    void ShowGuide();
    void GoToInvalidValue();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showState();
    void choose();
    void fitToTheTable();
    void layOutForWidth();
    // The window's size with the picture at its preferred width beside the whole table.
    QSize besideSize() const;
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
    QPushButton *copySentence_;
    QPushButton *print_;
    QCheckBox *swap_;
    QComboBox *interval_;
    QComboBox *words_;
    ConfidenceBox *confidence_;
    QCheckBox *paired_;
    QCheckBox *bootstrap_;
    QBoxLayout *figuresLayout_ = nullptr;
    QDialog *guide_ = nullptr;
    PictureChoices choices_;
    int tableWidth_ = MinTableWidth;
    bool placed_ = false;
};
