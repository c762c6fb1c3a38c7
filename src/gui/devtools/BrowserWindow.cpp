/*
 * Provides a window for looking into a database: one tab lists the tables with their definitions,
 * the other runs typed SQL and shows the rows. RunSqlQuery hands text that counts as a query to a
 * QueryFetcher, which fetchBatch drains in portions between turns of the event loop, and runs
 * other statements in one go. mFetcher is set while a query is being read and empty otherwise. The
 * connection in mDB is either the window's own, held by mOwned, or borrowed from the caller.
 */
#include "BrowserWindow.h"

#include "common/ListRoles.h"
#include "devtools/QueryFetcher.h"
#include "devtools/QueryResultModel.h"
#include "devtools/SqlConsole.h"
#include "store/Database.h"
#include "widgets/ElidedLabel.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace zorv::gui {

namespace {

const QColor ErrorColour(0xFF0000);
const QColor SuccessColour(0x288F38);
const QString Waiting = QStringLiteral("Waiting...");
constexpr int HistoryTextLength = 20;

QTableView *listView(QWidget *parent, const char *name, QAbstractItemModel *model) {
    auto *view = new QTableView(parent);
    view->setObjectName(QLatin1String(name));
    view->setModel(model);
    view->verticalHeader()->hide();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    return view;
}

} // namespace

BrowserWindow::BrowserWindow(QWidget *parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("BrowserWindow"));
    setWindowTitle(QStringLiteral("Untitled"));
    mTables = new devtools::QueryResultModel(this);
    mData = new devtools::QueryResultModel(this);
    mFetchTimer = new QTimer(this);
    // A zero, single-shot timer fires once the event loop has dealt with what is pending;
    // fetchBatch starts it anew for each further batch.
    mFetchTimer->setInterval(0);
    mFetchTimer->setSingleShot(true);
    connect(mFetchTimer, &QTimer::timeout, this, &BrowserWindow::fetchBatch);

    TabPanel1 = new QTabWidget(this);
    TabPanel1->setObjectName(QStringLiteral("TabPanel1"));

    // Tables: the name column fills the list; the CREATE text rides along hidden.
    auto *tablesPage = new QWidget;
    TablesListBox = listView(tablesPage, "TablesListBox", mTables);
    TablesListBox->horizontalHeader()->setStretchLastSection(true);
    SchemaField = new QPlainTextEdit(tablesPage);
    SchemaField->setObjectName(QStringLiteral("SchemaField"));
    SchemaField->setReadOnly(true);
    auto *tablesLayout = new QVBoxLayout(tablesPage);
    tablesLayout->addWidget(TablesListBox, 1);
    tablesLayout->addWidget(SchemaField, 1);
    // This must remain page 0, because TabPanel1_Change tells the tabs apart by index.
    // currentChanged is connected further down, so adding the first tab does not run the tables
    // query.
    TabPanel1->addTab(tablesPage, QStringLiteral("Tables"));

    auto *sqlPage = new QWidget;
    SqlField = new QLineEdit(sqlPage);
    SqlField->setObjectName(QStringLiteral("SqlField"));
    SqlField->installEventFilter(this);
    GoButton = new QPushButton(QStringLiteral("Go"), sqlPage);
    GoButton->setObjectName(QStringLiteral("GoButton"));
    SQLPop = new QComboBox(sqlPage);
    SQLPop->setObjectName(QStringLiteral("SQLPop"));
    SQLPop->setMinimumContentsLength(HistoryTextLength);
    PushButton1 = new QPushButton(QStringLiteral("Clear"), sqlPage);
    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    // A long error message is cut to the window's width (whole in its tooltip)
    // rather than pushing the window, and "Go" with it, off the screen.
    StatusText = new ElidedLabel(sqlPage);
    StatusText->setObjectName(QStringLiteral("StatusText"));
    setStatus(Waiting, Qt::black);
    DataListBox = listView(sqlPage, "DataListBox", mData);
    DataListBox->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    auto *entry = new QHBoxLayout;
    entry->addWidget(SqlField, 1);
    entry->addWidget(GoButton);
    auto *tools = new QHBoxLayout;
    tools->addWidget(SQLPop);
    tools->addWidget(PushButton1);
    tools->addWidget(StatusText, 1);
    auto *sqlLayout = new QVBoxLayout(sqlPage);
    sqlLayout->addLayout(entry);
    sqlLayout->addLayout(tools);
    sqlLayout->addWidget(DataListBox, 1);
    TabPanel1->addTab(sqlPage, QStringLiteral("SQL"));

    // Nothing here has a visible caption of its own; name it for screen readers.
    TabPanel1->setAccessibleName(QStringLiteral("Browser pages"));
    TablesListBox->setAccessibleName(QStringLiteral("Tables"));
    SchemaField->setAccessibleName(QStringLiteral("Table definition"));
    SqlField->setAccessibleName(QStringLiteral("SQL statement"));
    SQLPop->setAccessibleName(QStringLiteral("Statement history"));
    DataListBox->setAccessibleName(QStringLiteral("Query results"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TabPanel1);
    resize(500, 400);

    connect(GoButton, &QPushButton::clicked, this, &BrowserWindow::GoButton_Action);
    connect(PushButton1, &QPushButton::clicked, SqlField, &QLineEdit::clear);
    connect(SQLPop, &QComboBox::activated, this, &BrowserWindow::SQLPop_Change);
    connect(TabPanel1, &QTabWidget::currentChanged, this, &BrowserWindow::TabPanel1_Change);
    connect(TablesListBox->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &BrowserWindow::TablesListBox_Change);
    // A model reset clears the selection without selectionChanged, so without this connection
    // SchemaField would keep the definition of a table that is no longer selected.
    connect(mTables, &QAbstractItemModel::modelReset, this, &BrowserWindow::TablesListBox_Change);
}

BrowserWindow::~BrowserWindow() {
    // The fetcher's statement belongs to the connection: finish it first.
    mFetcher.reset();
}

// Prefers a second connection to the same file and falls back to the caller's db when that has no
// path or cannot be opened again; db then has to outlive the window. The window deletes itself on
// closing, so the returned pointer is valid until then.
BrowserWindow *BrowserWindow::showFor(store::Database &db) {
    auto *window = new BrowserWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (db.path().isEmpty() || !window->openDatabase(db.path()))
        window->setDatabase(db);
    window->show();
    return window;
}

void BrowserWindow::setDatabase(store::Database &db) {
    stopFetching();
    // openDatabase passes the window's own connection in here, so mOwned is released only when db
    // is a different object.
    if (mOwned && mOwned.get() != &db)
        mOwned.reset();
    mDB = &db;
    mData->clear();
    runTablesQuery();
    if (!db.path().isEmpty())
        setWindowTitle(QFileInfo(db.path()).fileName());
}

// A failed open leaves the window on the database it had, because mOwned is replaced only after
// open has succeeded.
bool BrowserWindow::openDatabase(const QString &path) {
    auto db = std::make_unique<store::Database>();
    if (!db->open(path))
        return false;
    mOwned = std::move(db);
    setDatabase(*mOwned);
    return true;
}

void BrowserWindow::runTablesQuery() {
    if (!mDB) {
        mTables->clear();
        return;
    }
    const devtools::SqlOutcome tables = devtools::runQuery(*mDB, QString::fromLatin1(devtools::TablesQueryText));
    // The list keeps its two columns even when there is no table yet.
    mTables->setResult({QStringLiteral("name"), QStringLiteral("sql")}, tables.rows);
    // Column 1 carries the CREATE text that TablesListBox_Change reads. It is hidden after
    // setResult, when the column exists.
    TablesListBox->setColumnHidden(1, true);
}

void BrowserWindow::setStatus(const QString &text, const QColor &colour) {
    QPalette pal = StatusText->palette();
    pal.setColor(QPalette::WindowText, colour);
    StatusText->setPalette(pal);
    StatusText->setText(text);
}

// Records the statement before running it, so failed ones can be recalled too. The box shows 20
// characters and the role keeps the whole text: "SELECT name FROM units WHERE id = 1" is listed as
// "SELECT name FROM uni".
void BrowserWindow::GoButton_Action() {
    const QString text = SqlField->text();
    SQLPop->addItem(text.left(HistoryTextLength));
    SQLPop->setItemData(SQLPop->count() - 1, text, zorv::TagRole);
    RunSqlQuery();
}

void BrowserWindow::RunSqlQuery() {
    stopFetching();
    if (!mDB) {
        setStatus(QStringLiteral("Error: no database"), ErrorColour);
        return;
    }
    const QString text = SqlField->text();
    if (devtools::isQueryText(text)) {
        // fetchBatch takes a model without columns as the sign of a first batch, so the new
        // headings depend on this clearing.
        mData->clear();
        setStatus(Waiting, Qt::black);
        mFetcher = std::make_unique<devtools::QueryFetcher>(*mDB, text);
        fetchBatch();
        return;
    }
    // mData is not cleared on this branch, so the rows of the last query stay visible under the
    // new status.
    const devtools::SqlOutcome outcome = devtools::RunSqlQuery(*mDB, text);
    setStatus(outcome.statusText(), outcome.ok ? SuccessColour : ErrorColour);
}

bool BrowserWindow::isFetching() const {
    return mFetcher != nullptr;
}

// Shows the first rows through setResult, which brings the column names, and adds later ones with
// appendRows. Column widths are fitted to the first batch alone. A query that yields no rows sets
// no columns and ends with "Success!" over an empty list.
void BrowserWindow::fetchBatch() {
    if (!mFetcher)
        return;
    const bool first = mData->columnCount() == 0;
    const QList<QStringList> rows = mFetcher->fetch(RowsPerBatch);
    if (!rows.isEmpty()) {
        if (first) {
            mData->setResult(mFetcher->columns(), rows);
            DataListBox->resizeColumnsToContents();
        } else {
            mData->appendRows(rows);
        }
    }
    if (!mFetcher->atEnd()) {
        mFetchTimer->start(); // the interface runs before the next batch
        return;
    }
    if (mFetcher->ok()) {
        setStatus(QStringLiteral("Success!"), SuccessColour);
    } else {
        // Rows from batches before the error are removed, so a partial result is not taken for a
        // whole one. The message is read before stopFetching destroys the fetcher.
        mData->clear();
        setStatus(QStringLiteral("Error: ") + mFetcher->errorMessage(), ErrorColour);
    }
    stopFetching();
}

void BrowserWindow::stopFetching() {
    mFetchTimer->stop();
    mFetcher.reset();
}

void BrowserWindow::SQLPop_Change(int index) {
    if (index >= 0)
        SqlField->setText(SQLPop->itemData(index, zorv::TagRole).toString());
}

// Going back to the tables reads the list again, so tables created or dropped on the SQL page show
// up.
void BrowserWindow::TabPanel1_Change(int page) {
    if (page == 0)
        runTablesQuery();
    else
        SqlField->setFocus();
}

void BrowserWindow::TablesListBox_Change() {
    const QModelIndexList rows = TablesListBox->selectionModel()->selectedRows(1);
    SchemaField->setPlainText(rows.isEmpty() ? QString() : rows.first().data().toString());
}

// A key press in SqlField puts the status back to "Waiting...". Return and Enter then press Go;
// because the status is set first, the one from the run stands. Returning true keeps the key from
// the field itself.
bool BrowserWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == SqlField && event->type() == QEvent::KeyPress) {
        setStatus(Waiting, Qt::black);
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            GoButton->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zorv::gui
