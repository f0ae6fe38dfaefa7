#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <map>
#include <mutex>
#include <utility>

// What the service has done since it started, for a monitoring system that
// scrapes `/metrics`: requests by operation and status, and how long they
// took. Safe to use from every connection thread at once.
class ServiceMetrics
{
public:
    // One answered conversion request of `operation` (its path's last part).
    void recordRequest(const QString &operation, int status, double seconds);

    // What is true right now, read by the caller when it is scraped.
    struct Gauges {
        int queued = 0;
        int running = 0;
        int officeRestarts = 0;
        qint64 residentBytes = -1; // -1 when unknown
    };
    // Everything in the Prometheus text format (version 0.0.4).
    QByteArray render(const Gauges &gauges) const;

    // Upper bounds of the duration histogram's buckets, in seconds; conversions
    // are held to 180 s.
    static constexpr std::array<double, 12> bucketBounds{0.1, 0.25, 0.5, 1, 2.5, 5, 10, 20, 40, 60, 120, 180};

private:
    struct Histogram {
        std::array<quint64, bucketBounds.size()> buckets{}; // not cumulative here
        quint64 count = 0;
        double sum = 0;
    };
    mutable std::mutex m_mutex;
    std::map<std::pair<QString, int>, quint64> m_requests;
    std::map<QString, Histogram> m_durations;
};
