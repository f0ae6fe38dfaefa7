/*
 * Runs a conversion page's main area: files come in by button or drop, are listed or converted at
 * once, and the result is offered for saving. The state sits in a few members (listed files,
 * converting flag, result, error, saved path); changes to it mostly end in refresh(), which
 * derives the button, error row and face from them and then calls relayout(). Geometry is computed
 * by place(), which serves both the height reported to the parent and the actual placement. The
 * conversion and the save are coroutines that may outlive the widget, so they check a QPointer
 * after each wait before touching members.
 */
#include "components/conversion_hero_section.h"

#include "components/conversion_file_list.h"
#include "components/conversion_options_bar.h"
#include "components/conversion_success_content.h"
#include "components/conversion_tools_sidebar.h"
#include "components/cross_fade_switcher.h"
#include "components/dotted_border_container.h"
#include "components/file_type_warning_banner.h"
#include "components/hero_background.h"
#include "components/hero_section_header.h"
#include "components/hero_section_subtitle.h"
#include "components/pdf_image_choice_bar.h"
#include "components/select_file_button.h"
#include "core/app_colors.h"
#include "core/app_messages.h"
#include "models/conversion/conversion_exception.h"
#include "services/conversion/conversion_api_client.h"
#include "services/conversion/conversion_service.h"
#include "services/ui/conversion_download.h"
#include "util/ui_style.h"
#include "util/window_resize_follower.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

const QString ConversionHeroSection::unavailableMessage =
    QStringLiteral("This conversion is not available yet. Please try another tool.");
// Shown for failures that are not a ConversionException and so bring no message of their own.
const QString ConversionHeroSection::failureMessage = QStringLiteral("Conversion failed. Please try again.");

namespace {

constexpr int errorGap = 10;

int verticalPadding(const ConversionHeroGeometry &g)
{
    if (g.compact)
        return 24;
    return g.wide ? 48 : 32;
}

// The panel's column fills the face's width so that the button is offered all
// of it (the face centres its child at the child's preferred width).
class PanelColumn : public QWidget
{
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return QSize(QWIDGETSIZE_MAX, QWidget::sizeHint().height()); }
};

// Started in a plain function so that the scope covers exactly the call that
// sends the request (GCC 12 mishandles temporaries inside co_await).
QCoro::Task<ConversionDownloadData> startRun(const ConversionRunner &runner, ConversionToolType tool,
                                             QList<PickedFile> files, ConversionQuery options,
                                             UploadProgressHandler onUpload)
{
    // This function is not a coroutine, so the scope ends as soon as run() hands back its task,
    // not when the conversion finishes. Turning it into a coroutine would keep the scope open
    // across the whole wait.
    UploadProgressScope scope(std::move(onUpload));
    return runner.run(tool, std::move(files), std::move(options));
}

QString convertLabelFor(qsizetype count)
{
    return QStringLiteral("Convert %1 Files").arg(count);
}

} // namespace

// The outcome of one place() call, in the section's own coordinates; `height` includes the padding
// above and below.
struct ConversionHeroSection::Placement {
    ConversionHeroGeometry geometry;
    QRect sidebar;
    QRect panel;
    int height = 0;
};

// Creates the children in the order they depend on each other. relayout() uses the sidebar,
// button, gap and panel without null checks, so it comes last.
ConversionHeroSection::ConversionHeroSection(ConversionHeroConfig config, QWidget *parent)
    : QWidget(parent), m_config(std::move(config)), m_runner(conversionService())
{
    setObjectName(QStringLiteral("conversionHeroSection"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Parent layouts ask heightForWidth() only when the policy carries this flag; without it the
    // section would not grow when its content wraps.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    // Provisional, since the section has not been laid out yet; relayout() corrects columns and
    // sizes once real widths are known.
    const ConversionHeroGeometry g = heroGeometry();
    m_sidebar = new ConversionToolsSidebar(m_config.toolId, g.sidebarColumns, this);

    // Has no parent yet; it is handed to the panel further down, once its content is complete.
    m_column = new PanelColumn;
    m_column->setObjectName(QStringLiteral("conversionPanelColumn"));
    m_columnLayout = new QVBoxLayout(m_column);
    m_columnLayout->setContentsMargins(12, 16, 12, 16); // breathing room when the panel is fitted to it
    m_columnLayout->setSpacing(0);
    m_faces = new CrossFadeSwitcher(m_column);
    m_faces->setObjectName(QStringLiteral("conversionPanelFaces"));
    m_columnLayout->addWidget(m_faces);
    // The layout owns the spacer once it is added; the pointer is kept so that relayout() can
    // resize it.
    m_contentGap = new QSpacerItem(0, int(metrics().contentGap), QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_columnLayout->addItem(m_contentGap);
    // This row and the two after it exist only when the configuration offers them, which is why
    // later code tests their pointers before use.
    if (m_config.offersPageLayout) {
        m_options = new ConversionOptionsBar(m_layout, m_config.layoutForText, m_column);
        connect(m_options, &ConversionOptionsBar::layoutChosen, this, &ConversionHeroSection::setPageLayout);
        m_columnLayout->addWidget(m_options);
        m_columnLayout->addSpacing(14);
    }
    if (m_config.offersPdfImageChoice) {
        m_imageChoice = new PdfImageChoiceBar(m_imageOutput, m_column);
        connect(m_imageChoice, &PdfImageChoiceBar::outputChosen, this, &ConversionHeroSection::setImageOutput);
        m_columnLayout->addWidget(m_imageChoice);
        m_columnLayout->addSpacing(14);
    }
    if (m_config.offersOcrRedo) {
        m_ocrRedo = new QCheckBox(QStringLiteral("Also read pages that already have text"), m_column);
        m_ocrRedo->setObjectName(QStringLiteral("ocrRedo"));
        m_ocrRedo->setFont(UiStyle::font(13));
        m_ocrRedo->setToolTip(QStringLiteral("For scans that carry a stamp or a page number as text: those pages are "
                                             "read from their pictures too."));
        auto *row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(m_ocrRedo);
        row->addStretch();
        m_columnLayout->addLayout(row);
        m_columnLayout->addSpacing(14);
    }
    m_button = new SelectFileButton(buttonConfig(), m_column);
    m_columnLayout->addWidget(m_button);
    // The gap above the banner is this wrapper's top margin, so hiding the row removes the gap
    // along with the banner.
    m_errorRow = new QWidget(m_column);
    auto *errorLayout = new QVBoxLayout(m_errorRow);
    errorLayout->setContentsMargins(0, errorGap, 0, 0);
    m_errorBanner = new FileTypeWarningBanner(QString(), Qt::AlignHCenter, m_errorRow);
    m_errorBanner->setObjectName(QStringLiteral("conversionErrorBanner"));
    errorLayout->addWidget(m_errorBanner);
    m_errorRow->hide();
    m_columnLayout->addWidget(m_errorRow);

    DottedBorderContainerConfig panelConfig;
    panelConfig.width = g.panel.width();
    panelConfig.height = g.panel.height();
    panelConfig.fileType = m_config.fileType;
    panelConfig.allowedExtensions = m_config.allowedExtensions;
    // A drop is not awaited: the section keeps its own guard against overlaps.
    panelConfig.onFileSelected = [this](PickedFile file) { onFileSelected(std::move(file)); };
    if (m_config.takesSeveralFiles)
        panelConfig.onFilesSelected = [this](QList<PickedFile> files) { onFilesSelected(std::move(files)); };
    m_panel = new DottedBorderContainer(panelConfig, m_column, this);
    m_panel->setObjectName(QStringLiteral("conversionPanel"));

    // Has to be set before showFace(), because makeFace() builds the face for this size.
    m_faceCompact = g.compact;
    showFace(0);
    new WindowResizeFollower(this, [this] { relayout(); }); // the bands follow the window
    relayout();
}

ConversionHeroSection::~ConversionHeroSection() = default;

double ConversionHeroSection::windowWidth() const
{
    // The bands follow the window, as the sidebar's do; a section shown on its
    // own is its own window.
    return window() == this ? width() : window()->width();
}

ConversionHeroMetrics ConversionHeroSection::metrics() const
{
    return ConversionHeroMetrics::fromWidth(windowWidth());
}

ConversionHeroGeometry ConversionHeroSection::heroGeometry() const
{
    return ConversionHeroGeometry::compute(windowWidth(), width(), QSizeF(m_config.panelWidth, m_config.panelHeight));
}

// Computes positions for a section `width` wide without moving anything, so layouts may ask as
// often as they like. The band still comes from the real window width. Example for the wide case:
// width 1200, sidebar 300, gap 40 and panel 620 make a row of 960, so the sidebar starts at 120
// and the panel at 460.
ConversionHeroSection::Placement ConversionHeroSection::place(int width) const
{
    Placement p;
    p.geometry =
        ConversionHeroGeometry::compute(windowWidth(), width, QSizeF(m_config.panelWidth, m_config.panelHeight));
    const ConversionHeroGeometry &g = p.geometry;
    const int padding = verticalPadding(g);
    const int sidebarWidth = int(std::floor(g.sidebarWidth));
    const int sidebarHeight = m_sidebar->heightForWidth(sidebarWidth);
    const int panelWidth = int(std::floor(g.panel.width()));
    // The configured height, unless the panel's content needs more: nothing
    // inside the panel is ever cut off on a small window.
    const int spacing = qRound(m_panel->config().innerSpacing);
    // The column is measured at the width left inside the panel's spacing, which is then added
    // back to the height. With spacing 10 and a panel 620 wide it is measured at 600; if it needs
    // 420 there, the panel needs 440, which beats a configured 398.
    const int needed = m_column->heightForWidth(std::max(0, panelWidth - 2 * spacing)) + 2 * spacing;
    const int panelHeight = std::max(int(std::floor(g.panel.height())), needed);
    const int gap = qRound(g.gap);
    if (g.wide) {
        const int rowWidth = sidebarWidth + gap + panelWidth;
        const int rowHeight = std::max(sidebarHeight, panelHeight);
        const int left = (width - rowWidth) / 2;
        // The lower of the two is centred against the taller: a sidebar of 500 beside a panel of
        // 440 puts the panel 30 below the sidebar's top.
        p.sidebar = QRect(left, padding + (rowHeight - sidebarHeight) / 2, sidebarWidth, sidebarHeight);
        p.panel = QRect(left + sidebarWidth + gap, padding + (rowHeight - panelHeight) / 2, panelWidth, panelHeight);
        p.height = 2 * padding + rowHeight;
    } else {
        p.sidebar = QRect((width - sidebarWidth) / 2, padding, sidebarWidth, sidebarHeight);
        p.panel = QRect((width - panelWidth) / 2, padding + sidebarHeight + gap, panelWidth, panelHeight);
        p.height = 2 * padding + sidebarHeight + gap + panelHeight;
    }
    return p;
}

int ConversionHeroSection::heightForWidth(int width) const
{
    return place(width).height;
}

QSize ConversionHeroSection::sizeHint() const
{
    // The floor of 360 keeps the hint from being measured at the tiny width a widget may have
    // before its first layout.
    const int width = std::max(this->width(), 360);
    return QSize(width, heightForWidth(width));
}

QSize ConversionHeroSection::minimumSizeHint() const
{
    // The minimum height is the full height needed at the current width, so a parent that respects
    // it cannot squeeze the panel's content.
    return QSize(320, heightForWidth(std::max(this->width(), 320)));
}

// Brings the children in line with the current window and section width. Columns, face, button and
// gap are adjusted first because place() measures them; measuring earlier would use the old band's
// heights. Each step runs only on a real difference, since this is called on every resize.
void ConversionHeroSection::relayout()
{
    const ConversionHeroGeometry g = heroGeometry();
    if (m_sidebar->crossAxisCount() != g.sidebarColumns) {
        delete m_sidebar;
        m_sidebar = new ConversionToolsSidebar(m_config.toolId, g.sidebarColumns, this);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        m_sidebar->show();
    }
    if (g.compact != m_faceCompact) {
        m_faceCompact = g.compact;
        showFace(0);
    }
    const ConversionHeroMetrics m = metrics();
    const SelectFileButtonConfig &shown = m_button->config();
    if (shown.minWidth != m.buttonMinWidth || shown.maxWidth != m.buttonMaxWidth || shown.fontSize != m.buttonFontSize
        || shown.verticalPadding != m.buttonVerticalPadding)
        m_button->setConfig(buttonConfig());
    if (m_contentGap->sizeHint().height() != qRound(m.contentGap)) {
        m_contentGap->changeSize(0, qRound(m.contentGap), QSizePolicy::Minimum, QSizePolicy::Fixed);
        // Changing a spacer already in a layout does not make the layout recompute by itself;
        // without this, place() would measure the old gap.
        m_columnLayout->invalidate();
    }

    const Placement p = place(width());
    m_sidebar->setGeometry(p.sidebar);
    if (m_panel->config().width != p.panel.width() || m_panel->config().height != p.panel.height()) {
        DottedBorderContainerConfig config = m_panel->config();
        config.width = p.panel.width();
        config.height = p.panel.height();
        m_panel->setConfig(std::move(config));
    }
    m_panel->setGeometry(p.panel);
    // Asking for a new layout only when the height is off lets things settle: the parent's resize
    // leads back here, and the second pass finds nothing to change.
    if (p.height != height())
        updateGeometry();
}

void ConversionHeroSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ConversionHeroSection::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The section may have been put into a window since the last pass, which changes the width
    // that picks the band.
    relayout();
}

void ConversionHeroSection::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_background.paint(painter, size(), devicePixelRatioF());
}

// A result wins over listed files, and a running conversion hides the list behind the intro. With
// files listed, the order is therefore list, intro while converting, then success, or the list
// again on failure.
ConversionHeroSection::Face ConversionHeroSection::wantedFace() const
{
    if (m_result)
        return Face::success;
    return m_listed.isEmpty() || m_isConverting ? Face::intro : Face::list;
}

// Builds a new widget for the present state on each call, with no parent; showFace() passes it to
// the switcher. The branches follow wantedFace(), so both have to change together.
QWidget *ConversionHeroSection::makeFace()
{
    if (m_result) {
        auto *success = new ConversionSuccessContent(m_faceCompact, std::nullopt, nullptr, m_result->note);
        // A face can be rebuilt after a save, for example when the window crosses the compact
        // limit, and would otherwise lose the saved file's name.
        if (m_savedPath)
            success->setSavedName(QFileInfo(*m_savedPath).fileName());
        connect(success, &ConversionSuccessContent::showInFolderRequested, this,
                &ConversionHeroSection::showSavedInFolder);
        connect(success, &ConversionSuccessContent::convertAnotherRequested, this, &ConversionHeroSection::startOver);
        return success;
    }
    if (wantedFace() == Face::list) {
        auto *list = new ConversionFileList(m_listed, m_faceCompact);
        connect(list, &ConversionFileList::moveRequested, this, &ConversionHeroSection::moveListedFile);
        connect(list, &ConversionFileList::removeRequested, this, &ConversionHeroSection::removeListedFile);
        connect(list, &ConversionFileList::clearRequested, this, &ConversionHeroSection::clearListedFiles);
        // The button is the connection's context object, so the connection ends with the button.
        connect(list, &ConversionFileList::addRequested, m_button, [this] { m_button->pickFromDevice(); });
        return list;
    }
    auto *intro = new QWidget;
    intro->setObjectName(QStringLiteral("conversionIntro"));
    auto *column = new QVBoxLayout(intro);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(m_faceCompact ? 8 : 12);
    column->addWidget(new HeroSectionHeader(m_faceCompact, m_config.title, m_config.iconAsset, intro));
    auto *subtitle = new HeroSectionSubtitle(m_config.subtitle, intro);
    if (m_faceCompact)
        subtitle->setFont(UiStyle::font(13));
    column->addWidget(subtitle);
    return intro;
}

void ConversionHeroSection::showFace(int durationMs)
{
    m_face = wantedFace();
    m_faces->switchTo(makeFace(), durationMs);
}

// Derives the whole button from the section's state instead of patching single fields. After a
// change to any member read here, the button stays as it was until setConfig(buttonConfig()) runs
// again.
SelectFileButtonConfig ConversionHeroSection::buttonConfig()
{
    const ConversionHeroMetrics m = metrics();
    SelectFileButtonConfig c;
    c.widthFactor = 6.0 / 17.0;
    c.minWidth = m.buttonMinWidth;
    c.maxWidth = m.buttonMaxWidth;
    c.fontSize = m.buttonFontSize;
    c.verticalPadding = m.buttonVerticalPadding;
    c.horizontalPadding = 12;
    c.label = m_config.selectLabel;
    c.fileType = m_config.fileType;
    c.allowedExtensions = m_config.allowedExtensions;
    // The button is this section's child: it calls back only while the section lives.
    c.onFileSelected = [this](PickedFile file) { return onFileSelected(std::move(file)); };
    if (m_config.takesSeveralFiles)
        c.onFilesSelected = [this](QList<PickedFile> files) { return onFilesSelected(std::move(files)); };
    // The convert action is offered only while files are listed and nothing runs; otherwise
    // `onConvert` and its label keep their defaults.
    if (!m_listed.isEmpty() && !m_isConverting) {
        c.onConvert = [this] { convertListed(); };
        c.convertLabel = convertLabelFor(m_listed.size());
    }
    c.isLoading = m_isConverting;
    c.isDownloadReady = m_result.has_value();
    c.downloadLabel = m_config.downloadLabel;
    c.onDownload = [this] { onDownloadPressed(); };
    c.progressLimit = m_progressLimit;
    return c;
}

// Call this after changing the state, not before: it reads the members as they are and announces
// the change last, when widgets and geometry already agree with it.
void ConversionHeroSection::refresh()
{
    m_button->setConfig(buttonConfig());
    if (m_errorMessage)
        m_errorBanner->setMessage(*m_errorMessage);
    m_errorRow->setVisible(m_errorMessage.has_value());
    if (m_options)
        m_options->setEnabled(!m_isConverting);
    if (m_imageChoice)
        m_imageChoice->setEnabled(!m_isConverting);
    const Face wanted = wantedFace();
    // The list is rebuilt on every change of its files; other faces only when they change.
    if (wanted != m_face || wanted == Face::list)
        showFace(wanted == Face::list && m_face == Face::list ? 0 : crossFadeMs);
    // The error row or the face may have changed height, so the layout's cached sizes have to go
    // before relayout() measures the column.
    m_columnLayout->invalidate();
    relayout();
    emit stateChanged();
}

QCoro::Task<> ConversionHeroSection::onFileSelected(PickedFile file)
{
    QList<PickedFile> files;
    files.append(std::move(file));
    return runConversion(std::move(files));
}

QCoro::Task<> ConversionHeroSection::onFilesSelected(QList<PickedFile> files)
{
    if (m_isConverting || files.isEmpty())
        co_return;
    // One file on an empty list converts straight away. In other cases the files join the list and
    // wait: one more file on a list of two makes three, and the button reads "Convert 3 Files".
    if (files.size() == 1 && m_listed.isEmpty()) {
        co_await runConversion(std::move(files));
        co_return;
    }
    m_listed.append(files);
    m_errorMessage.reset();
    // An old result has to go, since wantedFace() would keep showing success instead of the list.
    m_result.reset();
    m_savedPath.reset();
    refresh();
}

QCoro::Task<> ConversionHeroSection::convertListed()
{
    // Passes a copy, so the list itself survives a failed run and can be tried again.
    return runConversion(m_listed);
}

void ConversionHeroSection::moveListedFile(int from, int to)
{
    if (m_isConverting || from < 0 || to < 0 || from >= m_listed.size() || to >= m_listed.size() || from == to)
        return;
    // `to` is the position after the move: for A, B, C, moving 2 to 1 gives A, C, B.
    m_listed.move(from, to);
    refresh();
}

void ConversionHeroSection::removeListedFile(int index)
{
    if (m_isConverting || index < 0 || index >= m_listed.size())
        return;
    m_listed.removeAt(index);
    // Removing the last file leaves the list empty, and refresh() then fades back to the intro.
    refresh();
}

void ConversionHeroSection::clearListedFiles()
{
    if (m_isConverting || m_listed.isEmpty())
        return;
    m_listed.clear();
    refresh();
}

void ConversionHeroSection::setPageLayout(const PageLayout &layout)
{
    if (layout == m_layout)
        return;
    // Stored before the bar is told, so that if the bar reports the same layout back, the
    // comparison above ends the round trip.
    m_layout = layout;
    if (m_options)
        m_options->setPageLayout(layout);
    emit stateChanged();
}

void ConversionHeroSection::setImageOutput(PdfImageOutput output)
{
    if (output == m_imageOutput)
        return;
    m_imageOutput = output;
    if (m_imageChoice)
        m_imageChoice->setOutput(output);
    emit stateChanged();
}

void ConversionHeroSection::startOver()
{
    // A run that is under way would still deliver its result afterwards, so starting over has to
    // wait for it.
    if (m_isConverting)
        return;
    m_result.reset();
    m_savedPath.reset();
    m_errorMessage.reset();
    m_listed.clear();
    refresh();
}

void ConversionHeroSection::showSavedInFolder()
{
    if (!m_savedPath)
        return;
    const QString folder = QFileInfo(*m_savedPath).absolutePath();
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder))) {
        // When no file manager opens, the user can still paste the folder's path.
        QGuiApplication::clipboard()->setText(folder);
        AppMessages::show(
            QStringLiteral("The file manager could not be opened. The folder %1 was copied.").arg(folder));
    }
}

// Takes one run from check to outcome: mark as busy, ask whether the tool is available if that is
// not known, send the files, then store either a result or an error. The busy flag is set before
// the first wait, so a second call meanwhile returns at once. Each path that ends with the section
// still alive clears the flag and refreshes.
QCoro::Task<> ConversionHeroSection::runConversion(QList<PickedFile> files)
{
    if (m_isConverting || files.isEmpty())
        co_return;
    QPointer<ConversionHeroSection> self(this);
    m_isConverting = true;
    m_errorMessage.reset();
    m_result.reset();
    m_savedPath.reset();
    // Kept for the later save, which gets the first file's path even when several files were
    // combined.
    m_sourcePath = files.constFirst().path;
    // A tool not marked available gets a second chance through its check; with no check configured
    // it is refused right away.
    if (!m_config.isAvailable) {
        bool available = false;
        if (m_config.availabilityCheck) {
            // The first question may wait for the service to start: the
            // panel shows it is busy meanwhile and takes no other file.
            refresh();
            QCoro::Task<bool> check = m_config.availabilityCheck();
            available = co_await std::move(check);
            // The section may have been destroyed during the wait; members must not be touched
            // before this test.
            if (!self)
                co_return;
        }
        if (!available) {
            m_isConverting = false;
            m_errorMessage = unavailableMessage;
            refresh();
            co_return;
        }
    }
    qint64 size = 0;
    for (const PickedFile &file : std::as_const(files))
        size += file.bytes ? file.bytes->size() : file.size;
    // A large upload must not look further along than it is.
    m_progressLimit = size >= largeUploadBytes ? std::optional<qreal>(0.0) : std::nullopt;
    refresh();

    const ConversionRunner runner = m_runner; // the frame's own: the section may go while it waits
    const UploadProgressHandler onUpload = [self](qint64 sent, qint64 total) {
        if (self)
            self->onUploadProgress(sent, total);
    };
    ConversionQuery options = m_config.offersPageLayout ? m_layout.query() : ConversionQuery();
    if (m_ocrRedo && m_ocrRedo->isChecked())
        options.insert(QStringLiteral("redo"), QStringLiteral("1"));
    // The image choice can redirect the run: pages as JPG use another tool through the same
    // runner, while pictures bypass the runner and take the first file only.
    ConversionToolType tool = m_config.toolType;
    if (m_config.offersPdfImageChoice && m_imageOutput == PdfImageOutput::pagesJpg)
        tool = ConversionToolType::documentToJpg;
    const bool pictures = m_config.offersPdfImageChoice && m_imageOutput == PdfImageOutput::pictures;
    QCoro::Task<ConversionDownloadData> run =
        pictures ? extractPdfPictures(files.constFirst()) : startRun(runner, tool, files, options, onUpload);
    // The outcome goes into locals first, because members may be gone by the time the wait ends.
    std::optional<ConversionDownloadData> result;
    std::optional<QString> error;
    try {
        result = co_await run;
    } catch (const ConversionException &e) {
        error = e.message();
    } catch (...) {
        error = failureMessage;
    }
    if (!self)
        co_return;
    // Cleared before refresh(), which would otherwise still draw the busy button and the intro.
    m_isConverting = false;
    m_progressLimit.reset();
    // A listed set that converted is done with; one that failed stays for another try.
    if (result)
        m_listed.clear();
    m_result = std::move(result);
    m_errorMessage = std::move(error);
    refresh();
}

QCoro::Task<> ConversionHeroSection::onDownloadPressed()
{
    if (!m_result)
        co_return;
    QPointer<ConversionHeroSection> self(this);
    // A copy, because startOver() or a new run may reset the result while the save is waiting.
    const ConversionDownloadData data = *m_result;
    bool failed = false;
    std::optional<QString> saved;
    try {
        saved = co_await downloadConversionFile(data.bytes, data.fileName, m_sourcePath);
    } catch (...) {
        failed = true;
    }
    if (!self)
        co_return;
    // A save that did not happen must not pass for one.
    if (failed) {
        AppMessages::showError(QStringLiteral("The file could not be saved. Please choose another location."));
        co_return;
    }
    // Nothing is recorded when no path came back, or when the result was replaced during the wait;
    // otherwise the new result would be shown as saved under the old file's name.
    if (!saved || !m_result || m_result->bytes != data.bytes)
        co_return;
    m_savedPath = saved;
    // Updates the visible face in place, without a fade; makeFace() adds the name if the face is
    // rebuilt later.
    if (auto *success = qobject_cast<ConversionSuccessContent *>(m_faces->current()))
        success->setSavedName(QFileInfo(*saved).fileName());
    m_columnLayout->invalidate();
    relayout();
    emit stateChanged();
}

void ConversionHeroSection::onUploadProgress(qint64 sent, qint64 total)
{
    if (!m_isConverting || total < largeUploadBytes)
        return;
    const qreal share = std::clamp(double(sent) / double(total), 0.0, 1.0);
    setProgressLimit(share >= 1.0 ? std::nullopt : std::optional<qreal>(SelectFileButton::progressCeiling * share));
}

void ConversionHeroSection::setProgressLimit(std::optional<qreal> limit)
{
    // Upload reports come in small steps; the face only needs whole percents.
    const bool changed =
        limit.has_value() != m_progressLimit.has_value() || (limit && std::abs(*limit - *m_progressLimit) >= 0.005);
    if (!changed)
        return;
    m_progressLimit = limit;
    // Only the button depends on the limit, so a full refresh() with its face and layout work is
    // not needed here.
    m_button->setConfig(buttonConfig());
}
