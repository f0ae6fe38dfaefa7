/*
 * Builds the editor's side panel, from the quality choice down to the save button, which paints
 * itself. Clicks go to the controller, and the panel's own handlers drop them while a save runs.
 * The controller's three change signals all lead to refresh, which reads the state anew and writes
 * it into the widgets, so the controller stays the one source of what is shown. The history list
 * is the exception: it works directly on the controller's undo stack.
 */
#include "pages/edit_page/settings/edit_settings_panel.h"

#include "components/app_message_bar.h"
#include "controllers/pdf_editor_actions.h"
#include "controllers/pdf_editor_controller.h"
#include "core/app_colors.h"
#include "pages/edit_page/edit_action_binding.h"
#include "pages/edit_page/settings/busy_spinner.h"
#include "pages/edit_page/settings/quality_card.h"
#include "util/ui_style.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QToolButton>
#include <QUndoView>
#include <QVBoxLayout>

namespace {

constexpr int saveIconSize = 18;
constexpr int saveIconGap = 8;
// Used both to build the spinner and to centre it, so the two stay in step.
constexpr int spinnerSize = 20;

} // namespace

SaveChangesButton::SaveChangesButton(QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("saveChangesButton"));
    setText(QStringLiteral("Save changes"));
    setFont(UiStyle::font(15, 600));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A child of the button, so it is drawn above whatever paintEvent paints. It is hidden
    // explicitly because a child would otherwise appear together with its parent.
    m_spinner = new BusySpinner(spinnerSize, Qt::white, this);
    m_spinner->hide();
}

void SaveChangesButton::setSaving(bool saving)
{
    // refresh calls this on every controller signal, so an unchanged value returns before it
    // causes a repaint.
    if (saving == m_saving)
        return;
    m_saving = saving;
    m_spinner->setVisible(saving);
    update();
}

QSize SaveChangesButton::sizeHint() const
{
    return QSize(240, 48);
}

void SaveChangesButton::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    // Centres the spinner by hand, as the button has no layout. At 240 by 48 it lands at (110,
    // 14).
    m_spinner->move((width() - spinnerSize) / 2, (height() - spinnerSize) / 2);
}

void SaveChangesButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so it fades the background, icon and label alike. The spinner
    // is a widget of its own and is not affected.
    if (!isEnabled())
        painter.setOpacity(0.55);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(isDown() ? 0xFFD0161F : AppColors::brandRed));
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
    // While saving, the coloured background alone is painted, and the spinner takes the place of
    // the icon and label.
    if (m_saving)
        return;
    const QFontMetrics metrics(font());
    // Icon, gap and label are centred as one block. With a label 100 pixels wide in a 240 pixel
    // button, the block is 18 + 8 + 100 = 126 wide, the icon starts at 57 and the text at 83.
    const int contentWidth = saveIconSize + saveIconGap + metrics.horizontalAdvance(text());
    const int left = (width() - contentWidth) / 2;
    painter.drawPixmap(QPoint(left, (height() - saveIconSize) / 2),
                       UiStyle::symbolPixmap(QStringLiteral("save"), saveIconSize, Qt::white, devicePixelRatioF()));
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(QRect(left + saveIconSize + saveIconGap, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter,
                     text());
}

// The controller must not be null: its undo stack and signals are used right here. The actions may
// be null, in which case the save button calls the controller itself.
EditSettingsPanel::EditSettingsPanel(PdfEditorController *controller, PdfEditorActions *actions, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("editSettingsPanel"));
    setFixedWidth(panelWidth);
    // A plain child widget does not fill its own background. This flag makes it do so with the
    // palette's Window colour, so the white set below depends on it.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 24, 20, 24);
    column->setSpacing(0);

    auto *heading = new QLabel(QStringLiteral("Quality"), this);
    heading->setObjectName(QStringLiteral("qualityHeading"));
    heading->setFont(UiStyle::font(18, 700));
    heading->setStyleSheet(QStringLiteral("color: #1B1B1B;"));
    column->addWidget(heading);
    column->addSpacing(6);

    // Saved pages keep their own content; the quality only matters where a
    // page has to become a picture.
    m_description = new QLabel(QStringLiteral("Pages keep their text and drawings. Quality sets the sharpness of pages "
                                              "saved as pictures: filtered pages, or every page when flattened."),
                               this);
    m_description->setObjectName(QStringLiteral("qualityDescription"));
    m_description->setWordWrap(true);
    m_description->setFont(UiStyle::font(12));
    m_description->setStyleSheet(QStringLiteral("color: #6B6B6B;"));
    column->addWidget(m_description);
    column->addSpacing(14);

    // The cards are appended in the order of choices(), and refresh pairs card i with choice i.
    // Adding or reordering cards elsewhere would mark the wrong one as selected.
    for (const QualityCard::Choice &choice : QualityCard::choices()) {
        auto *card = new QualityCard(choice.title, choice.subtitle, false, this);
        // Copied so that the handler holds the value itself and not a reference to the loop's
        // element.
        const PdfEditorExportQuality quality = choice.quality;
        connect(card, &QAbstractButton::clicked, this, [this, quality] {
            // The handler sets no selection on the card; refresh does that from the controller's
            // exportQuality().
            if (m_controller && !m_controller->isSaving())
                m_controller->setExportQuality(quality);
        });
        m_cards.append(card);
        column->addWidget(card);
        column->addSpacing(10);
    }
    column->addSpacing(4);
    m_flatten = new QCheckBox(QStringLiteral("Flatten pages"), this);
    m_flatten->setObjectName(QStringLiteral("flattenPagesBox"));
    m_flatten->setFont(UiStyle::font(14, 600));
    m_flatten->setToolTip(
        QStringLiteral("Save every page as a picture, so that its text cannot be copied or changed."));
    m_flatten->setCursor(Qt::PointingHandCursor);
    // toggled fires on changes made from code as well as on clicks, which is why refresh blocks
    // the signal while it sets the box.
    connect(m_flatten, &QCheckBox::toggled, this, [this](bool on) {
        if (m_controller && !m_controller->isSaving())
            m_controller->setFlattenPages(on);
    });
    column->addWidget(m_flatten);
    column->addSpacing(10);

    auto *historyHeading = new QLabel(QStringLiteral("History"), this);
    historyHeading->setObjectName(QStringLiteral("historyHeading"));
    historyHeading->setFont(UiStyle::font(18, 700));
    historyHeading->setStyleSheet(QStringLiteral("color: #1B1B1B;"));
    column->addWidget(historyHeading);
    column->addSpacing(10);
    // The stack's own view: its rows are the steps, the first the document
    // as opened; a click sets the stack there (undoing or redoing on the way).
    m_history = new QUndoView(controller->undoStack(), this);
    m_history->setObjectName(QStringLiteral("editHistoryView"));
    m_history->setEmptyLabel(QStringLiteral("Opened"));
    m_history->setFont(UiStyle::font(13, 500));
    // Clicking a step leaves the keyboard focus where it was.
    m_history->setFocusPolicy(Qt::NoFocus);
    m_history->setFrameShape(QFrame::NoFrame);
    m_history->setStyleSheet(QStringLiteral("QListView { background: #F7F7F7; border-radius: 8px; padding: 4px; }"
                                            "QListView::item { padding: 5px 6px; color: #333333; }"
                                            "QListView::item:selected { background: rgba(237, 27, 36, 28);"
                                            " color: #B0121A; border-radius: 6px; }"));
    // The one item in the column with a stretch: it takes the spare height and keeps the name row
    // and the save button at the bottom.
    column->addWidget(m_history, 1);
    column->addSpacing(16);

    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("displayNameLabel"));
    m_name->setFont(UiStyle::font(14, 600));
    m_name->setStyleSheet(QStringLiteral("color: #1B1B1B;"));
    // Ignored makes the layout disregard the text's own width, so a long name cannot push the mark
    // and the rename button aside. The label takes the width left over, and refreshName shortens
    // the name to fit it.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    nameRow->addWidget(m_name, 1);
    m_modified = new QLabel(QStringLiteral("●"), this);
    m_modified->setObjectName(QStringLiteral("unsavedChangesMark"));
    m_modified->setToolTip(QStringLiteral("Unsaved changes"));
    m_modified->setFont(UiStyle::font(12, 700));
    m_modified->setStyleSheet(QStringLiteral("color: #ED1B24;"));
    nameRow->addWidget(m_modified);
    m_renameButton = new QToolButton(this);
    m_renameButton->setObjectName(QStringLiteral("renameFileButton"));
    m_renameButton->setToolTip(QStringLiteral("Rename file"));
    m_renameButton->setAutoRaise(true);
    m_renameButton->setCursor(Qt::PointingHandCursor);
    m_renameButton->setIconSize(QSize(20, 20));
    m_renameButton->setIcon(QIcon(
        UiStyle::symbolPixmap(QStringLiteral("edit"), 20, QColor::fromRgba(AppColors::greyText), devicePixelRatioF())));
    connect(m_renameButton, &QToolButton::clicked, this, [this] {
        if (m_controller && !m_controller->isSaving())
            m_controller->renameDocument();
    });
    nameRow->addWidget(m_renameButton);
    column->addLayout(nameRow);
    column->addSpacing(12);

    m_save = new SaveChangesButton(this);
    AppMessageBar::keepClear(m_save);
    // One route or the other, never both, so a click does not ask for two saves.
    if (actions) {
        bindButtonToAction(m_save, actions->save());
    } else {
        connect(m_save, &QAbstractButton::clicked, this, [this] {
            if (m_controller && !m_controller->isSaving())
                m_controller->savePdf();
        });
    }
    column->addWidget(m_save);

    connect(controller, &PdfEditorController::outputChanged, this, &EditSettingsPanel::refresh);
    connect(controller, &PdfEditorController::busyChanged, this, &EditSettingsPanel::refresh);
    connect(controller, &PdfEditorController::historyChanged, this, &EditSettingsPanel::refresh);
    // Fills in the starting state, as the signals report just later changes. It has to come after
    // all the widgets are created, because refresh uses them without null checks.
    refresh();
}

void EditSettingsPanel::refresh()
{
    if (!m_controller)
        return;
    const bool saving = m_controller->isSaving();
    for (int i = 0; i < m_cards.size(); ++i) {
        m_cards[i]->setSelected(QualityCard::choices().at(i).quality == m_controller->exportQuality());
        m_cards[i]->setEnabled(!saving);
    }
    {
        // Without the blocker, setChecked would emit toggled and send the value straight back to
        // the controller. The braces end the blocking as soon as the box is set.
        const QSignalBlocker quiet(m_flatten);
        m_flatten->setChecked(m_controller->flattenPages());
    }
    m_flatten->setEnabled(!saving);
    m_renameButton->setEnabled(!saving);
    m_save->setSaving(saving);
    // Separate from the saving state: when canSave() is false with no save running, the button is
    // faded but keeps its icon and label.
    m_save->setEnabled(m_controller->canSave());
    m_modified->setVisible(m_controller->isModified());
    // Steps are taken back and forth with the commands' own rules.
    m_history->setEnabled(!m_controller->isBusy() && !m_controller->isFileDialogOpen());
    refreshName();
}

void EditSettingsPanel::refreshName()
{
    if (!m_controller)
        return;
    const QString name = m_controller->displayName();
    // The tooltip carries the full name, since the label may show it cut off with an ellipsis.
    m_name->setToolTip(name);
    m_name->setText(QFontMetrics(m_name->font()).elidedText(name, Qt::ElideRight, std::max(0, m_name->width())));
}

void EditSettingsPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The cut depends on the label's width, so the name is shortened afresh from the full one. A
    // wider label can show more of it again.
    refreshName();
}
