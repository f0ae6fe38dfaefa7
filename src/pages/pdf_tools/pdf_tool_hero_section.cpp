/*
 * Builds the hero's drop card and routes the PDFs it receives. The constructors fix the
 * destination, and build() turns it into widgets: with a files handler every PDF goes to
 * m_onFiles, otherwise it opens in the editor in m_toolMode. Several PDFs dropped on the card's
 * column pass through localPdfPaths and are read asynchronously before the handler sees them, so
 * those paths hold the hero by QPointer. Geometry runs separately: compute() turns the window
 * width into margins and card size, cardRect() fits that to the hero's own width and content, and
 * relayout() applies it after build, resize, show and window changes.
 */
#include "pages/pdf_tools/pdf_tool_hero_section.h"

#include "components/custom_button.h"
#include "components/dotted_border_container.h"
#include "components/hero_background.h"
#include "components/hero_section_header.h"
#include "components/hero_section_subtitle.h"
#include "components/select_file_button.h"
#include "core/app_colors.h"
#include "navigation/pdf_editor_navigation.h"
#include "util/ui_style.h"
#include "util/window_resize_follower.h"

#include "services/conversion/file_picking.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Declared ahead because CardColumn's inline event handlers call it before its definition.
QStringList localPdfPaths(const QList<QUrl> &urls);

// The card's column fills the face's width so that the button is offered all of
// it. On a hero with a files handler it takes drops of several PDFs at once
// (the card itself takes one file).
class CardColumn : public QWidget
{
public:
    using DropHandler = std::function<void(QList<QUrl>)>;
    // Drops are switched on only with a handler, so dropEvent can call m_onDrop unchecked. Without
    // one, Qt offers the drag to the nearest ancestor that accepts drops. The test reads the
    // member, since the parameter has already been moved from.
    explicit CardColumn(DropHandler onDrop = {}) : m_onDrop(std::move(onDrop)) { setAcceptDrops(bool(m_onDrop)); }
    QSize sizeHint() const override { return QSize(QWIDGETSIZE_MAX, QWidget::sizeHint().height()); }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        // One usable PDF is enough: a drag of a PDF and an image is accepted, and the image is
        // left out later.
        if (!localPdfPaths(event->mimeData()->urls()).isEmpty())
            event->acceptProposedAction();
    }
    void dropEvent(QDropEvent *event) override
    {
        if (localPdfPaths(event->mimeData()->urls()).isEmpty())
            return;
        event->acceptProposedAction();
        // The list goes on unfiltered; takeDroppedUrls picks out the PDFs itself.
        m_onDrop(event->mimeData()->urls());
    }

private:
    DropHandler m_onDrop;
};

// The hand-over is synchronous; the button only needs a finished task.
QCoro::Task<> handOver(QPointer<PdfToolHeroSection> hero, PickedFile file, PdfEditorToolMode mode)
{
    openPdfEditor(hero, file, mode);
    co_return;
}

// Keeps the dropped order and any duplicates. The file must exist on disk, so a folder named
// "a.pdf" is left out, and only the text after the last dot counts, in either case: "a.b.PDF"
// passes, "a.pdf.txt" does not.
QStringList localPdfPaths(const QList<QUrl> &urls)
{
    QStringList paths;
    for (const QUrl &url : urls) {
        const QFileInfo info(url.toLocalFile());
        if (url.isLocalFile() && info.isFile() && info.suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
            paths.append(info.filePath());
    }
    return paths;
}

QCoro::Task<> handOverFile(QPointer<PdfToolHeroSection> hero, PickedFile file)
{
    // The hero may have been deleted before the button delivers its file; the file is then
    // dropped.
    if (hero)
        hero->takeFile(file);
    co_return;
}

} // namespace

// A 1000 px window leaves 1000 - 48 = 952, capped at 700, so the card is 700 by 450. A 400 px
// window is narrow: 400 - 32 = 368 wide and about 236.6 high.
PdfToolHeroGeometry PdfToolHeroGeometry::compute(double windowWidth)
{
    PdfToolHeroGeometry g;
    g.narrow = windowWidth < AppBreakpoints::compact;
    g.sideMargin = g.narrow ? 16 : 24;
    g.verticalMargin = g.narrow ? 36 : 56;
    // The lower bound keeps a tiny window from giving a negative width: 20 - 32 = -12 becomes 0.
    const double width = std::clamp(windowWidth - 2 * g.sideMargin, 0.0, PdfToolHeroSection::maxCardWidth);
    g.card = QSizeF(width, width * PdfToolHeroSection::cardAspect);
    return g;
}

PdfToolHeroSection::PdfToolHeroSection(QString title, QString subtitle, QString iconAsset, PdfEditorToolMode toolMode,
                                       QWidget *parent)
    : QWidget(parent), m_title(std::move(title)), m_subtitle(std::move(subtitle)), m_iconAsset(std::move(iconAsset)),
      m_toolMode(toolMode)
{
    // m_toolMode must be set by now, because build() copies it into the button's callback.
    // m_onFiles stays empty, which is what selects the editor.
    build(QStringLiteral("Select PDF File"), {}, {});
}

PdfToolHeroSection::PdfToolHeroSection(QString title, QString subtitle, QString iconAsset, PdfToolHeroFiles files,
                                       QWidget *parent)
    : QWidget(parent), m_title(std::move(title)), m_subtitle(std::move(subtitle)), m_iconAsset(std::move(iconAsset)),
      m_onFiles(std::move(files.onFiles))
{
    // m_onFiles is already in place, and build() tests it to choose the callbacks. Only that
    // member of files was moved from, so the others are still intact here.
    build(files.buttonLabel, files.note, files.pickSeveral);
}

void PdfToolHeroSection::build(const QString &buttonLabel, const QString &note,
                               const std::function<void()> &pickSeveral)
{
    setObjectName(QStringLiteral("pdfToolHeroSection"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    const PdfToolHeroGeometry g = geometryNow();
    m_narrowFace = g.narrow;
    CardColumn::DropHandler onDrop;
    if (m_onFiles) {
        QPointer<PdfToolHeroSection> hero(this);
        onDrop = [hero](QList<QUrl> urls) {
            // The returned task is not kept: the coroutine runs on by itself and checks again that
            // the hero still exists.
            if (hero)
                hero->takeDroppedUrls(urls);
        };
    }
    m_column = new CardColumn(onDrop);
    m_column->setObjectName(QStringLiteral("pdfToolCardColumn"));
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(12, 16, 12, 16);
    column->setSpacing(0);
    // relayout() finds these items by position: 0 is the header, 1 and 3 are the spacings.
    // Inserting anything among them means changing the indices there.
    column->addWidget(new HeroSectionHeader(g.narrow, m_title, m_iconAsset, m_column));
    column->addSpacing(g.narrow ? 8 : 12);
    column->addWidget(new HeroSectionSubtitle(m_subtitle, m_column));
    column->addSpacing(g.narrow ? 24 : 32);

    SelectFileButtonConfig button;
    button.label = buttonLabel;
    button.fileType = PickableFileType::pdf;
    QPointer<PdfToolHeroSection> self(this);
    const PdfEditorToolMode toolMode = m_toolMode;
    if (m_onFiles) {
        button.onFileSelected = [self](PickedFile file) { return handOverFile(self, std::move(file)); };
    } else {
        button.onFileSelected = [self, toolMode](PickedFile file) { return handOver(self, std::move(file), toolMode); };
    }
    // Only one of the two buttons is created; the other pointer stays null, so callers of button()
    // and severalFilesButton() must check.
    if (pickSeveral) {
        CustomButton::Config face;
        face.label = buttonLabel;
        face.fontSize = 17;
        face.verticalPadding = 16;
        face.horizontalPadding = 48;
        face.borderRadius = 10;
        m_severalButton = new CustomButton(face, pickSeveral, m_column);
        m_severalButton->setObjectName(QStringLiteral("pdfToolPickSeveral"));
        column->addWidget(m_severalButton, 0, Qt::AlignHCenter);
    } else {
        m_button = new SelectFileButton(button, m_column);
        column->addWidget(m_button);
    }
    if (!note.isEmpty()) {
        column->addSpacing(14);
        auto *noteLabel = new HeroSectionSubtitle(note, m_column);
        noteLabel->setObjectName(QStringLiteral("pdfToolHeroNote"));
        column->addWidget(noteLabel);
    }

    DottedBorderContainerConfig card;
    card.width = g.card.width();
    card.height = g.card.height();
    card.fileType = PickableFileType::pdf;
    // Capturing this is enough here because the card is the hero's own child. takeFile makes the
    // choice between handler and editor.
    card.onFileSelected = [this](PickedFile file) { takeFile(file); };
    m_card = new DottedBorderContainer(card, m_column, this);
    m_card->setObjectName(QStringLiteral("pdfToolCard"));

    // The geometry depends on the window's width, which can change without the hero being resized.
    new WindowResizeFollower(this, [this] { relayout(); });
    // Must come last: cardRect() reads both m_card and m_column.
    relayout();
}

void PdfToolHeroSection::openEditor(const PickedFile &file)
{
    openPdfEditor(this, file, m_toolMode);
}

// The urls are taken by value because the coroutine can suspend and outlive the caller's list.
QCoro::Task<> PdfToolHeroSection::takeDroppedUrls(QList<QUrl> urls)
{
    QPointer<PdfToolHeroSection> self(this);
    // An unreadable file is left out; the others still arrive.
    QCoro::Task<QList<PickedFile>> loading = loadFilesAt(localPdfPaths(urls));
    // The page may be closed while the files load, so no member may be touched after this line
    // until self is checked.
    const QList<PickedFile> files = co_await loading;
    if (!self)
        co_return;
    // If nothing could be read the handler is not called at all, so it gets no empty list from
    // here.
    if (!files.isEmpty() && m_onFiles)
        m_onFiles(files);
}

void PdfToolHeroSection::takeFile(const PickedFile &file)
{
    if (m_onFiles)
        m_onFiles({file});
    else
        openEditor(file);
}

double PdfToolHeroSection::windowWidth() const
{
    return window() == this ? width() : window()->width();
}

PdfToolHeroGeometry PdfToolHeroSection::geometryNow() const
{
    return PdfToolHeroGeometry::compute(windowWidth());
}

// In a 1000 px window with a hero 984 px wide, the card is 700 wide and starts at x = (984 - 700)
// / 2 = 142, y = 56. It is 450 high unless its content needs more.
QRect PdfToolHeroSection::cardRect(int width) const
{
    const PdfToolHeroGeometry g = geometryNow();
    // The card follows the window; a scroll bar beside the page only eats into
    // the margins (and never pushes the card out of the section).
    const int cardWidth = int(std::floor(std::min<double>(g.card.width(), width)));
    const int spacing = qRound(m_card->config().innerSpacing);
    // Nothing inside is ever cut off: the card grows when its content needs it.
    const int needed = m_column->heightForWidth(std::max(0, cardWidth - 2 * spacing)) + 2 * spacing;
    const int cardHeight = std::max(qRound(cardWidth * cardAspect), needed);
    return QRect((width - cardWidth) / 2, int(g.verticalMargin), cardWidth, cardHeight);
}

// QRect::bottom() is top + height - 1, hence the + 1. A 450 px card in a wide window gives 56 +
// 450 + 56 = 562.
int PdfToolHeroSection::heightForWidth(int width) const
{
    return cardRect(width).bottom() + 1 + int(geometryNow().verticalMargin);
}

QSize PdfToolHeroSection::sizeHint() const
{
    // The height is worked out for the same width that is returned, so the two halves of the hint
    // agree.
    const int width = std::max(this->width(), 360);
    return QSize(width, heightForWidth(width));
}

QSize PdfToolHeroSection::minimumSizeHint() const
{
    return QSize(320, heightForWidth(std::max(this->width(), 320)));
}

// Brings the header, spacings and card in line with the current window. It can be called
// repeatedly: each part is rebuilt or reconfigured only when its value has changed.
void PdfToolHeroSection::relayout()
{
    const PdfToolHeroGeometry g = geometryNow();
    if (g.narrow != m_narrowFace) {
        m_narrowFace = g.narrow;
        auto *column = static_cast<QVBoxLayout *>(m_column->layout());
        QWidget *oldHeader = column->itemAt(0)->widget();
        auto *header = new HeroSectionHeader(g.narrow, m_title, m_iconAsset, m_column);
        // The layout hands back the old header's item: it is ours to delete.
        delete column->replaceWidget(oldHeader, header);
        delete oldHeader;
        column->itemAt(1)->spacerItem()->changeSize(0, g.narrow ? 8 : 12);
        column->itemAt(3)->spacerItem()->changeSize(0, g.narrow ? 24 : 32);
        // A layout does not notice changeSize() on a spacer; without this it would keep its cached
        // sizes.
        column->invalidate();
    }
    const QRect card = cardRect(width());
    if (m_card->config().width != card.width() || m_card->config().height != card.height()) {
        DottedBorderContainerConfig config = m_card->config();
        config.width = card.width();
        config.height = card.height();
        m_card->setConfig(std::move(config));
    }
    m_card->setGeometry(card);
    // Asks the parent layout for a new height only when the present one is wrong. Asking each time
    // would cause needless layout passes, since resizeEvent leads back here.
    if (heightForWidth(width()) != height())
        updateGeometry();
}

void PdfToolHeroSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void PdfToolHeroSection::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The hero is built before it is placed in a page, so window() may only now be the real window
    // and the earlier geometry may be out of date.
    relayout();
}

void PdfToolHeroSection::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_background.paint(painter, size(), devicePixelRatioF());
}
