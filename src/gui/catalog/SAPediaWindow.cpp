/*
 * Shows a read-only reference of special abilities in a single shared window. Choosing an ability
 * in the list fills the name, the text and the list of units that have it, and losing the
 * selection empties all three. The abilities are read once, in the constructor, while the units
 * are looked up in the catalog at each choice. An event filter adds first-letter selection to the
 * list and swallows mouse clicks on the picture.
 */
#include "SAPediaWindow.h"

#include "CatalogWidgets.h"
#include "ColumnShare.h"
#include "FirstLetterTyping.h"
#include "app/App.h"
#include "app/Artwork.h"
#include "catalog/CatalogLists.h"
#include "catalog/UnitUsesModel.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>

namespace zorv::gui {

using namespace CatalogWidgets;

namespace {

// The QPointer turns null by itself when the window is deleted, which is how showShared knows that
// it has to make a new one.
QPointer<SAPediaWindow> &sharedWindow() {
    static QPointer<SAPediaWindow> window;
    return window;
}

} // namespace

SAPediaWindow *SAPediaWindow::showShared(App &app) {
    QPointer<SAPediaWindow> &window = sharedWindow();
    if (!window) {
        window = new SAPediaWindow(app);
        // Closing deletes the window, so the next showShared builds another and reads the
        // abilities afresh. In the connection below the window is also the context object: once it
        // is gone the connection goes too, and the lambda cannot delete it twice.
        window->setAttribute(Qt::WA_DeleteOnClose);
        // The window reads the application's catalog: it never outlives it.
        connect(&app, &QObject::destroyed, window, [w = window.data()] { delete w; });
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// Null while no window exists; unlike showShared, this does not make one.
SAPediaWindow *SAPediaWindow::shared() {
    return sharedWindow();
}

SAPediaWindow::SAPediaWindow(App &app) : QWidget(nullptr, Qt::Window), mApp(app) {
    setObjectName(QStringLiteral("SAPediaWindow"));
    setWindowTitle(QStringLiteral("SA-pedia"));
    resize(820, 560);

    mAbilities = new catalog::SAListModel(QStringLiteral("Available SAs"), this);
    mUses = new catalog::UnitUsesModel(this);
    // The lambda captures this, which holds because mUses is a child of the window and is deleted
    // with it.
    mUses->setLogoSource(
        [this](qint64 armyId) { return catalog::SAPedia::smallLogo(mApp.Figures(), mApp.LogoCache(), armyId); });
    SAList = list(this, "SAList", mAbilities);
    SAName = named(new QLineEdit(this), "SAName");
    SAName->setReadOnly(true);
    SAName->setAccessibleName(QStringLiteral("SA name"));
    SAText = named(new QPlainTextEdit(this), "SAText");
    SAText->setReadOnly(true);
    SAText->setAccessibleName(QStringLiteral("SA text"));
    UnitUsesList = list(this, "UnitUsesList", mUses);
    UnitUsesList->setAccessibleName(QStringLiteral("Units with this SA"));
    UnitUsesList->setIconSize(QSize(16, 16));
    new ColumnShare(UnitUsesList, 0.2);
    auto *note = new QLabel(
        QStringLiteral("We try to keep the SAs as fresh as possible, always using SAs from erratas if possible."),
        this);
    note->setObjectName(QStringLiteral("FreshNote"));
    note->setWordWrap(true);
    Canvas1 = named(new QLabel(this), "Canvas1");
    Canvas1->setPixmap(Artwork::get(QStringLiteral("tank")).scaledToHeight(64, Qt::SmoothTransformation));
    Canvas1->setAccessibleName(QStringLiteral("SA-pedia"));
    Canvas1->installEventFilter(this);

    auto *grid = new QGridLayout(this);
    grid->addWidget(SAList, 0, 0, 4, 1);
    grid->addWidget(SAName, 0, 1);
    grid->addWidget(Canvas1, 0, 2, 2, 1, Qt::AlignTop | Qt::AlignRight);
    grid->addWidget(SAText, 1, 1);
    grid->addWidget(UnitUsesList, 2, 1, 1, 2);
    grid->addWidget(note, 3, 1, 1, 2);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 3);
    grid->setRowStretch(1, 1);
    grid->setRowStretch(2, 2);

    connect(SAList->selectionModel(), &QItemSelectionModel::selectionChanged, this, &SAPediaWindow::SAList_Change);
    SAList->installEventFilter(this);
    PopulateSAList();
}

// This may run from the application's destroyed signal, which is sent when App's own destructor
// has already finished, so nothing done here may use mApp.
SAPediaWindow::~SAPediaWindow() = default;

void SAPediaWindow::PopulateSAList() {
    mAbilities->setRows(catalog::CatalogLists::abilities(mApp.Figures()));
}

void SAPediaWindow::SAList_Change() {
    const int row = selectedRow(SAList);
    // With no ability chosen, the details of the previous one must not stay on screen.
    if (row < 0) {
        SAName->clear();
        SAText->clear();
        mUses->clearRows();
        return;
    }
    const catalog::SARow &ability = mAbilities->rowAt(row);
    SAName->setText(ability.header);
    SAText->setPlainText(ability.text);
    PopUnitUsesList(ability.id);
}

void SAPediaWindow::PopUnitUsesList(qint64 abilityId) {
    mUses->setRows(catalog::SAPedia::unitUses(mApp.Figures(), abilityId));
    // Otherwise the list could keep the scroll position of the previous ability and open in the
    // middle.
    UnitUsesList->scrollToTop();
}

bool SAPediaWindow::eventFilter(QObject *watched, QEvent *event) {
    // The result decides whether the list still sees the key: true ends the event here, false
    // passes it on.
    if (watched == SAList && event->type() == QEvent::KeyPress)
        return SelectByFirstLetter(SAList, static_cast<QKeyEvent *>(event));
    // The picture is only a picture: clicks on it do nothing.
    if (watched == Canvas1 &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
         event->type() == QEvent::MouseButtonDblClick))
        return true;
    return QWidget::eventFilter(watched, event);
}

} // namespace zorv::gui
