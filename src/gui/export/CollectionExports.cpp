/*
 * Carries out the export and stat file commands of the collection window, from the first dialog to
 * the final message. Each command takes a lease on the window, asks for a file or folder, and
 * returns without a message if the answer is empty. The web exports pass their work to a sheet,
 * while the text export and the stat file commands run directly on the calling thread. Failures
 * end in a warning or a failure report on the same window.
 */
#include "CollectionExports.h"

#include "TextOutSheet.h"
#include "WebExportSheet.h"
#include "app/App.h"
#include "app/DocumentsFolder.h"
#include "app/Interaction.h"
#include "collection/PlayerDBWindow.h"
#include "collection/RosterPage.h"
#include "exchange/ROZStatExchange.h"
#include "export/TextExporter.h"
#include "export/WebExportTarget.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

namespace zorv::gui::CollectionExports {

namespace {

// Each output holds a lease on its window while its dialogs and sheets are
// open: the window (their parent) then refuses to close under them, also when
// the program is quit from another window.

// The wait cursor for the length of a step; dropped before any dialog shows.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { release(); }
    // Override cursors form a stack in Qt, so one set must be matched by one restore. The exchange
    // clears the flag as it reads it, which makes an early release() followed by the destructor
    // restore only once.
    void release() {
        if (std::exchange(mOn, false))
            QApplication::restoreOverrideCursor();
    }

private:
    bool mOn = true;
};

// An empty title or explanation is passed on as it is; callers with only a headline leave both
// out.
void warn(PlayerDBWindow &window, const QString &message, const QString &explanation = {}, const QString &title = {}) {
    MessageRequest r;
    r.title = title;
    r.message = message;
    r.explanation = explanation;
    r.icon = MessageRequest::Icon::Warning;
    window.app().interaction().message(&window, r);
}

void startWebExport(PlayerDBWindow &window, WebExportSheet::Mode mode) {
    // Being the first local, the lease is destroyed last, after the sheet further down is gone.
    const WindowLease lease = window.OpenedBattleManager();
    App &app = window.app();
    // The player database's name without its last four characters (".pdb").
    QString name = QFileInfo(window.file()).fileName();
    name.chop(4);
    // For example, "army.pdb" leads to "army_web" for the collection and "army_trade_web" for the
    // trading list, so the two exports of one database are offered different folders.
    name += mode == WebExportSheet::CollectionMode ? QStringLiteral("_web") : QStringLiteral("_trade_web");
    const QString title = QStringLiteral("Webpage Export");
    // A dialog for a folder's name: a save dialog would open an earlier export
    // of that name instead of choosing it again.
    const QString folder = app.interaction().chooseNewFolder(&window, title, QStringLiteral("Save your webpage export"),
                                                             QDir(DocumentsFolder()).filePath(name));
    if (folder.isEmpty())
        return;
    // The check comes before the sheet opens. A refused folder ends the command with the reason, a
    // replaceable folder with content needs a confirmation, and a folder that is new or empty goes
    // ahead without a question.
    const webexport::TargetCheck target = webexport::CheckTarget(folder);
    if (target.kind == webexport::TargetCheck::Kind::Refused) {
        warn(window, target.reason,
             QStringLiteral("A web page export replaces the folder it is given, so it only goes into a new folder, "
                            "an empty one or an earlier web page of this program. Choose a new name for the web "
                            "page."),
             title);
        return;
    }
    // As a save dialog asks before a file is replaced.
    if (target.kind == webexport::TargetCheck::Kind::Replaceable && QFileInfo(folder).isDir() &&
        !QDir(folder).isEmpty() &&
        !app.interaction().confirm(&window, title,
                                   QStringLiteral("\"%1\" already holds a web page. Do you want to replace it?")
                                       .arg(QFileInfo(folder).fileName()),
                                   QStringLiteral("The earlier page stays as it is until the new one is complete."),
                                   QStringLiteral("Replace")))
        return;
    // The sheet receives the paths of the two database files rather than the open database,
    // because its work runs in a background job. Nothing is exported until the user presses Start
    // Export there.
    WebExportSheet sheet(folder, mode, window.GetDatabase().path(), app.Figures().path(), app.interaction(), &window);
    sheet.exec();
}

} // namespace

void MakeFullWebpageExport(PlayerDBWindow &window) {
    startWebExport(window, WebExportSheet::CollectionMode);
}

void MakeTradingListWebpageExport(PlayerDBWindow &window) {
    startWebExport(window, WebExportSheet::TradingListMode);
}

// Asks for the file first and the columns second; cancelling either one leaves before anything is
// written.
void MakeTextFileExport(PlayerDBWindow &window) {
    const WindowLease lease = window.OpenedBattleManager();
    Interaction &interaction = window.app().interaction();
    const QString file = interaction.saveFile(&window, QStringLiteral("Text export"), QString(),
                                              QDir(DocumentsFolder()).filePath(QStringLiteral("my export.txt")));
    if (file.isEmpty())
        return;
    // A file chosen for replacing stays as it is until the new one is complete.
    TextOutSheet sheet(&window);
    // This call is what shows the dialog. The separator and columns read below hold the user's
    // choices only after it has returned false.
    if (sheet.AskUserSaidNo())
        return;
    QString error;
    // The rows come from the window's roster model, not from a query made here. The error text is
    // used only when the writer returns false.
    if (!TextExporter::WriteTextExport(file, *window.rosterPage()->rosterModel(),
                                       TextExporter::separatorText(sheet.separatorChoice()), sheet.columnOptions(),
                                       &error))
        warn(window, QStringLiteral("The text export could not be written."), error);
}

void DoExportROZStats(PlayerDBWindow &window) {
    const WindowLease lease = window.OpenedBattleManager();
    const QString file = window.app().interaction().saveFile(
        &window, QStringLiteral("Export ROZ Stats as XML-file"), QString::fromLatin1(XmlFileFilter),
        QDir(DocumentsFolder()).filePath(QStringLiteral("ROZStatExport.xml")));
    if (file.isEmpty())
        return;
    WaitCursor wait;
    const exchange::XMLExportModule::ExportResult result =
        exchange::XMLExportModule::ExportROZStats(window.GetDatabase(), file);
    // Without this the warning below would appear under the wait cursor, as the destructor runs
    // only at the end of the function.
    wait.release();
    if (!result.ok)
        warn(window, QStringLiteral("Error exporting ROZ Stats"), result.reason);
}

// Works in stages: read and parse the file, count the figures that need a decision, ask about
// them, take a snapshot, then import. A failure in an earlier stage returns before the snapshot
// and the import.
void DoImportROZStats(PlayerDBWindow &window) {
    const WindowLease lease = window.OpenedBattleManager();
    Interaction &interaction = window.app().interaction();
    const QString file = interaction.openFile(&window, QStringLiteral("Import ROZ Stats from XML-file"),
                                              QString::fromLatin1(XmlFileFilter), DocumentsFolder());
    if (file.isEmpty())
        return;
    const QString failed = QStringLiteral("Error importing ROZ Stats");
    WaitCursor wait;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        wait.release();
        warn(window, failed, in.errorString());
        return;
    }
    // The size is tested before readAll(), so an oversized file is turned away without being
    // loaded into memory.
    if (in.size() > exchange::MaxStatFileBytes) {
        wait.release();
        warn(window, failed, ExchangeValues::fileTooLarge(in.size()));
        return;
    }
    const exchange::ROZStatParse parsed = exchange::ParseROZStatXml(in.readAll());
    // No items means the parse failed, and the later code dereferences them without testing again.
    // The user sees two messages, first the parser's own error with its detail, then the general
    // one.
    if (!parsed.items) {
        wait.release();
        warn(window, parsed.error, parsed.detail);
        warn(window, failed);
        return;
    }
    store::Database &db = window.GetDatabase();
    store::DbError error;
    const int userFigures = exchange::XMLImportModule::CountOwnedUserFigures(db, *parsed.items, error);
    wait.release();
    // The count is usable only if the query succeeded, so the error is tested before the number
    // decides on the question.
    if (!error.ok()) {
        interaction.reportFailure(&window, failed, error);
        return;
    }
    // Stays false when the file has no such figures, and then no question is asked. Answering Skip
    // Them also leaves it false but does not stop the import.
    bool includeUserFigures = false;
    if (userFigures > 0)
        includeUserFigures = interaction.confirm(
            &window, QStringLiteral("Import ROZ Stats"),
            QStringLiteral("Import the stats of %1 figure(s) that the sender added to the catalog?").arg(userFigures),
            QStringLiteral("Figure ids of 100000 and above belong to the sender's own additions to the catalog and "
                           "may stand for other figures in your catalog. The other stats of the file are imported "
                           "either way."),
            QStringLiteral("Import Them"), QStringLiteral("Skip Them"));
    // Taken after the last question and just before the import, so an attempt given up earlier
    // leaves no snapshot behind.
    window.TakeSnapshot(QStringLiteral("before-import"));
    // A second object is needed because a released WaitCursor cannot be switched on again.
    WaitCursor importing;
    const exchange::XMLImportModule::ImportResult result =
        exchange::XMLImportModule::ImportROZStats(db, *parsed.items, includeUserFigures);
    importing.release();
    if (!result.error.ok()) {
        interaction.reportFailure(&window, failed, result.error);
        return;
    }
    // The stat panel shows the imported stats of the selected unit at once.
    window.ReselectSelectedUnit();
    // Notes do not mean failure: the import has succeeded by this point, and they are listed one
    // to a line.
    if (!result.notes.isEmpty())
        interaction.inform(&window, QStringLiteral("The stats were imported with changes."), result.notes.join(u'\n'));
}

} // namespace zorv::gui::CollectionExports
