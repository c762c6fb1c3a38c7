#pragma once

#include "CatalogPage.h"
#include "catalog/CatalogLists.h"
#include "catalog/EditResult.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeView;

namespace zorv::gui {

// Page 3, "SA List": the catalog's special abilities, each a name and its
// rules text, listed by name. A deleted ability stays in the SA lists of the
// figures that have it.
class SAListPage : public CatalogPage {
    Q_OBJECT

public:
    explicit SAListPage(FigureWindow &window);

    void TabSelected() override { RepopulateSAList(); }
    void CatalogReplaced() override { RepopulateSAList(); }

    void RepopulateSAList();
    void SaveSAAsNew();
    void UpdateSA();
    void DeleteSA();

private:
    void SALister_Change();
    void updateEnabling();
    // Shows a refused or failed edit; true when the edit was done.
    bool reported(const catalog::EditResult &result);

    catalog::SAListModel *mAbilities;
    QTreeView *SALister;
    QLineEdit *SANameEdit;
    QPlainTextEdit *SAExplainText;
    QPushButton *BevelButton17, *BevelButton18, *BevelButton19;
};

} // namespace zorv::gui
