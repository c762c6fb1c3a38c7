#pragma once

#include "CatalogPage.h"
#include "catalog/FigureEdits.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;

namespace zorv::catalog {
template <typename Row> class CatalogListModel;
struct SARow;
} // namespace zorv::catalog

namespace zorv::gui {

class DropImageWell;
class FigureList;
class JobProgress;
class SAOrderList;

// Page 0, "Figures": the figures of the set chosen in SetPopup, each edited
// with its picture, stats and special abilities; "Import Set" and "Export Set".
class FiguresPage : public CatalogPage {
    Q_OBJECT

public:
    explicit FiguresPage(FigureWindow &window);
    ~FiguresPage() override;

    void TabSelected() override;
    void CatalogReplaced() override;
    // What the window does when it opens: pop-ups and the available abilities.
    void WindowOpened();

    void LoadFigureDBInformation();
    void RepopSetPopup();
    void RepopArmyPopup();
    void RepopTypePopup();
    void LoadArmyUnits();
    void SetDefaults();
    void InterfaceClear();
    void RepopAvailSAs();

    void DoSaveNewFigure();
    void DoFigureUpdate();
    void DeleteFigButton_Action();
    void DoDeleteFigure();
    void AddThisToAllocSAList(int availRow);
    void RemoveSelectedSA();
    QString GrabSAOrder() const;
    void FillSAAllocListFromSATag(const QString &saList);

    // "Export Set" and "Import Set" (the set exchange file).
    void DoSetExport();
    void DoSetImport();
    bool isBusy() const;
    JobProgress *jobs() const { return mJobs; }

    // The id attached to the chosen row of a pop-up; nothing when none is chosen.
    static std::optional<qint64> chosenId(const QComboBox *popup);
    // Chooses the first row whose id is id; leaves the pop-up alone when none is.
    static void SetPopupToRowTag(QComboBox *popup, qint64 id);

private:
    void buildControls();
    void SetPopup_Change();
    void FigList_Change();
    void fillItemPopup(int count);
    void chooseNumber(int number);
    catalog::FigureEdits::FigureInput gatherInput();
    void focusField(int field);
    int selectedFigureRow() const;
    void updateEnabling();
    void AvailSAList_KeyDown(QKeyEvent *event, bool &handled);
    void showSAText(const QModelIndex &index);
    bool eventFilter(QObject *watched, QEvent *event) override;

    using SAModel = catalog::CatalogListModel<catalog::SARow>;

    QComboBox *SetPopup, *ArmyPopup, *TypePopup, *AvailPopup, *SetItemPopup;
    FigureList *FigList;
    QLineEdit *FigureName, *FigureCost, *YearEdit, *SpeedEdit, *FDefEdit, *RDefEdit;
    QLineEdit *AI[3], *AT[3];
    DropImageWell *FigurePictureWell;
    QPushButton *Browsefiles;
    QListView *AvailSAList;
    SAOrderList *AllocSAList;
    SAModel *mAvailSAs, *mAllocSAs;
    QPushButton *DeleteSAButton;
    QPlainTextEdit *SAExpo;
    QPushButton *NewFigButton, *UpdateFigButton, *DeleteFigButton, *ImportSetButton, *BevelButton11, *PrintSetButton,
        *PushButton1;
    JobProgress *mJobs;
    // The stored picture string of the selected figure while the well still
    // shows it, so an update does not encode the picture again.
    QString mShownPicture;
    bool mPictureChanged = false;
};

} // namespace zorv::gui
