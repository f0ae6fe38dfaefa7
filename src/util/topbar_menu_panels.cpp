/*
 * Paints one tool row and assembles such rows into titled columns, and columns into fixed-width
 * cards. The public builders differ only in widths, icon sizes and the columns they pass; column,
 * panel and fillRow do the shared work. A row's click calls a copy of the onTap callback with the
 * tool id, so the builders keep no state. Columns and cards are returned without a parent, and the
 * caller has to give them an owner.
 */
#include "util/topbar_menu_panels.h"

#include "core/app_colors.h"
#include "util/keyboard_activation.h"
#include "util/ui_style.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
// These two constants enter the size hint, the wrapped height and the painting alike, so the three
// must change together.
constexpr int entryGap = 10;
constexpr int entryPadding = 6;
} // namespace

TopbarMenuEntry::TopbarMenuEntry(const ToolEntry &entry, int iconSize, QWidget *parent)
    : QAbstractButton(parent), m_id(entry.id()), m_iconSize(iconSize)
{
    setText(entry.label());
    setObjectName(QStringLiteral("menuEntry_") + entry.id());
    setFont(UiStyle::font(13, 600));
    setCursor(Qt::PointingHandCursor);
    // Reached with the arrow keys once its menu is open, not with Tab.
    setFocusPolicy(Qt::ClickFocus);
    setAccessibleName(entry.label());
    activateOnEnter(this);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The pixmap is made once here, and paintEvent only draws it.
    m_icon = UiStyle::assetOrPlaceholder(entry.asset(), QSize(iconSize, iconSize), devicePixelRatioF(),
                                         QStringLiteral("picture_as_pdf"));
}

QSize TopbarMenuEntry::sizeHint() const
{
    // Size with the label on one line: a 25 px icon and a 100 px label give a width of 25 + 10 +
    // 100 + 12 = 147.
    const QFontMetrics fm(font());
    return QSize(m_iconSize + entryGap + fm.horizontalAdvance(text()) + 2 * entryPadding,
                 std::max(m_iconSize, fm.height()) + 2 * entryPadding);
}

int TopbarMenuEntry::heightForWidth(int width) const
{
    const QFontMetrics fm(font());
    // The same text width that paintEvent wraps to: a 200 px row with a 25 px icon leaves 153 in
    // both. If they differed, wrapped labels could be clipped. The floor of 10 keeps the rectangle
    // valid in very narrow rows.
    const int textWidth = std::max(10, width - m_iconSize - entryGap - 2 * entryPadding);
    const QRect r = fm.boundingRect(QRect(0, 0, textWidth, 1000), Qt::TextWordWrap, text());
    return std::max(m_iconSize, r.height()) + 2 * entryPadding;
}

void TopbarMenuEntry::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Focus counts as hover, so moving through entries by keyboard highlights them as the mouse
    // does.
    const bool hovered = underMouse() || hasFocus();
    if (hovered || isDown()) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 8, 8);
        p.fillPath(path, isDown() ? QColor(0xFFFFE3E5) : QColor(AppColors::palePinkLight));
    }
    if (showsFocusRing(this))
        UiStyle::paintFocusRing(p, QRectF(rect()), 8);
    // Uses logical size, as the pixmap may hold more pixels on a high-density screen. An icon
    // narrower than its square is centred: 15 px wide in 25 starts at 6 + 5 = 11.
    const QSizeF iconLogical = m_icon.deviceIndependentSize();
    const QPointF iconPos(entryPadding + (m_iconSize - iconLogical.width()) / 2.0,
                          (height() - iconLogical.height()) / 2.0);
    p.drawPixmap(iconPos, m_icon);
    p.setFont(font());
    p.setPen(hovered ? QColor(AppColors::brandRed) : QColor(AppColors::darkText));
    const int x = entryPadding + m_iconSize + entryGap;
    p.drawText(QRect(x, 0, width() - x - entryPadding, height()), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap,
               text());
}

namespace TopbarMenuPanels {

namespace {

QLabel *columnTitle(const QString &text, QWidget *parent)
{
    auto *title = new QLabel(text, parent);
    title->setFont(UiStyle::font(15, 700));
    title->setStyleSheet(QStringLiteral("color: #1B1B1B; padding-left: 6px; padding-bottom: 4px;"));
    return title;
}

QWidget *column(const QString &title, const QList<ToolEntry> &entries, int iconSize, const OnTap &onTap)
{
    auto *col = new QWidget;
    auto *layout = new QVBoxLayout(col);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(columnTitle(title, col));
    for (const ToolEntry &entry : entries) {
        auto *row = new TopbarMenuEntry(entry, iconSize, col);
        // The id is copied because entry is only a reference into the caller's list. onTap is
        // called unchecked, so it must hold a callable.
        QObject::connect(row, &QAbstractButton::clicked, row, [onTap, id = entry.id()] { onTap(id); });
        layout->addWidget(row);
    }
    // Takes up spare height so the rows stay packed under the title.
    layout->addStretch();
    return col;
}

CardFrame *panel(const QString &objectName, int width)
{
    auto *card = new CardFrame({Qt::white, Qt::transparent, 16, shadowMargin});
    card->setObjectName(objectName);
    // The width argument is that of the visible card; 540 makes a 568 px widget with the shadow
    // border on both sides.
    card->setFixedWidth(width + 2 * shadowMargin);
    return card;
}

// A row of equal columns inside the card.
void fillRow(CardFrame *card, const QList<QWidget *> &columns)
{
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(18, 18, 18, 18); // inside the card's shadow margin
    row->setSpacing(14);
    for (QWidget *col : columns) {
        col->setParent(card);
        // Equal stretch factors share out the width, and top alignment lines up the titles of
        // columns of different lengths.
        row->addWidget(col, 1, Qt::AlignTop);
    }
}

} // namespace

QWidget *buildConverterColumn(const ToolCategory &group, const OnTap &onTap)
{
    return column(group.label, group.entries, 50, onTap);
}

// The icon size is left to the caller because this column appears in several panels; the compact
// menu also uses it for the converter groups, with 25 px icons.
QWidget *buildEditSignColumn(const QString &title, const QList<ToolEntry> &items, int iconSize, const OnTap &onTap)
{
    return column(title, items, iconSize, onTap);
}

CardFrame *buildConverterDropdown(const QList<ToolCategory> &groups, const OnTap &onTap)
{
    CardFrame *card = panel(QStringLiteral("converterPanel"), 540);
    QList<QWidget *> columns;
    for (const ToolCategory &group : groups)
        columns.append(buildConverterColumn(group, onTap));
    fillRow(card, columns);
    return card;
}

CardFrame *buildEditSignDropdown(const QString &title, const QList<ToolEntry> &items, const OnTap &onTap)
{
    CardFrame *card = panel(QStringLiteral("editSignPanel"), 230);
    fillRow(card, {buildEditSignColumn(title, items, 25, onTap)});
    return card;
}

CardFrame *buildAllPdfToolsDropdown(const QList<ToolCategory> &groups, const QString &editTitle,
                                    const QList<ToolEntry> &editItems, const OnTap &onTap)
{
    CardFrame *card = panel(QStringLiteral("allPdfToolsPanel"), 720);
    QList<QWidget *> columns;
    for (const ToolCategory &group : groups)
        columns.append(buildConverterColumn(group, onTap));
    // The edit column comes last, after one column per group, so three groups make four columns
    // sharing the 720 px card.
    columns.append(buildEditSignColumn(editTitle, editItems, 30, onTap));
    fillRow(card, columns);
    return card;
}

} // namespace TopbarMenuPanels
