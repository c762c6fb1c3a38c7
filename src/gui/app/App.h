#pragma once

#include "app/ChildWindows.h"
#include "app/KelvoPrefHandler.h"
#include "cards/InspectorRegistry.h"
#include "common/ArmyLogoCache.h"
#include "store/Database.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

namespace zorv::net {
class VersionCheckSocket;
}

class QMainWindow;
class QSoundEffect;
class QWidget;

namespace zorv::gui {

class Interaction;
class StartScreen;
class PrefsWindow;

// Where the application object finds its files. The program passes its data
// folders (core/app/DataFolders: beside the executable, or the user's data
// folder and share/zorvmanager once installed) and the user's config folder;
// tests pass temporary ones.
struct AppPaths {
    QString dataDir; // the catalog the user edits and its backup
    QString prefsFile;
    // The local socket through which later launches hand over their documents
    // (one per data folder, in the user's runtime folder). Empty: none.
    QString instanceSocket;
    // The files shipped with the program, only read: the catalog copied to
    // dataDir at the first start, and extras/. Empty: dataDir itself.
    QString shippedDir = {};

    QString shippedFolder() const { return shippedDir.isEmpty() ? dataDir : shippedDir; }
    QString extrasDir() const;

    static AppPaths standard();
};

// The application object: lives for the whole run, owns the catalog connection,
// the preferences, the switches other windows consult, the army logo caches,
// the registries of open windows and the menus.
class App : public QObject {
    Q_OBJECT

public:
    App(Interaction &interaction, AppPaths paths, QObject *parent = nullptr);
    ~App() override;

    // The start-up sequence. developerSwitch is whether Alt was held at launch.
    // False when the program must quit (the catalog could not be opened or made).
    bool Open(bool developerSwitch);
    // End of the run: stores the page setup and writes the preferences. Runs
    // once however many ways the run ends.
    void Close();

    store::Database &Figures() { return m_figures; }
    KelvoPrefHandler &Prefs() { return *m_prefs; }
    // How many newest snapshots of each database are kept (the preference,
    // within 1 and PrefKeys::BackupsKeptMax).
    int backupsKept() const;
    Interaction &interaction() { return m_interaction; }
    const AppPaths &paths() const { return m_paths; }
    StartScreen *startScreen() const;

    // Switches.
    bool mPlayFlip = true;
    bool mAutoOpen = true;
    bool mDebugMenu = false;
    bool mUseROZ = false;
    bool mAutoCheck = false;
    bool mOwnStats = true;
    QString mPrintSettings;

    // The army logo caches (small for the roster, medium for the figure lists).
    ArmyLogoCache &LogoCache() { return m_logoCache; }
    QImage GetSmallPicture(int armyId) const { return m_logoCache.GetSmallPicture(armyId); }
    QImage GetLargePicture(int armyId) const { return m_logoCache.GetLargePicture(armyId); }

    // Catalog stat windows: one per catalog figure; a second request for the
    // same id beeps. (Unit stat windows are counted by each main window, since
    // unit ids are only unique within one player database.)
    void ShowGlobalInspector(qint64 figureId);
    cards::InspectorRegistry &GlobalInspectList() { return mGlobalInspectList; }

    // The windows the application opened itself (catalog stat windows, the
    // preferences, the turn tracker, browsers on the catalog): deleted when
    // they close, and with the application at the latest.
    ChildWindows &childWindows() { return m_windows; }

    void LoadFlipSound();
    void PlayFlip();
    void SetPlayFlip(bool on) { mPlayFlip = on; }
    void SetUseROZ(bool on);
    void SetUseOwnStats(bool on) { mOwnStats = on; }
    void StoreLastOpenedFile(const QString &file);

    // Windows opened from the start screen that live in other parts of the
    // program. A button whose opener is not set is disabled.
    struct WindowOpeners {
        std::function<void()> catalogEditor;
        std::function<void()> saPedia;
        std::function<void()> turnTracker;
    };
    WindowOpeners windowOpeners;

    // Player database windows. A main window registers itself so that the
    // program can tell whether a file is already open and refresh it.
    using PlayerWindowFactory = std::function<QWidget *(App &, const QString &file)>;
    void setPlayerWindowFactory(PlayerWindowFactory factory) { m_playerWindowFactory = std::move(factory); }
    void registerPlayerWindow(QWidget *window, std::function<QString()> file, std::function<void()> rozEnabler);
    bool isPlayerDatabaseOpen(const QString &file) const;
    // Opens a main window on file; nullptr when none could be opened.
    QWidget *openPlayerWindow(const QString &file);
    // The file a main window really opened (it may have added ".pdb"); empty
    // for a window that is not a registered main window.
    QString playerWindowFile(const QWidget *window) const;
    // The main window showing file, or nullptr.
    QWidget *playerWindowFor(const QString &file) const;
    // A document opened from the desktop: a player database opens in a new main
    // window (an open one only beeps). Returns the window that shows it, if any.
    QWidget *OpenDocument(const QString &file);
    // Documents given at launch or handed over by a later launch. They wait
    // until the end-user agreement has been accepted, then open one by one;
    // the window of the last one (or the start screen) is raised.
    void OpenDocuments(const QStringList &files);
    // The agreement was accepted: documents held until now open.
    void ReleaseHeldDocuments();
    bool agreementAccepted() const;

    bool CreateTheDatabase(const QString &file);
    // Replaces the catalog by its backup and says what happened; true only when it
    // did. A lost catalog ends the program after the message (Figures() closed).
    bool DoDBRestore();
    void PageSetup(QWidget *parent);
    void ShowPreferences();
    // Debug menu: the database browser on the catalog connection.
    void BrowseCatalog();

    void ComingSoon(QWidget *parent = nullptr);
    void MapEditorComingSoon(QWidget *parent = nullptr);

    void ResetLogStack() { m_logStack.clear(); }
    void AddToLogStack(const QString &line) { m_logStack << line; }
    QString GetLogStack() const { return m_logStack.join('\n'); }

    void UnhandledException(const QString &errorType, const QString &message, const QStringList &stackFrames);
    void CreateBugEmail(const QString &errorType, const QString &message, const QStringList &stackFrames);
    void CreateUserCommentMail();

    // Menu bars, installed on each window that shows them.
    enum class MenuBarKind { MenuBar1, MenuBar2 };
    void installMenuBar(QMainWindow *window, MenuBarKind kind = MenuBarKind::MenuBar1);

    // Quits the program the normal way: every main window is closed by its own
    // rule (one that refuses, with a builder open, cancels the quit), then
    // Close() writes the preferences and the event loop ends with status 0.
    // False when the quit was cancelled.
    bool Quit();
    // Ends the program after a failure it cannot go on from (the catalog lost
    // by a restore, an upgrade backup that could not be made): the windows
    // close as far as they will, Close() runs, and the event loop ends with
    // status 1 even if a window refused.
    void QuitAfterFailure();

signals:
    void FlipPlayed();
    void quitRequested();

private:
    struct PlayerWindowEntry {
        QPointer<QWidget> window;
        std::function<QString()> file;
        std::function<void()> rozEnabler;
    };

    void OpenPrefs();
    // Says what the catalog's integrity check found, offering the backup.
    // False when the user chose the restore and it failed: the run ends.
    bool CheckCatalog(const QStringList &problems);
    // The page flip sound and the version check: started once the start
    // screen is on the screen.
    void StartBackgroundServices();
    void endRun(int status);
    void openHeldDocuments();
    QList<PlayerWindowEntry> livePlayerWindows() const;

    Interaction &m_interaction;
    AppPaths m_paths;
    store::Database m_figures;
    std::unique_ptr<KelvoPrefHandler> m_prefs;
    ArmyLogoCache m_logoCache;
    cards::InspectorRegistry mGlobalInspectList;
    QSoundEffect *m_flipSound = nullptr;
    QStringList m_logStack;
    QPointer<StartScreen> m_startScreen;
    QPointer<net::VersionCheckSocket> SSocket; // the running version check, if any
    PlayerWindowFactory m_playerWindowFactory;
    mutable QList<PlayerWindowEntry> m_playerWindows;
    QStringList m_heldDocuments;
    bool m_closed = false;
    bool m_servicesStarted = false;
    // Last, so its windows go before the catalog and registries they use.
    ChildWindows m_windows;
};

} // namespace zorv::gui
