/*
 * Builds the bar above the PDF editor's workspace as a stack of panels, one for each editing mode
 * plus the normal one, along with the icon buttons and chips that fill them. Clicks go out through
 * commands that call the controller or through actions bound to the buttons, and a click does not
 * restyle its own button here. State comes back through signals of the controller and its tool
 * state, which run `refresh()`: it picks the panel, sets the bar's height and runs the callbacks
 * gathered in `m_refreshers` while the panels were built. The panels must therefore all be built
 * before the first `refresh()`, which ends the constructor.
 */
#include "pages/edit_page/edit_toolbar.h"

#include "controllers/pdf_editor_actions.h"
#include "controllers/pdf_editor_controller.h"
#include "pages/edit_page/edit_action_binding.h"
#include "pages/edit_page/edit_add_page_menu.h"
#include "util/ui_style.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The translucent fills in the two paint methods repeat these components with alpha 0x14 (20 of
// 255, about 8 %), so a change of the accent colour has to be made there too.
const QColor red(0xED, 0x1B, 0x24);
const QColor disabledGrey(0xCF, 0xCF, 0xCF);
const QColor normalGrey(0x6E, 0x6E, 0x6E);

QWidget *divider(QWidget *parent, int height = 24)
{
    auto *line = new QWidget(parent);
    line->setFixedSize(1, height);
    line->setStyleSheet(QStringLiteral("background: #E0E0E0;"));
    return line;
}

// A widget has one parent, so each panel makes its own title; all of them carry the same object
// name, and a search by that name has to start from the wanted panel.
QLabel *header(QWidget *parent)
{
    auto *title = new QLabel(QStringLiteral("PDF Editor"), parent);
    title->setObjectName(QStringLiteral("editToolbarTitle"));
    title->setFont(UiStyle::font(16, 700));
    title->setStyleSheet(QStringLiteral("color: #222222;"));
    return title;
}

QLabel *smallLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(UiStyle::font(13, 600));
    label->setStyleSheet(QStringLiteral("color: #555555;"));
    return label;
}

// A row that scrolls sideways when its buttons do not fit.
QScrollArea *scrollingRow(QWidget *parent, QHBoxLayout **row)
{
    // Resizable content fills the area when there is room, so stretches in the row work; when its
    // minimum width no longer fits, the horizontal bar appears.
    auto *area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    area->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"
                                       "QScrollBar:horizontal { height: 4px; }"));
    // Buttons put in the row must be created with this widget as their parent, which files them
    // under it in `m_buttons`; the builders that use a scrolling row move those entries to the
    // panel afterwards. The layout is installed before `setWidget()`, as Qt requires for the
    // content to show, and the area then owns the widget.
    auto *content = new QWidget;
    content->setStyleSheet(QStringLiteral("background: white;"));
    *row = new QHBoxLayout(content);
    (*row)->setContentsMargins(0, 0, 0, 0);
    (*row)->setSpacing(2);
    area->setWidget(content);
    // One pixel of the bar goes to the layout's bottom margin, so a panel is `barHeight - 1` high
    // and this row stays within it.
    area->setFixedHeight(EditToolbar::barHeight - 2);
    return area;
}

} // namespace

// ---- icon button ----

EditToolbarIconButton::EditToolbarIconButton(const QString &symbol, const QString &label, QWidget *parent)
    : QAbstractButton(parent), m_symbol(symbol)
{
    setText(label);
    // Colour and background depend on `underMouse()`, so the button has to be repainted when the
    // pointer enters or leaves; this attribute makes Qt do that.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
}

void EditToolbarIconButton::setActive(bool active)
{
    // Refreshes call this again and again with the same value, so only a real change costs a
    // repaint.
    if (m_active != active) {
        m_active = active;
        update();
    }
}

// Disabled wins over active and hover: a button that is both active and disabled is drawn grey.
QColor EditToolbarIconButton::contentColor() const
{
    if (!isEnabled())
        return disabledGrey;
    return m_active || underMouse() ? red : normalGrey;
}

// Leaves 8 px on each side of the label but never goes under 44 px: a label 20 px wide gives 44,
// one of 60 px gives 76. The point size must stay equal to the one set in `paintEvent()`, or the
// label is measured at another size than it is drawn.
QSize EditToolbarIconButton::sizeHint() const
{
    QFont font = UiStyle::font(13);
    font.setPointSizeF(10);
    return QSize(qMax(44, QFontMetrics(font).horizontalAdvance(text()) + 16), 46);
}

// Qt sends this event when the enabled state really changes, also through a parent, so the
// refreshers that call `setEnabled()` need not care about the cursor.
void EditToolbarIconButton::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    // A disabled button keeps the basic arrow and forgets the hover.
    if (event->type() == QEvent::EnabledChange)
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void EditToolbarIconButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isEnabled() && underMouse()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xED, 0x1B, 0x24, 0x14));
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 2, -1, -2), 6, 6);
    }
    const QColor color = contentColor();
    const QPixmap icon = UiStyle::symbolPixmap(m_symbol, 18, color, devicePixelRatioF());
    // The 18 px icon starts at y = 6 and ends at 24; the label's box starts at 26, which leaves 20
    // px for it at the hinted height of 46. Moving one means moving the other.
    p.drawPixmap(QPointF((width() - 18) / 2.0, 6), icon);
    QFont font = UiStyle::font(13, 500);
    font.setPointSizeF(10);
    p.setFont(font);
    p.setPen(color);
    p.drawText(QRectF(0, 26, width(), height() - 26), Qt::AlignHCenter | Qt::AlignTop, text());
}

// ---- chip ----

EditToolbarChip::EditToolbarChip(const QString &label, const QString &symbol, QWidget *parent)
    : QAbstractButton(parent), m_symbol(symbol)
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void EditToolbarChip::setSelected(bool selected)
{
    if (m_selected != selected) {
        m_selected = selected;
        update();
    }
}

// Adds 12 px of padding at each end and, with an icon, 22 px more: 16 for the picture and 6 for
// the gap. A 60 px label with an icon gives 60 + 24 + 22 = 106. `paintEvent()` uses the same
// numbers, so change them together.
QSize EditToolbarChip::sizeHint() const
{
    const int text = QFontMetrics(UiStyle::font(13, 600)).horizontalAdvance(this->text());
    return QSize(text + 24 + (m_symbol.isEmpty() ? 0 : 22), 32);
}

void EditToolbarChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(m_selected ? red : QColor(0xDD, 0xDD, 0xDD));
    p.setBrush(m_selected ? QColor(0xED, 0x1B, 0x24, 0x14) : QColor(Qt::white));
    // The half-pixel inset centres the one-pixel outline on whole pixels so that it stays sharp,
    // and a radius of half the height turns the ends into semicircles.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0, height() / 2.0);
    const QColor color = m_selected ? red : QColor(0x44, 0x44, 0x44);
    // `x` is where the label starts: 12 without an icon, 34 with one. For the 106 px chip of
    // `sizeHint()` that leaves 106 - 34 - 12 = 60, just the width of the label.
    int x = 12;
    if (!m_symbol.isEmpty()) {
        p.drawPixmap(QPointF(x, (height() - 16) / 2.0),
                     UiStyle::symbolPixmap(m_symbol, 16, color, devicePixelRatioF()));
        x += 22;
    }
    p.setPen(color);
    p.setFont(UiStyle::font(13, 600));
    p.drawText(QRect(x, 0, width() - x - 12, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

// ---- toolbar ----

EditToolbar::EditToolbar(PdfEditorController *editor, PdfEditorActions *actions, QWidget *parent)
    : QWidget(parent), m_editor(editor), m_actions(actions)
{
    setObjectName(QStringLiteral("editToolbar"));
    // A QWidget subclass does not paint a style sheet background by itself without this attribute.
    // The id selector below keeps the border from being repeated on the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#editToolbar { background: white; border-bottom: 1px solid #E6E6E6; }"));
    auto *column = new QVBoxLayout(this);
    // The bottom pixel is kept free for the border line, which the panels would otherwise cover.
    column->setContentsMargins(0, 0, 0, 1);
    m_panels = new QStackedWidget(this);
    column->addWidget(m_panels);
    // The builders run here, in this order, and fill `m_buttons` and `m_refreshers` as they go.
    // They create panels without a parent; the stack adopts them in the loop below. `refresh()`
    // looks panels up by tool key, so a name here must equal the key of the tool it serves, and
    // "normal" is the fallback.
    const QList<std::pair<QString, QWidget *>> panels = {
        {QStringLiteral("normal"), buildNormalPanel()}, {QStringLiteral("rotate"), buildRotatePanel()},
        {QStringLiteral("crop"), buildCropPanel()},     {QStringLiteral("filter"), buildFilterPanel()},
        {QStringLiteral("size"), buildSizePanel()},     {QStringLiteral("text"), buildTextPanel()},
        {QStringLiteral("sign"), buildSignPanel()},
    };
    for (const auto &[name, panel] : panels) {
        panel->setObjectName(QStringLiteral("editToolbarPanel_") + name);
        m_panelByName.insert(name, panel);
        m_panels->addWidget(panel);
    }
    // Looping over the signals in one list works only while they share a signature; one with other
    // parameters needs its own `connect()`.
    for (auto signal :
         {&PdfEditorController::changed, &PdfEditorController::historyChanged, &PdfEditorController::busyChanged})
        connect(editor, signal, this, &EditToolbar::refresh);
    for (auto signal : {&PdfEditorToolState::toolChanged, &PdfEditorToolState::selectionChanged})
        connect(&editor->tools(), signal, this, &EditToolbar::refresh);
    refresh();
}

// Files the button under its panel and label, which is how `button()` finds it, so labels must be
// unique within a panel while "Done" may recur in several. An empty command connects nothing, for
// callers that wire up the click themselves.
EditToolbarIconButton *EditToolbar::addButton(QWidget *panel, const QString &key, const QString &symbol,
                                              const QString &label, std::function<void()> command)
{
    auto *button = new EditToolbarIconButton(symbol, label, panel);
    button->setObjectName(QStringLiteral("editToolbar_") + key);
    if (command)
        connect(button, &QAbstractButton::clicked, this, [command = std::move(command)] { command(); });
    m_buttons[panel].insert(label, button);
    return button;
}

// Passes no command because the click is left to the action binding; a command as well would make
// one click act twice. The callback turns the action's checked state into the button's highlight,
// so no refresher is registered.
EditToolbarIconButton *EditToolbar::addActionButton(QWidget *panel, const QString &key, const QString &symbol,
                                                    const QString &label, QAction *action)
{
    EditToolbarIconButton *button = addButton(panel, key, symbol, label, {});
    bindButtonToAction(button, action, [button](bool checked) { button->setActive(checked); });
    return button;
}

// The click only runs the command; the chip lights up when a later refresh asks `selected` again.
// `command` and `selected` are called unchecked and must not be empty, while an empty `enabled`
// means the chip stays enabled.
EditToolbarChip *EditToolbar::addChip(QWidget *panel, const QString &key, const QString &label,
                                      std::function<void()> command, std::function<bool()> selected,
                                      const QString &symbol, std::function<bool()> enabled)
{
    auto *chip = new EditToolbarChip(label, symbol, panel);
    chip->setObjectName(QStringLiteral("editToolbarChip_") + key);
    connect(chip, &QAbstractButton::clicked, this, [command = std::move(command)] { command(); });
    // The refresher keeps a bare pointer to the chip and is never removed, so a chip must not be
    // deleted before the toolbar.
    m_refreshers.append([chip, selected = std::move(selected), enabled = std::move(enabled)] {
        chip->setSelected(selected());
        chip->setEnabled(!enabled || enabled());
    });
    m_buttons[panel].insert(label, chip);
    return chip;
}

// Undo, redo and print stand outside the scrolling area and stay in reach when the window is
// narrow; only the add-page button and the tools scroll. The area has the row's only stretch
// factor and so takes the spare width.
QWidget *EditToolbar::buildNormalPanel()
{
    auto *panel = new QWidget;
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(20, 0, 12, 0);
    row->setSpacing(4);
    row->addWidget(header(panel));
    row->addSpacing(12);
    row->addWidget(divider(panel));
    row->addSpacing(8);
    PdfEditorActions *a = m_actions;
    row->addWidget(
        addActionButton(panel, QStringLiteral("undo"), QStringLiteral("undo"), QStringLiteral("Undo"), a->undo()));
    row->addWidget(
        addActionButton(panel, QStringLiteral("redo"), QStringLiteral("redo"), QStringLiteral("Redo"), a->redo()));
    QHBoxLayout *tools = nullptr;
    QScrollArea *scroller = scrollingRow(panel, &tools);
    QWidget *content = scroller->widget();
    // Made without a command because the click handler needs the button itself: the menu is given
    // the button's bottom-left corner in screen coordinates.
    EditToolbarIconButton *add =
        addButton(content, QStringLiteral("addPage"), QStringLiteral("note_add"), QStringLiteral("Add Page"), {});
    connect(add, &QAbstractButton::clicked, this,
            [this, add] { showEditAddPageMenu(add, add->mapToGlobal(QPoint(0, add->height()))); });
    // Add Page is no bound action, so its state is read here: disabled while pages are being
    // added, lit while its tool is the active one.
    m_refreshers.append([add, e = m_editor] {
        add->setEnabled(!e->isAddingPages());
        add->setActive(e->tools().activeTool() == EditToolbarTool::addPage);
    });
    tools->addWidget(add);
    // The tool row: one button per tool, as the tool table lists them.
    for (const PdfEditorToolRow &tool : pdfEditorToolRows())
        tools->addWidget(addActionButton(content, tool.key, tool.symbol, tool.label, a->tool(tool.tool)));
    tools->addStretch(1);
    // The tool row's buttons belong to the panel's list too.
    m_buttons[panel].insert(m_buttons.take(content));
    row->addWidget(scroller, 1);
    row->addWidget(
        addActionButton(panel, QStringLiteral("print"), QStringLiteral("print"), QStringLiteral("Print"), a->print()));
    return panel;
}

namespace {

// A panel whose controls sit centred after the header.
QHBoxLayout *centredPanel(QWidget *panel)
{
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(20, 0, 12, 0);
    row->setSpacing(6);
    row->addWidget(header(panel));
    row->addSpacing(12);
    row->addWidget(divider(panel));
    row->addStretch(1);
    return row;
}

} // namespace

// The two turns go through the shared actions, while Done calls the controller directly.
QWidget *EditToolbar::buildRotatePanel()
{
    auto *panel = new QWidget;
    QHBoxLayout *row = centredPanel(panel);
    PdfEditorController *e = m_editor;
    row->addWidget(addActionButton(panel, QStringLiteral("rotateLeft"), QStringLiteral("rotate_left"),
                                   QStringLiteral("Left Rotate"), m_actions->turnLeft()));
    row->addWidget(addActionButton(panel, QStringLiteral("rotateRight"), QStringLiteral("rotate_right"),
                                   QStringLiteral("Right Rotate"), m_actions->turnRight()));
    row->addWidget(addButton(panel, QStringLiteral("rotateDone"), QStringLiteral("check"), QStringLiteral("Done"),
                             [e] { e->exitRotateMode(); }));
    row->addStretch(1);
    return panel;
}

QWidget *EditToolbar::buildCropPanel()
{
    auto *panel = new QWidget;
    QHBoxLayout *row = centredPanel(panel);
    PdfEditorController *e = m_editor;
    // Resetting is a one-time command, not a choice, so its `selected` callback returns false and
    // the chip is never lit.
    EditToolbarChip *reset = addChip(
        panel, QStringLiteral("resetCrops"), QStringLiteral("Reset all"), [e] { e->resetAllCrops(); },
        [] { return false; }, QStringLiteral("restart_alt"));
    row->addWidget(reset);
    row->addSpacing(8);
    row->addWidget(smallLabel(QStringLiteral("Pages:"), panel));
    // This chip and the next read the same flag, one of them negated, so after a refresh exactly
    // one of the two is lit.
    row->addWidget(addChip(
        panel, QStringLiteral("cropAll"), QStringLiteral("All pages"), [e] { e->onCropApplyToAllPagesChanged(true); },
        [e] { return e->tools().cropApplyToAll(); }));
    row->addWidget(addChip(
        panel, QStringLiteral("cropCurrent"), QStringLiteral("Current page"),
        [e] { e->onCropApplyToAllPagesChanged(false); }, [e] { return !e->tools().cropApplyToAll(); }));
    row->addSpacing(8);
    row->addWidget(addButton(panel, QStringLiteral("cropDone"), QStringLiteral("check"), QStringLiteral("Done"),
                             [e] { e->finishCropMode(); }));
    row->addStretch(1);
    return panel;
}

QWidget *EditToolbar::buildFilterPanel()
{
    auto *panel = new QWidget;
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *top = new QWidget(panel);
    top->setFixedHeight(barHeight - 2);
    auto *row = new QHBoxLayout(top);
    row->setContentsMargins(20, 0, 12, 0);
    row->setSpacing(6);
    row->addWidget(header(top));
    row->addSpacing(12);
    row->addWidget(divider(top));
    row->addSpacing(8);
    row->addWidget(smallLabel(QStringLiteral("Pages:"), top));
    PdfEditorController *e = m_editor;
    row->addWidget(addChip(
        top, QStringLiteral("filterAll"), QStringLiteral("All pages"), [e] { e->onFilterApplyToAllPagesChanged(true); },
        [e] { return e->tools().filterApplyToAll(); }, QStringLiteral("layers")));
    row->addWidget(addChip(
        top, QStringLiteral("filterCurrent"), QStringLiteral("Current page"),
        [e] { e->onFilterApplyToAllPagesChanged(false); }, [e] { return !e->tools().filterApplyToAll(); },
        QStringLiteral("description")));
    row->addStretch(1);
    row->addWidget(addButton(top, QStringLiteral("filterDone"), QStringLiteral("check"), QStringLiteral("Done"),
                             [e] { e->exitFilterMode(); }));
    // The buttons were filed under the inner row, but `button()` searches by the stack's page, so
    // they are moved to the panel's entry.
    m_buttons[panel].insert(m_buttons.take(top));
    column->addWidget(top);
    auto *line = new QWidget(panel);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #EEEEEE;"));
    column->addWidget(line);
    // The screen puts the filter preview cards in.
    m_filterRowSlot = new QWidget(panel);
    m_filterRowSlot->setObjectName(QStringLiteral("editFilterRowSlot"));
    column->addWidget(m_filterRowSlot, 1);
    return panel;
}

QWidget *EditToolbar::buildSizePanel()
{
    auto *panel = new QWidget;
    QHBoxLayout *row = centredPanel(panel);
    QHBoxLayout *chips = nullptr;
    QScrollArea *scroller = scrollingRow(panel, &chips);
    PdfEditorController *e = m_editor;
    // The loop value is captured by copy, so each chip keeps its own size for both its command and
    // its check. The label also forms part of the object name.
    for (PdfEditorPageSize size : allPdfEditorPageSizes())
        chips->addWidget(addChip(
            scroller->widget(), QStringLiteral("size_") + label(size), label(size),
            [e, size] { e->onSizeSelected(size); }, [e, size] { return e->selectedSize() == size; }));
    chips->addSpacing(8);
    chips->addWidget(addButton(scroller->widget(), QStringLiteral("sizeDone"), QStringLiteral("check"),
                               QStringLiteral("Done"), [e] { e->exitSizeMode(); }));
    // Chips and Done were created inside the scrolling content; this files them under the panel,
    // where `button()` looks.
    m_buttons[panel].insert(m_buttons.take(scroller->widget()));
    // A Preferred width asks for no spare room, which stays with the two stretches that centre the
    // chips, yet it lets the area shrink and scroll when the window is narrow.
    scroller->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->addWidget(scroller);
    row->addStretch(1);
    return panel;
}

QWidget *EditToolbar::buildTextPanel()
{
    auto *panel = new QWidget;
    QHBoxLayout *row = centredPanel(panel);
    PdfEditorController *e = m_editor;
    row->addWidget(smallLabel(QStringLiteral("Size:"), panel));
    const QList<std::pair<PdfEditorTextFontSize, QString>> sizes = {
        {PdfEditorTextFontSize::small, QStringLiteral("Small")},
        {PdfEditorTextFontSize::medium, QStringLiteral("Medium")},
        {PdfEditorTextFontSize::large, QStringLiteral("Large")}};
    // `size = size` makes a real variable of the structured binding, which a C++17 lambda cannot
    // capture by name alone.
    for (const auto &[size, name] : sizes)
        row->addWidget(addChip(
            panel, QStringLiteral("text_") + name, name, [e, size = size] { e->onTextFontSizeSelected(size); },
            [e, size = size] { return e->tools().textFontSize() == size; }));
    row->addSpacing(6);
    row->addWidget(divider(panel));
    row->addSpacing(6);
    row->addWidget(addButton(panel, QStringLiteral("addText"), QStringLiteral("add"), QStringLiteral("Add text"),
                             [e] { e->onAddText(); }));
    EditToolbarIconButton *deleteText = addButton(panel, QStringLiteral("deleteText"), QStringLiteral("delete_outline"),
                                                  QStringLiteral("Delete"), [e] { e->onDeleteSelectedText(); });
    // Delete acts on the selected text, so it is enabled only while there is one; the
    // `selectionChanged` connection keeps this up to date.
    m_refreshers.append([deleteText, e] { deleteText->setEnabled(e->tools().selectedTextId().has_value()); });
    row->addWidget(deleteText);
    row->addWidget(addButton(panel, QStringLiteral("textDone"), QStringLiteral("check"), QStringLiteral("Done"),
                             [e] { e->exitTextMode(); }));
    row->addStretch(1);
    return panel;
}

QWidget *EditToolbar::buildSignPanel()
{
    auto *panel = new QWidget;
    QHBoxLayout *row = centredPanel(panel);
    PdfEditorController *e = m_editor;
    row->addWidget(addButton(panel, QStringLiteral("createSignature"), QStringLiteral("draw"), QStringLiteral("Create"),
                             [e] { e->createSignature(); }));
    EditToolbarIconButton *add = addButton(panel, QStringLiteral("addSignature"), QStringLiteral("add"),
                                           QStringLiteral("Add"), [e] { e->onAddSignature(); });
    EditToolbarIconButton *remove =
        addButton(panel, QStringLiteral("deleteSignature"), QStringLiteral("delete_outline"), QStringLiteral("Delete"),
                  [e] { e->onDeleteSelectedSignature(); });
    // Add needs a signature image to place and Delete a placed signature that is selected. Create
    // and Done have no such condition and stay enabled.
    m_refreshers.append([add, remove, e] {
        add->setEnabled(e->tools().hasSignatureImage());
        remove->setEnabled(e->tools().selectedSignatureId().has_value());
    });
    row->addWidget(add);
    row->addWidget(remove);
    row->addWidget(addButton(panel, QStringLiteral("signDone"), QStringLiteral("check"), QStringLiteral("Done"),
                             [e] { e->exitSignMode(); }));
    row->addStretch(1);
    return panel;
}

// Looks the shown page up in reverse and returns the plain name, such as "crop", without the
// prefix used in the object name.
QString EditToolbar::currentPanel() const
{
    return m_panelByName.key(m_panels->currentWidget());
}

// Searches the shown panel only, so "Done" or "Delete" gives the button of the current mode. A
// label that panel does not have gives null.
QAbstractButton *EditToolbar::button(const QString &label) const
{
    return m_buttons.value(m_panels->currentWidget()).value(label);
}

// Runs after every connected signal and rebuilds the whole state instead of tracking what changed.
// With no row for the active tool the normal panel is shown.
void EditToolbar::refresh()
{
    const PdfEditorController &e = *m_editor;
    const PdfEditorToolRow *tool = pdfEditorToolRow(e.tools().activeTool());
    m_panels->setCurrentWidget(m_panelByName.value(tool ? tool->key : QStringLiteral("normal")));
    // The height is fixed anew each time, so leaving filter mode shrinks the bar back to
    // `barHeight`.
    setFixedHeight(e.tools().filterMode() ? filterBarHeight : barHeight);

    // Refreshers of hidden panels run too, so a panel is already right when it comes up. They
    // should only read the controller: changing it from here could emit a signal that leads
    // straight back into this method. `std::as_const` keeps the loop from detaching the shared
    // list.
    for (const std::function<void()> &refresher : std::as_const(m_refreshers))
        refresher();
}
