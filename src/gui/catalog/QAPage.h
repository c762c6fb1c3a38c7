#pragma once

#include "CatalogPage.h"
#include "catalog/CatalogLists.h"
#include "catalog/EditResult.h"
#include "catalog/QAEdits.h"
#include "catalog/RulesLists.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeView;

namespace zorv::gui {

// Page 5, "Q&A": rules questions and answers, each tied to the unit types
// and special abilities selected in the two lists beside it; the stat
// windows show an entry with every figure of such a type or ability.
class QAPage : public CatalogPage {
    Q_OBJECT

public:
    explicit QAPage(FigureWindow &window);

    void TabSelected() override;
    void CatalogReplaced() override { TabSelected(); }

    void RepopulateQASA();
    void RepopulateQAType();
    void RepopulateQAStuff();
    void DoSaveNewQA();
    void DoUpdateQA();
    void DoDeleteQA();
    // "New": no type or ability selected, label and text empty.
    void CleanQA();

private:
    void QAList_Change();
    void updateEnabling();
    catalog::QAEdits::QAInput gatherInput() const;
    bool reported(const catalog::EditResult &result);

    catalog::TypeListModel *mTypes;
    catalog::SAListModel *mAbilities;
    catalog::QAListModel *mEntries;
    QTreeView *QATypeList, *QASAList, *QAList;
    QLineEdit *QAHeaderfield;
    QPlainTextEdit *QATextField;
    QPushButton *SaveAsNewQAButton, *UpdateQAButton, *DeleteQAButton, *NewQAButton;
};

} // namespace zorv::gui
