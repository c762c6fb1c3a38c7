#pragma once

#include <QWidget>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace zorv::battlesets::BattleSetStore {
struct BattleReport;
}

namespace zorv::gui {

// The "Battle History" page of an edited battle set: a new after-battle report
// (date, opponent, comment) and the reports recorded so far.
class BattleHistoryPage : public QWidget {
    Q_OBJECT

public:
    explicit BattleHistoryPage(QWidget *parent = nullptr);

    void showReports(const QList<battlesets::BattleSetStore::BattleReport> &reports);
    void clearEntry();

    QDateEdit *GameDate;
    QLineEdit *OpName;
    QPlainTextEdit *GameComment;
    QPushButton *SaveBattleReportButton;
    QTreeWidget *ReportList;
};

} // namespace zorv::gui
