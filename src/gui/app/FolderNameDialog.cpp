/*
 * Lets the user type a folder name and pick the place it goes in, then joins the two into a path.
 * The constructor splits the suggested path into both parts; after that, edits run through
 * nameChanged, which decides whether Save is available, and the Choose button runs through
 * choosePlace and setPlace. Nothing is created on disk here.
 */
#include "FolderNameDialog.h"

#include "widgets/ElidedLabel.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorv::gui {

namespace {

// Why a name cannot name a folder in the chosen place; empty when it can.
QString nameProblem(const QString &name) {
    // Trimming serves only this test: chosenPath uses the name as typed, outer spaces included.
    // "." and ".." would name the place itself or its parent.
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("Type a name for the folder.");
    // A slash would lead out of the chosen place: "a/b" names a nested folder, and QDir::filePath
    // returns an absolute name such as "/tmp" unchanged, ignoring the place.
    if (name.contains(u'/') || name.contains(QChar(0)))
        return QStringLiteral("A folder name cannot hold \"/\".");
    return {};
}

} // namespace

FolderNameDialog::FolderNameDialog(const QString &title, const QString &prompt, const QString &suggestedPath,
                                   QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("FolderNameDialog"));
    setWindowTitle(title);

    auto *promptLabel = new QLabel(prompt, this);
    promptLabel->setObjectName(QStringLiteral("FolderPrompt"));
    auto *nameLabel = new QLabel(QStringLiteral("&Name:"), this);
    mName = new QLineEdit(QFileInfo(suggestedPath).fileName(), this);
    mName->setObjectName(QStringLiteral("FolderNameEdit"));
    nameLabel->setBuddy(mName);
    mNote = new QLabel(this);
    mNote->setObjectName(QStringLiteral("FolderNameNote"));
    auto *placeCaption = new QLabel(QStringLiteral("Where:"), this);
    mPlaceLabel = new ElidedLabel(this);
    mPlaceLabel->setObjectName(QStringLiteral("FolderPlace"));
    mPlaceLabel->setMinimumWidth(260);
    auto *chooseButton = new QPushButton(QStringLiteral("&Choose..."), this);
    chooseButton->setObjectName(QStringLiteral("ChoosePlaceButton"));
    // Push buttons in a dialog are auto-default, so with the focus here this one would otherwise
    // take Return from Save.
    chooseButton->setAutoDefault(false);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    mSave = buttons->button(QDialogButtonBox::Save);
    mSave->setObjectName(QStringLiteral("SaveFolderButton"));
    mSave->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelFolderButton"));

    auto *grid = new QGridLayout;
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(mName, 0, 1, 1, 2);
    grid->addWidget(mNote, 1, 1, 1, 2);
    grid->addWidget(placeCaption, 2, 0);
    grid->addWidget(mPlaceLabel, 2, 1);
    grid->addWidget(chooseButton, 2, 2);
    grid->setColumnStretch(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(promptLabel);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    connect(mName, &QLineEdit::textChanged, this, &FolderNameDialog::nameChanged);
    connect(chooseButton, &QPushButton::clicked, this, &FolderNameDialog::choosePlace);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // For "/home/u/Page" the place is "/home/u" and the name field holds "Page".
    const QString start = QFileInfo(suggestedPath).absolutePath();
    setPlace(QFileInfo(start).isDir() ? start : QDir::homePath());
    // The name was set before textChanged was connected, so the first check has to be made by
    // hand.
    nameChanged();
    mName->selectAll();
    mName->setFocus();
}

QString FolderNameDialog::chosenPath() const {
    return QDir(mPlace).filePath(mName->text());
}

void FolderNameDialog::setPlace(const QString &folder) {
    // mPlace keeps Qt's forward slashes for joining paths; native separators are only for display.
    // Whether the folder exists is not checked here.
    mPlace = QDir::cleanPath(folder);
    const QString shown = QDir::toNativeSeparators(mPlace);
    mPlaceLabel->setText(shown);
    mPlaceLabel->setAccessibleName(QStringLiteral("Where: ") + shown);
}

void FolderNameDialog::choosePlace() {
    const QString folder = QFileDialog::getExistingDirectory(this, windowTitle(), mPlace);
    // A cancelled dialog returns an empty string, and the place stays as it was.
    if (!folder.isEmpty())
        setPlace(folder);
}

void FolderNameDialog::nameChanged() {
    const QString problem = nameProblem(mName->text());
    // Disabling Save also keeps Return from accepting an unusable name. "a/b" disables it and
    // shows the note; an empty field disables it with the note hidden.
    mSave->setEnabled(problem.isEmpty());
    // Only a name that cannot be used is explained; an empty field explains itself.
    mNote->setText(mName->text().isEmpty() ? QString() : problem);
    mNote->setVisible(!mNote->text().isEmpty());
}

} // namespace zorv::gui
