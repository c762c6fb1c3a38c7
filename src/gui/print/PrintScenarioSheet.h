#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace zorv::gui {

class PlayerDBWindow;

// "Print Scenario Options": one row per unit or one entry per unit type, and
// the printer or JPEG page files.
class PrintScenarioSheet : public QDialog {
    Q_OBJECT

public:
    explicit PrintScenarioSheet(QWidget *parent = nullptr);

    // Shows the sheet modally over parent. False when cancelled; otherwise the
    // unit mode (radio index + 1) and the JPEG choice are set.
    static bool AskUser(QWidget *parent, int &unitMode, bool &jpeg);

    QRadioButton *TroopListRadio[2];
    QCheckBox *PrintJPEG;
    QPushButton *PrintItButton;
    QPushButton *DontPrintButton;

    bool mCancelled = false;
    int mLastRadio = 0;
};

// The print job of a scenario (DoPrintOutScenario), on the main window's
// connection: the printer after its dialog, or JPEG page files
// "<operation name>_<n>.JPG" in a chosen folder.
void DoPrintOutScenario(PlayerDBWindow &window, qint64 scenarioId, const QString &opName);

} // namespace zorv::gui
