/*
 * Builds the top of the home page: a column of copy and a panel where a PDF can be picked or
 * dropped. HeroSection::applyStep hands the current layout step to both halves, then turns one
 * shared box layout between a row and a column. Each half starts at the narrow step and restyles
 * its own children in setStep, so a change of step keeps the two halves and renews only what
 * depends on size. A file from the button or from the drop zone ends in openPdfEditor in edit
 * mode. The headline also follows the width of its column, not just the step.
 */
#include "pages/home/hero_section.h"

#include "components/custom_button.h"
#include "components/dotted_border_container.h"
#include "components/footer_parts.h"
#include "components/select_file_button.h"
#include "core/app_colors.h"
#include "navigation/pdf_editor_navigation.h"
#include "pages/global_section/async_picture.h"
#include "pages/global_section/text_block.h"
#include "router/app_router.h"
#include "util/ui_style.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>

#include <cmath>

namespace {

// The newline fixes the break after "PDF", so the first line is the text that fitHeadline
// measures; change the two together.
const QString headlineText = QStringLiteral("All-In-One PDF\nSolution");

// A free coroutine rather than a coroutine lambda: its parameters are kept in the coroutine's own
// frame, whereas a lambda's captures live only as long as the lambda object.
QCoro::Task<> openPickedInEditor(QPointer<QWidget> context, PickedFile file)
{
    openPdfEditor(context, file, PdfEditorToolMode::edit);
    co_return;
}

// The byStep values run from the narrow step to the widest. The button is smallest at the medium
// step, where the panel has a fixed width of 520 px beside the copy.
SelectFileButtonConfig buttonConfig(LayoutStep step, QWidget *context)
{
    SelectFileButtonConfig config;
    config.label = QStringLiteral("Open The PDF To Edit");
    config.fileType = PickableFileType::pdf;
    config.minWidth = byStep(step, 180, 130, 200);
    config.maxWidth = byStep(step, 320, 190, 280);
    config.fontSize = byStep(step, 15, 13, 17);
    config.verticalPadding = byStep(step, 12, 10, 16);
    // The config is stored in the button, so it holds a QPointer, which turns null when the widget
    // is destroyed, instead of a raw pointer that would dangle.
    config.onFileSelected = [guard = QPointer<QWidget>(context)](PickedFile file) {
        return openPickedInEditor(guard, std::move(file));
    };
    return config;
}

// Three large, faint document and table symbols in the face's corners, behind
// its content and deaf to the pointer.
class FaceDecorations : public QWidget
{
public:
    explicit FaceDecorations(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    // Sizes the symbols from the height, 26 % of it but at least 40 px: a face 300 px high gives
    // 78, one 100 px high gives 40 instead of 26.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const int size = std::max(40, int(height() * 0.26));
        // An alpha of 22 out of 255 leaves about 9 % of the red, faint enough to stay behind the
        // text.
        const QColor tint(0xFE, 0x03, 0x02, 22);
        const qreal dpr = devicePixelRatioF();
        struct Mark {
            const char *symbol;
            qreal x, y, angle;
        };
        // x and y are fractions of the face and angle is in degrees. A fraction below 0.5 places
        // the near edge of the symbol, one above it the far edge.
        const Mark marks[] = {
            {"description", 0.05, 0.07, -14}, {"table_chart", 0.95, 0.08, 12}, {"article", 0.93, 0.93, -10}};
        for (const Mark &m : marks) {
            const QPixmap symbol = UiStyle::symbolPixmap(QString::fromLatin1(m.symbol), size, tint, dpr);
            // The half size is added or taken away to get from that edge to the centre. With a
            // width of 500 and a size of 78, 0.05 gives 25 + 39 = 64 and 0.95 gives 475 - 39 =
            // 436, so both symbols keep 25 px from their side before they are turned.
            const qreal cx = m.x < 0.5 ? width() * m.x + size / 2.0 : width() * m.x - size / 2.0;
            const qreal cy = m.y < 0.5 ? height() * m.y + size / 2.0 : height() * m.y - size / 2.0;
            p.save();
            // The origin moves to the symbol's centre before the rotation, so the symbol turns
            // about itself and not about the corner of the face. The save and restore keep one
            // mark's transform from adding to the next.
            p.translate(cx, cy);
            p.rotate(m.angle);
            p.drawPixmap(QPointF(-size / 2.0, -size / 2.0), symbol);
            p.restore();
        }
    }
};

// Returns a complete config, file handler included, because setStep replaces the zone's config as
// a whole; a config with sizes alone would lose the drop handling.
DottedBorderContainerConfig zoneConfig(LayoutStep step, QWidget *context)
{
    DottedBorderContainerConfig config;
    config.borderRadius = byStep(step, 20, 24, 28);
    config.innerSpacing = byStep(step, 10, 12, 14);
    config.innerRadius = byStep(step, 14, 16, 20);
    config.dashColor = QColor::fromRgba(AppColors::brightRed);
    config.strokeWidth = byStep<qreal>(step, 2, 2, 2.5);
    config.dashLength = 6;
    config.gapLength = 5;
    config.shadows = {DottedBorderShadow{QColor::fromRgba(0x33000000), QPointF(0, 0), 10}};
    config.fileType = PickableFileType::pdf;
    config.onFileSelected = [guard = QPointer<QWidget>(context)](PickedFile file) {
        // The panel may be gone by the time a file arrives; then the file is dropped silently.
        if (guard)
            openPdfEditor(guard, file, PdfEditorToolMode::edit);
    };
    return config;
}

} // namespace

// Builds the content first, since the zone takes it when constructed, and the decorations after
// the zone, since they live on its face. The event filter comes after the decorations because it
// moves them, and setStep comes last because it touches nearly all of these children.
UploadPanel::UploadPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("uploadPanel"));
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("uploadPanelContent"));
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_icon = new PictureView(QStringLiteral("assets/icons/pdf_icon.png"), PictureFit::contain, m_content);
    column->addWidget(m_icon, 0, Qt::AlignHCenter);
    m_dropText = new TextView(QStringLiteral("Drop your file here"), {}, m_content);
    column->addWidget(m_dropText);
    auto *orText = new TextView(QStringLiteral("OR"),
                                TextStyle{14, 500, QColor(AppColors::greyText), 1.2, Qt::AlignHCenter}, m_content);
    column->addWidget(orText);
    column->addSpacing(4);
    m_button = new SelectFileButton(buttonConfig(LayoutStep::narrow, this), m_content);
    m_button->setObjectName(QStringLiteral("uploadPdfButton"));
    column->addWidget(m_button);
    m_zone = new DottedBorderContainer(zoneConfig(LayoutStep::narrow, this), m_content, this);
    m_decorations = new FaceDecorations(m_zone->face());
    m_decorations->lower();
    m_zone->face()->installEventFilter(this);
    setStep(LayoutStep::narrow);
}

// Resizes the contents for the step and switches between two ways of sizing: free width with a
// height that follows it at the narrow step, a fixed size at the others.
void UploadPanel::setStep(LayoutStep step)
{
    m_step = step;
    m_zone->setConfig(zoneConfig(step, this));
    m_button->setConfig(buttonConfig(step, this));
    const int icon = byStep(step, 56, 60, 76);
    m_icon->setFixedSize(icon, icon);
    m_dropText->setStyle(TextStyle{byStep(step, 18, 18, 22), 600, QColor(AppColors::darkText), 1.2, Qt::AlignHCenter});
    m_content->layout()->setSpacing(byStep(step, 10, 8, 14));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    if (step == LayoutStep::narrow) {
        // setFixedSize sets both the minimum and the maximum, so both are undone here; otherwise a
        // panel coming back from a wider step would stay at 520 or 615 px.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    } else {
        setSizePolicy(policy);
        setFixedSize(step == LayoutStep::medium ? QSize(520, 355) : QSize(615, 419));
    }
    updateGeometry();
}

// hasHeightForWidth is true at every step, so layouts may ask at the fixed sizes too and then get
// the current height. At the narrow step the height keeps the aspect: a width of 400 gives 400 ×
// 419 / 615 = 272.5, rounded to 273.
int UploadPanel::heightForWidth(int width) const
{
    if (m_step != LayoutStep::narrow)
        return height();
    return int(std::lround(width / aspect));
}

QSize UploadPanel::sizeHint() const
{
    return m_step == LayoutStep::medium ? QSize(520, 355) : QSize(615, 419);
}

void UploadPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_zone->setGeometry(rect());
    // The content spans the face so that the button is offered the face's width.
    const int inner = width() - 2 * int(m_zone->config().innerSpacing);
    // At the medium step this is 520 - 2 × 12 = 496. The floor of 0 covers a panel narrower than
    // its spacing. setStep sets the zone's config before the size, so a resize it causes reads the
    // new spacing.
    m_content->setMinimumWidth(std::max(0, inner));
}

// The face is laid out by the zone, not by this panel, so its resize events are the cue to move
// the decorations. The event is passed on, and the face still handles it itself.
bool UploadPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_zone->face() && event->type() == QEvent::Resize)
        placeDecorations();
    return QWidget::eventFilter(watched, event);
}

void UploadPanel::placeDecorations()
{
    m_decorations->setGeometry(m_zone->face()->rect());
    // Lowered again each time so that the symbols stay beneath the content, whatever was stacked
    // on the face since.
    m_decorations->lower();
}

// ---------------------------------------------------------------------------

HeroCopy::HeroCopy(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("heroCopy"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // This stretch and its twin at the end centre the copy vertically when the panel beside it is
    // taller.
    m_column->addStretch(1);
    const QColor bright(AppColors::brightRed);
    m_headline =
        new TextView(headlineText, {}, this,
                     {TextHighlight{QStringLiteral("PDF"), bright}, TextHighlight{QStringLiteral("Solution"), bright}});
    m_headline->setObjectName(QStringLiteral("heroHeadline"));
    m_column->addWidget(m_headline);
    m_column->addSpacing(14);
    m_subtitle = new TextView(QStringLiteral("Convert, Edit, And Manage Your Document In Seconds"), {}, this);
    m_column->addWidget(m_subtitle);
    m_column->addSpacing(22);
    const QStringList bullets{
        QStringLiteral("Open or Drag & Drop Your PDF Document"), QStringLiteral("Edit Your Converted Document"),
        QStringLiteral("Select PDF Quality (Low, Medium, High)"), QStringLiteral("Rename the File Name and Save")};
    for (const QString &text : bullets) {
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        auto *check = new PictureView(QStringLiteral("assets/icons/check_icon.png"), PictureFit::contain, this,
                                      QStringLiteral("check_circle"));
        auto *label = new TextView(text, {}, this);
        row->addWidget(check, 0, Qt::AlignTop);
        row->addWidget(label, 1);
        m_checks.append(check);
        m_bullets.append(label);
        m_column->addLayout(row);
        m_column->addSpacing(12);
    }
    m_column->addSpacing(16);
    m_actions = new QWidget(this);
    auto *actions = new QVBoxLayout(m_actions);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(0);
    m_column->addWidget(m_actions);
    m_column->addStretch(1);
    setStep(LayoutStep::narrow);
}

// Also called at the end of the constructor, once the bullets and the layout of m_actions exist.
// Later calls restyle the texts in place but replace the button and the badges, so pointers from
// allToolsButton() and badges() do not outlive a call.
void HeroCopy::setStep(LayoutStep step)
{
    m_step = step;
    m_subtitle->setStyle(TextStyle{byStep(step, 17, 18, 20), 500, QColor(0x3A, 0x3A, 0x3A), 1.4});
    const int bulletSize = byStep(step, 15, 15, 17);
    const int check = byStep(step, 20, 20, 22);
    for (TextView *bullet : std::as_const(m_bullets))
        bullet->setStyle(TextStyle{bulletSize, 400, QColor(AppColors::darkText), 1.45});
    for (PictureView *mark : std::as_const(m_checks))
        mark->setFixedSize(check, check);

    // The button and the badges take their sizes when built, so a new step builds new ones.
    delete m_allTools;
    delete m_badges;
    QLayout *actions = m_actions->layout();
    // Deleting the two widgets already took their items out of the layout; what is left is the 24
    // px spacing, which would otherwise pile up with each call.
    while (QLayoutItem *item = actions->takeAt(0))
        delete item;
    CustomButton::Config config;
    config.label = QStringLiteral("All PDF Tools");
    config.fontSize = byStep(step, 15, 16, 17);
    config.horizontalPadding = byStep(step, 26, 28, 34);
    config.verticalPadding = byStep(step, 13, 14, 16);
    m_allTools = new CustomButton(
        config, [] { appRouter().goNamed(QStringLiteral("explore-all-tools")); }, m_actions);
    m_allTools->setObjectName(QStringLiteral("allPdfToolsButton"));
    m_badges = new PlatformStoreButtons(byStep(step, 38, 40, 44), byStep(step, 8, 10, 12), 8, m_actions);
    auto *column = static_cast<QVBoxLayout *>(actions);
    column->addWidget(m_allTools, 0, Qt::AlignLeft);
    column->addSpacing(24);
    column->addWidget(m_badges);
    // Comes after m_step is set, because the preferred headline size depends on it.
    fitHeadline();
}

void HeroCopy::fitHeadline()
{
    // The first line must fit on one line; the headline shrinks before it wraps.
    const int preferred = byStep(m_step, 40, 46, 58);
    // Measured once at 100 px, then scaled. If the line were 700 px wide there, it would need 7 px
    // per pixel of font size, and a column of 250 px would fit (250 - 4) / 7 = 35. The result is
    // held between 26 and the preferred size, so in a very narrow column the line can still wrap.
    const QFontMetricsF metrics(UiStyle::font(100, 800));
    const qreal perPixel = metrics.horizontalAdvance(QStringLiteral("All-In-One PDF")) / 100.0;
    const int fitting = width() > 0 ? int(std::floor((width() - 4) / perPixel)) : preferred;
    const int size = std::clamp(fitting, 26, preferred);
    if (m_headline->block().style().size != size)
        m_headline->setStyle(TextStyle{size, 800, QColor(AppColors::darkText), 1.15});
}

void HeroCopy::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new headline size can change the height and cause another resize; reacting to the width
    // alone keeps that from measuring again.
    if (event->oldSize().width() != width())
        fitHeadline();
}

// ---------------------------------------------------------------------------

HeroSection::HeroSection(QWidget *parent) : MarketingSection(parent)
{
    setObjectName(QStringLiteral("heroSection"));
    setBackgroundColor(QColor(0xFF, 0xF6, 0xF6));
    setBackgroundPicture(QStringLiteral("assets/images/hero_section_bg.png"));
    setVerticalPaddings(32, 40, 48);
    m_main = new QBoxLayout(QBoxLayout::TopToBottom, body());
    m_main->setContentsMargins(0, 0, 0, 0);
    m_copy = new HeroCopy(body());
    m_panel = new UploadPanel(body());
    m_main->addWidget(m_copy);
    m_main->addWidget(m_panel);
}

bool HeroSection::isSideBySide() const
{
    return m_main->direction() == QBoxLayout::LeftToRight;
}

// Only the direction of the one layout changes, so neither child is rebuilt or moved to another
// parent.
void HeroSection::applyStep(LayoutStep step)
{
    m_copy->setStep(step);
    m_panel->setStep(step);
    const bool side = step != LayoutStep::narrow;
    m_main->setDirection(side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_main->setSpacing(byStep(step, 28, 36, 56));
    // Side by side, the copy takes the spare width and the panel keeps its fixed size, centred
    // vertically. Stacked, the alignment is cleared so that the panel fills the width and takes
    // its height from heightForWidth.
    m_main->setStretchFactor(m_copy, side ? 1 : 0);
    m_main->setAlignment(m_panel, side ? Qt::AlignVCenter : Qt::Alignment());
    setMinimumHeight(byStep(step, 0, 540, 620));
}
