#pragma once

#include "services/pdf_render/pdf_rasterizer.h"

#include <QImage>
#include <QList>
#include <QPromise>
#include <QSet>

#include <memory>

// A rasteriser for tests that reads no PDF. fakePdf(n) stands for a document
// of n pages of 200 × 100 points (a page listed in `unrenderable` gives no
// picture, one in `degenerate` has a zero-area box); real PDF bytes ("%PDF")
// are one A4 page; anything else fails to open. With `holdOpenings`,
// openings wait until releaseOpenings(). It counts what it opens and draws, and the documents alive.
class FakePdfRasterizer : public PdfRasterizer
{
public:
    static QByteArray fakePdf(int pages) { return "%FAKE " + QByteArray::number(pages); }

    QSet<int> unrenderable;
    QSet<int> degenerate;
    bool holdOpenings = false;
    int openings = 0;
    int drawings = 0;
    int liveDocuments = 0;

    QFuture<PdfRasterDocumentPtr> open(const QByteArray &bytes) override
    {
        ++openings;
        auto promise = std::make_shared<QPromise<PdfRasterDocumentPtr>>();
        promise->start();
        QFuture<PdfRasterDocumentPtr> future = promise->future();
        m_held.append({promise, bytes});
        if (!holdOpenings)
            releaseOpenings();
        return future;
    }

    // Finishes every held opening, oldest first.
    void releaseOpenings()
    {
        const auto held = std::exchange(m_held, {});
        for (const Held &opening : held) {
            if (opening.bytes.startsWith("%FAKE ")) {
                opening.promise->addResult(
                    std::make_shared<Document>(this, opening.bytes.mid(6).toInt(), QSizeF(200, 100)));
            } else if (opening.bytes.startsWith("%PDF")) {
                opening.promise->addResult(std::make_shared<Document>(this, 1, QSizeF(595.28, 841.89)));
            } else {
                opening.promise->setException(
                    std::make_exception_ptr(PdfRasterizerError(QStringLiteral("The file is not a readable PDF."))));
            }
            opening.promise->finish();
        }
    }
    int heldOpenings() const { return int(m_held.size()); }

private:
    class Document : public PdfRasterDocument
    {
    public:
        Document(FakePdfRasterizer *owner, int pages, QSizeF size) : m_owner(owner), m_pages(pages), m_size(size)
        {
            ++m_owner->liveDocuments;
        }
        ~Document() override { --m_owner->liveDocuments; }
        int pageCount() const override { return m_pages; }
        QSizeF pageSize(int pageIndex) const override
        {
            if (pageIndex < 0 || pageIndex >= m_pages)
                throw PdfRasterizerError(QStringLiteral("The page does not exist."));
            return m_owner->degenerate.contains(pageIndex) ? QSizeF(0, 0) : m_size;
        }
        QFuture<QImage> renderPage(int pageIndex, QSize pixelSize, QColor background) const override
        {
            ++m_owner->drawings;
            if (pageIndex < 0 || pageIndex >= m_pages)
                return QtFuture::makeExceptionalFuture<QImage>(
                    std::make_exception_ptr(PdfRasterizerError(QStringLiteral("The page does not exist."))));
            QImage image;
            if (!m_owner->unrenderable.contains(pageIndex)) {
                image = QImage(pixelSize, QImage::Format_RGB32);
                image.fill(background);
            }
            return QtFuture::makeReadyFuture(image);
        }
        QFuture<void> close() override
        {
            m_closed = true;
            return QtFuture::makeReadyFuture();
        }
        bool isClosed() const override { return m_closed; }

    private:
        FakePdfRasterizer *m_owner;
        int m_pages;
        QSizeF m_size;
        bool m_closed = false;
    };

    struct Held {
        std::shared_ptr<QPromise<PdfRasterDocumentPtr>> promise;
        QByteArray bytes;
    };
    QList<Held> m_held;
};
