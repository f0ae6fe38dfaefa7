/*
 * Shows the tool blocks that match a category and a search text, stacked in one centred column.
 * setFilter() stores the criteria and rebuild() asks for the visible blocks, replacing the widgets
 * only when that list differs from the one on show. The edit and sign category gets its own
 * section of large cards, and other categories get a grid block. That section places its children
 * by hand, so the height it promises in heightForWidth() must agree with what resizeEvent() lays
 * out.
 */
#include "pages/explore_all_tools/all_tools_section.h"

#include "components/soft_shadow.h"
#include "core/app_colors.h"
#include "pages/global_section/async_picture.h"
#include "pages/global_section/expert_advice_section.h"
#include "pages/global_section/text_block.h"
#include "pages/global_section/tools_section.h"
#include "util/tool_navigation.h"
#include "util/ui_style.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

namespace {

constexpr int pictureBox = 80;
constexpr int cardRadius = 8;
// Card widgets are larger than the visible card by this much on each side, so the shadow is not
// clipped at the widget's edge. A 170 px card therefore sits in a 198 px high widget.
constexpr int shadowMargin = 14;

ToolsGridBlockStyle explorePageStyle()
{
    ToolsGridBlockStyle style;
    style.sectionTypography = false;
    return style;
}

} // namespace

EditSignCard::EditSignCard(const ToolEntry &entry, QWidget *parent)
    : Tappable(parent), m_entry(entry), m_picture(new AsyncPicture(entry.asset(), this))
{
    setObjectName(QStringLiteral("editSignCard"));
    setAccessibleName(entry.label());
    m_picture->setSize(QSize(pictureBox, pictureBox), devicePixelRatioF());
    // Repaints when the picture reports a change, since paintEvent() reads its image and failure
    // state afresh.
    connect(m_picture, &AsyncPicture::changed, this, qOverload<>(&QWidget::update));
    // The tool is looked up by id at the moment of the click; the call returns a function, which
    // the second pair of parentheses runs.
    connect(this, &QAbstractButton::clicked, this, [this] { toolOnTapForId(this, m_entry.id())(); });
}

void EditSignCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    const QRectF card = QRectF(rect()).adjusted(shadowMargin, shadowMargin, -shadowMargin, -shadowMargin);
    const bool hovered = isHovered() || isDown();
    paintRaisedCard(p, card,
                    RaisedCardStyle{cardRadius, hovered ? QColor(0xED, 0x1B, 0x24, 60) : QColor(0, 0, 0, 26),
                                    QPointF(0, hovered ? 4 : 2), 6, Qt::white,
                                    hovered ? QColor(AppColors::brandRed) : QColor(Qt::transparent), 1.2},
                    devicePixelRatioF());
    const TextBlock label(m_entry.label(), TextStyle{20, 500, QColor(AppColors::darkText), 1.25, Qt::AlignHCenter, 2});
    // Leaves 8 px on either side, matching the x offset used when the label is painted.
    const int textWidth = int(card.width()) - 16;
    const int labelHeight = label.heightForWidth(textWidth);
    const qreal total = pictureBox + 12 + labelHeight;
    // Centres the picture and label as one group. In a 190 px card with a 25 px label the group is
    // 80 + 12 + 25 = 117 px high and starts 36.5 px down. A group too tall for the card starts 8
    // px below its top edge.
    qreal y = card.top() + std::max<qreal>(8, (card.height() - total) / 2);
    const QRectF box(card.center().x() - pictureBox / 2.0, y, pictureBox, pictureBox);
    if (m_picture->failed()) {
        // Half of the 48 px symbol is subtracted to centre it in the picture box.
        p.drawPixmap(box.center() - QPointF(24, 24),
                     UiStyle::symbolPixmap(QStringLiteral("picture_as_pdf"), 48, QColor(AppColors::brandRed),
                                           devicePixelRatioF()));
    } else {
        drawContainedImage(p, box, m_picture->image());
    }
    y += pictureBox + 12;
    label.paint(p, QRectF(card.left() + 8, y, textWidth, labelHeight));
    if (showsFocusRing())
        paintFocusRing(p, card, cardRadius);
}

// ---------------------------------------------------------------------------

EditSignSection::EditSignSection(const ToolBlockText &text, const QList<ToolEntry> &entries, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("editSignSection"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Makes layouts ask heightForWidth(), which matters because the title and blurb can take more
    // height in a narrow window.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_title = new TextView(text.title, TextStyle{50, 700, QColor(AppColors::darkText), 1.2, Qt::AlignHCenter}, this);
    m_blurb =
        new TextView(text.blurb, TextStyle{14, 400, QColor(AppColors::greyText), 1.5, Qt::AlignHCenter, 0, 700}, this);
    m_strip = new CarouselStrip(this);
    m_strip->setObjectName(QStringLiteral("editSignStrip"));
    m_row = new QWidget;
    for (const ToolEntry &entry : entries)
        m_cards.append(new EditSignCard(entry, m_row));
    m_strip->setWidget(m_row);
    // Comes after setWidget() because QScrollArea switches background filling on for the widget it
    // takes, which would cover the section's tint.
    m_row->setAutoFillBackground(false);
}

// Title, 12 px, blurb, then 28 px before the strip. resizeEvent() places the blurb with the same
// 12 px, so the two have to change together.
int EditSignSection::headerHeight(int width) const
{
    return m_title->heightForWidth(width) + 12 + m_blurb->heightForWidth(width) + 28;
}

// Relies on m_scrolling, so it is right for the current width only after resizeEvent() has updated
// that flag.
int EditSignSection::cardHeight() const
{
    return m_scrolling ? 170 : 190;
}

int EditSignSection::heightForWidth(int width) const
{
    // Repeats the choice made in cardHeight(), but for the width asked about, since a layout may
    // ask about widths the widget does not have yet. If the two differed, the strip would be cut
    // off or leave a gap.
    const int card = width >= rowMinWidth ? 190 : 170;
    return headerHeight(width) + card + 2 * shadowMargin;
}

QSize EditSignSection::sizeHint() const
{
    return QSize(1000, heightForWidth(1000));
}

void EditSignSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Must come before cardHeight() is called below.
    m_scrolling = width() < rowMinWidth;
    const int titleHeight = m_title->heightForWidth(width());
    m_title->setGeometry(0, 0, width(), titleHeight);
    m_blurb->setGeometry(0, titleHeight + 12, width(), m_blurb->heightForWidth(width()));
    const int top = headerHeight(width());
    const int count = int(m_cards.size());
    const int rowHeight = cardHeight() + 2 * shadowMargin;
    m_strip->setGeometry(0, top, width(), rowHeight);
    // Cards keep their shadow margins inside the strip.
    const int available = width() - 2 * shadowMargin;
    int cardWidth = narrowCardWidth;
    int rowWidth = count * narrowCardWidth + (count - 1) * gap;
    int left = shadowMargin;
    if (!m_scrolling) {
        // Shares the width left after the gaps, up to the card's maximum. With 1000 px available,
        // four cards and a gap of 20, each would get (1000 - 60) / 4 = 235 px before the cap. The
        // lower limit of 1 avoids dividing by zero when there are no cards.
        cardWidth = std::min(EditSignCard::maxWidth, (available - (count - 1) * gap) / std::max(1, count));
        rowWidth = count * cardWidth + (count - 1) * gap;
        // When the cap leaves width over, the row is centred in it.
        left = shadowMargin + (available - rowWidth) / 2;
    }
    // At least as wide as the section, which also keeps the width valid when an empty list makes
    // rowWidth negative.
    m_row->setFixedSize(std::max(rowWidth + 2 * shadowMargin, width()), rowHeight);
    // Each widget starts one shadow margin before its visible card. In the scrolling layout the
    // first card is at 14 px, so its widget starts at 0. With a gap below 28 px neighbouring
    // widgets overlap, though the visible cards do not.
    for (int i = 0; i < count; ++i)
        m_cards.at(i)->setGeometry(left + i * (cardWidth + gap) - shadowMargin, 0, cardWidth + 2 * shadowMargin,
                                   rowHeight);
    // Any resize brings the strip back to its first card.
    m_strip->horizontalScrollBar()->setValue(0);
}

// ---------------------------------------------------------------------------

AllToolsSection::AllToolsSection(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("allToolsSection"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(AppColors::palePink));
    setPalette(pal);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(20, 40, 20, 40);
    m_content = new QWidget(this);
    m_content->setMaximumWidth(1200);
    // The content takes the width first, up to its 1200 px maximum; what remains goes to the two
    // stretches, which keeps it centred.
    outer->addStretch(0);
    outer->addWidget(m_content, 1);
    outer->addStretch(0);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    rebuild();
}

void AllToolsSection::setFilter(ToolsCategoryFilter category, const QString &query)
{
    if (m_built && category == m_category && query == m_query)
        return;
    m_category = category;
    m_query = query;
    rebuild();
}

void AllToolsSection::rebuild()
{
    // Different searches can match the same tools, for example after one more letter is typed.
    // Comparing the resulting blocks then keeps the existing widgets and avoids needless work.
    // m_built lets the first build through, when m_shown does not yet describe anything on screen.
    const QList<ToolBlock> shown = visibleToolBlocks(m_category, m_query);
    if (m_built && shown == m_shown)
        return;
    m_built = true;
    m_shown = shown;
    // Deleting a layout item does not delete its widget, so the widgets go first. The loop then
    // empties the column of what is left, including the spacings, which would otherwise pile up
    // with each rebuild.
    qDeleteAll(m_blockWidgets);
    m_blockWidgets.clear();
    while (QLayoutItem *item = m_column->takeAt(0))
        delete item;
    for (const ToolBlock &block : std::as_const(m_shown)) {
        // No space precedes the first block. After a grid block the distance to the next one is 10
        // + 40 = 50 px, after the edit and sign section it is 40.
        if (!m_blockWidgets.isEmpty())
            m_column->addSpacing(40);
        QWidget *widget = nullptr;
        if (block.category == ToolsCategoryFilter::editSign) {
            widget = new EditSignSection(block.text, block.entries, m_content);
        } else {
            widget = new ToolsGridBlock(block.text, block.entries, explorePageStyle(), m_content);
        }
        m_blockWidgets.append(widget);
        m_column->addWidget(widget);
        if (block.category != ToolsCategoryFilter::editSign)
            m_column->addSpacing(10); // every grid block is followed by 10 px
    }
}
