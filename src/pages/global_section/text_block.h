#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QTextLayout>
#include <QWidget>

#include <memory>

class QPainter;

// How a block of text is set: size, weight, colour, line height (a factor of
// the font size, as in CSS), alignment, an optional line limit (the last line
// ends with an ellipsis) and an optional cap on the width the text takes.
struct TextStyle {
    int size = 14;
    int weight = 400;
    QColor color = QColor(0x1B, 0x1B, 0x1B);
    qreal lineHeight = 1.3;
    Qt::Alignment align = Qt::AlignLeft;
    int maxLines = 0; // 0: no limit
    int maxWidth = 0; // 0: the full width given

    QFont font() const;
};

// A word or phrase of the text drawn in another colour ("PDF" in a headline).
struct TextHighlight {
    QString phrase;
    QColor color;
};

// Wrapped text laid out once per width and painted from the layout, so views
// that draw text by hand measure exactly what they paint. A "\n" in the text
// starts a new line.
class TextBlock
{
public:
    TextBlock() = default;
    TextBlock(QString text, TextStyle style, QList<TextHighlight> highlights = {});

    const QString &text() const { return m_text; }
    const TextStyle &style() const { return m_style; }
    void setText(QString text);
    void setStyle(TextStyle style);

    // Height of the text set in `width`.
    int heightForWidth(int width) const;
    // Width of the widest line when nothing wraps.
    int naturalWidth() const;
    // Paints the text in the rectangle's width, from its top.
    void paint(QPainter &painter, const QRectF &rect) const;
    // Number of lines in `width`.
    int lineCount(int width) const;

private:
    struct Layout;
    const Layout &layoutFor(int width) const;
    qreal lineStep() const;

    QString m_text;
    TextStyle m_style;
    QList<TextHighlight> m_highlights;
    mutable std::shared_ptr<Layout> m_layout;
};

// A widget showing one TextBlock. It takes the full width it is given and
// reports its height for that width, so it can sit in any layout that honours
// height-for-width; the text is aligned inside that width.
class TextView : public QWidget
{
    Q_OBJECT
public:
    TextView(const QString &text, TextStyle style, QWidget *parent = nullptr, QList<TextHighlight> highlights = {});

    const TextBlock &block() const { return m_block; }
    QString text() const { return m_block.text(); }
    void setText(const QString &text);
    void setStyle(const TextStyle &style);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TextBlock m_block;
};
