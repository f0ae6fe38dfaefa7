#pragma once

#include "components/how_it_works_convert_section.h"
#include "data/marketing_content.h"
#include "models/conversion/picked_file.h"
#include "services/pdf_tools/pdf_tool_session.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class AppRouter;
class FaqSection;
class PdfLocalToolPanel;
class PdfToolHeroSection;
class StickyTopbarScrollView;

// What one local tool's landing page says; its route and pictures come from
// the tool's row.
struct PdfLocalToolPageRow {
    QString toolId;   // "merge_pdf"
    QString pageName; // object names: <pageName>Page
    PdfLocalTool tool;
    QString title;
    QString subtitle;
    QString buttonLabel;
    QString howItWorksTitle;
    QList<HowItWorksStep> steps;
    QList<FaqEntry> faq;
};

// Merge, split, compress, protect and unlock, in the menu's order.
const QList<PdfLocalToolPageRow> &pdfLocalToolPageRows();
const PdfLocalToolPageRow *pdfLocalToolPageRow(const QString &toolId);

// How a page picks more files and saves an output; tests script both.
struct PdfLocalToolPageDialogs {
    std::function<QCoro::Task<QList<PickedFile>>()> pickPdfs; // several at once
    std::function<QCoro::Task<std::optional<QString>>(QByteArray bytes, QString fileName)> save;
};
PdfLocalToolPageDialogs defaultPdfLocalToolPageDialogs();

// One landing page of a local tool: the site frame with "Edit & Organize"
// highlighted, the hero with the upload card, the tool's workspace once a file
// is chosen, how it works, the tool's questions and the footer.
class PdfLocalToolPage : public QWidget
{
    Q_OBJECT
public:
    PdfLocalToolPage(const PdfLocalToolPageRow &row, std::shared_ptr<PdfToolRunner> runner,
                     PdfLocalToolPageDialogs dialogs, QWidget *parent = nullptr);

    const PdfLocalToolPageRow &row() const { return m_row; }
    PdfToolSession *session() const { return m_session; }
    StickyTopbarScrollView *frame() const { return m_frame; }
    PdfToolHeroSection *hero() const { return m_hero; }
    PdfLocalToolPanel *panel() const { return m_panel; }
    FaqSection *faq() const { return m_faq; }

private:
    void takeFiles(const QList<PickedFile> &files);

    const PdfLocalToolPageRow m_row;
    PdfLocalToolPageDialogs m_dialogs;
    PdfToolSession *m_session;
    StickyTopbarScrollView *m_frame;
    PdfToolHeroSection *m_hero;
    PdfLocalToolPanel *m_panel;
    FaqSection *m_faq;
};

// Gives every local tool of the tool table its page.
void registerPdfLocalToolPages(AppRouter &router);
