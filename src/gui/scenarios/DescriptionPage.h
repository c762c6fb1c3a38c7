#pragma once

#include <QWidget>

class QComboBox;
class QPlainTextEdit;

namespace zorv::scenarios {
struct ScenarioRecord;
}

namespace zorv::gui {

// The "Description" page: objective, historical outcome, set-up instructions,
// and who sets up and moves first.
class DescriptionPage : public QWidget {
    Q_OBJECT

public:
    explicit DescriptionPage(QWidget *parent = nullptr);

    void setFields(const scenarios::ScenarioRecord &s);
    void fields(scenarios::ScenarioRecord &s) const;

private:
    QPlainTextEdit *ObjectiveEdit;
    QPlainTextEdit *HistoricalEdit;
    QPlainTextEdit *SetupEdit;
    QComboBox *SetupOrderPopup;
    QComboBox *InitativePopup;
};

} // namespace zorv::gui
