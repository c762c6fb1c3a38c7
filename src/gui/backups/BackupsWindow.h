#pragma once

#include "store/SnapshotListModel.h"
#include "store/SnapshotSummary.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QTableView;

namespace zorv {
class BackgroundJob;
}

namespace zorv::gui {

class Interaction;

// Lists the snapshots of one database (when, why, how large, what they hold,
// what changed since, whether they are sound) and restores one or opens a copy
// of it. The window only reads the snapshots; what a restore does to the open
// database is its owner's business, passed in as actions.
class BackupsWindow : public QWidget {
    Q_OBJECT

public:
    struct Actions {
        // Replaces the database by the snapshot (the owner takes its
        // "before-restore" snapshot first). False with *error set when it was
        // refused or failed; the database is then as it was.
        std::function<bool(const QString &snapshot, QString *error)> restore;
        // Opens the snapshot read-only in a window of its own. Without it the
        // "Open a Copy" button is not shown.
        std::function<void(const QString &snapshot)> openCopy;
    };

    BackupsWindow(Interaction &interaction, const QString &databaseFile, store::DatabaseKind kind, Actions actions,
                  QWidget *parent = nullptr);
    ~BackupsWindow() override;

    // Reads the folder again and checks each snapshot in the background.
    void reload();
    // Blocks until the background check has ended; for tests.
    void waitForChecks();

private:
    void startChecks();
    void showChecked(qint64 done);
    void updateButtons();
    int selectedRow() const;
    // The summary of a row, worked out now when the background has not yet.
    const store::SnapshotSummary &summaryNow(int row);
    void restoreSelected();
    void openSelectedCopy();

    Interaction &m_ui;
    QString m_database;
    store::DatabaseKind m_kind;
    Actions m_actions;
    store::SnapshotListModel m_model;
    QTableView *m_list = nullptr;
    QLabel *m_status = nullptr;
    QString m_note; // what the status line says when the chosen backup is sound
    QPushButton *m_restore = nullptr;
    QPushButton *m_openCopy = nullptr;
    std::unique_ptr<BackgroundJob> m_checks;
    // Written by the background check, one element each, read here once its
    // progress says it is done.
    std::shared_ptr<std::vector<store::SnapshotSummary>> m_checked;
    qint64 m_shown = 0;
};

} // namespace zorv::gui
