/*
 * Describes the merge, split, compress, protect and unlock pages as rows of data and builds any of
 * them with one widget. A PdfLocalToolPage owns a PdfToolSession, which its hero fills with files
 * and its panel works on; the session's changed signal decides whether the hero or the workspace
 * is visible. Picking and saving go through the PdfLocalToolPageDialogs passed in, so other
 * dialogs can stand in for the default ones. Both run as coroutines that nobody awaits, so they
 * check for themselves whether their target still exists or whether an error needs showing.
 */
#include "pages/pdf_local_tools/pdf_local_tool_pages.h"

#include "components/sticky_topbar_scroll_view.h"
#include "core/app_messages.h"
#include "data/tool_catalogue.h"
#include "navigation/pdf_editor_navigation.h"
#include "pages/global_section/faq_section.h"
#include "pages/global_section/feedback_section.h"
#include "pages/global_section/tools_section.h"
#include "pages/pdf_local_tools/pdf_local_tool_panel.h"
#include "pages/pdf_tools/pdf_tool_hero_section.h"
#include "pages/pdf_tools/pdf_tool_pages.h"
#include "services/conversion/file_picking.h"
#include "services/ui/conversion_download.h"

#include <QApplication>
#include <QCoroSignal>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const QString localNote = QStringLiteral("Works on this computer: your files never leave it.");

// The argument is a verb phrase that continues the sentence, without a full stop: "merges the
// files" gives "No. Paperlane merges the files on this computer, without any connection…".
FaqEntry stays(const QString &what)
{
    return {QStringLiteral("Are my files uploaded?"),
            QStringLiteral("No. Paperlane ") + what
                + QStringLiteral(" on this computer, without any connection: your files never leave it.")};
}

// The values are positional and many neighbours are strings, so two swapped texts still compile.
// The texts also state what the tools do, such as 150 and 100 ppi or AES-256, and have to change
// together with them.
QList<PdfLocalToolPageRow> buildRows()
{
    // Shared by the four tools that start from a single PDF; merging has a first step of its own
    // because it takes several files.
    const HowItWorksStep choose{QStringLiteral("Choose your PDF"),
                                QStringLiteral("Click Select PDF File or drop the PDF on the box. A locked PDF asks "
                                               "for its password.")};
    return {
        {QStringLiteral("merge_pdf"),
         QStringLiteral("pdfMerge"),
         PdfLocalTool::merge,
         QStringLiteral("Merge PDF"),
         QStringLiteral("Combine several PDFs into one, in the order you choose."),
         QStringLiteral("Select PDF Files"),
         QStringLiteral("How to Merge PDF Files?"),
         {{QStringLiteral("Choose your PDF files"),
           QStringLiteral("Click Select PDF Files or drop several PDFs on the box. You can add more at any time.")},
          {QStringLiteral("Put them in order"),
           QStringLiteral("Drag the files into the order you want, and remove the ones you do not need.")},
          {QStringLiteral("Merge and save"),
           QStringLiteral("Click Merge PDF and save the new file. Every page keeps its content and links, and each "
                          "file's bookmarks are kept under its name.")}},
         {stays(QStringLiteral("merges the files")),
          {QStringLiteral("Do links and bookmarks survive?"),
           QStringLiteral(
               "Yes. Every page keeps its content, links and notes, and each file's bookmarks are kept under "
               "an entry named after the file.")},
          {QStringLiteral("Can I merge locked PDFs?"),
           QStringLiteral("Yes. Type each file's password when asked; the merged file has no password.")},
          {QStringLiteral("How many files can I merge?"),
           QStringLiteral("There is no fixed limit: it depends on this computer's memory.")}}},
        {QStringLiteral("split_pdf"),
         QStringLiteral("pdfSplit"),
         PdfLocalTool::split,
         QStringLiteral("Split PDF"),
         QStringLiteral("Split a PDF by page ranges, every few pages, page by page or by its bookmarks, or extract the "
                        "pages you need."),
         QStringLiteral("Select PDF File"),
         QStringLiteral("How to Split a PDF?"),
         {choose,
          {QStringLiteral("Choose how to split"),
           QStringLiteral("Type page ranges such as 1-3, 5, 8-, or choose every N pages, one file per page or the "
                          "top-level bookmarks.")},
          {QStringLiteral("Split and save"),
           QStringLiteral("Save a ZIP of PDFs named after your file and their pages, or one PDF of the extracted "
                          "pages.")}},
         {stays(QStringLiteral("splits the file")),
          {QStringLiteral("How do I type page ranges?"),
           QStringLiteral("Separate them with commas: 1-3, 5, 8- means pages 1 to 3, page 5, and page 8 to the end. "
                          "-3 means the first three pages.")},
          {QStringLiteral("What do I get?"),
           QStringLiteral("One PDF per range, per N pages, per page or per top-level bookmark, together in one ZIP "
                          "file; or, to extract pages, one PDF holding them in the order typed.")},
          {QStringLiteral("Can I split a locked PDF?"),
           QStringLiteral("Yes, once you type its password. The parts have no password.")}}},
        {QStringLiteral("compress_pdf"),
         QStringLiteral("pdfCompress"),
         PdfLocalTool::compress,
         QStringLiteral("Compress PDF"),
         QStringLiteral("Make a PDF smaller and keep it readable: lossless, balanced or strong."),
         QStringLiteral("Select PDF File"),
         QStringLiteral("How to Compress a PDF?"),
         {choose,
          {QStringLiteral("Choose a level"),
           QStringLiteral("Lossless keeps every picture as it is; balanced brings pictures down to 150 ppi, strong to "
                          "100 ppi.")},
          {QStringLiteral("Compress and save"),
           QStringLiteral("See the size before and after and the saving, then save the smaller file.")}},
         {stays(QStringLiteral("compresses the file")),
          {QStringLiteral("Does the text stay sharp?"),
           QStringLiteral("Yes. Text and drawings stay text and drawings; only pictures are made smaller, and only at "
                          "the balanced and strong levels.")},
          {QStringLiteral("Why did my file not get smaller?"),
           QStringLiteral("Some PDFs are already packed well. Paperlane never gives you a larger file: it keeps the "
                          "original and tells you so.")}}},
        {QStringLiteral("protect_pdf"),
         QStringLiteral("pdfProtect"),
         PdfLocalTool::protect,
         QStringLiteral("Protect PDF"),
         QStringLiteral("Lock a PDF with a password and choose what readers may do with it."),
         QStringLiteral("Select PDF File"),
         QStringLiteral("How to Protect a PDF?"),
         {choose,
          {QStringLiteral("Set a password"),
           QStringLiteral("Type the password twice, and choose whether printing, copying and changes are allowed.")},
          {QStringLiteral("Protect and save"),
           QStringLiteral("Save the locked copy: every PDF reader asks for the password to open it.")}},
         {stays(QStringLiteral("locks the file")),
          {QStringLiteral("How strong is the protection?"),
           QStringLiteral("The file is encrypted with AES-256. Choose a long password: nobody, Paperlane included, can "
                          "recover a lost one.")},
          {QStringLiteral("What do the permissions do?"),
           QStringLiteral("Readers that respect them do not print, copy from or change the document. The password is "
                          "what keeps the file closed.")}}},
        {QStringLiteral("unlock_pdf"),
         QStringLiteral("pdfUnlock"),
         PdfLocalTool::unlock,
         QStringLiteral("Unlock PDF"),
         QStringLiteral("Remove the password from a PDF you can open, and save an unlocked copy."),
         QStringLiteral("Select PDF File"),
         QStringLiteral("How to Unlock a PDF?"),
         {choose,
          {QStringLiteral("Type its password"),
           QStringLiteral("Enter the password that opens the file. A wrong one is refused and nothing is saved.")},
          {QStringLiteral("Unlock and save"),
           QStringLiteral("Save the copy: it opens without a password. Your original stays as it is.")}},
         {stays(QStringLiteral("unlocks the file")),
          {QStringLiteral("Can Paperlane unlock a PDF without its password?"),
           QStringLiteral("No. You need the password that opens the file.")},
          {QStringLiteral("Is my original changed?"),
           QStringLiteral("No. Paperlane never changes your file: it saves a new copy where you choose.")}}},
    };
}

// Shows a dialog without blocking the event loop and resumes when it finishes. Cancelling leaves
// the path list empty, so the caller gets no files rather than an error.
QCoro::Task<QList<PickedFile>> pickSeveralPdfs()
{
    auto *dialog = new QFileDialog(QApplication::activeWindow());
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilter(QStringLiteral("PDF files (*.pdf *.PDF)"));
    dialog->setAttribute(Qt::WA_DeleteOnClose, true);
    // The dialog deletes itself on closing and may be gone when the coroutine resumes, so its
    // selection is read only through this guard.
    QPointer<QFileDialog> guard(dialog);
    dialog->open();
    const int result = co_await qCoro(dialog, &QDialog::finished);
    QStringList paths;
    if (guard && result == QDialog::Accepted)
        paths = guard->selectedFiles();
    // The callback shows an error that names the file which could not be read.
    QCoro::Task<QList<PickedFile>> loading = loadFilesAt(paths, [](const QString &name) {
        AppMessages::showError(QStringLiteral("\u201c%1\u201d could not be read.").arg(name));
    });
    co_return co_await loading;
}

// The session is held weakly because the page can be closed while the picker is open; the files
// are then discarded. The dialogs are taken by value, so the coroutine has its own copy for as
// long as it waits.
QCoro::Task<> addPickedFiles(QPointer<PdfToolSession> session, PdfLocalToolPageDialogs dialogs)
{
    QCoro::Task<QList<PickedFile>> picking = dialogs.pickPdfs();
    const QList<PickedFile> files = co_await picking;
    // An empty list means that nothing was picked or could be read, and the session is left
    // untouched.
    if (session && !files.isEmpty())
        session->addFiles(files);
}

// Takes the output by value, so the bytes stay alive in the coroutine while the user chooses where
// to save, even if the session moves on.
QCoro::Task<> saveOutput(PdfLocalToolPageDialogs dialogs, PdfToolOutput output)
{
    try {
        QCoro::Task<std::optional<QString>> saving = dialogs.save(output.bytes, output.fileName);
        const std::optional<QString> path = co_await saving;
        // Without a path there is nothing to report, so no message appears. With one, only the
        // file name is shown, not the folder.
        if (path)
            AppMessages::show(QStringLiteral("Saved as %1").arg(QFileInfo(*path).fileName()));
    } catch (const std::exception &) {
        AppMessages::showError(QStringLiteral("The file could not be saved there. Nothing was written."));
    }
}

} // namespace

// Built on the first call and kept until the program ends. The list is const, so references and
// pointers to its rows stay valid.
const QList<PdfLocalToolPageRow> &pdfLocalToolPageRows()
{
    static const QList<PdfLocalToolPageRow> rows = buildRows();
    return rows;
}

// Finds a row by its exact, case-sensitive id. The pointer belongs to the static list and must not
// be deleted; an unknown id gives null, which callers have to check.
const PdfLocalToolPageRow *pdfLocalToolPageRow(const QString &toolId)
{
    for (const PdfLocalToolPageRow &row : pdfLocalToolPageRows()) {
        if (row.toolId == toolId)
            return &row;
    }
    return nullptr;
}

// The pair used by the running application: the multiple-file dialog above for picking, and
// downloadConversionFile for saving.
PdfLocalToolPageDialogs defaultPdfLocalToolPageDialogs()
{
    return {pickSeveralPdfs, [](QByteArray bytes, QString name) { return downloadConversionFile(bytes, name); }};
}

// Creates the session first, because the hero's file options and the panel both depend on it, then
// the blocks, and last the connection that switches between them. The page name is the stem of the
// object names: "pdfMerge" gives "pdfMergePage" and "pdfMergeHeroSection".
PdfLocalToolPage::PdfLocalToolPage(const PdfLocalToolPageRow &row, std::shared_ptr<PdfToolRunner> runner,
                                   PdfLocalToolPageDialogs dialogs, QWidget *parent)
    : QWidget(parent), m_row(row), m_dialogs(std::move(dialogs)),
      m_session(new PdfToolSession(row.tool, std::move(runner), this))
{
    setObjectName(row.pageName + QStringLiteral("Page"));
    // Every row's id must also be in the tool catalogue, which supplies the pictures for the hero
    // and the steps. The assertion checks this in debug builds only, so a new row needs its
    // catalogue entry at the same time.
    const ToolRow *tool = ToolCatalogue::find(row.toolId);
    Q_ASSERT(tool);
    QPointer<PdfLocalToolPage> self(this);
    QPointer<PdfToolSession> session(m_session);
    PdfToolHeroFiles files;
    // The hero keeps this callback, so it goes through a QPointer and does nothing once the page
    // is gone.
    files.onFiles = [self](QList<PickedFile> picked) {
        if (self)
            self->takeFiles(picked);
    };
    files.buttonLabel = row.buttonLabel;
    files.note = localNote;
    // Set only for a tool that takes several files; otherwise it stays unset and the hero has just
    // the onFiles route.
    if (m_session->takesSeveralFiles())
        files.pickSeveral = [session, this] { addPickedFiles(session, m_dialogs); };
    m_hero = new PdfToolHeroSection(row.title, row.subtitle, tool->heroIconAsset(), files);
    m_hero->setObjectName(row.pageName + QStringLiteral("HeroSection"));

    PdfLocalToolPanelActions actions;
    // Adds to the files already in the session, through the same picker as the hero, so more can
    // be chosen after the hero has been hidden.
    actions.addFiles = [session, this] { addPickedFiles(session, m_dialogs); };
    actions.save = [this](PdfToolOutput output) { saveOutput(m_dialogs, std::move(output)); };
    // The result is wrapped as a picked file straight from its bytes in memory, so it can be
    // edited without being saved first.
    actions.openInEditor = [this](PdfToolOutput output) {
        openPdfEditor(this, PickedFile{output.fileName, output.bytes.size(), std::nullopt, output.bytes},
                      PdfEditorToolMode::edit);
    };
    m_panel = new PdfLocalToolPanel(m_session, actions);

    // The workspace replaces the hero once there is a file, on the same background.
    auto *workspace = new QWidget;
    workspace->setObjectName(QStringLiteral("pdfLocalToolWorkspace"));
    workspace->setAttribute(Qt::WA_StyledBackground, true);
    // The selector must match the object name set above. It limits the background to this widget;
    // a rule without a selector would also apply to the labels and the panel inside.
    workspace->setStyleSheet(QStringLiteral("#pdfLocalToolWorkspace { background: #FFF4F5; }"));
    auto *workspaceLayout = new QVBoxLayout(workspace);
    workspaceLayout->setContentsMargins(24, 40, 24, 48);
    workspaceLayout->setSpacing(18);
    auto *title = new QLabel(row.title);
    title->setAlignment(Qt::AlignHCenter);
    title->setStyleSheet(QStringLiteral("font-size: 30px; font-weight: bold; color: #1E1E1E;"));
    auto *note = new QLabel(localNote);
    note->setAlignment(Qt::AlignHCenter);
    note->setStyleSheet(QStringLiteral("font-size: 15px; color: #6B6B6B;"));
    workspaceLayout->addWidget(title);
    workspaceLayout->addWidget(note);
    // Centred, as wide as the window allows up to 900 px.
    m_panel->setMaximumWidth(900);
    auto *centred = new QHBoxLayout;
    centred->addStretch(1);
    // A stretch of 1000 against 1 on each side gives the panel almost the whole row until it
    // reaches its maximum. In a row of 1200 px it stops at 900 and 150 px are left on either side.
    centred->addWidget(m_panel, 1000);
    centred->addStretch(1);
    workspaceLayout->addLayout(centred);
    // A new page has no files yet, so it opens with the hero alone. An explicit hide also holds
    // when the page itself is shown later.
    workspace->hide();

    auto *howItWorks = new HowItWorksConvertSection(row.howItWorksTitle, row.steps, tool->howItWorksAsset());
    m_faq = new FaqSection(row.faq);
    // The workspace comes directly after the hero, so when one replaces the other it appears in
    // the same place, above the steps.
    const QList<QWidget *> blocks{m_hero, workspace, howItWorks, new ToolsSection, m_faq, new FeedbackSection};
    m_frame = StickyTopbarScrollView::withFooter(PdfToolPage::editSignNavIndex, blocks, this);
    m_frame->content()->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);

    // Visibility is worked out afresh from the file list at each change, so repeated signals do no
    // harm and removing the last file brings the hero back. With the workspace as context object,
    // the connection ends when the workspace is destroyed, and the lambda cannot run with a dead
    // pointer to it.
    connect(m_session, &PdfToolSession::changed, workspace, [this, workspace] {
        const bool hasFiles = !m_session->files().isEmpty();
        workspace->setVisible(hasFiles);
        m_hero->setVisible(!hasFiles);
    });
}

// The way in for files from the hero. It only fills the session; the switch to the workspace is
// left to the handler of the changed signal.
void PdfLocalToolPage::takeFiles(const QList<PickedFile> &files)
{
    m_session->addFiles(files);
}
