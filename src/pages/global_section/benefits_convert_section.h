#pragma once

#include "pages/global_section/feature_grid_section.h"

// "Benefits of … Converter" on a conversion page: the title and subtitle of
// the tool over the background picture, then the six benefit cards with
// turning borders.
class BenefitsConvertSection : public FeatureGridSection
{
    Q_OBJECT
public:
    BenefitsConvertSection(const QString &title, const QString &subtitle, QWidget *parent = nullptr);
    // The section with the texts of one of the twenty conversion ids.
    static BenefitsConvertSection *fromToolId(const QString &id, QWidget *parent = nullptr);
};
