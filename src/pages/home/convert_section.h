#pragma once

#include "pages/global_section/marketing_section.h"

class PictureView;
class QBoxLayout;
class SectionHeading;
class TextView;

// "How to Convert Files into Multiple Formats": the picture beside the three
// numbered steps from 980 px, or above them.
class ConvertSection : public MarketingSection
{
    Q_OBJECT
public:
    static constexpr qreal pictureAspect = 575.0 / 455.0;

    explicit ConvertSection(QWidget *parent = nullptr);

    PictureView *picture() const { return m_picture; }
    bool isSideBySide() const;

protected:
    void applyStep(LayoutStep step) override;

private:
    SectionHeading *m_heading;
    QBoxLayout *m_main;
    QWidget *m_pictureBox;
    PictureView *m_picture;
    QWidget *m_steps;
    QList<TextView *> m_numbers;
    QList<TextView *> m_titles;
    QList<TextView *> m_copies;
};
