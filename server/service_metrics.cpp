/*
 * Counts answered conversion requests and writes the totals as Prometheus text. Recording adds to
 * a counter keyed by operation and status, and to a duration histogram keyed by operation alone.
 * Both change under one mutex, so a scrape sees them in step. Buckets are stored separately and
 * summed only while rendering; the gauges come from the caller and need no lock.
 */
#include "server/service_metrics.h"

void ServiceMetrics::recordRequest(const QString &operation, int status, double seconds)
{
    std::lock_guard lock(m_mutex);
    ++m_requests[{operation, status}];
    Histogram &histogram = m_durations[operation];
    size_t bucket = 0;
    // Bounds are inclusive, as the `le` label demands: 0.5 s stops at the 0.5 bucket, 0.6 s goes
    // on to the one for 1.
    while (bucket < bucketBounds.size() && seconds > bucketBounds[bucket])
        ++bucket;
    // A request longer than the last bound, 180 s, falls in no bucket and shows only in `count`
    // and `sum`.
    if (bucket < bucketBounds.size())
        ++histogram.buckets[bucket];
    ++histogram.count;
    histogram.sum += seconds;
}

QByteArray ServiceMetrics::render(const Gauges &gauges) const
{
    // Operation names are the service's own paths, never a client's text,
    // so they need no escaping.
    QByteArray out;
    const auto gauge = [&out](const char *name, const char *help, qint64 value) {
        out += QByteArray("# HELP ") + name + ' ' + help + "\n# TYPE " + name + " gauge\n" + name + ' '
               + QByteArray::number(value) + '\n';
    };
    gauge("paperlane_queue_depth", "Conversions waiting for a worker.", gauges.queued);
    gauge("paperlane_running_jobs", "Conversions being worked on.", gauges.running);
    out += "# HELP paperlane_office_restarts_total Office instances started again after the first start.\n"
           "# TYPE paperlane_office_restarts_total counter\npaperlane_office_restarts_total "
           + QByteArray::number(gauges.officeRestarts) + '\n';
    // A negative value means unknown; the metric is then left out rather than reported as -1.
    if (gauges.residentBytes >= 0)
        gauge("process_resident_memory_bytes", "Resident memory size in bytes.", gauges.residentBytes);

    // Held until the text is complete, because a request recorded meanwhile could insert into the
    // maps being walked.
    std::lock_guard lock(m_mutex);
    out += "# HELP paperlane_requests_total Conversion requests answered, by operation and status.\n"
           "# TYPE paperlane_requests_total counter\n";
    for (const auto &[key, count] : m_requests)
        out += "paperlane_requests_total{operation=\"" + key.first.toUtf8() + "\",status=\""
               + QByteArray::number(key.second) + "\"} " + QByteArray::number(count) + '\n';
    out += "# HELP paperlane_request_duration_seconds Time from a request's arrival to its answer.\n"
           "# TYPE paperlane_request_duration_seconds histogram\n";
    for (const auto &[operation, histogram] : m_durations) {
        const QByteArray label = "operation=\"" + operation.toUtf8() + '"';
        // The format wants each bucket to include the shorter ones. Durations of 0.2, 0.3 and 0.3
        // s are stored as 0, 1, 2 and written as 0, 1, 3, then 3 for every later bound.
        quint64 cumulative = 0;
        for (size_t i = 0; i < bucketBounds.size(); ++i) {
            cumulative += histogram.buckets[i];
            out += "paperlane_request_duration_seconds_bucket{" + label + ",le=\""
                   + QByteArray::number(bucketBounds[i], 'g', 6) + "\"} " + QByteArray::number(cumulative) + '\n';
        }
        // Takes `count`, not `cumulative`, so that requests beyond the last bound are included and
        // the value equals `_count` below.
        out += "paperlane_request_duration_seconds_bucket{" + label + ",le=\"+Inf\"} "
               + QByteArray::number(histogram.count) + '\n';
        out +=
            "paperlane_request_duration_seconds_sum{" + label + "} " + QByteArray::number(histogram.sum, 'f', 6) + '\n';
        out += "paperlane_request_duration_seconds_count{" + label + "} " + QByteArray::number(histogram.count) + '\n';
    }
    return out;
}
