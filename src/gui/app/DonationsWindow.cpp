/*
 * Builds a small dialog that shows a postal address read-only and can copy it. The constructor
 * does all the work: it creates the widgets as children of the dialog, connects the two buttons
 * and lays everything out.
 */
#include "DonationsWindow.h"

#include "StartScreenTexts.h"
#include "common/MacRoman.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorv::gui {

DonationsWindow::DonationsWindow(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DonationsWindow"));
    setWindowTitle(QStringLiteral("Donations are welcome"));
    auto *caption = new QLabel(QStringLiteral("The address is:"), this);
    caption->setObjectName(QStringLiteral("AddressLabel"));
    auto *address = new QPlainTextEdit(StartScreenTexts::postalAddress(), this);
    address->setObjectName(QStringLiteral("AddressField"));
    address->setReadOnly(true);
    caption->setBuddy(address);
    address->setAccessibleName(QStringLiteral("The address is:"));
    auto *copy = new QPushButton(QStringLiteral("Copy Address"), this);
    copy->setObjectName(QStringLiteral("CopyAddressButton"));
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setDefault(true);
    // The text is read from the field at click time and goes through MacRoman::filter before it
    // reaches the clipboard. The field is a child of the dialog, which is also the connection's
    // context.
    connect(copy, &QPushButton::clicked, this,
            [address] { QApplication::clipboard()->setText(MacRoman::filter(address->toPlainText())); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(copy);
    // The stretch takes the spare width, keeping the buttons at opposite ends.
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(address);
    layout->addLayout(buttons);
    resize(360, 220);
}

} // namespace zorv::gui
