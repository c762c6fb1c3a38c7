#pragma once

#include "common/BackgroundJob.h"
#include "exchange/ScenarioExchange.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace zorv::gui {

class PlayerDBWindow;

// The progress sheet over the main window while a scenario is written to or
// read from an exchange file. The work runs on a worker thread with its own
// connections (XMLOutThread / XMLInThread); the sheet shows its progress and
// offers Cancel, and closes itself when the work has ended.
class ScenarioExportSheet : public QDialog {
    Q_OBJECT

public:
    // Export of the scenario sid to file.
    ScenarioExportSheet(const QString &file, PlayerDBWindow &par, qint64 sid);
    // Import of file as a new scenario.
    ScenarioExportSheet(const QString &file, PlayerDBWindow &par);

    // Runs the sheet modally over the main window until the work has ended.
    void run();

    bool isImport() const { return mSid == 0; }
    const exchange::ScenarioExchange::ExportResult &exportResult() const { return mExportResult; }
    const exchange::ScenarioExchange::ImportResult &importResult() const { return mImportResult; }

    QLabel *InfoText = nullptr;
    QProgressBar *PBar = nullptr;
    QPushButton *CancelButton = nullptr;

protected:
    // Escape (or closing the sheet) asks the work to stop, like Cancel; the
    // sheet closes once the work has ended.
    void reject() override;

private:
    void buildSheet(const QString &info);
    void StepBar(qint64 done, qint64 total);
    void ExportDone();
    void ImportDone();

    PlayerDBWindow &mPar;
    QString mFile;
    QString mDB;      // the player database file; the work opens its own connection
    QString mCatalog; // the catalog file
    qint64 mSid = 0;
    BackgroundJob mJob;
    QTimer *ExportTimer = nullptr;
    QTimer *ImportTimer = nullptr;
    exchange::ScenarioExchange::ExportResult mExportResult;
    exchange::ScenarioExchange::ImportResult mImportResult;
};

} // namespace zorv::gui
