#include "Driving.h"

#include "CrashFixture.h"
#include "app/ProgramSetup.h"
#include "collection/PlayerDBWindow.h"
#include "collection/UpdateDBSheet.h"
#include "widgets/MilTab.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

using namespace zorv::gui;

namespace crash {

void say(const QString &line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

void die(const QString &why) {
    std::fprintf(stderr, "zorv_crashdriver: %s\n", qPrintable(why));
    say(QStringLiteral("gave up: %1").arg(why));
    std::exit(2);
}

QWidget *childWidget(QWidget *w, const QString &name, const QMetaObject &type) {
    for (QWidget *c : w->findChildren<QWidget *>(name))
        if (type.cast(c))
            return c;
    die(QStringLiteral("no control %1").arg(name));
}

void clickRow(QAbstractItemView *view, int row) {
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    if (!view->selectionModel()->isRowSelected(row, {}))
        die(QStringLiteral("row %1 of %2 could not be selected").arg(row).arg(view->objectName()));
}

void clickButton(QWidget *w, const char *name) {
    auto *button = child<QPushButton>(w, QLatin1String(name));
    if (!button->isEnabled())
        die(QStringLiteral("%1 is disabled").arg(QLatin1String(name)));
    QTest::mouseClick(button, Qt::LeftButton);
}

void showTab(QWidget *w, const char *strip, int page) {
    auto *tabs = child<MilTab>(w, QLatin1String(strip));
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
    if (tabs->GetSelected() != page)
        die(QStringLiteral("tab %1 of %2 could not be selected").arg(page).arg(QLatin1String(strip)));
}

void showPage(QWidget *w, int page) {
    showTab(w, "tabasco", page);
}

void typeInto(QWidget *w, const char *name, const QString &text) {
    auto *field = child<QLineEdit>(w, QLatin1String(name));
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
    if (field->text() != text)
        die(QStringLiteral("%1 did not take \"%2\"").arg(QLatin1String(name), text));
}

void choose(QWidget *w, const char *name, const QString &text) {
    auto *box = child<QComboBox>(w, QLatin1String(name));
    const int index = box->findText(text);
    if (index < 0)
        die(QStringLiteral("%1 does not offer \"%2\"").arg(QLatin1String(name), text));
    box->setCurrentIndex(index);
}

QWidget *shownWindowOf(const QMetaObject &type) {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (type.cast(w) && w->isVisible())
            return w;
    die(QStringLiteral("no %1 is open").arg(QLatin1String(type.className())));
}

QWidget *visibleWindowNamed(const QString &name) {
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

void waitUntil(const std::function<bool()> &ended, const QString &what) {
    if (!QTest::qWaitFor(ended, 120000))
        die(QStringLiteral("%1 did not end").arg(what));
}

bool &faultRun() {
    static bool on = false;
    return on;
}

void expectClosed(QWidget *w, const QString &what) {
    if (w->isVisible() && !faultRun())
        die(QStringLiteral("%1 stayed open: it did not save").arg(what));
}

void whenDialogShows(const std::function<void(QWidget *)> &answer) {
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !qobject_cast<QDialog *>(modal) || !modal->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        answer(modal);
    });
    poll->start();
}

int LoggingInteraction::message(QWidget *, const MessageRequest &r) {
    // A question (more than one button) is the program asking, not telling.
    const bool question = r.buttons.size() > 1;
    say(QStringLiteral("%1: %2").arg(question ? QLatin1String("question") : QLatin1String("message"), r.message));
    if (!r.explanation.isEmpty())
        say(QStringLiteral("explanation: %1").arg(QString(r.explanation).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    if (!question)
        messages << r.message;
    return r.defaultButton;
}

void LoggingInteraction::beep() {
    say(QStringLiteral("beep"));
}

QString LoggingInteraction::openFile(QWidget *, const QString &, const QString &, const QString &) {
    say(QStringLiteral("open file: %1").arg(fileToOpen));
    return std::exchange(fileToOpen, QString());
}

QString LoggingInteraction::saveFile(QWidget *, const QString &, const QString &, const QString &) {
    say(QStringLiteral("save file: %1").arg(fileToSave));
    return std::exchange(fileToSave, QString());
}

QString LoggingInteraction::chooseFolder(QWidget *, const QString &, const QString &) {
    say(QStringLiteral("choose folder: %1").arg(folderToChoose));
    return std::exchange(folderToChoose, QString());
}

QString LoggingInteraction::chooseNewFolder(QWidget *, const QString &, const QString &, const QString &) {
    say(QStringLiteral("choose new folder: %1").arg(folderToChoose));
    return std::exchange(folderToChoose, QString());
}

namespace {

// The upgrade sheet waits a second before its first step and after its last;
// the driver starts it at once so that the upgrade is what the run measures.
class SheetHurrier : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show)
            if (auto *sheet = qobject_cast<UpdateDBSheet *>(watched))
                sheet->setDelays(0, 0);
        return false;
    }
};

} // namespace

namespace {

// The program ends a run with QCoreApplication::exit() (a backup that failed
// quits it). Outside the application's own loop that leaves every later event
// loop of the process returning at once, so the modal sheets of a later
// session would close unseen. A session is a new start of the program: a quit
// an earlier one asked for is cleared first (QCoreApplication::exec() clears
// it when its loop ends). Only then: exec() also says aboutToQuit, which the
// sessions still open would take as the end of their run.
void clearEarlierQuit() {
    QEventLoop probe;
    QTimer::singleShot(0, &probe, [&probe] { probe.exit(0); });
    if (probe.exec() != -1)
        return;
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

} // namespace

Session::Session(const QString &folder)
    : app(interaction, {dataDir(folder), prefsFile(folder), QString()}), m_hurrier(new SheetHurrier) {
    clearEarlierQuit();
    qApp->installEventFilter(m_hurrier);
    ProgramSetup::wireWindows(app);
    started = app.Open(false);
}

Session::~Session() {
    QApplication::closeAllWindows();
    qApp->removeEventFilter(m_hurrier);
    delete m_hurrier;
}

PlayerDBWindow *Session::open(const QString &folder) {
    return qobject_cast<PlayerDBWindow *>(app.openPlayerWindow(playerFile(folder)));
}

} // namespace crash
