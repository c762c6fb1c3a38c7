#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zorv Manager"));
    QMainWindow window;
    auto *label = new QLabel(QStringLiteral("Zorv Manager — the start screen is being built."), &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(480, 200);
    window.show();
    return app.exec();
}
