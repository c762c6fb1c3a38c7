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
