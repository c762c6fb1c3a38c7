/*
 * Small helpers that give the builder's pages the same buttons, labels, lists, totals boxes and
 * year choice. Besides the look they set object names and, for most widgets, accessible texts, so
 * a total or a refusal is readable without seeing the colour. fillYears must run before
 * chooseYear, which works out an index from the order of the entries.
 */
#include "BuilderWidgets.h"

#include "widgets/ElidedLabel.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

#include <algorithm>

namespace zorv::gui::BuilderWidgets {

namespace {
// fillYears and chooseYear both count from this year, so the position of an entry is its year
// minus FirstYear.
constexpr int FirstYear = 1939;
constexpr int LastYear = 1945;
} // namespace

QPushButton *button(QWidget *parent, const char *name, const QString &caption) {
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QLabel *label(QWidget *parent, const char *name, const QString &text, QWidget *buddy) {
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    if (buddy) {
        l->setBuddy(buddy);
        // The buddy is named after the label without its punctuation: "&Name:" becomes "Name". A
        // copy is edited because remove() changes the string it is called on.
        buddy->setAccessibleName(QString(text).remove(QLatin1Char(':')).remove(QLatin1Char('&')).trimmed());
    }
    return l;
}

void setUpList(QTreeView *list, const char *name, const QString &accessibleName) {
    list->setObjectName(QLatin1String(name));
    list->setAccessibleName(accessibleName);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont courier(QStringLiteral("Courier"), 11);
    // Asks for another typewriter face where Courier is not installed, so the text columns still
    // line up.
    courier.setStyleHint(QFont::TypeWriter);
    list->setFont(courier);
    list->header()->setStretchLastSection(false);
}

QFrame *totalsBox(QWidget *parent, const char *name) {
    auto *box = new QFrame(parent);
    box->setObjectName(QLatin1String(name));
    box->setFrameShape(QFrame::StyledPanel);
    // Without this a child frame would not paint its Window colour, and paintBox would have no
    // visible effect.
    box->setAutoFillBackground(true);
    paintBox(box, BoxNormal);
    return box;
}

void paintBox(QFrame *box, const QColor &colour) {
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, colour);
    box->setPalette(pal);
}

QColor boxColour(const QFrame *box) {
    return box->palette().color(QPalette::Window);
}

void showTotal(QLabel *value, const QString &caption, int total) {
    value->setText(QString::number(total));
    value->setAccessibleName(caption + QStringLiteral(": ") + value->text());
}

// A call with refused false also takes back the tooltip and description of an earlier refusal.
void markRefusal(QFrame *box, QLabel *value, bool refused, const QString &why) {
    paintBox(box, refused ? BoxRefused : BoxNormal);
    box->setToolTip(refused ? why : QString());
    value->setAccessibleDescription(refused ? why : QString());
}

ElidedLabel *refusalLine(QWidget *parent, const char *name) {
    auto *line = new ElidedLabel(parent);
    line->setObjectName(QLatin1String(name));
    return line;
}

// With a points limit of 100 and nothing added: "Not added: the points limit (100) would be
// passed." With 3 added: "3 added; the points limit (100) stopped the rest."
QString refusalText(bool pointsLimit, int limit, int added) {
    const QString which =
        (pointsLimit ? QStringLiteral("the points limit (%1)") : QStringLiteral("the units limit (%1)")).arg(limit);
    if (added <= 0)
        return QStringLiteral("Not added: %1 would be passed.").arg(which);
    return QStringLiteral("%1 added; %2 stopped the rest.").arg(added).arg(which);
}

void fillYears(QComboBox *popup) {
    popup->clear();
    for (int year = FirstYear; year <= LastYear; ++year)
        popup->addItem(QString::number(year), year);
    // The last year is preselected.
    popup->setCurrentIndex(popup->count() - 1);
}

void chooseYear(QComboBox *popup, int year) {
    // Years outside the range go to the nearest end: 1950 is clamped to 1945 and gives index 6,
    // 1930 gives index 0.
    popup->setCurrentIndex(std::clamp(year, FirstYear, LastYear) - FirstYear);
}

} // namespace zorv::gui::BuilderWidgets
