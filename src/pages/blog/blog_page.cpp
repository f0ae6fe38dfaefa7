/*
 * Builds the blog page: a search card and a grid of article cards that it filters. The content
 * section holds the query and the type. The sidebar's signals reach the section's setters, which
 * store the new value, filter the posts again and hand the result to the grid. A click on a type
 * does not tick its box directly: it is reported to the section, which then tells the sidebar what
 * to tick. The column arrangement follows the content width at each resize, while the minimum
 * height follows the window, which is watched through an event filter.
 */
#include "pages/blog/blog_page.h"

#include "components/home_section_layout.h"
#include "components/soft_shadow.h"
#include "core/app_colors.h"
#include "data/marketing_content.h"
#include "data/site_routes.h"
#include "pages/global_section/article_card.h"
#include "pages/global_section/grid_layouts.h"
#include "pages/global_section/text_block.h"
#include "pages/site_pages.h"
#include "util/topbar.h"
#include "util/ui_style.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace {
// Width of the painted card alone; the shadow margins are added on both sides where the widget's
// width is set.
constexpr int sidebarWidth = 280;
// Blank margin around the painted search card, wide enough for its shadow to fall inside the
// widget.
constexpr int cardShadow = 12;
} // namespace

TypeCheckbox::TypeCheckbox(const QString &label, bool ticked, QWidget *parent) : Tappable(parent), m_ticked(ticked)
{
    setObjectName(QStringLiteral("typeCheckbox"));
    setText(label);
    setFont(UiStyle::font(15));
    setAccessibleName(label);
}

void TypeCheckbox::setTicked(bool ticked)
{
    if (ticked == m_ticked)
        return;
    m_ticked = ticked;
    update();
}

QSize TypeCheckbox::sizeHint() const
{
    // These numbers repeat the geometry of paintEvent(): the box ends at x = 20 (2 + 18), the
    // label starts 12 px later, and 8 px stay free after it. Change both places together, or the
    // label is cut off.
    return QSize(20 + 12 + QFontMetrics(font()).horizontalAdvance(text()) + 8, 32);
}

void TypeCheckbox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(2, (height() - 18) / 2.0, 18, 18);
    const QColor red(AppColors::brandRed);
    if (m_ticked) {
        p.setPen(Qt::NoPen);
        p.setBrush(red);
        p.drawRoundedRect(box, 4, 4);
        p.drawPixmap(box.topLeft() + QPointF(1, 1),
                     UiStyle::symbolPixmap(QStringLiteral("check"), 16, Qt::white, devicePixelRatioF()));
    } else {
        p.setPen(QPen(isHovered() ? red : QColor(0xB5, 0xB5, 0xB5), 1.5));
        p.setBrush(Qt::white);
        // Half of the 1.5 px pen falls outside the path it follows, so the inset of 0.75 keeps the
        // outline within the same 18 px as the filled box.
        p.drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), 4, 4);
    }
    p.setFont(font());
    p.setPen(m_ticked || isHovered() ? QColor(AppColors::darkText) : QColor(0x4A, 0x4A, 0x4A));
    p.drawText(QRectF(box.right() + 12, 0, width() - box.right() - 12, height()), Qt::AlignVCenter | Qt::AlignLeft,
               text());
    if (showsFocusRing())
        paintFocusRing(p, QRectF(rect()).adjusted(2, 2, -2, -2), 4);
}

// ---------------------------------------------------------------------------

SearchSidebar::SearchSidebar(BlogTypeFilter type, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("searchSidebar"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(cardShadow + 22, cardShadow + 22, cardShadow + 22, cardShadow + 22);
    column->setSpacing(0);
    auto *title =
        new TextView(QStringLiteral("Search Resources"), TextStyle{18, 700, QColor(AppColors::brandRed), 1.3}, this);
    column->addWidget(title);
    column->addSpacing(14);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("blogSearchField"));
    m_search->setPlaceholderText(QStringLiteral("Search"));
    m_search->setFont(UiStyle::font(15));
    m_search->setClearButtonEnabled(true);
    m_search->addAction(
        QIcon(UiStyle::symbolPixmap(QStringLiteral("search"), 20, QColor(0x8A, 0x8A, 0x8A), devicePixelRatioF())),
        QLineEdit::LeadingPosition);
    m_search->setStyleSheet(
        QStringLiteral("QLineEdit { background: white; color: #1B1B1B; border: 1px solid #ED1B24; border-radius: 8px;"
                       " padding: 9px 10px 9px 4px; }"
                       "QLineEdit:focus { border: 2px solid #ED1B24; padding: 8px 9px 8px 3px; }"));
    // textChanged also fires for the clear button and for text set by code, so the query follows
    // the field however it changes.
    connect(m_search, &QLineEdit::textChanged, this, &SearchSidebar::queryChanged);
    column->addWidget(m_search);
    column->addSpacing(22);
    column->addWidget(new TextView(QStringLiteral("Type"), TextStyle{16, 700, QColor(AppColors::darkText), 1.3}, this));
    column->addSpacing(8);
    for (const BlogTypeOption &option : blogTypeOptions()) {
        auto *row = new TypeCheckbox(option.label, option.id == type, this);
        // The id is copied into the lambda because the click comes long after the loop variable is
        // gone. A click on the row already ticked is reported too; the section ignores the repeat.
        connect(row, &QAbstractButton::clicked, this, [this, id = option.id] { emit typeSelected(id); });
        m_options.append(row);
        column->addWidget(row, 0, Qt::AlignLeft);
        column->addSpacing(6);
    }
}

// Ticks by position: the rows were created in the order of blogTypeOptions(), so row i stands for
// option i. It emits no signal, so the section can call it while handling typeSelected without
// starting a loop.
void SearchSidebar::setType(BlogTypeFilter type)
{
    const QList<BlogTypeOption> &options = blogTypeOptions();
    for (int i = 0; i < m_options.size(); ++i)
        m_options.at(i)->setTicked(options.at(i).id == type);
}

void SearchSidebar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The same inset that the constructor adds to its content margins; both must change together
    // to keep the 22 px padding inside the card.
    const QRectF card = QRectF(rect()).adjusted(cardShadow, cardShadow, -cardShadow, -cardShadow);
    paintRaisedCard(p, card,
                    RaisedCardStyle{12, QColor(0, 0, 0, 22), QPointF(0, 3), 6, Qt::white, QColor(0xE6, 0xE6, 0xE6)},
                    devicePixelRatioF());
}

// ---------------------------------------------------------------------------

BlogGrid::BlogGrid(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("blogGrid"));
    // Cards keep a margin for their shadows; the grid's own margin makes room at its edges.
    m_layout = new ColumnGridLayout([this](int width) { return m_cards.isEmpty() ? 1 : columnsFor(width); },
                                    spacing - 2 * ArticleCard::overhang, 0, this);
    m_layout->setItemOverhang(0);
    // Lives as long as the grid and is merely shown or hidden, unlike the cards, which are rebuilt
    // for each new list.
    m_empty = new TextView(QStringLiteral("No articles match your search."),
                           TextStyle{16, 400, QColor(AppColors::greyText), 1.4, Qt::AlignHCenter}, this);
    m_empty->hide();
    setPosts(MarketingContent::blogPosts());
}

// The layout calls this with the width it has to fill. A single column at least 640 px wide
// becomes two, so a stacked page 700 px wide still shows two cards in a row; a setting of two
// stays two at any width.
int BlogGrid::columnsFor(int width) const
{
    return m_columns == 1 && width >= 640 ? 2 : m_columns;
}

void BlogGrid::setColumns(int columns)
{
    if (columns == m_columns)
        return;
    m_columns = columns;
    // The column count is kept outside the layout, which learns of the change only by being told
    // to lay out again.
    m_layout->invalidate();
}

bool BlogGrid::showsEmptyMessage() const
{
    return m_cards.isEmpty();
}

void BlogGrid::setPosts(const QList<ArticleCardInfo> &posts)
{
    // The count test lets the very first call through: an empty list equals the initial m_posts
    // although nothing has been laid out yet, not even the empty message.
    if (m_layout->count() > 0 && posts == m_posts)
        return;
    m_posts = posts;
    // takeAt() gives back the layout item and leaves its widget alone. The items are deleted here
    // and the cards below, while the message label survives because it is not in m_cards.
    while (QLayoutItem *item = m_layout->takeAt(0))
        delete item;
    // The cards go at once, so pointers obtained earlier from cards() must not be used after a
    // change of posts.
    qDeleteAll(m_cards);
    m_cards.clear();
    if (posts.isEmpty()) {
        m_empty->show();
        m_layout->addWidget(m_empty);
        m_layout->setContentsMargins(0, 40, 0, 40);
    } else {
        m_empty->hide();
        m_layout->setContentsMargins(0, 0, 0, 0);
        for (const ArticleCardInfo &post : posts) {
            auto *card = new ArticleCard(post, ArticleCardMetrics{}, this);
            // A child created after its parent has been shown starts hidden.
            card->show();
            m_cards.append(card);
            m_layout->addWidget(card);
        }
    }
    // A different number of rows needs a different height, so the parent layout has to ask for the
    // size again.
    updateGeometry();
}

// ---------------------------------------------------------------------------

BlogContentSection::BlogContentSection(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("blogContentSection"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto *shell = new CenteredContentLayout(this, 48, maxContentWidth);
    auto *content = new QWidget(this);
    shell->addWidget(content);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new TextView(QStringLiteral("Blog"),
                                   TextStyle{16, 600, QColor(AppColors::brandRed), 1.3, Qt::AlignHCenter}, content));
    column->addSpacing(8);
    auto *title = new TextView(QStringLiteral("Expert Advice & Quick Tips"),
                               TextStyle{40, 700, QColor(AppColors::darkText), 1.2, Qt::AlignHCenter}, content);
    title->setObjectName(QStringLiteral("pageHeader"));
    column->addWidget(title);
    // The search card is painted 12 px inside its widget, so 36 px of spacing here puts 48 px
    // between the title and the visible card.
    column->addSpacing(48 - cardShadow);
    m_body = new QBoxLayout(QBoxLayout::LeftToRight);
    m_body->setSpacing(0);
    column->addLayout(m_body);
    m_sidebar = new SearchSidebar(m_type, content);
    m_grid = new BlogGrid(content);
    m_body->addWidget(m_sidebar, 0, Qt::AlignTop);
    m_body->addWidget(m_grid, 1);
    // Takes up the height that fillWindowHeight() adds, so a short list stays at the top.
    column->addStretch(1);
    connect(m_sidebar, &SearchSidebar::queryChanged, this, &BlogContentSection::setQuery);
    connect(m_sidebar, &SearchSidebar::typeSelected, this, &BlogContentSection::setType);
}

bool BlogContentSection::isSideBySide() const
{
    return m_body->direction() == QBoxLayout::LeftToRight;
}

QList<ArticleCardInfo> BlogContentSection::filteredPosts() const
{
    // The leading :: picks the free function; the bare name would find this method, which takes no
    // arguments.
    return ::filteredPosts(MarketingContent::blogPosts(), m_type, m_query);
}

void BlogContentSection::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    m_grid->setPosts(filteredPosts());
}

void BlogContentSection::setType(BlogTypeFilter type)
{
    if (type == m_type)
        return;
    m_type = type;
    m_sidebar->setType(type);
    m_grid->setPosts(filteredPosts());
}

void BlogContentSection::applyContentWidth(int width)
{
    const bool side = width >= sideBySideMinWidth;
    // The layout's own gap is 36 - 24 = 12 px side by side and 32 - 24 = 8 px stacked; the shadow
    // margins supply the other 24.
    m_body->setDirection(side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // The sidebar and the cards carry shadow margins, so the gaps are measured between their cards.
    m_body->setSpacing(side ? 36 - 2 * cardShadow : 32 - 2 * cardShadow);
    // 280 + 24 = 304 px, since the widget is wider than its card by both shadow margins.
    if (side)
        m_sidebar->setFixedWidth(sidebarWidth + 2 * cardShadow);
    else {
        // setFixedWidth() sets the minimum and the maximum, so both are released before the card
        // can stretch across the page.
        m_sidebar->setMinimumWidth(0);
        m_sidebar->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    // Beside a tall grid the card keeps its own height at the top; stacked, it has no alignment
    // and fills its cell.
    m_body->setAlignment(m_sidebar, side ? Qt::AlignTop : Qt::Alignment());
    m_grid->setColumns(side ? 2 : 1);
}

void BlogContentSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The thresholds apply to the width of the content column, not of the whole widget. The cast
    // relies on the constructor having installed a CenteredContentLayout.
    applyContentWidth(static_cast<CenteredContentLayout *>(layout())->contentRect(rect()).width());
}

void BlogContentSection::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The final window is known only once the section is shown in it, and it can differ at a later
    // show. The filter then moves along, so the old window no longer reports here.
    if (window() != m_window) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = window();
        m_window->installEventFilter(this);
    }
    fillWindowHeight();
}

bool BlogContentSection::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        fillWindowHeight();
    // The resize is only observed and passed on, so the window still handles it itself.
    return QWidget::eventFilter(watched, event);
}

// Sets a minimum and no fixed height, so a long list of posts can still make the section taller.
// The lower bound of 0 covers a window shorter than the top bar.
void BlogContentSection::fillWindowHeight()
{
    // The footer starts below the fold even when few posts match.
    setMinimumHeight(std::max(0, window()->height() - Topbar::barHeight));
}

QWidget *makeBlogPage()
{
    return makeSitePage(QStringLiteral("blogPage"), int(NavSection::None), {new BlogContentSection});
}
