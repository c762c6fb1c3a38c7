/*
 * Builds the preferences dialog and moves values between its controls and the App's preference
 * handler. LoadPrefs fills the controls, which the constructor leaves unfilled, so it has to run
 * before the user sees them; the OK button runs StorePrefs and closes the dialog, while Cancel
 * closes it without writing. A tab strip drives a stack of three pages: settings, notes and a
 * consent page that has no tab. Ticking the version check leads to the consent page, and its two
 * buttons decide whether the tick stays. The flag mAuto tells a tick set by the program from one
 * made by the user.
 */
#include "PrefsWindow.h"

#include "App.h"
#include "app/ConversionStuff.h"
#include "store/KelvoPictureStuff.h"
#include "widgets/Latin1Mark.h"
#include "widgets/MilTab.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zorv::gui {

using namespace zorv::PrefKeys;
using ConversionStuff::BooleanToString;
using ConversionStuff::StringToBoolean;

namespace {

// The object name lets code and tools find the box by a fixed name, whatever its caption says.
QCheckBox *checkBox(const char *name, const QString &caption, QWidget *parent) {
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

// Creates the controls and connects them but reads no preference. The dialog keeps a reference to
// app, also inside the page flip callback, so app must outlive it.
PrefsWindow::PrefsWindow(App &app, QWidget *parent) : QDialog(parent), m_app(app) {
    setObjectName(QStringLiteral("PrefsWindow"));
    setWindowTitle(QStringLiteral("Preferences"));

    m_tabs = new MilTab(this);
    m_tabs->setObjectName(QStringLiteral("tabbex"));
    m_tabs->AddTab(QStringLiteral("Preferences"));
    m_tabs->AddTab(QStringLiteral("Notes"));
    m_tabs->setFlipPlayer([&app] { app.PlayFlip(); });
    m_tabs->setAccessibleName(QStringLiteral("Preference pages"));

    m_pager = new QStackedWidget(this);
    m_pager->setObjectName(QStringLiteral("pager"));

    auto *settings = new QWidget(m_pager);
    auto *settingsLayout = new QVBoxLayout(settings);
    m_playPageFlip = checkBox("PlayPageFlip", QStringLiteral("Play the annoying page flip sound"), settings);
    m_autoOpen =
        checkBox("AutoOpenCheck", QStringLiteral("Automatically open last opened database upon start."), settings);
    m_roz = checkBox("ROZCheck", QStringLiteral("Show ROZ related fields and information."), settings);
    m_autoCheck =
        checkBox("AutocheckCheckbox", QStringLiteral("Enable automatic checking for new versions."), settings);
    m_ownStats = checkBox("OwnStatsCheckbox", QStringLiteral("Show my own stats for units if they exists."), settings);
    // This list sets the order on screen. It puts m_ownStats directly above m_roz, the box whose
    // enabled state depends on it.
    for (QCheckBox *box : {m_playPageFlip, m_autoOpen, m_ownStats, m_roz, m_autoCheck})
        settingsLayout->addWidget(box);
    auto *backupsCaption = new QLabel(QStringLiteral("Newest backups kept of each database:"), settings);
    backupsCaption->setObjectName(QStringLiteral("BackupsKeptLabel"));
    m_backupsKept = new QSpinBox(settings);
    m_backupsKept->setObjectName(QStringLiteral("BackupsKeptSpin"));
    // The lower limit of 1 means the count can't be set to zero. The spin box also pulls a loaded
    // value into this range, so a 0 would be shown, and later stored, as 1.
    m_backupsKept->setRange(1, BackupsKeptMax);
    m_backupsKept->setAccessibleName(backupsCaption->text());
    m_backupsKept->setToolTip(QStringLiteral("Besides these, the newest backup of each of the last 14 days and of "
                                             "each of the last 12 months is kept."));
    backupsCaption->setBuddy(m_backupsKept);
    auto *backupsRow = new QHBoxLayout;
    backupsRow->addWidget(backupsCaption);
    backupsRow->addWidget(m_backupsKept);
    backupsRow->addStretch();
    settingsLayout->addLayout(backupsRow);
    settingsLayout->addStretch();

    auto *notesPage = new QWidget(m_pager);
    auto *notesLayout = new QVBoxLayout(notesPage);
    m_notes = Latin1Mark::attach(new QPlainTextEdit(notesPage));
    m_notes->setObjectName(QStringLiteral("NotesField"));
    m_notes->setAccessibleName(QStringLiteral("Notes"));
    notesLayout->addWidget(m_notes); // the text cursor over it is Qt's own

    auto *consent = new QWidget(m_pager);
    auto *consentLayout = new QVBoxLayout(consent);
    auto *title = new QLabel(QStringLiteral("Accept automatic server communication."), consent);
    title->setObjectName(QStringLiteral("StaticText1"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto *text = new QLabel(
        QStringLiteral("Zorv Manager will communicate with a server upon lanuch, sending information to that server "
                       "and receiving information from that server. This transaction is without user "
                       "interaction.\n\nIn some countries this action is illegal without permission from the user."),
        consent);
    text->setObjectName(QStringLiteral("StaticText2"));
    text->setWordWrap(true);
    auto *accept = new QPushButton(QStringLiteral("I Accept"), consent);
    accept->setObjectName(QStringLiteral("IAcceptActionbutton"));
    auto *deny = new QPushButton(QStringLiteral("I Deny"), consent);
    deny->setObjectName(QStringLiteral("idenyactionbutton"));
    auto *consentButtons = new QHBoxLayout;
    consentButtons->addStretch();
    consentButtons->addWidget(deny);
    consentButtons->addWidget(accept);
    consentLayout->addWidget(title);
    consentLayout->addWidget(text);
    consentLayout->addStretch();
    consentLayout->addLayout(consentButtons);

    // The order of these calls gives the page numbers used by showPage: 0 settings, 1 notes, 2
    // consent. The first two must match the order of the AddTab calls, since a tab's index is used
    // directly as a page number.
    m_pager->addWidget(settings);
    m_pager->addWidget(notesPage);
    m_pager->addWidget(consent);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("SavePrefsButton"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("DontSavePrefs"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(m_pager, 1);
    layout->addLayout(buttons);
    resize(520, 340);

    connect(m_tabs, &MilTab::TabSelected, this, [this](int index) { showPage(index); });
    // toggled also fires when the program changes a box, unlike clicked. Loading therefore runs
    // these two handlers as well, which is why setAutoCheck is needed for the second.
    connect(m_ownStats, &QCheckBox::toggled, this, &PrefsWindow::OwnStatsCheckbox_Action);
    connect(m_autoCheck, &QCheckBox::toggled, this, &PrefsWindow::AutocheckCheckbox_Action);
    connect(accept, &QPushButton::clicked, this, &PrefsWindow::IAcceptActionbutton_Action);
    connect(deny, &QPushButton::clicked, this, &PrefsWindow::idenyactionbutton_Action);
    // The values are stored before the dialog reports acceptance, so whoever waits for it finds
    // them in place. The call is qualified because the local button named accept hides the method.
    connect(ok, &QPushButton::clicked, this, [this] {
        StorePrefs();
        QDialog::accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject); // Escape does the same
}

// Each switch has a fallback for a preference that isn't stored: TRUE for the page flip sound,
// automatic opening and own stats, FALSE for ROZ and the version check.
void PrefsWindow::LoadPrefs() {
    KelvoPrefHandler &prefs = m_app.Prefs();
    m_playPageFlip->setChecked(StringToBoolean(prefs.GetValueForKey(PlayFlipSound, QStringLiteral("TRUE"))));
    m_autoOpen->setChecked(StringToBoolean(prefs.GetValueForKey(AutoLaunch, QStringLiteral("TRUE"))));
    m_ownStats->setChecked(StringToBoolean(prefs.GetValueForKey(OwnStats, QStringLiteral("TRUE"))));
    // Set after m_ownStats, because clearing that box runs a handler that also clears this one. In
    // this order the stored ROZ value is what ends up in the control.
    m_roz->setChecked(StringToBoolean(prefs.GetValueForKey(UseROZ, QStringLiteral("FALSE"))));
    // Needed even though the handler does the same: toggled fires on a change, and a new box is
    // already unticked. Loading FALSE into it sends no signal, so m_roz would otherwise stay
    // enabled.
    m_roz->setEnabled(m_ownStats->isChecked());
    // Goes through setAutoCheck so that loading a stored TRUE doesn't bring up the consent page
    // again.
    setAutoCheck(StringToBoolean(prefs.GetValueForKey(AutoVersionCheck, QStringLiteral("FALSE"))));
    m_notes->setPlainText(KelvoPictureStuff::B64ToString(prefs.GetValueForKey(Notes)));
    m_backupsKept->setValue(m_app.backupsKept());
    // Returns to the settings page whatever was showing when the dialog was last closed, the
    // consent page included.
    m_tabs->SelectTab(0);
    m_tabs->setEnabled(true);
    showPage(0);
}

// Switches are stored as text through BooleanToString, the counterpart of the StringToBoolean
// calls in LoadPrefs. Sound, ROZ and own stats are also handed to App, so the running session
// follows them; the rest are just written to the handler.
void PrefsWindow::StorePrefs() {
    KelvoPrefHandler &prefs = m_app.Prefs();
    prefs.SetValueForKey(PlayFlipSound, BooleanToString(m_playPageFlip->isChecked()));
    prefs.SetValueForKey(AutoLaunch, BooleanToString(m_autoOpen->isChecked()));
    prefs.SetValueForKey(UseROZ, BooleanToString(m_roz->isChecked()));
    prefs.SetValueForKey(AutoVersionCheck, BooleanToString(m_autoCheck->isChecked()));
    prefs.SetValueForKey(OwnStats, BooleanToString(m_ownStats->isChecked()));
    // The encoding must stay the counterpart of B64ToString in LoadPrefs, or stored notes would no
    // longer be readable.
    prefs.SetValueForKey(Notes, KelvoPictureStuff::StringToB64(m_notes->toPlainText()));
    prefs.SetValueForKey(BackupsKept, QString::number(m_backupsKept->value()));
    m_app.SetPlayFlip(m_playPageFlip->isChecked());
    m_app.SetUseROZ(m_roz->isChecked());
    m_app.SetUseOwnStats(m_ownStats->isChecked());
}

// Unticking own stats clears and disables ROZ. Ticking it again enables ROZ but doesn't bring the
// earlier tick back, so both on, then own stats off and on, leaves ROZ off.
void PrefsWindow::OwnStatsCheckbox_Action() {
    // Stat card fields need the player's own stats.
    m_roz->setEnabled(m_ownStats->isChecked());
    if (!m_ownStats->isChecked())
        m_roz->setChecked(false);
}

// A user's tick is taken back at once and the consent page shown; the tick returns through
// IAcceptActionbutton_Action. The setAutoCheck call below triggers this handler a second time, and
// mAuto ends that inner run at the first test.
void PrefsWindow::AutocheckCheckbox_Action() {
    if (mAuto || !m_autoCheck->isChecked())
        return; // unticking needs no consent
    // Cleared before the page appears, so leaving the dialog without an answer, even with OK,
    // doesn't count as consent.
    setAutoCheck(false);
    showPage(2);
}

// Sets the control and goes back to the settings. The choice is written when StorePrefs runs, so
// Cancel still drops it.
void PrefsWindow::IAcceptActionbutton_Action() {
    setAutoCheck(true);
    showPage(0);
}

void PrefsWindow::idenyactionbutton_Action() {
    setAutoCheck(false);
    showPage(0);
}

// setChecked delivers toggled before it returns, so the flag covers exactly that call. Setting the
// box directly instead would make a program's tick look like the user's.
void PrefsWindow::setAutoCheck(bool on) {
    mAuto = true;
    m_autoCheck->setChecked(on);
    mAuto = false;
}

// Common route for tab clicks, loading and the consent steps, so the pager and the tabs' enabled
// state change together.
void PrefsWindow::showPage(int page) {
    m_pager->setCurrentIndex(page);
    // While the consent page is up, nothing else may be reached.
    m_tabs->setEnabled(page != 2);
    // The consent page has no tab to select, so the strip keeps its selection until page 0 or 1 is
    // shown.
    if (page != 2)
        m_tabs->SelectTab(page);
}

} // namespace zorv::gui
