// The shared text field rules: a length limit that never cuts a value the
// program shows, the mark of characters the stored texts cannot keep, and the
// pop-up whose width does not follow its longest row.
#include "TypeText.h"
#include "widgets/ElidedComboBox.h"
#include "widgets/FieldLimit.h"
#include "widgets/Latin1Mark.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

using namespace zorv::gui;

class TestFieldWidgets : public QObject {
    Q_OBJECT

    static void typeAtEnd(QLineEdit *field, const QString &text) {
        field->setFocus();
        field->end(false);
        QTest::keyClicks(field, text);
    }

private slots:
    // Each row: a stored text set by the program, then what the user does.
    void aLongStoredValueIsKeptUntilTheUserShortensIt_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("keys"); // typed at the end; '<' is a backspace
        QTest::addColumn<bool>("selectAllFirst");
        QTest::addColumn<QString>("expected");
        QTest::newRow("left alone") << "Alpine"
                                    << "" << false << "Alpine";
        QTest::newRow("no growth beyond the limit") << "Alpine"
                                                    << "s" << false << "Alpine";
        QTest::newRow("shortened") << "Alpine"
                                   << "<" << false << "Alpin";
        QTest::newRow("shortened, then no growth") << "Alpine"
                                                   << "<x" << false << "Alpin";
        QTest::newRow("new text keeps the limit") << "Alpine"
                                                  << "NORTHERN" << true << "NORT";
        QTest::newRow("within the limit as usual") << "RE"
                                                   << "XYZ" << false << "REXY";
    }
    void aLongStoredValueIsKeptUntilTheUserShortensIt() {
        QFETCH(QString, stored);
        QFETCH(QString, keys);
        QFETCH(bool, selectAllFirst);
        QFETCH(QString, expected);
        QLineEdit field;
        FieldLimit::apply(&field, 4);
        field.show();
        QVERIFY(QTest::qWaitForWindowActive(&field));
        field.setText(stored);
        QCOMPARE(field.text(), stored);
        if (selectAllFirst)
            field.selectAll();
        for (QChar c : keys) {
            if (c == u'<')
                QTest::keyClick(&field, Qt::Key_Backspace);
            else
                QTest::keyClicks(&field, QString(c));
        }
        QCOMPARE(field.text(), expected);
        QCOMPARE(FieldLimit::limitOf(&field), 4);
    }

    // Undo and redo return to texts the field held; a refused paste leaves the
    // text as it was and is reported; a digits field takes digits only.
    void undoPasteAndDigits() {
        QLineEdit field;
        FieldLimit::apply(&field, 4);
        field.show();
        QVERIFY(QTest::qWaitForWindowActive(&field));
        field.setText("Alpine");
        field.selectAll();
        QTest::keyClicks(&field, "NO");
        QCOMPARE(field.text(), QString("NO"));
        field.undo();
        QCOMPARE(field.text(), QString("Alpine"));
        field.redo();
        QCOMPARE(field.text(), QString("NO"));
        field.undo();
        typeAtEnd(&field, "x"); // still no growth after the undo
        QCOMPARE(field.text(), QString("Alpine"));
        field.selectAll();
        QTest::keyClicks(&field, "NO");

        // What is refused is reported, as a field's maximum length reports it.
        QSignalSpy rejected(&field, &QLineEdit::inputRejected);
        QGuiApplication::clipboard()->setText("ABCDEF");
        field.paste();
        QCOMPARE(field.text(), QString("NO"));
        QCOMPARE(rejected.size(), 1);
        typeAtEnd(&field, "XYZ");
        QCOMPARE(field.text(), QString("NOXY"));
        QCOMPARE(rejected.size(), 2);

        QLineEdit digits;
        FieldLimit::applyDigits(&digits, 3);
        digits.setText("1000"); // a stored count above the field's reach
        QCOMPARE(digits.text(), QString("1000"));
        digits.show();
        QVERIFY(QTest::qWaitForWindowActive(&digits));
        digits.selectAll();
        QTest::keyClicks(&digits, "12a3456");
        QCOMPARE(digits.text(), QString("123"));
    }

    void charactersLatin1CannotHoldAreMarked() {
        QWidget window;
        auto *line = Latin1Mark::attach(new QLineEdit(&window));
        line->setAccessibleName("Turtle:");
        auto *box = Latin1Mark::attach(new QPlainTextEdit(&window));
        line->setToolTip("Own help");
        auto *layout = new QGridLayout(&window);
        layout->addWidget(line);
        layout->addWidget(box);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        QAction *lineSign = line->findChild<QAction *>("Latin1Mark");
        QVERIFY(lineSign);
        QVERIFY(!lineSign->isVisible());
        line->setFocus();
        typeText(line, QString::fromUtf8("Żółw 🐢"));
        const QString warning = QString::fromUtf8("These characters cannot be stored and will be left out: Ż ł 🐢");
        QCOMPARE(Latin1Mark::warning(line), warning);
        QVERIFY(lineSign->isVisible());
        QCOMPARE(lineSign->toolTip(), warning);
        QCOMPARE(line->toolTip(), warning + "\nOwn help");
        QCOMPARE(QAccessible::queryAccessibleInterface(line)->text(QAccessible::Description), warning);
        QCOMPARE(lineSign->text(), QString::fromUtf8("Turtle cannot store: Ż ł 🐢"));
        // The sign goes as soon as the text can be kept whole; the field's own help stays.
        line->setText(QString::fromUtf8("Olé"));
        QVERIFY(!lineSign->isVisible());
        QCOMPARE(line->toolTip(), QString("Own help"));
        QVERIFY(Latin1Mark::warning(line).isEmpty());
        QCOMPARE(QAccessible::queryAccessibleInterface(line)->text(QAccessible::Description), QString("Own help"));

        auto *boxSign = box->findChild<QLabel *>("Latin1Mark");
        QVERIFY(boxSign);
        box->setFocus();
        typeText(box, QString::fromUtf8("Дом"));
        QVERIFY(boxSign->isVisible());
        QVERIFY(box->viewport()->geometry().contains(boxSign->geometry()));
        QVERIFY(boxSign->toolTip().endsWith(QString::fromUtf8("Д о м")));
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QVERIFY(!boxSign->isVisible());
    }

    // A long row neither widens the pop-up nor squeezes its neighbour; it is
    // drawn cut, and read whole.
    void aLongRowDoesNotWidenThePopup() {
        QWidget window;
        auto *popup = new ElidedComboBox(&window);
        auto *year = new QLineEdit("1945", &window);
        auto *layout = new QGridLayout(&window);
        layout->addWidget(popup, 0, 0);
        layout->addWidget(year, 0, 1);
        popup->addItem("Infantry");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int before = popup->sizeHint().width();
        popup->addItem(QString(64, QLatin1Char('W')));
        popup->setCurrentIndex(1);
        QCOMPARE(popup->sizeHint().width(), before);
        QVERIFY(popup->shownText().endsWith(QChar(0x2026)));
        QVERIFY(popup->shownText().size() < 64);
        QCOMPARE(QAccessible::queryAccessibleInterface(popup)->text(QAccessible::Value), QString(64, 'W'));
        QVERIFY(year->width() >= year->fontMetrics().horizontalAdvance("1945"));
    }
};

QTEST_MAIN(TestFieldWidgets)
#include "tst_widgets_fields.moc"
