/*
 * Drives the footer's newsletter section and the contact card through their widgets, against a
 * local HTTP server that answers with scripted replies. A test that expects a request queues the
 * reply first, then types and clicks, waits for the sending state to end, and compares the
 * recorded request body, the field contents and the messages posted to the message bar. Server and
 * network manager are shared by the whole class, so the recorded requests are wiped before a test
 * starts. The last tests send nothing and check keyboard order and layout widths.
 */
#include "components/custom_button.h"
#include "components/footer_newsletter_section.h"
#include "core/app_messages.h"
#include "pages/contact_us/contact_content_section.h"

#include "support/test_http_server.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QtTest>

namespace {

using Message = QPair<QString, AppMessages::Kind>;

// Every message posted to the window's message bar while it lives.
struct MessageLog {
    // Pairs of text and kind, in the order they were posted. QPair compares both halves, so a
    // right text with the wrong kind still fails a comparison.
    QList<Message> messages;
    QMetaObject::Connection connection;
    // A log has to exist before the action it watches, since messages posted earlier are not seen.
    // It must also stay where it was built: the connected lambda holds its address, and a copy
    // would go on filling the original.
    MessageLog()
    {
        // No context object is given to connect(), so Qt cannot end this connection by itself when
        // the log goes. The handle is kept for the destructor to do it.
        connection = QObject::connect(&AppMessages::instance(), &AppMessages::messagePosted,
                                      [this](const QString &text, AppMessages::Kind kind) {
                                          messages.append({text, kind});
                                      });
    }
    // The message source outlives the log, which sits on a test's stack. Without this, a message
    // posted by a later test would be appended to a destroyed list.
    ~MessageLog() { QObject::disconnect(connection); }
};

} // namespace

class TstContactForms : public QObject
{
    Q_OBJECT

private:
    // Listens on one address for the whole run. Requests and queued replies belong to the class,
    // not to a test, so a reply left unused could be handed to a later test.
    TestHttpServer m_server;
    // Declared after the server and so destroyed before it. It outlives the widgets, which are
    // local to the tests; the test that deletes a section during a request relies on that.
    QNetworkAccessManager m_manager;

    // Returns a section without a parent, so the caller owns it. The base URL is read here, which
    // means the server must be listening by the time this is called.
    FooterNewsletterSection *newsletter()
    {
        auto *section = new FooterNewsletterSection;
        section->setContactService(ContactService(&m_manager, m_server.baseUrl()));
        return section;
    }

private slots:
    // A failure here keeps QtTest from running the test functions, none of which could work
    // without the server.
    void initTestCase() { QVERIFY(m_server.listen()); }
    // Runs before each test function and each data row, so the request counts below start from
    // zero.
    void init() { m_server.clearRequests(); }

    void enterTwiceSendsOneRequest()
    {
        MessageLog log;
        std::unique_ptr<FooterNewsletterSection> section(newsletter());
        section->show();
        m_server.enqueue(TestHttpResponse::json(200, "{\"ok\":true}"));
        // The spaces are there on purpose: the body compared below holds the address without them.
        section->emailField()->setText(QStringLiteral("  ann@example.com "));
        QTest::keyClick(section->emailField(), Qt::Key_Return);
        // No events are processed between the key press and these checks, so the section has to
        // enter its submitting state and lock its controls inside the key handler, not when the
        // reply comes.
        QVERIFY(section->isSubmitting());
        QVERIFY(!section->emailField()->isEnabled());
        QVERIFY(!section->subscribeButton()->isEnabled());
        // This Enter goes to a disabled field, so the widget alone may stop it. The direct call
        // after it gets past the widget and needs the section's own check.
        QTest::keyClick(section->emailField(), Qt::Key_Return);
        section->subscribe(); // even a direct call is turned away
        QTRY_VERIFY(!section->isSubmitting());
        QCOMPARE(m_server.requests().size(), 1);
        // Compared byte for byte, so the order of the keys and the fixed name and message count as
        // much as the address.
        QCOMPARE(m_server.requests().first().body,
                 QByteArray("{\"name\":\"Newsletter Subscriber\",\"email\":\"ann@example.com\","
                            "\"message\":\"New newsletter subscription from the app's footer.\"}"));
        QCOMPARE(section->emailField()->text(), QString());
        QVERIFY(section->emailField()->isEnabled());
        const QList<Message> expected{{"Thanks for subscribing! We will be in touch soon.", AppMessages::Kind::info}};
        QCOMPARE(log.messages, expected);
    }

    void refusedSubscriptions_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<int>("status"); // 0: no request expected; -1: the service is unreachable
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        // QtTest stores a plain string literal as a QString, which is why the literals fit the
        // QString columns. The three spaces must count as an empty address.
        QTest::newRow("blank") << "   " << 0 << QByteArray() << "Please enter your email address.";
        QTest::newRow("no full stop") << "ann@example" << 0 << QByteArray() << "Please enter a valid email address.";
        // When "detail" is a list, the text comes from the "msg" of its entry.
        QTest::newRow("detail list") << "ann@example.com" << 422
                                     << QByteArray(R"({"detail":[{"msg":"Mailbox rejected"}]})") << "Mailbox rejected";
        // This row and the next share status 503. Without readable JSON the user gets a general
        // text for that status; with a "detail" string the service's own words are shown.
        QTest::newRow("503 not json") << "ann@example.com" << 503 << QByteArray("down")
                                      << "Email service is temporarily unavailable. Please try again later.";
        QTest::newRow("delivery not configured")
            << "ann@example.com" << 503 << QByteArray(R"({"detail":"Email delivery is not configured."})")
            << "Email delivery is not configured.";
        QTest::newRow("no connection") << "ann@example.com" << -1 << QByteArray()
                                       << "Could not subscribe. Please try again.";
    }
    void refusedSubscriptions()
    {
        QFETCH(QString, email);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        MessageLog log;
        std::unique_ptr<FooterNewsletterSection> section(newsletter());
        TestHttpServer dead;
        // Listening for a moment yields a real local address, and closing the server again leaves
        // nobody there to answer. The section built above is then pointed at that address instead.
        if (status == -1) {
            QVERIFY(dead.listen());
            const QString origin = dead.baseUrl();
            dead.close();
            section->setContactService(ContactService(&m_manager, origin));
        } else if (status > 0) {
            // Status and body are taken straight from the row, as one of the rows carries plain
            // text instead of JSON.
            TestHttpResponse response;
            response.status = status;
            response.body = body;
            m_server.enqueue(response);
        }
        section->emailField()->setText(email);
        QTest::mouseClick(section->subscribeButton(), Qt::LeftButton);
        // In the rows refused before sending, this may hold at once. The wait for the message on
        // the next line is what shows the refusal has been reported.
        QTRY_VERIFY(!section->isSubmitting());
        QTRY_COMPARE(log.messages.size(), 1);
        QCOMPARE(log.messages.first(), Message(expected, AppMessages::Kind::error));
        // The unreachable row counts as zero too, because its request went to the closed server
        // and not to this one.
        QCOMPARE(m_server.requests().size(), status > 0 ? 1 : 0);
        QCOMPARE(section->emailField()->text(), email); // kept for another try
    }

    void leavingDuringTheRequestStaysSilent()
    {
        MessageLog log;
        // A raw pointer, since the section is deleted halfway through the test.
        auto *section = newsletter();
        m_server.enqueue(TestHttpResponse::json(200, "{}"));
        // The spy watches the manager because the section will no longer be there to ask when the
        // reply ends.
        QSignalSpy replies(&m_manager, &QNetworkAccessManager::finished);
        section->emailField()->setText(QStringLiteral("ann@example.com"));
        section->subscribe();
        // Deleted before the event loop has run again, so the reply cannot have been handled yet.
        // The request must still reach the server afterwards.
        delete section;
        QTRY_COMPARE(m_server.requests().size(), 1);
        // The reply has come back to where the section was.
        QTRY_COMPARE(replies.size(), 1);
        QVERIFY(log.messages.isEmpty());
    }

    void contactFormSendsItsThreeFields()
    {
        MessageLog log;
        ContactFormCard card;
        card.setContactService(ContactService(&m_manager, m_server.baseUrl()));
        card.resize(700, 600);
        card.show();
        // The casts are unchecked. If the form changes the kind of widget behind a field, these
        // lines and the same casts in the tests below have to change with it.
        auto *name = static_cast<QLineEdit *>(card.nameField()->input());
        auto *email = static_cast<QLineEdit *>(card.emailField()->input());
        auto *message = static_cast<QPlainTextEdit *>(card.messageField()->input());

        // Each refusal shows beside its own field, and nothing is sent.
        email->setText(QStringLiteral("ann@example"));
        message->setPlainText(QStringLiteral("Hello"));
        QTest::mouseClick(card.sendButton(), Qt::LeftButton);
        QTRY_VERIFY(!card.isSending());
        QCOMPARE(card.nameField()->error(), std::optional<QString>("Name is required."));
        // The address "ann@example" is already wrong at this point, yet just the name is reported:
        // the first failing field ends the check. Once the name is filled in, the second click
        // moves the error on to the email.
        QCOMPARE(card.emailField()->error(), std::nullopt);
        name->setText(QStringLiteral("Ann"));
        QTest::mouseClick(card.sendButton(), Qt::LeftButton);
        QTRY_VERIFY(!card.isSending());
        QCOMPARE(card.nameField()->error(), std::nullopt);
        QCOMPARE(card.emailField()->error(), std::optional<QString>("Please enter a valid email address."));
        QCOMPARE(card.messageField()->error(), std::nullopt);
        QVERIFY(m_server.requests().isEmpty());
        QVERIFY(log.messages.isEmpty());

        // Status 201 has to count as a success just as the 200 used elsewhere does.
        m_server.enqueue(TestHttpResponse::json(201, "{}"));
        email->setText(QStringLiteral("ann@example.com"));
        QTest::mouseClick(card.sendButton(), Qt::LeftButton);
        // Checked right after the click with no events in between, so the button must be locked
        // before the reply can arrive.
        QVERIFY(!card.sendButton()->isEnabled());
        QTRY_VERIFY(!card.isSending());
        QCOMPARE(m_server.requests().size(), 1);
        QCOMPARE(m_server.requests().first().body,
                 QByteArray("{\"name\":\"Ann\",\"email\":\"ann@example.com\",\"message\":\"Hello\"}"));
        QCOMPARE(card.emailField()->error(), std::nullopt);
        QCOMPARE(log.messages.size(), 1);
        QCOMPARE(log.messages.at(0).second, AppMessages::Kind::info);
        QCOMPARE(name->text(), QString());
        QCOMPARE(message->toPlainText(), QString());
        QVERIFY(card.sendButton()->isEnabled());
    }

    // A service that cannot deliver mail must not be reported as a success:
    // the form keeps the message and offers the user's own mail program.
    void contactFormOffersTheMailProgramWhenDeliveryIsUnavailable()
    {
        MessageLog log;
        ContactFormCard card;
        card.setContactService(ContactService(&m_manager, m_server.baseUrl()));
        QList<QUrl> opened;
        // Stands in for the desktop's URL handler, so no mail program starts during the test.
        // Returning true tells the card that the link was opened.
        card.setUrlOpener([&opened](const QUrl &url) {
            opened.append(url);
            return true;
        });
        card.resize(700, 700);
        card.show();
        static_cast<QLineEdit *>(card.nameField()->input())->setText(QStringLiteral("Ann Lee"));
        static_cast<QLineEdit *>(card.emailField()->input())->setText(QStringLiteral("ann@example.com"));
        // The ampersand separates items in a URL query. If the card left it unescaped, the body
        // read back below would end after "Hello ".
        static_cast<QPlainTextEdit *>(card.messageField()->input())->setPlainText(QStringLiteral("Hello & thanks"));
        TestHttpResponse refusal = TestHttpResponse::json(503, R"({"detail":"Email delivery is not configured."})");
        m_server.enqueue(refusal);
        QVERIFY(!card.mailFallback()->isVisible());
        QTest::mouseClick(card.sendButton(), Qt::LeftButton);
        QTRY_VERIFY(!card.isSending());
        QVERIFY(card.mailFallback()->isVisible());
        // A message of another kind may or may not be posted here; the loop rules out info, the
        // kind used for thanks.
        for (const Message &m : log.messages)
            QVERIFY2(m.second != AppMessages::Kind::info, qPrintable(m.first)); // no success claimed
        QCOMPARE(card.messageField()->text(), QStringLiteral("Hello & thanks"));

        const QUrl mailto = card.mailtoUrl();
        QCOMPARE(mailto.scheme(), QStringLiteral("mailto"));
        QVERIFY(mailto.path().contains(QLatin1Char('@')));
        const QUrlQuery query(mailto);
        QVERIFY(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded).contains("Hello & thanks"));
        QVERIFY(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded).contains("ann@example.com"));
        QVERIFY(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded).contains("Ann Lee"));
        QTest::mouseClick(card.openMailButton(), Qt::LeftButton);
        // One click must open exactly one URL, the same as mailtoUrl() gave before it. Since the
        // opener returned true, the fallback then closes.
        QCOMPARE(opened, QList<QUrl>{mailto});
        QVERIFY(!card.mailFallback()->isVisible());

        // A later success hides nothing it should not and shows the thanks.
        m_server.enqueue(TestHttpResponse::json(200, "{}"));
        // Nothing is typed again: the fields kept their contents after the refusal, so the same
        // message can be sent as it is.
        QTest::mouseClick(card.sendButton(), Qt::LeftButton);
        QTRY_VERIFY(!card.isSending());
        QVERIFY(!card.mailFallback()->isVisible());
        QCOMPARE(log.messages.last().second, AppMessages::Kind::info);
    }

    // Without a mail program the support address is still in reach: shown
    // on the card, said in the message bar, and on the clipboard.
    void noMailProgramLeavesTheAddressAtHand()
    {
        MessageLog log;
        ContactFormCard card;
        card.setContactService(ContactService(&m_manager, m_server.baseUrl()));
        // False means that no program took the link, which sends the card down its other path.
        card.setUrlOpener([](const QUrl &) { return false; });
        card.resize(700, 700);
        card.show();
        static_cast<QLineEdit *>(card.nameField()->input())->setText(QStringLiteral("Ann"));
        static_cast<QLineEdit *>(card.emailField()->input())->setText(QStringLiteral("ann@example.com"));
        static_cast<QPlainTextEdit *>(card.messageField()->input())->setPlainText(QStringLiteral("Hello"));
        m_server.enqueue(TestHttpResponse::json(503, R"({"detail":"Email delivery is not configured."})"));
        QTest::mouseClick(card.sendButton(), Qt::LeftButton);
        QTRY_VERIFY(card.mailFallback()->isVisible());
        // Emptied first, so that text left from earlier cannot make the comparison pass.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(card.openMailButton(), Qt::LeftButton);
        // The path of a mailto URL is the bare address; subject and body sit in the query.
        const QString address = card.mailtoUrl().path();
        QCOMPARE(QGuiApplication::clipboard()->text(), address);
        QVERIFY(card.mailFallback()->isVisible());
        // Looks at whichever label findChild() meets first in the fallback, so the address has to
        // be in that one.
        QVERIFY(card.mailFallback()->findChild<QLabel *>()->text().contains(address));
        QVERIFY(log.messages.last().first.contains(address));
    }

    void contactFormTabOrder()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *card = new ContactFormCard;
        layout->addWidget(card);
        window.resize(800, 700);
        window.show();
        // Keyboard focus needs an active window. Where the platform cannot give one, focusWidget()
        // could be null below, hence the skip.
        QApplication::setActiveWindow(&window);
        if (!QTest::qWaitForWindowActive(&window))
            QSKIP("the platform cannot activate windows");
        card->nameField()->input()->setFocus(Qt::TabFocusReason);
        QStringList names{QApplication::focusWidget()->accessibleName()};
        // Three Tab presses after the starting field make four names. Tab must also leave the
        // multi-line message field instead of being typed into it.
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            names << QApplication::focusWidget()->accessibleName();
        }
        QCOMPARE(names, (QStringList{"Your Name", "Your Email", "Your Message", "Send Message"}));
        QCOMPARE(QApplication::focusWidget(), card->sendButton());
    }

    void contactLayoutsByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("contentWidth");
        QTest::addColumn<bool>("sideBySide");
        // Below 980 px the section keeps 18 px on each side, from 1400 px 200.
        QTest::newRow("899 content") << 935 << 899 << false;
        // One pixel of window decides: 935 - 2 * 18 = 899 stacks the cards, 936 - 2 * 18 = 900
        // puts them side by side. At 2000 px, 2000 - 2 * 200 = 1600 is cut to 1200.
        QTest::newRow("900 content") << 936 << 900 << true;
        QTest::newRow("capped at 1200") << 2000 << 1200 << true;
    }
    void contactLayoutsByWidth()
    {
        QFETCH(int, width);
        QFETCH(int, contentWidth);
        QFETCH(bool, sideBySide);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        // Without this the layout's default margins would make the section narrower than the
        // window, and the widths in the table would not fit.
        layout->setContentsMargins(0, 0, 0, 0);
        auto *section = new ContactContentSection;
        layout->addWidget(section);
        window.resize(width, 1600);
        window.show();
        QTRY_COMPARE(section->contentWidth(), contentWidth);
        QTRY_COMPARE(section->isSideBySide(), sideBySide);
        const QRect info = section->infoCard()->geometry();
        const QRect form = section->formCard()->geometry();
        if (sideBySide) {
            QCOMPARE(info.top(), form.top());
            // QRect::right() is the last pixel inside, one less than left plus width. A card
            // covering pixels 0 to 99 and a form starting at 124 give 124 - 99 - 1 = 24.
            QCOMPARE(form.left() - info.right() - 1, 24);
            // The form is three times as wide as the info card: 900 px less the gap leaves 876, so
            // 219 and 657. One pixel of rounding in the info card counts threefold here, hence the
            // tolerance.
            QVERIFY(qAbs(form.width() - 3 * info.width()) <= 3);
        } else {
            QCOMPARE(form.top() - info.bottom() - 1, 24);
            QCOMPARE(info.width(), form.width());
        }
    }
};

QTEST_MAIN(TstContactForms)
#include "tst_contact_forms.moc"
