#pragma once

#include <QTreeView>

namespace zorv::gui {

// A plain list of the scenario editor; it adds nothing to the toolkit's list but
// its name, so windows can find it by class.
class AVList : public QTreeView {
    Q_OBJECT

public:
    explicit AVList(QWidget *parent = nullptr) : QTreeView(parent) {
        setRootIsDecorated(false);
        setUniformRowHeights(true);
    }
};

} // namespace zorv::gui
