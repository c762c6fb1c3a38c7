#pragma once

#include <QMainWindow>

class QStackedWidget;

namespace zorv::store {
class Database;
}

namespace zorv::gui {

class App;
class CatalogPage;
class FiguresPage;
class MapsPage;
class MilTab;
class SetImportPage;
class SetInfoPage;

// The catalog editor, "Edit Figures Database": the catalog (App::Figures) is
// edited in place, each change written at once. One window at a time: made on
// first use, deleted when closed or with the application.
//
// The tab strip `tabby` shows one page of `Pager` per tab; page 6, the set
// import, has no tab. Each page is a class of its own (CatalogPage), made in
// makePage.
class FigureWindow : public QMainWindow {
    Q_OBJECT

public:
    enum Page { FiguresTab, MapsTab, SetInfoTab, SAListTab, FormationsTab, QATab, SetImport, PageCount };

    // Shows the application's one catalog editor (in App::childWindows()),
    // making it when there is none.
    static FigureWindow *showShared(App &app);

    explicit FigureWindow(App &app);
    ~FigureWindow() override;

    App &app() { return mApp; }
    store::Database &catalog();

    // Beeps, then "Could not save!" with the message and "Please correct and
    // try to save again.". Every page reports refusals through it.
    void ShowErrorAlert(const QString &message);

    // Shows a page; a tab page also selects its tab (without a sound).
    void showPage(Page page);
    Page currentPage() const;
    CatalogPage *page(Page page) const { return mPages[page]; }
    FiguresPage *figuresPage() const;
    MapsPage *mapsPage() const;
    SetInfoPage *setInfoPage() const;
    SetImportPage *setImportPage() const;

    // The figure page's pop-ups, refilled (after an import adds sets, armies and types).
    void LoadFigureDBInformation();
    // "Restore Figures Database": asks first, then replaces the catalog by its
    // backup (App::DoDBRestore says what happened) and, when it did, has every
    // page reload what it lists.
    void DoDBRestore();

    // The catalog sheets (CatalogPrinting.cpp): "Print Set" sets mPrintMode 1,
    // "Print Maps" 2, and both call DoPrintFigureDB, which asks for the page
    // setup when none is stored and prints the set chosen on the figures page
    // (DoPrintSet) or every map tile (DoPrintMap).
    enum PrintMode { PrintSetMode = 1, PrintMapsMode = 2 };
    int mPrintMode = 0;
    void DoPrintFigureDB();
    void DoPrintSet();
    void DoPrintMap();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CatalogPage *makePage(Page page);
    void tabby_TabSelected(int index);
    void wireMenus();

    App &mApp;
    MilTab *tabby = nullptr;
    QStackedWidget *Pager = nullptr;
    CatalogPage *mPages[PageCount] = {};
};

} // namespace zorv::gui
