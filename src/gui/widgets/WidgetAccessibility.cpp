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

// A plain widget of the program's own made into a window of its own (the turn
// tracker, the database browser) is a window to a screen reader, not a filler.
// Qt's own windows that derive from QWidget directly (a menu, a bare dialog)
// keep the interfaces Qt gives them: a menu's lists its items.
bool isOwnPlainWindow(const QString &className, QObject *object) {
    const QMetaObject *meta = object->metaObject();
    auto *widget = qobject_cast<QWidget *>(object);
    return widget && widget->isWindow() && className == QLatin1String(meta->className()) &&
           meta->superClass() == &QWidget::staticMetaObject && className.startsWith(QLatin1String("zorv::"));
}

QAccessibleInterface *widgetFactory(const QString &className, QObject *object) {
    if (is<MilTab>(className, object))
        return new MilTabAccessible(static_cast<MilTab *>(object));
    if (is<HoDragRect>(className, object) || is<DragRectangle>(className, object))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Splitter);
    if (is<DropImageWell>(className, object) || is<ImageView>(className, object))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
    if (isOwnPlainWindow(className, object))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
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
