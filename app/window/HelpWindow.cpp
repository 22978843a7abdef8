/*
 * Composes the guide as one HTML string, shows it in a label and places the dialog next to the
 * main window. guide() joins the rows from WindowKeys(), fixed rows for the value cells and a list
 * read off a temporary context menu. The string is built once, in the constructor, so the layout
 * can be measured with its final text before the placement is worked out.
 */
#include "app/window/HelpWindow.h"

#include "app/grid/SheetContextMenu.h"
#include "app/keys/WindowKeys.h"
#include "app/results/WindowPlacement.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Both texts go in unescaped, so they must hold no characters that HTML would take as markup.
QString row(const QString &key, const QString &does)
{
    return QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>").arg(key, does);
}

// The sheet's own menu, item by item, with the keys it shows.
QString menuRows(SheetMenuTarget &sheet)
{
    // Built only for its actions: it is not shown, and it goes when the function returns.
    const SheetContextMenu menu(sheet, nullptr);
    QString rows;
    for (const QAction *action : menu.actions()) {
        if (action->isSeparator())
            continue;
        const QString key = action->shortcut().toString(QKeySequence::NativeText);
        rows += QStringLiteral("<li>%1%2</li>")
                    .arg(action->text().toHtmlEscaped(),
                         key.isEmpty() ? QString() : QStringLiteral("（%1）").arg(key));
    }
    return rows;
}

QString guide(SheetMenuTarget &sheet)
{
    QString text = QStringLiteral("<h3>ボタンのキー</h3><table cellspacing=\"4\">");
    for (const WindowKey &key : WindowKeys())
        text += row(KeyNamesOf(key.command), QString::fromUtf8(key.does));
    text += QStringLiteral("</table><h3>値のセルのキー</h3><table cellspacing=\"4\">");
    text += row(QStringLiteral("Return, Enter"),
                QStringLiteral("確定して下のセルへ。最後の行に値があれば新しい行を開く"));
    text += row(QStringLiteral("↑ ↓"), QStringLiteral("上・下のセルへ"));
    text += row(QStringLiteral("Escape"), QStringLiteral("セルを開いたときの値に戻す"));
    text += row(QStringLiteral("Tab, Shift+Tab"), QStringLiteral("表を出て次・前の欄やボタンへ"));
    text += row(QStringLiteral("Ctrl+C"), QStringLiteral("何も選んでいなければセルの値をコピー"));
    text += row(QStringLiteral("Ctrl+V"),
                QStringLiteral("複数行の文字はこの行から下へ 1 行に 1 つずつ、"
                               "タブ区切りの二列は X と Y に貼り付け"));
    text += QStringLiteral("</table><h3>表の右クリックメニュー</h3><ul>");
    text += menuRows(sheet);
    text += QStringLiteral("</ul><p>薄い赤のセルは、計算で数値として読めない値です。"
                           "マウスを重ねると理由が出ます。</p>");
    return text;
}

} // namespace

HelpWindow::HelpWindow(QWidget &window, SheetMenuTarget &sheet)
    : QDialog(&window), text_(guide(sheet))
{
    setWindowTitle(QStringLiteral("キーとメニュー"));
    setModal(false);
    auto *label = new QLabel(text_, this);
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("閉じる"));
    // The Close button has the reject role, so its click arrives as rejected(). Hiding keeps the
    // object, which the next F1 shows again.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(buttons);
    // Beside the window rather than over the sheets: the window moved along
    // the screen where that makes room, else below it (as 結果 is placed).
    adjustSize();
    if (const QScreen *screen = window.screen()) {
        // This dialog has no borders of its own to measure before it is shown, so the main
        // window's stand in for them.
        const QMargins frame = FrameMargins(window.frameGeometry(), window.geometry());
        // PlaceBeside works in frames, so the borders are added to the content size here. With a
        // title bar of 30 and no other border, a content of 500 × 400 asks for 500 × 430.
        const QSize borders(frame.left() + frame.right(), frame.top() + frame.bottom());
        const QSize wanted = size() + borders;
        // The least size is capped by the wanted one: a guide wanting a width of 340 gives 340 as
        // its least, not 360.
        const Placement place =
            PlaceBeside(window.frameGeometry(), wanted,
                        QSize(std::min(wanted.width(), 360), std::min(wanted.height(), 300)),
                        screen->availableGeometry());
        if (place.mainTopLeft != window.frameGeometry().topLeft())
            window.move(place.mainTopLeft);
        // resize() takes the size without borders, whereas move() takes the frame's corner, so the
        // borders come off the size alone.
        resize(place.frame.size() - borders);
        move(place.frame.topLeft());
    }
}

QString HelpWindow::text() const
{
    return text_;
}
