/*
 * Lays out wrapped text for a given width, keeps that layout, and paints from it. Measuring and
 * painting both go through layoutFor, so the height a view reports is the height it draws.
 * Changing the text or style drops the kept layout, and the next measurement or paint rebuilds it.
 * TextView wraps one block as a widget and tells its parent layout whenever the block's size may
 * have changed.
 */
#include "pages/global_section/text_block.h"

#include "util/ui_style.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLine>

#include <cmath>

QFont TextStyle::font() const
{
    return UiStyle::font(size, weight);
}

// The result for one width. When elidedLast is set, the layout still holds the cut line's original
// text, but paint draws elidedLast in its place.
struct TextBlock::Layout {
    int width = -1;
    std::unique_ptr<QTextLayout> layout;
    int lines = 0;
    QString elidedLast; // replaces the last line when the text was cut
    qreal elidedLeft = 0;
    qreal height = 0;
};

TextBlock::TextBlock(QString text, TextStyle style, QList<TextHighlight> highlights)
    : m_text(std::move(text)), m_style(std::move(style)), m_highlights(std::move(highlights))
{}

void TextBlock::setText(QString text)
{
    if (text == m_text)
        return;
    m_text = std::move(text);
    m_layout.reset();
}

// Unlike setText, this drops the layout even for an equal style, so callers that restyle often
// compare first.
void TextBlock::setStyle(TextStyle style)
{
    m_style = std::move(style);
    m_layout.reset();
}

qreal TextBlock::lineStep() const
{
    // CSS-like: each line box is size × lineHeight tall, never less than the font's own line.
    const QFontMetricsF fm(m_style.font());
    // At 48 px and a factor of 1.2 the step is 57.6 px, unless the font's own line is taller.
    return std::max<qreal>(m_style.size * m_style.lineHeight, std::ceil(fm.height()));
}

// Keeps one layout, for the last width asked. The returned reference holds until a call with
// another width, setText or setStyle replaces it.
const TextBlock::Layout &TextBlock::layoutFor(int width) const
{
    // A width of 1200 with a cap of 920 is set in 920; a width of 0 becomes 1, so the layout
    // always has a positive width.
    const int textWidth = std::max(1, m_style.maxWidth > 0 ? std::min(width, m_style.maxWidth) : width);
    if (m_layout && m_layout->width == textWidth)
        return *m_layout;
    auto result = std::make_shared<Layout>();
    result->width = textWidth;
    QString text = m_text;
    // QTextLayout breaks lines at the separator character, not at "\n". One character replaces
    // one, so positions in the text stay the same.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const QFont font = m_style.font();
    result->layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(m_style.align & Qt::AlignHorizontal_Mask);
    result->layout->setTextOption(option);
    QList<QTextLayout::FormatRange> formats;
    for (const TextHighlight &h : m_highlights) {
        // The search resumes after each match, so matches never overlap. An empty phrase would
        // match at the same place forever, hence the check.
        for (qsizetype at = text.indexOf(h.phrase); at >= 0 && !h.phrase.isEmpty();
             at = text.indexOf(h.phrase, at + h.phrase.size())) {
            QTextLayout::FormatRange range;
            range.start = int(at);
            range.length = int(h.phrase.size());
            range.format.setForeground(h.color);
            formats.append(range);
        }
    }
    result->layout->setFormats(formats);

    const QFontMetricsF fm(font);
    const qreal step = lineStep();
    // Never negative, because lineStep is at least the font's height.
    const qreal lead = (step - fm.height()) / 2; // half-leading above every line
    result->layout->beginLayout();
    qreal y = 0;
    while (true) {
        QTextLine line = result->layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(textWidth);
        // The check comes after createLine has succeeded, which proves that text is left over.
        // This extra line is neither counted nor painted.
        if (m_style.maxLines > 0 && result->lines == m_style.maxLines) {
            // Text remains past the last allowed line: end that line with an ellipsis.
            const QTextLine last = result->layout->lineAt(result->lines - 1);
            const QString rest = text.mid(last.textStart()).replace(QChar::LineSeparator, QLatin1Char(' '));
            result->elidedLast = fm.elidedText(rest, Qt::ElideRight, textWidth);
            const qreal w = fm.horizontalAdvance(result->elidedLast);
            // The shortened line is drawn by hand, so the layout's alignment does not reach it:
            // 280 px of text in 300 px starts at 10 when centred.
            if (m_style.align & Qt::AlignHCenter)
                result->elidedLeft = (textWidth - w) / 2;
            else if (m_style.align & Qt::AlignRight)
                result->elidedLeft = textWidth - w;
            break;
        }
        line.setPosition(QPointF(0, y + lead));
        y += step;
        ++result->lines;
    }
    result->layout->endLayout();
    result->height = y;
    m_layout = result;
    return *m_layout;
}

int TextBlock::heightForWidth(int width) const
{
    return int(std::ceil(layoutFor(width).height));
}

int TextBlock::lineCount(int width) const
{
    return layoutFor(width).lines;
}

// Rounded up with one spare pixel, so that text set at this width does not wrap through rounding.
int TextBlock::naturalWidth() const
{
    const QFontMetricsF fm(m_style.font());
    qreal widest = 0;
    for (const QString &line : m_text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return int(std::ceil(widest)) + 1;
}

void TextBlock::paint(QPainter &painter, const QRectF &rect) const
{
    const Layout &l = layoutFor(int(rect.width()));
    qreal left = rect.left();
    // The layout is narrower than the rectangle when maxWidth applies: 920 px centred in 1200
    // starts 140 px in.
    if (l.width < rect.width()) {
        if (m_style.align & Qt::AlignHCenter)
            left += (rect.width() - l.width) / 2;
        else if (m_style.align & Qt::AlignRight)
            left += rect.width() - l.width;
    }
    painter.save();
    painter.setPen(m_style.color);
    painter.setFont(m_style.font());
    const int drawn = l.elidedLast.isEmpty() ? l.lines : l.lines - 1;
    for (int i = 0; i < drawn; ++i)
        l.layout->lineAt(i).draw(&painter, QPointF(left, rect.top()));
    if (!l.elidedLast.isEmpty()) {
        const QTextLine last = l.layout->lineAt(l.lines - 1);
        const QFontMetricsF fm(m_style.font());
        // drawText wants the baseline. The line's y already includes the half-leading, so adding
        // the ascent is enough.
        painter.drawText(QPointF(left + l.elidedLeft, rect.top() + last.y() + fm.ascent()), l.elidedLast);
    }
    painter.restore();
}

// ---------------------------------------------------------------------------

TextView::TextView(const QString &text, TextStyle style, QWidget *parent, QList<TextHighlight> highlights)
    : QWidget(parent), m_block(text, std::move(style), std::move(highlights))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Clicks and hover pass through to the widget behind, so text can lie on a clickable parent.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TextView::setText(const QString &text)
{
    if (text == m_block.text())
        return;
    m_block.setText(text);
    updateGeometry();
    update();
}

void TextView::setStyle(const TextStyle &style)
{
    m_block.setStyle(style);
    updateGeometry();
    update();
}

int TextView::heightForWidth(int width) const
{
    return m_block.heightForWidth(width);
}

// The width without wrapping, held to the style's cap, and the height the text needs at that
// width.
QSize TextView::sizeHint() const
{
    int w = m_block.naturalWidth();
    if (m_block.style().maxWidth > 0)
        w = std::min(w, m_block.style().maxWidth);
    return QSize(w, m_block.heightForWidth(w));
}

QSize TextView::minimumSizeHint() const
{
    return QSize(40, m_block.heightForWidth(40) > 0 ? QFontMetrics(m_block.style().font()).height() : 0);
}

void TextView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    m_block.paint(p, QRectF(rect()));
}
