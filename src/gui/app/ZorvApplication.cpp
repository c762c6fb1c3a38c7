/*
 * Delivers Qt events inside a try block, so that an exception thrown by an event handler is logged
 * and passed to the App, if one is set, with the stack of its throw. A std::exception supplies its
 * own message, while for anything else the type name is used as the message too. After either,
 * notify returns false.
 */
#include "ZorvApplication.h"

#include "App.h"
#include "app/StackCleaner.h"

#include <QLoggingCategory>

#include <cxxabi.h>
#include <exception>
#include <typeinfo>

Q_LOGGING_CATEGORY(lcErrors, "zorv.errors")

namespace zorv::gui {

namespace {

// Call this only inside a catch block, where the C++ runtime has a current exception to report.
QString currentExceptionType() {
    const std::type_info *type = abi::__cxa_current_exception_type();
    if (!type)
        return QStringLiteral("unknown");
    int status = 0;
    char *name = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    const QString out = QString::fromLatin1(status == 0 && name ? name : type->name());
    // __cxa_demangle allocates its result with malloc, so it is released with free, which also
    // accepts the null of a failed call.
    std::free(name);
    return out;
}

} // namespace

ZorvApplication::ZorvApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool ZorvApplication::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        const QString type = currentExceptionType();
        const QString message = QString::fromLocal8Bit(error.what());
        qCWarning(lcErrors).noquote() << "unhandled" << type << message;
        if (m_app)
            m_app->UnhandledException(type, message, StackCleaner::LastThrowStack());
    } catch (...) {
        const QString type = currentExceptionType();
        qCWarning(lcErrors).noquote() << "unhandled" << type;
        if (m_app)
            m_app->UnhandledException(type, type, StackCleaner::LastThrowStack());
    }
    return false;
}

} // namespace zorv::gui
