/*
 * Lays out and paints the tool cards of the all-tools page. AllToolsSection turns a category and a
 * query into a list of blocks and rebuilds its column when that list changes; an editSign block
 * becomes an EditSignSection, any other a ToolsGridBlock. EditSignSection derives columns and rows
 * from its width and places its EditSignCards in a strip. Its height functions and resizeEvent
 * must agree on the same numbers, or the cards will not fit the height reserved for them. A card
 * widget is shadowMargin larger than the visible card on each side.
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
    connect(m_picture, &AsyncPicture::changed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, [this] { toolOnTapForId(this, m_entry.id())(); });
}

TextBlock EditSignCard::label() const
{
    return TextBlock(m_entry.label(), TextStyle{20, 500, QColor(AppColors::darkText), 1.25, Qt::AlignHCenter, 2});
}

// Keeps 8 px free on each side inside the visible card, matching the offset in paintEvent: a 262
// px widget shows a 234 px card and leaves 218 px for the label.
int EditSignCard::labelWidth() const
{
    return width() - 2 * shadowMargin - 16;
}

int EditSignCard::labelLineCount() const
{
    return label().lineCount(labelWidth());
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
    const TextBlock label = this->label();
    const int textWidth = labelWidth();
    const int labelHeight = label.heightForWidth(textWidth);
    const qreal total = pictureBox + 12 + labelHeight;
    // Centres picture, gap and label as one stack, starting at least 8 px below the card's top.
    // With a 50 px label the stack is 142 px, so in a 190 px card it starts 24 px down.
    qreal y = card.top() + std::max<qreal>(8, (card.height() - total) / 2);
    const QRectF box(card.center().x() - pictureBox / 2.0, y, pictureBox, pictureBox);
    if (m_picture->failed()) {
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
    // Stays after setWidget, because a QScrollArea turns background filling on for the widget it
    // is given.
    m_row->setAutoFillBackground(false);
}

int EditSignSection::headerHeight(int width) const
{
    return m_title->heightForWidth(width) + 12 + m_blurb->heightForWidth(width) + 28;
}

// Right only once resizeEvent has set m_scrolling for the present width. cardsHeight goes by its
// argument instead, since a layout may ask about other widths; the 170 and 190 in both must match.
int EditSignSection::cardHeight() const
{
    return m_scrolling ? 170 : 190;
}

// n cards need n * 180 + (n - 1) * 12 px, hence the gap added before dividing. Seven cards at 1000
// px: 984 / 192 fits 5, so 2 rows are needed, and 7 spread over 2 rows gives 4 columns: rows of 4
// and 3, not 5 and 2.
int EditSignSection::columnsFor(int width) const
{
    const int count = std::max(1, int(m_cards.size()));
    const int fitting = std::max(1, (width - 2 * shadowMargin + gap) / (minCardWidth + gap));
    const int rows = (count + fitting - 1) / fitting;
    return (count + rows - 1) / rows;
}

int EditSignSection::cardsHeight(int width) const
{
    if (width < rowMinWidth)
        return 170 + 2 * shadowMargin;
    const int columns = columnsFor(width);
    const int rows = (std::max(1, int(m_cards.size())) + columns - 1) / columns;
    // Shadow margins count once, as inner ones reach into the row gap: two rows take 380 + 20 + 28
    // = 428 px.
    return rows * 190 + (rows - 1) * rowGap + 2 * shadowMargin;
}

int EditSignSection::heightForWidth(int width) const
{
    return headerHeight(width) + cardsHeight(width);
}

QSize EditSignSection::sizeHint() const
{
    return QSize(1000, heightForWidth(1000));
}

void EditSignSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Set before anything below calls cardHeight(), which reads it.
    m_scrolling = width() < rowMinWidth;
    const int titleHeight = m_title->heightForWidth(width());
    m_title->setGeometry(0, 0, width(), titleHeight);
    m_blurb->setGeometry(0, titleHeight + 12, width(), m_blurb->heightForWidth(width()));
    const int top = headerHeight(width());
    const int count = int(m_cards.size());
    const int cardBox = cardHeight() + 2 * shadowMargin;
    const int areaHeight = cardsHeight(width());
    m_strip->setGeometry(0, top, width(), areaHeight);
    // Cards keep their shadow margins inside the strip.
    const int available = width() - 2 * shadowMargin;
    const int columns = m_scrolling ? std::max(1, count) : columnsFor(width());
    m_rows = (std::max(1, count) + columns - 1) / columns;
    int cardWidth = narrowCardWidth;
    // Four columns at 1000 px give (972 - 36) / 4 = 234 px a card.
    if (!m_scrolling)
        cardWidth = std::min(EditSignCard::maxWidth, (available - (columns - 1) * gap) / columns);
    const int fullRowWidth = columns * cardWidth + (columns - 1) * gap;
    // Never narrower than the section, so short rows can be centred in it. Seven narrow cards need
    // 826 + 72 + 28 = 926 px, and the strip scrolls.
    m_row->setFixedSize(std::max(fullRowWidth + 2 * shadowMargin, width()), areaHeight);
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        // A shorter last row sits centred under the full ones.
        const int inRow = std::min(columns, count - row * columns);
        const int rowWidth = inRow * cardWidth + (inRow - 1) * gap;
        const int left = m_scrolling ? shadowMargin : shadowMargin + (available - rowWidth) / 2;
        // Three 234 px cards in a last row at 1000 px make 726 px, so left is 14 + 123 = 137 and
        // the first widget starts at 123. Neighbouring widgets overlap by 16 px, within their
        // shadow margins.
        m_cards.at(i)->setGeometry(left + (i % columns) * (cardWidth + gap) - shadowMargin,
                                   row * (cardHeight() + rowGap), cardWidth + 2 * shadowMargin, cardBox);
    }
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
    // With stretch 0 beside 1, the content takes all the width up to its maximum; beyond that the
    // two sides share the rest and centre it.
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
    const QList<ToolBlock> shown = visibleToolBlocks(m_category, m_query);
    // m_built lets the first run through even when nothing matches, as m_shown starts empty too.
    // Later, a query that leaves the same blocks keeps the widgets.
    if (m_built && shown == m_shown)
        return;
    m_built = true;
    m_shown = shown;
    // The widgets die at once, so earlier results of blockWidgets() become invalid, and a widget
    // inside a block must not cause a rebuild from its own handler. Deleted widgets leave the
    // layout by themselves; the loop below removes the spacers.
    qDeleteAll(m_blockWidgets);
    m_blockWidgets.clear();
    while (QLayoutItem *item = m_column->takeAt(0))
        delete item;
    for (const ToolBlock &block : std::as_const(m_shown)) {
        // Adds to the 10 px after a grid, so the next block starts 50 px below a grid but 40 px
        // below an EditSignSection.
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
