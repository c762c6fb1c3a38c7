// The write paths of the catalog: the catalog editor's pages, its restore,
// and what the program's start writes (the catalog where there is none, its
// one-time backup).
#include "CrashFixture.h"
#include "ExchangeFiles.h"
#include "Scenario.h"
#include "app/CatalogFiles.h"
#include "app/StartScreen.h"
#include "catalog/CatalogLists.h"
#include "catalog/FigureWindow.h"
#include "catalog/FiguresPage.h"
#include "common/ListRoles.h"
#include "store/Database.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QTest>
#include <QToolButton>

using namespace zorv;
using namespace zorv::gui;

namespace crash {

namespace {

const QString Catalog = QStringLiteral("data/Figures.mdb");

// The catalog editor, opened from the start screen ("Go ahead" to its warning).
void openCatalogEditor(Run &r) {
    QTest::mouseClick(child<QToolButton>(r.session.app.startScreen(), QStringLiteral("EditFiguresButton")),
                      Qt::LeftButton);
    auto *editor = shownWindow<FigureWindow>();
    if (!QTest::qWaitForWindowExposed(editor))
        die(QStringLiteral("the catalog editor was not shown"));
}

FigureWindow *editor() {
    return shownWindow<FigureWindow>();
}

void showEditorPage(FigureWindow *w, FigureWindow::Page page) {
    showTab(w, "tabby", page);
}

// "Import Set" reads the file on a worker thread and shows what it holds;
// "Do Import" adds it on a worker thread. The figure page is busy until each
// has ended.
void importSet(Run &r, int n) {
    FigureWindow *w = editor();
    FiguresPage *figures = w->figuresPage();
    const auto idle = [figures] { return !figures->isBusy(); };
    if (w->currentPage() != FigureWindow::FiguresTab)
        showEditorPage(w, FigureWindow::FiguresTab);
    r.session.interaction.fileToOpen = importFile(r.folder, QStringLiteral("set-%1.xml").arg(n + 1));
    clickButton(w, "ImportSetButton");
    waitUntil(idle, QStringLiteral("reading the set file"));
    if (w->currentPage() != FigureWindow::SetImport)
        die(QStringLiteral("the set file was not read"));
    clickButton(w, "DoSetImpButton");
    waitUntil(idle, QStringLiteral("the set import"));
}

// After a failed import the import page may still show the file read: the
// user imports it again from there.
void importSetAgain(Run &r, int n) {
    FigureWindow *w = editor();
    if (w->currentPage() == FigureWindow::SetImport) {
        clickButton(w, "DoSetImpButton");
        return waitUntil([w] { return !w->figuresPage()->isBusy(); }, QStringLiteral("the set import"));
    }
    importSet(r, n);
}

// Figures of the first set, in turns: one updated (name and cost), one
// deleted ("Are you sure?" -> Delete figure), and a new one saved with the
// number the deleted one left free.
void editCatalog(Run &, int n) {
    FigureWindow *w = editor();
    auto *figures = child<QAbstractItemView>(w, QStringLiteral("FigList"));
    const int rows = figures->model()->rowCount();
    switch (n % 3) {
    case 0:
        clickRow(figures, n % rows);
        typeInto(w, "FigureName", QStringLiteral("Edited figure %1").arg(n));
        typeInto(w, "FigureCost", QString::number(10 + n));
        clickButton(w, "UpdateFigButton");
        break;
    case 1:
        clickRow(figures, n % rows);
        clickButton(w, "DeleteFigButton");
        break;
    default: {
        // The number the deleted figure left free, chosen in the pop-up.
        auto *numbers = child<QComboBox>(w, QStringLiteral("SetItemPopup"));
        QSet<int> taken;
        for (int row = 0; row < rows; ++row)
            taken << figures->model()->index(row, 0).data(TagRole + tags::CatalogFigList::Number).toInt();
        int free = 0;
        while (free < numbers->count() && taken.contains(numbers->itemData(free).toInt()))
            ++free;
        if (free == numbers->count())
            die(QStringLiteral("the set has no free number"));
        numbers->setCurrentIndex(free);
        typeInto(w, "FigureName", QStringLiteral("New figure %1").arg(n));
        clickButton(w, "NewFigButton");
        break;
    }
    }
}

// Types into the named fields of a page (line fields are typed, text boxes set).
void fill(QWidget *page, const QList<QPair<const char *, QString>> &fields) {
    for (const auto &[name, text] : fields) {
        if (auto *box = page->findChild<QPlainTextEdit *>(QLatin1String(name)))
            box->setPlainText(text);
        else
            typeInto(page, name, text);
    }
}

// A list of the catalog editor with its three buttons: a new entry, the
// selected one updated, the selected one deleted.
struct ListEditor {
    FigureWindow::Page page;
    const char *list;
    const char *saveNew, *update, *remove;
    // The entry's fields for a name.
    std::function<QList<QPair<const char *, QString>>(const QString &name, int n)> fields;
    // What the page needs before a new entry (a picture chosen).
    std::function<void(Run &, FigureWindow *)> prepareNew = {};
};

// Selects the row that shows the name (some lists show it after the side).
void selectEntry(QAbstractItemView *view, const QString &name) {
    for (int row = 0; row < view->model()->rowCount(); ++row)
        for (int column = 0; column < view->model()->columnCount(); ++column)
            if (view->model()->index(row, column).data().toString().contains(name))
                return clickRow(view, row);
    die(QStringLiteral("%1 does not list \"%2\"").arg(view->objectName(), name));
}

// Four actions that leave four different catalogs: a new entry, that entry
// renamed, a second new entry, the renamed one deleted.
Action listEditing(const ListEditor &e) {
    return [e](Run &r, int n) {
        FigureWindow *w = editor();
        if (w->currentPage() != e.page)
            showEditorPage(w, e.page);
        QWidget *page = w->page(e.page);
        auto *view = child<QAbstractItemView>(page, QLatin1String(e.list));
        const QString made = QStringLiteral("Made %1").arg(n), renamed = QStringLiteral("Renamed %1").arg(n);
        switch (n % 4) {
        case 0:
        case 2:
            if (e.prepareNew)
                e.prepareNew(r, w);
            fill(page, e.fields(made, n));
            clickButton(page, e.saveNew);
            break;
        case 1:
            selectEntry(view, QStringLiteral("Made %1").arg(n - 1));
            fill(page, e.fields(renamed, n));
            clickButton(page, e.update);
            break;
        default:
            selectEntry(view, QStringLiteral("Renamed %1").arg(n - 2));
            clickButton(page, e.remove);
            break;
        }
    };
}

// A small picture in the run folder for the picture wells.
QString writeTile(const QString &folder) {
    QImage tile(96, 96, QImage::Format_RGB32);
    tile.fill(QColor(90, 120, 60));
    QDir().mkpath(QDir(folder).filePath(QStringLiteral("import")));
    return tile.save(importFile(folder, QStringLiteral("tile.jpg")), "JPEG") ? QString()
                                                                             : QStringLiteral("cannot write tile.jpg");
}

void chooseTile(Run &r, FigureWindow *w) {
    r.session.interaction.fileToOpen = importFile(r.folder, QStringLiteral("tile.jpg"));
    clickButton(w->page(FigureWindow::MapsTab), "BrowseMaptilesbutton");
}

// "Restore Figures Database" from the catalog editor's Tools menu.
void restoreCatalog(Run &, int) {
    auto *restore = editor()->findChild<QAction *>(QStringLiteral("DBRestore"));
    if (!restore)
        die(QStringLiteral("no Restore Figures Database item"));
    restore->trigger();
}

// A backup older than the catalog: the catalog's first set has since been
// renamed, so that restoring changes it.
QString makeOlderBackup(const QString &folder) {
    const QString catalog = CatalogFiles::catalogPath(dataDir(folder));
    const QString backup = CatalogFiles::backupPath(dataDir(folder));
    QFile::remove(backup);
    if (!QFile::copy(catalog, backup))
        return QStringLiteral("cannot copy the catalog");
    store::Database db;
    if (!db.open(catalog) ||
        db.execute(QStringLiteral("UPDATE SetTable SET SetName='UmVuYW1lZA==' WHERE rowid=1")) != 0)
        return db.lastError().message;
    return {};
}

QString removeFile(const QString &file) {
    return QFile::exists(file) && !QFile::remove(file) ? QStringLiteral("cannot remove %1").arg(file) : QString();
}

} // namespace

QList<Scenario> catalogScenarios() {
    const QString editorWarning = QStringLiteral("You are about to edit the system database.");
    QList<Scenario> all;
    auto add = [&](const QString &name, Action action, int actions) -> Scenario & {
        Scenario s;
        s.name = name;
        s.action = std::move(action);
        s.actions = actions;
        s.written = {Catalog};
        s.setUp = openCatalogEditor;
        s.opensPlayer = false;
        all.append(s);
        return all.last();
    };
    {
        Scenario &s = add(QStringLiteral("importset"), importSet, SetFiles);
        s.prepareFiles = writeSetFiles;
        s.retry = importSetAgain;
    }
    add(QStringLiteral("catalogedit"), editCatalog, 6).faultActions = 3;
    const ListEditor sets{FigureWindow::SetInfoTab,
                          "SetList",
                          "BevelButton2",
                          "BevelButton3",
                          "BevelButton1",
                          [](const QString &name, int n) -> QList<QPair<const char *, QString>> {
                              return {{"SetNameEdit", name},
                                      {"SetCountEdit", QString::number(10 + n)},
                                      {"SetNumber", QString::number(90 + n)}};
                          }};
    const ListEditor types{FigureWindow::SetInfoTab,
                           "TypeList",
                           "BevelButton5",
                           "BevelButton6",
                           "BevelButton4",
                           [](const QString &name, int) -> QList<QPair<const char *, QString>> {
                               return {{"TypeNameEdit", name}};
                           }};
    const ListEditor armies{FigureWindow::SetInfoTab,
                            "ArmyList",
                            "BevelButton7",
                            "BevelButton8",
                            "BevelButton15",
                            [](const QString &name, int n) -> QList<QPair<const char *, QString>> {
                                return {{"CountryEdit", name}, {"CountryShortName", QStringLiteral("M%1").arg(n)}};
                            }};
    const ListEditor maps{FigureWindow::MapsTab,
                          "MapList",
                          "SaveNewMapButton",
                          "UpdateMapButton",
                          "DeleteMapButton",
                          [](const QString &name, int) -> QList<QPair<const char *, QString>> {
                              return {{"MapNameEdit", name}};
                          },
                          chooseTile};
    const ListEditor formations{FigureWindow::FormationsTab,
                                "FormationList",
                                "NewFigButton1",
                                "UpdateFigButton1",
                                "DeleteFigButton1",
                                [](const QString &name, int n) -> QList<QPair<const char *, QString>> {
                                    return {{"FormationNationality", QStringLiteral("Nation %1").arg(n)},
                                            {"FormationName", name},
                                            {"FormationCost", QString::number(100 + n)},
                                            {"FormationYear", QString::number(1940 + n)},
                                            {"FlavorText", QStringLiteral("Flavour of %1").arg(name)}};
                                }};
    const ListEditor abilities{
        FigureWindow::SAListTab,
        "SALister",
        "BevelButton17",
        "BevelButton18",
        "BevelButton19",
        [](const QString &name, int) -> QList<QPair<const char *, QString>> {
            return {{"SANameEdit", name}, {"SAExplainText", QStringLiteral("What %1 does").arg(name)}};
        }};
    const ListEditor qa{FigureWindow::QATab, "QAList", "SaveAsNewQAButton", "UpdateQAButton", "DeleteQAButton",
                        [](const QString &name, int) -> QList<QPair<const char *, QString>> {
                            return {{"QAHeaderfield", name}, {"QATextField", QStringLiteral("Answer to %1").arg(name)}};
                        },
                        // An entry is about a unit type or an ability: the first type (a click
                        // picks a row of this list, and picks it off again).
                        [](Run &, FigureWindow *w) {
                            auto *types =
                                child<QAbstractItemView>(w->page(FigureWindow::QATab), QStringLiteral("QATypeList"));
                            if (!types->selectionModel()->isRowSelected(0, {}))
                                clickRow(types, 0);
                        }};
    for (const auto &[name, editor] : {std::pair{"catalogsets", sets},
                                       {"catalogtypes", types},
                                       {"catalogarmies", armies},
                                       {"catalogmaps", maps},
                                       {"catalogformations", formations},
                                       {"catalogabilities", abilities},
                                       {"catalogqa", qa}}) {
        Scenario &s = add(QLatin1String(name), listEditing(editor), 4);
        s.faultActions = 4;
        if (editor.page == FigureWindow::MapsTab)
            s.prepareFiles = writeTile;
    }
    {
        Scenario &s = add(QStringLiteral("restore"), restoreCatalog, 1);
        s.prepareFiles = makeOlderBackup;
        s.faultActions = 1;
        // A restore that worked says so.
        s.messages = {QStringLiteral("The figures database was restored from its backup.")};
    }
    {
        // The start makes the one-time backup of the catalog.
        Scenario s;
        s.name = QStringLiteral("catalogbackup");
        s.kind = Scenario::Kind::Start;
        s.written = {QStringLiteral("data/Figures_backup.mdb")};
        s.opensPlayer = false;
        s.faultActions = 1;
        s.prepareFiles = [](const QString &folder) { return removeFile(CatalogFiles::backupPath(dataDir(folder))); };
        all.append(s);
    }
    {
        // The start makes a new catalog where there is none.
        Scenario s;
        s.name = QStringLiteral("catalogcreate");
        s.kind = Scenario::Kind::Start;
        s.written = {Catalog};
        s.opensPlayer = false;
        s.faultActions = 1;
        s.prepareFiles = [](const QString &folder) {
            return removeFile(CatalogFiles::backupPath(dataDir(folder))) +
                   removeFile(CatalogFiles::catalogPath(dataDir(folder)));
        };
        all.append(s);
    }
    for (Scenario &s : all)
        if (s.setUp)
            s.messages << editorWarning;
    return all;
}

} // namespace crash
