/*
 * Imports a set from an exported file in two steps. ReadFile reads the file in a job and, if that
 * succeeds, the page opens and CheckSetExist compares the contents with the catalog, shows them
 * and enables the import button only for a set that can be imported. DoRealSetImport then runs a
 * second job that writes to the catalog file, after which the window reloads its figures and the
 * page is emptied. Between the steps the contents wait in mContents, and the button's enabled
 * state records that the check was passed.
 */
#include "SetImportPage.h"

#include "FigureWindow.h"
#include "FiguresPage.h"
#include "JobProgress.h"
#include "app/App.h"
#include "app/Interaction.h"
#include "catalog/SetImport.h"
#include "common/BackgroundJob.h"
#include "store/KelvoPictureStuff.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <memory>

namespace zorv::gui {

namespace {

// Notes beyond this many are summed up in one line.
constexpr int NotesShown = 40;

// A value label reads to a screen reader as its caption and its value
// ("Number of units: 40"), as the two labels read on screen; "none" before a
// file is read.
void showValue(QLabel *value, const QString &text) {
    // The caption property has to be set on the label beforehand, or the accessible name would
    // lack its caption.
    value->setText(text);
    value->setAccessibleName(value->property("caption").toString() + QLatin1Char(' ') +
                             (text.isEmpty() ? QStringLiteral("none") : text));
}

// With 45 notes the first 40 are listed, followed by "... and 5 more."; with exactly 40 no such
// line is added.
QString listed(const QStringList &notes) {
    QStringList shown = notes.mid(0, NotesShown);
    if (notes.size() > NotesShown)
        shown << QStringLiteral("... and %1 more.").arg(notes.size() - NotesShown);
    return shown.join('\n');
}

} // namespace

// The closing colon leads into the skipped rows, which the caller passes separately as the details
// of the message.
QString SetImportPage::ImportSummary(const catalog::SetImport::Report &report) {
    QString text = QStringLiteral("The set was imported with %1 figures, %2 armies and %3 unit types.")
                       .arg(report.figures)
                       .arg(report.armies)
                       .arg(report.types);
    if (!report.skipped.isEmpty())
        text += QStringLiteral(" %1 rows of the file were not added:").arg(report.skipped.size());
    return text;
}

SetImportPage::SetImportPage(FigureWindow &window) : CatalogPage(window) {
    setObjectName(QStringLiteral("SetImportPage"));
    auto *group = new QGroupBox(QStringLiteral("Importing Set:"), this);
    group->setObjectName(QStringLiteral("ImportGroup"));
    ImpSetNameStat = new QLabel(group);
    ImpSetNameStat->setObjectName(QStringLiteral("ImpSetNameStat"));
    SetImpCountStat = new QLabel(group);
    SetImpCountStat->setObjectName(QStringLiteral("SetImpCountStat"));
    SetImpNumberStat = new QLabel(group);
    SetImpNumberStat->setObjectName(QStringLiteral("SetImpNumberStat"));
    auto *grid = new QGridLayout(group);
    const QList<QPair<QString, QLabel *>> rows = {{QStringLiteral("Set Name:"), ImpSetNameStat},
                                                  {QStringLiteral("Number of units:"), SetImpCountStat},
                                                  {QStringLiteral("Set number:"), SetImpNumberStat}};
    for (int r = 0; r < rows.size(); ++r) {
        auto *caption = new QLabel(rows[r].first, group);
        caption->setBuddy(rows[r].second);
        // Set before showValue is called, which reads it.
        rows[r].second->setProperty("caption", rows[r].first);
        showValue(rows[r].second, {});
        rows[r].second->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
        grid->addWidget(caption, r, 0);
        grid->addWidget(rows[r].second, r, 1);
    }
    grid->setColumnStretch(1, 1);
    DoSetImpButton = new QPushButton(QStringLiteral("Do Import"), this);
    DoSetImpButton->setObjectName(QStringLiteral("DoSetImpButton"));
    DoSetImpButton->setEnabled(false);
    BevelButton13 = new QPushButton(QStringLiteral("Cancel"), this);
    BevelButton13->setObjectName(QStringLiteral("BevelButton13"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(DoSetImpButton);
    buttons->addWidget(BevelButton13);
    buttons->addStretch(1);
    auto *page = new QVBoxLayout(this);
    page->addWidget(group);
    page->addLayout(buttons);
    page->addStretch(1);
    connect(DoSetImpButton, &QPushButton::clicked, this, &SetImportPage::DoRealSetImport);
    connect(BevelButton13, &QPushButton::clicked, this, &SetImportPage::Cancel);
}

void SetImportPage::ReadFile(const QString &file) {
    // Shared by both lambdas: the job writes the result and the closing step reads it, after this
    // method has long returned.
    auto read = std::make_shared<catalog::SetFileRead>();
    mWindow.figuresPage()->jobs()->start(
        QStringLiteral("Import a Set."),
        [file, read](JobControl &control) { *read = catalog::SetFile::readFile(file, &control); },
        [this, file, read] { fileRead(file, *read); });
}

void SetImportPage::fileRead(const QString &file, const catalog::SetFileRead &read) {
    Interaction &ui = mWindow.app().interaction();
    // Cancelling is no error and is passed over silently. A set read earlier stays as it was.
    if (read.cancelled)
        return;
    if (!read.ok()) {
        ui.inform(&mWindow, QStringLiteral("Damaged XML file or not a Set Export XML-file."), read.error);
        ui.inform(&mWindow, QStringLiteral("Error importing from  set"));
        mWindow.showPage(FigureWindow::FiguresTab);
        return;
    }
    // Stored before the check, because CheckSetExist reads mContents.
    mContents = read.contents;
    mImpFile = file;
    mWindow.showPage(FigureWindow::SetImport);
    CheckSetExist();
}

// Needs mContents to be set. The three values are shown even if the set cannot be imported, so the
// user sees which set the problem is about; the members for the import are filled only when it
// can.
bool SetImportPage::CheckSetExist() {
    const catalog::SetImport::Check checked = catalog::SetImport::check(mWindow.catalog(), *mContents);
    showValue(ImpSetNameStat, checked.name);
    showValue(SetImpCountStat, QString::number(checked.count));
    showValue(SetImpNumberStat, QString::number(checked.number));
    DoSetImpButton->setEnabled(checked.importable);
    if (!checked.importable) {
        mWindow.app().interaction().inform(&mWindow, checked.problem);
        return false;
    }
    mImpSetCount = checked.count;
    mImpSetNumber = checked.number;
    mImpSetID = checked.id;
    mImpSetName = mContents->set.name;
    return true;
}

void SetImportPage::DoRealSetImport() {
    // The method is reachable without the button, so it tests for itself that a file was read and
    // that its check was passed.
    if (!mContents || !DoSetImpButton->isEnabled())
        return;
    auto report = std::make_shared<catalog::SetImport::Report>();
    // The job gets the path and its own copy of the contents, so it does not depend on mContents,
    // which reset may clear while the job is running.
    const QString catalogFile = mWindow.catalog().path();
    auto contents = std::make_shared<const catalog::SetFileContents>(*mContents);
    mWindow.figuresPage()->jobs()->start(
        QStringLiteral("Importing the set ..."),
        [catalogFile, contents, report](JobControl &control) {
            *report = catalog::SetImport::importSetFile(catalogFile, *contents, control);
        },
        [this, report] {
            Interaction &ui = mWindow.app().interaction();
            if (report->cancelled)
                return;
            if (!report->ok) {
                // Both values go into one arg call, so a "%2" inside the file name is not taken
                // for a place marker. The contents are kept after a failure, and the import can be
                // started again.
                ui.inform(&mWindow, QStringLiteral("The set could not be imported: nothing was added to the catalog."),
                          QStringLiteral("\"%1\": %2").arg(QFileInfo(mImpFile).fileName(), report->error));
                return;
            }
            // The job wrote to the catalog by its path, so the window has to read the figures
            // again to show the new ones.
            mWindow.LoadFigureDBInformation();
            mWindow.showPage(FigureWindow::FiguresTab);
            reset();
            // An import without skipped rows or notes ends without a message. The report is held
            // by the lambda, so emptying the page first does not affect it.
            if (!report->skipped.isEmpty() || !report->notes.isEmpty())
                ui.inform(&mWindow, ImportSummary(*report), listed(report->skipped + report->notes));
        });
}

// Only leaves the page: the contents that were read stay until the next file or a reset.
void SetImportPage::Cancel() {
    mWindow.showPage(FigureWindow::FiguresTab);
}

void SetImportPage::CatalogReplaced() {
    // The check was made against the old catalog and says nothing about the new one, so the file
    // has to be read again.
    reset();
}

void SetImportPage::reset() {
    for (QLabel *value : {ImpSetNameStat, SetImpCountStat, SetImpNumberStat})
        showValue(value, {});
    // Goes together with clearing mContents, as an enabled button stands for contents that are
    // ready to import.
    DoSetImpButton->setEnabled(false);
    mImpSetCount = mImpSetID = 0;
    mImpSetName.clear();
    mImpFile.clear();
    mContents.reset();
}

} // namespace zorv::gui
