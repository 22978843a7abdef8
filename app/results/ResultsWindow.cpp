/*
 * Turns the latest state held by live_ into a window of figures or a message, and sends the same
 * state out as files, clipboard content, print and a sentence. Data flows one way: the document
 * feeds live_, its updated signal calls showState(), and showState() fills the picture, the table
 * and the open guide. Changes of look (direction, interval, words, bootstrap) only redraw the
 * state already there, while confidence level and pairing go back to live_. The state can be null,
 * invalid or failed, so whatever needs figures checks it or relies on buttons that showState() has
 * disabled. Geometry work hangs on tableWidth_, which fitToTheTable() must measure before a size
 * or a layout is chosen.
 */
#include "app/results/ResultsWindow.h"

#include "app/cli/ApaSentence.h"
#include "app/grid/TypedText.h"
#include "app/picture/PictureFile.h"
#include "app/picture/PictureStyle.h"
#include "app/platform/EPrinterError.h"
#include "app/platform/Platform.h"
#include "app/results/ConfidenceBox.h"
#include "app/results/FigureDialog.h"
#include "app/results/PictureView.h"
#include "app/results/ResultsGuide.h"
#include "app/results/ResultsPage.h"
#include "app/results/ResultsSettings.h"
#include "app/results/WindowPlacement.h"
#include "sheets/SampleData.h"
#include "textio/Cp932.h"
#include "textio/ErrorBoxText.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Indices into pages_. The constructor inserts the pages under these numbers and in this order,
// and showState() selects by them, so a new page needs its number and its insertion in step.
enum Page { Figures, Message };

// The window's least, in the narrow layout: the picture over the table.
constexpr QSize Least{440, 440};

} // namespace

// source_ holds references to the main window and the document, so both must outlive this window.
// Widgets created here without a parent get one when they are put into a layout. Controls take
// their remembered values before their signals are connected, and showState() comes last, when
// everything it touches exists.
ResultsWindow::ResultsWindow(ResultsSource source, Platform &platform, QWidget *parent)
    : QWidget(parent, Qt::Window), source_(source), platform_(platform), live_(source.document),
      pages_(new QStackedWidget(this)), picture_(new PictureView), table_(new QTableView),
      message_(new QLabel), goToValue_(new QPushButton(QStringLiteral("その値へ移動"))),
      savePicture_(new QPushButton(QStringLiteral("画像を保存…"))),
      copyTable_(new QPushButton(QStringLiteral("表をコピー"))),
      copySentence_(new QPushButton(QStringLiteral("文をコピー"))),
      print_(new QPushButton(QStringLiteral("結果を印刷…"))),
      swap_(new QCheckBox(QStringLiteral("差の向きを入れ替える"))), interval_(new QComboBox),
      words_(new QComboBox), confidence_(new ConfidenceBox(ResultsSettings::Confidence())),
      paired_(new QCheckBox(QStringLiteral("対応あり（行ごとの組）"))),
      bootstrap_(new QCheckBox(QStringLiteral("ブートストラップ分布"))),
      choices_(ResultsSettings::Choices())
{
    setWindowTitle(TitleFor(false));
    // The remembered level has to be handed over here: the box's chosen signal is connected
    // further down and reports later choices only.
    live_.SetConfidence(confidence_->confidence());
    paired_->setToolTip(QStringLiteral(
        "X の i 行目と Y の i 行目を組にします。片方だけに値のある行は除き、"
        "その数を表に示します。数ではない値があれば、計算と同じく結果を出せません。"));
    // Switched on in each new window: unlike the direction, interval and words, neither this
    // switch nor the paired one is written to the settings here.
    bootstrap_->setChecked(true);
    bootstrap_->setToolTip(QStringLiteral(
        "平均の差の軸に、ブートストラップで得た差の分布（5000 回）を区間の右に描きます。"));
    // The main window's face, at a size for reading figures.
    QFont face = source_.window.font();
    // Set before the row height is computed below, which measures font(); children without a font
    // of their own inherit it too.
    face.setPixelSize(14);
    setFont(face);

    table_->setModel(&estimates_);
    table_->setAccessibleName(QStringLiteral("推定値の表"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectItems);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table for the next control instead of walking through its cells, which the
    // tab order set below depends on.
    table_->setTabKeyNavigation(false);
    table_->setWordWrap(false);
    table_->setTextElideMode(Qt::ElideMiddle);
    table_->setMinimumWidth(MinTableWidth);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 8);

    // Room beyond the picture's least goes to the table first, up to the
    // width of its columns (fitToTheTable), then to the picture; narrower
    // than both, the table goes under the picture (layOutForWidth).
    auto *figuresPage = new QWidget;
    figuresLayout_ = new QBoxLayout(QBoxLayout::LeftToRight, figuresPage);
    figuresLayout_->setContentsMargins(0, 0, 0, 0);
    figuresLayout_->addWidget(picture_, 1);
    figuresLayout_->addWidget(table_, 10);

    auto *messagePage = new QWidget;
    auto *messageLayout = new QVBoxLayout(messagePage);
    message_->setWordWrap(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    message_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    messageLayout->addWidget(message_);
    messageLayout->addWidget(goToValue_, 0, Qt::AlignLeft);
    messageLayout->addStretch();
    pages_->insertWidget(Figures, figuresPage);
    pages_->insertWidget(Message, messagePage);

    // The order of the items carries meaning: index 1 is Welch here and English in the next box,
    // both when the remembered choice is set below and when choose() reads it back.
    interval_->addItem(QStringLiteral("差の区間: Student"));
    interval_->addItem(QStringLiteral("差の区間: Welch"));
    interval_->setAccessibleName(QStringLiteral("差の区間"));
    words_->addItem(QStringLiteral("図の言葉: 日本語"));
    words_->addItem(QStringLiteral("図の言葉: English"));
    words_->setAccessibleName(QStringLiteral("図の言葉"));
    // Must stay ahead of the connections to choose(), which reads all three controls at once. With
    // Welch remembered and the signals already connected, ticking the swap box would make choose()
    // read the interval box still at index 0 and save Student over Welch.
    swap_->setChecked(choices_.swapped);
    interval_->setCurrentIndex(choices_.interval == PictureChoices::Interval::Welch ? 1 : 0);
    words_->setCurrentIndex(choices_.words == PictureChoices::Words::English ? 1 : 0);
    auto *options = new QHBoxLayout;
    options->addWidget(swap_);
    options->addWidget(interval_);
    options->addWidget(words_);
    options->addStretch();
    // The analysis's switches on a row of their own, so that the window's
    // least width stays that of a screen beside the main window.
    auto *analysis = new QHBoxLayout;
    analysis->addWidget(paired_);
    analysis->addWidget(bootstrap_);
    auto *confidenceLabel = new QLabel(QStringLiteral("信頼水準"));
    confidenceLabel->setBuddy(confidence_);
    analysis->addWidget(confidenceLabel);
    analysis->addWidget(confidence_);
    analysis->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(savePicture_);
    buttons->addWidget(copyTable_);
    buttons->addWidget(copySentence_);
    buttons->addWidget(print_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addLayout(options);
    layout->addLayout(analysis);
    layout->addLayout(buttons);

    // The state arrives ready made; showState() fetches it from live_ itself, so the signal needs
    // to carry nothing.
    connect(&live_, &LiveResults::updated, this, &ResultsWindow::showState);
    // The value axis's title is the data's: what an import brought, or the
    // last one asked with 画像を保存…, and undone with the import.
    choices_.axisTitle = FromCp932(source_.document.valueTitle());
    // Parts is a mask, and other changes of the data are left to live_. A new title alters no
    // figure, so redrawing the present state is enough. Passing this as the context ends the
    // connection with the window.
    connect(&source_.document, &SampleDocument::changed, this, [this](SampleDocument::Parts parts) {
        if (!(parts & SampleDocument::ValueTitle))
            return;
        choices_.axisTitle = FromCp932(source_.document.valueTitle());
        showState();
    });
    connect(savePicture_, &QPushButton::clicked, this, &ResultsWindow::SavePicture);
    connect(copyTable_, &QPushButton::clicked, this, &ResultsWindow::CopyTable);
    connect(copySentence_, &QPushButton::clicked, this, &ResultsWindow::CopySentence);
    connect(print_, &QPushButton::clicked, this, &ResultsWindow::PrintResults);
    connect(swap_, &QCheckBox::toggled, this, &ResultsWindow::choose);
    connect(interval_, &QComboBox::currentIndexChanged, this, &ResultsWindow::choose);
    connect(words_, &QComboBox::currentIndexChanged, this, &ResultsWindow::choose);
    // The level changes the figures themselves, so it goes to live_ and not through choose(),
    // which only redraws.
    connect(confidence_, &ConfidenceBox::chosen, this, [this](long double confidence) {
        ResultsSettings::SetConfidence(confidence);
        live_.SetConfidence(confidence);
    });
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, &ResultsWindow::ShowGuide);
    connect(goToValue_, &QPushButton::clicked, this, &ResultsWindow::GoToInvalidValue);
    // Only live_ is told. The title, the table and the sentence go by state->paired and not by
    // this switch, so they keep naming the analysis whose figures are on show until a new state
    // comes.
    connect(paired_, &QCheckBox::toggled, this, [this](bool on) { live_.SetPaired(on); });
    connect(bootstrap_, &QCheckBox::toggled, this, &ResultsWindow::showState);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    // setTabOrder puts its second widget right after its first, so the pairs form one chain only
    // in this sequence, each starting where the one before ended. A new control needs both of its
    // neighbours' calls changed.
    setTabOrder(picture_, table_);
    setTabOrder(table_, swap_);
    setTabOrder(swap_, interval_);
    setTabOrder(interval_, words_);
    setTabOrder(words_, paired_);
    setTabOrder(paired_, bootstrap_);
    setTabOrder(bootstrap_, confidence_);
    setTabOrder(confidence_, savePicture_);
    setTabOrder(savePicture_, copyTable_);
    setTabOrder(copyTable_, copySentence_);
    setTabOrder(copySentence_, print_);
    // Chooses the page and the buttons' state from the start; without a state yet that is the
    // waiting message with the actions disabled.
    showState();
}

ResultsWindow::~ResultsWindow() = default;

// Placing happens once, guarded by placed_; later calls only show and raise the window where it
// stands. Within that first call the order matters: figures first, then the table's width, then
// the size and place derived from it.
void ResultsWindow::Open()
{
    if (!placed_) {
        // Small samples are shown with their figures from the first moment,
        // so the window can be sized to its table.
        live_.SetFollowing(true);
        const SampleDocument &document = source_.document;
        const int rows = document.sheet(SampleDocument::Side::X).RowCount() +
                         document.sheet(SampleDocument::Side::Y).RowCount();
        // The limit is for both sheets together: 50,000 rows in each are still computed before the
        // window appears, one row more and it may open on the waiting message.
        if (rows <= OpenAtOnceRows)
            live_.UpdateNow();
        // Needed even when showState() has shown no figures: besideSize() and layOutForWidth()
        // read the tableWidth_ that this sets.
        fitToTheTable();
        // Where the reader left it, unless that is on no screen now.
        const QByteArray kept = ResultsSettings::Geometry("results");
        bool restored = false;
        // Bytes that cannot be restored count as no place at all. Otherwise overlapping the usable
        // area of one screen, even partly, is enough to keep the place; a window last left on a
        // monitor now unplugged falls through to the placing below.
        if (!kept.isEmpty() && restoreGeometry(kept)) {
            restored = false;
            for (const QScreen *screen : QGuiApplication::screens())
                restored = restored || screen->availableGeometry().intersects(geometry());
        }
        if (!restored)
            placeBesideTheMainWindow();
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
}

// Measures the width at which the table shows its columns without scrolling sideways and keeps it
// in tableWidth_. Run after each fill of the table, since new figures or names change the column
// widths, and followed by a new layout choice because the threshold moves with it.
void ResultsWindow::fitToTheTable()
{
    // Before the first show the style may not have been applied yet, and the columns would be
    // measured with the wrong font.
    table_->ensurePolished();
    table_->resizeColumnsToContents();
    // Long names are cut short in the middle (the tooltip has them whole),
    // so that every figure stays in sight.
    if (table_->columnWidth(0) > MaxLabelWidth)
        table_->setColumnWidth(0, MaxLabelWidth);
    // The vertical scroll bar's width is reserved whether or not it is showing, so its appearance
    // does not cover the last column. With a bar of 16, a frame of 1 and columns adding up to 500,
    // the width is 16 + 2 + 500 = 518.
    int width = table_->verticalScrollBar()->sizeHint().width() + 2 * table_->frameWidth();
    for (int column = 0; column < EstimatesTable::Columns; ++column)
        width += table_->columnWidth(column);
    tableWidth_ = width;
    layOutForWidth();
}

// A size without window borders, which the caller adds. With margins of 9, a spacing of 6 and a
// table of 518, the width is 600 + 6 + 518 + 18 = 1142.
QSize ResultsWindow::besideSize() const
{
    const QMargins margins = layout()->contentsMargins();
    return {PreferredPictureWidth + layout()->spacing() + tableWidth_ + margins.left() +
                margins.right(),
            PreferredHeight};
}

// Switches between side by side and stacked by comparing the window's width with the picture's
// least plus the whole table. With a least picture of 400, a spacing of 6, a table of 518 and
// margins of 9, the limit is 942: at 942 they stand side by side, at 941 the table goes below.
// Both the window's width and tableWidth_ can move it across, so resizeEvent() and fitToTheTable()
// both call it.
void ResultsWindow::layOutForWidth()
{
    const QMargins margins = layout()->contentsMargins();
    const int beside = picture_->minimumSizeHint().width() + figuresLayout_->spacing() +
                       tableWidth_ + margins.left() + margins.right();
    if (width() >= beside) {
        figuresLayout_->setDirection(QBoxLayout::LeftToRight);
        // This cap is what hands the remaining room to the picture: the stretch of 10 favours the
        // table only until it reaches tableWidth_.
        table_->setMaximumWidth(tableWidth_);
        figuresLayout_->setStretch(0, 1);
        figuresLayout_->setStretch(1, 10);
    } else {
        // Narrow: the picture over the table, which has the whole width.
        figuresLayout_->setDirection(QBoxLayout::TopToBottom);
        // Lifts the cap left by the side by side form, which would otherwise keep the table from
        // filling the window's width.
        table_->setMaximumWidth(QWIDGETSIZE_MAX);
        figuresLayout_->setStretch(0, 3);
        figuresLayout_->setStretch(1, 2);
    }
}

void ResultsWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOutForWidth();
}

// PlaceBeside() reckons in outer frames while resize() takes the inner size, so the borders are
// added to both sizes going in and taken off the result; move() takes the frame's corner as it is.
// With borders of 2 by 32, an inner 1142 by 600 is asked for as 1144 by 632.
void ResultsWindow::placeBesideTheMainWindow()
{
    QWidget &main = source_.window;
    // This window is not shown yet: its borders are taken to be the main
    // window's, from the same window manager.
    const QMargins frame = FrameMargins(main.frameGeometry(), main.geometry());
    const QSize borders(frame.left() + frame.right(), frame.top() + frame.bottom());
    const Placement place = PlaceBeside(main.frameGeometry(), besideSize() + borders,
                                        Least + borders, main.screen()->availableGeometry());
    if (place.mainTopLeft != main.frameGeometry().topLeft())
        main.move(place.mainTopLeft);
    resize(place.frame.size() - borders);
    move(place.frame.topLeft());
    // Qt holds back the resize event of a hidden widget until it is shown, so the layout for the
    // new width is chosen here directly.
    layOutForWidth();
}

void ResultsWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    live_.SetFollowing(true);
}

// The place is saved at each hiding, minimizing included; Open() reads it back only for a window
// that has not been placed yet.
void ResultsWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    ResultsSettings::SetGeometry("results", saveGeometry());
    // Minimized it still follows; closed, it costs the main window nothing.
    if (!isMinimized())
        live_.SetFollowing(false);
}

// The one place that fills the pages, called for a new state as well as for a changed choice. It
// computes no estimates and reads the state as it stands, in three forms besides figures: none
// yet, an invalid value, or a failure.
void ResultsWindow::showState()
{
    const std::shared_ptr<const ResultsState> &state = live_.state();
    // Figures count as present only if all three conditions hold; the four actions below are
    // enabled by the same test, and Sentence() repeats it.
    const bool figures = state && !state->invalid && state->failure.isEmpty();
    savePicture_->setEnabled(figures);
    copyTable_->setEnabled(figures);
    copySentence_->setEnabled(figures);
    print_->setEnabled(figures);
    if (figures) {
        setWindowTitle(TitleFor(state->paired.has_value()));
        // A copy, because the state is shared and const: the reader's choices and the bootstrap
        // switch are laid over it without touching what live_ holds.
        PictureData picture = state->picture;
        picture.choices = choices_;
        picture.drawBootstrap = bootstrap_->isChecked();
        picture_->Show(picture);
        estimates_.Show(*state, choices_.swapped);
        fitToTheTable();
        // guide_ stays null until F1 is first pressed; from then on the guide explains the same
        // picture that the window shows.
        if (guide_)
            static_cast<ResultsGuide *>(guide_)->Show(picture);
        pages_->setCurrentIndex(Figures);
        return;
    }
    // Only an invalid value has a cell to go to, so the button is hidden while waiting and after a
    // failure.
    goToValue_->setVisible(state && state->invalid);
    if (!state) {
        // Large samples: the first figures are on their way.
        message_->setText(QStringLiteral("計算しています…"));
    } else if (state->invalid) {
        const InvalidValue &invalid = *state->invalid;
        const QByteArray &name =
            source_.document.name(invalid.inX ? SampleDocument::Side::X : SampleDocument::Side::Y);
        const QString where = QString::fromLatin1(invalid.inX ? "X" : "Y") + QStringLiteral("（") +
                              FromCp932(name) + QStringLiteral("）の ") +
                              FromCp932(SampleSheet::Label(invalid.row));
        message_->setText(FromCp932(invalid.message) + u'\n' + where +
                          QStringLiteral(" が数ではないため、結果を出せません。"));
        // Lets a screen reader say which cell the button leads to, since its caption does not.
        goToValue_->setAccessibleDescription(where);
    } else {
        message_->setText(FromCp932(state->failure));
    }
    pages_->setCurrentIndex(Message);
}

QString ResultsWindow::TitleFor(bool paired)
{
    return paired ? QStringLiteral("結果 — 対応あり（行ごとの組）")
                  : QStringLiteral("結果 — 独立な 2 標本");
}

// Qt does not support exceptions passing through its event loop, and these actions start from
// button clicks, so a std::exception ends here as an error box. The rest of the action after the
// throw is skipped.
void ResultsWindow::run(const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &failure) {
        platform_.ShowError(FromCp932(ErrorBoxText(failure)));
    }
}

// Shared by three controls, so it reads all of them whichever one changed. The axis title in
// choices_ is left alone, as it comes from the document.
void ResultsWindow::choose()
{
    choices_.swapped = swap_->isChecked();
    choices_.interval = interval_->currentIndex() == 1 ? PictureChoices::Interval::Welch
                                                       : PictureChoices::Interval::Student;
    choices_.words = words_->currentIndex() == 1 ? PictureChoices::Words::English
                                                 : PictureChoices::Words::Japanese;
    ResultsSettings::SetChoices(choices_);
    showState();
}

// Asks for the name, then for size, font and title, and only then writes. Cancelling either dialog
// leaves settings, document and disk untouched; once accepted, the answers are kept even if the
// writing then fails.
void ResultsWindow::SavePicture()
{
    run([this] {
        const std::optional<QString> chosen = platform_.ExecuteFileDialog(
            Platform::FileDialogKind::Picture, QStringLiteral("画像を保存"), QString());
        if (!chosen)
            return;
        QString fileName = *chosen;
        std::optional<PictureFormat> format = PictureFormatOf(fileName);
        // Only a name without a suffix is completed: "fig" becomes "fig.png", while "fig.v2" has
        // the suffix "v2" and gets the message below.
        if (!format && QFileInfo(fileName).suffix().isEmpty()) {
            fileName += QStringLiteral(".png");
            format = PictureFormat::Png;
        }
        if (!format) {
            platform_.ShowMessage(Cp932(
                "画像の形式は名前の拡張子で決まります: .png、.svg、.pdf のどれかにしてください。"));
            return;
        }
        // The size and the font asked last time for this kind of file, at
        // first the picture as on the screen.
        const bool pixels = *format == PictureFormat::Png;
        FigureDialog::Answer proposed;
        // Pixel and other sizes are remembered apart, as their numbers are in different units.
        proposed.size = ResultsSettings::FileSize(pixels);
        if (proposed.size.isEmpty())
            proposed.size = AskedPictureSize(*format, QSizeF(picture_->size()));
        // Sizes not in pixels are proposed in whole units, so 158.75 by 132.3 appears as 159 by
        // 132.
        if (!pixels)
            proposed.size = proposed.size.toSize();
        const double points = ResultsSettings::FontPoints();
        // Zero means no font size is remembered yet. The screen's pixels are then converted at 96
        // to the inch: 16 pixels would give 12 points.
        proposed.fontPoints = points > 0 ? points : PictureStyle::FontPixels * 72.0 / 96;
        proposed.axisTitle = choices_.axisTitle;
        FigureDialog dialog(*format, proposed, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        const FigureDialog::Answer answer = dialog.answer();
        ResultsSettings::SetFileSize(pixels, answer.size);
        ResultsSettings::SetFontPoints(answer.fontPoints);
        // Shown at once (SampleDocument::changed).
        source_.document.SetValueTitle(TypedTextToCp932(answer.axisTitle));
        PictureData shown = picture_->data();
        // Taken after SetValueTitle(), whose changed signal has put the new axis title into
        // choices_; copied earlier, the file would carry the old title.
        shown.choices = choices_;
        WritePictureFile(fileName, *format, shown,
                         PictureStyle::Light(font()).WithFontPoints(answer.fontPoints),
                         LogicalPictureSize(*format, answer.size));
    });
}

// Uses the same choices as the picture and the table, so the text agrees with what is on show.
// Empty while there are no figures.
QString ResultsWindow::Sentence() const
{
    const std::shared_ptr<const ResultsState> &state = live_.state();
    if (!state || state->invalid || !state->failure.isEmpty())
        return {};
    ApaSentence::Choices choices;
    choices.welch = choices_.interval == PictureChoices::Interval::Welch;
    choices.swapped = choices_.swapped;
    choices.language = choices_.words == PictureChoices::Words::English
                           ? ApaSentence::Language::English
                           : ApaSentence::Language::Japanese;
    // Has to be asked first: state->estimates is filled for paired samples too, and describing it
    // as independent samples would report the wrong analysis.
    if (state->paired)
        return ApaSentence::Paired(*state->paired, choices);
    return ApaSentence::Independent(state->estimates, choices);
}

void ResultsWindow::CopySentence()
{
    QApplication::clipboard()->setText(Sentence());
}

void ResultsWindow::PrintResults()
{
    run([this] {
        // The listing's printer and dialog, as 印刷 has them.
        if (!platform_.HasDefaultPrinter())
            throw EPrinterError(Cp932("デフォルト プリンタが存在しません"));
        platform_.ExecutePrintDialog();
        platform_.SetPrintJobName(QStringLiteral("ttest 結果"));
        // No device means there is nothing to paint on, and the action ends without a message.
        QPagedPaintDevice *device = platform_.CurrentPrinterPages();
        if (!device)
            return;
        QPainter painter;
        if (!painter.begin(device))
            throw EPrinterError(Cp932("選択したプリンタは有効ではありません"));
        PictureData shown = picture_->data();
        shown.choices = choices_;
        // estimates_ is the very model behind the table, so the page has the same direction and
        // level as the window.
        DrawResultsPage(painter, shown, estimates_, PictureStyle::Light(font()));
        // Ends the painting while the objects drawn from are still alive.
        painter.end();
    });
}

// Built and placed at the first call, then reused where the reader left it; showState() keeps its
// picture up to date in between.
void ResultsWindow::ShowGuide()
{
    // guide_ is declared as a plain QDialog for the accessor's sake, and ResultsGuide is the only
    // type assigned to it, which the casts here and in showState() rely on.
    auto *guide = static_cast<ResultsGuide *>(guide_);
    if (!guide) {
        guide = new ResultsGuide(this);
        guide_ = guide;
        // Filled before adjustSize(), which measures the content.
        guide->Show(picture_->data());
        guide->adjustSize();
        // Beside the main window where the screen has room, else over this
        // window, never over the main window's controls.
        QWidget &main = source_.window;
        const QMargins frame = FrameMargins(main.frameGeometry(), main.geometry());
        const QSize borders(frame.left() + frame.right(), frame.top() + frame.bottom());
        const QRect screen = main.screen()->availableGeometry();
        const QRect mainFrame = main.frameGeometry();
        // The wider free strip beside the main window, less a gap. On a screen 1920 wide with the
        // main frame from 300 to 1099, the strips are 820 and 300, so the room is 812. Narrowing
        // the guide to it lets the main window stay put; only below 200 may it have to move.
        const int room =
            std::max(screen.right() - mainFrame.right(), mainFrame.left() - screen.left()) - 8;
        const QSize wanted = guide->size() + borders;
        const QSize beside(std::min(wanted.width(), std::max(room, 200)), wanted.height());
        Placement place = PlaceBeside(mainFrame, beside, beside, screen);
        // At the far end of the room, over this window's table rather than
        // over the picture it tells of.
        if (place.frame.left() > mainFrame.right())
            place.frame.moveRight(screen.right());
        else if (place.frame.right() < mainFrame.left())
            place.frame.moveLeft(screen.left());
        if (place.mainTopLeft != mainFrame.topLeft())
            main.move(place.mainTopLeft);
        guide->resize(place.frame.size() - borders);
        guide->move(place.frame.topLeft());
    }
    guide->show();
    guide->raise();
    guide->activateWindow();
}

void ResultsWindow::CopyTable()
{
    // The clipboard takes ownership of the object. Both forms go in together, and the program
    // pasted into picks the one it understands.
    auto *mime = new QMimeData;
    mime->setText(estimates_.TabSeparatedText());
    mime->setHtml(estimates_.HtmlText());
    QApplication::clipboard()->setMimeData(mime);
}

// The state is looked at again because it may have changed since the button was shown.
void ResultsWindow::GoToInvalidValue()
{
    const std::shared_ptr<const ResultsState> &state = live_.state();
    if (!state || !state->invalid)
        return;
    const SampleDocument::Side side =
        state->invalid->inX ? SampleDocument::Side::X : SampleDocument::Side::Y;
    // The sheet may have lost rows since.
    const int rows = source_.document.sheet(side).RowCount();
    // The upper bound is the last row, but at least 1 so that the range stays valid: row 9 in a
    // sheet now of 5 rows becomes 4, and with a single row the result is 1.
    const int row = std::clamp(state->invalid->row, 1, std::max(1, rows - 1));
    QWidget &window = source_.window;
    // Clears only the minimized flag, so a maximized window comes back maximized.
    if (window.isMinimized())
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    source_.showCell(side, row);
    // Asked for once the click is over: asked during it, the window
    // manager's activation of this window by that very click wins.
    QTimer::singleShot(0, &window, [&window] {
        window.raise();
        window.activateWindow();
    });
}
