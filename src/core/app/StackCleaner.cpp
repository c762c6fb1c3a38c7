/*
 * Turns return addresses into short, readable signatures in two stages. CaptureStack and
 * LastThrowStack both pass raw addresses to symbolize, which looks up and demangles the names;
 * CleanStack then rewrites each name through CleanMangledFunction and drops those that come back
 * empty. The throw buffer belongs to a thread, so LastThrowStack must be called on the thread that
 * threw, before another throw there replaces the record.
 */
#include "StackCleaner.h"

#include <QRegularExpression>

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdlib>

namespace zorv::StackCleaner {

namespace throwtrace {
// Filled by the __cxa_throw hook in ThrowHook.cpp.
extern thread_local void *frames[64];
// How many entries of frames are filled; at 0 LastThrowStack returns an empty list.
extern thread_local int count;
} // namespace throwtrace

namespace {

QString demangle(const char *symbol) {
    int status = 0;
    char *readable = abi::__cxa_demangle(symbol, nullptr, nullptr, &status);
    // A plain C symbol such as main is not a mangled name and is returned as it is, which is why
    // isPlumbing also compares with the bare "main".
    if (status != 0 || !readable)
        return QString::fromLatin1(symbol);
    QString out = QString::fromLatin1(readable);
    // The demangler allocates its result with malloc, so it must go back through free, not delete.
    std::free(readable);
    return out;
}

QStringList symbolize(void *const *frames, int count, int skip) {
    QStringList out;
    for (int i = skip; i < count; ++i) {
        Dl_info info{};
        // Frames hold return addresses, which lie just past the call; after a
        // call that never returns that is already outside the caller. One byte
        // back is always inside it.
        const auto *address = static_cast<const char *>(frames[i]) - (i > 0 ? 1 : 0);
        // dladdr can find the module and still have no symbol for the address. Such a frame
        // becomes "?", which keeps the list in step with the stack until CleanMangledFunction
        // drops it.
        if (dladdr(address, &info) && info.dli_sname)
            out << demangle(info.dli_sname);
        else
            out << QStringLiteral("?");
    }
    return out;
}

// The frames of start-up, the event loop and of this reporting itself.
bool isPlumbing(const QString &name) {
    static const QStringList prefixes = {
        QStringLiteral("main("),
        QStringLiteral("__libc_start"),
        QStringLiteral("_start"),
        QStringLiteral("QCoreApplication::exec"),
        QStringLiteral("QApplication::exec"),
        QStringLiteral("QGuiApplication::exec"),
        QStringLiteral("QEventLoop::"),
        QStringLiteral("QEventDispatcher"),
        QStringLiteral("zorv::StackCleaner::"),
        QStringLiteral("__cxa_throw"),
        QStringLiteral("zorv::gui::ZorvApplication::"),
        QStringLiteral("zorv::gui::App::App("),
        QStringLiteral("zorv::gui::App::run("),
    };
    for (const QString &p : prefixes)
        if (name.startsWith(p))
            return true;
    // Qt's own classes (QCoreApplication::, QApplicationPrivate::, QTest::...)
    // are the delivery of events, not the program's code.
    static const QRegularExpression qtFrame(QStringLiteral("^Q[A-Za-z0-9]*::"));
    // The bare name is compared whole, so a function that merely begins with "main" is kept. The
    // pattern wants "::" straight after the class name: "QTimer::start(int)" is dropped,
    // "QList<int>::clear()" is not.
    return name == QLatin1String("main") || qtFrame.match(name).hasMatch();
}

// Splits at commas that are not inside <>, () or [].
QStringList splitTopLevel(const QString &text) {
    QStringList parts;
    int depth = 0;
    QString current;
    for (const QChar c : text) {
        if (c == '<' || c == '(' || c == '[')
            ++depth;
        else if (c == '>' || c == ')' || c == ']')
            --depth;
        // "QMap<int, QString>, int" gives two parts, since the first comma is met at depth 1.
        if (c == ',' && depth == 0) {
            parts << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    // A blank remainder adds nothing, so the empty list of "f()" gives no parts rather than one
    // empty part.
    if (!current.trimmed().isEmpty())
        parts << current.trimmed();
    return parts;
}

// Scans from the end, so closing brackets raise the depth and opening ones lower it. "::" inside
// template arguments is thereby passed over: "std::vector<a::B>" gives "vector<a::B>", not "B>".
QString lastComponent(const QString &qualified) {
    int depth = 0;
    for (int i = int(qualified.size()) - 1; i > 0; --i) {
        const QChar c = qualified[i];
        if (c == '>' || c == ')')
            ++depth;
        else if (c == '<' || c == '(')
            --depth;
        else if (depth == 0 && c == ':' && qualified[i - 1] == ':')
            return qualified.mid(i + 1);
    }
    return qualified;
}

QString basicType(QString type) {
    static const QHash<QString, QString> names = {
        {"bool", "boolean"},
        {"float", "single"},
        {"double", "double"},
        {"char", "int8"},
        {"signed char", "int8"},
        {"unsigned char", "uint8"},
        {"short", "int16"},
        {"unsigned short", "uint16"},
        {"int", "int32"},
        {"unsigned int", "uint32"},
        {"long", "int64"},
        {"unsigned long", "uint64"},
        {"long long", "int64"},
        {"unsigned long long", "uint64"},
        {"qint64", "int64"},
        {"QString", "string"},
        {"std::string", "string"},
        {"std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >", "string"},
        {"QColor", "color"},
        {"QStringList", "string(0)"},
        {"QByteArray", "string"},
    };
    type = type.trimmed();
    // The whole name is looked up first, so the long spelling of std::string becomes "string"
    // before its template arguments or namespace are looked at.
    if (const auto it = names.constFind(type); it != names.constEnd())
        return *it;
    for (const QString &list : {QStringLiteral("QList<"), QStringLiteral("QVector<"), QStringLiteral("std::vector<")}) {
        if (type.startsWith(list) && type.endsWith('>')) {
            // Only the first argument counts, which discards a vector's allocator:
            // "std::vector<int, std::allocator<int> >" becomes "int32(0)". Nested lists recurse,
            // so a list of lists of int becomes "int32(0)(0)".
            const QStringList inner = splitTopLevel(type.mid(list.size(), type.size() - list.size() - 1));
            return basicType(inner.value(0)) + QStringLiteral("(0)");
        }
    }
    return lastComponent(type);
}

QString parameterText(QString param) {
    param = param.trimmed();
    if (param == QLatin1String("..."))
        return QStringLiteral("paramarray variant");
    const bool isConst = param.startsWith(QLatin1String("const ")) || param.contains(QLatin1String(" const"));
    // Worked out before const and & are removed below. "int&" becomes "byref int32", but "QString
    // const&" just "string", as the callee cannot change it.
    const bool byRef = param.endsWith('&') && !param.endsWith(QLatin1String("&&")) && !isConst;
    param.remove(QRegularExpression(QStringLiteral("\\bconst\\b")));
    param.remove('&');
    param.remove('*');
    // Removing the qualifiers can leave stray blanks that would spoil the lookup: "char const*" is
    // "char " by now and must become "char" to give "int8".
    const QString type = basicType(param.simplified());
    return byRef ? QStringLiteral("byref ") + type : type;
}

} // namespace

QStringList CaptureStack(int skipFrames) {
    void *frames[64];
    const int count = backtrace(frames, 64);
    // backtrace lists CaptureStack itself first, hence the extra one: with skipFrames 0 the list
    // starts at the caller. Beyond 64 frames the outermost are missing.
    return symbolize(frames, count, skipFrames + 1);
}

QStringList LastThrowStack() {
    return symbolize(throwtrace::frames, throwtrace::count, 0);
}

// Cuts the name into qualified method and parameter list, then shortens both:
// "zorv::Foo::setName(QString const&, int)" becomes "Sub setName( string, int32 )".
QString CleanMangledFunction(const QString &frame) {
    const QString name = frame.trimmed();
    if (isPlumbing(name))
        return {};
    // The parameter list is the last balanced "( ... )" at the end of the name
    // (a trailing " const" qualifier of methods is ignored).
    QString body = name;
    // Removed first, or the test for a closing parenthesis below would reject every const method.
    if (body.endsWith(QLatin1String(" const")))
        body.chop(6);
    if (!body.endsWith(')'))
        return {};
    // Counting backwards finds the parenthesis that matches the last one, even when parameters
    // hold their own: in "each(void (*)(int))" it is the one after "each".
    int depth = 0;
    qsizetype open = -1;
    for (qsizetype i = body.size() - 1; i >= 0; --i) {
        if (body[i] == ')')
            ++depth;
        else if (body[i] == '(' && --depth == 0) {
            open = i;
            break;
        }
    }
    // -1 means the parentheses do not balance, 0 that no name stands before them.
    if (open <= 0)
        return {};
    const QString qualified = body.left(open);
    // The length leaves out both parentheses: for "f(int)" open is 1, and 3 characters are taken
    // from index 2.
    const QStringList params = splitTopLevel(body.mid(open + 1, body.size() - open - 2));
    QString method = lastComponent(qualified);
    if (const qsizetype lt = method.indexOf('<'); lt > 0)
        method.truncate(lt); // template arguments are not part of the readable name
    // Handlers are named control_event ("QuitButton_Clicked") or Qt's fooEvent.
    const bool handler = method.endsWith(QLatin1String("Event")) || method.contains('_');
    QStringList rendered;
    for (const QString &p : params)
        if (p != QLatin1String("void"))
            rendered << parameterText(p);
    const QString kind = handler ? QStringLiteral("Event ") : QStringLiteral("Sub ");
    if (rendered.isEmpty())
        return kind + method + QStringLiteral("()");
    return kind + method + QStringLiteral("( ") + rendered.join(QStringLiteral(", ")) + QStringLiteral(" )");
}

QStringList CleanStack(const QStringList &frames) {
    QStringList out;
    for (const QString &frame : frames) {
        const QString line = CleanMangledFunction(frame);
        if (!line.isEmpty())
            out << line;
    }
    return out;
}

} // namespace zorv::StackCleaner
