/*
 * Builds a fixed-width notice with a bold headline, a wrapped explanation and two buttons, and
 * keeps it to one window per owner. Control enters through showIn(), which takes the window from
 * ChildWindows and brings it to the front. Both buttons end in close(); the default one first
 * hands the download address to Interaction, so the window itself does no network work.
 */
#include "NewVersionAvailWindow.h"

#include "app/ChildWindows.h"
#include "app/Interaction.h"
#include "net/WebSite.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorv::gui {

// Qt::Window makes this a separate window even when a parent is given. The Interaction is held by
// reference and must outlive the window.
NewVersionAvailWindow::NewVersionAvailWindow(Interaction &ui, QWidget *parent) : QWidget(parent, Qt::Window), m_ui(ui) {
    setObjectName(QStringLiteral("NewVersionAvailWindow"));
    setWindowTitle(QStringLiteral("New Version Available"));

    StaticText1 = new QLabel(QStringLiteral("A New version of Zorv Manager is available."), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    QFont bold = StaticText1->font();
    bold.setBold(true);
    StaticText1->setFont(bold);

    StaticText2 = new QLabel(QStringLiteral("The new version probably has some new features and some bugfixes. To "
                                            "download the new version, click on the Download button."),
                             this);
    StaticText2->setObjectName(QStringLiteral("StaticText2"));
    StaticText2->setWordWrap(true);

    BevelButton1 = new QPushButton(QStringLiteral("Remind me again"), this);
    BevelButton1->setObjectName(QStringLiteral("BevelButton1"));
    BevelButton2 = new QPushButton(QStringLiteral("Download Now"), this);
    BevelButton2->setObjectName(QStringLiteral("BevelButton2"));
    BevelButton2->setDefault(true);
    connect(BevelButton1, &QPushButton::clicked, this, &NewVersionAvailWindow::BevelButton1_Action);
    connect(BevelButton2, &QPushButton::clicked, this, &NewVersionAvailWindow::BevelButton2_Action);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BevelButton1);
    buttons->addWidget(BevelButton2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(StaticText1);
    layout->addWidget(StaticText2);
    layout->addStretch();
    layout->addLayout(buttons);
    // Only the width is fixed: the wrapped text decides the height it needs, and the stretch above
    // the buttons takes any surplus.
    setFixedWidth(420);
}

NewVersionAvailWindow *NewVersionAvailWindow::showIn(ChildWindows &owner, Interaction &ui) {
    auto *window = owner.one<NewVersionAvailWindow>([&ui] { return new NewVersionAvailWindow(ui); });
    window->show();
    // show() does nothing for a window that is already visible, so raising and activating are what
    // bring an open one forward.
    window->raise();
    window->activateWindow();
    return window;
}

// The check simply runs again at the next start.
void NewVersionAvailWindow::BevelButton1_Action() {
    close();
}

void NewVersionAvailWindow::BevelButton2_Action() {
    // Done before close(), because closing also ends the life of this window and m_ui is a member
    // of it.
    m_ui.openUrl(WebSite::downloadUrl());
    close();
}

} // namespace zorv::gui
