/*
 * Serves pictures compiled into the program as Qt resources, cached by name, and picks the
 * program's icon.
 */
#include "Artwork.h"

#include <QHash>
#include <QIcon>

// Q_INIT_RESOURCE must be used outside any namespace, hence a global function.
static void initArtworkResources() {
    Q_INIT_RESOURCE(artwork);
}

namespace zorv::gui::Artwork {

namespace {
void ensureResources() {
    static const bool registered = (initArtworkResources(), true);
    Q_UNUSED(registered);
}
} // namespace

QPixmap get(const QString &name) {
    static QHash<QString, QPixmap> cache;
    ensureResources();
    auto it = cache.find(name);
    // A picture that fails to load is cached as a null pixmap too.
    if (it == cache.end())
        it = cache.insert(name, QPixmap(QStringLiteral(":/art/%1.png").arg(name)));
    return *it;
}

QIcon programIcon() {
    QIcon icon = QIcon::fromTheme(QStringLiteral("zorvmanager"));
    if (!icon.isNull())
        return icon;
    ensureResources();
    for (const char *size : {"32", "64", "256"})
        icon.addFile(QStringLiteral(":/icons/%1/zorvmanager.png").arg(QLatin1String(size)));
    return icon;
}

} // namespace zorv::gui::Artwork
