#pragma once

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

namespace zorv::gui {

class MilTab;

// A MilTab as a page tab list whose children are its tabs.
class MilTabAccessible : public QAccessibleWidget {
public:
    explicit MilTabAccessible(MilTab *strip);
    ~MilTabAccessible() override;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

private:
    MilTab *strip() const;

    mutable QHash<int, QAccessible::Id> mTabIds;
};

// One tab of a MilTab: named by its caption, selected when it is the strip's
// selected tab, and pressed like a click on it.
class MilTabPageAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MilTabPageAccessible(MilTab *strip, int index) : mStrip(strip), mIndex(index) {}

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<MilTab> mStrip;
    int mIndex;
};

} // namespace zorv::gui
