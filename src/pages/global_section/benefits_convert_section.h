#pragma once

#include "pages/global_section/marketing_section.h"

class FeatureGrid;
class SectionHeading;

// "Benefits of … Converter" on a conversion page: the title and subtitle of
// the tool over the background picture, then the six benefit cards with
// turning borders.
class BenefitsConvertSection : public MarketingSection
{
    Q_OBJECT
public:
    BenefitsConvertSection(const QString &title, const QString &subtitle, QWidget *parent = nullptr);
    // The section with the texts of one of the twenty conversion ids.
    static BenefitsConvertSection *fromToolId(const QString &id, QWidget *parent = nullptr);

    SectionHeading *heading() const { return m_heading; }
    FeatureGrid *grid() const { return m_grid; }

protected:
    void applyStep(LayoutStep step) override;
    void applyWidth(int width) override;

private:
    SectionHeading *m_heading;
    FeatureGrid *m_grid;
};
