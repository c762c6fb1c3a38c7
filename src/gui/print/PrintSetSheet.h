#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace zorv::gui {

// The small sheet that starts a printout of a set: "Print a BattleSet" with
// the tactics and combat reports boxes, or "Print a Formation Set" with the
// tactics box. "Print" hands the choice on and closes; "Cancel" only closes.
class PrintSetSheet : public QDialog {
    Q_OBJECT

public:
    enum class Kind { BattleSet, FormationSet };

    PrintSetSheet(Kind kind, qint64 setId, QWidget *parent);

    Kind kind() const { return mKind; }
    qint64 setId() const { return mSetId; }

    QCheckBox *TacBox;
    QCheckBox *RepBox = nullptr; // battle sets only
    QPushButton *PrintItButton;
    QPushButton *CancelItButton;

signals:
    // "Print": the boxes' states (reports is false for a formation set).
    void printRequested(qint64 setId, bool tactics, bool reports);

private:
    Kind mKind;
    qint64 mSetId;
};

} // namespace zorv::gui
