/*
 * Declares the Interaction implementation that asks the user through blocking Qt dialogs and
 * returns plain values.
 */
#pragma once

#include "Interaction.h"

namespace zorv::gui {

// The real thing: QMessageBox, QFileDialog, FolderNameDialog, QPageSetupDialog, QPrintDialog,
// QApplication::beep and QDesktopServices.
class QtInteraction final : public Interaction {
public:
    // Returns an index into request.buttons, or request.cancelButton if none of them was chosen.
    int message(QWidget *parent, const MessageRequest &request) override;
    void beep() override;
    // Like the other path methods below, returns an empty string when the user cancels.
    QString openFile(QWidget *parent, const QString &title, const QString &filter, const QString &folder) override;
    QString saveFile(QWidget *parent, const QString &title, const QString &filter,
                     const QString &suggestedPath) override;
    QString chooseFolder(QWidget *parent, const QString &title, const QString &folder) override;
    QString chooseNewFolder(QWidget *parent, const QString &title, const QString &prompt,
                            const QString &suggestedPath) override;
    // True means the user accepted; printer then holds the settings.
    bool pageSetup(QWidget *parent, QPrinter &printer) override;
    bool printDialog(QWidget *parent, QPrinter &printer) override;
    bool openUrl(const QUrl &url) override;
};

} // namespace zorv::gui
