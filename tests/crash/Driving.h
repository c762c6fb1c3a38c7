#pragma once

// What the crash driver's actions share: driving the windows as a user does
// (controls found by objectName, real clicks and keys), the interaction seam
// that answers at once and logs what the program says, and one run of the
// program's windows on a folder.
#include "app/App.h"
#include "app/Interaction.h"

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QAbstractItemView;

namespace zorv::gui {
class PlayerDBWindow;
}

namespace crash {

// A line on stdout, where the script and the check read the run's progress.
void say(const QString &line);
// Ends the driver with status 2: the run could not do what it meant to.
[[noreturn]] void die(const QString &why);

QWidget *childWidget(QWidget *w, const QString &name, const QMetaObject &type);
template <typename T> T *child(QWidget *w, const QString &name) {
    return static_cast<T *>(childWidget(w, name, T::staticMetaObject));
}

// A click in the middle of a list row, as the user selects it.
void clickRow(QAbstractItemView *view, int row);
void clickButton(QWidget *w, const char *name);
// A click on a tab of a MilTab strip.
void showTab(QWidget *w, const char *strip, int page);
// The main window's pages.
void showPage(QWidget *w, int page);
// Replaces a field's text by typing, as the user does.
void typeInto(QWidget *w, const char *name, const QString &text);
// Chooses an entry of a pop-up by its text.
void choose(QWidget *w, const char *name, const QString &text);

QWidget *shownWindowOf(const QMetaObject &type);
// The visible window of type T (a builder, an editor) that the last click opened.
template <typename T> T *shownWindow() {
    return static_cast<T *>(shownWindowOf(T::staticMetaObject));
}
// A visible top-level window of that objectName, or null.
QWidget *visibleWindowNamed(const QString &name);

// Lets the event loop run until the window's own state says its work ended.
void waitUntil(const std::function<bool()> &ended, const QString &what);
// A builder or editor saves and closes itself; one still open did not save.
// In a run with an injected fault staying open is what a failed save does.
void expectClosed(QWidget *w, const QString &what);
// Set for runs with injected faults.
bool &faultRun();

// The next modal dialog the program opens (one it runs itself, not through
// the interaction seam) is handed to answer as soon as it shows.
void whenDialogShows(const std::function<void(QWidget *)> &answer);

// Answers every question with its default button (the one that goes ahead) and
// writes every question and message to the log, where the check looks for
// complaints (the messages: what the program tells, not what it asks). File
// dialogs answer with what the action put in fileToOpen, fileToSave and
// folderToChoose (each used once).
class LoggingInteraction final : public zorv::gui::Interaction {
public:
    int message(QWidget *, const zorv::gui::MessageRequest &r) override;
    void beep() override;
    QString openFile(QWidget *, const QString &, const QString &, const QString &) override;
    QString saveFile(QWidget *, const QString &, const QString &, const QString &) override;
    QString chooseFolder(QWidget *, const QString &, const QString &) override;
    // A folder an output is written as: answered like chooseFolder.
    QString chooseNewFolder(QWidget *, const QString &, const QString &, const QString &) override;
    // The page setup is accepted as it is; nothing is printed on paper.
    bool pageSetup(QWidget *, QPrinter &) override { return true; }
    bool printDialog(QWidget *, QPrinter &) override { return false; }
    bool openUrl(const QUrl &) override { return true; }

    QString fileToOpen, fileToSave, folderToChoose;
    QStringList messages;
};

// The program's windows on a run folder (its data folder and preferences),
// offscreen, every upgrade sheet hurried. The start (catalog, backup, start
// screen) happens in the constructor.
class Session {
public:
    explicit Session(const QString &folder);
    ~Session();
    zorv::gui::PlayerDBWindow *open(const QString &folder);

    LoggingInteraction interaction;
    zorv::gui::App app;
    bool started = false;

private:
    QObject *m_hurrier;
};

} // namespace crash
