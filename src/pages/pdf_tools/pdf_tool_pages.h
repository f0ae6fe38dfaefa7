#pragma once

#include "components/how_it_works_convert_section.h"
#include "models/pdf_editor/pdf_editor_options.h"

#include <QList>
#include <QString>
#include <QWidget>

class AppRouter;
class PdfToolHeroSection;
class StickyTopbarScrollView;

// What sets one editor tool's landing page apart from the others.
struct PdfToolPageRow {
    QString routeName; // "pdf-edit", ...
    QString pageName;  // object names: <pageName>Page, <pageName>HeroSection
    QString title;
    QString subtitle;
    QString iconAsset;
    PdfEditorToolMode toolMode;
    QString howItWorksTitle;
    QString firstStepTitle;
    QString bannerAsset;
    QString toolId;

    // The three how-it-works steps (only the first title differs by page).
    QList<HowItWorksStep> steps() const;
};

// The tool table's editor tools (edit, sign, crop, rotate), in the menu's order.
const QList<PdfToolPageRow> &pdfToolPageRows();

// One landing page of an editor tool: the site frame with "Edit & Organize"
// highlighted, the tool's hero, how it works, the shared marketing sections
// and the footer.
class PdfToolPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int editSignNavIndex = 2;

    explicit PdfToolPage(const PdfToolPageRow &row, QWidget *parent = nullptr);

    const PdfToolPageRow &row() const { return m_row; }
    StickyTopbarScrollView *frame() const { return m_frame; }
    PdfToolHeroSection *hero() const { return m_hero; }
    HowItWorksConvertSection *howItWorks() const { return m_howItWorks; }

private:
    const PdfToolPageRow m_row;
    StickyTopbarScrollView *m_frame;
    PdfToolHeroSection *m_hero;
    HowItWorksConvertSection *m_howItWorks;
};

// Gives "/pdf-edit", "/pdf-sign", "/pdf-crop" and "/pdf-rotate" their pages.
void registerPdfToolPages(AppRouter &router);
