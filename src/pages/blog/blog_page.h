#pragma once

#include "data/content_filters.h"
#include "pages/global_section/tappable.h"

#include <QList>
#include <QWidget>

class ArticleCard;
class ColumnGridLayout;
class QBoxLayout;
class QLineEdit;
class TextView;

// A row of the type filter: a tick box (brand red when ticked) and the label.
class TypeCheckbox : public Tappable
{
    Q_OBJECT
public:
    TypeCheckbox(const QString &label, bool ticked, QWidget *parent = nullptr);

    bool isTicked() const { return m_ticked; }
    void setTicked(bool ticked);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_ticked;
};

// The white search card of the blog: "Search Resources", the search field and
// the four type options. It shows the blog's state and reports changes.
class SearchSidebar : public QWidget
{
    Q_OBJECT
public:
    SearchSidebar(BlogTypeFilter type, QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    QList<TypeCheckbox *> typeOptions() const { return m_options; }
    void setType(BlogTypeFilter type);

signals:
    void queryChanged(const QString &text);
    void typeSelected(BlogTypeFilter type);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLineEdit *m_search;
    QList<TypeCheckbox *> m_options;
};

// The posts as cards in columns (a one-column grid becomes two when it is at
// least 640 px wide), or "No articles match your search.".
class BlogGrid : public QWidget
{
    Q_OBJECT
public:
    static constexpr int spacing = 20;

    explicit BlogGrid(QWidget *parent = nullptr);

    void setPosts(const QList<ArticleCardInfo> &posts);
    void setColumns(int columns);
    int columnsFor(int width) const;
    QList<ArticleCard *> cards() const { return m_cards; }
    bool showsEmptyMessage() const;

private:
    int m_columns = 2;
    QList<ArticleCardInfo> m_posts;
    QList<ArticleCard *> m_cards;
    ColumnGridLayout *m_layout;
    TextView *m_empty;
};

// The blog's content: the page header, then the search card beside (from
// 980 px) or above the grid of posts. It owns the query and the type filter.
class BlogContentSection : public QWidget
{
    Q_OBJECT
public:
    static constexpr int maxContentWidth = 1200;
    static constexpr int sideBySideMinWidth = 980;

    explicit BlogContentSection(QWidget *parent = nullptr);

    QString query() const { return m_query; }
    BlogTypeFilter type() const { return m_type; }
    SearchSidebar *sidebar() const { return m_sidebar; }
    BlogGrid *grid() const { return m_grid; }
    bool isSideBySide() const;
    QList<ArticleCardInfo> filteredPosts() const;

    void setQuery(const QString &query);
    void setType(BlogTypeFilter type);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyContentWidth(int width);
    void fillWindowHeight();

    QString m_query;
    BlogTypeFilter m_type = BlogTypeFilter::all;
    QBoxLayout *m_body;
    SearchSidebar *m_sidebar;
    BlogGrid *m_grid;
    QWidget *m_window = nullptr;
};

// The blog page: the content section, at least as tall as the window below
// the top bar, and the footer, with "Home" highlighted.
QWidget *makeBlogPage();
