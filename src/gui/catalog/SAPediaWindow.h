#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTreeView;

namespace zorv::catalog {
class UnitUsesModel;
template <typename Row> class CatalogListModel;
struct SARow;
} // namespace zorv::catalog

namespace zorv::gui {

class App;

// "SA-pedia": a read-only reference of the catalog's special abilities. For
// the chosen ability it shows the rules text and every catalog figure that
// has it. One window, made on first use; the abilities are read when it is
// made, so abilities edited later show when it is opened anew.
class SAPediaWindow : public QWidget {
    Q_OBJECT

public:
    // Shows the one window, making it when there is none.
    static SAPediaWindow *showShared(App &app);
    static SAPediaWindow *shared();

    explicit SAPediaWindow(App &app);
    ~SAPediaWindow() override;

    void PopulateSAList();
    void PopUnitUsesList(qint64 abilityId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SAList_Change();

    App &mApp;
    catalog::CatalogListModel<catalog::SARow> *mAbilities;
    catalog::UnitUsesModel *mUses;
    QTreeView *SAList, *UnitUsesList;
    QLineEdit *SAName;
    QPlainTextEdit *SAText;
    QLabel *Canvas1;
};

} // namespace zorv::gui
