#pragma once

#include "pages/global_section/marketing_section.h"

class PictureView;
class SectionHeading;

// "How To Convert From …" on a conversion page: the tool's title and subtitle
// above the full-width process banner (aspect 1056 : 175).
class ConvertFromBannerSection : public MarketingSection
{
    Q_OBJECT
public:
    static constexpr qreal bannerAspect = 1056.0 / 175.0;

    ConvertFromBannerSection(const QString &title, const QString &subtitle, QWidget *parent = nullptr);
    // The section with the texts of one of the twenty conversion ids.
    static ConvertFromBannerSection *fromToolId(const QString &id, QWidget *parent = nullptr);

    SectionHeading *heading() const { return m_heading; }
    PictureView *banner() const { return m_banner; }

protected:
    void applyStep(LayoutStep step) override;

private:
    SectionHeading *m_heading;
    PictureView *m_banner;
};
