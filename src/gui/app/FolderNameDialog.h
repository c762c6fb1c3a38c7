#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zorv::gui {

class ElidedLabel;

// Asks for the name of a folder an output is written as, and the folder it
// goes in. A save dialog will not do for this: a name that already exists as a
// folder there is entered instead of chosen, so an earlier output could never
// be named again. Here any name is an answer; whether an existing folder may
// be replaced is for the caller to decide.
class FolderNameDialog : public QDialog {
    Q_OBJECT

public:
    // suggestedPath: the folder it starts in and the name it suggests. A
    // starting folder that does not exist gives way to the home folder.
    FolderNameDialog(const QString &title, const QString &prompt, const QString &suggestedPath,
                     QWidget *parent = nullptr);

    // The chosen folder's path: the place joined with the name.
    QString chosenPath() const;
    QString place() const { return mPlace; }
    void setPlace(const QString &folder);

private:
    void choosePlace();
    void nameChanged();

    QString mPlace;
    QLineEdit *mName;
    QLabel *mNote;
    ElidedLabel *mPlaceLabel;
    QPushButton *mSave;
};

} // namespace zorv::gui
