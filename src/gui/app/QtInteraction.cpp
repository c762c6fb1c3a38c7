/*
 * Carries out the program's dialogs, beeps and link openings with Qt's own classes. The dialog
 * methods block until the user answers and then return a plain value: a button index, a path or a
 * bool. Cancelling gives the request's cancel index, an empty string or false, so callers need no
 * Qt dialog codes.
 */
#include "QtInteraction.h"

#include "FolderNameDialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>
#include <QRegularExpression>

namespace zorv::gui {

// Returns the position of the chosen button in request.buttons. With three buttons and
// cancelButton 2, pressing the first gives 0 and Escape gives 2.
int QtInteraction::message(QWidget *parent, const MessageRequest &request) {
    QMessageBox box(parent);
    box.setWindowTitle(request.title.isEmpty() ? QApplication::applicationName() : request.title);
    box.setText(request.message);
    box.setInformativeText(request.explanation);
    switch (request.icon) {
    case MessageRequest::Icon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageRequest::Icon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageRequest::Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MessageRequest::Icon::Question: box.setIcon(QMessageBox::Question); break;
    case MessageRequest::Icon::None: break;
    }
    // Kept in request order, because the platform may arrange the buttons differently on screen.
    QList<QPushButton *> buttons;
    for (int i = 0; i < request.buttons.size(); ++i) {
        const auto role = i == request.cancelButton ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        buttons << box.addButton(request.buttons[i], role);
    }
    // An index outside the list, such as -1, leaves the choice of default button to Qt.
    if (request.defaultButton >= 0 && request.defaultButton < buttons.size())
        box.setDefaultButton(buttons[request.defaultButton]);
    if (request.cancelButton >= 0 && request.cancelButton < buttons.size())
        box.setEscapeButton(buttons[request.cancelButton]);
    box.exec();
    // Without a button of ours, for example when the request has none and Qt adds its own OK,
    // indexOf gives -1 and the cancel index is returned.
    const int chosen = int(buttons.indexOf(qobject_cast<QPushButton *>(box.clickedButton())));
    return chosen >= 0 ? chosen : request.cancelButton;
}

void QtInteraction::beep() {
    QApplication::beep();
}

QString QtInteraction::openFile(QWidget *parent, const QString &title, const QString &filter, const QString &folder) {
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

QString QtInteraction::saveFile(QWidget *parent, const QString &title, const QString &filter,
                                const QString &suggestedPath) {
    QFileDialog dialog(parent, title, suggestedPath, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A filter of one extension names the file's type: a name typed without
    // it gets it before the dialog asks whether to replace an existing file.
    static const QRegularExpression oneExtension(QStringLiteral("\\(\\*\\.(\\w+)\\)$"));
    // "Player Database (*.pdb)" yields "pdb", so "army" becomes "army.pdb". A filter with two
    // patterns, such as "(*.png *.jpg)", doesn't match, and the typed name stays.
    if (const QRegularExpressionMatch m = oneExtension.match(filter); m.hasMatch())
        dialog.setDefaultSuffix(m.captured(1));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

QString QtInteraction::chooseFolder(QWidget *parent, const QString &title, const QString &folder) {
    return QFileDialog::getExistingDirectory(parent, title, folder);
}

QString QtInteraction::chooseNewFolder(QWidget *parent, const QString &title, const QString &prompt,
                                       const QString &suggestedPath) {
    FolderNameDialog dialog(title, prompt, suggestedPath, parent);
    return dialog.exec() == QDialog::Accepted ? dialog.chosenPath() : QString();
}

// The dialog works on the caller's printer, so accepted settings are in it on return.
bool QtInteraction::pageSetup(QWidget *parent, QPrinter &printer) {
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool QtInteraction::printDialog(QWidget *parent, QPrinter &printer) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool QtInteraction::openUrl(const QUrl &url) {
    return QDesktopServices::openUrl(url);
}

} // namespace zorv::gui
