/*
 * Stands in for a catalog page that has no editor yet: the constructor puts the given title into
 * one centred, wrapped sentence and also uses it as the page's accessible name.
 */
#include "PendingPage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zorv::gui {

PendingPage::PendingPage(FigureWindow &window, const QString &title) : CatalogPage(window) {
    auto *text = new QLabel(QStringLiteral("Nothing here yet: editing the %1 comes with a later version of Zorv "
                                           "Manager.")
                                .arg(title),
                            this);
    text->setObjectName(QStringLiteral("PendingText"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    auto *box = new QVBoxLayout(this);
    box->addWidget(text);
    setAccessibleName(title);
}

} // namespace zorv::gui
