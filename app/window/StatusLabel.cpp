#include "app/window/StatusLabel.h"

#include <QAccessibleWidget>

namespace {

// A notification whose text is the label's: its name says what it is (状態),
// its text interface gives the status itself, which screen readers read out
// with the name.
class StatusAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit StatusAccessible(QLabel *label) : QAccessibleWidget(label, QAccessible::Notification)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The status is read, never edited, selected or navigated by a caret.
    QString text(int startOffset, int endOffset) const override
    {
        return status().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(status().size()); }
    void selection(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return QString();
    }

    using QAccessibleWidget::text;

private:
    QString status() const { return static_cast<QLabel *>(widget())->text(); }
};

QAccessibleInterface *statusOf(const QString &, QObject *object)
{
    if (auto *label = dynamic_cast<StatusLabel *>(object))
        return new StatusAccessible(label);
    return nullptr;
}

void installStatusAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(statusOf);
        return true;
    }();
    (void)installed;
}

} // namespace

StatusLabel::StatusLabel(const QString &caption, QWidget *parent) : QLabel(parent)
{
    // Qt makes a widget's accessible interface when it is first asked for
    // (setting a text asks) and keeps it; the factory knows a StatusLabel
    // only once this constructor runs, so the text is set here.
    installStatusAccessibility();
    setAccessibleName(QStringLiteral("状態"));
    setText(caption);
}

void StatusLabel::ShowStatus(const QString &text)
{
    const bool changed = text != this->text();
    setText(text);
    setWordWrap(false);
    adjustSize();
    // A notice wider than the window goes on below, within the window.
    const int room = parentWidget() ? parentWidget()->width() - x() - 8 : width();
    if (width() > room && room > 0) {
        setWordWrap(true);
        resize(room, heightForWidth(room));
    }
    if (changed && !text.isEmpty()) {
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
}
