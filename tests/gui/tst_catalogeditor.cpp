// The catalog editor: its window, the figure page, the set, type and army
// page, the maps page, restoring the catalog, and the set exchange file.
#include "fixtures/FixtureDb.h"

#include "AccessibilityCheck.h"
#include "AppFixture.h"
#include "TypeText.h"
#include "app/ProgramSetup.h"
#include "catalog/ArmyGroup.h"
#include "catalog/CatalogLists.h"
#include "catalog/FigureWindow.h"
#include "catalog/FiguresPage.h"
#include "catalog/FormationEdits.h"
#include "catalog/MapsPage.h"
#include "catalog/SAOrderList.h"
#include "catalog/SetImportPage.h"
#include "catalog/SetInfoPage.h"
#include "common/FigureListModel.h"
#include "common/ListRoles.h"
#include "store/CatalogSchema.h"
#include "store/KelvoPictureStuff.h"
#include "widgets/DropImageWell.h"
#include "widgets/ElidedComboBox.h"
#include "widgets/FigureList.h"
#include "widgets/MilTab.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeView>
#include <QtTest>

using namespace zorv;
using namespace zorv::gui;
using store::Database;
using store::Statement;
namespace K = zorv::KelvoPictureStuff;

// Drives a real FigureWindow the way a user would and checks what comes of it, both in the widgets
// and in the catalog's tables. Each test builds its own Env, which prepares a data folder, opens
// the application on it and shows the window, so no test sees rows another one wrote. Controls are
// found by object name, so renaming a widget breaks the tests that ask for it. Dialogs are not
// shown to anyone: answers are queued on the scripted interaction beforehand, and the messages and
// beeps it records are checked afterwards. Only the folder for picture and export files is shared
// between the tests.
class TestCatalogEditor : public QObject {
    Q_OBJECT

    template <typename T> static T *child(QWidget *w, const char *name) {
        // The search matches the object name and the type, and a base class will do as T:
        // QAbstractItemView finds both a FigureList and a QTreeView.
        T *c = w->findChild<T *>(QLatin1String(name));
        // The QVERIFY macros return without a value, so they cannot be used in a function that
        // returns a pointer. A missing control therefore ends the whole run with its name, instead
        // of handing a null pointer to the caller.
        if (!c)
            qFatal("no control %s", name);
        return c;
    }

    // An application on a data folder: the small catalog, or (empty) a fresh one.
    struct Env {
        // Declared before the window, so the application exists before the window that refers to
        // it, and the destructor body removes the window before this member goes.
        AppFixture f;
        QPointer<FigureWindow> window;
        // sql runs on the catalog before the application opens it.
        explicit Env(bool smallCatalog = true, const QString &sql = {}) {
            QDir().mkpath(f.paths().dataDir);
            const QString catalog = smallCatalog ? fixture::makeCatalog(QDir(f.paths().dataDir)) : QString();
            if (smallCatalog && catalog.isEmpty())
                qFatal("no catalog");
            // The changes have their own connection, whose life ends with this block, before the
            // application opens the same file. Running them this early lets the window be laid out
            // and filled with the changed rows from the start, which db() after construction
            // cannot do.
            if (!sql.isEmpty()) {
                Database db;
                if (!db.open(catalog) || db.execute(sql) != 0)
                    qFatal("no catalog changes");
            }
            f.open();
            window = new FigureWindow(*f.app);
            window->show();
            (void)QTest::qWaitForWindowExposed(window);
        }
        // The QPointer turns null if the window was already destroyed during the test, and
        // deleting null does nothing, so the window is never deleted twice.
        ~Env() { delete window.data(); }
        Database &db() { return f.app->Figures(); }
        ScriptedInteraction &ui() { return f.interaction; }
        // Gives the first column of the first row, or -1 when the query finds no row. A count(*)
        // of 0 therefore stays distinct from a row that is missing.
        qint64 scalar(const QString &sql) {
            Statement st = db().prepare(sql);
            return st.next() ? st.integer(0) : -1;
        }
        QString text(const QString &sql) {
            Statement st = db().prepare(sql);
            return st.next() ? st.text(0) : QStringLiteral("<none>");
        }
        // A click on a row, as a user picks it.
        void clickRow(QAbstractItemView *view, int row) {
            // Goes through real mouse events on the viewport, where select() sets the selection
            // model directly. The row must already be scrolled into view, since nothing scrolls to
            // it here and a point outside the viewport would miss it.
            const QRect cell = view->visualRect(view->model()->index(row, 0));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        }
        // Collects the object names that receive focus, starting with the given widget itself, by
        // pressing Tab after each one. The focus widget is only meaningful in the active window,
        // hence the wait, and if activation fails the marker text makes the caller's comparison
        // fail with the cause in plain sight.
        QStringList tabOrder(QWidget *first, int count) {
            window->activateWindow();
            if (!QTest::qWaitForWindowActive(window))
                return {"<window not active>"};
            first->setFocus(Qt::TabFocusReason);
            QStringList names;
            for (int i = 0; i < count; ++i) {
                QWidget *focused = QApplication::focusWidget();
                // The name is noted before Tab is pressed, so entry 0 is the starting widget and a
                // list of n names describes n - 1 moves.
                names << (focused ? focused->objectName() : QStringLiteral("<none>"));
                QTest::keyClick(focused, Qt::Key_Tab);
            }
            return names;
        }
        template <typename T> T *get(const char *name) { return child<T>(window, name); }
        void click(const char *name) { QTest::mouseClick(get<QPushButton>(name), Qt::LeftButton); }
        // Replaces the text by single key presses, so the validator and the length limit act as
        // they do for a user. Setting the text directly would get past a validator.
        void type(const char *name, const QString &text) {
            auto *f = get<QLineEdit>(name);
            f->clear();
            QTest::keyClicks(f, text);
        }
        // Picks a row without the mouse. The row is both selected and made current, because a view
        // keeps these two apart and code may listen to either.
        void select(QAbstractItemView *view, int row) {
            view->selectionModel()->select(view->model()->index(row, 0),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            view->setCurrentIndex(view->model()->index(row, 0));
        }
        // The index counts tabs from 0 and also serves as a FigureWindow::Page value, so the tabs
        // and the first pages must stay in the same order.
        void chooseTab(int index) { get<MilTab>("tabby")->activateTab(index); }
        // Import and export run as jobs after the click has returned. The macro keeps the event
        // loop turning while it waits, up to 20 seconds, so the job's result can reach the window.
        void waitForJobs() { QTRY_VERIFY_WITH_TIMEOUT(!window->figuresPage()->isBusy(), 20000); }
    };

    // Lists the display text of column 0 for the top-level rows, in the order the view shows them,
    // so comparing with a list checks content and order at once.
    static QStringList texts(QAbstractItemModel *model) {
        QStringList out;
        for (int r = 0; r < model->rowCount(); ++r)
            out << model->index(r, 0).data().toString();
        return out;
    }
    static QStringList items(QComboBox *box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }

    // Lives as long as the test object, so a file written under one Env can still be read under
    // the next. A picture saved again under the same name replaces the earlier one.
    QTemporaryDir m_files;

    // Paints a single-colour picture and returns its path. The suffix decides the picture format,
    // and the base name matters too: the maps page fills its name field from it, as mapTiles
    // shows.
    QString pictureFile(const QString &name, QSize size, QColor colour) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = m_files.filePath(name);
        image.save(path);
        return path;
    }

private slots:
    void theWindowAndItsPages() {
        Env e;
        FigureWindow *w = e.window;
        QCOMPARE(w->windowTitle(), QStringLiteral("Edit Figures Database"));
        auto *tabby = e.get<MilTab>("tabby");
        // Six tabs stand against seven pages. The additional page is the set import, which has no
        // tab and is reached only by choosing a file to import.
        QCOMPARE(tabby->count(), 6);
        QCOMPARE(tabby->tab(5).title(), QStringLiteral("Q&A"));
        QCOMPARE(e.get<QStackedWidget>("Pager")->count(), 7);
        QCOMPARE(w->menuBar()->objectName(), QStringLiteral("MenuBar2"));
        for (const char *item : {"CloseMenuItem", "PrefsItem", "DBRestore"})
            QVERIFY(w->menuBar()->findChild<QAction *>(QLatin1String(item)));
        // A stacked widget shows one page at a time, so a visible page proves that the tab really
        // switched the pager, not just its own look.
        for (int tab : {3, 4, 5}) {
            e.chooseTab(tab);
            QVERIFY(w->page(FigureWindow::Page(tab))->isVisible());
        }
        QVERIFY(e.get<QPushButton>("PrintSetButton")->isEnabled());
        QVERIFY(e.get<QPushButton>("PrinMapsButton")->isEnabled());
        // Every control of every page is named for a screen reader.
        for (int page = 0; page < FigureWindow::PageCount; ++page)
            QCOMPARE(unnamedControls(w->page(FigureWindow::Page(page))).join(", "), QString());

        // The start screen's button opens the one shared window.
        ProgramSetup::wireWindows(*e.f.app);
        // The window Env made directly is not among the application's child windows, so the list
        // holds one entry after this call although two windows exist. The second call must return
        // that same pointer and not add another.
        e.f.app->windowOpeners.catalogEditor();
        QCOMPARE(e.f.app->childWindows().live<FigureWindow>().size(), 1);
        QPointer<FigureWindow> shared = e.f.app->childWindows().live<FigureWindow>().first();
        QVERIFY(shared != w);
        e.f.app->windowOpeners.catalogEditor();
        QCOMPARE(e.f.app->childWindows().live<FigureWindow>(), QList<FigureWindow *>{shared.data()});
        // Closing has to destroy the shared window, not just hide it. The deletion may wait for
        // the event loop, so the QPointer is polled until it turns null.
        shared->close();
        QTRY_VERIFY(!shared);
    }

    void figurePopupsAndList() {
        Env e;
        auto *sets = e.get<QComboBox>("SetPopup");
        QCOMPARE(items(sets), (QStringList{"Second Set", "Base Set"}));
        QCOMPARE(items(e.get<QComboBox>("ArmyPopup")),
                 (QStringList{"Neutral:Alpine Corps", "Axis:Rostland", "Allies:Union"}));
        QCOMPARE(items(e.get<QComboBox>("TypePopup")), (QStringList{"Infantry", "Tank"}));
        // The numbers on offer follow the set's count, not its figures: "Second Set" has a count
        // of 40 and only four figures.
        QCOMPARE(e.get<QComboBox>("SetItemPopup")->count(), 40);
        auto *list = e.get<FigureList>("FigList");
        QCOMPARE(texts(list->model()), (QStringList{"Sable Tank", "Jay Car", "Scout", "Mountain Gun"}));
        QVERIFY(!e.get<QPushButton>("UpdateFigButton")->isEnabled());

        // Selecting a figure fills the page from its row.
        sets->setCurrentIndex(1);
        // Changing the set refills the figure list. "Jay Car" is in both sets, so a name alone
        // does not say which figure a row stands for.
        QCOMPARE(texts(list->model()), (QStringList{"Jay Car", "Pike Tank", "Rifle Squad"}));
        e.select(list, 1);
        QCOMPARE(e.get<QLineEdit>("FigureName")->text(), QStringLiteral("Pike Tank"));
        QCOMPARE(e.get<QLineEdit>("FigureCost")->text(), QStringLiteral("20"));
        QCOMPARE(e.get<QComboBox>("ArmyPopup")->currentText(), QStringLiteral("Axis:Rostland"));
        QCOMPARE(e.get<QComboBox>("TypePopup")->currentText(), QStringLiteral("Tank"));
        QCOMPARE(e.get<QComboBox>("SetItemPopup")->currentText(), QStringLiteral("12"));
        QCOMPARE(e.get<QComboBox>("AvailPopup")->currentText(), QStringLiteral("Uncommon"));
        QCOMPARE(e.get<QLineEdit>("AT1")->text(), QStringLiteral("10"));
        QCOMPARE(e.get<QLineEdit>("AI1")->text(), QStringLiteral("6"));
        // The row stores "2, 1", and the list shows ability 2, Scout, before ability 1. The stored
        // order is kept and not sorted by number or name.
        QCOMPARE(texts(e.get<SAOrderList>("AllocSAList")->model()), (QStringList{"Scout", "Blitz 'Fast'"}));
        QVERIFY(e.get<QPushButton>("UpdateFigButton")->isEnabled());
        // Input limits.
        e.type("FigureName", QString(70, QLatin1Char('x')));
        // 70 letters are typed and the field stops taking them at 64.
        QCOMPARE(e.get<QLineEdit>("FigureName")->text().size(), 64);
        e.type("FigureCost", "12a345");
        // The letter is refused and the digits go on filling the field up to its three places: 1,
        // 2, then 3, after which 4 and 5 no longer fit.
        QCOMPARE(e.get<QLineEdit>("FigureCost")->text(), QStringLiteral("123"));
    }

    // Takes one figure through its whole life on the page. The steps build on each other: Bog
    // Runner, saved first, later holds the number that Jay Car tries to take, and is the one
    // deleted at the end.
    void figureSaveUpdateAndDelete() {
        Env e;
        auto *list = e.get<FigureList>("FigList");
        // A refused save says why and puts the focus on the field.
        e.type("FigureName", "X");
        // The one-letter name "X" does not count as a name, so the save stops at its first check
        // and nothing is written.
        e.click("NewFigButton");
        QCOMPARE(e.ui().messages.last().title, QStringLiteral("Could not save!"));
        QCOMPARE(e.ui().lastMessage(), QStringLiteral("No figure name entered"));
        QCOMPARE(e.ui().messages.last().explanation, QStringLiteral("Please correct and try to save again."));
        QCOMPARE(QApplication::focusWidget(), e.get<QLineEdit>("FigureName"));

        // A new figure in "Second Set" (official), number 1, without a picture.
        e.type("FigureName", "Bog Runner");
        e.type("FigureCost", "9");
        e.type("YearEdit", "1944");
        e.click("NewFigButton");
        QCOMPARE(texts(list->model()).first(), QStringLiteral("Bog Runner"));
        QCOMPARE(e.get<QLineEdit>("FigureName")->text(), QStringLiteral("Bog Runner")); // fields keep their values
        // The new figure belongs to an official set and gets rowid 200, next after the fixture's
        // 199. Rows the user adds as non-official, such as sets and maps, start at 100000 instead.
        const QImage stored = K::StringToPicture(catalog::CatalogLists::figurePicture(e.db(), 200).value_or(QString()));
        QCOMPARE(stored.size(), QSize(148, 148)); // the built-in "no image" picture
        // The same number again is refused.
        const int messages = e.ui().messages.size();
        // The fields still hold the figure just saved, so a second click sends the same set and
        // number again. Counting the messages shows that exactly one appears for it.
        e.click("NewFigButton");
        QCOMPARE(e.ui().messages.size(), messages + 1);
        QCOMPARE(e.ui().lastMessage(), QStringLiteral("A figure with this set and number allready exist."));

        // Update: the row is written and selected again. (The fixture's pictures
        // are not pictures, and a figure is not updated without one.)
        e.select(list, 2); // Jay Car
        // The beep counter is read right before the click, so only the beep of this refused update
        // is counted. Without a usable picture the update stops there.
        const int beepsBefore = e.ui().beeps;
        e.click("UpdateFigButton");
        QCOMPARE(e.ui().beeps, beepsBefore + 1);
        // With a real picture in the well the same update goes through. Later updates in these
        // tests drop a picture first for the same reason.
        e.get<DropImageWell>("FigurePictureWell")->dropFile(pictureFile("jay.png", {60, 40}, Qt::darkRed));
        e.type("FigureCost", "15");
        e.click("UpdateFigButton");
        QCOMPARE(e.scalar("SELECT FigureCost FROM FigureTable WHERE rowid=177"), 15);
        // Bog Runner is row 0 and Sable Tank row 1, so Jay Car stays at row 2. The list is
        // refilled after the update and the selection has to be put back on the same figure.
        QCOMPARE(list->selectionModel()->selectedRows().first().row(), 2);
        // A check that fails on update only beeps.
        const int beeps = e.ui().beeps;
        // The picture goes in again so that the year is the only thing wrong. 1850 is refused: the
        // message count does not move and the row keeps 1943.
        e.get<DropImageWell>("FigurePictureWell")->dropFile(pictureFile("jay.png", {60, 40}, Qt::darkRed));
        e.type("YearEdit", "1850");
        e.click("UpdateFigButton");
        QCOMPARE(e.ui().beeps, beeps + 1);
        QCOMPARE(e.ui().messages.size(), messages + 1);
        QCOMPARE(e.scalar("SELECT HistoryYear FROM FigureTable WHERE rowid=177"), 1943);
        // A number another figure has: the database's own refusal is shown.
        e.type("YearEdit", "1943");
        // Jay Car has number 6 and asks for number 1, which Bog Runner holds in the same set. A
        // new figure gets a worded message for this clash, while the update passes on the text of
        // the database's unique constraint. The row must still say 6 afterwards.
        e.get<QComboBox>("SetItemPopup")->setCurrentIndex(0); // number 1, Bog Runner's
        e.click("UpdateFigButton");
        QVERIFY(e.ui().lastMessage().contains("UNIQUE"));
        QCOMPARE(e.scalar("SELECT ItemTypeIndex FROM FigureTable WHERE rowid=177"), 6);

        // Delete asks first.
        e.select(list, 0);
        // An answer is the index of a button: 0 is "Delete figure" and 1 is "Cancel". This click
        // therefore leaves all five rows, the fixture's four and Bog Runner.
        e.ui().messageAnswers << 1;
        e.click("DeleteFigButton");
        QCOMPARE(e.ui().messages.last().title, QStringLiteral("Deletion Warning!"));
        QCOMPARE(e.ui().messages.last().buttons, (QStringList{"Delete figure", "Cancel"}));
        QCOMPARE(list->model()->rowCount(), 5);
        // No answer is queued any more, and the question is then taken as answered with its first
        // button, so this time the figure goes.
        e.click("DeleteFigButton");
        QCOMPARE(list->model()->rowCount(), 4);
        QCOMPARE(e.scalar("SELECT count(*) FROM FigureTable WHERE rowid=200"), 0);
    }

    // Follows one ability list from "2, 1" through adding, moving and removing to the stored text.
    // Each step starts from the order the step before it left.
    void abilitiesAreAllocatedInOrder() {
        Env e;
        e.get<QComboBox>("SetPopup")->setCurrentIndex(1);
        e.select(e.get<FigureList>("FigList"), 1); // Pike Tank: "2, 1"
        auto *avail = e.get<QListView>("AvailSAList");
        auto *alloc = e.get<SAOrderList>("AllocSAList");
        QCOMPARE(texts(avail->model()), (QStringList{"Blitz 'Fast'", "Scout"}));
        // Typing selects the first ability starting with the letter.
        avail->setFocus();
        // The key goes to the list itself, which has no text field: S jumps to Scout in row 1 and
        // B back to the first row, and the explanation beside it follows the current ability.
        QTest::keyClick(avail, Qt::Key_S);
        QCOMPARE(avail->currentIndex().row(), 1);
        QCOMPARE(e.get<QPlainTextEdit>("SAExpo")->toPlainText(), QString());
        QTest::keyClick(avail, Qt::Key_B);
        QCOMPARE(e.get<QPlainTextEdit>("SAExpo")->toPlainText(), QStringLiteral("Fast move"));
        // Return adds it (as a double click does), even a second time.
        QTest::keyClick(avail, Qt::Key_Return);
        // The same ability may stand in the list twice, so ability 1 now fills rows 1 and 2. Code
        // that handles this list must tell entries apart by row, not by ability number.
        QCOMPARE(texts(alloc->model()), (QStringList{"Scout", "Blitz 'Fast'", "Blitz 'Fast'"}));
        // Alt+Up moves the selected one; "-" removes it.
        e.select(alloc, 0);
        alloc->setFocus();
        // Moving Scout down one place swaps it with the entry below, so "2, 1, 1" becomes "1, 2,
        // 1".
        QTest::keyClick(alloc, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(e.window->figuresPage()->GrabSAOrder(), QStringLiteral("1, 2, 1"));
        e.select(alloc, 2);
        // Removes the entry in row 2 alone. The other Blitz 'Fast' in row 0 stays, which leaves
        // "1, 2".
        QTest::keyClick(alloc, Qt::Key_Delete);
        e.get<DropImageWell>("FigurePictureWell")->dropFile(pictureFile("pike.png", {60, 40}, Qt::gray));
        QCOMPARE(e.window->figuresPage()->GrabSAOrder(), QStringLiteral("1, 2"));
        e.click("UpdateFigButton");
        // The column holds ability numbers joined by a comma and a blank, the same text
        // GrabSAOrder() returns, so the order on the page is the order in the row.
        Statement st = e.db().prepare("SELECT SAList FROM FigureTable WHERE rowid=12");
        QVERIFY(st.next());
        QCOMPARE(st.text(0), QStringLiteral("1, 2"));
    }

    void aFigureAboveItsSetCountKeepsItsNumber() {
        Env e;
        // Lowers the count behind the page's back to 6, although Mountain Gun has number 8. The
        // page knows nothing of it until it is loaded again, hence the change of tab and back.
        QCOMPARE(e.db().execute("UPDATE SetTable SET SetCount=6 WHERE rowid=2"), 0);
        e.chooseTab(1);
        e.chooseTab(0); // reloads the page
        auto *number = e.get<QComboBox>("SetItemPopup");
        QCOMPARE(number->count(), 6);
        e.select(e.get<FigureList>("FigList"), 3); // Mountain Gun, number 8
        // The number is read from the item's data: 8 has to be selectable although the pop-up just
        // held only six entries. If the page fell back to another number, the next update would
        // quietly renumber the figure.
        QCOMPARE(number->currentData().toInt(), 8);
        e.get<DropImageWell>("FigurePictureWell")->dropFile(pictureFile("gun.png", {60, 40}, Qt::gray));
        e.type("FigureCost", "12");
        e.click("UpdateFigButton");
        // The cost proves that the update was really written. Without it, the unchanged number in
        // the next check could also come from an update that was refused.
        QCOMPARE(e.scalar("SELECT FigureCost FROM FigureTable WHERE rowid=199"), 12);
        QCOMPARE(e.scalar("SELECT ItemTypeIndex FROM FigureTable WHERE rowid=199"), 8);
    }

    // Works through the three lists of one page in turn. Deleting differs between them: a set asks
    // and takes its figures along, while a type in use is refused.
    void setsTypesAndArmies() {
        Env e;
        e.chooseTab(2);
        for (const char *box : {"NonOfficialSetCheck", "NonOfficialTypeCheck", "NonOfficialArmyCheckbox"})
            QVERIFY(e.get<QCheckBox>(box)->isChecked());
        auto *sets = e.get<QTreeView>("SetList");
        QCOMPARE(texts(sets->model()), (QStringList{"Second Set", "Base Set"}));
        e.type("SetNameEdit", "Home Set");
        e.type("SetCountEdit", "12");
        e.type("SetNumber", "7");
        e.click("BevelButton2");
        // The box for a non-official set is checked, so the row gets the first rowid of the user's
        // own range, 100000, and not the number after the fixture's sets.
        QCOMPARE(e.scalar("SELECT rowid FROM SetTable WHERE SetNumber=7"), 100000);
        // Selecting an official set clears the box; a count below its highest number is refused.
        e.select(sets, 1);
        QVERIFY(!e.get<QCheckBox>("NonOfficialSetCheck")->isChecked());
        // The Base Set contains Pike Tank with number 12, so a count of 5 would leave that figure
        // outside its own set. The save is refused and the count stays 60.
        e.type("SetCountEdit", "5");
        e.click("BevelButton3");
        QCOMPARE(e.ui().messages.last().title, QStringLiteral("Could not save!"));
        QCOMPARE(e.scalar("SELECT SetCount FROM SetTable WHERE rowid=1"), 60);
        // Deleting a set with figures asks, then takes them along.
        e.select(sets, 1);
        // No answer is queued, so the first button is taken and the deletion goes ahead, together
        // with the figures whose SetID is 1.
        e.click("BevelButton1");
        QCOMPARE(e.ui().lastMessage(), QStringLiteral("This Set is not empty."));
        QCOMPARE(e.scalar("SELECT count(*) FROM FigureTable WHERE SetID=1"), 0);
        QCOMPARE(texts(sets->model()), (QStringList{"Second Set", "Home Set"}));

        auto *types = e.get<QTreeView>("TypeList");
        // The Base Set's figures are already gone, but the type is still used in "Second Set", so
        // the refusal does not depend on Pike Tank. Both types must remain.
        e.select(types, 1); // Tank, in use
        e.click("BevelButton4");
        QCOMPARE(e.ui().lastMessage(), QStringLiteral("This type is in use by one or more figures."));
        QCOMPARE(types->model()->rowCount(), 2);

        // A new army without a logo gets the "no image" picture; selecting it shows it user-made.
        auto *armies = e.get<QTreeView>("ArmyList");
        e.type("CountryEdit", "Northland");
        // The short name takes four characters, so the H is not accepted and "NORT" is left.
        e.type("CountryShortName", "NORTH");
        QCOMPARE(e.get<QLineEdit>("CountryShortName")->text(), QStringLiteral("NORT"));
        // With both boxes clicked on, the army is listed as neutral and not as Axis, as the prefix
        // in the list shows.
        e.get<QCheckBox>("IsAxisCheckBox")->setChecked(true);
        e.get<QCheckBox>("IsNeutralCheckBox")->setChecked(true);
        e.click("BevelButton7");
        QCOMPARE(texts(armies->model()).mid(0, 2), (QStringList{"Neutral:Northland", "Neutral:Alpine Corps"}));
        // The list carries the logo as text under a role of its own. It is decoded here, since
        // text that is merely not empty would not prove that there is a picture.
        QVERIFY(!K::StringToPicture(armies->model()->index(0, 0).data(TagRole + tags::ArmyList::Picture).toString())
                     .isNull());
        // The box is cleared by hand first, so that it can only be checked again by the selection
        // filling it from the row.
        e.get<QCheckBox>("NonOfficialArmyCheckbox")->setChecked(false);
        e.select(armies, 0);
        QVERIFY(e.get<QCheckBox>("NonOfficialArmyCheckbox")->isChecked());
        QVERIFY(!e.get<QLabel>("ShowView")->pixmap().isNull());
        // An emptied logo only beeps on update.
        const int beeps = e.ui().beeps;
        e.get<DropImageWell>("ArmyImageWell")->Clear();
        e.click("BevelButton8");
        QCOMPARE(e.ui().beeps, beeps + 1);
    }

    void mapTiles() {
        Env e;
        e.chooseTab(1);
        auto *maps = e.get<QTreeView>("MapList");
        QCOMPARE(maps->model()->rowCount(), 0);
        QVERIFY(e.get<QCheckBox>("NonOfficialMapCheck")->isChecked());
        // An upright all-white tile: turned, kept whole rather than trimmed to nothing.
        auto *well = e.get<DropImageWell>("MapWell");
        // The name comes from the file: the suffix goes, the first letter is a capital and the
        // rest turn small, so ALL_WHITE.png gives "All_white". The 100 by 200 picture is laid on
        // its side and ends up 300 by 168.
        well->dropFile(pictureFile("ALL_WHITE.png", {100, 200}, Qt::white));
        QCOMPARE(e.get<QLineEdit>("MapNameEdit")->text(), QStringLiteral("All_white"));
        QCOMPARE(well->GetImage().size(), QSize(300, 168));
        // The digit in the radio button's name is the value stored in MarkedCorner, so the names
        // and their order must not be changed on their own.
        QTest::mouseClick(e.get<QRadioButton>("Cornradio3"), Qt::LeftButton);
        e.click("SaveNewMapButton");
        QCOMPARE(texts(maps->model()), QStringList{"All_white"});
        QCOMPARE(e.scalar("SELECT MarkedCorner FROM MapsTable WHERE rowid=100000"), 3);
        // The name field still says "All_white", and map names must be unique, so the second save
        // is refused with a message.
        e.click("SaveNewMapButton");
        QCOMPARE(e.ui().lastMessage(), QStringLiteral("A map with this name allready exist."));
        // A second tile; the corner is the one last chosen.
        well->dropFile(pictureFile("ruins.PNG", {300, 100}, Qt::darkGreen));
        e.click("SaveNewMapButton");
        // No corner was clicked for this tile. Neither saving a map nor dropping a new picture
        // resets the choice, so the 3 from the first tile is stored again.
        QCOMPARE(e.scalar("SELECT MarkedCorner FROM MapsTable WHERE rowid=100001"), 3);
        e.select(maps, 1);
        QCOMPARE(e.get<QLineEdit>("MapNameEdit")->text(), QStringLiteral("Ruins"));
        QVERIFY(e.get<QRadioButton>("Cornradio3")->isChecked());
        e.ui().messageAnswers << 0;
        e.click("DeleteMapButton");
        QCOMPARE(e.ui().messages.last().buttons, (QStringList{"Delete map", "Cancel"}));
        QCOMPARE(texts(maps->model()), QStringList{"All_white"});
        // A screen reader chooses the corner by its toggle action, without a click.
        well->dropFile(pictureFile("bridge.png", {300, 100}, Qt::darkBlue));
        // Toggling through the accessibility interface sends no mouse click, so a page that
        // listened only for clicks would still store the old corner 3.
        QVERIFY(screenReaderToggle(e.get<QRadioButton>("Cornradio2")));
        e.click("SaveNewMapButton");
        // The map just deleted had the highest rowid, which may or may not be given out again.
        // Asking for the last row avoids relying on a certain number.
        QCOMPARE(e.scalar("SELECT MarkedCorner FROM MapsTable ORDER BY rowid DESC LIMIT 1"), 2);
    }

    // Adds a set the backup does not have, cancels one restore and carries out the next. The extra
    // set makes the difference visible: three sets before the restore and two after it.
    void restoreAsksFirstAndReloadsEveryList() {
        Env e; // the backup is the catalog as the application found it
        e.chooseTab(2);
        e.type("SetNameEdit", "Soon Gone");
        e.type("SetCountEdit", "3");
        e.type("SetNumber", "9");
        e.click("BevelButton2");
        e.chooseTab(0);
        // The set was saved on another page, so finding it here shows that the pop-up is filled
        // anew when the figures tab is chosen.
        QVERIFY(items(e.get<QComboBox>("SetPopup")).contains("Soon Gone"));
        QAction *restore = e.window->menuBar()->findChild<QAction *>("DBRestore");
        // Answer 1 is "Cancel", so the catalog must still have its three sets. The second trigger
        // has no answer queued and takes the first button, "Restore".
        e.ui().messageAnswers << 1;
        restore->trigger();
        QCOMPARE(e.ui().messages.last().buttons, (QStringList{"Restore", "Cancel"}));
        // The question names all that goes back to the backup.
        for (const char *kind :
             {"figures", "sets", "unit types", "armies", "maps", "special abilities", "formations", "Q&A entries"})
            QVERIFY2(e.ui().messages.last().explanation.contains(QLatin1String(kind)), kind);
        QCOMPARE(e.scalar("SELECT count(*) FROM SetTable"), 3);
        restore->trigger();
        QCOMPARE(e.ui().lastMessage(), QStringLiteral("The figures database was restored from its backup."));
        QCOMPARE(e.scalar("SELECT count(*) FROM SetTable"), 2);
        QCOMPARE(items(e.get<QComboBox>("SetPopup")), (QStringList{"Second Set", "Base Set"}));
        // This list is on a page that is not showing at the moment. It must be reloaded as well,
        // or the user could later pick a set that no longer exists.
        QCOMPARE(texts(e.get<QTreeView>("SetList")->model()), (QStringList{"Second Set", "Base Set"}));
    }

    void setExportThenImportIntoAFreshCatalog() {
        const QString file = m_files.filePath("Second_Set.xml");
        {
            // The exporting application is gone before the importing one starts, so the file is
            // the only thing that passes between the two catalogs.
            Env from;
            // The file answer must be queued before the click, because the click asks for the file
            // name at once.
            from.ui().fileAnswers << file;
            from.click("BevelButton11");
            from.waitForJobs();
            QVERIFY(QFile::exists(file));
        }
        // A fresh catalog has no sets, so whatever appears in the lists below can only have come
        // from the file.
        Env to(false);
        QCOMPARE(to.get<QComboBox>("SetPopup")->count(), 0);
        // A file that is not a set file is refused with both messages.
        to.ui().fileAnswers << pictureFile("not_a_set.xml", {4, 4}, Qt::red);
        to.click("ImportSetButton");
        to.waitForJobs();
        // The refusal leaves two messages: the cause, which names the file, and then the general
        // failure. The cause is therefore looked up as the last but one.
        QCOMPARE(to.ui().messages.at(to.ui().messages.size() - 2).message,
                 QStringLiteral("Damaged XML file or not a Set Export XML-file."));
        QVERIFY(to.ui().messages.at(to.ui().messages.size() - 2).explanation.contains("not_a_set.xml"));
        QCOMPARE(to.ui().lastMessage(), QStringLiteral("Error importing from  set"));
        QCOMPARE(to.window->currentPage(), FigureWindow::FiguresTab);

        to.ui().fileAnswers << file;
        to.click("ImportSetButton");
        to.waitForJobs();
        // A file that can be read does not import anything yet. It only opens this page, which
        // shows what the file contains, and the rows are written by the "Do Import" button.
        QCOMPARE(to.window->currentPage(), FigureWindow::SetImport);
        QCOMPARE(to.get<QLabel>("ImpSetNameStat")->text(), QStringLiteral("Second Set"));
        // This is the set's count of 40 as stored with the set, not the four figures in the file.
        QCOMPARE(to.get<QLabel>("SetImpCountStat")->text(), QStringLiteral("40"));
        // A screen reader reads each value with its caption.
        QCOMPARE(QAccessible::queryAccessibleInterface(to.get<QLabel>("SetImpCountStat"))->text(QAccessible::Name),
                 QStringLiteral("Number of units: 40"));
        QCOMPARE(QAccessible::queryAccessibleInterface(to.get<QLabel>("ImpSetNameStat"))->text(QAccessible::Name),
                 QStringLiteral("Set Name: Second Set"));
        QVERIFY(to.get<QPushButton>("DoSetImpButton")->isEnabled());
        to.click("DoSetImpButton");
        to.waitForJobs();
        QCOMPARE(to.window->currentPage(), FigureWindow::FiguresTab);
        QCOMPARE(items(to.get<QComboBox>("SetPopup")), QStringList{"Second Set"});
        QCOMPARE(texts(to.get<FigureList>("FigList")->model()),
                 (QStringList{"Sable Tank", "Jay Car", "Scout", "Mountain Gun"}));
        // The fixture's pictures are no pictures: left out, and said so.
        QVERIFY2(to.ui().lastMessage().startsWith("The set was imported with 4 figures,"),
                 qPrintable(to.ui().lastMessage()));
        // A picture that cannot be decoded is stored as NULL, and the figure itself is still
        // imported.
        QCOMPARE(to.scalar("SELECT count(*) FROM FigureTable WHERE FigurePicture IS NOT NULL"), 0);

        // The same file again: the id is taken, "Do Import" stays off.
        to.ui().fileAnswers << file;
        to.click("ImportSetButton");
        to.waitForJobs();
        QCOMPARE(to.ui().lastMessage(), QStringLiteral("Set with name 'Second Set' and count (40) allready exists in "
                                                       "database with the same id"));
        QVERIFY(!to.get<QPushButton>("DoSetImpButton")->isEnabled());
        // Leaves the import page without importing and returns to the figures tab.
        to.click("BevelButton13");
        QCOMPARE(to.window->currentPage(), FigureWindow::FiguresTab);
    }

    // A stored value longer than its field is shown whole and written back as
    // it was by an update that did not touch it; the limit holds for new text.
    void storedValuesLongerThanTheirFieldsAreKept() {
        // The long values are written straight into the tables, because the fields themselves
        // would not accept them.
        Env e;
        const QString alpine = K::StringToB64("Alpine");
        QCOMPARE(e.db().execute(QStringLiteral("UPDATE ArmyTable SET ArmyShortName='%1' WHERE rowid=3").arg(alpine)),
                 0);
        QCOMPARE(e.db().execute("UPDATE FigureTable SET Speed='12', AT1='10+' WHERE rowid=199"), 0);
        QCOMPARE(e.db().execute("UPDATE SetTable SET SetCount=1000 WHERE rowid=1"), 0);

        e.chooseTab(2);
        e.clickRow(e.get<QTreeView>("ArmyList"), 0); // Neutral:Alpine Corps
        auto *shortName = e.get<QLineEdit>("CountryShortName");
        QCOMPARE(shortName->text(), QStringLiteral("Alpine"));
        // The field has to be wide enough for a longer text than its four-character limit
        // suggests, with 8 pixels to spare for the frame and cursor.
        QVERIFY(shortName->width() > shortName->fontMetrics().horizontalAdvance("Western Union") + 8); // seen whole
        // An army is not updated with an empty logo well, so a picture is needed for the update to
        // reach the short name at all.
        e.get<DropImageWell>("ArmyImageWell")->dropFile(pictureFile("logo.png", {48, 48}, Qt::darkBlue));
        e.click("BevelButton8");
        // Compares the encoded text as it is stored, so that a value cut short or written
        // differently would be noticed.
        QCOMPARE(e.text("SELECT ArmyShortName FROM ArmyTable WHERE rowid=3"), alpine);
        e.clickRow(e.get<QTreeView>("SetList"), 1); // Base Set, 1000 figures
        QCOMPARE(e.get<QLineEdit>("SetCountEdit")->text(), QStringLiteral("1000"));
        e.click("BevelButton3");
        QCOMPARE(e.scalar("SELECT SetCount FROM SetTable WHERE rowid=1"), 1000);

        e.chooseTab(0);
        e.clickRow(e.get<FigureList>("FigList"), 3); // Mountain Gun
        QCOMPARE(e.get<QLineEdit>("SpeedEdit")->text(), QStringLiteral("12"));
        QCOMPARE(e.get<QLineEdit>("AT1")->text(), QStringLiteral("10+"));
        e.get<DropImageWell>("FigurePictureWell")->dropFile(pictureFile("gun.png", {60, 40}, Qt::gray));
        e.click("UpdateFigButton");
        // Joins both columns with a blank, so one comparison covers speed and attack: "12" and
        // "10+" give "12 10+".
        QCOMPARE(e.text("SELECT Speed || ' ' || AT1 FROM FigureTable WHERE rowid=199"), QStringLiteral("12 10+"));

        // What the user types keeps to the field's limit.
        e.chooseTab(2);
        e.clickRow(e.get<QTreeView>("ArmyList"), 0);
        shortName->setFocus();
        // Moves the cursor to the end without selecting anything. With the text selected, the "s"
        // would replace it instead of testing whether more can be added.
        shortName->end(false);
        QTest::keyClicks(shortName, "s");
        // Six characters are already over the limit of four: the new letter is refused, but the
        // old text is not cut down to make it fit.
        QCOMPARE(shortName->text(), QStringLiteral("Alpine"));
        shortName->selectAll();
        QTest::keyClicks(shortName, "NORTHERN");
        QCOMPARE(shortName->text(), QStringLiteral("NORT"));
    }

    // Deleting a row leaves nothing selected, so a second click on "Delete"
    // removes nothing more: the row after it was never looked at.
    void aDeleteLeavesNothingSelected_data() {
        // Each row names a tab, a list on it, the row to delete, and the buttons for updating and
        // deleting, so the same steps run for seven kinds of entry.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("update");
        QTest::addColumn<QString>("remove");
        QTest::newRow("figures") << 0 << "FigList" << 1 << "UpdateFigButton"
                                 << "DeleteFigButton";
        QTest::newRow("maps") << 1 << "MapList" << 0 << "UpdateMapButton"
                              << "DeleteMapButton";
        // Rows 0 and 1 are the fixture's two sets, which have figures. Row 2 is the first of the
        // empty ones added below.
        QTest::newRow("empty sets") << 2 << "SetList" << 2 << "BevelButton3"
                                    << "BevelButton1";
        QTest::newRow("unused types") << 2 << "TypeList" << 0 << "BevelButton6"
                                      << "BevelButton4";
        QTest::newRow("abilities") << 3 << "SALister" << 0 << "BevelButton18"
                                   << "BevelButton19";
        QTest::newRow("formations") << 4 << "FormationList" << 0 << "UpdateFigButton1"
                                    << "DeleteFigButton1";
        QTest::newRow("Q&A") << 5 << "QAList" << 1 << "UpdateQAButton"
                             << "DeleteQAButton";
    }
    void aDeleteLeavesNothingSelected() {
        QFETCH(int, tab);
        QFETCH(QString, list);
        QFETCH(int, row);
        QFETCH(QString, update);
        QFETCH(QString, remove);
        Env e;
        // Rows that can go: three maps, three empty sets, three unused types, three formations.
        for (const char *name : {"Farm", "Hill", "Road"}) {
            // The name is stored encoded, with the plain text beside it in MapSort. A new
            // statement is prepared for each map, so no binding is left over from the one before.
            Statement map = e.db().prepare("INSERT INTO MapsTable (MapName, MarkedCorner, MapSort) VALUES (?, 0, ?)");
            map.bind(1, K::StringToB64(name)).bind(2, QString::fromLatin1(name));
            QCOMPARE(map.exec(), 0);
        }
        for (int n : {5, 6, 7}) {
            Statement set = e.db().prepare("INSERT INTO SetTable (SetName, SetCount, SetNumber) VALUES (?, 10, ?)");
            set.bind(1, K::StringToB64(QStringLiteral("Empty %1").arg(n))).bind(2, n);
            QCOMPARE(set.exec(), 0);
        }
        for (const char *name : {"Aa", "Ab", "Ac"}) {
            Statement type = e.db().prepare("INSERT INTO TypeTable (TypeName) VALUES (?)");
            type.bind(1, K::StringToB64(name));
            QCOMPARE(type.exec(), 0);
        }
        for (const char *cost : {"90", "80", "70"})
            QVERIFY(catalog::FormationEdits::saveNew(e.db(), {"Union", "Company", cost, "1943", {}, 1}).ok());

        e.chooseTab(tab);
        auto *view = e.get<QAbstractItemView>(qPrintable(list));
        auto *updateButton = e.get<QPushButton>(qPrintable(update));
        auto *deleteButton = e.get<QPushButton>(qPrintable(remove));
        const int rows = view->model()->rowCount();
        // At least one row must follow the one deleted. Otherwise a second deletion would find
        // nothing to take, and the test would pass without having shown anything.
        QVERIFY(rows > row + 1);
        e.clickRow(view, row);
        QVERIFY(updateButton->isEnabled() && deleteButton->isEnabled());
        // Two answers are ready, so that a second question, if one came up, would be agreed to as
        // well and the extra deletion would show in the row count. Kinds that do not ask leave the
        // answers unused.
        e.ui().messageAnswers << 0 << 0; // "Delete figure", "Delete map", "Delete formation" where asked
        // The double click and the click after it must remove one row between them: once the first
        // press has done its work, the button is off and the rest has no effect.
        QTest::mouseDClick(deleteButton, Qt::LeftButton);
        e.click(qPrintable(remove));
        QCOMPARE(view->model()->rowCount(), rows - 1);
        QVERIFY(view->selectionModel()->selectedRows().isEmpty());
        QVERIFY(!updateButton->isEnabled());
        QVERIFY(!deleteButton->isEnabled());
        // The row that moved up into the gap can be picked as usual, and picking it turns the
        // button on again.
        e.clickRow(view, row);
        QVERIFY(deleteButton->isEnabled());
    }

    // A restore that has nothing to restore from, or cannot put the copy in
    // place, says so and leaves the catalog as it was.
    void aRestoreThatCannotRestoreChangesNothing_data() {
        QTest::addColumn<int>("backup"); // 0 none, 1 damaged, 2 the catalog held by another reader
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no backup") << 0 << "There is no backup of the figures database to restore."
                                   << "Nothing was changed.";
        QTest::newRow("damaged backup") << 1 << "The figures database could not be restored."
                                        << "The backup is damaged";
        QTest::newRow("catalog held") << 2 << "The figures database could not be restored."
                                      << "locked";
    }
    // Breaks the restore in one of three ways and expects the same result from each: the question,
    // then a message, and a catalog that still has the set saved meanwhile.
    void aRestoreThatCannotRestoreChangesNothing() {
        QFETCH(int, backup);
        QFETCH(QString, message);
        QFETCH(QString, reason);
        Env e;
        const QString data = e.f.paths().dataDir;
        const QString backupFile = QDir(data).filePath("Figures_backup.mdb");
        // The application makes this copy when it opens the catalog. Checking for it first ensures
        // that the case without a backup is brought about by the removal below.
        QVERIFY(QFile::exists(backupFile));
        if (backup == 0)
            QVERIFY(QFile::remove(backupFile));
        else if (backup == 1)
            QVERIFY(fixture::damageTable(backupFile, "FigureTable"));
        // The set is saved before the reader takes hold of the file, since the save has to write
        // to the same catalog. It also sets catalog and backup apart: a restore that went through
        // after all would leave two sets, not three.
        e.chooseTab(2);
        e.type("SetNameEdit", "Kept Set");
        e.type("SetCountEdit", "3");
        e.type("SetNumber", "9");
        e.click("BevelButton2");
        // Another program in the middle of reading the catalog: it cannot be replaced.
        Database reader;
        if (backup == 2) {
            QVERIFY(reader.open(QDir(data).filePath("Figures.mdb"), Database::OpenMode::ReadOnly));
            QCOMPARE(reader.execute("BEGIN; SELECT count(*) FROM SetTable"), 0);
        }
        const int messages = e.ui().messages.size();
        e.ui().messageAnswers << 0;
        e.window->menuBar()->findChild<QAction *>("DBRestore")->trigger();
        // The question is asked even when there is no backup, so two messages are expected in all
        // three cases.
        QCOMPARE(e.ui().messages.size(), messages + 2); // the question, then what happened
        QCOMPARE(e.ui().lastMessage(), message);
        QVERIFY2(e.ui().messages.last().explanation.contains(reason), qPrintable(e.ui().messages.last().explanation));
        QCOMPARE(e.scalar("SELECT count(*) FROM SetTable"), 3);
        QVERIFY(texts(e.get<QTreeView>("SetList")->model()).contains("Kept Set"));
    }

    // Tab follows the reading order of each page: down each column, along each
    // row of the attack fields, the buttons last. (Controls that are off are
    // passed over.)
    void tabFollowsTheReadingOrder_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("picked"); // a list whose first row is picked first, so its buttons are on
        // Doubles as the starting point: its first name is the control that gets the focus, and
        // the rest are the stops that must follow.
        QTest::addColumn<QStringList>("order");
        QTest::newRow("Figures") << 0 << "FigList"
                                 << QStringList{"SetPopup",
                                                "FigList",
                                                "FigureName",
                                                "FigureCost",
                                                "YearEdit",
                                                "AvailPopup",
                                                "ArmyPopup",
                                                "SetItemPopup",
                                                "TypePopup",
                                                "FigurePictureWell",
                                                "Browsefiles",
                                                "SpeedEdit",
                                                "FDefEdit",
                                                "RDefEdit",
                                                "AI1",
                                                "AI2",
                                                "AI3",
                                                "AT1",
                                                "AT2",
                                                "AT3",
                                                "AllocSAList",
                                                "AvailSAList",
                                                "SAExpo",
                                                "ImportSetButton",
                                                "BevelButton11",
                                                "PrintSetButton",
                                                "PushButton1",
                                                "DeleteFigButton",
                                                "UpdateFigButton",
                                                "NewFigButton"};
        // No map is picked, so the buttons for updating and deleting are off and missing from the
        // list. Of the corner buttons only the chosen one is a stop, since Tab treats a group of
        // radio buttons as one.
        QTest::newRow("Maps") << 1 << "" << QStringList{"MapList",        "MapNameEdit",
                                                        "MapWell",        "BrowseMaptilesbutton",
                                                        "Cornradio0",     "NonOfficialMapCheck",
                                                        "PrinMapsButton", "SaveNewMapButton"};
        QTest::newRow("Set Info") << 2 << ""
                                  << QStringList{"SetList",
                                                 "SetNameEdit",
                                                 "SetCountEdit",
                                                 "SetNumber",
                                                 "NonOfficialSetCheck",
                                                 "BevelButton2",
                                                 "TypeList",
                                                 "TypeNameEdit",
                                                 "NonOfficialTypeCheck",
                                                 "BevelButton5",
                                                 "ArmyList",
                                                 "CountryEdit",
                                                 "CountryShortName",
                                                 "IsAxisCheckBox",
                                                 "IsNeutralCheckBox",
                                                 "ArmyImageWell",
                                                 "MaskImageWell",
                                                 "BevelButton14",
                                                 "BevelButton16",
                                                 "NonOfficialArmyCheckbox",
                                                 "BevelButton7"};
        QTest::newRow("SA List") << 3 << "SALister" << QStringList{"SALister",      "SANameEdit",    "SAExplainText",
                                                                   "BevelButton19", "BevelButton18", "BevelButton17"};
        QTest::newRow("Formations") << 4 << "" << QStringList{"FormationList", "FormationNationality", "FormationName",
                                                              "FormationCost", "FormationYear",        "SideRadio0",
                                                              "FlavorText",    "CleanFormButton",      "NewFigButton1"};
        // The list of entries comes last here although it is clicked first. The walk starts at
        // QATypeList whatever had the focus before.
        QTest::newRow("Q&A") << 5 << "QAList" << QStringList{"QATypeList",     "QASAList",          "QAHeaderfield",
                                                             "QATextField",    "NewQAButton",       "DeleteQAButton",
                                                             "UpdateQAButton", "SaveAsNewQAButton", "QAList"};
    }
    void tabFollowsTheReadingOrder() {
        QFETCH(int, tab);
        QFETCH(QString, picked);
        QFETCH(QStringList, order);
        Env e;
        e.chooseTab(tab);
        // The click must come before the walk, because it turns on buttons that Tab would
        // otherwise pass over.
        if (!picked.isEmpty())
            e.clickRow(e.get<QAbstractItemView>(qPrintable(picked)), 0);
        QCOMPARE(e.tabOrder(e.get<QWidget>(qPrintable(order.first())), int(order.size())), order);
    }

    // Each control reads to a screen reader under a name of its own: the strip
    // of tabs too, and the set import's values with their captions.
    void everyControlHasANameOfItsOwn() {
        Env e;
        QCOMPARE(QAccessible::queryAccessibleInterface(e.get<MilTab>("tabby"))->text(QAccessible::Name),
                 QStringLiteral("Catalog pages"));
        // Names used by more than one control are returned as a list, and joining them makes a
        // failure show which ones they are.
        QCOMPARE(sharedNames(e.window).join("; "), QString());
    }

    // A unit type of 64 characters neither widens the type pop-up nor squeezes
    // the cost and the year beside it.
    void aLongTypeNameSqueezesNothing() {
        // Two windows stand side by side, the same but for one type name, so any difference in
        // size comes from that name and no fixed pixel widths are needed.
        Env plain;
        Env longType(true, QStringLiteral("INSERT INTO TypeTable (TypeName) VALUES ('%1')")
                               .arg(K::StringToB64(QString(64, QLatin1Char('W')))));
        QCOMPARE(longType.window->size(), plain.window->size());
        for (const char *name : {"FigureCost", "YearEdit", "TypePopup"})
            QCOMPARE(longType.get<QWidget>(name)->width(), plain.get<QWidget>(name)->width());
        auto *year = longType.get<QLineEdit>("YearEdit");
        // Equal widths alone would also hold if both fields were too narrow, so the year is
        // measured against four digits plus 8 pixels as well.
        QVERIFY(year->width() >= year->fontMetrics().horizontalAdvance("1945") + 8);
    }

    // Characters the catalog cannot keep are marked as they are typed, and the
    // save names them once, however many fields held them.
    void charactersOutsideLatin1AreNamedNotDropped() {
        Env e;
        auto *name = e.get<QLineEdit>("FigureName");
        name->setFocus();
        // Of the four letters, ó and w exist in Latin-1 and Ż and ł do not, so the mark must name
        // only those two, in the order they were typed.
        typeText(name, QString::fromUtf8("Żółw"));
        QAction *sign = name->findChild<QAction *>("Latin1Mark");
        QVERIFY(sign && sign->isVisible());
        QVERIFY(sign->toolTip().endsWith(QString::fromUtf8("Ż ł")));
        QCOMPARE(QAccessible::queryAccessibleInterface(name)->text(QAccessible::Description), sign->toolTip());
        e.type("FigureCost", "9");
        e.type("YearEdit", "1944");
        const int before = e.ui().messages.size();
        e.click("NewFigButton");
        // The figure is saved all the same, with the letters that can be kept: "Żółw" becomes
        // "ów".
        QCOMPARE(K::B64ToString(e.text("SELECT FigureName FROM FigureTable WHERE rowid=200")), QString::fromUtf8("ów"));
        // The message may come only after the click has returned, so the count is polled instead
        // of being read once.
        QTRY_COMPARE(e.ui().messages.size(), before + 1);
        QCOMPARE(e.ui().messages.last().message, QStringLiteral("Some characters could not be stored."));
        QVERIFY(e.ui().messages.last().explanation.endsWith(QString::fromUtf8("left out: Ż ł")));

        // Two fields of one save: one message naming what both lost.
        e.chooseTab(3);
        auto *saName = e.get<QLineEdit>("SANameEdit");
        saName->setFocus();
        typeText(saName, QString::fromUtf8("Ночь Raid"));
        e.get<QPlainTextEdit>("SAExplainText")->setPlainText(QString::fromUtf8("Moves at night ☾."));
        // A plain text field has its mark as a label on top, where a line edit has it as an
        // action, so the two are looked up by different types.
        QVERIFY(e.get<QPlainTextEdit>("SAExplainText")->findChild<QLabel *>("Latin1Mark")->isVisible());
        e.click("BevelButton17");
        QTRY_COMPARE(e.ui().messages.size(), before + 2);
        // The polling above stops as soon as the count is reached. This pause gives a second
        // message, one for each field, time to turn up before the count is checked again.
        QTest::qWait(50);
        QCOMPARE(e.ui().messages.size(), before + 2);
        // The characters from the name come first and the one from the explanation last. "Raid"
        // and the rest of the sentence can be stored and are not listed.
        QVERIFY(e.ui().messages.last().explanation.endsWith(QString::fromUtf8("left out: Н о ч ь ☾")));
    }

    // At the size the window opens with, the formation list shows each entry
    // whole, its cost included, the army pop-up beside it shows the chosen army
    // whole, and nothing on the pages overlaps.
    void theListsShowTheirRowsWhole() {
        // The table statements go in front of the INSERTs, which need the table to exist. The
        // INSERTs name no columns, so their values must match the order the schema declares.
        const QString formations = store::CatalogSchema::formationTableStatements().join(";") + ";";
        QString rows;
        for (const char *name : {"Commonwealth Recon Troop", "Ostmark Armored Spearhead", "Union Rifle Company"})
            rows += QStringLiteral("INSERT INTO FormationsTable VALUES ('%1', '%2', 70, NULL, 1, 1942);")
                        .arg(K::StringToB64("Commonwealth"), K::StringToB64(name));
        rows += QStringLiteral("UPDATE ArmyTable SET ArmyName='%1' WHERE rowid=3;")
                    .arg(K::StringToB64("Free Alpine Cantons"));
        // The rows are in place before the window is built, so the opening size is tested with the
        // long names and not with shorter ones.
        Env e(true, formations + rows);
        // A window smaller than its minimum size hint would force its layouts to squeeze or
        // overlap controls.
        QVERIFY(e.window->width() >= e.window->minimumSizeHint().width());
        QVERIFY(e.window->height() >= e.window->minimumSizeHint().height());
        e.chooseTab(4);
        QAbstractItemView *list = e.get<QTreeView>("FormationList");
        QCOMPARE(list->model()->rowCount(), 3);
        // The hint is the width the widest row would like to have. If it is no more than the
        // viewport, no entry is cut off or needs scrolling.
        const int rowWidth = list->sizeHintForColumn(0);
        QVERIFY2(rowWidth <= list->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(rowWidth).arg(list->viewport()->width())));
        auto *army = e.get<ElidedComboBox>("FormationArmyPopup");
        QCOMPARE(army->currentText(), QStringLiteral("Neutral:Free Alpine Cantons"));
        // The shown text differs from the current text as soon as it is shortened to fit. It is
        // polled, since it may settle only after layout and painting.
        QTRY_COMPARE(army->shownText(), army->currentText());
    }
};

// Supplies main() with a QApplication and runs the private slots in the order they are declared. A
// slot ending in _data is not a test but fills the table for the slot of the same name, which then
// runs once for each row.
QTEST_MAIN(TestCatalogEditor)
#include "tst_catalogeditor.moc"
