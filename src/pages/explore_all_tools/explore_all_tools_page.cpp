/*
 * Keeps one category and one query for the page and holds its two sections in step with them.
 * Signals from the hero change the state here, and push() hands it back down to the hero's buttons
 * and the tool list, so the two sections need not know each other.
 */
#include "pages/explore_all_tools/explore_all_tools_page.h"

#include "pages/explore_all_tools/all_tools_section.h"
#include "pages/explore_all_tools/explore_tools_hero_section.h"
#include "pages/global_section/app_promo_section.h"
#include "pages/global_section/expert_advice_section.h"
#include "pages/global_section/faq_section.h"
#include "pages/global_section/feedback_section.h"
#include "pages/site_pages.h"

ExploreAllTools::ExploreAllTools(ExploreToolsHeroSection *hero, AllToolsSection *tools, QObject *parent)
    : QObject(parent), m_hero(hero), m_tools(tools)
{
    setObjectName(QStringLiteral("exploreAllTools"));
    connect(hero, &ExploreToolsHeroSection::categorySelected, this, &ExploreAllTools::onCategorySelected);
    connect(hero, &ExploreToolsHeroSection::queryChanged, this, &ExploreAllTools::onQueryChanged);
    // Both sections show the default state before the user acts.
    push();
}

void ExploreAllTools::onCategorySelected(ToolsCategoryFilter category)
{
    if (category == m_category)
        return;
    m_category = category;
    push();
}

void ExploreAllTools::onQueryChanged(const QString &text)
{
    if (text == m_query)
        return;
    m_query = text;
    push();
}

void ExploreAllTools::push()
{
    // setCategory() emits no signal, so handing the category back to the hero cannot start a loop.
    m_hero->setCategory(m_category);
    m_tools->setFilter(m_category, m_query);
}

QWidget *makeExploreAllToolsPage()
{
    auto *hero = new ExploreToolsHeroSection(ToolsCategoryFilter::all);
    auto *tools = new AllToolsSection;
    QWidget *page =
        makeSitePage(QStringLiteral("exploreAllToolsPage"), 3,
                     {hero, tools, new FeedbackSection, new AppPromoSection, new FaqSection, new ExpertAdviceSection});
    // Owned by the page through its parent, so it lives exactly as long as its sections are
    // needed.
    new ExploreAllTools(hero, tools, page);
    return page;
}
