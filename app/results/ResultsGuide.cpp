/*
 * Explains the results picture by writing one HTML text into a single label. The constructor
 * builds the dialog with the label still empty, and Show composes the whole text anew from the
 * picture it is given, so a call of Show has to come before there is anything to read. Nothing of
 * the picture is kept between calls: a change of names, direction, interval or confidence reaches
 * the reader through the next Show.
 */
#include "app/results/ResultsGuide.h"

#include "app/cli/ConfidenceText.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Both texts go into the row as HTML, so a caller escapes what a user typed. The two-argument arg
// fills both places in one pass, which leaves a "%1" inside mark or is untouched.
QString item(const QString &mark, const QString &is)
{
    return QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>").arg(mark, is);
}

} // namespace

// The label starts without a parent; the layout hands it to the dialog when it is added.
ResultsGuide::ResultsGuide(QWidget *parent) : QDialog(parent), label_(new QLabel)
{
    setWindowTitle(QStringLiteral("結果の図の読み方"));
    setModal(false);
    label_->setTextFormat(Qt::RichText);
    label_->setWordWrap(true);
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("閉じる"));
    // The Close button has the reject role, so a click arrives as rejected. Hiding keeps the
    // dialog and its text for the next opening.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(buttons);
    label_->setMinimumWidth(360);
}

void ResultsGuide::Show(const PictureData &picture)
{
    const ShownDifference shown = picture.Difference();
    // The label reads rich text, so a name such as a<b has to become a&lt;b or it would be taken
    // for a tag.
    const QString from = shown.from->name.toHtmlEscaped();
    const QString subtracted = shown.subtracted->name.toHtmlEscaped();
    const QString percent = ConfidenceText::Percent(picture.confidence) + u'%';
    const QString interval = picture.choices.interval == PictureChoices::Interval::Welch
                                 ? QStringLiteral("Welch の（分散を等しいとしない）")
                                 : QStringLiteral("Student の（等分散の）");
    QString text = QStringLiteral("<h3>図の印</h3><table cellspacing=\"4\">");
    text +=
        item(QStringLiteral("点"), QStringLiteral("一つひとつの値。重なる値は横にずらして並べます。"
                                                  "2000 個を超えると、値の密度の帯になります。"));
    text +=
        item(QStringLiteral("薄い箱と線"), QStringLiteral("四分位（下から 25% と 75%）と中央値"));
    text += item(QStringLiteral("太い横線"), QStringLiteral("平均"));
    text += item(QStringLiteral("縦の線"),
                 QStringLiteral("平均の ") + percent + QStringLiteral(" 信頼区間"));
    text += item(QStringLiteral("離れた点"),
                 QStringLiteral("密度の帯で、箱から四分位範囲の 3 倍より離れた値"));
    // The names are joined with + and not put in by arg, so a "%1" within a name stays as typed.
    // The last piece opens the table of keys that the closing tag after the items ends.
    text += QStringLiteral("</table><h3>右の軸: 平均の差</h3><p>黒い点は平均の差 ") + from +
            QStringLiteral(" − ") + subtracted + QStringLiteral("、縦の線はその ") + percent +
            QStringLiteral(" 信頼区間（") + interval + QStringLiteral("）です。右の軸の 0 は ") +
            subtracted +
            QStringLiteral(" の平均の高さにあり、差が小さすぎて読めないときは、軸が自分の目盛り"
                           "で大きく描かれます。区間が 0 をまたがなければ、その信頼係数で差は "
                           "0 でないと言えます。縦の線の横の灰色の半分の形は、ブートストラップ"
                           "で値を引き直して求めた平均の差の分布で、「ブートストラップ分布」で"
                           "消せます。「差の向きを入れ替える」で ") +
            subtracted + QStringLiteral(" − ") + from +
            QStringLiteral(" になり、図も表も文も同じ向きになります。</p>"
                           "<h3>キー</h3><table cellspacing=\"4\">");
    text += item(QStringLiteral("Ctrl+C（図の上で）"), QStringLiteral("図を画像としてコピー"));
    text += item(QStringLiteral("Escape"), QStringLiteral("結果の窓を閉じる"));
    text += item(QStringLiteral("F1"), QStringLiteral("この説明"));
    text += QStringLiteral("</table>");
    label_->setText(text);
}

QString ResultsGuide::text() const
{
    // This is the HTML as Show set it, tags and escapes included.
    return label_->text();
}
