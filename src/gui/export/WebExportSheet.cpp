/*
 * Lets the user tick the options of a web page export, then runs that export in a background job
 * and shows its progress in the same dialog. The ticks travel as a tag string from optionString()
 * through the start methods into a request the worker owns. Cancel closes the dialog when nothing
 * is running and otherwise only asks the job to stop. When the job ends, jobFinished() reads
 * mResult and opens the page, reports the error or just closes.
 */
#include "WebExportSheet.h"

#include "app/Interaction.h"
#include "common/BackgroundJob.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <climits>

namespace zorv::gui {

using webexport::WebExportResult;
using Status = WebExportResult::Status;

namespace {

// The index is cast to WebExportOptions::Option when ticks are set and read, so the captions must
// stay in the order of that enum. SetupForTradingList() also picks boxes by these numbers.
const char *const Captions[] = {
    "Show number of pieces", "Show availability",  "Show your info on page", "Only Export Figures for sale",
    "Show for sale",         "Show your pricetag", "Show army totals",       "Show personal unit ranking",
    "Show units/type",       "Show unit costs"};

} // namespace

WebExportSheet::WebExportSheet(const QString &folder, Mode mode, const QString &playerFile, const QString &catalogFile,
                               Interaction &interaction, QWidget *parent)
    : QDialog(parent), mFolder(folder), mMode(mode), mPlayerFile(playerFile), mCatalogFile(catalogFile),
      mInteraction(interaction), mJob(new BackgroundJob(this)) {
    setObjectName(QStringLiteral("WebExportSheet"));
    setWindowTitle(QStringLiteral("Exporting"));
    setWindowModality(Qt::WindowModal);

    expstat = new QLabel(QStringLiteral("Exporting Webpage"), this);
    expstat->setObjectName(QStringLiteral("expstat"));

    auto *boxes = mBoxes = new QGridLayout;
    const WebExportOptions ticked = WebExportOptions::defaults();
    for (int i = 0; i < WebExportOptions::Count; ++i) {
        WCheck[size_t(i)] = new QCheckBox(QString::fromLatin1(Captions[i]), this);
        WCheck[size_t(i)]->setObjectName(QStringLiteral("WCheck%1").arg(i));
        WCheck[size_t(i)]->setChecked(ticked.has(WebExportOptions::Option(i)));
        // Fills downwards in columns of five: box 7 lands in row 2, column 1.
        boxes->addWidget(WCheck[size_t(i)], i % 5, i / 5);
    }
    // The unit count summary is part of the army totals.
    QCheckBox *totals = WCheck[WebExportOptions::ShowArmyTotals];
    // This only enables or disables the box. Its tick is left alone, and optionString() reads the
    // tick either way.
    connect(totals, &QCheckBox::toggled, WCheck[WebExportOptions::ShowUnitsPerType], &QWidget::setEnabled);

    ProgBar = new QProgressBar(this);
    ProgBar->setObjectName(QStringLiteral("ProgBar"));
    ProgBar->setAccessibleName(QStringLiteral("Export progress"));
    // Shows a busy indicator until the first progress report gives a total.
    ProgBar->setRange(0, 0);
    // Its room is kept while it is hidden, so showing it moves nothing (Cancel
    // stays under the pointer that pressed Start Export beside it).
    QSizePolicy keepRoom = ProgBar->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    ProgBar->setSizePolicy(keepRoom);
    ProgBar->hide();

    IchangedMyMindButton = new QPushButton(QStringLiteral("Cancel"), this);
    IchangedMyMindButton->setObjectName(QStringLiteral("IchangedMyMindButton"));
    IchangedMyMindButton->setAutoDefault(false);
    StartExportButton = new QPushButton(QStringLiteral("Start Export"), this);
    StartExportButton->setObjectName(QStringLiteral("StartExportButton"));
    StartExportButton->setDefault(true);
    connect(IchangedMyMindButton, &QPushButton::clicked, this, &WebExportSheet::CancelExportOperation);
    connect(StartExportButton, &QPushButton::clicked, this, &WebExportSheet::StartExportButton_Action);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(IchangedMyMindButton);
    buttons->addWidget(StartExportButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(expstat);
    layout->addLayout(boxes);
    layout->addWidget(ProgBar);
    layout->addLayout(buttons);

    connect(mJob, &BackgroundJob::progress, this, [this](qint64 done, qint64 total) {
        // Both numbers are capped separately, not scaled: a total of 3000000000 becomes
        // 2147483647, and smaller values pass unchanged.
        ProgBar->setRange(0, int(qMin<qint64>(total, INT_MAX)));
        ProgBar->setValue(int(qMin<qint64>(done, INT_MAX)));
    });
    connect(mJob, &BackgroundJob::finished, this, &WebExportSheet::jobFinished);

    // Must come after the boxes, their ticks and the grid exist, since it changes all of them.
    if (mode == TradingListMode)
        SetupForTradingList();
}

WebExportSheet::~WebExportSheet() = default;

void WebExportSheet::SetupForTradingList() {
    expstat->setText(QStringLiteral("Export Tradinglist"));
    // Hiding alone would not be enough, because optionString() reads hidden boxes too and would
    // pass on their default ticks.
    for (const int i : {0, 3, 4, 5, 6, 7, 8}) {
        WCheck[size_t(i)]->setChecked(false);
        WCheck[size_t(i)]->hide();
    }
    // The three boxes left stand in one column instead of the gaps of the ten.
    int row = 0;
    // Boxes 1, 2 and 9 move to rows 0, 1 and 2 of the first column; box 9 stood in row 4 of the
    // second. Each is taken out of the grid first so that its old cell does not keep it.
    for (const int i : {1, 2, 9}) {
        mBoxes->removeWidget(WCheck[size_t(i)]);
        mBoxes->addWidget(WCheck[size_t(i)], row++, 0);
    }
}

// Reads every box, whether visible, enabled or not. The string is turned back into options by
// fromTags() in start().
QString WebExportSheet::optionString() const {
    WebExportOptions options;
    for (int i = 0; i < WebExportOptions::Count; ++i)
        options.set(WebExportOptions::Option(i), WCheck[size_t(i)]->isChecked());
    return options.tags();
}

bool WebExportSheet::isRunning() const {
    return mJob->isRunning();
}

void WebExportSheet::StartExportButton_Action() {
    if (mMode == TradingListMode)
        StartTradeExportThread(optionString());
    else
        StartFullExportThread(optionString());
}

void WebExportSheet::StartFullExportThread(const QString &options) {
    start(&webexport::FullExportThread, options);
}

void WebExportSheet::StartTradeExportThread(const QString &options) {
    start(&webexport::TradeExportThread, options);
}

// Shared by both kinds of export, which differ only in the function passed as run.
void WebExportSheet::start(WebExportResult (*run)(const webexport::WebExportRequest &, JobControl &),
                           const QString &options) {
    // Tested before any widget changes, so a second call during a run has no effect.
    if (mJob->isRunning())
        return;
    StartExportButton->setEnabled(false);
    // The options have already been read into the string, so locking the boxes keeps the display
    // in step with what is being exported.
    for (QCheckBox *box : WCheck)
        box->setEnabled(false);
    ProgBar->show();
    IchangedMyMindButton->setEnabled(true);
    // The Start button that was pressed is now disabled, so the focus goes to Cancel and the
    // keyboard can still stop the work.
    IchangedMyMindButton->setFocus();
    // The lambda captures this request by value, so the worker does not read the sheet's path
    // members.
    const webexport::WebExportRequest request{mPlayerFile, mCatalogFile, mFolder, WebExportOptions::fromTags(options)};
    // The work writes only its own result; the sheet reads it after finished().
    mJob->start([this, run, request](JobControl &job) { mResult = run(request, job); });
}

// Serves the Cancel button directly and Escape through reject(). Before a start, or once the job
// is over, it simply closes the dialog.
void WebExportSheet::CancelExportOperation() {
    if (!mJob->isRunning()) {
        QDialog::reject();
        return;
    }
    // The worker stops at its next row and removes what it wrote; the sheet
    // closes when it has.
    mJob->cancel();
    IchangedMyMindButton->setEnabled(false);
    expstat->setText(QStringLiteral("Cancelling..."));
}

void WebExportSheet::reject() {
    CancelExportOperation();
}

// The final branch takes any status other than Done and Failed, such as a cancelled run, and
// closes without a message. It uses the base class because the override would go back into the
// cancel logic.
void WebExportSheet::jobFinished() {
    if (mResult.status == Status::Done)
        ThreadDone();
    else if (mResult.status == Status::Failed)
        ThreadError();
    else
        QDialog::reject();
}

void WebExportSheet::ThreadDone() {
    // The page is opened before accept() closes the sheet, using the index file named in the
    // result.
    mInteraction.openUrl(QUrl::fromLocalFile(mResult.indexFile));
    accept();
}

void WebExportSheet::ThreadError() {
    MessageRequest r;
    r.title = QStringLiteral("Webpage Export");
    r.message = QStringLiteral("The web page could not be made.");
    r.explanation = mResult.error;
    r.icon = MessageRequest::Icon::Warning;
    // The message is shown while the sheet is still open as its parent; the sheet closes only
    // afterwards.
    mInteraction.message(this, r);
    QDialog::reject();
}

} // namespace zorv::gui
