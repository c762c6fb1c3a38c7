/*
 * Builds the catalog editor's window: a tab strip above a stack of pages that all work on the
 * application's one figures database. A Page value serves as tab index, stack index and index into
 * mPages, so the three must keep the same order. A chosen tab switches the stack and then tells
 * the page through TabSelected. The import page has no tab and is reached through showPage. After
 * a restore every page is told to drop what it had listed.
 */
#include "FigureWindow.h"

#include "FiguresPage.h"
#include "FormationsPage.h"
#include "MapsPage.h"
#include "QAPage.h"
#include "SAListPage.h"
#include "SetImportPage.h"
#include "SetInfoPage.h"
#include "app/App.h"
#include "app/Interaction.h"
#include "widgets/MilTab.h"

#include <QAction>
#include <QEvent>
#include <QMenuBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zorv::gui {

namespace {

// In the order of the Page values, because tabby_TabSelected uses the tab's index as the page's
// index. SetImport has no title here.
const char *const TabTitles[] = {"Figures", "Maps", "Set Info", "SA List", "Formations", "Q&A"};

} // namespace

CatalogPage::CatalogPage(FigureWindow &window) : QWidget(&window), mWindow(window) {}

FigureWindow *FigureWindow::showShared(App &app) {
    // Kept by the application, so it never outlives the catalog it edits.
    auto *window = app.childWindows().one<FigureWindow>([&app] { return new FigureWindow(app); });
    window->show();
    // For a window that is already open, show() alone would not bring it to the front.
    window->raise();
    window->activateWindow();
    return window;
}

FigureWindow::FigureWindow(App &app) : mApp(app) {
    setObjectName(QStringLiteral("FigureWindow"));
    setWindowTitle(QStringLiteral("Edit Figures Database"));

    auto *central = new QWidget(this);
    auto *box = new QVBoxLayout(central);
    box->setContentsMargins(0, 4, 0, 0);
    box->setSpacing(0);
    tabby = new MilTab(central);
    tabby->setObjectName(QStringLiteral("tabby"));
    tabby->setAccessibleName(QStringLiteral("Catalog pages"));
    for (const char *title : TabTitles)
        tabby->AddTab(QString::fromLatin1(title));
    tabby->setFlipPlayer([this] { mApp.PlayFlip(); });
    tabby->installEventFilter(this);
    connect(tabby, &MilTab::TabSelected, this, &FigureWindow::tabby_TabSelected);
    Pager = new QStackedWidget(central);
    Pager->setObjectName(QStringLiteral("Pager"));
    box->addWidget(tabby);
    box->addWidget(Pager, 1);
    setCentralWidget(central);

    // Adding the pages in the order of their values makes each Pager index equal its Page value,
    // which currentPage relies on.
    for (int p = 0; p < PageCount; ++p) {
        mPages[p] = makePage(Page(p));
        Pager->addWidget(mPages[p]);
    }
    wireMenus();
    // Opens at 880 x 600, or larger when its pages need more room; the layout
    // keeps the window from being made smaller than its pages need.
    resize(minimumSizeHint().expandedTo(QSize(880, 600)));
    // Must follow the loop above: a tab selection leads to tabby_TabSelected, which reads mPages.
    tabby->SelectFirstItem();
    Pager->setCurrentIndex(FiguresTab);
    figuresPage()->WindowOpened();
}

FigureWindow::~FigureWindow() = default;

CatalogPage *FigureWindow::makePage(Page page) {
    switch (page) {
    case FiguresTab: return new FiguresPage(*this);
    case MapsTab: return new MapsPage(*this);
    case SetInfoTab: return new SetInfoPage(*this);
    case SAListTab: return new SAListPage(*this);
    case FormationsTab: return new FormationsPage(*this);
    case QATab: return new QAPage(*this);
    case SetImport: return new SetImportPage(*this);
    case PageCount: break;
    }
    return nullptr;
}

store::Database &FigureWindow::catalog() {
    return mApp.Figures();
}

// The casts in these accessors hold because makePage creates exactly that class for that index.
FiguresPage *FigureWindow::figuresPage() const {
    return static_cast<FiguresPage *>(mPages[FiguresTab]);
}
MapsPage *FigureWindow::mapsPage() const {
    return static_cast<MapsPage *>(mPages[MapsTab]);
}
SetInfoPage *FigureWindow::setInfoPage() const {
    return static_cast<SetInfoPage *>(mPages[SetInfoTab]);
}
SetImportPage *FigureWindow::setImportPage() const {
    return static_cast<SetImportPage *>(mPages[SetImport]);
}

void FigureWindow::wireMenus() {
    mApp.installMenuBar(this, App::MenuBarKind::MenuBar2);
    // A menu bar without a "DBRestore" action is accepted; the restore is then simply not
    // connected.
    if (QAction *restore = menuBar()->findChild<QAction *>(QStringLiteral("DBRestore")))
        connect(restore, &QAction::triggered, this, &FigureWindow::DoDBRestore);
}

void FigureWindow::ShowErrorAlert(const QString &message) {
    Interaction &ui = mApp.interaction();
    ui.beep();
    MessageRequest r;
    r.title = QStringLiteral("Could not save!");
    r.message = message;
    r.explanation = QStringLiteral("Please correct and try to save again.");
    r.icon = MessageRequest::Icon::Warning;
    ui.message(this, r);
}

// Moves the strip along for pages that have a tab. For SetImport the strip keeps its last tab and
// only the stack changes.
void FigureWindow::showPage(Page page) {
    if (page < SetImport)
        tabby->SelectTab(page);
    Pager->setCurrentIndex(page);
}

FigureWindow::Page FigureWindow::currentPage() const {
    return Page(Pager->currentIndex());
}

void FigureWindow::tabby_TabSelected(int index) {
    // Keeps -1 and indexes without a tab away from mPages.
    if (index < 0 || index >= SetImport)
        return;
    Pager->setCurrentIndex(index);
    mPages[index]->TabSelected();
}

void FigureWindow::LoadFigureDBInformation() {
    figuresPage()->LoadFigureDBInformation();
}

void FigureWindow::DoDBRestore() {
    // Asked first: the restore throws away every change made to the catalog
    // since the backup was taken, and there is no undo.
    if (!mApp.interaction().confirm(this, QStringLiteral("Restore Figures Database"),
                                    QStringLiteral("Replace the figures database by its backup?"),
                                    QStringLiteral("Every change made to the catalog since the backup was taken is "
                                                   "lost: figures, sets, unit types, armies, maps, special abilities, "
                                                   "formations and Q&A entries."),
                                    QStringLiteral("Restore")))
        return;
    if (!mApp.DoDBRestore())
        return; // nothing changed, or the application is quitting
    // Leaves the import page before the pages are told, so the user ends on the figures; any other
    // page stays in front.
    if (currentPage() == SetImport)
        showPage(FiguresTab);
    // Hidden pages are told too, since they may still list rows of the replaced catalog.
    for (CatalogPage *page : mPages)
        page->CatalogReplaced();
}

bool FigureWindow::eventFilter(QObject *watched, QEvent *event) {
    // The strip spreads its tabs over the width the layout gave it.
    if (watched == tabby && event->type() == QEvent::Resize)
        tabby->Resize();
    // The event is passed on, so the strip still handles its own resize.
    return QMainWindow::eventFilter(watched, event);
}

} // namespace zorv::gui
