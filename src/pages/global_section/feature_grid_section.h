#pragma once

#include "data/marketing_content.h"
#include "pages/global_section/marketing_section.h"
#include "pages/global_section/section_heading.h"

class FeatureGrid;

// A titled grid of feature cards over the light background picture; the
// benefits of a conversion and the home page's "Why Choose" share it.
class FeatureGridSection : public MarketingSection
{
    Q_OBJECT
public:
    FeatureGridSection(const QString &title, const QString &subtitle, const QList<FeatureInfo> &features,
                       SectionHeadingStyle headingStyle, QWidget *parent = nullptr);

    SectionHeading *heading() const { return m_heading; }
    FeatureGrid *grid() const { return m_grid; }

protected:
    void applyStep(LayoutStep step) override;
    void applyWidth(int width) override;

private:
    SectionHeading *m_heading;
    FeatureGrid *m_grid;
};
