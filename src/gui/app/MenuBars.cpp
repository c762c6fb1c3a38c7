/*
 * Builds a main window's menu bar: File and Edit menus for both kinds, then Debug for MenuBar1 or
 * Tools otherwise. File commands are connected to the window or to the App object. Edit commands
 * carry only a slot name, which editFocused applies to the widget that has the focus when the item
 * is triggered.
 */
#include "MenuBars.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace zorv::gui::MenuBars {

namespace {

QAction *addItem(QMenu *menu, const char *name, const QString &text, const QKeySequence &shortcut = {}) {
    QAction *action = menu->addAction(text);
    action->setObjectName(QLatin1String(name));
    // Without a shortcut the action keeps Qt's defaults. With one, the key works anywhere in the
    // window the menu belongs to.
    if (!shortcut.isEmpty()) {
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
    }
    return action;
}

// Edit commands go to whichever text control has the focus.
void editFocused(const char *slot) {
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return;
    // Handled apart because the controls' own clear() slot would empty the whole text, while this
    // command removes just the selection. QLineEdit::del() with nothing selected would delete the
    // character after the cursor, hence the hasSelectedText test.
    if (qstrcmp(slot, "clear") == 0) {
        if (auto *line = qobject_cast<QLineEdit *>(focus); line && line->hasSelectedText())
            line->del();
        else if (auto *text = qobject_cast<QTextEdit *>(focus))
            text->textCursor().removeSelectedText();
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(focus))
            plain->textCursor().removeSelectedText();
        return;
    }
    // The slot is looked up by name at run time, so a misspelled name still compiles and then does
    // nothing but log a warning. The casts keep the call from reaching a slot of the same name on
    // another kind of widget.
    if (qobject_cast<QLineEdit *>(focus) || qobject_cast<QTextEdit *>(focus) || qobject_cast<QPlainTextEdit *>(focus))
        QMetaObject::invokeMethod(focus, slot);
}

} // namespace

void install(App &app, QMainWindow *window, App::MenuBarKind kind) {
    // QMainWindow creates the bar on the first call and returns the same one afterwards, so
    // installing twice on one window would append a second set of menus.
    QMenuBar *bar = window->menuBar();
    bar->setObjectName(kind == App::MenuBarKind::MenuBar1 ? QStringLiteral("MenuBar1") : QStringLiteral("MenuBar2"));

    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("FileMenu"));
    QAction *close = addItem(file, "CloseMenuItem", QStringLiteral("Close"), QKeySequence::Close);
    QObject::connect(close, &QAction::triggered, window, &QWidget::close);
    file->addSeparator();
    QAction *printSetter = addItem(file, "PrintSetter", QStringLiteral("Print Settings"));
    // Using window as the context ends the connection with the window, so the captured pointer is
    // not used after that. The app is captured by reference and must outlive the window.
    QObject::connect(printSetter, &QAction::triggered, window, [&app, window] { app.PageSetup(window); });
    file->addSeparator();
    QAction *quit = addItem(file, "FileQuit", QStringLiteral("Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    // On macOS this role moves the item into the application menu; the Preferences role below does
    // the same.
    quit->setMenuRole(QAction::QuitRole);
    QObject::connect(quit, &QAction::triggered, &app, &App::Quit);
    QAction *prefs = addItem(file, kind == App::MenuBarKind::MenuBar1 ? "PrefItem" : "PrefsItem",
                             QStringLiteral("Preferences..."), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    prefs->setMenuRole(QAction::PreferencesRole);
    QObject::connect(prefs, &QAction::triggered, &app, &App::ShowPreferences);

    QMenu *edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    // Rows appear in the menu in this order, and a null name stands for a separator. Each slot
    // must exist on all three text controls editFocused knows, except "clear", which it handles
    // itself.
    const struct {
        const char *name;
        const char *text;
        QKeySequence key;
        const char *slot;
    } edits[] = {
        {"EditUndo", "&Undo", QKeySequence::Undo, "undo"},
        {nullptr, nullptr, {}, nullptr},
        {"EditCut", "Cu&t", QKeySequence::Cut, "cut"},
        {"EditCopy", "&Copy", QKeySequence::Copy, "copy"},
        {"EditPaste", "&Paste", QKeySequence::Paste, "paste"},
        {"EditClear", "Clear", {}, "clear"},
        {nullptr, nullptr, {}, nullptr},
        {"EditSelectAll", "Select &All", QKeySequence::SelectAll, "selectAll"},
    };
    for (const auto &e : edits) {
        if (!e.name) {
            edit->addSeparator();
            continue;
        }
        // The text controls handle their own shortcuts; the menu shows them and
        // works by mouse.
        QAction *action = edit->addAction(QString::fromLatin1(e.text));
        action->setObjectName(QLatin1String(e.name));
        action->setShortcut(e.key);
        // This context lets the key fire only while the menu holding the action has the focus, so
        // keys typed in a text control stay with it.
        action->setShortcutContext(Qt::WidgetShortcut);
        // Copies the pointer to a string literal, which outlives the local table; a reference to
        // the row would dangle once install returns.
        const char *slot = e.slot;
        QObject::connect(action, &QAction::triggered, action, [slot] { editFocused(slot); });
    }

    if (kind == App::MenuBarKind::MenuBar1) {
        QMenu *debug = bar->addMenu(QStringLiteral("Debug"));
        debug->setObjectName(QStringLiteral("DebugMenu"));
        QAction *figures = addItem(debug, "DebugFigures", QStringLiteral("BrowseFigures"));
        // Read once, as the menu is built; a later change of mDebugMenu does not reach this item
        // by itself.
        figures->setEnabled(app.mDebugMenu);
        QObject::connect(figures, &QAction::triggered, &app, &App::BrowseCatalog);
        QAction *current = addItem(debug, "DebugCurrent", QStringLiteral("BrowsePlayerDB"));
        current->setEnabled(false); // a main window enables and connects it for its own database
    } else {
        QMenu *tools = bar->addMenu(QStringLiteral("Tools"));
        tools->setObjectName(QStringLiteral("ToolsMenu"));
        addItem(tools, "DBRestore", QStringLiteral("Restore Figures Database"));
    }
}

} // namespace zorv::gui::MenuBars
