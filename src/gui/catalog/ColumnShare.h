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
    // Compared, never called: the viewport goes before the view while the view
    // is destroyed, and its last events must not reach the half-destroyed view.
    QObject *mViewport;
    double mShare;
};

} // namespace zorv::gui
