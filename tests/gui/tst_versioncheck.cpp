// The start-up version check against a small HTTP server on 127.0.0.1:
// the request it sends, how replies are read, and when the window appears.
#include "Version.h"
#include "app/ChildWindows.h"
#include "net/NewVersionAvailWindow.h"
#include "net/VersionCheckSocket.h"
#include "net/VersionLookup.h"
#include "net/VersionQuery.h"
#include "net/WebSite.h"

#include "ScriptedInteraction.h"

#include <QApplication>
#include <QLabel>
#include <QNetworkProxy>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace zorv;
using gui::NewVersionAvailWindow;

namespace {

// Answers every request with one fixed response (or never, when silent) and
// remembers the request lines it saw.
class TinyHttpServer : public QObject {
public:
    // Status line text and body of the one answer, read afresh for each request, so a test sets
    // them before any request comes in.
    QByteArray status = "200 OK";
    QByteArray body;
    // A silent server still accepts the connection and records the request; it just never writes,
    // which leaves the client to its own timeout.
    bool silent = false;
    QList<QByteArray> requestLines;

    // With no port given, listen() lets the system pick a free one, so a server never clashes with
    // another on the machine; url() reads the chosen port back. One newConnection signal can stand
    // for several waiting sockets, hence the loop until nextPendingConnection() returns null.
    TinyHttpServer() {
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *client = m_server.nextPendingConnection())
                connect(client, &QTcpSocket::readyRead, this, [this, client] { serve(client); });
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort())); }

private:
    // TCP may deliver the header in pieces, so bytes are gathered per client until the blank line
    // that ends it. Nothing after that line is looked at, which is enough for a GET without a
    // body.
    void serve(QTcpSocket *client) {
        QByteArray &pending = m_pending[client];
        pending += client->readAll();
        if (!pending.contains("\r\n\r\n"))
            return;
        // Recorded before the silent check, so a test can still prove that the request arrived
        // although no answer followed.
        requestLines << pending.left(pending.indexOf("\r\n"));
        pending.clear();
        if (silent)
            return;
        client->write("HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        // Closes only after the bytes written above have gone out, so the answer is not cut off.
        client->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

} // namespace

// Window owner and WebSite base address outlive a single test, so cleanup() resets both. The
// lookup tests point WebSite at a local server first, then start the check and wait on its
// finished signal.
class TestVersionCheck : public QObject {
    Q_OBJECT

    // The owner of the new version window, as the application is.
    gui::ChildWindows m_windows;

    // Looking at the first live window is enough, because showIn() hands out one shared window, as
    // windowButtons() checks.
    bool windowShown() const {
        const QList<NewVersionAvailWindow *> open = m_windows.live<NewVersionAvailWindow>();
        return !open.isEmpty() && open.first()->isVisible();
    }

private slots:
    // The local servers must be reached directly; a proxy set for the machine could otherwise take
    // the requests.
    void initTestCase() { QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy); }

    // Runs after every test function and every data row. Without it the window shown for "one
    // newer" would still be open when "older" expects none. The empty address brings back the
    // default base, which siteAddressesComeFromOnePlace() compares against.
    void cleanup() {
        m_windows.deleteAll();
        WebSite::setBaseUrl({});
    }

    void queryIsPercentEncodedUtf8() {
        QCOMPARE(net::BuildURLData("Jörg Müller", "Linux"), QString("nx=J%C3%B6rg%20M%C3%BCller&pf=Linux"));
        // An & or = inside the name must be escaped, or it would split the query into extra
        // fields. A blank becomes %20, not a plus sign.
        QCOMPARE(net::BuildURLData("a&b=c", "Mac OS"), QString("nx=a%26b%3Dc&pf=Mac%20OS"));
        QCOMPARE(net::BuildURLData("", "Linux"), QString("nx=&pf=Linux"));
    }

    void siteAddressesComeFromOnePlace() {
        QCOMPARE(WebSite::versionCheckUrl().path(), QString("/zorvversion.php"));
        QCOMPARE(WebSite::downloadUrl(), WebSite::defaultBaseUrl().toString() + "/dl/");
        // The trailing slash is deliberate: joining "/base/" with "dl/" must not give a doubled
        // slash.
        WebSite::setBaseUrl(QUrl("http://127.0.0.1:8/base/"));
        QCOMPARE(WebSite::downloadUrl(), QUrl("http://127.0.0.1:8/base/dl/"));
        // The default toString() would show %20 as a blank again, so the fully encoded form is
        // asked for.
        QCOMPARE(net::versionRequestUrl("a b", "X").toString(QUrl::FullyEncoded),
                 QString("http://127.0.0.1:8/base/zorvversion.php?nx=a%20b&pf=X"));
    }

    // The values depend on the machine and the user, so only their presence can be checked.
    void systemNamesAreKnown() {
        QVERIFY(!net::systemUserName().isEmpty());
        QVERIFY(!net::platformName().isEmpty());
    }

    void replyNumberIsTheLeadingNumber_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("number");
        QTest::newRow("plain") << QByteArray("10513") << 10513;
        QTest::newRow("with word") << QByteArray("10513 beta") << 10513;
        QTest::newRow("line end") << QByteArray("10600\n") << 10600;
        QTest::newRow("leading blanks") << QByteArray("  \r\n10514") << 10514;
        QTest::newRow("fraction") << QByteArray("10513.9") << 10513;
        // Text without a leading number reads as 0, the same value a failed request reports, and 0
        // never counts as newer.
        QTest::newRow("garbage") << QByteArray("<html>oops</html>") << 0;
        QTest::newRow("empty") << QByteArray() << 0;
        // Twenty digits overflow even 64 bits; the result is 0, not a wrapped or clipped number
        // that might look like a newer build.
        QTest::newRow("too large") << QByteArray("99999999999999999999") << 0;
        QTest::newRow("negative") << QByteArray("-20000") << -20000;
    }
    void replyNumberIsTheLeadingNumber() {
        QFETCH(QByteArray, body);
        QFETCH(int, number);
        QCOMPARE(net::ParseVersionReply(body), number);
    }

    // The whole road from the start-up call to the window, for each reply.
    void replyDecidesTheWindow_data() {
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("shown");
        // This row and the next pin the boundary: the window needs a number strictly greater than
        // the running build.
        QTest::newRow("same build") << QByteArray("200 OK") << QByteArray::number(Version::Build) << false;
        QTest::newRow("one newer") << QByteArray("200 OK") << QByteArray::number(Version::Build + 1) << true;
        // The fixed number has to stay above Version::Build for this row to hold, so raising the
        // build past it means raising the number too.
        QTest::newRow("newer with word") << QByteArray("200 OK") << QByteArray("10513 beta") << true;
        QTest::newRow("older") << QByteArray("200 OK") << QByteArray("9000") << false;
        QTest::newRow("zero") << QByteArray("200 OK") << QByteArray("0") << false;
        QTest::newRow("garbage") << QByteArray("200 OK") << QByteArray("Service unavailable") << false;
        // The body starts with 20000, which would read as a newer build, so it is the HTTP status
        // that must keep the window away.
        QTest::newRow("error page") << QByteArray("500 Internal Server Error") << QByteArray("20000 errors") << false;
    }
    void replyDecidesTheWindow() {
        QFETCH(QByteArray, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, shown);
        TinyHttpServer server;
        server.status = status;
        server.body = body;
        WebSite::setBaseUrl(server.url());
        ScriptedInteraction ui;

        // Held in a QPointer because the socket deletes itself; a plain pointer would dangle by
        // the check for null below.
        QPointer<net::VersionCheckSocket> socket = gui::StartVersionLookup(true, ui, m_windows);
        QVERIFY(socket);
        // Attaching the spy after the start loses nothing: the reply comes through the event loop,
        // which first runs inside wait().
        QSignalSpy finished(socket.data(), &net::VersionCheckSocket::finished);
        QVERIFY(finished.wait(5000));
        QCOMPARE(windowShown(), shown);
        QVERIFY(ui.messages.isEmpty());
        QTRY_VERIFY(!socket); // it drops itself once done

        QCOMPARE(server.requestLines.size(), 1);
        // The start-up call takes no name or platform, so the expected line is built from the same
        // system functions. toLatin1() loses nothing, since the query is already percent-encoded
        // ASCII.
        const QByteArray expected = "GET /zorvversion.php?" +
                                    net::BuildURLData(net::systemUserName(), net::platformName()).toLatin1() +
                                    " HTTP/1.1";
        QCOMPARE(server.requestLines.first(), expected);
    }

    void requestCarriesEncodedNameAndPlatform() {
        TinyHttpServer server;
        // Build 1 is older than the running one: finished still carries the number, but
        // VersionInfoReady must stay unsent.
        server.body = "1";
        WebSite::setBaseUrl(server.url());
        net::VersionCheckSocket socket;
        QSignalSpy ready(&socket, &net::VersionCheckSocket::VersionInfoReady);
        QSignalSpy finished(&socket, &net::VersionCheckSocket::finished);
        socket.start("Anna Åberg", "Linux");
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.first().first().toInt(), 1);
        QVERIFY(ready.isEmpty());
        QCOMPARE(server.requestLines.value(0),
                 QByteArray("GET /zorvversion.php?nx=Anna%20%C3%85berg&pf=Linux HTTP/1.1"));
    }

    void unreachableOrSilentServerIsQuiet() {
        ScriptedInteraction ui;
        // A port that was just freed: connection refused.
        quint16 port;
        {
            // Listening briefly finds a free port; the end of the block closes it again, so the
            // connection that follows is refused.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            port = probe.serverPort();
        }
        WebSite::setBaseUrl(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
        QPointer<net::VersionCheckSocket> socket = gui::StartVersionLookup(true, ui, m_windows);
        QSignalSpy refused(socket.data(), &net::VersionCheckSocket::finished);
        QVERIFY(refused.wait(5000));
        QCOMPARE(refused.first().first().toInt(), 0);

        // A server that accepts and never answers: the timeout ends it.
        TinyHttpServer server;
        server.silent = true;
        WebSite::setBaseUrl(server.url());
        net::VersionCheckSocket slow;
        // Must run out well within the 5000 ms the spy waits, or the test would fail before the
        // timeout could show its effect.
        slow.setTimeout(300);
        QSignalSpy timedOut(&slow, &net::VersionCheckSocket::finished);
        slow.start("x", "y");
        QVERIFY(timedOut.wait(5000));
        QCOMPARE(timedOut.first().first().toInt(), 0);
        // The request did arrive, so the 0 above came from the timeout and not from a failed
        // connection.
        QCOMPARE(server.requestLines.size(), 1);

        QVERIFY(!windowShown());
        QVERIFY(ui.messages.isEmpty());
        QCOMPARE(ui.beeps, 0);
    }

    void switchedOffSendsNothing() {
        TinyHttpServer server;
        // High enough to bring up the window if the switch were ignored.
        server.body = "99999";
        WebSite::setBaseUrl(server.url());
        ScriptedInteraction ui;
        QCOMPARE(gui::StartVersionLookup(false, ui, m_windows), nullptr);
        QCOMPARE(net::StartVersionLookup(false), nullptr);
        // A stray request would need the event loop to get out, so time is given for it before the
        // empty list is taken as proof.
        QTest::qWait(300);
        QVERIFY(server.requestLines.isEmpty());
        QVERIFY(!windowShown());
    }

    void windowButtons() {
        // Nothing connects to this address; it only makes the expected download link predictable.
        WebSite::setBaseUrl(QUrl("http://127.0.0.1:9"));
        ScriptedInteraction ui;
        QPointer<NewVersionAvailWindow> w = NewVersionAvailWindow::showIn(m_windows, ui);
        QCOMPARE(w->objectName(), QString("NewVersionAvailWindow"));
        QCOMPARE(w->windowTitle(), QString("New Version Available"));
        QCOMPARE(w->findChild<QLabel *>("StaticText1")->text(), QString("A New version of Zorv Manager is available."));
        QVERIFY(w->findChild<QLabel *>("StaticText2")->text().startsWith("The new version probably has"));
        QCOMPARE(NewVersionAvailWindow::showIn(m_windows, ui), w.data()); // one shared window

        auto *remind = w->findChild<QPushButton *>("BevelButton1");
        QCOMPARE(remind->text(), QString("Remind me again"));
        remind->click();
        // The button closes and deletes the window, which sets the QPointer to null. The next
        // showIn() therefore has to build a new one.
        QTRY_VERIFY(!w);
        QVERIFY(ui.openedUrls.isEmpty());

        w = NewVersionAvailWindow::showIn(m_windows, ui);
        auto *download = w->findChild<QPushButton *>("BevelButton2");
        QCOMPARE(download->text(), QString("Download Now"));
        download->click();
        QCOMPARE(ui.openedUrls, QList<QUrl>{QUrl("http://127.0.0.1:9/dl/")});
        QTRY_VERIFY(!w);
    }
};

QTEST_MAIN(TestVersionCheck)
#include "tst_versioncheck.moc"
