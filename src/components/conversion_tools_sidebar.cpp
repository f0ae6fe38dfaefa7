/*
 * Builds one tile per sidebar item and places the tiles in a grid with a fixed number of columns,
 * where the cell height follows from the cell width. On each resize and show, relayout() derives
 * the metrics from the width, rebuilds the tiles if the metrics changed, then positions them. The
 * size hints and the layout share gridFor(), so the height reported to a parent is computed the
 * same way as the one laid out.
 */
#include "components/conversion_tools_sidebar.h"

#include "components/conversion_tool_nav_button.h"
#include "data/content.h"
#include "util/tool_navigation.h"
#include "util/window_resize_follower.h"

#include <QScrollArea>

#include <cmath>

namespace {

constexpr double buttonGap = 6;
constexpr double buttonRadius = 8;

struct GridGeometry {
    int columns;
    int rows;
    double cellWidth;
    double cellHeight;
    double spacing;

    // One gap fewer than rows: 3 rows of 40 with spacing 8 give 136.
    double height() const { return rows > 0 ? rows * cellHeight + (rows - 1) * spacing : 0; }
};

// Rows round up, so 20 items in 3 columns need (20 + 2) / 3 = 7. A width of 316 with spacing 8
// gives cells of (316 - 16) / 3 = 100, which at an aspect ratio of 2.5 are 40 high. A width
// smaller than the gaps gives empty cells rather than negative ones. The aspect ratio must not be
// zero.
GridGeometry gridFor(double width, int columns, int items, const SidebarMetrics &m)
{
    GridGeometry g;
    g.columns = qMax(1, columns);
    g.rows = (items + g.columns - 1) / g.columns;
    g.spacing = m.spacing;
    g.cellWidth = qMax(0.0, (width - (g.columns - 1) * m.spacing) / g.columns);
    g.cellHeight = g.cellWidth / m.aspectRatio;
    return g;
}

} // namespace

ConversionToolsSidebar::ConversionToolsSidebar(QString currentToolId, int crossAxisCount, QWidget *parent)
    : QWidget(parent), m_currentToolId(std::move(currentToolId)), m_crossAxisCount(qMax(1, crossAxisCount))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Must precede rebuildButtons(), which reads m_metrics. The width is still the initial one
    // here; relayout() corrects the metrics later.
    m_metrics = SidebarMetrics::fromWidth(metricsWidth(width()));
    rebuildButtons();
    // With an unbounded width the window decides the metrics, so follow it.
    new WindowResizeFollower(this, [this] {
        if (widthIsUnbounded())
            relayout();
    });
}

ConversionToolsSidebar::~ConversionToolsSidebar() = default;

bool ConversionToolsSidebar::widthIsUnbounded() const
{
    // A scroll area that keeps its content at the content's own width and may
    // scroll sideways offers no width limit; one that fits its content to the
    // viewport does.
    for (const QWidget *w = parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        if (const auto *area = qobject_cast<const QScrollArea *>(w)) {
            if (!area->widgetResizable() && area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
                return true;
        }
    }
    return false;
}

// Replaces the width for choosing metrics only; the cells themselves are still sized from the
// offered width.
double ConversionToolsSidebar::metricsWidth(int offeredWidth) const
{
    if (widthIsUnbounded())
        return window()->width();
    return offeredWidth;
}

// Works out the metrics for the width asked about instead of using m_metrics, since a layout may
// ask about widths not yet applied. Rounding up keeps the last row from being cut.
int ConversionToolsSidebar::heightForWidth(int width) const
{
    const SidebarMetrics m = SidebarMetrics::fromWidth(metricsWidth(width));
    return int(std::ceil(gridFor(width, m_crossAxisCount, int(m_buttons.size()), m).height()));
}

// Cells share one width, so the widest label decides for all: 3 columns of 110 with spacing 8 give
// 346.
QSize ConversionToolsSidebar::sizeHint() const
{
    // Wide enough for every label on one line at the current metrics.
    int cell = 0;
    for (const ConversionToolNavButton *button : m_buttons)
        cell = qMax(cell, button->sizeHint().width());
    const int width = int(std::ceil(m_crossAxisCount * cell + (m_crossAxisCount - 1) * m_metrics.spacing));
    return {width, heightForWidth(width)};
}

QSize ConversionToolsSidebar::minimumSizeHint() const
{
    const int width = m_crossAxisCount * 48;
    return {width, heightForWidth(width)};
}

// Deletes the old tiles at once, so pointers obtained earlier from buttons() are invalid after a
// change of metrics.
void ConversionToolsSidebar::rebuildButtons()
{
    // Buttons carry fixed sizes, so a change of band builds them anew.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (const ToolEntry &item : Content::converterSidebarItems()) {
        auto *button = new ConversionToolNavButton(item.label(), item.asset(), item.id() == m_currentToolId,
                                                   toolOnTapForId(this, item.id()), m_metrics.iconSize,
                                                   m_metrics.fontSize, m_metrics.horizontalPadding,
                                                   m_metrics.verticalPadding, buttonGap, buttonRadius, this);
        button->setObjectName(item.id());
        // A child added to a parent that is already visible stays hidden until it is shown.
        button->show();
        m_buttons.append(button);
    }
}

void ConversionToolsSidebar::relayout()
{
    const SidebarMetrics wanted = SidebarMetrics::fromWidth(metricsWidth(width()));
    if (wanted != m_metrics) {
        m_metrics = wanted;
        rebuildButtons();
        // The new tiles change the size hints, so the parent layout has to ask again.
        updateGeometry();
    }
    const GridGeometry g = gridFor(width(), m_crossAxisCount, int(m_buttons.size()), m_metrics);
    for (int i = 0; i < m_buttons.size(); ++i) {
        const int column = i % g.columns;
        const int row = i / g.columns;
        // Edges rounded from exact positions so cells line up without drift.
        const double x = column * (g.cellWidth + g.spacing);
        const double y = row * (g.cellHeight + g.spacing);
        // QRect's bottom-right point is inclusive, hence the - 1. Three columns in 100 px with
        // spacing 6 are 29.33 wide and cover 0 to 29, 35 to 65 and 71 to 100, ending exactly at
        // the edge.
        const QRect cell(QPoint(qRound(x), qRound(y)),
                         QPoint(qRound(x + g.cellWidth) - 1, qRound(y + g.cellHeight) - 1));
        m_buttons.at(i)->setGeometry(cell);
    }
}

void ConversionToolsSidebar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// The parents may have changed since the last resize, and widthIsUnbounded() depends on them.
void ConversionToolsSidebar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
}
