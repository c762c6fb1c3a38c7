/*
 * Runs one window on one player database file. OpenWindow takes it through a fixed order: connect
 * to the file, build the widgets, show the window, then upgrade, load, snapshot and check. The
 * pages are built on the window and share its single connection, mDB, and many methods here only
 * pass a call on to a page. Two flags guard the file: mUpgrading keeps the window from closing
 * while the upgrade runs, and mDamaged marks that mDB has been reopened read-only until a restore
 * succeeds.
 */
#include "PlayerDBWindow.h"

#include "PlayerInfoSheet.h"
#include "RosterPage.h"
#include "ScenarioListPage.h"
#include "SetListPage.h"
#include "TradingPostPage.h"
#include "UnitInfoPage.h"
#include "UpdateDBSheet.h"
#include "app/App.h"
#include "app/Interaction.h"
#include "backups/BackupsWindow.h"
#include "cards/ROZCards.h"
#include "collection/Collection.h"
#include "collection/PlayerFile.h"
#include "collection/PlayerInfo.h"
#include "collection/RosterModel.h"
#include "common/BackgroundJob.h"
#include "devtools/BrowserWindow.h"
#include "print/PrintJobStarter.h"
#include "store/DatabaseCopy.h"
#include "store/Integrity.h"
#include "store/PlayerSchema.h"
#include "store/SnapshotKeeper.h"
#include "widgets/MilTab.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

namespace zorv::gui {

namespace {
constexpr QSize MinimumSize(763, 460);
} // namespace

// Returns null when the file could not be opened as a player database. Before the window has been
// built and shown it is simply deleted; afterwards it goes through close(), so closeEvent has its
// say, which is why finishOpening must have cleared mUpgrading by then.
PlayerDBWindow *PlayerDBWindow::OpenWindow(App &app, const QString &file) {
    auto *window = new PlayerDBWindow(app, file);
    if (!window->connectDatabase()) {
        delete window;
        return nullptr;
    }
    window->buildWindow();
    window->show();
    const Opening opening = window->finishOpening();
    if (opening != Opening::Open) {
        window->close(); // deletes it
        if (opening == Opening::QuitProgram)
            app.QuitAfterFailure();
        return nullptr;
    }
    return window;
}

// Only notes the file. Opening it can fail, and a constructor could not return that, so
// connectDatabase does it as a separate step.
PlayerDBWindow::PlayerDBWindow(App &app, const QString &file) : mApp(app), mFile(file) {
    setObjectName(QStringLiteral("PlayerDBWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
}

// Defined here, where BackgroundJob, SnapshotKeeper and QTemporaryDir are complete types, which
// the owning pointers need in order to delete them.
PlayerDBWindow::~PlayerDBWindow() = default;

// May change mFile, so whatever keeps the file's name must be set up after this call. On false the
// user has already had a beep or a message, and the caller only has to drop the window.
bool PlayerDBWindow::connectDatabase() {
    // A player database is known by its extension: give the file one. When the
    // rename is refused (a file of that name exists) the file opens as it is.
    const QString named = collection::PlayerFile::EnsurePdbName(mFile);
    if (!named.isEmpty())
        mFile = named;
    if (!mDB.open(mFile)) {
        mApp.interaction().beep();
        return false;
    }
    using collection::PlayerFile::Contents;
    // Only a player database, or an empty file that can be given the schema, lets the window go
    // on.
    switch (collection::PlayerFile::Inspect(mDB)) {
    case Contents::PlayerDatabase: return true;
    case Contents::Empty: {
        // A file of no bytes chosen as a player database becomes a new one here,
        // before the player sheet would try to store into tables it lacks.
        store::DbError error;
        if (store::PlayerSchema::CreateSchema(mDB, &error))
            return true;
        mApp.interaction().reportFailure(nullptr, QStringLiteral("The player database could not be created."), error);
        return false;
    }
    case Contents::Foreign:
        mApp.interaction().inform(nullptr, QStringLiteral("This file is not a player database."), mFile);
        return false;
    case Contents::Unreadable: mApp.interaction().beep(); return false;
    }
    return false;
}

// Expects mFile to be final and mDB to be open. Registration with the application comes last
// because its second callback, ROZEnabler, uses mRoster and mUnitInfo.
void PlayerDBWindow::buildWindow() {
    resize(MinimumSize);
    setMinimumSize(MinimumSize);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xF4, 0xFF, 0xDE));
    setPalette(pal);

    auto *central = new QWidget(this);
    auto *box = new QVBoxLayout(central);
    box->setContentsMargins(0, 4, 0, 0);
    box->setSpacing(0);
    tabasco = new MilTab(central);
    tabasco->setObjectName(QStringLiteral("tabasco"));
    // The captions must stay in the order in which the pages are added to Pager below, because
    // tabasco_TabSelected uses the tab's index directly as the page's index.
    for (const char *caption : {"Collection", "BattleSets", "Formations", "Scenarios", "Tradingpost"})
        tabasco->AddTab(QString::fromLatin1(caption));
    tabasco->setFlipPlayer([this] { mApp.PlayFlip(); });
    connect(tabasco, &MilTab::TabSelected, this, &PlayerDBWindow::tabasco_TabSelected);
    tabasco->installEventFilter(this);
    Pager = new QStackedWidget(central);
    Pager->setObjectName(QStringLiteral("Pager"));
    box->addWidget(tabasco);
    box->addWidget(Pager, 1);
    setCentralWidget(central);

    mRoster = new RosterPage(*this);
    mBattleSets = new SetListPage(*this, SetListPage::Kind::BattleSets);
    mFormationSets = new SetListPage(*this, SetListPage::Kind::FormationSets);
    mScenarios = new ScenarioListPage(*this);
    mTrading = new TradingPostPage(*this);
    mUnitInfo = new UnitInfoPage(*this);
    // The unit info page comes after the five pages that have tabs. It has no caption of its own
    // and is reached through EditUnitInfo, so a new tabbed page has to be inserted before it.
    for (QWidget *page :
         {static_cast<QWidget *>(mRoster), static_cast<QWidget *>(mBattleSets), static_cast<QWidget *>(mFormationSets),
          static_cast<QWidget *>(mScenarios), static_cast<QWidget *>(mTrading), static_cast<QWidget *>(mUnitInfo)})
        Pager->addWidget(page);
    tabasco->SelectFirstItem();
    Pager->setCurrentIndex(CollectionPage);

    // Started by finishOpening for a new database only. It fires once, from the event loop, so the
    // player sheet is not opened from inside the opening sequence itself.
    FirstRunTImer = new QTimer(this);
    FirstRunTImer->setObjectName(QStringLiteral("FirstRunTImer"));
    FirstRunTImer->setInterval(50);
    FirstRunTImer->setSingleShot(true);
    connect(FirstRunTImer, &QTimer::timeout, this, &PlayerDBWindow::FirstRunTImer_Action);

    mPrinting = new PrintJobStarter(*this);
    mPrinting->setJob(PrintJobStarter::StatCards, [this](PrintJobStarter &) { DoPrintOutROZCards(); });
    wireMenus();
    // The first callback reads mFile when it is called, not now, so the application gets the
    // window's current file name.
    mApp.registerPlayerWindow(
        this, [this] { return mFile; }, [this] { ROZEnabler(); });
}

// The menus are looked up by object name, so installMenuBar has to run first and the names must
// match those it gives. An item that is not found is skipped.
void PlayerDBWindow::wireMenus() {
    mApp.installMenuBar(this);
    // File > Backups..., before the print settings: this window's own database.
    if (auto *file = menuBar()->findChild<QMenu *>(QStringLiteral("FileMenu"))) {
        auto *backups = new QAction(QStringLiteral("Backups..."), file);
        backups->setObjectName(QStringLiteral("BackupsItem"));
        connect(backups, &QAction::triggered, this, &PlayerDBWindow::ShowBackups);
        // Inserting both before the same action yields Backups, separator, PrintSetter. If
        // PrintSetter is not found, Qt appends both at the end of the menu.
        QAction *before = menuBar()->findChild<QAction *>(QStringLiteral("PrintSetter"));
        file->insertAction(before, backups);
        file->insertSeparator(before);
    }
    if (QAction *debug = menuBar()->findChild<QAction *>(QStringLiteral("DebugCurrent"))) {
        debug->setEnabled(mApp.mDebugMenu);
        connect(debug, &QAction::triggered, this, [this] { mChildWindows.add(BrowserWindow::showFor(mDB)); });
    }
}

// The order matters: the upgrade precedes the first loads, and the snapshot precedes this
// session's edits. A first-run database skips the upgrade and gets the player sheet instead. Any
// result but Open makes OpenWindow close the window.
PlayerDBWindow::Opening PlayerDBWindow::finishOpening() {
    mApp.PlayFlip();
    ROZEnabler();
    setWindowTitle(QFileInfo(mFile).fileName());
    if (collection::PlayerInfoStore::IsFirstRun(mDB)) {
        FirstRunTImer->start();
    } else {
        // The upgrade works on the file from its own thread: the window stays
        // open until it has finished.
        mUpgrading = true;
        const UpdateOutcome outcome = CheckAndPerformDBUpdates(mDB, mApp.Figures(), mApp.interaction(), this);
        mUpgrading = false;
        switch (outcome) {
        case UpdateOutcome::Continue: break;
        case UpdateOutcome::CloseWindow: return Opening::Failed;
        case UpdateOutcome::QuitProgram: return Opening::QuitProgram;
        }
    }
    ReloadTroopsList(0);
    ReloadBattleSetList();
    ReloadFormationsList();
    // A fresh connection after the upgrade and the first loads.
    mDB.close();
    if (!mDB.open(mFile)) {
        mApp.interaction().beep();
        return Opening::Failed;
    }
    mRoster->RepopSetPopup();
    // The day's snapshot, before anything of this session is written.
    mSnapshots = std::make_unique<store::SnapshotKeeper>(mFile, store::SnapshotRetention{mApp.backupsKept()});
    // The keeper returns a text only when there is something to tell the user; an empty one means
    // silence.
    if (const QString told = mSnapshots->takeDaily(mDB); !told.isEmpty())
        mApp.interaction().inform(this, told);
    // Comes last because integrityChecked may close and reopen mDB, which must not happen while
    // the loads or the snapshot still use it.
    startIntegrityCheck();
    setFocus();
    return Opening::Open;
}

// The worker gets a copy of the file name and touches neither the window nor mDB. The problem list
// is shared by both lambdas, so it lives until the worker has filled it and the handler has read
// it. With this as context, the handler runs in the window's thread and is dropped if the window
// is gone.
void PlayerDBWindow::startIntegrityCheck() {
    mIntegrityCheck = std::make_unique<BackgroundJob>();
    auto problems = std::make_shared<QStringList>();
    connect(mIntegrityCheck.get(), &BackgroundJob::finished, this, [this, problems] { integrityChecked(*problems); });
    mIntegrityCheck->start(
        [file = mFile, problems](JobControl &) { store::IsSoundDatabaseFile(file, problems.get()); });
}

// Waiting alone is not enough: the finished signal comes from the worker and is delivered by the
// event loop, so events are processed to let integrityChecked run before this returns.
void PlayerDBWindow::waitForCheck() {
    if (mIntegrityCheck)
        mIntegrityCheck->wait();
    QCoreApplication::processEvents();
}

// An empty list means the file is sound, and nothing changes.
void PlayerDBWindow::integrityChecked(const QStringList &problems) {
    if (problems.isEmpty())
        return;
    // Later edits would go into the damaged file: from here on the window only
    // reads it, and the user is pointed at the backups.
    mDamaged = true;
    mDB.close();
    if (!mDB.open(mFile, store::Database::OpenMode::ReadOnly))
        mApp.interaction().beep();
    setWindowTitle(QStringLiteral("%1 (damaged, read-only)").arg(QFileInfo(mFile).fileName()));
    MessageRequest r;
    r.title = QStringLiteral("Collection damaged");
    r.message = QStringLiteral("%1 is damaged: some of what it holds may be missing from the lists. Nothing more is "
                               "written to it.")
                    .arg(QFileInfo(mFile).fileName());
    // At most three problems are quoted: of five, the first three appear, joined by semicolons.
    // With fewer, mid gives what there is.
    r.explanation = QStringLiteral("The check found: %1\n\nRestore a backup to go on working with this collection.")
                        .arg(problems.mid(0, 3).join(QStringLiteral("; ")));
    r.buttons = {QStringLiteral("Show Backups"), QStringLiteral("Later")};
    r.defaultButton = 0;
    r.cancelButton = 1;
    r.icon = MessageRequest::Icon::Critical;
    // The answer is the index into r.buttons, so 0 is "Show Backups" and 1, also the cancel
    // button, is "Later".
    if (mApp.interaction().message(this, r) == 0)
        ShowBackups();
}

// Does nothing until finishOpening has made the keeper. The retention is set anew each time, so a
// change to the number of backups kept applies without reopening the window.
void PlayerDBWindow::TakeSnapshot(const QString &reason) {
    if (!mSnapshots)
        return;
    mSnapshots->setRetention(store::SnapshotRetention{mApp.backupsKept()});
    if (const QString told = mSnapshots->takeBefore(mDB, reason); !told.isEmpty())
        mApp.interaction().inform(this, told);
}

// Restoring and opening a copy come back to this window as callbacks, because they need its
// connection, its lists and its temporary folder.
void PlayerDBWindow::ShowBackups() {
    BackupsWindow::Actions actions;
    actions.restore = [this](const QString &snapshot, QString *error) { return restoreSnapshot(snapshot, error); };
    actions.openCopy = [this](const QString &snapshot) { openSnapshotCopy(snapshot); };
    mChildWindows
        .one<BackupsWindow>(
            [&] { return new BackupsWindow(mApp.interaction(), mFile, store::DatabaseKind::Player, actions, this); })
        ->show();
}

// Replaces the contents of the open database with a snapshot. The error pointer must not be null,
// and it is filled whenever this method itself turns the restore down. Child windows are checked
// first because they hold data that the restore would replace under them.
bool PlayerDBWindow::restoreSnapshot(const QString &snapshot, QString *error) {
    if (mBOCounter.held() > 0) {
        *error = QStringLiteral("Close the battle set, formation set and scenario windows of this collection first: "
                                "they work on what it holds now.");
        return false;
    }
    // Taken before anything is overwritten, so it holds the very state that the restore replaces.
    TakeSnapshot(QStringLiteral("before-restore"));
    // A damaged file is read-only here: the restore is the one write it takes.
    if (mDamaged && !mDB.open(mFile)) {
        *error = mDB.lastError().message;
        // The error text is copied before this second open, which could replace lastError. Going
        // back to read-only keeps the damaged file readable in the window.
        mDB.open(mFile, store::Database::OpenMode::ReadOnly);
        return false;
    }
    // On failure a damaged file returns to read-only and mDamaged stays set, so another attempt
    // takes the same path again.
    if (!store::RestoreDatabase(mDB, snapshot, error)) {
        if (mDamaged)
            mDB.open(mFile, store::Database::OpenMode::ReadOnly);
        return false;
    }
    // The connection was opened for writing above and now holds the restored contents, so the flag
    // and the title's damage mark can go.
    if (mDamaged) {
        mDamaged = false;
        setWindowTitle(QFileInfo(mFile).fileName());
    }
    reloadAllLists();
    return true;
}

// Needed when the whole database has changed under the pages. It includes the scenario and trading
// lists, which are otherwise loaded when their tabs are chosen.
void PlayerDBWindow::reloadAllLists() {
    ReloadTroopsList(0);
    ReloadBattleSetList();
    ReloadFormationsList();
    ReloadScenarioList();
    mTrading->Reload();
    mRoster->RepopSetPopup();
    ROZEnabler();
}

void PlayerDBWindow::openSnapshotCopy(const QString &snapshot) {
    // The snapshot itself is never opened: its copy is, marked read-only, so
    // nothing done in that window reaches the snapshot.
    if (!mSnapshotCopies)
        mSnapshotCopies = std::make_unique<QTemporaryDir>();
    // The name is built from both files, so each snapshot gets its own copy: Home.pdb with a
    // snapshot daily-3.pdb gives "Home (backup daily-3).pdb". Asking for the same snapshot again
    // finds that file and skips the copying. The folder belongs to this window and is removed with
    // it.
    const QString copy =
        QDir(mSnapshotCopies->path())
            .filePath(QStringLiteral("%1 (backup %2)")
                          .arg(QFileInfo(mFile).completeBaseName(), QFileInfo(snapshot).completeBaseName()) +
                      QStringLiteral(".pdb"));
    QString error;
    if (!QFileInfo::exists(copy) && !store::CopyDatabaseFile(snapshot, copy, &error)) {
        mApp.interaction().inform(this, QStringLiteral("The backup could not be opened."), error);
        return;
    }
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // Not through OpenDocument: the copy must not become the file reopened at
    // the next start. One already open is brought to the front.
    if (QWidget *open = mApp.playerWindowFor(copy)) {
        open->raise();
        open->activateWindow();
        return;
    }
    mApp.openPlayerWindow(copy);
}

// The sheet is made on the heap and deletes itself on closing, since it has to outlive this call.
// EditPlayerInfo can keep its sheet on the stack because exec() returns only when the sheet is
// done.
void PlayerDBWindow::FirstRunTImer_Action() {
    auto *sheet = new PlayerInfoSheet(mDB, mApp.interaction(), this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->showAsSheet();
}

void PlayerDBWindow::EditPlayerInfo() {
    PlayerInfoSheet sheet(mDB, mApp.interaction(), this);
    sheet.exec();
}

// finishOpening loads the roster, battle sets and formations but not these two lists, so they are
// read here, and again each time their tab is chosen.
void PlayerDBWindow::tabasco_TabSelected(int index) {
    Pager->setCurrentIndex(index);
    if (index == ScenariosPage)
        ReloadScenarioList();
    else if (index == TradingPage)
        mTrading->Reload();
}

// The event is only observed: the base class's answer is returned, so the strip still handles its
// own resize.
bool PlayerDBWindow::eventFilter(QObject *watched, QEvent *event) {
    // The strip spreads its tabs over the width the layout gave it.
    if (watched == tabasco && event->type() == QEvent::Resize)
        tabasco->Resize();
    return QMainWindow::eventFilter(watched, event);
}

// Accepting leads to deletion, as the window has WA_DeleteOnClose set, and the connection goes
// with it. Refusing therefore protects the child windows that still use mDB.
void PlayerDBWindow::closeEvent(QCloseEvent *event) {
    // Windows opened from here work on this connection, and an upgrade works on
    // the file: stay open until they are done.
    if (mBOCounter.held() > 0 || mUpgrading) {
        mApp.interaction().beep();
        event->ignore();
        return;
    }
    event->accept();
}

// Reads the error from mDB at the time of the call, so call it directly after the failed write,
// before another statement on this connection can replace it.
void PlayerDBWindow::ReportWriteFailure(const QString &whatFailed, const QString &title) {
    mApp.interaction().reportFailure(this, whatFailed, mDB.lastError(), title);
}

void PlayerDBWindow::ReloadTroopsList(qint64 unitToSelect) {
    mRoster->ReloadTroopsList(unitToSelect);
}
void PlayerDBWindow::ReselectSelectedUnit() {
    mRoster->ReselectSelectedUnit();
}
bool PlayerDBWindow::HasThisFigure(qint64 figureId) {
    return collection::Collection::HasThisFigure(mDB, figureId);
}
void PlayerDBWindow::ReloadBattleSetList() {
    mBattleSets->Reload();
}
void PlayerDBWindow::ReloadFormationsList() {
    mFormationSets->Reload();
}
void PlayerDBWindow::ReloadScenarioList() {
    mScenarios->ReloadScenarioList();
}

QImage PlayerDBWindow::GenerateROZStatCard(qint64 unitRowId) {
    return ROZCards::GenerateROZStatCard(*this, unitRowId);
}

// Takes a position in the roster list, while GenerateROZStatCard takes the unit's rowid; the model
// translates between them. A position outside the list, such as -1, is ignored.
void PlayerDBWindow::ShowROZStatCard(int rosterRow) {
    const collection::RosterModel *roster = mRoster->rosterModel();
    if (rosterRow >= 0 && rosterRow < roster->rowCount())
        ROZCards::ShowROZStatCard(*this, roster->unit(rosterRow).rowid);
}

// Only starts the job. The job's body, set in buildWindow, is DoPrintOutROZCards below.
void PlayerDBWindow::DoPrintROZCards() {
    mPrinting->startJob(PrintJobStarter::StatCards, 0);
}

void PlayerDBWindow::DoPrintOutROZCards() {
    ROZCards::DoPrintOutROZCards(*this, *mPrinting);
}

// Passes the application's setting to the two pages that depend on it. It is also the callback
// registered with the application, so it must work at any time after buildWindow.
void PlayerDBWindow::ROZEnabler() {
    mRoster->ROZEnabler(mApp.mUseROZ);
    mUnitInfo->ROZEnabler(mApp.mUseROZ);
}

// Editing needs exactly one selected unit; none or several give a beep. The page is switched only
// if the unit info page accepts the unit, and the switch goes straight to Pager, without telling
// the tab strip.
void PlayerDBWindow::EditUnitInfo() {
    if (mRoster->selectedRowCount() != 1) {
        mApp.interaction().beep();
        return;
    }
    if (mUnitInfo->EditUnitInfo(mRoster->selectedUnit()))
        Pager->setCurrentIndex(UnitInfoPageIndex);
}

// The way back from the unit info page: the roster selection is renewed before the page comes into
// view.
void PlayerDBWindow::ShowCollectionPage() {
    ReselectSelectedUnit();
    Pager->setCurrentIndex(CollectionPage);
}

} // namespace zorv::gui
