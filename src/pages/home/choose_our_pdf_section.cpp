/*
 * Fills a FeatureGridSection with this section's heading, introduction and feature list, all
 * passed through the base constructor; layout and painting stay in the base, and the object name
 * is set here.
 */
#include "pages/home/choose_our_pdf_section.h"

ChooseOurPdfSection::ChooseOurPdfSection(QWidget *parent)
    : FeatureGridSection(
        QStringLiteral("Why Choose Our Paperlane?"),
        QStringLiteral("Our all-in-one Paperlane is a smart and effortless solution for converting your documents "
                       "and files. Why must you install our smart Paperlane app on your device? Here's why millions "
                       "love us:"),
        MarketingContent::chooseOurPdfFeatures(), SectionHeadingStyle{}, parent)
{
    setObjectName(QStringLiteral("chooseOurPdfSection"));
}
