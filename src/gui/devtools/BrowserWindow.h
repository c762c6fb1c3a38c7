#pragma once

#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;

namespace zorv::store {
class Database;
}
namespace zorv::devtools {
class QueryFetcher;
class QueryResultModel;
} // namespace zorv::devtools

namespace zorv::gui {

class ElidedLabel;

// A developer window on one database: its tables with their CREATE
// statements, and a line to run SQL on it with a history of what was run.
class BrowserWindow : public QWidget {
    Q_OBJECT

public:
    explicit BrowserWindow(QWidget *parent = nullptr);
    ~BrowserWindow() override;

    // Opens a new browser on the same file as db, with a connection of its
    // own, so the window may outlive the one it was opened from. A database
    // without a file (or one that cannot be opened again) is browsed on db
    // itself, which must then stay open while the window lives. The window
    // deletes itself when closed.
    static BrowserWindow *showFor(store::Database &db);

    // Works on db (not owned, never closed here): lists its tables and titles
    // the window with the file's name.
    void setDatabase(store::Database &db);
    // Opens and owns a connection to the file. False when it cannot be opened.
    bool openDatabase(const QString &path);
    store::Database *database() const { return mDB; }

    // Runs the text of SqlField and shows the outcome. A query's rows come in
    // batches; the first batch is read at once, the rest between turns of the
    // event loop, so a large table does not freeze the window.
    void RunSqlQuery();
    bool isFetching() const;

    static constexpr int RowsPerBatch = 200;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void runTablesQuery();
    void fetchBatch();
    void stopFetching();
    void setStatus(const QString &text, const QColor &colour);
    void GoButton_Action();
    void SQLPop_Change(int index);
    void TabPanel1_Change(int page);
    void TablesListBox_Change();

    std::unique_ptr<store::Database> mOwned;
    store::Database *mDB = nullptr;
    devtools::QueryResultModel *mTables;
    devtools::QueryResultModel *mData;
    std::unique_ptr<devtools::QueryFetcher> mFetcher;
    QTimer *mFetchTimer;

    QTabWidget *TabPanel1;
    QTableView *TablesListBox;
    QPlainTextEdit *SchemaField;
    QLineEdit *SqlField;
    QPushButton *GoButton;
    QComboBox *SQLPop;
    QPushButton *PushButton1;
    ElidedLabel *StatusText;
    QTableView *DataListBox;
};

} // namespace zorv::gui
