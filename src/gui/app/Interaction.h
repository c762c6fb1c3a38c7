#pragma once

#include "store/DbError.h"

#include <QString>
#include <QStringList>
#include <QUrl>

class QWidget;
class QPrinter;

namespace zorv::gui {

// A modal message: title, message, explanation (informative text) and buttons.
// buttons[defaultButton] answers Return, buttons[cancelButton] answers Escape.
struct MessageRequest {
    enum class Icon { None, Information, Warning, Critical, Question };

    QString title;
    QString message;
    QString explanation;
    QStringList buttons{QStringLiteral("OK")};
    int defaultButton = 0;
    int cancelButton = -1;
    Icon icon = Icon::None;
};

// Everything modal or outside the program goes through here: message boxes, the
// system beep, file dialogs, page setup and print dialogs, opening a URL or a
// mail. The program installs QtInteraction; tests install a scripted one that
// records each call and answers from a script.
class Interaction {
public:
    virtual ~Interaction() = default;

    // Returns the index in request.buttons of the button chosen (cancelButton,
    // or -1 when there is none, if the box was closed).
    virtual int message(QWidget *parent, const MessageRequest &request) = 0;
    virtual void beep() = 0;

    // Empty string when cancelled. filter uses Qt's "Name (*.ext)" form.
    virtual QString openFile(QWidget *parent, const QString &title, const QString &filter,
                             const QString &folder = {}) = 0;
    virtual QString saveFile(QWidget *parent, const QString &title, const QString &filter,
                             const QString &suggestedPath = {}) = 0;
    virtual QString chooseFolder(QWidget *parent, const QString &title, const QString &folder = {}) = 0;
    // The name and place of a folder an output is written as (a web page with
    // its pictures), suggested as suggestedPath. Unlike a save dialog, a name
    // that already exists is an answer, not a folder to go into: the caller
    // decides whether it may be replaced. Empty string when cancelled.
    virtual QString chooseNewFolder(QWidget *parent, const QString &title, const QString &prompt,
                                    const QString &suggestedPath) = 0;

    // True when the user confirmed; the printer then holds the choice.
    virtual bool pageSetup(QWidget *parent, QPrinter &printer) = 0;
    virtual bool printDialog(QWidget *parent, QPrinter &printer) = 0;

    // Opens a web page or a mailto: address in the user's programs.
    virtual bool openUrl(const QUrl &url) = 0;

    // Convenience: a message with one "OK" button.
    void inform(QWidget *parent, const QString &message, const QString &explanation = {}, const QString &title = {}) {
        MessageRequest r;
        r.title = title;
        r.message = message;
        r.explanation = explanation;
        this->message(parent, r);
    }

    // The "Are you sure?" kind of question: a warning with an action button
    // (the default) and a cancel button. True when the action was chosen.
    bool confirm(QWidget *parent, const QString &title, const QString &message, const QString &explanation,
                 const QString &action, const QString &cancel = QStringLiteral("Cancel")) {
        MessageRequest r;
        r.title = title;
        r.message = message;
        r.explanation = explanation;
        r.buttons = {action, cancel};
        r.defaultButton = 0;
        r.cancelButton = 1;
        r.icon = MessageRequest::Icon::Warning;
        return this->message(parent, r) == 0;
    }

    // Tells the user once that a write failed: the caller's message (the dialog
    // a window names for its failures, or a plain sentence of what did not
    // happen) with the database's reason as the explanation.
    void reportFailure(QWidget *parent, const QString &message, const store::DbError &error,
                       const QString &title = {}) {
        MessageRequest r;
        r.title = title;
        r.message = message;
        r.explanation =
            error.message.isEmpty() ? QStringLiteral("The database reported error %1.").arg(error.code) : error.message;
        r.icon = MessageRequest::Icon::Warning;
        this->message(parent, r);
    }
};

} // namespace zorv::gui
