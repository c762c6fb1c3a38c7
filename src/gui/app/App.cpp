/*
 * Runs the application from start to end and holds what its windows share: the catalog connection,
 * the preferences and the list of open player windows. Open() must come first; it reads the
 * preferences, prepares and opens the catalog, has it checked on a second thread and then shows
 * the start screen. Documents are held until the agreement is accepted and then go through
 * OpenDocument(), which finds a window already showing the file or has the factory make one.
 * Quit() and QuitAfterFailure() both end in endRun(), which writes the preferences before it stops
 * the event loop.
 */
#include "App.h"

#include "DroppedCharactersNotice.h"
#include "FirstPaintReport.h"
#include "Interaction.h"
#include "MenuBars.h"
#include "PrefsWindow.h"
#include "PrintSetupString.h"
#include "StartScreen.h"
#include "app/BugReport.h"
#include "app/CatalogFiles.h"
#include "app/ConversionStuff.h"
#include "app/DataFolders.h"
#include "app/PathPreference.h"
#include "app/StackCleaner.h"
#include "collection/StatShowWindow.h"
#include "devtools/BrowserWindow.h"
#include "net/VersionCheckSocket.h"
#include "net/VersionLookup.h"
#include "store/CatalogSchema.h"
#include "store/Integrity.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QPrinter>
#include <QSoundEffect>
#include <QStandardPaths>
#include <QTimer>

#include <future>
#include <utility>

Q_LOGGING_CATEGORY(lcApp, "zorv.app")

namespace zorv::gui {

using namespace zorv::PrefKeys;

namespace {

// Two spellings of one file (relative, with "..", through a link) are one file.
QString comparablePath(const QString &file) {
    const QFileInfo info(file);
    // canonicalFilePath() resolves links and ".." but is empty for a file that does not exist;
    // such a file is compared by its cleaned absolute path instead.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

QString AppPaths::extrasDir() const {
    return QDir(shippedFolder()).filePath(QStringLiteral("extras"));
}

AppPaths AppPaths::standard() {
    const DataFolders::Layout layout = DataFolders::Standard();
    const QString dataDir = layout.dataDir;
    // One running program per data folder (that is, per catalog).
    const QByteArray key = QCryptographicHash::hash(QDir::cleanPath(dataDir).toUtf8(), QCryptographicHash::Sha1);
    // Without a runtime folder the socket path stays empty, which means no hand-over between
    // launches. Otherwise the name carries the first 16 hex digits (8 bytes) of the hash, so that
    // the same data folder gives the same socket.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString socket =
        runtime.isEmpty() ? QString()
                          : QDir(runtime).filePath(
                                QStringLiteral("zorvmanager-%1.socket").arg(QString::fromLatin1(key.toHex().left(16))));
    // The values follow the order of the AppPaths fields; a field added or moved there must be
    // matched here.
    return {dataDir, KelvoPrefHandler::defaultFile(), socket, layout.shippedDir};
}

// Only a reference to interaction is kept, so it must outlive this object. m_prefs is still null
// until Open() runs, and Prefs() must not be called before that.
App::App(Interaction &interaction, AppPaths paths, QObject *parent)
    : QObject(parent), m_interaction(interaction), m_paths(std::move(paths)) {
    // Names the characters a save had to leave out of a text.
    new DroppedCharactersNotice(m_interaction, this);
}

StartScreen *App::startScreen() const {
    return m_startScreen.data();
}

App::~App() {
    // Main windows work with the application: none may outlive it (one that
    // refused to close would otherwise be left holding a dangling reference).
    for (const PlayerWindowEntry &entry : std::exchange(m_playerWindows, {}))
        delete entry.window.data();
    // Done here and not left to the member destructors, so that these windows go while the whole
    // object still exists. The player list was emptied before its windows were deleted, so code
    // run by their destructors finds no half-deleted entry in it.
    m_windows.deleteAll();
    if (m_startScreen)
        delete m_startScreen.data();
}

bool App::Open(bool developerSwitch) {
    mDebugMenu = developerSwitch;
    // The switches have to be loaded before the start screen is built, since that gets this
    // object. Close() also does nothing as long as there are no preferences.
    OpenPrefs();
    CatalogFiles::ensureDataDir(m_paths.dataDir);
    // Comes before the backup and the opening, so that on a first start both find the shipped
    // catalog already in the data folder.
    CatalogFiles::seedFromShipped(m_paths.dataDir, m_paths.shippedFolder());
    // The backup is made once; one that cannot be made is tried again at the
    // next start, and the user knows there is none yet.
    QString backupError;
    if (CatalogFiles::makeBackupOnce(m_paths.dataDir, &backupError) == CatalogFiles::BackupResult::CopyFailed)
        m_interaction.inform(nullptr, QStringLiteral("The figures database could not be backed up."),
                             backupError + QStringLiteral("\n\nThe program tries again the next time it starts."));
    // Either failure returns before a start screen exists; the caller has to end the program.
    switch (CatalogFiles::openOrCreate(m_figures, m_paths.dataDir)) {
    case CatalogFiles::OpenResult::Opened:
    case CatalogFiles::OpenResult::Created: break;
    case CatalogFiles::OpenResult::OpenFailed:
        m_interaction.inform(nullptr, QStringLiteral("Error opening Figures database, Quitting."),
                             m_figures.lastError().message);
        return false;
    case CatalogFiles::OpenResult::CreateFailed:
        m_interaction.inform(nullptr, QStringLiteral("Error creating Figures database, Quitting."));
        return false;
    }
    // The integrity check reads the whole catalog: it runs on a connection of
    // its own while the start screen is built, and what it finds is said
    // before the start screen shows, as when it ran first.
    std::future<QStringList> check =
        std::async(std::launch::async, [file = CatalogFiles::catalogPath(m_paths.dataDir)] {
            // The thread works with its own connection and its own copy of the path, and touches
            // no member of App. A file that cannot be opened is reported as a problem, like a bad
            // page.
            store::Database db;
            if (!db.open(file, store::Database::OpenMode::ReadOnly))
                return QStringList{db.lastError().message};
            return store::QuickCheck(db, 3);
        });
    m_startScreen = new StartScreen(*this);
    // get() waits for the thread to finish, so a restore chosen in CheckCatalog() does not replace
    // the file while the check is still reading it.
    if (!CheckCatalog(check.get()))
        return false;
    m_startScreen->show();
    // What the start screen does not need waits until it is on the screen
    // (or a moment, should it not be painted).
    new FirstPaintWatch(m_startScreen, [this] { StartBackgroundServices(); });
    // Both this timer and the paint watch may fire; the second call finds m_servicesStarted set
    // and returns.
    QTimer::singleShot(1000, this, &App::StartBackgroundServices);
    m_startScreen->activateWindow();
    return true;
}

void App::OpenPrefs() {
    m_prefs = std::make_unique<KelvoPrefHandler>(m_paths.prefsFile);
    using ConversionStuff::StringToBoolean;
    mPrintSettings = m_prefs->GetValueForKey(PrintSettings);
    mPlayFlip = StringToBoolean(m_prefs->GetValueForKey(PlayFlipSound, QStringLiteral("TRUE")));
    mAutoOpen = StringToBoolean(m_prefs->GetValueForKey(AutoLaunch, QStringLiteral("TRUE")));
    mUseROZ = StringToBoolean(m_prefs->GetValueForKey(UseROZ, QStringLiteral("FALSE")));
    mAutoCheck = StringToBoolean(m_prefs->GetValueForKey(AutoVersionCheck, QStringLiteral("FALSE")));
    mOwnStats = StringToBoolean(m_prefs->GetValueForKey(OwnStats, QStringLiteral("TRUE")));
    // Has to follow the reading of both switches. It changes the switch in memory and leaves the
    // stored preference as it was.
    if (!mOwnStats)
        mUseROZ = false; // stat card fields need the player's own stats
}

void App::StartBackgroundServices() {
    // exchange() sets the flag and returns its old value, so the first call goes on and later ones
    // stop here.
    if (std::exchange(m_servicesStarted, true))
        return;
    LoadFlipSound();
    // Runs in the background; nothing waits for it.
    SSocket = StartVersionLookup(mAutoCheck, m_interaction, m_windows, this);
}

// A catalog with bad pages opens, and its lists would simply come up empty:
// say so, and offer the backup when there is a sound one.
bool App::CheckCatalog(const QStringList &problems) {
    if (problems.isEmpty())
        return true;
    qCWarning(lcApp) << "the catalog is damaged:" << problems;
    const bool backup = CatalogFiles::hasSoundBackup(m_paths.dataDir);
    MessageRequest r;
    r.title = QStringLiteral("Figures database damaged");
    r.message = QStringLiteral("The figures database is damaged.");
    r.explanation =
        (backup ? QStringLiteral("Parts of it cannot be read. You can restore it from its backup; changes made to "
                                 "the figures database since the backup was made are lost.")
                : QStringLiteral("Parts of it cannot be read, and there is no sound backup to restore it from.")) +
        QStringLiteral("\n\n") + problems.join(QLatin1Char('\n'));
    r.icon = MessageRequest::Icon::Critical;
    if (backup) {
        r.buttons = {QStringLiteral("Restore Backup"), QStringLiteral("Continue")};
        r.defaultButton = 0;
        r.cancelButton = 1;
    }
    // Answer 0 means "Restore Backup" only when that button was offered, hence the test of backup.
    // A failed restore stops the start only if it also left the catalog closed; with m_figures
    // still open the program goes on with the damaged catalog.
    if (m_interaction.message(nullptr, r) == 0 && backup)
        return DoDBRestore() || m_figures.isOpen();
    return true;
}

void App::Close() {
    if (!m_prefs || m_closed)
        return;
    // Set before anything is shown: a second Close() arriving while the message below is open
    // returns at once.
    m_closed = true;
    // The page setup lives in mPrintSettings during the run and reaches the preferences here. A
    // failed write is reported but does not hold up the end of the run.
    m_prefs->SetValueForKey(PrintSettings, mPrintSettings);
    QString error;
    if (!m_prefs->Flush(&error))
        m_interaction.inform(nullptr, QStringLiteral("The preferences could not be saved."),
                             QStringLiteral("%1: %2").arg(m_prefs->file(), error));
}

void App::LoadFlipSound() {
    const QString file = QDir(m_paths.extrasDir()).filePath(QStringLiteral("flip001.wav"));
    if (!QFileInfo::exists(file))
        return; // no sound, no message
    m_flipSound = new QSoundEffect(this);
    m_flipSound->setSource(QUrl::fromLocalFile(file));
    m_flipSound->setVolume(0.6f);
}

// FlipPlayed is emitted only when the sound is really started: not with the switch off, before the
// sound is loaded, or when its file is missing.
void App::PlayFlip() {
    if (!mPlayFlip || !m_flipSound)
        return;
    m_flipSound->play();
    emit FlipPlayed();
}

void App::SetUseROZ(bool on) {
    // Set before the callbacks run, so that a window asking for the switch in its rozEnabler sees
    // the new value.
    mUseROZ = on;
    for (const PlayerWindowEntry &entry : livePlayerWindows())
        if (entry.rozEnabler)
            entry.rozEnabler();
}

void App::ShowGlobalInspector(qint64 figureId) {
    if (QWidget *w = GlobalStatShowWindow::ShowGlobalInspector(m_figures, figureId, {mOwnStats, mUseROZ},
                                                               mGlobalInspectList, m_interaction))
        m_windows.add(w);
}

void App::StoreLastOpenedFile(const QString &file) {
    // Made absolute first, because a relative path would depend on the folder the next run starts
    // in.
    if (m_prefs)
        m_prefs->SetValueForKey(LastOpenedDB, PathPreference::Encode(QFileInfo(file).absoluteFilePath()));
}

void App::registerPlayerWindow(QWidget *window, std::function<QString()> file, std::function<void()> rozEnabler) {
    // The window is held by a QPointer, so it need not sign off when it is deleted. file is a
    // callback that is asked on every search, so a window may change its file later.
    m_playerWindows.append({window, std::move(file), std::move(rozEnabler)});
}

QList<App::PlayerWindowEntry> App::livePlayerWindows() const {
    // Entries of deleted windows are dropped here, which is why the list is mutable. Callers get a
    // copy and can close or register windows while they loop over it.
    m_playerWindows.removeIf([](const PlayerWindowEntry &e) { return e.window.isNull(); });
    return m_playerWindows;
}

QWidget *App::playerWindowFor(const QString &file) const {
    // Both sides are compared in the same form, so "./Army.pdb" finds the window that opened
    // "Army.pdb" from the same folder.
    const QString wanted = comparablePath(file);
    for (const PlayerWindowEntry &entry : livePlayerWindows())
        if (entry.file && comparablePath(entry.file()) == wanted)
            return entry.window;
    return nullptr;
}

bool App::isPlayerDatabaseOpen(const QString &file) const {
    return playerWindowFor(file) != nullptr;
}

QString App::playerWindowFile(const QWidget *window) const {
    // Compares pointers and does not use the window itself, so any widget may be passed.
    for (const PlayerWindowEntry &entry : livePlayerWindows())
        if (entry.window == window && entry.file)
            return entry.file();
    return {};
}

QWidget *App::openPlayerWindow(const QString &file) {
    if (!m_playerWindowFactory)
        return nullptr;
    return m_playerWindowFactory(*this, file);
}

// "Army.PDB" is accepted; "Army.pdb.bak" has the suffix "bak" and gives nullptr.
QWidget *App::OpenDocument(const QString &file) {
    // Without file type codes, a player database is known by its extension.
    if (QFileInfo(file).suffix().compare(QLatin1String("pdb"), Qt::CaseInsensitive) != 0)
        return nullptr;
    if (QWidget *open = playerWindowFor(file)) {
        m_interaction.beep();
        return open;
    }
    QWidget *window = openPlayerWindow(file);
    // The path is asked of the new window, not taken from file, so the factory must have
    // registered the window before it returns. A failed opening leaves the last stored file as it
    // was.
    if (window)
        StoreLastOpenedFile(playerWindowFile(window));
    return window;
}

int App::backupsKept() const {
    bool ok = false;
    const int kept = m_prefs ? m_prefs->GetValueForKey(QString::fromLatin1(PrefKeys::BackupsKept)).toInt(&ok) : 0;
    // A stored "0" gives 1 and a number above the maximum gives the maximum. Text that is not a
    // whole number, or no preferences yet, gives the default.
    return ok ? qBound(1, kept, PrefKeys::BackupsKeptMax) : PrefKeys::BackupsKeptDefault;
}

bool App::agreementAccepted() const {
    // Any text stored under the key counts as accepted, whatever it says.
    return m_prefs && !m_prefs->GetValueForKey(QString::fromLatin1(EULAShown)).isEmpty();
}

void App::OpenDocuments(const QStringList &files) {
    m_heldDocuments += files;
    // From the event loop, so that the start screen is up first.
    QTimer::singleShot(0, this, &App::openHeldDocuments);
}

// Opens at once, without the event loop. The acceptance must already be stored, because
// openHeldDocuments() checks it again and otherwise keeps the files waiting.
void App::ReleaseHeldDocuments() {
    openHeldDocuments();
}

void App::openHeldDocuments() {
    QWidget *front = m_startScreen;
    if (agreementAccepted()) {
        // The list is emptied before the first file opens, so documents that arrive meanwhile wait
        // in a fresh list and none is opened twice.
        const QStringList files = std::exchange(m_heldDocuments, {});
        for (const QString &file : files)
            if (QWidget *window = OpenDocument(file))
                front = window;
    }
    if (front) {
        front->raise();
        front->activateWindow();
    }
}

bool App::CreateTheDatabase(const QString &file) {
    return store::CatalogSchema::CreateTheDatabase(file);
}

bool App::DoDBRestore() {
    // May be null, for instance when no window is active during the start; the messages then have
    // no parent.
    QWidget *parent = QApplication::activeWindow();
    using Result = CatalogFiles::RestoreResult;
    const Result result = CatalogFiles::restoreFromBackup(m_figures, m_paths.dataDir);
    switch (result.outcome) {
    case Result::Restored:
        m_interaction.inform(parent, QStringLiteral("The figures database was restored from its backup."));
        break;
    case Result::NoBackup:
        m_interaction.inform(parent, QStringLiteral("There is no backup of the figures database to restore."),
                             QStringLiteral("Nothing was changed. The backup (%1) is made when the program starts "
                                            "and finds none.")
                                 .arg(QDir::toNativeSeparators(CatalogFiles::backupPath(m_paths.dataDir))));
        break;
    case Result::CopyFailed:
        m_interaction.inform(parent, QStringLiteral("The figures database could not be restored."),
                             QStringLiteral("Nothing was changed. %1").arg(result.reason));
        break;
    // The one outcome that ends the run. The message comes first, since QuitAfterFailure() closes
    // the windows.
    case Result::CatalogLost:
        m_interaction.inform(nullptr, QStringLiteral("Error opening Figures database, Quitting."), result.reason);
        QuitAfterFailure();
        break;
    }
    return result.outcome == Result::Restored;
}

void App::PageSetup(QWidget *parent) {
    QPrinter printer(QPrinter::HighResolution);
    PrintSetupString::apply(mPrintSettings, printer);
    // A cancelled dialog leaves the old setup in place. An accepted one is kept in memory until
    // Close() stores it.
    if (m_interaction.pageSetup(parent, printer))
        mPrintSettings = PrintSetupString::from(printer);
}

void App::ShowPreferences() {
    PrefsWindow *prefs = m_windows.one<PrefsWindow>([this] { return new PrefsWindow(*this); });
    // Called on each showing, not just for a new window, so that the fields are loaded afresh.
    prefs->LoadPrefs();
    prefs->show();
    prefs->raise();
    prefs->activateWindow();
}

void App::BrowseCatalog() {
    if (mDebugMenu)
        m_windows.add(BrowserWindow::showFor(m_figures));
}

void App::ComingSoon(QWidget *parent) {
    m_interaction.inform(parent, QStringLiteral("Coming soon to a screen near you!"));
}

void App::MapEditorComingSoon(QWidget *parent) {
    m_interaction.inform(
        parent,
        QStringLiteral(
            "The Map editor is a huge task, and we aim for it the 1.1 release. The pure existance of the Map editor is "
            "depending on if we do get any donations at all for the work we have done so far."));
}

void App::UnhandledException(const QString &errorType, const QString &message, const QStringList &stackFrames) {
    MessageRequest r;
    r.title = QStringLiteral("A program error occured");
    r.message = QStringLiteral("Exception: ") + message;
    r.explanation = QStringLiteral("You can send this error to to the devteam to help us make a better version.");
    r.buttons = {QStringLiteral("Send Email"), QStringLiteral("Continue")};
    r.defaultButton = 0;
    r.cancelButton = 1;
    r.icon = MessageRequest::Icon::Critical;
    // Answer 0 is "Send Email"; with any other answer the function returns and the program carries
    // on.
    if (m_interaction.message(nullptr, r) == 0)
        CreateBugEmail(errorType, message, stackFrames);
}

void App::CreateBugEmail(const QString &errorType, const QString &message, const QStringList &stackFrames) {
    // The log lines are taken as they stand at this moment, and the stack frames are cleaned
    // before they go into the text. The result is handed over as a mailto link.
    const QString body = BugReport::bugBody(errorType, message, StackCleaner::CleanStack(stackFrames), GetLogStack());
    m_interaction.openUrl(BugReport::mailto(QStringLiteral("Zorv Manager Bugreport"), body));
}

void App::CreateUserCommentMail() {
    m_interaction.openUrl(BugReport::mailto(QStringLiteral("Zorv Manager User Comment"), BugReport::commentBody()));
}

void App::installMenuBar(QMainWindow *window, MenuBarKind kind) {
    MenuBars::install(*this, window, kind);
}

// Windows are closed in the order they registered. If the second of three refuses, the first is
// already gone, the third stays untouched and the run goes on with its preferences still open. The
// pointer is tested again in the loop because closing one window may delete another.
bool App::Quit() {
    // Not QCoreApplication::quit(): that asks every window to close, and the
    // start screen, which stays for the whole run, refuses.
    for (const PlayerWindowEntry &entry : livePlayerWindows())
        if (entry.window && !entry.window->close())
            return false;
    endRun(0);
    return true;
}

void App::QuitAfterFailure() {
    // Unlike in Quit(), the answer of close() is ignored; a window that refuses is deleted by the
    // destructor.
    for (const PlayerWindowEntry &entry : livePlayerWindows())
        if (entry.window)
            entry.window->close();
    endRun(1);
}

void App::endRun(int status) {
    // The preferences are written before listeners hear quitRequested and before the loop stops.
    Close();
    emit quitRequested();
    // Acts on a running event loop. If the catalog is lost while Open() is still working, it is
    // the false result of Open() that tells the caller to stop.
    QCoreApplication::exit(status);
}

} // namespace zorv::gui
