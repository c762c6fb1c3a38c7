#pragma once

#include <QDate>
#include <QWidget>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSlider;

namespace zorv::scenarios {
struct ScenarioRecord;
}

namespace zorv::gui {

class DropImageWell;
class Interaction;

// The "Operation" page: campaign, operation name, date, location, turns,
// background, special rules and the scenario picture.
class OperationPage : public QWidget {
    Q_OBJECT

public:
    OperationPage(Interaction &interaction, QWidget *parent = nullptr);

    QDate date() const;
    // Fills the page's fields from a stored scenario (the picture as given).
    void setFields(const scenarios::ScenarioRecord &s, const QImage &picture);
    // Writes the page's fields into a scenario (not the picture).
    void fields(scenarios::ScenarioRecord &s) const;
    QImage picture() const;
    // Puts the focus into the field the validation names.
    void focusField(const QString &field);

signals:
    void dateChanged(const QDate &date);

private:
    void showDate(const QDate &date);

    QLineEdit *CampainEdit;
    QLineEdit *OpNameEdit;
    QLineEdit *LocationEdit;
    QDateEdit *ScenarioDater;
    QLabel *DateStat;
    QSlider *TurnSlide;
    QLabel *TurnVal;
    QPlainTextEdit *BackgroundEdit;
    QPlainTextEdit *RulesEdit;
    DropImageWell *ScenImageWell;
};

} // namespace zorv::gui
