#pragma once

#include "pages/global_section/marketing_section.h"

class PictureView;
class PlatformStoreButtons;
class QBoxLayout;
class QGridLayout;
class SectionHeading;
class TextView;

// "All Your PDF Tools Anywhere You Go": the app's copy, four numbered features
// and the store badges beside the phone picture (from 980 px, 450 px high, the
// phone from 64 % of the width), or centred above it on narrow windows. Shown
// on the home, conversion, tool, all-tools and pricing pages.
class AppPromoSection : public MarketingSection
{
    Q_OBJECT
public:
    static constexpr int wideHeight = 450;
    static constexpr qreal phoneStart = 0.64;

    explicit AppPromoSection(QWidget *parent = nullptr);

    PictureView *phone() const { return m_phone; }
    PlatformStoreButtons *badges() const { return m_badges; }
    // Columns of the numbered features (2 from 980 px).
    int featureColumns() const { return m_featureColumns; }

protected:
    void applyStep(LayoutStep step) override;
    void applyWidth(int width) override;

private:
    void arrangeFeatures(int columns, bool centred);

    QBoxLayout *m_main;
    QWidget *m_copy;
    TextView *m_title;
    TextView *m_text;
    QWidget *m_features;
    QGridLayout *m_featureGrid;
    QList<QWidget *> m_featureRows;
    QBoxLayout *m_badgeRow;
    PlatformStoreButtons *m_badges;
    PictureView *m_phone;
    int m_featureColumns = 0;
};
