#pragma once

#include <QApplication>

namespace zorv::gui {

class App;

// The Qt application whose event delivery catches any exception that escapes an
// event handler and hands it to the application object, so the program goes on.
class ZorvApplication : public QApplication {
    Q_OBJECT

public:
    ZorvApplication(int &argc, char **argv);

    void setApp(App *app) { m_app = app; }
    bool notify(QObject *receiver, QEvent *event) override;

private:
    App *m_app = nullptr;
};

} // namespace zorv::gui
