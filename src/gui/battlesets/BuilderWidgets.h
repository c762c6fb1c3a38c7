#pragma once

#include <QColor>
#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTreeView;
class QWidget;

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

// The year pop-up: "1939" to "1945", 1945 chosen.
void fillYears(QComboBox *popup);
// Chooses the entry nearest to a year (the year itself when offered).
void chooseYear(QComboBox *popup, int year);

} // namespace zorv::gui::BuilderWidgets
