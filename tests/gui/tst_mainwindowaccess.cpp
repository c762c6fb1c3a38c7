// The main window of a player database is named for screen readers throughout.
#include "AccessibilityCheck.h"
#include "AppFixture.h"
#include "Version.h"
#include "collection/PlayerDBWindow.h"
#include "fixtures/FixtureDb.h"
#include "widgets/WidgetAccessibility.h"

#include <QStackedWidget>
#include <QtTest>

using namespace zorv;
using namespace zorv::gui;

// Opens a player database window on a small catalog, turns its page stack to each page in turn and
// gathers the controls that unnamedControls reports. The gaps of all pages are joined into one
// message, so a single failed run shows the whole list. Accessibility support is installed once,
// before the test opens its window.
class TestMainWindowAccess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InstallWidgetAccessibility(); }

    void everyPageIsNamed() {
        AppFixture f;
        QDir().mkpath(f.paths().dataDir);
        QVERIFY(!fixture::makeCatalog(QDir(f.paths().dataDir)).isEmpty());
        App &app = f.open();
        const QString file = fixture::makePlayer(QDir(f.dir.path()), "a.pdb", Version::shortVersion());
        QPointer<PlayerDBWindow> w = PlayerDBWindow::OpenWindow(app, file);
        QVERIFY(w);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto *pager = w->findChild<QStackedWidget *>("Pager");
        QVERIFY(pager);
        QStringList missing;
        for (int page = 0; page < pager->count(); ++page) {
            pager->setCurrentIndex(page);
            for (const QString &name : unnamedControls(pager->widget(page)))
                missing << QStringLiteral("page %1: %2").arg(page).arg(name);
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
        // The QPointer does not own the window, so it is deleted here, while the application it
        // was opened on still exists.
        delete w.data();
    }
};

QTEST_MAIN(TestMainWindowAccess)
#include "tst_mainwindowaccess.moc"
