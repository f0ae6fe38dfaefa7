/*
 * Makes annotation ids and gives the two annotation classes their changed copies and hashes.
 * copyWith builds a new object and leaves the original as it was; the hashes read the same fields
 * that equality compares, except that picture bytes count by length alone.
 */
#include "models/pdf_editor/pdf_editor_annotations.h"

#include <QDateTime>

#include <atomic>

QString newPdfEditorAnnotationId()
{
    const qint64 micros = QDateTime::currentMSecsSinceEpoch() * 1000;
    // Two annotations made within one millisecond still get distinct ids.
    static std::atomic<qint64> last{0};
    qint64 previous = last.load();
    qint64 id = 0;
    // A failed exchange reloads previous with the value another thread stored, so the next round
    // computes a fresh id.
    do {
        // With last at 5000, a clock reading of 5000 gives 5001; a clock set back also continues
        // from last, so ids keep rising within one run.
        id = micros > previous ? micros : previous + 1;
    } while (!last.compare_exchange_weak(previous, id));
    return QString::number(id);
}

PdfEditorTextAnnotation PdfEditorTextAnnotation::copyWith(std::optional<QString> text, std::optional<double> x,
                                                          std::optional<double> y,
                                                          std::optional<PdfEditorTextFontSize> fontSize) const
{
    return {
        m_id,        text ? std::move(*text) : m_text, x.value_or(m_x), y.value_or(m_y), fontSize.value_or(m_fontSize),
        m_colorValue};
}

size_t qHash(const PdfEditorTextAnnotation &text, size_t seed) noexcept
{
    return qHashMulti(seed, text.id(), text.text(), text.x(), text.y(), static_cast<int>(text.fontSize()),
                      text.colorValue());
}

PdfEditorSignatureAnnotation PdfEditorSignatureAnnotation::copyWith(std::optional<QByteArray> imageBytes,
                                                                    std::optional<double> x,
                                                                    std::optional<double> y) const
{
    return {m_id, imageBytes ? std::move(*imageBytes) : m_imageBytes, x.value_or(m_x), y.value_or(m_y), m_aspectRatio};
}

size_t qHash(const PdfEditorSignatureAnnotation &signature, size_t seed) noexcept
{
    return qHashMulti(seed, signature.id(), signature.x(), signature.y(), signature.aspectRatio(),
                      signature.widthFraction(), signature.imageBytes().size());
}
