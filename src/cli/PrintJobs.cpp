// print-set, print-scenario and print-cards: the printouts of the main window,
// written as a PDF file (or, for a scenario, as JPEG page files) instead of
// going through the print dialog.
#include "Job.h"
#include "Lookups.h"

#include "app/Artwork.h"
#include "cards/ROZCard.h"
#include "print/PrintSurface.h"
#include "print/ROZCardPrintout.h"
#include "print/ScenarioPrintout.h"
#include "print/SetPrintouts.h"
#include "store/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryFile>

#include <cstdio>
#include <functional>
#include <memory>
#include <sys/stat.h>

namespace zorv::cli {

namespace {

// The page setup a print job would take from the first page setup of a run:
// the printer's default paper at 300 dpi, unless the options say otherwise.
constexpr int DefaultResolution = 300;

// Shared by the three print jobs. The resolution has a default value, so readPageOptions can parse
// it without asking whether it was given; the paper has none, and its absence leaves the printer's
// own size.
QList<QCommandLineOption> pageOptions() {
    return {QCommandLineOption(QStringLiteral("paper"),
                               QStringLiteral("The paper size: A4, Letter, Legal, A3, A5 ... (the printer's default "
                                              "when not given)."),
                               QStringLiteral("NAME")),
            QCommandLineOption(QStringLiteral("dpi"),
                               QStringLiteral("The resolution the pages are drawn at, 72 to 1200 (300 by default)."),
                               QStringLiteral("N"), QString::number(DefaultResolution)),
            QCommandLineOption(QStringLiteral("landscape"), QStringLiteral("Lays the pages out in landscape."))};
}

QCommandLineOption pdfOption() {
    return QCommandLineOption(QStringLiteral("pdf"), QStringLiteral("The PDF file to write."), QStringLiteral("FILE"));
}

// The page the options ask for.
struct PageChoice {
    std::optional<QPageSize> size; // the printer's default when not given
    int dpi = DefaultResolution;
    bool landscape = false;

    // Used for the PDF printer and also for the printer that only measures the JPEG pages, so both
    // outputs follow the same options.
    void applyTo(QPrinter &printer) const {
        if (size)
            printer.setPageSize(*size);
        printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        printer.setResolution(dpi);
    }
};

// Read before anything else, so a mistyped option is a usage error whatever
// the database. Nothing after the usage error (*status).
std::optional<PageChoice> readPageOptions(const JobRun &run, int *status) {
    PageChoice page;
    bool ok = false;
    // ok is false for text such as "300dpi" as well as for an empty value. Both ends of the range,
    // 72 and 1200, are accepted.
    page.dpi = run.value(QStringLiteral("dpi")).toInt(&ok);
    if (!ok || page.dpi < 72 || page.dpi > 1200) {
        *status = run.usage(QStringLiteral("the resolution is a number from 72 to 1200"));
        return std::nullopt;
    }
    if (run.isSet(QStringLiteral("paper"))) {
        const QString wanted = run.value(QStringLiteral("paper"));
        // Tries Qt's page size ids in turn and stops as soon as one fits. Either Qt's key or its
        // readable name will do, whatever the letter case, so "a4" finds A4.
        for (int id = 0; id <= int(QPageSize::LastPageSize) && !page.size; ++id) {
            const auto pageId = QPageSize::PageSizeId(id);
            if (QPageSize::key(pageId).compare(wanted, Qt::CaseInsensitive) == 0 ||
                QPageSize::name(pageId).compare(wanted, Qt::CaseInsensitive) == 0)
                page.size = QPageSize(pageId);
        }
        // Still empty after the loop means that no id matched; going on would silently print on
        // the default paper.
        if (!page.size) {
            *status = run.usage(QStringLiteral("unknown paper size '%1'").arg(wanted));
            return std::nullopt;
        }
    }
    page.landscape = run.isSet(QStringLiteral("landscape"));
    return page;
}

// Works out the mode that an ordinary newly created file would get: with a umask of 022, 0666
// becomes 0644, so the owner may read and write and others may read.
QFileDevice::Permissions permissionsOfANewFile() {
    // The umask can be read only by setting it, so it is set to 0 and put back at once; any file
    // created in between would get permissions that are too wide.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = 0666 & ~mask;
    QFileDevice::Permissions permissions;
    // Qt tells the owner from the current user, so each owner bit sets both flags. Execute bits
    // are left out because 0666 has none.
    const std::pair<mode_t, QFileDevice::Permissions> bits[] = {
        {S_IRUSR, QFileDevice::ReadOwner | QFileDevice::ReadUser},
        {S_IWUSR, QFileDevice::WriteOwner | QFileDevice::WriteUser},
        {S_IRGRP, QFileDevice::ReadGroup},
        {S_IWGRP, QFileDevice::WriteGroup},
        {S_IROTH, QFileDevice::ReadOther},
        {S_IWOTH, QFileDevice::WriteOther}};
    for (const auto &[bit, permission] : bits)
        if (mode & bit)
            permissions |= permission;
    return permissions;
}

// A PDF printout written beside its file and renamed into place when complete,
// so a failed job leaves what was there. The file gets the permissions a file
// the job created directly would have (those of the file it replaces, or the
// user's umask), not the temporary file's owner-only ones.
class PdfOutput {
public:
    // Reserves the temporary file by creating it, then lets the handle go; the printer later
    // writes to it by name. If it cannot be created, m_partial stays empty and isValid() tells the
    // caller.
    explicit PdfOutput(const QString &file) : m_file(file) {
        // The temporary file has to lie in the target's own folder, because rename works only
        // within one file system. Qt replaces the X's with characters that make the name unique.
        QTemporaryFile temp(QDir(QFileInfo(file).absolutePath()).filePath(QStringLiteral(".zorvprint-XXXXXX.pdf")));
        // temp is gone at the end of this constructor and would take the file with it; from here
        // on the destructor of PdfOutput does the removing.
        temp.setAutoRemove(false);
        if (!temp.open())
            return;
        m_partial = temp.fileName();
        const QFileInfo existing(file);
        // Set before printing, because the rename in commit() carries the permissions of the
        // temporary file over to the final name.
        temp.setPermissions(existing.exists() ? existing.permissions() : permissionsOfANewFile());
    }
    // Clears up after each early return in printToPdf: a printout that was not committed is
    // deleted. After a commit the name is empty and nothing is touched.
    ~PdfOutput() {
        if (!m_partial.isEmpty())
            QFile::remove(m_partial);
    }
    bool isValid() const { return !m_partial.isEmpty(); }
    const QString &partial() const { return m_partial; }
    bool commit() {
        // The C function replaces an existing target in one step, whereas QFile::rename refuses
        // when the target exists. On failure m_partial is kept, so the destructor still removes
        // the temporary file.
        if (std::rename(QFile::encodeName(m_partial).constData(), QFile::encodeName(m_file).constData()) != 0)
            return false;
        // Without this the destructor would go on treating the temporary file as its own.
        m_partial.clear();
        return true;
    }

private:
    // m_partial doubles as the state: a name while a temporary file is waiting, empty when none
    // was made or it has been moved into place.
    QString m_file, m_partial;
};

// Runs draw on a PDF printer set up from the options, and puts the file in
// place. draw returns the job's status; the file is kept whenever pages were
// drawn (as the window's printout is).
int printToPdf(JobRun &run, const PageChoice &page, const QString &file,
               const std::function<int(print::PrintSurface &)> &draw) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The page setup has to come before the paint rectangle is read and the surface is made, since
    // both depend on paper, orientation and resolution.
    page.applyTo(printer);
    PdfOutput output(file);
    if (!output.isValid())
        return run.fail(QStringLiteral("The printout could not be started."),
                        QStringLiteral("%1 cannot be written.").arg(file));
    // The printer writes to the temporary name; the user's file is not touched before commit().
    printer.setOutputFileName(output.partial());
    // The paint rectangle lies inside the margins, so its left and top are the margin widths in
    // pixels at the chosen resolution; the surface takes them as its offsets.
    const QRect paper = printer.pageLayout().paintRectPixels(printer.resolution());
    print::PrintSurface surface(printer, paper.left(), paper.top());
    if (!surface.isActive())
        return run.fail(QStringLiteral("The printout could not be started."), file);
    // The status is held back until the file is finished, so that a problem in writing it takes
    // precedence over what draw reported.
    const int status = draw(surface);
    // finish() has to complete the PDF before it is renamed. If it fails, commit() is not called
    // and the file that was there before stays.
    if (!surface.finish() || !output.commit())
        return run.fail(QStringLiteral("The printout could not be written."), file);
    // This may be a failure although the file is in place: a set without units leaves a PDF with
    // its heading and still ends with status 1.
    return status;
}

// The option checks come first and need no file. Then the player database is checked and opened,
// the set is looked up, and only then is the PDF begun, so a wrong name leaves an existing PDF
// alone.
int printSet(JobRun &run) {
    const QString db = run.argument(0), name = run.argument(1);
    if (!run.isSet(QStringLiteral("pdf")))
        return run.usage(QStringLiteral("say where the printout goes with --pdf FILE"));
    const bool battle = run.isSet(QStringLiteral("battle")), formation = run.isSet(QStringLiteral("formation"));
    if (battle && formation)
        return run.usage(QStringLiteral("--battle and --formation exclude each other"));
    if (formation && run.isSet(QStringLiteral("reports")))
        return run.usage(QStringLiteral("formation sets have no battle reports"));
    // readPageOptions sets this only when it returns nothing, and it is returned only in that
    // case.
    int status = Success;
    const std::optional<PageChoice> page = readPageOptions(run, &status);
    if (!page)
        return status;
    if (!run.checkPlayerDatabase(db))
        return Failure;
    store::Database player;
    if (!player.open(db, store::Database::OpenMode::ReadOnly))
        return run.fail(QStringLiteral("The set could not be read."), player.lastError().message);
    // Left empty when neither option was given, which makes SetByName search both kinds and report
    // a name that occurs in both.
    std::optional<SetKind> kind;
    if (battle || formation)
        kind = battle ? SetKind::Battle : SetKind::Formation;
    const std::optional<FoundSet> set = SetByName(run, player, name, kind);
    if (!set)
        return Failure;
    // Declared outside the branch because the drawing function below refers to it. It is opened
    // for formation sets alone, so a battle set prints without any catalog file.
    store::Database catalog;
    if (set->kind == SetKind::Formation) {
        const std::optional<QString> catalogFile = run.catalogFile();
        if (!catalogFile)
            return Failure;
        if (!catalog.open(*catalogFile, store::Database::OpenMode::ReadOnly))
            return run.fail(QStringLiteral("The catalog could not be opened."), catalog.lastError().message);
    }
    // The check near the top catches --reports only together with --formation. Without a kind the
    // name may turn out to be a formation set, and the reports are then simply switched off here.
    const print::SetPrintOptions options{run.isSet(QStringLiteral("tactics")),
                                         set->kind == SetKind::Battle && run.isSet(QStringLiteral("reports"))};
    // The function captures the local variables by reference, which holds because printToPdf calls
    // it before returning and does not keep it.
    return printToPdf(run, *page, run.value(QStringLiteral("pdf")), [&](print::PrintSurface &surface) {
        QStringList notes;
        const print::PrintOutcome outcome =
            set->kind == SetKind::Battle ? print::PrintBattleSet(player, set->id, options, surface)
                                         : print::PrintFormationSet(player, catalog, set->id, options, surface, &notes);
        // Missing entries are told but do not change the status, so such a printout still counts
        // as a success.
        if (!notes.isEmpty())
            run.note(QStringLiteral("Some entries of the set are gone and were printed as notes."), notes.join(u'\n'));
        if (outcome != print::PrintOutcome::Printed)
            return run.fail(QStringLiteral("The set has no units: only its heading was printed."));
        // The cast makes both returns an int; with the plain enum value the lambda's return type
        // could not be deduced.
        return int(Success);
    });
}

int printScenario(JobRun &run) {
    const QString db = run.argument(0), name = run.argument(1);
    const bool pdf = run.isSet(QStringLiteral("pdf")), jpeg = run.isSet(QStringLiteral("jpeg"));
    // Equal means that both or neither were given, so one test turns down both mistakes.
    if (pdf == jpeg)
        return run.usage(QStringLiteral("say where the printout goes with either --pdf FILE or --jpeg FOLDER"));
    int status = Success;
    const std::optional<PageChoice> page = readPageOptions(run, &status);
    if (!page)
        return status;
    if (!run.checkPlayerDatabase(db))
        return Failure;
    const std::optional<QString> catalogFile = run.catalogFile();
    if (!catalogFile)
        return Failure;
    // Unlike a battle set, a scenario needs both databases. If the player database fails to open,
    // the catalog is not tried; the two error texts are joined because either may hold the reason.
    store::Database player, catalog;
    if (!player.open(db, store::Database::OpenMode::ReadOnly) ||
        !catalog.open(*catalogFile, store::Database::OpenMode::ReadOnly))
        return run.fail(QStringLiteral("The scenario could not be read."),
                        player.lastError().message + catalog.lastError().message);
    const std::optional<qint64> id = ScenarioByName(run, player, name);
    if (!id)
        return Failure;
    const int unitMode = run.isSet(QStringLiteral("per-type")) ? print::OneEntryPerUnitType : print::OneRowPerUnit;
    const QImage compass = gui::Artwork::get(QStringLiteral("compass")).toImage();
    // Shared by the PDF and the page files: the drawing sees only a PrintSurface, and the code
    // after it decides where the pages go.
    const auto draw = [&](print::PrintSurface &surface) {
        if (print::PrintScenario(player, catalog, *id, unitMode, compass, surface) != print::PrintOutcome::Printed)
            return run.fail(QStringLiteral("The scenario could not be printed."));
        return int(Success);
    };
    if (pdf)
        return printToPdf(run, *page, run.value(QStringLiteral("pdf")), draw);

    // Page files: drawn at the page's full size, as the window's JPEG mode does.
    const QString folder = run.value(QStringLiteral("jpeg"));
    // The folder has to exist already; this job does not create it. Tested before any pages are
    // drawn.
    if (!QFileInfo(folder).isDir())
        return run.fail(QStringLiteral("There is no folder %1 for the scenario pages.").arg(folder));
    // This printer prints nothing. It turns paper, orientation and resolution into a page size in
    // pixels.
    QPrinter printer(QPrinter::HighResolution);
    page->applyTo(printer);
    // Read back from the printer instead of taken from the options, so that the pixel size and the
    // resolution given to the surface belong together.
    const int dpi = printer.resolution();
    const QSize pixels = printer.pageLayout().fullRectPixels(dpi).size();
    // A trial page, released at once. An image that cannot be allocated is null, and at four bytes
    // a pixel the size grows fast: twice the resolution needs four times the memory.
    if (QImage(pixels, QImage::Format_RGB32).isNull())
        return run.fail(QStringLiteral("Out of memory creating bitmap for fileprinting..."));
    // The full page is used with no margin offsets, unlike the PDF surface. The scenario's name
    // supplies the base of the file names.
    print::PrintSurface surface(pixels, dpi, folder, print::ScenarioPageBaseName(name));
    if (!surface.isActive())
        return run.fail(QStringLiteral("The printout could not be started."));
    const int drawn = draw(surface);
    // Called whatever draw returned, so a failure to write the pages is reported ahead of the
    // drawing status.
    if (!surface.finish())
        return run.fail(QStringLiteral("The scenario pages could not be written."), surface.rect().mError);
    return drawn;
}

// Collects the units and checks the card templates before the PDF is begun, so an empty collection
// or a template problem leaves an existing file as it was.
int printCards(JobRun &run) {
    const QString db = run.argument(0);
    if (!run.isSet(QStringLiteral("pdf")))
        return run.usage(QStringLiteral("say where the printout goes with --pdf FILE"));
    int status = Success;
    const std::optional<PageChoice> page = readPageOptions(run, &status);
    if (!page)
        return status;
    if (!run.checkPlayerDatabase(db))
        return Failure;
    store::Database player;
    if (!player.open(db, store::Database::OpenMode::ReadOnly))
        return run.fail(QStringLiteral("The collection could not be read."), player.lastError().message);
    // The same list serves the template check and the printing, so what was checked is what gets
    // drawn.
    const QList<print::ROZPrintUnit> units = print::ROZCardPrintList(player);
    if (units.isEmpty())
        return run.fail(QStringLiteral("The collection has no units, so there are no cards to print."));
    cards::ROZTemplates templates(run.extrasFolder());
    // The explanation is the folder that the templates were looked for in, which shows the user
    // where to put things right.
    if (const auto problem = print::CheckROZTemplates(units, templates); problem != cards::ROZCardProblem::None)
        return run.fail(cards::ROZCardMessage(problem), run.extrasFolder());
    // Drawing the cards reports no outcome of its own, so this part counts as a success; a failure
    // can still come from printToPdf when the file is started, finished or moved.
    return printToPdf(run, *page, run.value(QStringLiteral("pdf")), [&](print::PrintSurface &surface) {
        print::PrintROZCards(player, units, templates, surface);
        return int(Success);
    });
}

} // namespace

// The jobs are filled in by position, so the values have to follow the order of Job's fields:
// name, arguments, summary, description, options, run.
QList<Job> printJobs() {
    Job set{
        QStringLiteral("print-set"),
        {databaseArgument(), {QStringLiteral("NAME"), QStringLiteral("The set's name as its list shows it.")}},
        QStringLiteral("Prints a battle set or a formation set into a PDF file."),
        QStringLiteral("Prints the battle set or formation set named NAME of the player database DB into a PDF "
                       "file, as the set lists' print buttons do."),
        {pdfOption(), QCommandLineOption(QStringLiteral("battle"), QStringLiteral("NAME is a battle set.")),
         QCommandLineOption(QStringLiteral("formation"), QStringLiteral("NAME is a formation set.")),
         QCommandLineOption(QStringLiteral("tactics"), QStringLiteral("Also prints the set's tactics.")),
         QCommandLineOption(QStringLiteral("reports"), QStringLiteral("Also prints the battle set's combat reports."))},
        printSet};
    // The page options are added after the job's own, and the catalog option last; readPageOptions
    // needs them on each job that calls it.
    set.options += pageOptions();
    set.options << catalogOption();

    Job scenario{
        QStringLiteral("print-scenario"),
        {databaseArgument(), {QStringLiteral("NAME"), QStringLiteral("The scenario's name as its list shows it.")}},
        QStringLiteral("Prints a scenario into a PDF file or JPEG page files."),
        QStringLiteral("Prints the scenario named NAME (its operation name) of the player database DB, as "
                       "the scenario list's print button does: into a PDF file, or into one JPEG file a "
                       "page (NAME_1.JPG, NAME_2.JPG ...) in a folder."),
        {pdfOption(),
         QCommandLineOption(QStringLiteral("jpeg"), QStringLiteral("The folder for JPEG page files."),
                            QStringLiteral("FOLDER")),
         QCommandLineOption(QStringLiteral("per-type"),
                            QStringLiteral("One entry per unit type, with a count, instead of one row per "
                                           "unit."))},
        printScenario};
    scenario.options += pageOptions();
    scenario.options << catalogOption();

    Job cards{QStringLiteral("print-cards"),
              {databaseArgument()},
              QStringLiteral("Prints the stat cards of every unit into a PDF file."),
              QStringLiteral("Prints the ROZ stat card of every unit of the player database DB, two a row, into a "
                             "PDF file, as \"Print ROZ Cards\" does."),
              {pdfOption()},
              printCards};
    // There is no catalog option here, because printCards works from the player database and the
    // templates folder alone.
    cards.options += pageOptions();
    return {set, scenario, cards};
}

} // namespace zorv::cli
