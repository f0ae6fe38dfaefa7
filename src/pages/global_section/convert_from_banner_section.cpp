/*
 * Stacks a heading and a wide banner picture in the body column of a marketing section. The
 * factory fetches the tool's texts by id and passes them to the constructor, which builds both
 * widgets; later layout steps reach the heading through applyStep(), while the banner follows the
 * column's width.
 */
#include "pages/global_section/convert_from_banner_section.h"

#include "data/content.h"
#include "pages/global_section/async_picture.h"
#include "pages/global_section/section_heading.h"

#include <QVBoxLayout>

namespace {
// The section's own 8 px margin comes on top of the shell's padding.
constexpr int outerMargin = 8;

SectionHeadingStyle headingStyle()
{
    SectionHeadingStyle style;
    style.titleSizes = {32, 44, 48};
    style.titleWeight = 600;
    style.subtitleLineHeight = 1.45;
    style.subtitleMaxWidths = {0, 760, 900};
    return style;
}
} // namespace

ConvertFromBannerSection::ConvertFromBannerSection(const QString &title, const QString &subtitle, QWidget *parent)
    : MarketingSection(parent)
{
    setObjectName(QStringLiteral("convertFromBannerSection"));
    setBackgroundColor(Qt::white);
    // The sums are 40, 48 and 56 px for the three layout steps.
    setVerticalPaddings(32 + outerMargin, 40 + outerMargin, 48 + outerMargin);
    QVBoxLayout *column = bodyColumn();
    m_heading = new SectionHeading(title, subtitle, headingStyle(), body());
    column->addWidget(m_heading);
    column->addSpacing(28);
    m_banner = new PictureView(QStringLiteral("assets/images/convert_from_banner.png"), PictureFit::fitWidth, body(),
                               QStringLiteral("image"));
    m_banner->setObjectName(QStringLiteral("convertFromBanner"));
    // Replaces the aspect read from the asset, so the space kept for the banner does not depend on
    // the file: 1056 px wide gives 175 px high, even when the fallback symbol is shown.
    m_banner->setAspect(bannerAspect);
    column->addWidget(m_banner);
}

ConvertFromBannerSection *ConvertFromBannerSection::fromToolId(const QString &id, QWidget *parent)
{
    const BannerText text = Content::convertFromBanner(id);
    return new ConvertFromBannerSection(text.title, text.subtitle, parent);
}

void ConvertFromBannerSection::applyStep(LayoutStep step)
{
    m_heading->setStep(step);
}
