/*
 * Supplies the feature grid section with the benefit features and its own heading style. The
 * factory looks up the tool's texts by id and passes them to the constructor, so both ways of
 * creating the section give the same layout.
 */
#include "pages/global_section/benefits_convert_section.h"

#include "data/content.h"

namespace {
SectionHeadingStyle headingStyle()
{
    SectionHeadingStyle style;
    style.titleSizes = {32, 44, 50};
    style.titleWeight = 600;
    return style;
}
} // namespace

BenefitsConvertSection::BenefitsConvertSection(const QString &title, const QString &subtitle, QWidget *parent)
    : FeatureGridSection(title, subtitle, MarketingContent::benefitFeatures(), headingStyle(), parent)
{
    setObjectName(QStringLiteral("benefitsConvertSection"));
}

BenefitsConvertSection *BenefitsConvertSection::fromToolId(const QString &id, QWidget *parent)
{
    const BannerText text = Content::benefitsBanner(id);
    return new BenefitsConvertSection(text.title, text.subtitle, parent);
}
