/*
 * Shows the program's main window, from which player databases, the catalog editor and the other
 * tools are opened. The constructor builds five stacked pages, four of them reached by tabs and
 * the fifth holding the user agreement. The first showing adds the tabs and, if the agreement was
 * accepted earlier, starts a short timer that reopens the last database. Otherwise the other pages
 * stay disabled until Eulabutton_Action records the acceptance and starts that timer. Opening goes
 * through App, which is also asked whether a file is already open.
 */
#include "StartScreen.h"

#include "App.h"
#include "Artwork.h"
#include "DocumentsFolder.h"
#include "DonationsWindow.h"
#include "Interaction.h"
#include "StartScreenTexts.h"
#include "UrlStat.h"
#include "Version.h"
#include "app/PathPreference.h"
#include "net/WebSite.h"
#include "store/PlayerSchema.h"
#include "widgets/MilTab.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorv::gui {

namespace {

// The values are positions in m_panel, and the first four are tab positions too. The addWidget
// calls in the constructor and the captions in showEvent must keep this order. Agreement comes
// last because it has no tab, which also lets the loops below run from Operations up to it.
enum Page { Operations = 0, Intelligence = 1, History = 2, Donation = 3, Agreement = 4 };

// Makes a wrapping label. The font is copied, changed and set again because font() gives no access
// to the label's own copy.
QLabel *label(const char *name, const QString &text, QWidget *parent, bool bold = false) {
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

UrlStat *link(const char *name, const QString &text, QWidget *parent) {
    auto *l = new UrlStat(text, parent);
    l->setObjectName(QLatin1String(name));
    // Link blue and underlined through palette and font: a style sheet would
    // bring the style sheet machinery into the start screen's first paint.
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, QColor(0x1a, 0x4f, 0x9c));
    l->setPalette(palette);
    QFont font = l->font();
    font.setUnderline(true);
    l->setFont(font);
    l->setAccessibleName(text);
    return l;
}

// The picture carries no text, so the description is what a screen reader can announce.
UrlStat *pictureLink(const char *name, const QString &picture, const QString &description, QWidget *parent) {
    auto *l = new UrlStat({}, parent);
    l->setObjectName(QLatin1String(name));
    l->setPixmap(Artwork::get(picture));
    l->setAccessibleName(description);
    return l;
}

QPlainTextEdit *readOnlyText(const char *name, const QString &text, QWidget *parent) {
    auto *t = new QPlainTextEdit(text, parent);
    t->setObjectName(QLatin1String(name));
    t->setReadOnly(true);
    return t;
}

} // namespace

// The pages are complete after this, but the tab strip has no tabs until the first showEvent.
// App's windowOpeners must be filled in beforehand, since buildOperationsPage reads them to enable
// its buttons. The page flip callback keeps a reference to app, which must outlive the window.
StartScreen::StartScreen(App &app, QWidget *parent)
    : QMainWindow(parent), m_app(app), m_nicknames(StartScreenTexts::creditNicknames()) {
    setObjectName(QStringLiteral("StartScreen"));
    setWindowTitle(QStringLiteral("Zorv Manager"));
    app.installMenuBar(this);

    m_autoOpenTimer = new QTimer(this);
    m_autoOpenTimer->setObjectName(QStringLiteral("AutoOpenTimer"));
    m_autoOpenTimer->setSingleShot(true);
    // Five milliseconds is enough to let the current event handler finish: the timeout is
    // delivered by the event loop, once per start.
    m_autoOpenTimer->setInterval(5);
    connect(m_autoOpenTimer, &QTimer::timeout, this, &StartScreen::AutoOpenTimer_Action);
    m_showTime = new QTimer(this);
    m_showTime->setObjectName(QStringLiteral("ShowTime"));
    // While it runs, a new name is shown about once a second.
    m_showTime->setInterval(1000);
    connect(m_showTime, &QTimer::timeout, this, &StartScreen::SetRandomName);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    m_tabs = new MilTab(central);
    m_tabs->setObjectName(QStringLiteral("MilTab1"));
    m_tabs->setFlipPlayer([&app] { app.PlayFlip(); });
    m_tabs->setAccessibleName(QStringLiteral("Start screen pages"));
    m_panel = new QStackedWidget(central);
    m_panel->setObjectName(QStringLiteral("ABPanel"));
    // Pages are added in the order of the Page values, since a tab's index goes straight to
    // setCurrentIndex.
    m_panel->addWidget(buildOperationsPage());
    m_panel->addWidget(buildIntelligencePage());
    m_panel->addWidget(buildHistoryPage());
    m_panel->addWidget(buildDonationPage());
    m_panel->addWidget(buildAgreementPage());
    auto *notice = label("StaticText1", StartScreenTexts::legalNotice(), central);
    QFont small = notice->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    notice->setFont(small);
    layout->addWidget(m_tabs);
    layout->addWidget(m_panel, 1);
    layout->addWidget(notice);
    setCentralWidget(central);
    connect(m_tabs, &MilTab::TabSelected, this, &StartScreen::MilTab1_TabSelected);
    resize(760, 600);

    // An empty value means the agreement hasn't been accepted; anything else counts as accepted.
    if (app.Prefs().GetValueForKey(QString::fromLatin1(PrefKeys::EULAShown)).isEmpty()) {
        m_panel->setCurrentIndex(Agreement);
        // Nothing but the agreement can be reached: neither by the tabs nor by a
        // screen reader, which also reaches the controls of hidden pages.
        m_tabs->setEnabled(false);
        for (int page = Operations; page < Agreement; ++page)
            m_panel->widget(page)->setEnabled(false);
    }
}

// Qt calls this again after the window has been hidden or minimised. m_opened keeps the tabs from
// being added twice and the last database from being reopened then.
void StartScreen::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    if (m_opened)
        return;
    m_opened = true;
    setWindowTitle(QStringLiteral("Zorv Manager ") + Version::shortVersion());
    // The captions follow the Page order. The agreement gets none, so no tab leads back to it.
    for (const char *caption : {"Operations", "Intelligence", "History", "Donation"})
        m_tabs->AddTab(QString::fromLatin1(caption));
    m_tabs->SelectFirstItem();
    // Disabled tabs mean the agreement is still waiting. The timer then stays off here and is
    // started by Eulabutton_Action.
    if (m_tabs->isEnabled()) {
        m_panel->setCurrentIndex(Operations);
        // From the first showing, not from the construction: nothing opens
        // while start-up still has something to say (a damaged catalog).
        m_autoOpenTimer->start();
    }
    activateWindow();
}

void StartScreen::closeEvent(QCloseEvent *event) {
    // The start screen stays for the whole run; the program ends through Quit.
    event->ignore();
}

// Makes one large button with its caption under the icon. The help text serves as both tooltip and
// accessible description; buttons without help pass an empty string.
QToolButton *StartScreen::bevelButton(const char *name, const QString &caption, const QString &picture,
                                      const QString &help, QWidget *parent) {
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(caption);
    b->setIcon(QIcon(Artwork::get(picture)));
    b->setIconSize(QSize(48, 48));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(false);
    b->setMinimumSize(110, 82);
    b->setToolTip(help);
    b->setAccessibleDescription(help);
    return b;
}

// Builds the page without a parent; m_panel takes ownership when the constructor adds it. The same
// holds for the other build methods.
QWidget *StartScreen::buildOperationsPage() {
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    auto *logo = new QLabel(page);
    logo->setObjectName(QStringLiteral("Canvas1"));
    logo->setPixmap(Artwork::get(QStringLiteral("Zorv_logo")));
    logo->setAccessibleName(QStringLiteral("Zorv Manager"));
    grid->addWidget(logo, 0, 0, 1, 3, Qt::AlignCenter);
    grid->addWidget(label("StaticText24", QStringLiteral("What do you want to do?"), page, true), 1, 0, 1, 3);

    const App::WindowOpeners &open = m_app.windowOpeners;
    auto *newPlayer = bevelButton("NewPlayerButton", QStringLiteral("New Player DB"), QStringLiteral("b3"),
                                  QStringLiteral("Create a new player database for your collection Zorv™."), page);
    auto *openPlayer = bevelButton("OpenPlayerButton", QStringLiteral("Open Player DB"), QStringLiteral("b4"),
                                   QStringLiteral("Open an existing Zorv Manager player database."), page);
    auto *editFigures = bevelButton("EditFiguresButton", QStringLiteral("Edit Figures DB"), QStringLiteral("b1"),
                                    QStringLiteral("Edit the figures database, the system database."), page);
    auto *turns = bevelButton("TurnsButton", QStringLiteral("Gameturn Track"), QStringLiteral("b5"),
                              QStringLiteral("Show the Game Turn Tracker and "), page);
    auto *mapEditor = bevelButton("MapEditor", QStringLiteral("Map Editor"), QStringLiteral("b7"), {}, page);
    auto *quit = bevelButton("QuitButton", QStringLiteral("Quit"), QStringLiteral("b2"), {}, page);
    auto *bug = bevelButton("BugButton", QStringLiteral("Field Post"), QStringLiteral("sensur"), {}, page);
    auto *saPedia = bevelButton("SAPdeiaButton", QStringLiteral("SA-pedia"), QStringLiteral("tank"), {}, page);
    auto *forum = bevelButton("BevelButton1", QStringLiteral("Forum"), QStringLiteral("zorvug"), {}, page);
    // The list sets the position on screen, independent of the order in which the buttons were
    // made.
    const QList<QToolButton *> buttons = {newPlayer, openPlayer, editFigures, turns, mapEditor,
                                          saPedia,   bug,        forum,       quit};
    // Three buttons to a row, starting at row 2 below logo and question. Number 5, SA-pedia, lands
    // in row 3, column 2, and number 8, Quit, in row 4, column 2. A tenth button would fall into
    // row 5, which the donation links use, so those and the stretch row would have to move.
    for (int i = 0; i < buttons.size(); ++i)
        grid->addWidget(buttons[i], 2 + i / 3, i % 3);

    // A window without an opener has its button greyed out. This is decided once, while the page
    // is built; an opener set later wouldn't enable the button.
    editFigures->setEnabled(bool(open.catalogEditor));
    turns->setEnabled(bool(open.turnTracker));
    saPedia->setEnabled(bool(open.saPedia));
    connect(newPlayer, &QToolButton::clicked, this, &StartScreen::NewPlayerButton_Action);
    connect(openPlayer, &QToolButton::clicked, this, &StartScreen::SelectPlayerDatabase);
    connect(editFigures, &QToolButton::clicked, this, &StartScreen::EditFiguresButton_Action);
    // The opener is looked up at the time of the click, not copied here, so it is tested again:
    // calling an empty one would fail.
    connect(turns, &QToolButton::clicked, this, [this] {
        if (m_app.windowOpeners.turnTracker)
            m_app.windowOpeners.turnTracker();
    });
    connect(saPedia, &QToolButton::clicked, this, [this] {
        if (m_app.windowOpeners.saPedia)
            m_app.windowOpeners.saPedia();
    });
    connect(mapEditor, &QToolButton::clicked, this, [this] { m_app.MapEditorComingSoon(this); });
    connect(quit, &QToolButton::clicked, &m_app, &App::Quit);
    connect(bug, &QToolButton::clicked, &m_app, &App::CreateUserCommentMail);
    connect(forum, &QToolButton::clicked, this,
            [this] { m_app.interaction().openUrl(WebSite::page(QStringLiteral("/forum/"))); });

    auto *donationWare =
        link("StaticText28", QStringLiteral("Please do not forget that Zorv Manager is DonationWare."), page);
    auto *pleaseDonate = link("StaticText32", QStringLiteral("Please Donate!"), page);
    for (UrlStat *l : {donationWare, pleaseDonate})
        connect(l, &UrlStat::Clicked, this,
                [this] { m_app.interaction().openUrl(WebSite::page(QStringLiteral("/directdonate.php"))); });
    grid->addWidget(donationWare, 5, 0, 1, 2);
    grid->addWidget(pleaseDonate, 5, 2, Qt::AlignRight);
    // The empty row 6 takes the spare height and keeps the buttons together at the top.
    grid->setRowStretch(6, 1);
    return page;
}

QWidget *StartScreen::buildIntelligencePage() {
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    auto *logo = pictureLink("Canvas2", QStringLiteral("Zorv_logo"), QStringLiteral("Zorv Manager web site"), page);
    auto *badge = pictureLink("Canvas3", QStringLiteral("toolbadge"), QStringLiteral("Made with Qt"), page);
    auto *title = label("StaticText17", QStringLiteral("Keeping your army organized"), page, true);
    auto *manager = label("StaticText18", QStringLiteral("Manager"), page, true);
    auto *credits = new QLabel(QStringLiteral("Design and programming: The Zorv team\n"
                                              "Catalog data: The players of the community\n"
                                              "Testing: Sarge, Hexhound, Flak Jack, Greyhound"),
                               page);
    credits->setObjectName(QStringLiteral("Credits"));
    // Created empty and kept as a member, because SetRandomName changes its text while the page is
    // showing.
    m_specialOnes = label("SpecialOnes", QString(), page, true);
    m_specialOnes->setAccessibleName(QStringLiteral("Special thanks"));
    auto *vendorA = link("StaticText23", QStringLiteral("The Qt Project"), page);
    auto *vendorB = link("StaticText25", QStringLiteral("SQLite"), page);
    auto *developedOn = link("StaticText29", QStringLiteral("Developed on Mac OS X"), page);
    // Pairs each link with its path on the web site, so that one loop can connect them all. A new
    // link needs an entry here as well as a place in the grid.
    const QList<QPair<UrlStat *, QString>> targets = {{logo, QStringLiteral("/")},
                                                      {badge, QStringLiteral("/links/tools")},
                                                      {vendorA, QStringLiteral("/links/qt")},
                                                      {vendorB, QStringLiteral("/links/sqlite")},
                                                      {developedOn, QStringLiteral("/links/platform")}};
    for (const auto &[l, path] : targets) {
        // A named copy for the lambda to capture by value. It has to outlive the targets list,
        // which is gone when this method returns.
        const QString target = path;
        connect(l, &UrlStat::Clicked, this, [this, target] { m_app.interaction().openUrl(WebSite::page(target)); });
    }
    grid->addWidget(logo, 0, 0, 2, 1);
    grid->addWidget(title, 0, 1, 1, 2);
    grid->addWidget(manager, 1, 1, 1, 2);
    grid->addWidget(label("StaticText5", QStringLiteral("Version:"), page), 2, 1);
    grid->addWidget(label("StaticText6", Version::longVersion(), page), 2, 2);
    grid->addWidget(credits, 3, 1, 1, 2);
    grid->addWidget(label("StaticText15", QStringLiteral("Special thanks to (random):"), page), 4, 1);
    grid->addWidget(m_specialOnes, 4, 2);
    grid->addWidget(label("StaticText22", QStringLiteral("Plugins from:"), page), 5, 1);
    auto *vendors = new QHBoxLayout;
    vendors->addWidget(vendorA);
    vendors->addWidget(vendorB);
    vendors->addStretch();
    grid->addLayout(vendors, 5, 2);
    grid->addWidget(developedOn, 6, 1, 1, 2);
    grid->addWidget(badge, 7, 0);
    // Row 8 takes the spare height and column 2 the spare width, so the texts stay together near
    // the logo.
    grid->setRowStretch(8, 1);
    grid->setColumnStretch(2, 1);
    return page;
}

QWidget *StartScreen::buildHistoryPage() {
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *history = readOnlyText("AboutHistory", StartScreenTexts::releaseNotes(), page);
    history->setAccessibleName(QStringLiteral("Release notes"));
    layout->addWidget(history);
    return page;
}

// Offers two web links and the window for sending figures. The links open outside the program
// through interaction(), while ShowDonationsWindow opens a dialog of its own.
QWidget *StartScreen::buildDonationPage() {
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->addWidget(label("StaticText20", QStringLiteral("DonationWare"), page, true), 0, 0, 1, 2);
    auto *text = readOnlyText("EditField2", StartScreenTexts::donationText(), page);
    text->setAccessibleName(QStringLiteral("About donations"));
    grid->addWidget(text, 1, 0, 1, 2);
    auto *webpage = new QPushButton(QStringLiteral("Donation webpage"), page);
    webpage->setObjectName(QStringLiteral("PushButton1"));
    connect(webpage, &QPushButton::clicked, this,
            [this] { m_app.interaction().openUrl(WebSite::page(QStringLiteral("/donate.php"))); });
    auto *paypal = pictureLink("Canvas4", QStringLiteral("paypal"), QStringLiteral("Donate"), page);
    connect(paypal, &UrlStat::Clicked, this,
            [this] { m_app.interaction().openUrl(WebSite::page(QStringLiteral("/directdonate.php"))); });
    auto *sendFigures = new QPushButton(QStringLiteral("Send Figures"), page);
    sendFigures->setObjectName(QStringLiteral("PushButton2"));
    connect(sendFigures, &QPushButton::clicked, this, &StartScreen::ShowDonationsWindow);
    grid->addWidget(webpage, 2, 0);
    grid->addWidget(paypal, 2, 1, Qt::AlignRight);
    grid->addWidget(
        label("StaticText21", QStringLiteral("We wont mind a case of boosters or two, I promise we wont."), page), 3,
        0);
    grid->addWidget(sendFigures, 3, 1);
    return page;
}

// The page that a first run starts on. Continue can't be pressed until the box is ticked, and
// pressing it leads to Eulabutton_Action, which unlocks the rest of the window.
QWidget *StartScreen::buildAgreementPage() {
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *text = readOnlyText("EditField1", StartScreenTexts::agreement(), page);
    text->setAccessibleName(QStringLiteral("Software user agreement"));
    m_agree = new QCheckBox(QStringLiteral("I agree to the above agreement."), page);
    m_agree->setObjectName(QStringLiteral("CheckBox1"));
    m_continue = new QPushButton(QStringLiteral("Continue"), page);
    m_continue->setObjectName(QStringLiteral("Eulabutton"));
    m_continue->setEnabled(false);
    m_continue->setDefault(true);
    // Passes the box's state straight to the button, so removing the tick disables Continue again.
    connect(m_agree, &QCheckBox::toggled, m_continue, &QPushButton::setEnabled);
    connect(m_continue, &QPushButton::clicked, this, &StartScreen::Eulabutton_Action);
    auto *row = new QHBoxLayout;
    row->addWidget(m_agree);
    row->addStretch();
    row->addWidget(m_continue);
    layout->addWidget(text);
    layout->addLayout(row);
    return page;
}

// Shows the page with the tab's index. Leaving Intelligence stops the timer, and coming back
// starts a full second anew.
void StartScreen::MilTab1_TabSelected(int index) {
    m_panel->setCurrentIndex(index);
    // The credits rotate only while they are shown.
    if (index == Intelligence)
        m_showTime->start();
    else
        m_showTime->stop();
}

// Puts a random name on the credits page, never the same one twice in a row if there are several.
// With five names and number 2 showing, it draws from 0 to 4 and draws again for as long as it
// gets 2.
void StartScreen::SetRandomName() {
    if (m_nicknames.isEmpty())
        return;
    // Starting from the previous index makes the loop condition true at once, so a list of several
    // names gets at least one draw.
    int index = m_lastNickname;
    // A single name is taken directly. Without the size tests here and in the loop, drawing would
    // go on forever once 0 was the last index.
    if (m_nicknames.size() == 1)
        index = 0;
    while (index == m_lastNickname && m_nicknames.size() > 1)
        index = int(QRandomGenerator::global()->bounded(qsizetype(m_nicknames.size())));
    m_lastNickname = index;
    m_specialOnes->setText(m_nicknames[index]);
}

// Reports just success or failure. NewPlayerButton_Action calls the schema function itself because
// it also needs the error details.
bool StartScreen::DoNewPlayerDataBase(const QString &file) {
    return store::PlayerSchema::DoNewPlayerDataBase(file);
}

// Asks for a file, creates the database in it, opens it and remembers it as the last one. A step
// that fails or is cancelled ends the method, so the remembered file changes only after a window
// has really opened.
void StartScreen::NewPlayerButton_Action() {
    const QString documents = DocumentsFolder();
    // The suggested name has no extension. The filter names a single one, from which
    // QtInteraction::saveFile completes it, so "untitled" becomes "untitled.pdb" before the
    // question about replacing a file.
    const QString file = m_app.interaction().saveFile(this, QStringLiteral("Create a new player datatbase."),
                                                      QStringLiteral("Player Database (*.pdb)"),
                                                      QDir(documents).filePath(QStringLiteral("untitled")));
    if (file.isEmpty())
        return;
    // Replacing a file that a main window has open would delete it under that
    // window: refused before anything is touched, as opening it again is.
    if (m_app.isPlayerDatabaseOpen(file)) {
        m_app.interaction().beep();
        return;
    }
    store::DbError error;
    // The error object is filled for the message below. After a failure no window is opened.
    if (!store::PlayerSchema::DoNewPlayerDataBase(file, &error)) {
        m_app.interaction().beep();
        m_app.interaction().reportFailure(this, QStringLiteral("The player database could not be created."), error);
        return;
    }
    // The main window gives the file its ".pdb" when it can; remember the file it opened.
    if (QWidget *window = m_app.openPlayerWindow(file))
        m_app.StoreLastOpenedFile(m_app.playerWindowFile(window));
}

// Opens an existing database and remembers it for the next start. The path is read back from the
// window, as in NewPlayerButton_Action, so what is stored is the file the window works on.
void StartScreen::SelectPlayerDatabase() {
    const QString file = m_app.interaction().openFile(this, QStringLiteral("Select Player Database to open..."),
                                                      QStringLiteral("Player Database (*.pdb)"));
    if (file.isEmpty())
        return;
    // A database that already has a window isn't opened a second time; the beep is the only reply.
    if (m_app.isPlayerDatabaseOpen(file)) {
        m_app.interaction().beep();
        return;
    }
    if (QWidget *window = m_app.openPlayerWindow(file))
        m_app.StoreLastOpenedFile(m_app.playerWindowFile(window));
}

void StartScreen::EditFiguresButton_Action() {
    // The warning comes first. The opener is tested and called after the user has agreed, so
    // Cancel leaves the catalog editor closed.
    if (m_app.interaction().confirm(
            this, QStringLiteral("Editing warning"), QStringLiteral("You are about to edit the system database."),
            QStringLiteral("If this wasn't what you wanted to do, please press Cancel."), QStringLiteral("Go ahead")) &&
        m_app.windowOpeners.catalogEditor)
        m_app.windowOpeners.catalogEditor();
}

// Unlocks the window after the agreement: tabs and pages are enabled, the first page is shown, the
// acceptance is stored, and then opening files may begin. It undoes exactly what the constructor
// disabled, so the two loops must cover the same pages.
void StartScreen::Eulabutton_Action() {
    m_tabs->setEnabled(true);
    for (int page = Operations; page < Agreement; ++page)
        m_panel->widget(page)->setEnabled(true);
    m_tabs->SelectFirstItem();
    m_panel->setCurrentIndex(Operations);
    // The constructor tests for an empty value, so this text must not be empty.
    m_app.Prefs().SetValueForKey(QString::fromLatin1(PrefKeys::EULAShown), QStringLiteral("1"));
    // The acceptance survives even an abnormal end; one that cannot be written
    // holds for this run, and the user knows the agreement comes again.
    QString error;
    if (!m_app.Prefs().Flush(&error))
        m_app.interaction().inform(this, QStringLiteral("The preferences could not be saved."),
                                   QStringLiteral("%1: %2\n\nThe agreement is shown again the next time the program "
                                                  "starts.")
                                       .arg(m_app.Prefs().file(), error));
    // showEvent skipped this start because the tabs were disabled then. It comes after the
    // possible message about saving, so the timeout can't open a window behind that message.
    m_autoOpenTimer->start();
    // Comes last, when the acceptance has been recorded and the pages are usable.
    m_app.ReleaseHeldDocuments();
}

// Reopens the last database if the user wants that. A missing entry, a file that is gone or one
// that is already open ends it silently, since the user didn't ask for anything at this moment.
// The remembered path isn't stored again because it is the one just read.
void StartScreen::AutoOpenTimer_Action() {
    if (!m_app.mAutoOpen)
        return;
    const QString file =
        PathPreference::Decode(m_app.Prefs().GetValueForKey(QString::fromLatin1(PrefKeys::LastOpenedDB)));
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    // The file may have got its window before the timer fired, for example when it was also given
    // on the command line.
    if (m_app.isPlayerDatabaseOpen(file))
        return;
    m_app.openPlayerWindow(file);
}

// exec blocks until the dialog is closed, so the window can live on the stack and is gone when the
// method returns.
void StartScreen::ShowDonationsWindow() {
    DonationsWindow window(this);
    window.exec();
}

} // namespace zorv::gui
