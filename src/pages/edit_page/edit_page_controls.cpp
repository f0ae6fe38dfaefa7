/*
 * Draws the pill with the page counter and view tools, and the round buttons on it. Signals from
 * the controller and the view state all lead to refresh(), which rereads the page index, page
 * count and pan mode rather than tracking changes, then resizes the pill around its centre. Clicks
 * travel the other way: the page and zoom buttons go through the editor's actions, the hand button
 * directly to the view state. Both pointers are unowned and already read in the constructor, so
 * they must be valid from then on.
 */
#include "pages/edit_page/edit_page_controls.h"

#include "components/app_message_bar.h"
#include "controllers/pdf_editor_actions.h"
#include "controllers/pdf_editor_controller.h"
#include "controllers/pdf_editor_view_state.h"
#include "pages/edit_page/edit_action_binding.h"
#include "util/ui_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

EditRoundIconButton::EditRoundIconButton(const QString &asset, const QString &symbol, int iconSize, QWidget *parent)
    : QAbstractButton(parent), m_asset(asset), m_symbol(symbol), m_iconSize(iconSize)
{
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint the button when the mouse enters or leaves; paintEvent() needs that to show
    // and remove the disc.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
}

// An invalid hoverColor, which is the default, turns off the whole hover look, disc included.
void EditRoundIconButton::setColors(QColor color, QColor hoverColor)
{
    m_color = color;
    m_hoverColor = hoverColor;
    update();
}

bool EditRoundIconButton::hitButton(const QPoint &pos) const
{
    // Only the inscribed circle takes clicks. In a 34 px square r is 17, so the corner (0, 0)
    // gives d = (-17, -17) and 578 > 289, a miss.
    const QPointF d = QPointF(pos) - QRectF(rect()).center();
    const double r = qMin(width(), height()) / 2.0;
    return d.x() * d.x() + d.y() * d.y() <= r * r;
}

void EditRoundIconButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool hovered = underMouse() && isEnabled() && m_hoverColor.isValid();
    if (hovered) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xED, 0x1B, 0x24, 0x14));
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    const QColor color = hovered ? m_hoverColor : m_color;
    const double dpr = devicePixelRatioF();
    QPixmap icon;
    if (!m_asset.isEmpty()) {
        // Asset icons are black pictures; they are tinted like the symbols.
        icon = UiStyle::assetPixmap(m_asset, QSize(m_iconSize, m_iconSize), dpr);
        if (!icon.isNull()) {
            // SourceIn keeps the icon's alpha and replaces its colour. icon.size() counts device
            // pixels, so at a ratio above 1 the rectangle is larger than needed and the excess is
            // clipped.
            QPainter tint(&icon);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(QRect(QPoint(), icon.size()), color);
        }
    }
    // Reached without an asset name or when its picture came back null. The symbol is requested in
    // the final colour and needs no tint.
    if (icon.isNull())
        icon = UiStyle::symbolPixmap(m_symbol, m_iconSize, color, dpr);
    // Centring works in logical pixels: a 40 px pixmap with ratio 2 takes up only 20.
    const QSizeF size = icon.deviceIndependentSize();
    p.drawPixmap(QPointF((width() - size.width()) / 2.0, (height() - size.height()) / 2.0), icon);
}

EditPageControls::EditPageControls(PdfEditorController *editor, PdfEditorViewState *view, QWidget *parent)
    : QWidget(parent), m_editor(editor), m_view(view)
{
    setObjectName(QStringLiteral("editPageControls"));
    AppMessageBar::keepClear(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 4, 10, 4);
    row->setSpacing(2);
    auto *title = new QLabel(QStringLiteral("Page:"), this);
    m_counter = new QLabel(this);
    m_counter->setObjectName(QStringLiteral("pageCounter"));
    for (QLabel *label : {title, m_counter}) {
        label->setFont(UiStyle::font(14, label == m_counter ? 700 : 500));
        label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    }
    row->addWidget(title);
    row->addSpacing(4);
    row->addWidget(m_counter);
    row->addSpacing(6);
    m_previous = new EditRoundIconButton({}, QStringLiteral("keyboard_arrow_up"), 22, this);
    m_next = new EditRoundIconButton({}, QStringLiteral("keyboard_arrow_down"), 22, this);
    m_zoomIn =
        new EditRoundIconButton(QStringLiteral("assets/icons/zoom_plus_icon.png"), QStringLiteral("zoom_in"), 20, this);
    m_zoomOut = new EditRoundIconButton(QStringLiteral("assets/icons/zoom_minus_icon.png"), QStringLiteral("zoom_out"),
                                        20, this);
    m_hand =
        new EditRoundIconButton(QStringLiteral("assets/icons/hand_icon.png"), QStringLiteral("pan_tool"), 20, this);
    m_previous->setToolTip(QStringLiteral("Previous page"));
    m_next->setToolTip(QStringLiteral("Next page"));
    m_zoomIn->setToolTip(QStringLiteral("Zoom in"));
    m_zoomOut->setToolTip(QStringLiteral("Zoom out"));
    m_hand->setToolTip(QStringLiteral("Hand tool"));
    row->addWidget(m_previous);
    row->addWidget(m_next);
    auto *divider = new QWidget(this);
    divider->setFixedSize(1, 22);
    divider->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255, 120);"));
    row->addSpacing(4);
    row->addWidget(divider);
    row->addSpacing(4);
    row->addWidget(m_zoomIn);
    row->addWidget(m_zoomOut);
    row->addWidget(m_hand);

    // Without actions for this parent the four buttons are left unconnected here; the hand button
    // below does not depend on them.
    if (PdfEditorActions *actions = editActionsFor(parent)) {
        bindButtonToAction(m_previous, actions->previousPage());
        bindButtonToAction(m_next, actions->nextPage());
        bindButtonToAction(m_zoomIn, actions->zoomIn());
        bindButtonToAction(m_zoomOut, actions->zoomOut());
    }
    connect(m_hand, &QAbstractButton::clicked, view, &PdfEditorViewState::onTogglePanMode);
    // Each of these signals can change the index, the count or the pan mode, and refresh() rereads
    // all three.
    connect(editor, &PdfEditorController::selectedIndexChanged, this, &EditPageControls::refresh);
    connect(editor, &PdfEditorController::documentReset, this, &EditPageControls::refresh);
    connect(editor, &PdfEditorController::pagesInserted, this, &EditPageControls::refresh);
    connect(editor, &PdfEditorController::pagesRemoved, this, &EditPageControls::refresh);
    connect(view, &PdfEditorViewState::viewChanged, this, &EditPageControls::refresh);
    refresh();
}

QString EditPageControls::counterText() const
{
    return m_counter->text();
}

void EditPageControls::refresh()
{
    // The index counts from 0 and the label from 1: index 2 of 10 pages reads "3/10".
    m_counter->setText(QStringLiteral("%1/%2").arg(m_editor->currentIndex() + 1).arg(m_editor->pageCount()));
    // Pan mode recolours both zoom buttons along with the hand; previous and next keep their
    // white.
    const QColor tool = m_view->panMode() ? QColor(Qt::black) : QColor(Qt::white);
    for (EditRoundIconButton *button : {m_zoomIn, m_zoomOut, m_hand})
        button->setColors(tool);
    // The counter's width changes: stay centred where the workspace put the pill.
    const int centre = x() + width() / 2;
    // The centre has to be taken before this call changes the width. At x 100 and width 200 it is
    // 200; a new width of 210 then moves the pill to x 95.
    adjustSize();
    if (parentWidget())
        move(centre - width() / 2, y());
}

void EditPageControls::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xED, 0x1B, 0x24));
    // A radius of half the height makes both ends full semicircles.
    const double r = height() / 2.0;
    p.drawRoundedRect(QRectF(rect()), r, r);
}
