// The Kubernetes manifests under deploy/kubernetes: they parse, and they
// agree with each other and with the service (its probes' path, its
// conversion time limit, the metric the autoscaler follows).

#include "../server/server_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

using namespace fixture;

namespace {

// Looks up one known manifest and returns its directory, to which documents() adds the file names.
QString manifests()
{
    return QFileInfo(QFINDTESTDATA("../../deploy/kubernetes/deployment.yaml")).absolutePath();
}

// Every document of a YAML file, as JSON (read by the system's YAML
// parser); empty when the file does not parse.
QJsonArray documents(const QString &name)
{
    QProcess python;
    // Wrapping the documents in a list makes the output one JSON array even for a file with a
    // single document, so positions in the result are document numbers.
    python.start(
        QStringLiteral("python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import json, sys, yaml; print(json.dumps(list(yaml.safe_load_all(open(sys.argv[1])))))"),
         manifests() + QLatin1Char('/') + name});
    // False as well when python3 cannot be started or takes over 30 seconds. The empty array
    // returned then makes the callers' own checks fail, with the warning naming the file.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        qWarning("%s: %s", qPrintable(name), python.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

// Returns the first document of that kind. When there is none the object is empty, and later
// lookups in it give undefined values instead of stopping the program.
QJsonObject ofKind(const QJsonArray &docs, const QString &kind)
{
    for (const QJsonValue &doc : docs) {
        if (doc.toObject().value(QStringLiteral("kind")).toString() == kind)
            return doc.toObject();
    }
    return {};
}

// Walks down one step at a time: a step that reads as a whole number indexes an array, any other
// names a key. In containers.0 the 0 picks the first container. A wrong type or a missing entry
// gives an undefined value, which converts to an empty string or 0.
QJsonValue at(const QJsonValue &value, const QStringList &path)
{
    QJsonValue current = value;
    for (const QString &step : path) {
        bool index = false;
        const int n = step.toInt(&index);
        current = index ? current.toArray().at(n) : current.toObject().value(step);
    }
    return current;
}

// Splits at every dot, so a key that itself contains dots can be reached only through the overload
// that takes a list.
QJsonValue at(const QJsonValue &value, const char *path)
{
    return at(value, QString::fromLatin1(path).split(QLatin1Char('.')));
}

} // namespace

class TstKubernetes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void deploymentProbesAndStopsCleanly();
    void serviceAndPolicyReachThePods();
    void autoscalerFollowsTheServicesQueueDepth();

private:
    QJsonObject m_deployment;
    QJsonObject m_container;
};

// Everything later reads these two objects, so they are checked for content here, where a missing
// file or container is easiest to recognise.
void TstKubernetes::initTestCase()
{
    m_deployment = ofKind(documents(QStringLiteral("deployment.yaml")), QStringLiteral("Deployment"));
    QVERIFY(!m_deployment.isEmpty());
    m_container = at(m_deployment, "spec.template.spec.containers.0").toObject();
    QVERIFY(!m_container.isEmpty());
}

void TstKubernetes::deploymentProbesAndStopsCleanly()
{
    QCOMPARE(at(m_container, "readinessProbe.httpGet.path").toString(), QStringLiteral("/health"));
    // The probe refers to the port by name, so it is the name that has to agree with the
    // container's, not the number.
    QCOMPARE(at(m_container, "readinessProbe.httpGet.port").toString(), at(m_container, "ports.0.name").toString());
    // The pod's address is not loopback: the service refuses it unless told.
    const QJsonArray args = m_container.value(QStringLiteral("args")).toArray();
    QVERIFY(args.contains(QStringLiteral("--allow-remote")));
    const qsizetype port = args.toVariantList().indexOf(QStringLiteral("--port"));
    QVERIFY(port >= 0);
    // The option and its value are separate entries in the list, so the value is the next one. It
    // is text in the arguments but a number in the port entry, hence the two conversions.
    QCOMPARE(args.at(port + 1).toString().toInt(), at(m_container, "ports.0.containerPort").toInt());
    // Long enough for the longest conversion the service allows, after the
    // pod has left the endpoints, and the hook waits for running ones.
    const int grace = at(m_deployment, "spec.template.spec.terminationGracePeriodSeconds").toInt();
    // Uses the service's built-in default, so raising that default without the manifest makes this
    // fail. With ten seconds of margin, a limit of 120 seconds would need a grace period of at
    // least 130.
    const auto limit = std::chrono::duration_cast<std::chrono::seconds>(ServerOptions().conversionTimeout);
    QVERIFY2(grace >= limit.count() + 10, qPrintable(QString::number(grace)));
    // The command is a list of arguments; joining them with spaces allows one search across the
    // whole text.
    const QString preStop = at(m_container, "lifecycle.preStop.exec.command").toVariant().toStringList().join(' ');
    QVERIFY2(preStop.contains(QStringLiteral("paperlane_running_jobs 0")), qPrintable(preStop));
    // The office's pipes need a writable /tmp beside the read-only image.
    const QStringList mounts = [&] {
        QStringList out;
        for (const QJsonValue &mount : m_container.value(QStringLiteral("volumeMounts")).toArray())
            out.append(mount.toObject().value(QStringLiteral("mountPath")).toString());
        return out;
    }();
    QVERIFY(mounts.contains(QStringLiteral("/tmp")));
    QVERIFY(mounts.contains(QStringLiteral("/scratch")));
}

void TstKubernetes::serviceAndPolicyReachThePods()
{
    const QJsonArray docs = documents(QStringLiteral("service.yaml"));
    const QJsonObject service = ofKind(docs, QStringLiteral("Service"));
    const QJsonObject policy = ofKind(docs, QStringLiteral("NetworkPolicy"));
    const QJsonValue labels = at(m_deployment, "spec.template.metadata.labels");
    // Compares the complete label sets. Kubernetes itself would accept a selector with fewer
    // labels than the pods have, so a label added to the pods has to be added to the selectors
    // too.
    QCOMPARE(at(service, "spec.selector"), labels);
    QCOMPARE(at(policy, "spec.podSelector.matchLabels"), labels);
    QCOMPARE(at(service, "spec.type").toString(), QStringLiteral("ClusterIP"));
    QCOMPARE(at(service, "spec.ports.0.targetPort").toString(), at(m_container, "ports.0.name").toString());
}

void TstKubernetes::autoscalerFollowsTheServicesQueueDepth()
{
    const QJsonObject hpa = ofKind(documents(QStringLiteral("hpa.yaml")), QStringLiteral("HorizontalPodAutoscaler"));
    QCOMPARE(at(hpa, "spec.scaleTargetRef.kind").toString(), QStringLiteral("Deployment"));
    QCOMPARE(at(hpa, "spec.scaleTargetRef.name"), at(m_deployment, "metadata.name"));
    // A missing value reads as 0 and fails as well.
    QVERIFY(at(hpa, "spec.minReplicas").toInt() >= 2);
    const QString metric = at(hpa, "spec.metrics.0.pods.metric.name").toString();
    QCOMPARE(metric, QStringLiteral("paperlane_queue_depth"));

    // The adapter publishes that metric, and the service has it.
    const QJsonArray rules = documents(QStringLiteral("metrics-adapter-rules.yaml"));
    // The leading 0 is the document's position in the file, because the value searched is the
    // array of documents.
    QCOMPARE(at(rules, "0.rules.0.name.as").toString(), metric);
    // The brace directly after the name rules out a longer metric that merely starts the same way.
    QVERIFY(at(rules, "0.rules.0.seriesQuery").toString().startsWith(metric + QLatin1Char('{')));
    // Starts a real service so that the name in the manifests is compared with what it actually
    // reports.
    TestServer server;
    QVERIFY(server.started());
    const auto scraped = server.client()->Get("/metrics");
    QVERIFY(scraped);
    // The line break before and the space after require a sample line with exactly this name and
    // no labels; comment lines, which start with a hash sign, do not match.
    QVERIFY(QString::fromStdString(scraped->body).contains(QLatin1Char('\n') + metric + QLatin1Char(' ')));

    // The scrape configuration lies one directory above the manifests, which the relative name
    // takes into account.
    const QJsonArray scrape = documents(QStringLiteral("../prometheus-scrape.yaml"));
    QCOMPARE(at(scrape, "0.scrape_configs.0.metrics_path").toString(), QStringLiteral("/metrics"));
}

QTEST_MAIN(TstKubernetes)
#include "tst_kubernetes.moc"
