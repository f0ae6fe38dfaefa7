/*
 * Builds a card with an icon, two texts and an upload button, and centres it by hand whenever the
 * panel is resized. The card has a layout for its contents, but the panel has none, so place
 * computes the card's geometry. The shadow is painted on the panel around that geometry, and a
 * picked file goes to the controller if it still exists.
 */
#include "pages/edit_page/empty_upload_panel.h"

#include "components/select_file_button.h"
#include "components/soft_shadow.h"
#include "controllers/pdf_editor_controller.h"
#include "core/app_colors.h"
#include "util/card_frame.h"
#include "util/ui_style.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int cardRadius = 16;
constexpr int iconSize = 56;

// Word wrap makes the label's height depend on its width, which place takes into account. The
// colour is written as #rrggbb, so its alpha is dropped.
QLabel *centredLabel(const QString &text, const QFont &font, QRgb color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(color).name()));
    return label;
}

} // namespace

EmptyUploadPanel::EmptyUploadPanel(PdfEditorController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("emptyUploadPanel"));
    m_card = new CardFrame(CardFrame::Style{Qt::white, QColor::fromRgba(0xFFECECEC), cardRadius, 0}, this);
    m_card->setObjectName(QStringLiteral("emptyUploadCard"));
    auto *column = new QVBoxLayout(m_card);
    column->setContentsMargins(28, 36, 28, 36);
    column->setSpacing(0);

    auto *icon = new QLabel(m_card);
    icon->setAlignment(Qt::AlignHCenter);
    QColor iconColor = QColor::fromRgba(AppColors::brandRed);
    iconColor.setAlphaF(0.85f);
    icon->setPixmap(UiStyle::symbolPixmap(QStringLiteral("picture_as_pdf"), iconSize, iconColor, devicePixelRatioF()));
    column->addWidget(icon);
    column->addSpacing(16);

    auto *title = centredLabel(QStringLiteral("Upload a PDF to start editing"), UiStyle::font(18, 700),
                               AppColors::darkText, m_card);
    title->setObjectName(QStringLiteral("emptyUploadTitle"));
    column->addWidget(title);
    column->addSpacing(8);

    // Line height 1.4 of 14 px.
    auto *text = centredLabel(QStringLiteral("<div style=\"line-height:140%\">Select a PDF from your device to open it "
                                             "in the editor.</div>"),
                              UiStyle::font(14), AppColors::greyText, m_card);
    text->setObjectName(QStringLiteral("emptyUploadText"));
    column->addWidget(text);
    column->addSpacing(24);

    SelectFileButtonConfig config;
    config.label = QStringLiteral("Upload PDF");
    config.fileType = PickableFileType::pdf;
    // The callback holds a guarded pointer, so a file that arrives after the controller is
    // destroyed is dropped.
    QPointer<PdfEditorController> target = controller;
    config.onFileSelected = [target](PickedFile file) -> QCoro::Task<> {
        if (target)
            return target->onInitialPdfPicked(std::move(file));
        // The callback must return a task in either case; this one finishes without doing
        // anything.
        return []() -> QCoro::Task<> { co_return; }();
    };
    m_button = new SelectFileButton(config, m_card);
    column->addWidget(m_button);
    place();
}

void EmptyUploadPanel::place()
{
    // A panel 1000 wide gives a card of 420 at x 290; one 400 wide gives 336 at x 32.
    const int width = std::min(maxCardWidth, std::max(0, this->width() - 2 * margin));
    // The height is asked for at the final width, since narrower text wraps onto more lines.
    const int height = m_card->layout()->hasHeightForWidth() ? m_card->layout()->totalHeightForWidth(width)
                                                             : m_card->layout()->totalSizeHint().height();
    // The top margin is kept even when the card is too tall to be centred.
    m_card->setGeometry((this->width() - width) / 2, std::max(margin, (this->height() - height) / 2), width, height);
}

void EmptyUploadPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void EmptyUploadPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Child widgets paint after their parent, so the card covers the part of the shadow beneath
    // it.
    paintSoftShadow(painter, QRectF(m_card->geometry()), cardRadius, QColor::fromRgba(0x14000000), QPointF(0, 6), 18,
                    devicePixelRatioF());
}
