// The backups window, through its own controls: the list of snapshots with
// their check, a restore and its confirmation, a damaged snapshot refused, and
// what a screen reader gets.
#include "fixtures/FixtureDb.h"

#include "AppFixture.h"
#include "ScriptedInteraction.h"
#include "Version.h"

#include "backups/BackupsWindow.h"
#include "collection/PlayerDBWindow.h"
#include "store/Database.h"
#include "store/DatabaseCopy.h"
#include "store/Integrity.h"
#include "store/SnapshotKeeper.h"
#include "store/Statement.h"

#include <QAccessible>
#include <QAction>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

using namespace zorv;
using namespace zorv::gui;

namespace {

template <typename T> T *child(QWidget *w, const char *name) {
    T *found = w->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s", name);
    return found;
}

QStringList units(store::Database &db) {
    QStringList out;
    store::Statement st = db.prepare(QStringLiteral("SELECT rowid, FigureID FROM UnitsTable ORDER BY rowid"));
    while (st.next())
        out << QStringLiteral("%1:%2").arg(st.integer(0)).arg(st.integer(1));
    return out;
}

QString cell(QTableView *view, int row, int column) {
    return view->model()->index(row, column).data().toString();
}

} // namespace

class TestBackupsWindow : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    struct Collection {
        QString file;
        store::Database db;
        std::unique_ptr<store::SnapshotKeeper> keeper;
        int restores = 0;

        // What a main window does when asked to restore: a snapshot of what
        // it holds now, then the snapshot's content into its connection.
        BackupsWindow::Actions actions() {
            return {[this](const QString &snapshot, QString *error) {
                        ++restores;
                        keeper->takeBefore(db, QStringLiteral("before-restore"));
                        return store::RestoreDatabase(db, snapshot, error);
                    },
                    {}};
        }
    };

    void make(Collection &c, const QString &name) {
        c.file = m_dir.filePath(name);
        QVERIFY(c.db.open(c.file, store::Database::OpenMode::ReadWriteCreate));
        QCOMPARE(c.db.execute("CREATE TABLE UnitsTable (FigureID, Pieces); CREATE TABLE BattleSetsTable (Name);"
                              "INSERT INTO UnitsTable VALUES (12, 1), (40, 2)"),
                 0);
        c.keeper = std::make_unique<store::SnapshotKeeper>(c.file);
    }

private slots:
    // Snapshot, a change, restore from the window, then take the restore back
    // through the snapshot the restore made first.
    void restoresAndTheRestoreCanBeTakenBack() {
        Collection c;
        make(c, "Coll.pdb");
        QVERIFY(c.keeper->takeBefore(c.db, "before-import", QDateTime::currentDateTime().addSecs(-120)).isEmpty());
        const QStringList before = units(c.db);
        QCOMPARE(c.db.execute("DELETE FROM UnitsTable WHERE FigureID = 40; INSERT INTO UnitsTable VALUES (77, 1)"), 0);
        const QStringList changed = units(c.db);

        ScriptedInteraction ui;
        BackupsWindow w(ui, c.file, store::DatabaseKind::Player, c.actions());
        w.show();
        w.waitForChecks();
        auto *list = child<QTableView>(&w, "BackupList");
        QCOMPARE(list->model()->rowCount(), 1);
        QCOMPARE(cell(list, 0, store::SnapshotListModel::Reason), QStringLiteral("Before import"));
        QCOMPARE(cell(list, 0, store::SnapshotListModel::Contents),
                 QStringLiteral("2 units, 0 battle sets, 0 scenarios"));
        QCOMPARE(cell(list, 0, store::SnapshotListModel::SinceThen), QStringLiteral("1 unit added, 1 unit removed"));
        QCOMPARE(cell(list, 0, store::SnapshotListModel::State), QStringLiteral("Sound"));

        // Cancelled: nothing happens.
        ui.messageAnswers.enqueue(1);
        child<QPushButton>(&w, "RestoreButton")->click();
        QCOMPARE(c.restores, 0);
        QCOMPARE(units(c.db), changed);

        child<QPushButton>(&w, "RestoreButton")->click();
        QCOMPARE(ui.messages.last().title, QStringLiteral("Restore Backup"));
        QVERIFY(ui.messages.last().message.startsWith("Replace Coll.pdb by the backup of"));
        QCOMPARE(units(c.db), before);
        w.waitForChecks();
        // The list now starts with what the database held before the restore.
        QCOMPARE(list->model()->rowCount(), 2);
        QCOMPARE(cell(list, 0, store::SnapshotListModel::Reason), QStringLiteral("Before restore"));
        QVERIFY(child<QLabel>(&w, "BackupStatus")->text().startsWith("Coll.pdb now holds the backup of"));

        list->selectRow(0);
        child<QPushButton>(&w, "RestoreButton")->click();
        QCOMPARE(units(c.db), changed);
        QCOMPARE(c.restores, 2);
    }

    // A damaged snapshot is listed as damaged and cannot be restored; a
    // restore the owner refuses leaves the database alone and says why.
    void damagedAndRefusedRestores() {
        Collection c;
        make(c, "Hurt.pdb");
        for (int i = 0; i < 300; ++i)
            QCOMPARE(c.db.execute("INSERT INTO UnitsTable VALUES (1, randomblob(400))"), 0);
        const QDateTime t = QDateTime::currentDateTime();
        QVERIFY(c.keeper->takeBefore(c.db, "daily", t.addSecs(-60)).isEmpty());
        QCOMPARE(c.db.execute("DELETE FROM UnitsTable WHERE rowid > 100"), 0);
        QVERIFY(c.keeper->takeBefore(c.db, "before-import", t).isEmpty());
        const QString damaged = store::SnapshotFolder(c.file).list().last().file;
        QFile f(damaged);
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.seek(2 * 4096);
        f.write(QByteArray(8 * 4096, '\xA5'));
        f.close();

        ScriptedInteraction ui;
        BackupsWindow::Actions refusing{[](const QString &, QString *error) {
                                            *error = QStringLiteral("Close the battle set windows first.");
                                            return false;
                                        },
                                        {}};
        BackupsWindow w(ui, c.file, store::DatabaseKind::Player, refusing);
        w.show();
        w.waitForChecks();
        auto *list = child<QTableView>(&w, "BackupList");
        auto *restore = child<QPushButton>(&w, "RestoreButton");
        QCOMPARE(cell(list, 1, store::SnapshotListModel::State), QStringLiteral("Damaged"));
        list->selectRow(1);
        QVERIFY(!restore->isEnabled());
        QCOMPARE(child<QLabel>(&w, "BackupStatus")->text(),
                 QStringLiteral("This backup is damaged and cannot be restored."));

        list->selectRow(0);
        QVERIFY(restore->isEnabled());
        const QStringList now = units(c.db);
        restore->click();
        QCOMPARE(ui.messages.size(), 2); // the confirmation, then the refusal
        QCOMPARE(ui.messages.last().message, QStringLiteral("Hurt.pdb was not restored; it is as it was."));
        QCOMPARE(ui.messages.last().explanation, QStringLiteral("Close the battle set windows first."));
        QCOMPARE(units(c.db), now);
    }

    // The main window's path: the day's snapshot at opening, one before Fix
    // Cards, File → Backups... lists them, and a restore brings the roster back
    // while the window stays open; refused while a builder holds the database.
    void theMainWindowRestoresItsCollection() {
        AppFixture f;
        QDir().mkpath(f.paths().dataDir);
        QVERIFY(!fixture::makeCatalog(QDir(f.paths().dataDir)).isEmpty());
        f.open();
        f.app->setPlayerWindowFactory(
            [](App &a, const QString &path) -> QWidget * { return PlayerDBWindow::OpenWindow(a, path); });
        const QString file = fixture::makePlayer(QDir(f.dir.path()), "Mine.pdb", Version::shortVersion());
        {
            store::Database db;
            QVERIFY(db.open(file));
            QCOMPARE(db.execute("INSERT INTO UnitsTable (FigureID, Name, Pieces, SetID, SetName, SetBase, SetIndex) "
                                "VALUES (12, 'UGlrZSBUYW5r', 1, 1, 'QmFzZSBTZXQ=', 12, 12)"),
                     0);
        }
        QPointer<PlayerDBWindow> w = PlayerDBWindow::OpenWindow(*f.app, file);
        QVERIFY(w);
        auto *roster = child<QTreeView>(w, "RoosterList");
        QCOMPARE(roster->model()->rowCount(), 1);
        QCOMPARE(store::SnapshotFolder(file).list().size(), 1);

        // The unit disbanded, then Fix Cards: the change is kept before the fix.
        roster->selectionModel()->setCurrentIndex(roster->model()->index(0, 0),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        f.interaction.messageAnswers.enqueue(0); // Delete
        child<QPushButton>(w, "DisbandUnitButton")->click();
        QCOMPARE(roster->model()->rowCount(), 0);
        child<QPushButton>(w, "BevelButton2")->click();
        QCOMPARE(store::SnapshotFolder(file).list().first().reason, QStringLiteral("before-fix-cards"));

        QAction *backups = w->menuBar()->findChild<QAction *>("BackupsItem");
        QVERIFY(backups && backups->isVisible());
        backups->trigger();
        auto *bw = w->findChild<BackupsWindow *>();
        QVERIFY(bw);
        bw->waitForChecks();
        auto *list = child<QTableView>(bw, "BackupList");
        QCOMPARE(list->model()->rowCount(), 2);
        QCOMPARE(cell(list, 1, store::SnapshotListModel::Reason), QStringLiteral("Daily"));

        list->selectRow(1);
        {
            WindowLease builder = w->OpenedBattleManager();
            child<QPushButton>(bw, "RestoreButton")->click();
            QVERIFY(f.interaction.lastMessage().contains("was not restored"));
            QCOMPARE(roster->model()->rowCount(), 0);
        }
        child<QPushButton>(bw, "RestoreButton")->click();
        QCOMPARE(roster->model()->rowCount(), 1);
        // What the database held before the restore is the newest snapshot (the
        // one before Fix Cards: nothing changed since, so no other was taken).
        store::Database newest;
        QVERIFY(newest.open(store::SnapshotFolder(file).list().first().file, store::Database::OpenMode::ReadOnly));
        QCOMPARE(units(newest), QStringList());

        // "Open a Copy" of that snapshot: a main window of its own on a copy,
        // which does not become the file reopened at the next start.
        list->selectRow(0);
        child<QPushButton>(bw, "OpenCopyButton")->click();
        PlayerDBWindow *copy = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<PlayerDBWindow *>(top); p && p != w && p->isVisible())
                copy = p;
        QVERIFY(copy);
        QVERIFY(copy->windowTitle().startsWith("Mine (backup "));
        QCOMPARE(child<QTreeView>(copy, "RoosterList")->model()->rowCount(), 0);
        QVERIFY(!f.app->Prefs().GetValueForKey("LASTOPENEDDB").contains("backup"));
        QCOMPARE(store::SnapshotFolder(file).list().size(), 2); // the snapshot itself untouched
        copy->close();
        bw->close();
        w->close();
        QTRY_VERIFY(w.isNull());
    }

    // A collection damaged on disk is noticed after it opens: the user is told,
    // the window stops writing to it, and the backups window restores the last
    // sound snapshot.
    void aDamagedCollectionIsNoticedAndRestored() {
        AppFixture f;
        QDir().mkpath(f.paths().dataDir);
        QVERIFY(!fixture::makeCatalog(QDir(f.paths().dataDir)).isEmpty());
        f.open();
        const QString file = fixture::makePlayer(QDir(f.dir.path()), "Hurt.pdb", Version::shortVersion());
        {
            store::Database db;
            QVERIFY(db.open(file));
            for (int i = 0; i < 200; ++i)
                QCOMPARE(db.execute("INSERT INTO UnitsTable (FigureID, Name, Pieces) VALUES (12, 'UGlrZSBUYW5r', 1)"),
                         0);
            store::SnapshotKeeper keeper(file);
            QVERIFY(keeper.takeBefore(db, "before-import", QDateTime::currentDateTime().addDays(-1)).isEmpty());
        }
        QVERIFY(fixture::damageTable(file, "UnitsTable"));

        f.interaction.messageAnswers.enqueue(0); // "Show Backups"
        QPointer<PlayerDBWindow> w = PlayerDBWindow::OpenWindow(*f.app, file);
        QVERIFY(w);
        w->waitForCheck();
        QVERIFY(w->isDamaged());
        QCOMPARE(f.interaction.messages.last().title, QStringLiteral("Collection damaged"));
        QVERIFY(w->windowTitle().contains("damaged"));
        // Nothing more is written to it.
        QVERIFY(w->GetDatabase().execute("DELETE FROM BattleSetsTable") != 0);

        auto *bw = w->findChild<BackupsWindow *>();
        QVERIFY(bw);
        bw->waitForChecks();
        auto *list = child<QTableView>(bw, "BackupList");
        const int sound = list->model()->rowCount() - 1; // the snapshot from before the damage
        QCOMPARE(cell(list, sound, store::SnapshotListModel::State), QStringLiteral("Sound"));
        list->selectRow(sound);
        child<QPushButton>(bw, "RestoreButton")->click();
        QVERIFY(!w->isDamaged());
        QCOMPARE(child<QTreeView>(w, "RoosterList")->model()->rowCount(), 200);
        QVERIFY(store::IsSoundDatabaseFile(file));
        QCOMPARE(w->GetDatabase().execute("DELETE FROM BattleSetsTable"), 0);
        bw->close();
        w->close();
        QTRY_VERIFY(w.isNull());
    }

    // A screen reader hears the list and the buttons by name, the cells by
    // their text, and its press does what a click does; Escape closes.
    void screenReaderAndKeyboard() {
        Collection c;
        make(c, "Heard.pdb");
        QVERIFY(c.keeper->takeBefore(c.db, "before-fix-cards").isEmpty());
        QCOMPARE(c.db.execute("DELETE FROM UnitsTable"), 0);

        ScriptedInteraction ui;
        auto *w = new BackupsWindow(ui, c.file, store::DatabaseKind::Player, c.actions());
        QPointer<BackupsWindow> alive(w);
        w->show();
        w->waitForChecks();
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(child<QTableView>(w, "BackupList"));
        QCOMPARE(table->text(QAccessible::Name), QStringLiteral("Backups"));
        QVERIFY(table->tableInterface());
        QCOMPARE(table->tableInterface()->cellAt(0, store::SnapshotListModel::Reason)->text(QAccessible::Name),
                 QStringLiteral("Before fix cards"));
        QAccessibleInterface *restore = QAccessible::queryAccessibleInterface(child<QPushButton>(w, "RestoreButton"));
        QCOMPARE(restore->text(QAccessible::Name), QStringLiteral("Restore"));
        restore->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(c.restores, 1); // the press animates a click
        QCOMPARE(units(c.db).size(), 2);

        QTest::keyClick(w, Qt::Key_Escape);
        QTRY_VERIFY(alive.isNull());
    }
};

QTEST_MAIN(TestBackupsWindow)
#include "tst_backupswindow.moc"
