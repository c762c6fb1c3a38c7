#pragma once

#include <QColor>
#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTreeView;
class QWidget;

namespace zorv::gui {
class ElidedLabel;
}

// Small helpers shared by the battle set and formation set builders.
namespace zorv::gui::BuilderWidgets {

// The colours of the totals boxes: normal, and after an add a limit refused.
inline const QColor BoxNormal{0xF4, 0xFF, 0xDE};
inline const QColor BoxRefused{0xF3, 0x6D, 0x42};

QPushButton *button(QWidget *parent, const char *name, const QString &caption);
// A label; with a buddy, it names the buddy for screen readers and keyboard use.
QLabel *label(QWidget *parent, const char *name, const QString &text, QWidget *buddy = nullptr);
// A list of rows: whole rows selected, one at a time, no editing, Courier.
void setUpList(QTreeView *list, const char *name, const QString &accessibleName);
// A framed box whose background shows a limit's state.
QFrame *totalsBox(QWidget *parent, const char *name);
void paintBox(QFrame *box, const QColor &colour);
QColor boxColour(const QFrame *box);
// Shows a total and names it with its value for screen readers: "Army Value: 40".
void showTotal(QLabel *value, const QString &caption, int total);
// A totals box after an add: refused, it takes the refused colour and says why
// in its tool tip and in its value's description; otherwise it is set back.
void markRefusal(QFrame *box, QLabel *value, bool refused, const QString &why = {});
// The line that says why the last add was refused (empty until then); its
// text is what a screen reader reads.
ElidedLabel *refusalLine(QWidget *parent, const char *name);
// "Not added: the points limit (50) would be passed." when nothing was added,
// "2 added; the units limit (8) stopped the rest." when an add was cut short.
QString refusalText(bool pointsLimit, int limit, int added);

// The year pop-up: "1939" to "1945", 1945 chosen.
void fillYears(QComboBox *popup);
// Chooses the entry nearest to a year (the year itself when offered).
void chooseYear(QComboBox *popup, int year);

} // namespace zorv::gui::BuilderWidgets
