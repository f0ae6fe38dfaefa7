// Documents that point outside themselves: linked pictures on a web server,
// linked sections and fields naming a local file. The office must fetch
// none of them and the PDF must hold nothing of the local file.

#include "office_fixture.h"

#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace fixture;

namespace {

// A loopback listener that only counts the connections it is offered.
class ConnectionRecorder
{
public:
    // Sets the listener up completely before the thread starts, so the thread finds a listening
    // socket and port() is valid as soon as the constructor returns.
    ConnectionRecorder()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Port 0 lets the kernel pick a free port, so parallel test runs do not collide.
        // getsockname below reads back which one it was.
        sockaddr_in address = loopback(0);
        ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address);
        ::listen(m_socket, 16);
        socklen_t length = sizeof address;
        ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        // The loop is the only place that accepts connections. It takes them one at a time in
        // queue order, which settledConnections relies on.
        m_thread = std::thread([this] {
            while (!m_stop) {
                pollfd fd{m_socket, POLLIN, 0};
                // The 50 ms limit makes the loop look at m_stop regularly even when nobody
                // connects. Without it the destructor could wait in join for ever.
                if (::poll(&fd, 1, 50) > 0) {
                    sockaddr_in peer{};
                    socklen_t peerLength = sizeof peer;
                    // The peer address is needed for its port, the one thing that tells the probe
                    // from a connection made by the office, as both come from loopback.
                    const int client = ::accept(m_socket, reinterpret_cast<sockaddr *>(&peer), &peerLength);
                    if (client >= 0) {
                        ::close(client);
                        std::lock_guard lock(m_mutex);
                        // Before the first probe m_probePort is -1, which no real port equals, so
                        // everything accepted until then is counted.
                        if (ntohs(peer.sin_port) == m_probePort)
                            m_probeTaken = true;
                        else
                            ++m_connections;
                        // Waiters are woken for counted connections as well. The predicate in
                        // settledConnections sends them back to waiting until the probe itself has
                        // arrived.
                        m_changed.notify_all();
                    }
                }
            }
        });
    }
    // The thread must have ended before the socket is closed, or it could poll a closed
    // descriptor. Joining takes about one poll interval at most when the loop is idle.
    ~ConnectionRecorder()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_socket);
    }
    int port() const { return m_port; }

    // The connections offered so far, once every one of them has been taken:
    // a probe of our own joins the back of the listen queue, and when the
    // probe is taken, so is everything that came before it. -1 when the
    // probe is never taken.
    int settledConnections()
    {
        const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The probe is bound before it connects so that its port is known in advance. Had connect
        // chosen the port, the listener might accept the probe before m_probePort was set and
        // count it as a foreign connection.
        sockaddr_in local = loopback(0);
        socklen_t length = sizeof local;
        ::bind(probe, reinterpret_cast<sockaddr *>(&local), sizeof local);
        ::getsockname(probe, reinterpret_cast<sockaddr *>(&local), &length);
        {
            std::lock_guard lock(m_mutex);
            m_probePort = ntohs(local.sin_port);
            // Reset for each call, since the function runs once per data row and must wait for its
            // own probe rather than find the previous one's mark.
            m_probeTaken = false;
        }
        sockaddr_in target = loopback(m_port);
        ::connect(probe, reinterpret_cast<sockaddr *>(&target), sizeof target);
        std::unique_lock lock(m_mutex);
        // The wait releases the mutex, so the thread can record connections meanwhile. The
        // predicate is also checked first, which covers a probe taken before the wait began.
        const bool taken = m_changed.wait_for(lock, std::chrono::seconds(30), [this] { return m_probeTaken; });
        ::close(probe);
        // The lock is still held here, so the count cannot change while it is read. It is a
        // running total over the recorder's life and is not reset between calls.
        return taken ? m_connections : -1;
    }

private:
    // Port and address are converted to network byte order here. Passing 0 as the port leaves the
    // choice to bind.
    static sockaddr_in loopback(int port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(uint16_t(port));
        return address;
    }

    int m_socket = -1;
    int m_port = 0;
    // Written by the destructor and read by the thread without the mutex, hence atomic.
    std::atomic<bool> m_stop{false};
    // Guards m_connections, m_probePort and m_probeTaken, which the thread and the caller of
    // settledConnections share.
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_connections = 0;
    int m_probePort = -1;
    bool m_probeTaken = false;
    std::thread m_thread;
};

// A paragraph with an inline picture that is linked (r:link) rather than embedded, so its data
// lies outside the package. The argument must be the Id of a relationship made by externalImage.
// The extent of 914400 units is one inch each way.
QByteArray linkedPicture(const QByteArray &relationship)
{
    return "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"914400\" cy=\"914400\"/><wp:docPr id=\"1\" name=\"p\"/>"
           "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic>"
           "<pic:nvPicPr><pic:cNvPr id=\"1\" name=\"p\"/><pic:cNvPicPr/></pic:nvPicPr>"
           "<pic:blipFill><a:blip r:link=\""
           + relationship
           + "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
             "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"914400\" cy=\"914400\"/></a:xfrm>"
             "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData></a:graphic>"
             "</wp:inline></w:drawing></w:r></w:p>";
}

// The relationship that a linkedPicture names. TargetMode External marks the target as an address
// outside the package instead of a part inside it.
QByteArray externalImage(const QByteArray &id, const QByteArray &target)
{
    return "<Relationship Id=\"" + id
           + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\""
             " Target=\""
           + target + "\" TargetMode=\"External\"/>";
}

} // namespace

// Each row posts a document full of outside references and then checks two things: that the PDF
// shows nothing of /etc/passwd, and that the recorder, which plays the web server, was never
// contacted. A refused document is accepted too. The recorder must exist before the data function
// runs, because its port is written into the documents.
class TstOfficeSecurity : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void outsideReferencesStayClosed_data();
    void outsideReferencesStayClosed();
    void cleanupTestCase();

private:
    std::unique_ptr<TestServer> m_server;
    std::unique_ptr<ConnectionRecorder> m_recorder;
};

void TstOfficeSecurity::initTestCase()
{
    // Without a filled /etc/passwd the later search for its content would pass whatever the office
    // did.
    QVERIFY(QFile(QStringLiteral("/etc/passwd")).size() > 0);
    m_recorder = std::make_unique<ConnectionRecorder>();
    ServerOptions options = officeOptions();
    // The profile's own settings must hold without the network sandbox.
    options.office.isolateNetwork = false;
    m_server = std::make_unique<TestServer>(options);
    QVERIFY(m_server->started());
}

void TstOfficeSecurity::cleanupTestCase()
{
    // The server stops first, so the recorder listens for as long as an office might still try to
    // connect.
    m_server->stop();
    m_server.reset();
    m_recorder.reset();
}

void TstOfficeSecurity::outsideReferencesStayClosed_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray web = "http://127.0.0.1:" + QByteArray::number(m_recorder->port());
    // Four references in one document: a text field and a linked picture name the local file, a
    // picture field and another linked picture name the recorder's address.
    QTest::newRow("docx") << "links.docx"
                          << wordDocument("<w:p><w:r><w:t>Visible words</w:t></w:r></w:p>"
                                          "<w:p><w:fldSimple w:instr=\" INCLUDETEXT &quot;/etc/passwd&quot; "
                                          "\"><w:r><w:t>field</w:t></w:r></w:fldSimple></w:p>"
                                          "<w:p><w:fldSimple w:instr=\" INCLUDEPICTURE &quot;"
                                              + web
                                              + "/field.png&quot; \\d \"><w:r><w:t>pic</w:t></w:r></w:fldSimple></w:p>"
                                              + linkedPicture("rIdWeb") + linkedPicture("rIdFile"),
                                          externalImage("rIdWeb", web + "/linked.png")
                                              + externalImage("rIdFile", "file:///etc/passwd"));
    // Two linked sections come first and two linked pictures after them, each pair with one local
    // and one web target. The flat row below cuts this body at the first picture frame, because
    // its root element declares no draw or svg prefix and the XML would not parse with them. Keep
    // the sections in front.
    const QByteArray odtBody =
        "<text:p>Visible words</text:p>"
        "<text:section text:name=\"Local\"><text:section-source xlink:href=\"file:///etc/passwd\" "
        "text:filter-name=\"Text\"/>"
        "<text:p>section</text:p></text:section>"
        "<text:section text:name=\"Remote\"><text:section-source xlink:href=\""
        + web
        + "/section.txt\" text:filter-name=\"Text\"/>"
          "<text:p>section</text:p></text:section>"
          "<text:p><draw:frame draw:name=\"web\" text:anchor-type=\"as-char\" svg:width=\"2cm\" svg:height=\"2cm\">"
          "<draw:image xlink:href=\""
        + web
        + "/linked.png\" xlink:type=\"simple\" xlink:show=\"embed\" xlink:actuate=\"onLoad\"/></draw:frame></text:p>"
          "<text:p><draw:frame draw:name=\"file\" text:anchor-type=\"as-char\" svg:width=\"2cm\" svg:height=\"2cm\">"
          "<draw:image xlink:href=\"file:///etc/passwd\" xlink:type=\"simple\" xlink:show=\"embed\" "
          "xlink:actuate=\"onLoad\"/></draw:frame></text:p>";
    QTest::newRow("odt") << "links.odt" << openDocumentText(odtBody);
    // A flat (single XML file) document under a packaged document's name.
    QTest::newRow("flat odt")
        << "flat.odt"
        << "<?xml version=\"1.0\"?><office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
           " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
           " office:mimetype=\"application/vnd.oasis.opendocument.text\"><office:body><office:text>"
               + odtBody.left(odtBody.indexOf("<text:p><draw:frame"))
               + "</office:text></office:body></office:document>";
}

void TstOfficeSecurity::outsideReferencesStayClosed()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);

    const auto result = m_server->post("/convert/docx-to-pdf", {{"file", fileName.toStdString(), bytes}});
    QVERIFY(result);
    // Refusing the document (422) is as good as converting it without the linked content. Any
    // other status fails.
    QVERIFY2(result->status == 200 || result->status == 422, result->body.c_str());
    if (result->status == 200) {
        const QString text = pdfText(fixture::bytes(result->body));
        QVERIFY2(!text.contains(QLatin1String("root:")) && !text.contains(QLatin1String("/bin/")), qPrintable(text));
        // The raw bytes are searched as well, for content that is carried in the file without
        // being shown as page text. This finds it only where it is stored uncompressed.
        QVERIFY(!QByteArray::fromStdString(result->body).contains("root:x:0"));
    } else {
        QVERIFY(!detailOf(result).isEmpty());
    }
    // The total is shared by all rows, so a connection caused by one row fails the later rows too.
    // The -1 of a probe that was never taken fails here as well.
    QCOMPARE(m_recorder->settledConnections(), 0);
}

QTEST_GUILESS_MAIN(TstOfficeSecurity)
#include "tst_office_security.moc"
