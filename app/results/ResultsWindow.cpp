#include "app/results/ResultsWindow.h"

#include "app/picture/PictureFile.h"
#include "app/picture/PictureStyle.h"
#include "app/platform/Platform.h"
#include "app/results/PictureView.h"
#include "app/results/WindowPlacement.h"
#include "sheets/SampleData.h"
#include "textio/Cp932.h"
#include "textio/ErrorBoxText.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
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

enum Page { Figures, Message };

} // namespace

ResultsWindow::ResultsWindow(ResultsSource source, Platform &platform, QWidget *parent)
    : QWidget(parent, Qt::Window), source_(source), platform_(platform), live_(source.document),
      pages_(new QStackedWidget(this)), picture_(new PictureView), table_(new QTableView),
      message_(new QLabel), goToValue_(new QPushButton(QStringLiteral("その値へ移動"))),
      savePicture_(new QPushButton(QStringLiteral("画像を保存…"))),
      copyTable_(new QPushButton(QStringLiteral("表をコピー"))),
      paired_(new QCheckBox(QStringLiteral("対応あり（行ごとの組）"))),
      bootstrap_(new QCheckBox(QStringLiteral("ブートストラップ分布")))
{
    setWindowTitle(TitleFor(false));
    paired_->setToolTip(QStringLiteral(
        "X の i 行目と Y の i 行目を組にします。片方だけに値のある行は除き、"
        "その数を表に示します。数ではない値があれば、計算と同じく結果を出せません。"));
    bootstrap_->setChecked(true);
    bootstrap_->setToolTip(QStringLiteral(
        "平均の差の軸に、ブートストラップで得た差の分布（5000 回）を区間の右に描きます。"));
    // The main window's face, at a size for reading figures.
    QFont face = source_.window.font();
    face.setPixelSize(14);
    setFont(face);

    table_->setModel(&estimates_);
    table_->setAccessibleName(QStringLiteral("推定値の表"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectItems);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setTabKeyNavigation(false);
    table_->setWordWrap(false);
    table_->setTextElideMode(Qt::ElideMiddle);
    table_->setMinimumWidth(MinTableWidth);
    table_->setMaximumWidth(MinTableWidth);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 8);

    // Room beyond the picture's least goes to the table first, up to the
    // width of its columns (fitToTheTable), then to the picture.
    auto *figuresPage = new QWidget;
    auto *figuresLayout = new QHBoxLayout(figuresPage);
    figuresLayout->setContentsMargins(0, 0, 0, 0);
    figuresLayout->addWidget(picture_, 1);
    figuresLayout->addWidget(table_, 10);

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

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(paired_);
    buttons->addWidget(bootstrap_);
    buttons->addStretch();
    buttons->addWidget(savePicture_);
    buttons->addWidget(copyTable_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addLayout(buttons);

    connect(&live_, &LiveResults::updated, this, &ResultsWindow::showState);
    connect(savePicture_, &QPushButton::clicked, this, &ResultsWindow::SavePicture);
    connect(copyTable_, &QPushButton::clicked, this, &ResultsWindow::CopyTable);
    connect(goToValue_, &QPushButton::clicked, this, &ResultsWindow::GoToInvalidValue);
    connect(paired_, &QCheckBox::toggled, this, [this](bool on) { live_.SetPaired(on); });
    connect(bootstrap_, &QCheckBox::toggled, this, &ResultsWindow::showState);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    setTabOrder(picture_, table_);
    setTabOrder(table_, savePicture_);
    setTabOrder(copyTable_, paired_);
    setTabOrder(paired_, bootstrap_);
    setTabOrder(savePicture_, copyTable_);
    showState();
}

ResultsWindow::~ResultsWindow() = default;

void ResultsWindow::Open()
{
    if (!placed_) {
        // Small samples are shown with their figures from the first moment,
        // so the window can be sized to its table.
        live_.SetFollowing(true);
        const SampleDocument &document = source_.document;
        const int rows = document.sheet(SampleDocument::Side::X).RowCount() +
                         document.sheet(SampleDocument::Side::Y).RowCount();
        if (rows <= OpenAtOnceRows)
            live_.UpdateNow();
        fitToTheTable();
        const QMargins margins = layout()->contentsMargins();
        resize(PreferredPictureWidth + layout()->spacing() + table_->maximumWidth() +
                   margins.left() + margins.right(),
               560);
        placeBesideTheMainWindow();
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
}

void ResultsWindow::fitToTheTable()
{
    table_->ensurePolished();
    table_->resizeColumnsToContents();
    // Long names are cut short in the middle (the tooltip has them whole),
    // so that every figure stays in sight.
    if (table_->columnWidth(0) > MaxLabelWidth)
        table_->setColumnWidth(0, MaxLabelWidth);
    int width = table_->verticalScrollBar()->sizeHint().width() + 2 * table_->frameWidth();
    for (int column = 0; column < EstimatesTable::Columns; ++column)
        width += table_->columnWidth(column);
    const int grown = width - table_->maximumWidth();
    // As wide as its columns where the window has room, narrower (scrolled)
    // where it has not: the picture keeps its minimum width.
    table_->setMaximumWidth(width);
    // A shown window grows with its table where the screen has room, so
    // that the picture keeps its width.
    if (isVisible() && grown > 0) {
        const QRect screen = this->screen()->availableGeometry();
        const int room = screen.right() + 1 - frameGeometry().right() - 1;
        resize(this->width() + std::clamp(room, 0, grown), height());
    }
}

void ResultsWindow::placeBesideTheMainWindow()
{
    const QRect place = BesideWindow(source_.window.frameGeometry(), size(), minimumSizeHint(),
                                     source_.window.screen()->availableGeometry());
    resize(place.size());
    move(place.topLeft());
}

void ResultsWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    live_.SetFollowing(true);
}

void ResultsWindow::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Minimized it still follows; closed, it costs the main window nothing.
    if (!isMinimized())
        live_.SetFollowing(false);
}

void ResultsWindow::showState()
{
    const std::shared_ptr<const ResultsState> &state = live_.state();
    const bool figures = state && !state->invalid && state->failure.isEmpty();
    savePicture_->setEnabled(figures);
    copyTable_->setEnabled(figures);
    if (figures) {
        setWindowTitle(TitleFor(state->paired.has_value()));
        PictureData picture = state->picture;
        picture.drawBootstrap = bootstrap_->isChecked();
        picture_->Show(picture);
        estimates_.Show(*state);
        fitToTheTable();
        pages_->setCurrentIndex(Figures);
        return;
    }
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

void ResultsWindow::run(const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &failure) {
        platform_.ShowError(FromCp932(ErrorBoxText(failure)));
    }
}

void ResultsWindow::SavePicture()
{
    run([this] {
        const std::optional<QString> chosen = platform_.ExecuteFileDialog(
            Platform::FileDialogKind::Picture, QStringLiteral("画像を保存"), QString());
        if (!chosen)
            return;
        QString fileName = *chosen;
        std::optional<PictureFormat> format = PictureFormatOf(fileName);
        if (!format && QFileInfo(fileName).suffix().isEmpty()) {
            fileName += QStringLiteral(".png");
            format = PictureFormat::Png;
        }
        if (!format) {
            platform_.ShowMessage(Cp932(
                "画像の形式は名前の拡張子で決まります: .png、.svg、.pdf のどれかにしてください。"));
            return;
        }
        WritePictureFile(fileName, *format, picture_->data(), PictureStyle::Light(font()),
                         QSizeF(picture_->size()));
    });
}

void ResultsWindow::CopyTable()
{
    auto *mime = new QMimeData;
    mime->setText(estimates_.TabSeparatedText());
    mime->setHtml(estimates_.HtmlText());
    QApplication::clipboard()->setMimeData(mime);
}

void ResultsWindow::GoToInvalidValue()
{
    const std::shared_ptr<const ResultsState> &state = live_.state();
    if (!state || !state->invalid)
        return;
    const SampleDocument::Side side =
        state->invalid->inX ? SampleDocument::Side::X : SampleDocument::Side::Y;
    // The sheet may have lost rows since.
    const int rows = source_.document.sheet(side).RowCount();
    const int row = std::clamp(state->invalid->row, 1, std::max(1, rows - 1));
    QWidget &window = source_.window;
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
