// The editor screen's controller on a large document: opening a generated
// 100 MB, 300-page PDF (page count, then the first page drawn for the
// workspace), then 1000 recorded edits (turns, reorders, filters, texts added
// and moved, signatures placed) and undos over them.
//
// Goals: opening under 1 s to the first page; resident memory growth over the
// edits at most 20 MB; one undo at most 50 ms of UI-thread time, reopening no
// source document.
//
//   bench_editor_history [pages] [megabytes]     (default 300 100)

#include "bench_support.h"
#include "controllers/pdf_editor_controller.h"
#include "services/pdf_editor/pdf_editor_image_codec.h"
#include "services/pdf_render/pdf_writer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

QTextStream out(stdout);

double megabytes(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

// Grainy pictures compress badly, which is what makes a scanned PDF large.
QImage noise(QSize size, quint32 seed)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = random.generate() | 0xFF000000u;
    }
    return image;
}

// A PDF of `pages` A4 pages of about `targetBytes` in all: each page one of a
// few distinct scanned-looking pictures, written whole into the file.
QByteArray largePdf(int pages, qint64 targetBytes)
{
    const qint64 perPage = targetBytes / pages;
    // Grow the picture until one page's share is reached.
    QSize size(400, 566);
    QByteArray sample;
    while ((sample = encodePdfEditorJpeg(noise(size, 1), 80)).size() < perPage)
        size *= 1.2;
    // Noise costs about the same per pixel: shrink to the share.
    size *= std::sqrt(double(perPage) / sample.size());
    sample = encodePdfEditorJpeg(noise(size, 1), 80);
    QList<QByteArray> pictures{sample};
    for (quint32 seed = 2; seed <= 8; ++seed)
        pictures.append(encodePdfEditorJpeg(noise(size, seed), 80));
    PdfWriter writer;
    for (int i = 0; i < pages; ++i) {
        writer.addPage(QSizeF(595.28, 841.89));
        // A picture of its own per page: a shared one would be stored once.
        writer.drawImage(PdfImage::fromEncoded(pictures.at(i % pictures.size())), QRectF(0, 0, 595.28, 841.89));
    }
    return writer.finish();
}

// The placed picture's bytes only travel with the annotations: any will do.
QByteArray signatureBytes()
{
    return encodePdfEditorJpeg(noise(QSize(60, 20), 3), 80);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int pages = argc > 1 ? std::max(2, atoi(argv[1])) : 300;
    const qint64 targetBytes = (argc > 2 ? std::max(1, atoi(argv[2])) : 100) * 1024LL * 1024;
    constexpr int edits = 1000;
    constexpr int undos = 50;

    out << "generating a " << pages << "-page PDF of about " << megabytes(targetBytes) << " MB…" << Qt::endl;
    const QByteArray source = largePdf(pages, targetBytes);
    out << "source: " << QString::number(megabytes(source.size()), 'f', 1) << " MB, " << pages << " pages" << Qt::endl;

    PdfEditorControllerConfig config;
    config.dialogs.createSignature = []() -> QCoro::Task<std::optional<PdfEditorSignatureImage>> {
        co_return PdfEditorSignatureImage{signatureBytes(), 1.0 / 3};
    };
    PdfEditorController editor(config);

    // ---- opening ----
    QElapsedTimer timer;
    timer.start();
    wait(editor.loadDocument(source));
    const qint64 countedMs = timer.elapsed();
    const PdfEditorRenderedPage first =
        wait(editor.renderPage(editor.document().page(0).ref, PdfEditorController::workspacePixelsPerPoint));
    const qint64 shownMs = timer.elapsed();
    out << "open: page count (" << editor.pageCount() << ") after " << countedMs << " ms, first page ("
        << first.image.width() << "×" << first.image.height() << " px) after " << shownMs << " ms"
        << (shownMs < 1000 ? "  OK (< 1 s)" : "  FAIL (≥ 1 s)") << Qt::endl;
    if (editor.pageCount() != pages || first.image.isNull())
        return 1;

    // ---- edits ----
    wait(editor.createSignature());
    editor.onFilterApplyToAllPagesChanged(false);
    const QList<PdfEditorPageFilter> filters = allPdfEditorPageFilters();
    QRandomGenerator random(11);
    const qint64 before = processResidentBytes();
    const qint64 heapBefore = heapBytes();
    const int openingsBefore = editor.documentOpenings();
    timer.restart();
    for (int i = 0; i < edits; ++i) {
        editor.selectPage(int(random.bounded(editor.pageCount())));
        switch (i % 6) {
        case 0:
            editor.rotateSelectedPage();
            break;
        case 1:
            editor.reorderPage(int(random.bounded(editor.pageCount())), int(random.bounded(editor.pageCount() + 1)));
            break;
        case 2:
            editor.onFilterSelected(filters.at(1 + i % (filters.size() - 1)));
            break;
        case 3:
            editor.onAddText(); // the text dialog is not there: the text stays "Text"
            break;
        case 4: {
            QList<PdfEditorTextAnnotation> texts = editor.currentPage().texts;
            if (texts.isEmpty()) {
                editor.onAddText();
                texts = editor.currentPage().texts;
            }
            texts[0] = texts[0].copyWith(std::nullopt, random.generateDouble(), random.generateDouble());
            editor.onPageTextsChanged(editor.currentIndex(), texts);
            break;
        }
        default:
            editor.placeSignature(random.generateDouble(), random.generateDouble());
            break;
        }
    }
    const qint64 editMs = timer.elapsed();
    const qint64 after = processResidentBytes();
    const double heapGrowth = megabytes(heapBytes() - heapBefore);
    // Judged on the larger of the two, so reused free memory cannot hide growth.
    const double growth = std::max(megabytes(after - before), heapGrowth);
    out << "edits: " << edits << " commands, " << editor.undoStack()->index() << " history entries in " << editMs
        << " ms; memory growth: resident " << QString::number(megabytes(after - before), 'f', 2) << " MB, heap "
        << QString::number(heapGrowth, 'f', 2) << " MB" << (growth <= 20 ? "  OK (≤ 20 MB)" : "  FAIL (> 20 MB)")
        << Qt::endl;

    // ---- undo ----
    // Undo is synchronous, so the time of the call is the UI-thread time of
    // one undo (signals included).
    qint64 slowestNs = 0;
    qint64 totalNs = 0;
    QElapsedTimer undoTimer;
    for (int i = 0; i < undos; ++i) {
        undoTimer.start();
        editor.undo();
        const qint64 ns = undoTimer.nsecsElapsed();
        slowestNs = std::max(slowestNs, ns);
        totalNs += ns;
    }
    const int reopened = editor.documentOpenings() - openingsBefore;
    const double slowestMs = slowestNs / 1e6;
    out << "undo: " << undos << " undos, mean " << QString::number(totalNs / 1e6 / undos, 'f', 3) << " ms, slowest "
        << QString::number(slowestMs, 'f', 3) << " ms" << (slowestMs <= 50 ? "  OK (≤ 50 ms)" : "  FAIL (> 50 ms)")
        << "; source documents reopened: " << reopened << Qt::endl;

    const bool ok = shownMs < 1000 && growth <= 20 && slowestMs <= 50 && reopened == 0;
    out << (ok ? "OK" : "FAIL") << Qt::endl;
    return ok ? 0 : 1;
}
