#pragma once

#include <QDialog>

class QCheckBox;
class QSpinBox;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace zorv::gui {

class App;
class MilTab;

// The preferences window: switches and notes, and the consent page that must be
// passed before the automatic version check can be switched on.
class PrefsWindow : public QDialog {
    Q_OBJECT

public:
    explicit PrefsWindow(App &app, QWidget *parent = nullptr);

    // Fills the controls from the preferences, discarding unsaved changes.
    void LoadPrefs();
    // Writes the controls back to the preferences and applies them at once.
    void StorePrefs();

private:
    void OwnStatsCheckbox_Action();
    void AutocheckCheckbox_Action();
    void IAcceptActionbutton_Action();
    void idenyactionbutton_Action();
    void showPage(int page);
    void setAutoCheck(bool on);

    App &m_app;
    bool mAuto = false; // true while the program itself sets the version check box

    MilTab *m_tabs;
    QStackedWidget *m_pager;
    QCheckBox *m_playPageFlip;
    QCheckBox *m_autoOpen;
    QCheckBox *m_roz;
    QCheckBox *m_autoCheck;
    QCheckBox *m_ownStats;
    QSpinBox *m_backupsKept;
    QPlainTextEdit *m_notes;
};

} // namespace zorv::gui
