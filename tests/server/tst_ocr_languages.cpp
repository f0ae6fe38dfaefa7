// Text recognition beyond English: with lang=auto a page in another Latin-
// script language is read with that language's pack (its accented words
// intact) and a page in Chinese or Japanese with the packs of its script,
// while an English page stays English; an English page with words of other
// Latin-script languages keeps their accents too.

#include "office_fixture.h"

#include "server/ocr/ocr_engine.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace fixture;

// Checks which recognition packs the image-to-text conversion uses and how well it reads with
// them. Each test draws lines of text into a picture, encodes it as PNG, posts it to a test server
// and inspects the JSON reply: lang_used names the packs, text holds what was read. Accuracy is
// measured as an edit distance against the drawn lines. The server is started once in
// initTestCase() and shared by the tests after it. Tests whose packs are not installed are
// skipped, not failed.
class TstOcrLanguages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test pairs these by name: the slot with the _data suffix fills the table, then the slot
    // without it runs once per row. Renaming one of a pair breaks the link.
    void automaticLanguage_data();
    void automaticLanguage();
    void mixedLatinPageKeepsAccents();
    void languageListSeparators_data();
    void languageListSeparators();

private:
    // Created in initTestCase() and kept until the test object is destroyed; the tests use it
    // without a null check.
    std::unique_ptr<TestServer> m_server;
};

void TstOcrLanguages::initTestCase()
{
    m_server = std::make_unique<TestServer>();
    // A failure here stops Qt Test from running the other test functions, so none of them meets a
    // server that did not start.
    QVERIFY(m_server->started());
}

void TstOcrLanguages::automaticLanguage_data()
{
    // The values streamed into each row must follow the order and types of these columns; QFETCH
    // later looks them up by the names given here.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("language"); // the first pack used
    QTest::addColumn<int>("accuracy");     // per cent of characters right, at least

    QTest::newRow("English") << QStringList{"Thank you for your letter of the fourth of May.",
                                            "The payment was received in full on the twelfth."}
                             << "eng" << 98;
    QTest::newRow("German") << QStringList{"Sehr geehrte Damen und Herren, wir freuen uns über Ihre Anfrage.",
                                           "Die Prüfung der Fahrzeuge ist für nächste Woche geplant.",
                                           "Mit freundlichen Grüßen aus München, Ihr Kundendienst."}
                            << "deu" << 98;
    QTest::newRow("French") << QStringList{"Nous avons bien reçu votre lettre et nous vous remercions.",
                                           "La livraison des pièces est prévue à la fin du mois.",
                                           "Veuillez agréer nos salutations les plus distinguées."}
                            << "fra" << 98;
    QTest::newRow("Spanish") << QStringList{"Hemos recibido su carta y le agradecemos su confianza.",
                                            "La entrega de las piezas está prevista para el próximo año.",
                                            "Quedamos a su disposición para cualquier pregunta más."}
                             << "spa" << 98;
    QTest::newRow("Italian") << QStringList{"Abbiamo ricevuto la sua lettera e la ringraziamo per la fiducia.",
                                            "La consegna dei pezzi è prevista per la fine del mese.",
                                            "Restiamo a disposizione per qualsiasi domanda, così è più facile."}
                             << "ita" << 98;
    QTest::newRow("Portuguese") << QStringList{"Recebemos a sua carta e agradecemos a sua confiança.",
                                               "A entrega das peças está prevista para o fim do mês.",
                                               "Estamos à disposição para qualquer questão que não foi respondida."}
                                << "por" << 98;
    QTest::newRow("Dutch") << QStringList{"Wij hebben uw brief ontvangen en danken u voor het vertrouwen.",
                                          "De levering van de onderdelen is gepland voor het einde van de maand.",
                                          "Wij zijn bereikbaar voor vragen, ook na één uur in de middag."}
                           << "nld" << 98;
    QTest::newRow("Chinese") << QStringList{"我们收到了您的来信，非常感谢您的信任。",
                                            "零件将在本月底送到您指定的地址。"}
                             << "chi_sim" << 85;
    QTest::newRow("Japanese") << QStringList{"お手紙をいただき、ありがとうございました。",
                                             "部品は今月末までにご指定の住所へお届けします。"}
                              << "jpn" << 90;
}

void TstOcrLanguages::automaticLanguage()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, language);
    QFETCH(int, accuracy);
    const QStringList installed = installedOcrLanguages();
    // Skips this row alone; rows whose pack is present still run.
    if (!installed.contains(language))
        QSKIP("the language pack is not installed");

    const QByteArray png = encodeImage(scannedText(lines), "PNG");
    const auto result = m_server->post("/convert/image-to-text?lang=auto", {{"file", "page.png", png}});
    // Must come before any use of result->, since a request that got no response leaves nothing to
    // dereference. QVERIFY returns from the test when it fails.
    QVERIFY(result);
    QCOMPARE(result->status, 200);
    const QJsonObject json = QJsonDocument::fromJson(fixture::bytes(result->body)).object();
    const QString used = json.value(QStringLiteral("lang_used")).toString();
    // Only the part before the first "+" is compared, so further packs may follow: "deu+eng"
    // passes for "deu".
    QCOMPARE(used.section(QLatin1Char('+'), 0, 0), language);

    // The lines are joined with nothing between them, and both sides go through squeezed() so that
    // they are compared in the same form.
    const QString expected = squeezed(lines.join(QString()));
    const QString recognised = squeezed(json.value(QStringLiteral("text")).toString());
    const int errors = editDistance(expected, recognised);
    // Logged before the check, so the error count shows for passing rows too. The cast makes the
    // size match %lld on every platform.
    qInfo("%s: %d of %lld characters wrong, read with %s", QTest::currentDataTag(), errors, qlonglong(expected.size()),
          qPrintable(used));
    // Whole-number form of the error limit, which avoids rounding. With 35 expected characters and
    // an accuracy of 85 the right side is 525, so five errors (500) pass and six (600) fail.
    QVERIFY2(errors * 100 <= expected.size() * (100 - accuracy), qPrintable(recognised));
}

// An English page with French, German, Spanish and Portuguese words: read
// in English alone most of their accents are lost.
void TstOcrLanguages::mixedLatinPageKeepsAccents()
{
    // Looks for the script model, not for the packs of the single languages in the picture.
    if (!installedOcrLanguages().contains(QLatin1String(latinScriptModel)))
        QSKIP("the Latin script model is not installed");
    const QStringList lines{
        "For dessert in Zürich we shared a crème brûlée and a café crème.",
        "The niño from São Paulo met the señora from Málaga at the fiesta.",
        "In Köln the Bäckerei near the Straße sells fresh Brötchen daily.",
        "Our tour of Besançon ended at the façade of the old château.",
        "The coração of the show in Lisboa was a canção about açúcar.",
    };
    const QStringList accented{"Zürich",   "crème",  "brûlée",  "café",     "niño",   "São",
                               "señora",   "Málaga", "Köln",    "Bäckerei", "Straße", "Brötchen",
                               "Besançon", "façade", "château", "coração",  "canção", "açúcar"};
    const QByteArray png = encodeImage(scannedText(lines), "PNG");
    const auto result = m_server->post("/convert/image-to-text?lang=auto", {{"file", "page.png", png}});
    QVERIFY(result);
    QCOMPARE(result->status, 200);
    const QJsonObject json = QJsonDocument::fromJson(fixture::bytes(result->body)).object();
    const QString text = json.value(QStringLiteral("text")).toString();
    QStringList missed;
    for (const QString &word : accented) {
        // A case-sensitive search through the whole text: "crème" is drawn twice, and one correct
        // reading is enough.
        if (!text.contains(word))
            missed.append(word);
    }
    qInfo("%lld of %lld accented words right, read with %s", qlonglong(accented.size() - missed.size()),
          qlonglong(accented.size()), qPrintable(json.value(QStringLiteral("lang_used")).toString()));
    // One slip in eighteen is allowed; English alone gets about four right.
    QVERIFY2(missed.size() <= 1, qPrintable(missed.join(QLatin1String(", ")) + QLatin1String("\n") + text));
    // The word list says nothing about the rest of the page, so the full text is held to two per
    // cent errors as well: 250 expected characters allow five.
    const QString expected = squeezed(lines.join(QString()));
    QVERIFY2(editDistance(expected, squeezed(text)) * 50 <= expected.size(), qPrintable(text));
}

// "+" joins packs; written literally in a query it arrives as a space.
void TstOcrLanguages::languageListSeparators_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("used");

    QTest::newRow("literal plus") << "lang=eng+deu" << 200 << "eng+deu";
    QTest::newRow("encoded plus") << "lang=eng%2Bdeu" << 200 << "eng+deu";
    QTest::newRow("space") << "lang=eng%20deu" << 200 << "eng+deu";
    // Decodes to " eng+ deu ", with separators at both ends and two in a row; none of them may
    // produce an empty pack name.
    QTest::newRow("spaces and plus") << "lang=%20eng%2B%20deu%20" << 200 << "eng+deu";
    // One known pack does not save the request. The last column stays empty because the test
    // returns before comparing it.
    QTest::newRow("one unknown") << "lang=eng+xyz" << 400 << QString();
}

void TstOcrLanguages::languageListSeparators()
{
    QFETCH(QString, query);
    QFETCH(int, status);
    QFETCH(QString, used);
    const QStringList installed = installedOcrLanguages();
    // Needed for the failing row too: with eng installed, xyz is the only name that can be
    // refused.
    if (!installed.contains(QLatin1String("eng")) || !installed.contains(QLatin1String("deu")))
        QSKIP("the English and German packs are not installed");
    const QByteArray png = encodeImage(scannedText({"Guten Tag und good morning."}), "PNG");
    // The query is appended as written in the row, without encoding it here, because its exact
    // spelling is what is tested.
    const auto result = m_server->post("/convert/image-to-text?" + query.toStdString(), {{"file", "page.png", png}});
    QVERIFY(result);
    QCOMPARE(result->status, status);
    if (status != 200) {
        // The message has to name the pack that was refused, not just report a failure.
        QVERIFY2(detailOf(result).contains(QLatin1String("\"xyz\" is not available")), qPrintable(detailOf(result)));
        return;
    }
    const QJsonObject json = QJsonDocument::fromJson(fixture::bytes(result->body)).object();
    // Compares the whole list, so the packs must come back in the order asked for and joined by a
    // single "+".
    QCOMPARE(json.value(QStringLiteral("lang_used")).toString(), used);
}

// Supplies main(). The .moc include after it is needed because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_MAIN(TstOcrLanguages)
#include "tst_ocr_languages.moc"
