#include "WidgetAccessibility.h"

#include "DragRectangle.h"
#include "DropImageWell.h"
#include "HoDragRect.h"
#include "ImageView.h"
#include "MilTab.h"
#include "MilTabAccessible.h"

#include <QAccessibleWidget>

namespace zorv::gui {

namespace {

template <typename W> bool is(const QString &className, QObject *object) {
    return className == QLatin1String(W::staticMetaObject.className()) && qobject_cast<W *>(object);
}

QAccessibleInterface *widgetFactory(const QString &className, QObject *object) {
    if (is<MilTab>(className, object))
        return new MilTabAccessible(static_cast<MilTab *>(object));
    if (is<HoDragRect>(className, object) || is<DragRectangle>(className, object))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Splitter);
    if (is<DropImageWell>(className, object) || is<ImageView>(className, object))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
    // A plain widget made into a window of its own (the turn tracker, the
    // database browser) is a window to a screen reader, not a filler.
    if (auto *widget = qobject_cast<QWidget *>(object);
        widget && widget->isWindow() && className == QLatin1String(object->metaObject()->className()) &&
        object->metaObject()->superClass() == &QWidget::staticMetaObject)
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

} // namespace

void InstallWidgetAccessibility() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(widgetFactory);
}

} // namespace zorv::gui
