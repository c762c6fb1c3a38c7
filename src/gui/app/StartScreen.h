/*
 * Declares a Qt main window that builds its pages in separate private functions and keeps pointers
 * to the widgets it needs again later. The App is held by reference, so it must outlive the
 * window. The widget types are only forward-declared here, so code that uses the pointers must
 * include their headers itself.
 */
#pragma once

#include <QMainWindow>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;

namespace zorv::gui {

class App;
class MilTab;

// The first window, open for the whole run: creating and opening player
// databases, the tools, credits, history, donation terms and the agreement.
class StartScreen : public QMainWindow {
    Q_OBJECT

public:
    explicit StartScreen(App &app, QWidget *parent = nullptr);

    bool DoNewPlayerDataBase(const QString &file);
    void SelectPlayerDatabase();
    void SetRandomName();

    // Both getters return null until the timers have been created, since the members start as
    // nullptr.
    QTimer *autoOpenTimer() const { return m_autoOpenTimer; }
    QTimer *showTimer() const { return m_showTime; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildOperationsPage();
    QWidget *buildIntelligencePage();
    QWidget *buildHistoryPage();
    QWidget *buildDonationPage();
    QWidget *buildAgreementPage();
    QToolButton *bevelButton(const char *name, const QString &caption, const QString &picture, const QString &help,
                             QWidget *parent);

    void MilTab1_TabSelected(int index);
    void NewPlayerButton_Action();
    void EditFiguresButton_Action();
    void Eulabutton_Action();
    void AutoOpenTimer_Action();
    void ShowDonationsWindow();

    App &m_app;
    QStringList m_nicknames;
    // -1 is no valid position in a list, so it cannot be mistaken for an index into m_nicknames.
    int m_lastNickname = -1;
    bool m_opened = false;

    MilTab *m_tabs = nullptr;
    QStackedWidget *m_panel = nullptr;
    QLabel *m_specialOnes = nullptr;
    QCheckBox *m_agree = nullptr;
    QPushButton *m_continue = nullptr;
    QTimer *m_autoOpenTimer = nullptr;
    QTimer *m_showTime = nullptr;
};

} // namespace zorv::gui
