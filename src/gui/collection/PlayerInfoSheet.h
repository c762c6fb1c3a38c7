#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace zorv::store {
class Database;
}

namespace zorv::gui {

class Interaction;

// The player's details (PlayerInfoTable). Opened for a new database it offers
// Done alone; opened for a database that has a row it shows the row and Cancel.
// The caller shows it: window-modal on the main window for the first run
// (showAsSheet), application-modal (exec) from "Edit Player Info".
class PlayerInfoSheet : public QDialog {
    Q_OBJECT
public:
    PlayerInfoSheet(store::Database &db, Interaction &interaction, QWidget *parent = nullptr);

    // Window-modal on the parent, returning at once (the first-run form).
    void showAsSheet();

private:
    void TryLoadCurrentInfo();
    void StorePlayerRecord();

    store::Database &mDB;
    Interaction &mInteraction;
    QLineEdit *mName, *mNick, *mAge, *mCountry, *mMail;
    QPushButton *mCancel, *mDone;
};

} // namespace zorv::gui
