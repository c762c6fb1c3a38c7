/*
 * Builds a page with a form for one battle report above a table of earlier ones. It keeps no
 * reports of its own: showReports displays the list its caller passes in, and clearEntry empties
 * the text fields for the next entry. The two do not depend on each other, so neither touches the
 * other's widgets.
 */
#include "BattleHistoryPage.h"

#include "BuilderWidgets.h"
#include "battlesets/BattleSetStore.h"
#include "widgets/FieldLimit.h"
#include "widgets/Latin1Mark.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace zorv::gui {

namespace W = BuilderWidgets;

BattleHistoryPage::BattleHistoryPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("BattleHistoryPage"));
    GameDate = new QDateEdit(QDate::currentDate(), this);
    GameDate->setObjectName(QStringLiteral("GameDate"));
    GameDate->setCalendarPopup(true);
    GameDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // Dates outside this range cannot be entered, so a report cannot lie in the future. The upper
    // end is read once, when the page is built.
    GameDate->setDateRange(QDate(2005, 9, 19), QDate::currentDate());
    OpName = Latin1Mark::attach(new QLineEdit(this));
    OpName->setObjectName(QStringLiteral("OpName"));
    FieldLimit::apply(OpName, 80);
    GameComment = Latin1Mark::attach(new QPlainTextEdit(this));
    GameComment->setObjectName(QStringLiteral("GameComment"));
    // Tab moves on to the next widget instead of putting a tab character into the comment, so the
    // form can be filled in from the keyboard.
    GameComment->setTabChangesFocus(true);
    SaveBattleReportButton = W::button(this, "SaveBattleReportButton", QStringLiteral("Save Battle Report"));
    auto *advice = W::label(this, "ReportAdvice",
                            QStringLiteral("After battle reports for a BattleSet is a good way to quickly save the "
                                           "goods and bads of this battleSet and its tactics, to later rewise the "
                                           "Battleplan.\n\nRemember, you can learn something from every battle, "
                                           "don't loose that chance."));
    advice->setWordWrap(true);
    ReportList = new QTreeWidget(this);
    ReportList->setObjectName(QStringLiteral("ReportList"));
    ReportList->setAccessibleName(QStringLiteral("Battle reports"));
    // The rows have no children, so the space for expand arrows is dropped and the tree looks like
    // a plain table.
    ReportList->setRootIsDecorated(false);
    ReportList->setHeaderLabels({QStringLiteral("Date"), QStringLiteral("Opponent"), QStringLiteral("Comment")});
    ReportList->header()->setStretchLastSection(true);

    auto *grid = new QGridLayout(this);
    grid->addWidget(W::label(this, "DateLabel", QStringLiteral("Date:"), GameDate), 0, 0);
    grid->addWidget(GameDate, 0, 1, Qt::AlignLeft);
    grid->addWidget(W::label(this, "OpponentLabel", QStringLiteral("Opponent:"), OpName), 1, 0);
    grid->addWidget(OpName, 1, 1);
    grid->addWidget(W::label(this, "CommentLabel", QStringLiteral("Game comment:"), GameComment), 2, 0, Qt::AlignTop);
    grid->addWidget(GameComment, 2, 1);
    grid->addWidget(advice, 3, 1);
    grid->addWidget(SaveBattleReportButton, 4, 1, Qt::AlignRight);
    grid->addWidget(W::label(this, "ReportsLabel", QStringLiteral("Reports:"), ReportList), 5, 0, Qt::AlignTop);
    grid->addWidget(ReportList, 5, 1);
    // Spare width goes to the column of fields and not to the labels. Rows 2 and 5, the comment
    // and the report list, share the spare height equally.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);
    grid->setRowStretch(5, 1);
}

// Replaces what is shown, so calling it again does not double the rows, and an empty list leaves
// the table empty. Reports appear in the order given. Line breaks in a comment become spaces to
// keep each report on one line: "Lost\nbadly" shows as "Lost badly". The replacement works on a
// copy, so the caller's report keeps its breaks.
void BattleHistoryPage::showReports(const QList<battlesets::BattleSetStore::BattleReport> &reports) {
    ReportList->clear();
    for (const auto &r : reports)
        ReportList->addTopLevelItem(
            new QTreeWidgetItem({r.date, r.opponent, QString(r.comment).replace(QLatin1Char('\n'), QLatin1Char(' '))}));
}

// The date is left as it was, so several reports for the same day can be entered one after
// another.
void BattleHistoryPage::clearEntry() {
    OpName->clear();
    GameComment->clear();
}

} // namespace zorv::gui
