/*
 * Shows tools as clickable picture cards in two titled grids, followed by a button to the full
 * list. ToolsSection builds both blocks, and each block makes one card per entry, with its tap
 * action taken from the tool's id. On a width change the section passes its own width down, and
 * the blocks derive their title and blurb sizes from it. A card asks AsyncPicture for an image of
 * the fitted size when it is resized, and repaints when the picture reports a change.
 */
#include "pages/global_section/tools_section.h"

#include "assets/asset_images.h"
#include "components/app_section_typography.h"
#include "components/custom_button.h"
#include "components/soft_shadow.h"
#include "core/app_colors.h"
#include "core/section_rules.h"
#include "data/content.h"
#include "pages/global_section/async_picture.h"
#include "pages/global_section/grid_layouts.h"
#include "pages/global_section/text_block.h"
#include "router/app_router.h"
#include "util/tool_navigation.h"
#include "util/ui_style.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

// The picture is created from m_entry, not from the moved-out parameter. That works because
// m_entry is declared before m_picture and so is initialised first.
ToolCard::ToolCard(ToolEntry entry, std::function<void()> action, QWidget *parent)
    : Tappable(parent), m_entry(std::move(entry)), m_picture(new AsyncPicture(m_entry.asset(), this))
{
    setObjectName(QStringLiteral("toolCard"));
    m_natural = Assets::naturalSize(m_entry.asset());
    setAccessibleName(m_entry.label());
    setToolTip(m_entry.label());
    connect(m_picture, &AsyncPicture::changed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        // An empty function is allowed: the card then does nothing when tapped.
        if (action)
            action();
    });
}

bool ToolCard::showsFallback() const
{
    return m_picture->failed();
}

// The 4 px margin leaves room for the focus ring, which reaches 3 px beyond this rectangle.
QRectF ToolCard::pictureRect() const
{
    return QRectF(rect()).adjusted(4, 4, -4, -4);
}

void ToolCard::resizeEvent(QResizeEvent *event)
{
    Tappable::resizeEvent(event);
    // Rendered at the size it is drawn, so it is blitted, never stretched.
    QSizeF fitted = m_natural.isEmpty() ? pictureRect().size() : QSizeF(m_natural);
    // A 300 x 200 picture in a 192 x 139 box scales by 0.64 to 192 x 128. With no known natural
    // size the box itself is used.
    fitted.scale(pictureRect().size(), Qt::KeepAspectRatio);
    // A card under 8 px has no room inside its margins, so the size is kept at 1 x 1 or more.
    m_picture->setSize(fitted.toSize().expandedTo(QSize(1, 1)), devicePixelRatioF());
}

void ToolCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRectF box = pictureRect();
    // isDown covers a press from the keyboard, when the pointer may be elsewhere.
    const bool hovered = isHovered() || isDown();
    if (hovered)
        paintSoftShadow(p, box.adjusted(4, 4, -4, -2), radius, QColor(0xED, 0x1B, 0x24, 60), QPointF(0, 3), 4,
                        devicePixelRatioF());
    if (m_picture->failed()) {
        QPainterPath shape;
        shape.addRoundedRect(box, radius, radius);
        p.fillPath(shape, QColor(AppColors::palePinkLight));
        p.setPen(QPen(QColor(0xF3, 0xC7, 0xC9), 1));
        p.drawPath(shape);
        // Half of the 48 px symbol is taken off on both axes to centre it in the box.
        p.drawPixmap(QPointF(box.center().x() - 24, box.center().y() - 24),
                     UiStyle::symbolPixmap(QStringLiteral("picture_as_pdf"), 48, QColor(AppColors::brandRed),
                                           devicePixelRatioF()));
    } else {
        drawContainedImage(p, box, m_picture->image());
    }
    if (hovered) {
        QPainterPath outline;
        // The inset is half the 1.5 px pen, so the stroke stays inside the box.
        outline.addRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), radius, radius);
        p.setPen(QPen(QColor(AppColors::brandRed), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(outline);
    }
    if (showsFocusRing())
        paintFocusRing(p, box, radius);
}

// ---------------------------------------------------------------------------

ToolsGridBlock::ToolsGridBlock(const ToolBlockText &text, const QList<ToolEntry> &entries, ToolsGridBlockStyle style,
                               QWidget *parent)
    : QWidget(parent), m_style(style)
{
    setObjectName(QStringLiteral("toolsGridBlock"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // These sizes come from the style. With section typography they hold until the first
    // setTypographyWidth call.
    m_title = new TextView(
        text.title, TextStyle{style.titleSize, style.titleWeight, QColor(AppColors::darkText), 1.2, Qt::AlignHCenter},
        this);
    m_title->setObjectName(QStringLiteral("blockTitle"));
    m_blurb = new TextView(text.blurb,
                           TextStyle{style.blurbSize, 400, QColor(AppColors::greyText), 1.5, Qt::AlignHCenter, 0,
                                     style.sectionTypography ? 980 : style.blurbMaxWidth},
                           this);
    column->addWidget(m_title);
    column->addSpacing(12);
    column->addWidget(m_blurb);
    column->addSpacing(style.sectionTypography ? 32 : 28);
    m_grid = new QWidget(this);
    m_gridLayout = new ColumnGridLayout(toolsGridColumns, spacing, cardAspect, m_grid);
    for (const ToolEntry &entry : entries) {
        // Cards are children of m_grid, the widget their layout manages, while the tap action gets
        // the whole block as its context.
        auto *card = new ToolCard(entry, toolOnTapForId(this, entry.id()), m_grid);
        m_cards.append(card);
        m_gridLayout->addWidget(card);
    }
    column->addWidget(m_grid);
}

// Worked out from the grid's present width, so the answer is meaningful once the block has been
// laid out.
int ToolsGridBlock::columns() const
{
    return m_gridLayout->columnsFor(m_grid->width());
}

// Has no effect on blocks that set their own sizes. m_typographyWidth starts at -1, so the first
// real width gets through.
void ToolsGridBlock::setTypographyWidth(int width)
{
    if (!m_style.sectionTypography)
        return;
    if (width == m_typographyWidth)
        return;
    m_typographyWidth = width;
    const TextStyle title{AppSectionTypography::titleSize(width), 700, QColor(AppColors::darkText), 1.2,
                          Qt::AlignHCenter};
    // Many widths share one size, and setStyle would throw away the text layout and ask the parent
    // for a new one, so it is called when the size differs.
    if (m_title->block().style().size != title.size)
        m_title->setStyle(title);
    const TextStyle blurb{
        AppSectionTypography::subtitleSize(width), 400, QColor(AppColors::greyText), 1.5, Qt::AlignHCenter, 0, 980};
    if (m_blurb->block().style().size != blurb.size)
        m_blurb->setStyle(blurb);
}

// ---------------------------------------------------------------------------

ToolsSection::ToolsSection(QWidget *parent) : MarketingSection(parent)
{
    setObjectName(QStringLiteral("toolsSection"));
    setBackgroundColor(QColor(AppColors::palePink));
    setVerticalPaddings(40, 56, 72);
    QVBoxLayout *column = bodyColumn();
    m_blocks.append(
        new ToolsGridBlock(MarketingContent::convertToPdfBlock(), Content::convertToPdfCards(), {}, body()));
    m_blocks.append(
        new ToolsGridBlock(MarketingContent::convertFromPdfBlock(), Content::convertFromPdfCards(), {}, body()));
    // The order in m_blocks is the order on the page: to-PDF first, from-PDF second.
    column->addWidget(m_blocks.at(0));
    column->addSpacing(56);
    column->addWidget(m_blocks.at(1));
    column->addSpacing(40);
    CustomButton::Config config;
    config.label = QStringLiteral("Explore All Tools");
    config.variant = CustomButtonVariant::outlined;
    config.horizontalPadding = 32;
    config.verticalPadding = 14;
    // The route is looked up by name, so this string must match the one registered in the router.
    // The lambda captures nothing and does not depend on the section's lifetime.
    m_explore = new CustomButton(
        config, [] { appRouter().goNamed(QStringLiteral("explore-all-tools")); }, body());
    m_explore->setObjectName(QStringLiteral("exploreAllToolsButton"));
    column->addWidget(m_explore, 0, Qt::AlignHCenter);
}

void ToolsSection::applyWidth(int width)
{
    for (ToolsGridBlock *block : std::as_const(m_blocks))
        block->setTypographyWidth(width);
}
