#pragma once

#include "pages/convertion_pages/conversion_page_table.h"

#include <QList>
#include <QWidget>

class ConversionHeroSection;
class HowItWorksConvertSection;
class StickyTopbarScrollView;

// One conversion page, built from its row: the site frame with "Converter"
// highlighted, the hero, the page's sections and the footer.
class ConversionPage : public QWidget
{
    Q_OBJECT
public:
    explicit ConversionPage(const ConversionPageRow &row, QWidget *parent = nullptr);

    const ConversionPageRow &row() const { return m_row; }
    StickyTopbarScrollView *frame() const { return m_frame; }
    ConversionHeroSection *hero() const { return m_hero; }
    HowItWorksConvertSection *howItWorks() const { return m_howItWorks; }

private:
    const ConversionPageRow m_row;
    StickyTopbarScrollView *m_frame;
    ConversionHeroSection *m_hero;
    HowItWorksConvertSection *m_howItWorks;
};

// The blocks of a conversion page below the top bar, top to bottom, the
// footer excluded (the frame adds it).
QList<QWidget *> conversionPageBlocks(const ConversionPageRow &row, ConversionHeroSection *hero,
                                      HowItWorksConvertSection *howItWorks);
