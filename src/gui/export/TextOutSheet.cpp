/*
 * Builds a small modal dialog with a check box for each export column and a list of separators,
 * and keeps the answers for its caller. AskUserSaidNo() runs it and reports whether it was
 * cancelled. The choices are copied from the widgets into members only when Print is pressed, so
 * the accessors are meaningful after a false answer.
 */
#include "TextOutSheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorv::gui {

namespace {
// The position is the column number shared with CCheck and mColumns, so the order must match the
// exporter's columns and there must be a caption for every index below ColumnCount.
const char *const Captions[] = {"Army long name", "Army short name",   "Unit name", "Set information",
                                "Unit year",      "Unit availability", "Unit cost", "Unit count"};
} // namespace

TextOutSheet::TextOutSheet(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TextOutSheet"));
    setWindowTitle(QStringLiteral("What field separator do you want?"));
    setWindowModality(Qt::WindowModal);

    StaticText1 = new QLabel(QStringLiteral("What columns do you want?"), this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    auto *boxes = new QGridLayout;
    for (int i = 0; i < TextExporter::ColumnCount; ++i) {
        CCheck[size_t(i)] = new QCheckBox(QString::fromLatin1(Captions[i]), this);
        CCheck[size_t(i)]->setObjectName(QStringLiteral("CCheck%1").arg(i));
        // Fills downwards in columns of four: box 5 lands in row 1, column 1.
        boxes->addWidget(CCheck[size_t(i)], i % 4, i / 4);
    }
    StaticText2 = new QLabel(QStringLiteral("What Field separator do you want?"), this);
    StaticText2->setObjectName(QStringLiteral("StaticText2"));
    SepPopup = new QComboBox(this);
    SepPopup->setObjectName(QStringLiteral("SepPopup"));
    // The index of the entry is what separatorChoice() returns and TextExporter::separatorText()
    // receives, so the order here must agree with that function.
    SepPopup->addItems(
        {QStringLiteral("; - separated"), QStringLiteral(", - separated"), QStringLiteral("TAB - separated")});
    SepPopup->setCurrentIndex(0);
    StaticText2->setBuddy(SepPopup);

    PrintItButton = new QPushButton(QStringLiteral("Print"), this);
    PrintItButton->setObjectName(QStringLiteral("PrintItButton"));
    PrintItButton->setDefault(true);
    IGregret = new QPushButton(QStringLiteral("Cancel"), this);
    IGregret->setObjectName(QStringLiteral("IGregret"));
    // Keeps Print as the default button even while Cancel has the focus.
    IGregret->setAutoDefault(false);
    connect(PrintItButton, &QPushButton::clicked, this, &TextOutSheet::PrintItButton_Action);
    connect(IGregret, &QPushButton::clicked, this, &TextOutSheet::IGregret_Action);

    auto *separator = new QHBoxLayout;
    separator->addWidget(StaticText2);
    separator->addWidget(SepPopup, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(IGregret);
    buttons->addWidget(PrintItButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(StaticText1);
    layout->addLayout(boxes);
    layout->addLayout(separator);
    layout->addStretch(1);
    layout->addLayout(buttons);
    setFixedSize(504, 221);
}

// mCancel is never set back to false, so a sheet object serves for one question.
bool TextOutSheet::AskUserSaidNo() {
    exec();
    return mCancel;
}

void TextOutSheet::PrintItButton_Action() {
    for (int i = 0; i < TextExporter::ColumnCount; ++i)
        mColumns[size_t(i)] = CCheck[size_t(i)]->isChecked();
    mSeparator = SepPopup->currentIndex();
    accept();
}

void TextOutSheet::IGregret_Action() {
    mCancel = true;
    // Names the base class on purpose: a plain reject() would reach the override below, which
    // calls this method again without end.
    QDialog::reject();
}

void TextOutSheet::reject() {
    IGregret_Action();
}

} // namespace zorv::gui
