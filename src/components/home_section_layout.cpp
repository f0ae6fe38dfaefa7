/*
 * Centres a single layout item between side margins that depend on the width, and wraps section
 * content in a widget that uses this layout. Measuring and placing both go through contentRect(),
 * so the height reported for a width matches the width the item later gets.
 */
#include "components/home_section_layout.h"

#include "core/app_colors.h"

CenteredContentLayout::CenteredContentLayout(QWidget *parent, int verticalPadding, int maxWidth)
    : QLayout(parent), m_verticalPadding(verticalPadding), m_maxWidth(maxWidth)
{
    setContentsMargins(0, 0, 0, 0);
}

CenteredContentLayout::~CenteredContentLayout()
{
    delete m_item;
}

void CenteredContentLayout::addItem(QLayoutItem *item)
{
    // The layout owns one item at most, so a second one replaces and deletes the first.
    delete m_item;
    m_item = item;
}

QLayoutItem *CenteredContentLayout::takeAt(int index)
{
    if (index != 0 || !m_item)
        return nullptr;
    // Ownership passes to the caller; clearing the pointer keeps the destructor from deleting the
    // item too.
    QLayoutItem *item = m_item;
    m_item = nullptr;
    return item;
}

QRect CenteredContentLayout::contentRect(const QRect &outer) const
{
    const int margin = HomeSectionLayout::sideMargin(outer.width());
    const int available = std::max(0, outer.width() - 2 * margin);
    const int width = std::min(m_maxWidth, available);
    // At 2000 wide the margin is 200 and 1600 is available; the 1500 cap leaves 100 over, so the
    // content starts at 200 + 50 = 250.
    return QRect(outer.x() + margin + (available - width) / 2, outer.y() + m_verticalPadding, width,
                 std::max(0, outer.height() - 2 * m_verticalPadding));
}

int CenteredContentLayout::heightForWidth(int width) const
{
    if (!m_item)
        return 2 * m_verticalPadding;
    const int contentWidth = contentRect(QRect(0, 0, width, 0)).width();
    const int h = m_item->hasHeightForWidth() ? m_item->heightForWidth(contentWidth) : m_item->sizeHint().height();
    return h + 2 * m_verticalPadding;
}

QSize CenteredContentLayout::sizeHint() const
{
    const QSize inner = m_item ? m_item->sizeHint() : QSize();
    // Counts the narrowest side margin, 18 on each side, because the final width is not known
    // here.
    return QSize(inner.width() + 2 * 18, inner.height() + 2 * m_verticalPadding);
}

QSize CenteredContentLayout::minimumSize() const
{
    const QSize inner = m_item ? m_item->minimumSize() : QSize();
    return QSize(inner.width() + 2 * 18, inner.height() + 2 * m_verticalPadding);
}

void CenteredContentLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    if (m_item)
        m_item->setGeometry(contentRect(rect));
}

int HomeSectionLayout::sideMargin(int width)
{
    if (width < AppBreakpoints::medium)
        return 18;
    if (width < AppBreakpoints::wide)
        return 64;
    return 200;
}

QWidget *HomeSectionLayout::sectionShell(QWidget *child, int verticalPadding, std::optional<QColor> color)
{
    // The shell has no parent yet, so the caller must give it one; addWidget() below makes the
    // child belong to the shell.
    auto *shell = new QWidget;
    shell->setObjectName(QStringLiteral("sectionShell"));
    if (color) {
        shell->setAutoFillBackground(true);
        QPalette pal = shell->palette();
        pal.setColor(QPalette::Window, *color);
        shell->setPalette(pal);
    }
    auto *layout = new CenteredContentLayout(shell, verticalPadding, AppBreakpoints::maxContentWidth);
    layout->addWidget(child);
    return shell;
}
