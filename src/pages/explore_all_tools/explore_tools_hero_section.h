#pragma once

#include "data/content_filters.h"
#include "pages/global_section/tappable.h"

#include <QList>
#include <QWidget>

class QLineEdit;
class TextView;

// One category button: the label in 20 px bold; brand red with a white label
// when selected, else white with a brand red outline.
class CategoryFilterButton : public Tappable
{
    Q_OBJECT
public:
    CategoryFilterButton(const QString &label, bool selected, QWidget *parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_selected;
};

// The top of the all-tools page: a faint pink disc behind the title, the
// subtitle, the tool search field and the five category buttons. It shows the
// page's state and reports what the user does.
class ExploreToolsHeroSection : public QWidget
{
    Q_OBJECT
public:
    ExploreToolsHeroSection(ToolsCategoryFilter category, QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    QList<CategoryFilterButton *> categoryButtons() const { return m_buttons; }
    // Shows `category` as the selected button.
    void setCategory(ToolsCategoryFilter category);

signals:
    void categorySelected(ToolsCategoryFilter category);
    void queryChanged(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildTitle();
    QWidget *buildSearchField();
    QWidget *buildCategoryFilters(ToolsCategoryFilter category);

    QLineEdit *m_search = nullptr;
    QList<CategoryFilterButton *> m_buttons;
};
