#pragma once

#include "CatalogPage.h"
#include "catalog/SetFile.h"
#include "catalog/SetImport.h"

class QLabel;
class QPushButton;

namespace zorv::gui {

// Page 6 (no tab): what a set exchange file holds, before "Do Import" adds it
// to the catalog. The file is read once, on a worker thread; "Do Import" adds
// what was read, in one transaction on a worker thread's own connection.
class SetImportPage : public CatalogPage {
    Q_OBJECT

public:
    explicit SetImportPage(FigureWindow &window);

    // Reads the file; shows this page with its set, or says why it cannot.
    void ReadFile(const QString &file);
    void DoRealSetImport();
    void Cancel();
    void CatalogReplaced() override;

    // The message after "Do Import": what was added, and how many rows were not.
    static QString ImportSummary(const catalog::SetImport::Report &report);

    // The set found in the file (its name still encoded) and the file.
    qint64 mImpSetCount = 0, mImpSetID = 0, mImpSetNumber = 0;
    QString mImpSetName, mImpFile;

private:
    void fileRead(const QString &file, const catalog::SetFileRead &read);
    // Checks the set against the catalog and shows it; false when it cannot be imported.
    bool CheckSetExist();
    void reset();

    QLabel *ImpSetNameStat, *SetImpCountStat, *SetImpNumberStat;
    QPushButton *DoSetImpButton, *BevelButton13;
    std::optional<catalog::SetFileContents> mContents;
};

} // namespace zorv::gui
