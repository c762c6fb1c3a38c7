#include "Artwork.h"

#include <QHash>

static void initArtworkResources() {
    Q_INIT_RESOURCE(artwork);
}

namespace zorv::gui::Artwork {

QPixmap get(const QString &name) {
    static QHash<QString, QPixmap> cache;
    static const bool registered = (initArtworkResources(), true);
    Q_UNUSED(registered);
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.insert(name, QPixmap(QStringLiteral(":/art/%1.png").arg(name)));
    return *it;
}

} // namespace zorv::gui::Artwork
