// Every field of the program whose text is stored encoded (Latin-1 only) marks
// the characters that cannot be kept, and a save names what it left out.
#include "fixtures/FixtureDb.h"

#include "AppFixture.h"
#include "Version.h"
#include "app/PrefsWindow.h"
#include "battlesets/BattleManagerWindow.h"
#include "catalog/FigureWindow.h"
#include "collection/PlayerDBWindow.h"
#include "collection/PlayerInfoSheet.h"
#include "collection/UnitInfoPage.h"
#include "formations/FormationManagerWindow.h"
#include "scenarios/ScenarioEditorWindow.h"
#include "store/DroppedCharacters.h"
#include "store/KelvoPictureStuff.h"
#include "widgets/Latin1Mark.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using namespace zorv;
using namespace zorv::gui;

// Types a text that Latin-1 can't fully hold into named input fields across the player, battle,
// formation, scenario, preferences and catalog windows, and expects each field's mark to list the
// characters lost. The helper returns the names that fail, so comparing its result with an empty
// list prints which field lacks its mark. The managers and the scenario editor are reached through
// buttons of one player window, which therefore stays open until they have been checked. A second
// test goes below the widgets and listens to the encoder itself.
class TestEncodedFields : public QObject {
    Q_OBJECT

    // Types "Żółw" into each named field of root and reads its mark.
    static QStringList unmarked(QWidget *root, const QStringList &names) {
        QStringList missing;
        for (const QString &name : names) {
            QWidget *field = root->findChild<QWidget *>(name);
            if (auto *line = qobject_cast<QLineEdit *>(field))
                line->setText(QString::fromUtf8("Żółw"));
            else if (auto *box = qobject_cast<QPlainTextEdit *>(field))
                box->setPlainText(QString::fromUtf8("Żółw"));
            else if (auto *popup = qobject_cast<QComboBox *>(field))
                popup->setEditText(QString::fromUtf8("Żółw"));
            // Of the four letters typed, ó and w exist in Latin-1 while Ż and ł do not, so the
            // warning must end in exactly those two, separated by a space. The null test comes
            // first, so a name that matches no widget is listed as missing instead of being
            // skipped.
            if (!field || !Latin1Mark::warning(field).endsWith(QString::fromUtf8("Ż ł")))
                missing << name;
        }
        return missing;
    }

private slots:
    void everyEncodedFieldIsMarked() {
        AppFixture f;
        // The folder has to exist first, because the catalog is written into it before the
        // application opens.
        QDir().mkpath(f.paths().dataDir);
        QVERIFY(!fixture::makeCatalog(QDir(f.paths().dataDir)).isEmpty());
        App &app = f.open();
        const QString file = fixture::makePlayer(QDir(f.dir.path()), "p.pdb", Version::shortVersion());
        QPointer<PlayerDBWindow> w = PlayerDBWindow::OpenWindow(app, file);
        QVERIFY(w);

        QCOMPARE(unmarked(w->unitInfoPage(), {"UnitCommentEdit", "PriceEdit", "SANameCombo", "SADescEdit"}),
                 QStringList());
        PlayerInfoSheet sheet(w->GetDatabase(), f.interaction);
        QCOMPARE(unmarked(&sheet, {"NameEdit", "NickEdit", "CountryEdit", "MailEdit"}), QStringList());

        w->findChild<QPushButton *>("BattleMgrButton")->click();
        auto *battles = w->findChild<BattleManagerWindow *>();
        QVERIFY(battles);
        QCOMPARE(unmarked(battles, {"BattleNameEdit", "TacticsEdit", "OpName", "GameComment"}), QStringList());
        w->findChild<QPushButton *>("FormMgrButton")->click();
        auto *formations = w->findChild<FormationManagerWindow *>();
        QVERIFY(formations);
        QCOMPARE(unmarked(formations, {"BattleNameEdit", "TacticsEdit"}), QStringList());

        w->findChild<QPushButton *>("CreateScenarioButton")->click();
        const auto editors = w->childWindows().live<ScenarioEditorWindow>();
        QVERIFY(!editors.isEmpty());
        QCOMPARE(unmarked(editors.last(), {"CampainEdit", "OpNameEdit", "LocationEdit", "BackgroundEdit", "RulesEdit",
                                           "ObjectiveEdit", "HistoricalEdit", "SetupEdit"}),
                 QStringList());

        app.ShowPreferences();
        const auto prefs = app.childWindows().live<PrefsWindow>();
        QVERIFY(!prefs.isEmpty());
        QCOMPARE(unmarked(prefs.first(), {"NotesField"}), QStringList());

        FigureWindow catalog(app);
        QCOMPARE(unmarked(&catalog, {"FigureName", "MapNameEdit", "SetNameEdit", "TypeNameEdit", "CountryEdit",
                                     "CountryShortName", "SANameEdit", "SAExplainText", "FormationNationality",
                                     "FormationName", "FlavorText", "QAHeaderfield", "QATextField"}),
                 QStringList());
        // Fields stored as numbers or plain text carry no mark.
        QVERIFY(!catalog.findChild<QLineEdit *>("SpeedEdit")->findChild<QAction *>("Latin1Mark"));

        // Windows opened from the player window are deleted before the player window itself.
        for (QWidget *open : w->childWindows().live())
            delete open;
        for (QWidget *open : w->findChildren<QMainWindow *>())
            delete open;
        delete w.data();
    }

    // The encoder reports what it drops to its thread's listener; a text that
    // Latin-1 holds reports nothing.
    void theEncoderReportsWhatItDrops() {
        QStringList heard;
        // The listener writes into a local list, so it must not outlive this function. The setter
        // hands back the earlier listener, and the last line puts it back.
        KelvoPictureStuff::DroppedCharactersListener previous =
            KelvoPictureStuff::SetDroppedCharactersListener([&heard](const QString &dropped) { heard << dropped; });
        // Dropping Ż, ł and the turtle leaves "ów" with spaces around it; the expected value has
        // none, so the round trip also trims the ends.
        QCOMPARE(KelvoPictureStuff::B64ToString(KelvoPictureStuff::StringToB64(QString::fromUtf8(" Żółw 🐢 "))),
                 QString::fromUtf8("ów"));
        KelvoPictureStuff::StringToB64(QString::fromUtf8("Crème brûlée"));
        // One call to the encoder gives one report with its lost characters in text order, the
        // turtle whole although it takes two UTF-16 units. The accents of the second text are in
        // Latin-1, so it adds no entry.
        QCOMPARE(heard, QStringList{QString::fromUtf8("Żł🐢")});
        KelvoPictureStuff::SetDroppedCharactersListener(std::move(previous));
    }
};

QTEST_MAIN(TestEncodedFields)
#include "tst_encodedfields.moc"
