#pragma once

#include "export/WebExport.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QGridLayout;
class QLabel;
class QProgressBar;
class QPushButton;

namespace zorv {
class BackgroundJob;
}

namespace zorv::gui {

class Interaction;

// The sheet of the web page export: ten boxes for what the page shows, a
// progress bar and Cancel. "Start Export" runs the export on a worker thread
// (with its own database connections); Cancel asks it to stop and the sheet
// closes once it has, leaving whatever was under the folder's name untouched.
// A finished page is opened in the user's browser.
class WebExportSheet : public QDialog {
    Q_OBJECT
public:
    enum Mode { CollectionMode = 1, TradingListMode = 2 };

    WebExportSheet(const QString &folder, Mode mode, const QString &playerFile, const QString &catalogFile,
                   Interaction &interaction, QWidget *parent = nullptr);
    ~WebExportSheet() override;

    // The ticked boxes as the option string ("0;1;2;6;8;9;").
    QString optionString() const;
    bool isRunning() const;

    void StartFullExportThread(const QString &options);
    void StartTradeExportThread(const QString &options);
    void CancelExportOperation();

    // The outcome of the last run, once it has finished.
    const webexport::WebExportResult &result() const { return mResult; }

protected:
    // Escape and the close box cancel like the Cancel button.
    void reject() override;

private:
    void SetupForTradingList();
    void StartExportButton_Action();
    void start(webexport::WebExportResult (*run)(const webexport::WebExportRequest &, JobControl &),
               const QString &options);
    void jobFinished();
    void ThreadDone();
    void ThreadError();

    QString mFolder;
    Mode mMode;
    QString mPlayerFile, mCatalogFile;
    Interaction &mInteraction;
    BackgroundJob *mJob;
    webexport::WebExportResult mResult;

    QLabel *expstat;
    std::array<QCheckBox *, 10> WCheck{};
    QGridLayout *mBoxes = nullptr;
    QProgressBar *ProgBar;
    QPushButton *IchangedMyMindButton, *StartExportButton;
};

} // namespace zorv::gui
