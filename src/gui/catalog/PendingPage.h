#pragma once

#include "CatalogPage.h"

namespace zorv::gui {

// The place of a page that this version of the editor does not have yet: it
// says so, and offers nothing to click.
class PendingPage : public CatalogPage {
    Q_OBJECT

public:
    PendingPage(FigureWindow &window, const QString &title);
};

} // namespace zorv::gui
