#pragma once

#include "export/TextExporter.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace zorv::gui {

// Asks which columns the text export writes and with which separator. Its
// choices are read after it has closed; nothing is remembered between exports.
class TextOutSheet : public QDialog {
    Q_OBJECT
public:
    explicit TextOutSheet(QWidget *parent = nullptr);

    // Shows the sheet modally over its parent; true when the user cancelled.
    bool AskUserSaidNo();

    const TextExporter::ColumnOptions &columnOptions() const { return mColumns; }
    int separatorChoice() const { return mSeparator; }

protected:
    // Escape answers like "Cancel".
    void reject() override;

private:
    void PrintItButton_Action();
    void IGregret_Action();

    bool mCancel = false;
    TextExporter::ColumnOptions mColumns{};
    int mSeparator = 0;

    QLabel *StaticText1, *StaticText2;
    std::array<QCheckBox *, TextExporter::ColumnCount> CCheck{};
    QComboBox *SepPopup;
    QPushButton *PrintItButton, *IGregret;
};

} // namespace zorv::gui
