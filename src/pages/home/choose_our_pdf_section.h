#pragma once

#include "pages/global_section/feature_grid_section.h"

// "Why Choose Our Paperlane?": six feature cards with turning borders over the
// section's background picture.
class ChooseOurPdfSection : public FeatureGridSection
{
    Q_OBJECT
public:
    explicit ChooseOurPdfSection(QWidget *parent = nullptr);
};
