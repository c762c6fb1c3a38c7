#pragma once

#include <QObject>

class QTreeView;

namespace zorv::gui {

// Keeps the last column of a two-column list at a share of the list's width
// (the first column takes the rest) whenever the list is resized.
class ColumnShare : public QObject {
    Q_OBJECT

public:
    ColumnShare(QTreeView *view, double lastShare);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void apply();

    QTreeView *mView;
    double mShare;
};

} // namespace zorv::gui
