#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace zorv::gui {

class ChildWindows;
class Interaction;

// Tells the user that a newer build is on the web site and offers its
// download page. One window at a time: showIn() raises the open one.
class NewVersionAvailWindow : public QWidget {
    Q_OBJECT

public:
    explicit NewVersionAvailWindow(Interaction &ui, QWidget *parent = nullptr);

    // Shows the owner's window, making it when none is open. It is deleted
    // when closed, or with its owner.
    static NewVersionAvailWindow *showIn(ChildWindows &owner, Interaction &ui);

private:
    void BevelButton1_Action();
    void BevelButton2_Action();

    Interaction &m_ui;
    QLabel *StaticText1;
    QLabel *StaticText2;
    QPushButton *BevelButton1;
    QPushButton *BevelButton2;
};

} // namespace zorv::gui
