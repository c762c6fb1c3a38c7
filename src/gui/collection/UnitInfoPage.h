#pragma once

#include "collection/UnitInfo.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTreeView;

namespace zorv::gui {

class DropImageWell;
class PlayerDBWindow;

// Page 5 of the main window: the player's own information on one unit —
// comment, for-sale flag and price — and, optionally, his own ROZ stats with a
// card image, war zones and special abilities.
class UnitInfoPage : public QWidget {
    Q_OBJECT

public:
    explicit UnitInfoPage(PlayerDBWindow &window);

    // Fills the page for the unit; false (nothing shown) when it is gone.
    bool EditUnitInfo(qint64 unitRowId);
    // Writes the page back and returns to the roster; stays (after saying so)
    // when the database refused the change.
    void DoSaveUnitInfo();
    void DoSaveSA();
    void DoUpdateSA();
    void DoDeleteSA();
    void RepopulateSAList();
    void RepopAvailSAs();
    void ShowErrorAlert(const QString &message);
    void ROZEnabler(bool roz);

    qint64 unit() const { return mUnit; }

private:
    void buildControls();
    void useStatsChanged(bool on);
    void setStatsEnabled(bool on);
    void clearStatFields();
    void SAList_Change();
    int selectedSA() const;

    PlayerDBWindow &mWindow;
    qint64 mUnit = 0;
    // The unit's stored page data as read when the page opened (mEditURS, mRSUStats).
    std::optional<collection::UnitInfo> mEditURS;

    QLabel *unitnamestat, *StaticText4, *Stat1, *Stat2;
    QPlainTextEdit *UnitCommentEdit;
    QCheckBox *ForSaleCheck, *UseStats;
    QLineEdit *PriceEdit;
    QPushButton *SaveUnitInfoButton, *BackToMyInfo;
    QGroupBox *StatsGroup;
    QLineEdit *SpeedEdit, *FDefEdit, *RDefEdit, *ATStat[6], *WarZones;
    DropImageWell *ROZImageWell;
    QLabel *ROZStat[4];
    QPushButton *ROZButton1, *ROZButton2;
    QStandardItemModel *mSAs;
    QTreeView *SAList;
    QComboBox *SANameCombo;
    QPlainTextEdit *SADescEdit;
    QPushButton *SaveSAButton, *DeleteSAButton, *UpdateSAButton;
};

} // namespace zorv::gui
