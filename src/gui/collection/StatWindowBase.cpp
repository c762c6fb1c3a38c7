/*
 * Lays out the shared stat window and runs its life from delayed loading to releasing its id. The
 * constructor creates empty controls and starts a single-shot timer; when it fires, the derived
 * class's LoadFigureCardData fills them through showHeader, showAttack and showAbilities. The
 * ability field serves two texts, and the caption of the "?" button records which one is showing.
 * The catalog and the registry are held by reference and have to outlive the window, while the
 * options are a copy, so a later change of preferences does not reach an open window.
 */
#include "StatWindowBase.h"

#include "collection/RosterModel.h"

#include "cards/CardHeader.h"

#include "cards/InspectorRegistry.h"
#include "cards/SAListManager.h"
#include "store/KelvoPictureStuff.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace zorv::gui {

namespace {

QLabel *named(QLabel *l, const QString &name) {
    l->setObjectName(name);
    return l;
}

} // namespace

// Qt::Window makes this a top-level window even when it has a parent; the parent still owns it and
// destroys it along with itself.
StatWindowBase::StatWindowBase(store::Database &catalog, qint64 id, const StatWindowOptions &options,
                               cards::InspectorRegistry &registry, QWidget *parent)
    : QWidget(parent, Qt::Window), mCatalog(catalog), mOptions(options), mId(id), mRegistry(registry) {
    // The Show functions keep no owner for the window, so closing has to delete it. Pointers to it
    // are invalid after that.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(300, 420);

    mLogo = named(new QLabel(this), QStringLiteral("CountryLogoCanvas"));
    mLogo->setFixedSize(32, 32);
    mSetStat = named(new QLabel(this), QStringLiteral("SetStat"));
    mTypeStat = named(new QLabel(this), QStringLiteral("TypeStat"));
    mCostStat = named(new QLabel(this), QStringLiteral("CostStat"));
    mYearStat = named(new QLabel(this), QStringLiteral("YearStat"));
    mAvailStat = named(new QLabel(this), QStringLiteral("AvailStat"));
    mSpeedStat = named(new QLabel(this), QStringLiteral("SpeedStat"));
    mDefStat = named(new QLabel(this), QStringLiteral("DefStat"));

    auto *head = new QGridLayout;
    head->addWidget(mLogo, 0, 0, 2, 1);
    head->addWidget(mSetStat, 0, 1, 1, 2);
    head->addWidget(mTypeStat, 1, 1);
    head->addWidget(mAvailStat, 1, 2);
    head->addWidget(mCostStat, 2, 1);
    head->addWidget(mYearStat, 2, 2);

    auto *stats = new QGridLayout;
    stats->addWidget(named(new QLabel(QStringLiteral("Speed"), this), QStringLiteral("StaticText2")), 0, 0);
    stats->addWidget(mSpeedStat, 0, 1);
    stats->addWidget(named(new QLabel(QStringLiteral("Defence"), this), QStringLiteral("StaticText1")), 0, 2);
    stats->addWidget(mDefStat, 0, 3);
    stats->addWidget(named(new QLabel(QStringLiteral("S"), this), QStringLiteral("StaticText4")), 1, 1);
    stats->addWidget(named(new QLabel(QStringLiteral("M"), this), QStringLiteral("StaticText5")), 1, 2);
    stats->addWidget(named(new QLabel(QStringLiteral("L"), this), QStringLiteral("StaticText6")), 1, 3);
    // The values go in two rows of three: index 5 lands in row 2 + 5 / 3 = 3, column 1 + 5 % 3 =
    // 3, under L.
    for (int i = 0; i < 6; ++i) {
        mATStat[i] = named(new QLabel(this), QStringLiteral("ATStat%1").arg(i));
        stats->addWidget(mATStat[i], 2 + i / 3, 1 + i % 3);
    }

    mWarZonesLabel = named(new QLabel(QStringLiteral("Warzones:"), this), QStringLiteral("HRRWZStat"));
    mROZBox = new QFrame(this);
    mROZBox->setObjectName(QStringLiteral("ROZBox"));
    mROZBox->setFrameShape(QFrame::StyledPanel);
    mWarZones = named(new QLabel(mROZBox), QStringLiteral("HRRWZ"));
    auto *boxLayout = new QHBoxLayout(mROZBox);
    boxLayout->addWidget(mWarZones);
    auto *zones = new QHBoxLayout;
    zones->addWidget(mWarZonesLabel);
    zones->addWidget(mROZBox, 1);
    // Both parts start hidden and are shown by the timer only when the roz option is set.
    mWarZonesLabel->hide();
    mROZBox->hide();

    mSAField = new QTextEdit(this);
    mSAField->setObjectName(QStringLiteral("SAField"));
    mSAField->setReadOnly(true);

    mQAButton = new QPushButton(QStringLiteral("?"), this);
    mQAButton->setObjectName(QStringLiteral("ShowQAButton"));
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("BevelButton1"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(mQAButton);
    buttons->addStretch();
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(stats);
    layout->addLayout(zones);
    layout->addWidget(mSAField, 1);
    layout->addLayout(buttons);

    connect(mQAButton, &QPushButton::clicked, this, &StatWindowBase::ShowQAButton_Action);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    // The data are loaded just after the window appears, so it shows at once.
    mViewTimer = new QTimer(this);
    mViewTimer->setObjectName(QStringLiteral("mViewTimer"));
    mViewTimer->setSingleShot(true);
    mViewTimer->setInterval(10);
    // LoadFigureCardData is pure virtual and cannot be called from this constructor, since the
    // derived object does not exist yet; the timer runs it from the event loop. With this as the
    // context object, a window destroyed before the timeout gets no call.
    connect(mViewTimer, &QTimer::timeout, this, [this] {
        if (mOptions.roz) {
            mWarZonesLabel->show();
            mROZBox->show();
        }
        LoadFigureCardData();
    });
    mViewTimer->start();
}

// A window destroyed without closing (its parent went first) frees its id too.
StatWindowBase::~StatWindowBase() {
    // After a normal close closeEvent has already released the id, so this is a second call for
    // it, and the registry has to accept an id that is no longer open.
    mRegistry.close(mId);
}

void StatWindowBase::showHeader(const cards::CardHeader &h) {
    setWindowTitle(h.name);
    showLogo(h.armyPicture, h.armyMask);
    // The set place reads as name, number and size: base 12 in a set of 60 gives the set name
    // followed by "12/60".
    mSetStat->setText(h.setName + QLatin1Char(' ') + QString::number(h.setBase) + QLatin1Char('/') +
                      QString::number(h.setCount));
    mTypeStat->setText(h.typeName);
    mCostStat->setText(QString::number(h.cost));
    mYearStat->setText(QString::number(h.year));
    mAvailStat->setText(collection::RosterModel::rarityText(h.availability));
}

void StatWindowBase::showLogo(const QString &picture, const QString &mask) {
    mLogo->setPixmap(QPixmap::fromImage(KelvoPictureStuff::MakeStatMediumPictFromString(picture, mask)));
}

void StatWindowBase::showAttack(int i, const QString &value) {
    // i indexes mATStat directly and must lie between 0 and 5. An empty value goes through
    // dashWhenEmpty, so it can be told from a label that has not been loaded.
    mATStat[i]->setText(cards::SAListManager::dashWhenEmpty(value));
}

void StatWindowBase::showAbilities(const QList<cards::SATagObject> &list) {
    cards::SAListManager::CreateTextOutput(*mSAField->document(), list);
}

void StatWindowBase::ShowQAButton_Action() {
    // The caption is the only record of the state: "?" means the abilities are showing and a click
    // brings the Q&A, "X" means the reverse. Changing or translating either caption would break
    // the toggle unless the state is kept elsewhere.
    if (mQAButton->text() == QLatin1String("?")) {
        // Uses the type and the ability list that LoadFigureCardData stored, so the answers fit
        // the figure in the window.
        cards::SAListManager::CreateQATextOutput(*mSAField->document(),
                                                 cards::SAListManager::GetQAArray(mCatalog, mTypeID, mSAList));
        mQAButton->setText(QStringLiteral("X"));
    } else {
        // abilities() is virtual: the unit window returns the list it kept, the figure window
        // reads the catalog again.
        showAbilities(abilities());
        mQAButton->setText(QStringLiteral("?"));
    }
}

void StatWindowBase::closeEvent(QCloseEvent *event) {
    // The Close button, the window frame and a close() from LoadFigureCardData after a missing
    // header all arrive here.
    mRegistry.close(mId);
    QWidget::closeEvent(event);
}

} // namespace zorv::gui
