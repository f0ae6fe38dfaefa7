// Parses a 64 MB multipart/mixed body of 100 page images and compares the
// throughput with a bare memmem pass over the same buffer, which is as fast as
// any forward search for the delimiter can be.
#include "services/conversion/multipart_mixed_parser.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

// One parsed part is expected for each image, and main exits with 1 if the count differs.
constexpr int kParts = 100;
constexpr qsizetype kBodySize = 64 * 1024 * 1024;
constexpr int kRounds = 15;
const char kBoundary[] = "pl-page-boundary-5f0c9a3e71d24b88";

QByteArray makeBody()
{
    const QByteArray delimiter = QByteArray("--") + kBoundary;
    // 64 MB over 100 parts is 671088 bytes. Taking off 128 leaves room for the 122 to 124 bytes of
    // framing around each image, so the body ends just under kBodySize and the reserve avoids
    // reallocation.
    const qsizetype contentSize = kBodySize / kParts - 128;
    // A fixed seed gives the same body on each run, so timings can be compared.
    QRandomGenerator random(20240611);
    QByteArray body;
    body.reserve(kBodySize + 4096);
    for (int i = 0; i < kParts; ++i) {
        body += delimiter + "\r\nContent-Type: image/png\r\nContent-Disposition: attachment; filename=\"page-"
                + QByteArray::number(i + 1) + ".png\"\r\n\r\n";
        const qsizetype start = body.size();
        body.resize(start + contentSize);
        // Counts in 32-bit words: 670960 / 4 = 167740 fills the content with no bytes left over.
        random.fillRange(reinterpret_cast<quint32 *>(body.data() + start), contentSize / 4);
        body += "\r\n";
    }
    body += delimiter + "--\r\n";
    return body;
}

// Keeps the shortest of kRounds runs, the one least disturbed by the rest of the machine. Whatever
// `run` builds and destroys is part of the time.
template <typename F> double bestSeconds(F &&run)
{
    double best = 1e9;
    for (int i = 0; i < kRounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count());
    }
    return best;
}

} // namespace

int main()
{
    const QByteArray body = makeBody();
    const QString contentType = QStringLiteral("multipart/mixed; boundary=\"%1\"").arg(QLatin1String(kBoundary));
    const QByteArray delimiter = QByteArray("--") + kBoundary;
    const double megabytes = double(body.size()) / (1024.0 * 1024.0);

    qsizetype parts = 0;
    const double parse = bestSeconds([&] { parts = parseMultipartMixed(body, contentType).size(); });

    qsizetype found = 0;
    const double scan = bestSeconds([&] {
        found = 0;
        const char *at = body.constData();
        const char *end = at + body.size();
        // Resuming after the hit keeps matches from overlapping. The closing delimiter begins with
        // the same bytes, so 100 parts give 101 hits.
        while (const void *hit = memmem(at, size_t(end - at), delimiter.constData(), size_t(delimiter.size()))) {
            ++found;
            at = static_cast<const char *>(hit) + delimiter.size();
        }
    });

    std::printf("body: %.1f MB, %lld parts parsed, %lld delimiters found\n", megabytes, (long long)parts,
                (long long)found);
    std::printf("parseMultipartMixed: %8.1f MB/s (%.2f ms)\n", megabytes / parse, parse * 1000);
    std::printf("bare memmem pass:    %8.1f MB/s (%.2f ms)\n", megabytes / scan, scan * 1000);
    // Parsing in 12 ms against a scan of 8 ms prints 1.50x. The ratio is only reported and does
    // not affect the exit code.
    std::printf("parser time / memmem time: %.2fx (goal: within 2x)\n", parse / scan);
    return parts == kParts ? 0 : 1;
}
