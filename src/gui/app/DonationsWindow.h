#pragma once

#include <QDialog>

namespace zorv::gui {

// "Donations are welcome": the postal address for sending figures, with a
// button that puts it on the clipboard.
class DonationsWindow : public QDialog {
    Q_OBJECT

public:
    explicit DonationsWindow(QWidget *parent = nullptr);
};

} // namespace zorv::gui
