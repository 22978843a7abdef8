/*
 * Adds a factory to Qt's list that claims plain top-level widgets and returns null for other
 * objects, which leaves those to the remaining factories.
 */
#include "app/window/FrameAccessibility.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

QAccessibleInterface *frameOf(const QString &, QObject *object)
{
    // The exact comparison passes over subclasses declared with Q_OBJECT, such as dialogs.
    if (!object || object->metaObject() != &QWidget::staticMetaObject)
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (!widget->isWindow())
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Window);
}

} // namespace

void InstallFrameAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(frameOf);
        return true;
    }();
    (void)installed;
}
