/*
 * Builds and paints the top of the all-tools page: title, search field and category buttons over a
 * white ground with a pale disc. Typing and clicks only go out as queryChanged and
 * categorySelected; a click does not change the highlight itself. The owner answers with
 * setCategory, which marks the matching button. That works because m_buttons is filled in the
 * order of toolsCategoryOptions().
 */
#include "pages/explore_all_tools/explore_tools_hero_section.h"

#include "core/app_colors.h"
#include "pages/global_section/grid_layouts.h"
#include "pages/global_section/text_block.h"
#include "util/ui_style.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int discDiameter = 420;
} // namespace

CategoryFilterButton::CategoryFilterButton(const QString &label, bool selected, QWidget *parent)
    : Tappable(parent), m_selected(selected)
{
    setObjectName(QStringLiteral("categoryFilterButton"));
    setText(label);
    setFont(UiStyle::font(20, 700));
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CategoryFilterButton::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

// Measures with the font set in the constructor, the same one paintEvent uses. A label 100 px wide
// and 24 px high gives 144 × 46. Selection does not affect the size, so setSelected only repaints.
QSize CategoryFilterButton::sizeHint() const
{
    const QFontMetrics fm(font());
    return QSize(fm.horizontalAdvance(text()) + 2 * 22, fm.height() + 2 * 11);
}

void CategoryFilterButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half pixel inset keeps the 1 px outline on whole pixels and inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, 8, 8);
    const QColor red(AppColors::brandRed);
    if (m_selected) {
        p.fillPath(shape, isDown() ? red.darker(110) : red);
    } else {
        // Pressed is tested before hovered, because a button under the mouse is usually both.
        p.fillPath(shape, isDown()      ? QColor(0xFF, 0xE3, 0xE5)
                          : isHovered() ? QColor(AppColors::palePinkLight)
                                        : Qt::white);
        p.setPen(QPen(red, 1));
        p.drawPath(shape);
    }
    p.setFont(font());
    p.setPen(m_selected ? QColor(Qt::white) : QColor(Qt::black));
    p.drawText(rect(), Qt::AlignCenter, text());
    if (showsFocusRing())
        paintFocusRing(p, box, 8);
}

// ---------------------------------------------------------------------------

ExploreToolsHeroSection::ExploreToolsHeroSection(ToolsCategoryFilter category, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("exploreToolsHeroSection"));
    // Qt no longer clears the background for this widget, so paintEvent must fill its whole area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(18, 80, 18, 80);
    auto *content = new QWidget(this);
    content->setMaximumWidth(900);
    outer->addStretch(0);
    outer->addWidget(content, 1);
    outer->addStretch(0);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildTitle());
    column->addSpacing(32);
    column->addWidget(buildSearchField());
    column->addSpacing(28);
    column->addWidget(buildCategoryFilters(category));
}

QWidget *ExploreToolsHeroSection::buildTitle()
{
    auto *box = new QWidget(this);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto *title =
        new TextView(QStringLiteral("Paperlane Free PDF Tools"), TextStyle{50, 700, Qt::black, 1.2, Qt::AlignHCenter},
                     box, {TextHighlight{QStringLiteral("Paperlane"), QColor(AppColors::brandRed)}});
    title->setObjectName(QStringLiteral("exploreTitle"));
    column->addWidget(title);
    auto *subtitle =
        new TextView(QStringLiteral("Edit, Convert, Create, And Manage PDFs On Your Computer With Paperlane\n"
                                    "Comprehensive Suite Of PDF Tools."),
                     TextStyle{18, 400, QColor(AppColors::greyText), 1.5, Qt::AlignHCenter}, box);
    column->addWidget(subtitle);
    return box;
}

QWidget *ExploreToolsHeroSection::buildSearchField()
{
    auto *row = new QWidget(this);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    m_search = new QLineEdit(row);
    m_search->setObjectName(QStringLiteral("exploreSearchField"));
    m_search->setPlaceholderText(QStringLiteral("Search Tools..."));
    m_search->setFont(UiStyle::font(16));
    m_search->setMaximumWidth(600);
    m_search->setClearButtonEnabled(true);
    // The action has nothing connected to it; it only places the icon inside the field.
    m_search->addAction(
        QIcon(UiStyle::symbolPixmap(QStringLiteral("search"), 22, QColor(0x8A, 0x8A, 0x8A), devicePixelRatioF())),
        QLineEdit::LeadingPosition);
    // On focus the border grows by 1 px and the padding shrinks by 1 px (1 + 12 = 2 + 11, on the
    // left 1 + 6 = 2 + 5), so the text does not move.
    m_search->setStyleSheet(
        QStringLiteral("QLineEdit { background: white; color: #1B1B1B; border: 1px solid #ED1B24; border-radius: 10px;"
                       " padding: 12px 12px 12px 6px; }"
                       "QLineEdit:focus { border: 2px solid #ED1B24; padding: 11px 11px 11px 5px; }"));
    // textChanged also fires for the clear button and for text set by code, so the query follows
    // the field in those cases too.
    connect(m_search, &QLineEdit::textChanged, this, &ExploreToolsHeroSection::queryChanged);
    h->addStretch(0);
    h->addWidget(m_search, 1);
    h->addStretch(0);
    return row;
}

QWidget *ExploreToolsHeroSection::buildCategoryFilters(ToolsCategoryFilter category)
{
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("categoryFilters"));
    auto *flow = new CenteredFlowLayout(10, 10, box);
    for (const ToolsCategoryOption &option : toolsCategoryOptions()) {
        auto *button = new CategoryFilterButton(option.label, option.id == category, box);
        // The id is copied into the lambda, which outlives the loop's reference to the option.
        connect(button, &QAbstractButton::clicked, this, [this, id = option.id] { emit categorySelected(id); });
        m_buttons.append(button);
        flow->addWidget(button);
    }
    return box;
}

// Pairs buttons and options by index, so both must keep the same order and length. It emits
// nothing, so it can be called in answer to categorySelected without a loop. Buttons whose state
// stays the same skip the repaint, and a category without an option leaves none selected.
void ExploreToolsHeroSection::setCategory(ToolsCategoryFilter category)
{
    const QList<ToolsCategoryOption> &options = toolsCategoryOptions();
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons.at(i)->setSelected(options.at(i).id == category);
}

void ExploreToolsHeroSection::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setRenderHint(QPainter::Antialiasing);
    // The disc stands partly outside the right edge, near the top.
    QColor disc(AppColors::palePink);
    disc.setAlphaF(0.65);
    p.setPen(Qt::NoPen);
    p.setBrush(disc);
    // The disc's left edge is 260.4 px inside the right border and its top 117.6 px above the
    // widget, so it reaches down to 302.4 px and 38 % of its width is cut off.
    p.drawEllipse(QRectF(width() - discDiameter * 0.62, -discDiameter * 0.28, discDiameter, discDiameter));
}
