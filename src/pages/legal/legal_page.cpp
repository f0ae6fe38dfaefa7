/*
 * Turns a legal text into a page: both public functions fetch their text and pass it through
 * legalPage, which wraps one LegalTextSection in the site frame. The section stacks its labels in
 * a column of limited width and centres that column inside the shared section shell.
 */
#include "pages/legal/legal_page.h"

#include "components/home_section_layout.h"
#include "data/site_routes.h"
#include "pages/site_pages.h"
#include "util/ui_style.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// Lines longer than this are hard to read; the column stays centred.
constexpr int readableWidth = 820;

QLabel *paragraph(const QString &text, int pixelSize, int weight, const char *colour, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Plain text is set explicitly because QLabel otherwise guesses, and text that looks like
    // markup would be rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(UiStyle::font(pixelSize, weight));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QWidget *legalPage(const QString &objectName, const LegalPageText &text)
{
    return makeSitePage(objectName, int(NavSection::None), {new LegalTextSection(text)});
}

} // namespace

LegalTextSection::LegalTextSection(const LegalPageText &text, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("legalTextSection"));
    auto *column = new QWidget;
    column->setMaximumWidth(readableWidth);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    m_title = paragraph(text.title, 40, 700, "#1B1B1B", column);
    m_title->setObjectName(QStringLiteral("pageHeader"));
    layout->addWidget(m_title);
    layout->addWidget(paragraph(text.lead, 17, 400, "#4A4A4A", column));
    for (const LegalSection &section : text.sections) {
        layout->addSpacing(14);
        layout->addWidget(paragraph(section.heading, 21, 700, "#1B1B1B", column));
        layout->addWidget(paragraph(section.text, 15, 400, "#4A4A4A", column));
    }

    auto *centre = new QWidget;
    auto *row = new QHBoxLayout(centre);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    // The column's stretch of 100 against 0 for the spacers gives it the whole row until it
    // reaches its maximum width. In a row of 1000 px it stops at 820 and the spacers share the
    // other 180, 90 on each side.
    row->addWidget(column, 100);
    row->addStretch();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(HomeSectionLayout::sectionShell(centre, 56));
}

QWidget *makePrivacyPolicyPage()
{
    return legalPage(QStringLiteral("privacyPolicyPage"), LegalContent::privacyPolicy());
}

QWidget *makeTermsPage()
{
    return legalPage(QStringLiteral("termsPage"), LegalContent::termsAndConditions());
}
