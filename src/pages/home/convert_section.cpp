/*
 * Shows a picture and a numbered list of steps, side by side or stacked. The constructor creates
 * the widgets once, with text views in the default style. applyStep then sets the real type sizes,
 * spacing and direction, so a change of width step moves and restyles the same widgets instead of
 * rebuilding them.
 */
#include "pages/home/convert_section.h"

#include "core/app_colors.h"
#include "data/marketing_content.h"
#include "pages/global_section/async_picture.h"
#include "pages/global_section/section_heading.h"
#include "pages/global_section/text_block.h"

#include <QBoxLayout>

ConvertSection::ConvertSection(QWidget *parent) : MarketingSection(parent)
{
    setObjectName(QStringLiteral("convertSection"));
    setBackgroundColor(Qt::white);
    setVerticalPaddings(40, 56, 72);
    QVBoxLayout *column = bodyColumn();
    m_heading = new SectionHeading(
        QStringLiteral("How to Convert Files into Multiple Formats"),
        QStringLiteral(
            "Follow these simple steps to transform your image (JPG, PNG), PDF, TXT,\nWord, Excel, and PPT into "
            "your desired format."),
        {}, body());
    column->addWidget(m_heading);
    column->addSpacing(36);
    m_main = new QBoxLayout(QBoxLayout::LeftToRight);
    column->addLayout(m_main);

    // The picture sits in a row so that its width cap keeps its height right.
    m_pictureBox = new QWidget(body());
    auto *pictureRow = new QHBoxLayout(m_pictureBox);
    pictureRow->setContentsMargins(0, 0, 0, 0);
    m_picture = new PictureView(QStringLiteral("assets/images/pdf_doc_excel.png"), PictureFit::fitWidth, m_pictureBox,
                                QStringLiteral("image"));
    // 575 : 455, so at the 575 px cap the picture is 455 px tall.
    m_picture->setAspect(pictureAspect);
    m_picture->setMaximumWidth(575);
    // Spacers with factor 0 get room after the picture has reached its cap: in a 700 px box the
    // picture takes 575 and about 62 px falls on either side, which centres it.
    pictureRow->addStretch(0);
    pictureRow->addWidget(m_picture, 1);
    pictureRow->addStretch(0);

    m_steps = new QWidget(body());
    m_steps->setObjectName(QStringLiteral("convertSteps"));
    auto *stepsColumn = new QVBoxLayout(m_steps);
    stepsColumn->setContentsMargins(0, 0, 0, 0);
    stepsColumn->setSpacing(26);
    // With the matching stretch after the loop, this centres the steps vertically when the picture
    // is taller.
    stepsColumn->addStretch(1);
    const QList<ConvertStep> &steps = MarketingContent::convertSteps();
    for (int i = 0; i < steps.size(); ++i) {
        auto *row = new QHBoxLayout;
        row->setSpacing(18);
        // Pads to two digits: index 0 shows as "01".
        auto *number = new TextView(QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')), {}, m_steps);
        // One width for all numbers keeps the titles and copy on a common left edge.
        number->setFixedWidth(56);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(8);
        auto *title = new TextView(steps.at(i).title, {}, m_steps);
        auto *copy = new TextView(steps.at(i).copy, {}, m_steps);
        texts->addWidget(title);
        texts->addWidget(copy);
        row->addWidget(number, 0, Qt::AlignTop);
        row->addLayout(texts, 1);
        stepsColumn->addLayout(row);
        // The views are kept in lists by role, since applyStep gives each role its own style.
        m_numbers.append(number);
        m_titles.append(title);
        m_copies.append(copy);
    }
    stepsColumn->addStretch(1);
    // Equal factors split the row in half between picture and steps.
    m_main->addWidget(m_pictureBox, 1);
    m_main->addWidget(m_steps, 1);
}

// Read back from the layout, so it cannot disagree with what applyStep last set.
bool ConvertSection::isSideBySide() const
{
    return m_main->direction() == QBoxLayout::LeftToRight;
}

void ConvertSection::applyStep(LayoutStep step)
{
    m_heading->setStep(step);
    const bool side = step != LayoutStep::narrow;
    // The picture was added first, so it is on the left when side by side and on top when stacked.
    m_main->setDirection(side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_main->setSpacing(byStep(step, 32, 48, 72));
    for (TextView *number : std::as_const(m_numbers))
        number->setStyle(TextStyle{byStep(step, 36, 40, 46), 800, QColor(AppColors::brightRed), 1.0});
    for (TextView *title : std::as_const(m_titles))
        title->setStyle(TextStyle{byStep(step, 19, 21, 23), 700, QColor(AppColors::darkText), 1.3});
    for (TextView *copy : std::as_const(m_copies))
        copy->setStyle(TextStyle{byStep(step, 15, 15, 16), 400, QColor(AppColors::greyText), 1.6});
}
