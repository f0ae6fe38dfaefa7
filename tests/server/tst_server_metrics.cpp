// /metrics: what a monitoring system scrapes, in the Prometheus text format.

#include "server_fixture.h"

#include <QRegularExpression>
#include <QTest>

using namespace fixture;

namespace {

// The value of the sample `name` with exactly these labels ("" for none);
// -1 when there is no such sample.
double sample(const QString &text, const QString &series)
{
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(series + QLatin1Char(' ')))
            return line.mid(series.size() + 1).toDouble();
    }
    return -1;
}

} // namespace

class TstServerMetrics : public QObject
{
    Q_OBJECT

private slots:
    void countsRequestsAndTheirDurations();
};

void TstServerMetrics::countsRequestsAndTheirDurations()
{
    TestServer server;
    QVERIFY(server.started());
    QCOMPARE(probeStatus(server), 200);
    QCOMPARE(probeStatus(server), 200);
    const auto refused = server.post("/convert/image-to-pdf", {{"file", "notes.txt", QByteArray("just words\n")}});
    QVERIFY(refused);
    QCOMPARE(refused->status, 415);

    const auto result = server.client()->Get("/metrics");
    QVERIFY(result);
    QCOMPARE(result->status, 200);
    QVERIFY(QString::fromStdString(result->get_header_value("Content-Type")).startsWith("text/plain; version=0.0.4"));
    const QString text = QString::fromStdString(result->body);

    // Every line is a comment or a sample a scraper accepts.
    static const QRegularExpression line(QStringLiteral(
        "^(# (HELP|TYPE) [a-z_]+ .+|[a-z_]+(\\{[a-z_]+=\"[^\"]*\"(,[a-z_]+=\"[^\"]*\")*\\})? -?[0-9.e+]+)$"));
    for (const QString &row : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        QVERIFY2(line.match(row).hasMatch(), qPrintable(row));

    QCOMPARE(sample(text, QStringLiteral("paperlane_requests_total{operation=\"image-to-pdf\",status=\"200\"}")), 2.0);
    QCOMPARE(sample(text, QStringLiteral("paperlane_requests_total{operation=\"image-to-pdf\",status=\"415\"}")), 1.0);
    QCOMPARE(sample(text, QStringLiteral("paperlane_request_duration_seconds_count{operation=\"image-to-pdf\"}")), 3.0);
    QCOMPARE(sample(text, QStringLiteral(
                              "paperlane_request_duration_seconds_bucket{operation=\"image-to-pdf\",le=\"+Inf\"}")),
             3.0);
    // Small pictures take far less than the largest bucket.
    QCOMPARE(sample(text,
                    QStringLiteral("paperlane_request_duration_seconds_bucket{operation=\"image-to-pdf\",le=\"180\"}")),
             3.0);
    QVERIFY(sample(text, QStringLiteral("paperlane_request_duration_seconds_sum{operation=\"image-to-pdf\"}")) > 0);
    QCOMPARE(sample(text, QStringLiteral("paperlane_queue_depth")), 0.0);
    QCOMPARE(sample(text, QStringLiteral("paperlane_running_jobs")), 0.0);
    QCOMPARE(sample(text, QStringLiteral("paperlane_office_restarts_total")), 0.0);
    QVERIFY(sample(text, QStringLiteral("process_resident_memory_bytes")) > 1e6);

    // Read only.
    QCOMPARE(server.client()->Post("/metrics", "", "text/plain")->status, 405);
}

QTEST_MAIN(TstServerMetrics)
#include "tst_server_metrics.moc"
