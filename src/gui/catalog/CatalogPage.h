#pragma once

#include <QWidget>

namespace zorv::gui {

class FigureWindow;

// A page of the catalog editor. The window calls TabSelected when the page's
// tab is chosen, and CatalogReplaced after the catalog was restored from its
// backup, so the page drops everything it listed from the old one.
class CatalogPage : public QWidget {
    Q_OBJECT

public:
    explicit CatalogPage(FigureWindow &window);

    virtual void TabSelected() {}
    virtual void CatalogReplaced() {}

protected:
    FigureWindow &mWindow;
};

} // namespace zorv::gui
