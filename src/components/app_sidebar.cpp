/*
 * Paints the dark navigation column and its items. AppSidebar stacks the app icon above two
 * SidebarItem buttons and marks the one that matches the section passed in. An item draws its own
 * background, symbol and label, and a click runs the callback it was given. Convert navigates
 * through the shared router, while Edit has no callback.
 */
#include "components/app_sidebar.h"

#include "core/app_colors.h"
#include "router/app_router.h"
#include "util/ui_style.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

SidebarItem::SidebarItem(const QString &label, const QString &icon, bool selected, std::function<void()> onTap,
                         QWidget *parent)
    : QAbstractButton(parent), m_icon(icon), m_selected(selected)
{
    setText(label);
    setObjectName(QStringLiteral("sidebarItem_") + label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(sizeHint());
    // The callback is moved into the connection, which lives as long as the button. Calling an
    // empty std::function would throw, so it is tested first.
    connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
}

void SidebarItem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_selected) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 8, 8);
        p.fillPath(path, QColor(AppColors::brandRed));
    }
    // Centres the 22-pixel symbol: in a 60-pixel item it starts at x = 19. The device pixel ratio
    // is passed along to keep it sharp on dense screens.
    p.drawPixmap(QPointF((width() - 22) / 2.0, 9), UiStyle::symbolPixmap(m_icon, 22, Qt::white, devicePixelRatioF()));
    QColor labelColor(Qt::white);
    // Unselected labels are dimmed to 75% opacity; the symbol stays fully white in both states.
    if (!m_selected)
        labelColor.setAlphaF(0.75);
    p.setPen(labelColor);
    p.setFont(UiStyle::font(10, m_selected ? 600 : 400));
    p.drawText(QRect(0, 35, width(), 16), Qt::AlignHCenter | Qt::AlignTop, text());
}

AppSidebar::AppSidebar(AppSidebarSection section, QWidget *parent) : QWidget(parent), m_section(section)
{
    setObjectName(QStringLiteral("appSidebar"));
    setFixedWidth(columnWidth);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 16, 6, 16);
    layout->setSpacing(8);
    auto *icon = new QLabel(this);
    icon->setAlignment(Qt::AlignCenter);
    QPixmap pm = UiStyle::assetPixmap(QStringLiteral("assets/icons/app_icon.png"), QSize(40, 40), devicePixelRatioF());
    // The drawn brand mark stands in when the asset gives no pixmap, so the top of the column is
    // not left blank.
    icon->setPixmap(pm.isNull() ? UiStyle::brandPixmap(QSize(40, 40), devicePixelRatioF()) : pm);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    // The layout adds its own spacing of 8 as well, so 12 here makes a gap of 20 between the icon
    // and the first item.
    layout->addSpacing(20 - layout->spacing());
    m_items.append(new SidebarItem(
        QStringLiteral("Convert"), QStringLiteral("swap_horiz"), section == AppSidebarSection::convert,
        [] { appRouter().goNamed(QStringLiteral("explore-all-tools")); }, this));
    m_items.append(
        new SidebarItem(QStringLiteral("Edit"), QStringLiteral("tune"), section == AppSidebarSection::edit, {}, this));
    for (SidebarItem *item : std::as_const(m_items))
        layout->addWidget(item, 0, Qt::AlignHCenter);
    // Takes up the remaining height so that the items stay at the top.
    layout->addStretch();
}

void AppSidebar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0x0B, 0x16, 0x28));
}
