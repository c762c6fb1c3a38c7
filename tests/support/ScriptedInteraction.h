#pragma once

#include "app/Interaction.h"

#include <QList>
#include <QPrinter>
#include <QQueue>

// Records every modal or external call and answers from a script. Unscripted
// messages answer with their default button; unscripted dialogs are cancelled.
class ScriptedInteraction final : public zorv::gui::Interaction {
public:
    // One file or folder dialog as it was asked for.
    struct FileDialog {
        enum class Kind { Open, Save, Folder, NewFolder };
        Kind kind;
        QString title;
        QString path; // the folder it starts in, or the suggested file or folder
    };

    QList<zorv::gui::MessageRequest> messages;
    QList<FileDialog> fileDialogs;
    QList<QUrl> openedUrls;
    int beeps = 0;
    int pageSetups = 0;
    int printDialogs = 0;

    QQueue<int> messageAnswers;  // button index per message, in order
    QQueue<QString> fileAnswers; // open, save and folder dialogs, in order
    QQueue<bool> dialogAnswers;  // page setup and print dialogs, in order
    // When set, an accepted print dialog sends the job to this PDF file, as a
    // user choosing "Print to File (PDF)" does.
    QString printToFile;

    int message(QWidget *, const zorv::gui::MessageRequest &request) override {
        messages << request;
        return messageAnswers.isEmpty() ? request.defaultButton : messageAnswers.dequeue();
    }
    void beep() override { ++beeps; }
    QString openFile(QWidget *, const QString &title, const QString &, const QString &folder) override {
        return nextFile({FileDialog::Kind::Open, title, folder});
    }
    QString saveFile(QWidget *, const QString &title, const QString &, const QString &suggested) override {
        return nextFile({FileDialog::Kind::Save, title, suggested});
    }
    QString chooseFolder(QWidget *, const QString &title, const QString &folder) override {
        return nextFile({FileDialog::Kind::Folder, title, folder});
    }
    QString chooseNewFolder(QWidget *, const QString &title, const QString &, const QString &suggested) override {
        return nextFile({FileDialog::Kind::NewFolder, title, suggested});
    }
    bool pageSetup(QWidget *, QPrinter &) override {
        ++pageSetups;
        return !dialogAnswers.isEmpty() && dialogAnswers.dequeue();
    }
    bool printDialog(QWidget *, QPrinter &printer) override {
        ++printDialogs;
        const bool accepted = !dialogAnswers.isEmpty() && dialogAnswers.dequeue();
        if (accepted && !printToFile.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printToFile);
        }
        return accepted;
    }
    bool openUrl(const QUrl &url) override {
        openedUrls << url;
        return true;
    }

    QString lastMessage() const { return messages.isEmpty() ? QString() : messages.last().message; }

private:
    QString nextFile(const FileDialog &asked) {
        fileDialogs << asked;
        return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
    }
};
