/*
 * Shows the snapshots of one database in a table and lets the user act on the chosen one. reload
 * fills the model and startChecks then summarizes the files in a background job, whose progress
 * signal brings finished summaries into the model through showChecked. Selection and model changes
 * both lead to updateButtons, which decides what may be clicked. A click need not wait for the
 * job: summaryNow works out a lacking summary on the spot before a restore or a copy goes ahead.
 */
#include "BackupsWindow.h"

#include "app/Interaction.h"
#include "common/BackgroundJob.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace zorv::gui {

BackupsWindow::BackupsWindow(Interaction &interaction, const QString &databaseFile, store::DatabaseKind kind,
                             Actions actions, QWidget *parent)
    : QWidget(parent, Qt::Window), m_ui(interaction), m_database(databaseFile), m_kind(kind),
      m_actions(std::move(actions)) {
    setObjectName(QStringLiteral("BackupsWindow"));
    // Closing deletes the window, so it must be created with new, and its owner must not use a
    // plain pointer to it afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Backups of %1").arg(QFileInfo(databaseFile).fileName()));

    auto *caption = new QLabel(QStringLiteral("Backups, newest first:"), this);
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("BackupList"));
    m_list->setAccessibleName(QStringLiteral("Backups"));
    m_list->setModel(&m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->verticalHeader()->hide();
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setWordWrap(false);
    caption->setBuddy(m_list);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("BackupStatus"));
    m_status->setWordWrap(true);

    m_restore = new QPushButton(QStringLiteral("Restore"), this);
    m_restore->setObjectName(QStringLiteral("RestoreButton"));
    m_restore->setToolTip(QStringLiteral("Replace the database by the chosen backup"));
    m_openCopy = new QPushButton(QStringLiteral("Open a Copy"), this);
    m_openCopy->setObjectName(QStringLiteral("OpenCopyButton"));
    m_openCopy->setToolTip(QStringLiteral("Look at the chosen backup in a window of its own, without changing it"));
    // An empty std::function converts to false, which hides the button for an owner that cannot
    // open copies.
    m_openCopy->setVisible(bool(m_actions.openCopy));
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("CloseButton"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_restore);
    buttons->addWidget(m_openCopy);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_status);
    layout->addLayout(buttons);
    resize(760, 360);

    connect(m_restore, &QPushButton::clicked, this, &BackupsWindow::restoreSelected);
    connect(m_openCopy, &QPushButton::clicked, this, &BackupsWindow::openSelectedCopy);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &BackupsWindow::updateButtons);
    // Whether a backup is sound is known only once its summary is in, so the buttons must follow
    // the model's data as well as the selection.
    connect(&m_model, &QAbstractItemModel::dataChanged, this, &BackupsWindow::updateButtons);
    auto *closeKey = new QShortcut(QKeySequence::Close, this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);
    // A plain QWidget, unlike a QDialog, does not close on Escape by itself.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    reload();
}

// Defined here, where BackgroundJob is a complete type; the header only forward-declares it, and
// the unique_ptr needs the full type to delete it.
BackupsWindow::~BackupsWindow() = default;

// The running check is cancelled and waited for before the model gets a new list, because its
// results belong to the old row numbers. The first row is selected afterwards, and updateButtons
// is called in any case, since an empty list has no selection to trigger it and the note still has
// to be shown.
void BackupsWindow::reload() {
    if (m_checks) {
        m_checks->cancel();
        m_checks->wait();
    }
    m_model.setSnapshots(store::SnapshotFolder(m_database).list());
    m_note = m_model.rowCount()
                 ? QString()
                 : QStringLiteral("There are no backups of %1 yet.").arg(QFileInfo(m_database).fileName());
    if (m_model.rowCount()) {
        m_list->selectRow(0);
        m_list->resizeColumnsToContents();
    }
    updateButtons();
    startChecks();
}

void BackupsWindow::startChecks() {
    QStringList files;
    for (int row = 0; row < m_model.rowCount(); ++row)
        files << m_model.snapshot(row).file;
    // Sized in full before the job starts, so the vector never grows and moves its elements while
    // one thread writes and the other reads.
    m_checked = std::make_shared<std::vector<store::SnapshotSummary>>(files.size());
    m_shown = 0;
    if (files.isEmpty())
        return;
    m_checks = std::make_unique<BackgroundJob>();
    // Connected before start so that no progress is missed. With this as the context object, a
    // signal sent from another thread runs the lambda in the window's thread, where the model and
    // widgets may be touched.
    connect(m_checks.get(), &BackgroundJob::progress, this, [this](qint64 done, qint64) { showChecked(done); });
    // The work holds its own reference: the window may reload (and drop its
    // list) while the last summary is being written.
    auto checked = m_checked;
    const QString database = m_database;
    const store::DatabaseKind kind = m_kind;
    // The lambda holds copies and not the window itself. Cancelling takes effect between two
    // files, so a summary already begun is still finished.
    m_checks->start([files, checked, database, kind](JobControl &control) {
        for (qsizetype i = 0; i < files.size() && !control.cancelled(); ++i) {
            (*checked)[i] = store::SummarizeSnapshot(files[i], kind, database);
            // Reports a count and not an index: after the file at i = 0 it sends 1, and
            // showChecked then fills row 0.
            control.progress(i + 1, files.size());
        }
    });
}

// Catches up from m_shown to done, so one call may cover several files: with m_shown at 1 and done
// at 3, rows 1 and 2 are handled and m_shown becomes 3. A call with a count already reached
// changes no summary. Rows that summaryNow has filled in the meantime are left as they are.
void BackupsWindow::showChecked(qint64 done) {
    if (!m_checked)
        return;
    for (; m_shown < done && m_shown < qint64(m_checked->size()); ++m_shown)
        if (!m_model.isSummarized(int(m_shown)))
            m_model.setSummary(int(m_shown), (*m_checked)[m_shown]);
    m_list->resizeColumnToContents(store::SnapshotListModel::Contents);
    m_list->resizeColumnToContents(store::SnapshotListModel::SinceThen);
}

void BackupsWindow::waitForChecks() {
    if (!m_checks)
        return;
    m_checks->wait();
    // Progress sent from the job's thread waits in this thread's event queue; handling the events
    // here lets showChecked run before the caller looks at the model.
    QCoreApplication::processEvents();
}

// Returns -1 when nothing is selected, which the callers test before they use the row.
int BackupsWindow::selectedRow() const {
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void BackupsWindow::updateButtons() {
    const int row = selectedRow();
    // A row without a summary does not count as damaged, so its buttons stay usable while the
    // check runs; the click then goes through summaryNow.
    const bool damaged = row >= 0 && m_model.isSummarized(row) && !m_model.summary(row).sound;
    m_restore->setEnabled(row >= 0 && !damaged && bool(m_actions.restore));
    m_openCopy->setEnabled(row >= 0 && !damaged);
    m_status->setText(damaged ? QStringLiteral("This backup is damaged and cannot be restored.") : m_note);
}

// Does the work in the calling thread, which blocks the window, hence the wait cursor. The
// reference comes from the model, so do not use it after reload has replaced the list.
const store::SnapshotSummary &BackupsWindow::summaryNow(int row) {
    if (!m_model.isSummarized(row)) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_model.setSummary(row, store::SummarizeSnapshot(m_model.snapshot(row).file, m_kind, m_database));
        QGuiApplication::restoreOverrideCursor();
    }
    return m_model.summary(row);
}

void BackupsWindow::restoreSelected() {
    const int row = selectedRow();
    if (row < 0 || !m_actions.restore)
        return;
    // The snapshot is copied and the date text taken now, because the reload at the end replaces
    // the rows they come from.
    const store::Snapshot snapshot = m_model.snapshot(row);
    const store::SnapshotSummary &summary = summaryNow(row);
    const QString taken = m_model.data(m_model.index(row, store::SnapshotListModel::Taken)).toString();
    if (!summary.sound) {
        m_ui.inform(this, QStringLiteral("The backup of %1 is damaged and cannot be restored.").arg(taken),
                    summary.problems.join(QLatin1Char('\n')), QStringLiteral("Restore Backup"));
        return;
    }
    const QString name = QFileInfo(m_database).fileName();
    // Passing all three values to one arg call fills the placeholders in a single pass, so a file
    // name that contains something like %2 is not replaced again.
    if (!m_ui.confirm(this, QStringLiteral("Restore Backup"),
                      QStringLiteral("Replace %1 by the backup of %2 (%3)?")
                          .arg(name, taken, store::SnapshotListModel::reasonText(snapshot.reason).toLower()),
                      QStringLiteral("What %1 holds now is kept as a backup first, so you can come back to it "
                                     "from this list.")
                          .arg(name),
                      QStringLiteral("Restore")))
        return;
    QString error;
    if (!m_actions.restore(snapshot.file, &error)) {
        m_ui.inform(this, QStringLiteral("%1 was not restored; it is as it was.").arg(name), error,
                    QStringLiteral("Restore Backup"));
        return;
    }
    reload();
    // Set after reload, which overwrites m_note, and then shown by updateButtons. If the newly
    // selected first row is known to be damaged, that warning is shown instead.
    m_note = QStringLiteral("%1 now holds the backup of %2.").arg(name, taken);
    updateButtons();
}

void BackupsWindow::openSelectedCopy() {
    const int row = selectedRow();
    if (row < 0 || !m_actions.openCopy)
        return;
    if (!summaryNow(row).sound) {
        // No message box here: the summary just worked out lets updateButtons disable the buttons
        // and say in the status line that the backup is damaged.
        updateButtons();
        return;
    }
    m_actions.openCopy(m_model.snapshot(row).file);
}

} // namespace zorv::gui
