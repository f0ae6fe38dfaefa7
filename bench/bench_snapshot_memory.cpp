// Memory cost of undo history: 500 snapshots of an editor holding a 50 MB
// source PDF and a signature must stay small, because snapshots share the
// immutable bytes instead of copying them.
#include "bench_support.h"
#include "models/pdf_editor/editor_snapshot.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <vector>

namespace {

// Writes each byte, so the buffer is resident before the baseline is read and its pages cannot
// show up later as growth. The bytes depend only on the index, which keeps runs alike.
QByteArray filled(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 131) ^ (i >> 9)); // touch every page
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    constexpr int snapshotCount = 500;
    constexpr int pageCount = 40;

    PdfEditorDocumentPool pool;
    pool.addDocument(filled(50 * 1024 * 1024));
    const QByteArray signaturePng = filled(200 * 1024);

    PdfEditorDocument document;
    for (int i = 0; i < pageCount; ++i)
        document.appendPage(document.newPage({0, i}));
    document.updatePage(0, [&](auto &page) {
        page.signatures.append(PdfEditorSignatureAnnotation(newPdfEditorAnnotationId(), signaturePng, 0.5, 0.5, 0.4));
    });

    std::vector<EditorSnapshot> history;
    // Sized before the baseline so that push_back never reallocates and moves the snapshots while
    // the growth is being measured.
    history.reserve(snapshotCount);
    const qint64 before = processResidentBytes();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < snapshotCount; ++i) {
        // Taken before the edits below, so the snapshot and the live document start from the same
        // state and each edit has to leave the snapshot's pages unchanged.
        history.push_back(EditorSnapshot{pool.clonePool(), document, i % pageCount});
        // The edit that follows each snapshot.
        document.updatePage(i % pageCount,
                            [&](auto &page) { page.crop = PdfEditorCropRect(0.01 * (i % 50), 0.1, 0.5, 0.5); });
        // Page 0 changes in every round, so its signature is copied 500 times. If each copy
        // duplicated the 200 KB image, that alone would add about 98 MB and break the limit.
        document.updatePage(
            0, [&](auto &page) { page.signatures[0] = page.signatures[0].copyWith(std::nullopt, 0.001 * i); });
    }
    const qint64 elapsedMs = timer.elapsed();
    // The history is still alive here, so all it holds is counted.
    const qint64 after = processResidentBytes();

    const double growthMb = double(after - before) / (1024.0 * 1024.0);
    std::printf("snapshots: %d of a %d-page document over a 50 MB PDF and a 200 KB signature\n", snapshotCount,
                pageCount);
    std::printf("resident memory growth: %.2f MB (%.1f KB per snapshot), %lld ms\n", growthMb,
                double(after - before) / 1024.0 / snapshotCount, static_cast<long long>(elapsedMs));
    std::printf("a copy of every source PDF per snapshot would need about %d MB\n", snapshotCount * 50);
    std::printf("%s: growth must stay under 10 MB\n", growthMb < 10.0 ? "OK" : "FAIL");
    // The limit allows about 20 KB per snapshot (10 MB / 500). The exit status lets a script
    // detect a failure.
    return growthMb < 10.0 ? 0 : 1;
}
