// The player information sheet: first run, editing, limits, Cancel and Done.
#include "fixtures/FixtureDb.h"

#include "ScriptedInteraction.h"
#include "Version.h"
#include "collection/PlayerInfo.h"
#include "collection/PlayerInfoSheet.h"
#include "widgets/FieldLimit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorv;
using store::Database;

// Drives the player information sheet with real mouse clicks and key presses over player databases
// made in a temporary folder. Each test opens its own file, builds the sheet with a
// ScriptedInteraction that collects the messages, and works the controls by their object names.
// The outcome is then checked on two sides: the dialog result the sheet ends with, and the rows or
// file bytes left in the database.
class TestPlayerInfo : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Raised before use, so the files are p1.pdb, p2.pdb and so on. One test object serves the
    // whole run and shares m_dir, and the distinct names keep the rows of one test out of the
    // next.
    int m_counter = 0;

    QString freshFile() { return fixture::makePlayer(QDir(m_dir.path()), QString("p%1.pdb").arg(++m_counter)); }
    // Lookup goes by object name and gives null when nothing matches, so the names used in the
    // tests must follow those the sheet gives its controls.
    static QLineEdit *edit(QWidget &w, const char *name) { return w.findChild<QLineEdit *>(name); }
    static QPushButton *button(QWidget &w, const char *name) { return w.findChild<QPushButton *>(name); }
    // Gives -1 when the query yields no row, which no comparison here can mistake for an empty
    // table.
    static qint64 rows(Database &db) {
        store::Statement st = db.prepare("SELECT count(*) FROM PlayerInfoTable");
        return st.next() ? st.integer(0) : -1;
    }

private slots:
    void firstRunOffersDoneAloneAndStoresEmptyRow() {
        Database db;
        QVERIFY(db.open(freshFile()));
        ScriptedInteraction ui;
        QWidget window;
        window.show();
        gui::PlayerInfoSheet sheet(db, ui, &window);
        QCOMPARE(sheet.windowTitle(), QString("Player Information"));
        sheet.showAsSheet();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        QCOMPARE(sheet.windowModality(), Qt::WindowModal);
        // isVisible() is true only once the sheet itself is shown, hence the wait for exposure
        // before either button is checked.
        QVERIFY(!button(sheet, "ICancelButton")->isVisible());
        QVERIFY(button(sheet, "Done_Button")->isVisible());
        for (const char *name : {"NameEdit", "NickEdit", "AgeEdit", "CountryEdit", "MailEdit"})
            QVERIFY(edit(sheet, name)->text().isEmpty());
        QTest::mouseClick(button(sheet, "Done_Button"), Qt::LeftButton);
        QCOMPARE(sheet.result(), int(QDialog::Accepted));
        // Done with nothing filled in still writes a row, and that row is what ends the first-run
        // state.
        QCOMPARE(rows(db), 1);
        QVERIFY(!collection::PlayerInfoStore::IsFirstRun(db));
        QVERIFY(ui.messages.isEmpty());
    }

    void editingShowsStoredRowAndCancelKeepsIt() {
        Database db;
        QVERIFY(db.open(freshFile()));
        collection::PlayerInfo p;
        p.name = QString::fromUtf8("Zoë");
        p.country = QString::fromUtf8("Česko"); // Č is not Latin-1: dropped when stored
        QVERIFY(collection::PlayerInfoStore::StorePlayerRecord(db, p));
        // Hashed after the row is stored but before the sheet exists, so the later comparison
        // covers building, showing, cancelling and destroying the sheet.
        const QByteArray before = fixture::fileHash(db.path());
        ScriptedInteraction ui;
        {
            gui::PlayerInfoSheet sheet(db, ui);
            sheet.show();
            QVERIFY(QTest::qWaitForWindowExposed(&sheet));
            QVERIFY(button(sheet, "ICancelButton")->isVisible());
            QCOMPARE(edit(sheet, "NameEdit")->text(), QString::fromUtf8("Zoë"));
            // The age was not set in p, yet a stored row shows "0" where the first run shows an
            // empty field.
            QCOMPARE(edit(sheet, "AgeEdit")->text(), QString("0"));
            edit(sheet, "NameEdit")->setText("Changed");
            QTest::mouseClick(button(sheet, "ICancelButton"), Qt::LeftButton);
            QCOMPARE(sheet.result(), int(QDialog::Rejected));
        }
        QCOMPARE(fixture::fileHash(db.path()), before);
    }

    void inputLimitsAndDoneWritesOneRow() {
        Database db;
        QVERIFY(db.open(freshFile()));
        // Two rows to begin with, so the count of 1 after Done shows that storing replaces what
        // was there instead of adding to it.
        db.execute("INSERT INTO PlayerInfoTable (PlayerName) VALUES ('QQ=='), ('Qg==')");
        ScriptedInteraction ui;
        gui::PlayerInfoSheet sheet(db, ui);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        QLineEdit *age = edit(sheet, "AgeEdit");
        QCOMPARE(age->text(), QString("0")); // the first stored row
        age->clear();
        // The letter is refused and 4 and 2 fill the field, so the 7 is refused too. The field was
        // cleared first because the keys would otherwise join the "0".
        QTest::keyClicks(age, "4a27");
        QCOMPARE(age->text(), QString("42"));
        QCOMPARE(gui::FieldLimit::limitOf(edit(sheet, "NameEdit")), 128);
        QCOMPARE(gui::FieldLimit::limitOf(edit(sheet, "NickEdit")), 128);
        QCOMPARE(gui::FieldLimit::limitOf(edit(sheet, "MailEdit")), 128);
        QCOMPARE(gui::FieldLimit::limitOf(edit(sheet, "CountryEdit")), 64);
        edit(sheet, "CountryEdit")->clear();
        // 70 keys against a limit of 64: the last 6 must leave no trace.
        QTest::keyClicks(edit(sheet, "CountryEdit"), QString(70, 'x'));
        QCOMPARE(edit(sheet, "CountryEdit")->text().size(), 64);
        edit(sheet, "NickEdit")->setText("Nick");
        QTest::mouseClick(button(sheet, "Done_Button"), Qt::LeftButton);
        QCOMPARE(rows(db), 1);
        const auto info = collection::PlayerInfoStore::TryLoadCurrentInfo(db);
        QCOMPARE(info->age, 42);
        QCOMPARE(info->nick, QString("Nick"));
        store::Statement v = db.prepare("SELECT ProgramVersion FROM PlayerInfoTable");
        QVERIFY(v.next());
        QCOMPARE(v.text(0), Version::shortVersion());
    }

    void failedStoreIsReported() {
        const QString file = freshFile();
        const QByteArray before = fixture::fileHash(file);
        Database db;
        // Opened read-only so that the store behind Done has to fail.
        QVERIFY(db.open(file, Database::OpenMode::ReadOnly));
        ScriptedInteraction ui;
        gui::PlayerInfoSheet sheet(db, ui);
        sheet.show();
        QTest::mouseClick(button(sheet, "Done_Button"), Qt::LeftButton);
        QCOMPARE(ui.messages.size(), 1);
        // Rejected is also the result of a dialog that has not finished, so this shows only that
        // Done did not accept.
        QCOMPARE(sheet.result(), int(QDialog::Rejected));
        db.close();
        QCOMPARE(fixture::fileHash(file), before);
    }
};

QTEST_MAIN(TestPlayerInfo)
#include "tst_playerinfo.moc"
