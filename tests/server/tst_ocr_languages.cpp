// Text recognition beyond English: with lang=auto a page in another Latin-
// script language is read with that language's pack (its accented words
// intact) and a page in Chinese or Japanese with the packs of its script,
// while an English page stays English.

#include "office_fixture.h"

#include "server/ocr/ocr_engine.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace fixture;

// Each data row becomes one run: its lines are drawn as a scanned page, the picture is posted to
// the image-to-text endpoint with lang=auto, and the JSON answer is checked first for the language
// used and then for the text. The rows share one server, started in initTestCase. Text is judged
// by edit distance against a percentage set per row, so a few misread characters do not fail a
// run.
class TstOcrLanguages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void automaticLanguage_data();
    void automaticLanguage();

private:
    std::unique_ptr<TestServer> m_server;
};

void TstOcrLanguages::initTestCase()
{
    // One server serves all rows. When the check below fails, Qt Test runs none of the test
    // functions, so they can use m_server without testing it.
    m_server = std::make_unique<TestServer>();
    QVERIFY(m_server->started());
}

void TstOcrLanguages::automaticLanguage_data()
{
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
    // The two rows in Chinese and Japanese script have lower bars, 85 and 90 per cent, than the 98
    // of the Latin rows. They also hold fewer characters, so one wrong character weighs more.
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
    // Packs are optional on the machine. A missing one skips just its own row, and the other
    // languages are still tested.
    if (!installed.contains(language))
        QSKIP("the language pack is not installed");

    const QByteArray png = encodeImage(scannedText(lines), "PNG");
    const auto result = m_server->post("/convert/image-to-text?lang=auto", {{"file", "page.png", png}});
    // This must come before the first use of result->, since a request without any answer gives
    // nothing to dereference.
    QVERIFY(result);
    QCOMPARE(result->status, 200);
    const QJsonObject json = QJsonDocument::fromJson(fixture::bytes(result->body)).object();
    const QString used = json.value(QStringLiteral("lang_used")).toString();
    // lang_used may name several packs joined by '+'. Only the part before the first '+' is
    // compared, so "jpn+eng" would count as "jpn", and a single name passes through unchanged.
    QCOMPARE(used.section(QLatin1Char('+'), 0, 0), language);

    // The lines are joined with nothing between them and both texts go through squeezed, so they
    // are compared in the same form.
    const QString expected = squeezed(lines.join(QString()));
    const QString recognised = squeezed(json.value(QStringLiteral("text")).toString());
    const int errors = editDistance(expected, recognised);
    qInfo("%s: %d of %lld characters wrong, read with %s", QTest::currentDataTag(), errors, qlonglong(expected.size()),
          qPrintable(used));
    // The share of errors is compared in whole numbers, without a division that would round. With
    // 100 expected characters and 98 per cent, 2 errors give 200 <= 200 and pass, while 3 give 300
    // and fail.
    QVERIFY2(errors * 100 <= expected.size() * (100 - accuracy), qPrintable(recognised));
}

// The pages are drawn with fonts, which needs the GUI application object that the guiless variant
// would not create.
QTEST_MAIN(TstOcrLanguages)
#include "tst_ocr_languages.moc"
