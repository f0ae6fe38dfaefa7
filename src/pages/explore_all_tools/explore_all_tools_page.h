#pragma once

#include "data/content_filters.h"

#include <QObject>
#include <QString>

class AllToolsSection;
class ExploreToolsHeroSection;
class QWidget;

// The state of the all-tools page: the category and the query, for as long as
// the page is shown. It takes the hero's commands and hands the state down to
// the hero and the tool list.
class ExploreAllTools : public QObject
{
    Q_OBJECT
public:
    ExploreAllTools(ExploreToolsHeroSection *hero, AllToolsSection *tools, QObject *parent);

    ToolsCategoryFilter category() const { return m_category; }
    QString query() const { return m_query; }

    void onCategorySelected(ToolsCategoryFilter category);
    void onQueryChanged(const QString &text);

private:
    void push();

    ExploreToolsHeroSection *m_hero;
    AllToolsSection *m_tools;
    ToolsCategoryFilter m_category = ToolsCategoryFilter::all;
    QString m_query;
};

// "Explore All Tools": hero with search and categories, the tool list, then
// feedback, the app promotion, FAQ, expert advice and the footer, with
// "All PDF Tools" highlighted.
QWidget *makeExploreAllToolsPage();
