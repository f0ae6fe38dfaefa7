/*
 * Lets the user draw, type or upload a signature and hands it back as a picture. The three tabs
 * share one dialog: refresh() derives visibility and enabled states from the current tab, the pad
 * and m_saving, while refreshPreview() redraws the typed sample. "Create" runs save(), which gets
 * the picture for the open tab from currentSignature(), stores it in m_result and accepts.
 * askForSignature() shows the dialog, waits for it to finish and reads that result. The work is
 * done in coroutines, so code that touches the dialog after an await first checks that it still
 * exists.
 */
#include "pages/edit_page/edit_signature_dialog.h"

#include "core/app_messages.h"
#include "services/conversion/file_picking.h"
#include "services/pdf_editor/pdf_editor_image_codec.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>

#include <functional>
#include <memory>

namespace {
const QColor brandRed(0xFFED1B24);
const QString noSignature = QStringLiteral("Create a signature first.");
} // namespace

// The pad the user draws on: strokes in its own logical pixels, with undo
// and redo of whole strokes.
class SignaturePad : public QWidget
{
public:
    explicit SignaturePad(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("signaturePad"));
        setAccessibleName(QStringLiteral("Signature drawing pad"));
        setFixedHeight(200);
        // The width left in the dialog: 520 less the two 24 px side margins.
        setMinimumWidth(472);
        setCursor(Qt::CrossCursor);
    }

    // Called after every change to the strokes; may be left empty. The dialog uses it to update
    // the tool buttons.
    std::function<void()> onChanged;
    // Copied into a stroke when it begins, so a new colour leaves earlier strokes as they are.
    QColor color = Qt::black;

    const QList<SignatureStroke> &strokes() const { return m_strokes; }
    bool canUndo() const { return !m_strokes.isEmpty(); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    // Moves the newest stroke to the redo list. Drawing stops too: if the mouse button is still
    // down, further moves would otherwise extend the stroke before it.
    void undo()
    {
        if (m_strokes.isEmpty())
            return;
        m_redo.append(m_strokes.takeLast());
        m_drawing = false;
        changed();
    }
    // Brings back the stroke undone last. No stroke can be in progress here, since a press empties
    // the redo list and undo() ends drawing.
    void redo()
    {
        if (m_redo.isEmpty())
            return;
        m_strokes.append(m_redo.takeLast());
        changed();
    }
    // Drops the redo list as well, so a cleared drawing cannot be brought back.
    void clear()
    {
        m_strokes.clear();
        m_redo.clear();
        m_drawing = false;
        changed();
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        // A stroke starts with a single point, so a click without a move is kept as a stroke too.
        m_strokes.append({{event->position()}, color});
        // A new stroke replaces what was undone; redoing old strokes after it would mix up their
        // order.
        m_redo.clear();
        m_drawing = true;
        changed();
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!m_drawing || m_strokes.isEmpty())
            return;
        // Qt keeps sending moves to the pad while the button is held, so points may lie outside
        // its rectangle; the clip in paintEvent() hides them on screen.
        m_strokes.last().points.append(event->position());
        changed();
    }
    void mouseReleaseEvent(QMouseEvent *) override { m_drawing = false; }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), 8, 8);
        painter.fillPath(box, Qt::white);
        // Set after the white fill so that the line and the strokes stay within the rounded
        // corners.
        painter.setClipPath(box);
        painter.setPen(QPen(brandRed, 2.0));
        // The writing line, at y 176 on the 200 px pad. It is only painted here and is not among
        // the strokes handed to the raster.
        painter.drawLine(QPointF(16, height() - 24), QPointF(width() - 16, height() - 24));
        EditSignatureRaster::drawStrokes(painter, m_strokes);
    }

private:
    void changed()
    {
        update();
        if (onChanged)
            onChanged();
    }

    // Oldest first, which is also the order they are handed to drawStrokes().
    QList<SignatureStroke> m_strokes;
    // Undone strokes, the one to redo next at the end.
    QList<SignatureStroke> m_redo;
    bool m_drawing = false;
};

// The position in this list is also the button id in the colour row and the index into colorNames,
// so both lists must keep the same order and length. The first colour is the one checked at the
// start.
const QList<QColor> &EditSignatureDialog::colors()
{
    static const QList<QColor> list{QColor(0xFF000000), QColor(0xFFFFFFFF), QColor(0xFFBDBDBD), QColor(0xFFED1B24),
                                    QColor(0xFF8BC34A), QColor(0xFF2196F3), QColor(0xFFE040FB)};
    return list;
}

static const QStringList colorNames{QStringLiteral("Black"), QStringLiteral("White"), QStringLiteral("Grey"),
                                    QStringLiteral("Red"),   QStringLiteral("Green"), QStringLiteral("Blue"),
                                    QStringLiteral("Purple")};

// Builds the widgets from top to bottom. refresh() uses members from several of the build
// functions, so it may run only once all of them have returned.
EditSignatureDialog::EditSignatureDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("editSignatureDialog"));
    setWindowTitle(QStringLiteral("Add Signature"));
    setModal(true);
    setFixedWidth(520);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->addWidget(buildHeader());

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("signatureTabs"));
    m_tabs->setAccessibleName(QStringLiteral("Signature kind"));
    m_tabs->setExpanding(true);
    m_tabs->addTab(QStringLiteral("Draw"));
    m_tabs->addTab(QStringLiteral("Type"));
    m_tabs->addTab(QStringLiteral("Image"));
    layout->addWidget(m_tabs);
    // Sits above the stacked pages because drawing and typing share it; refresh() hides it on the
    // image tab.
    layout->addWidget(buildColorRow());

    m_pages = new QStackedWidget(this);
    // The pages go in the order of the tabs, as setTab() uses the tab index as the page index.
    m_pages->addWidget(buildDrawTab());
    m_pages->addWidget(buildTypeTab());
    m_pages->addWidget(buildImageTab());
    layout->addWidget(m_pages);
    layout->addWidget(buildActions());
    // Connected last: adding the first tab already emits currentChanged, when the pages that
    // setTab() needs did not exist yet.
    connect(m_tabs, &QTabBar::currentChanged, this, &EditSignatureDialog::setTab);
    refresh();
}

QWidget *EditSignatureDialog::buildHeader()
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(QStringLiteral("Add Signature"), header);
    QFont font = title->font();
    font.setPixelSize(20);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    row->addWidget(title, 1);
    auto *close = new QToolButton(header);
    close->setObjectName(QStringLiteral("signatureClose"));
    close->setText(QStringLiteral("✕"));
    close->setAccessibleName(QStringLiteral("Close"));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    row->addWidget(close);
    return header;
}

// One round button per colour. The button group is exclusive by default, so checking one unchecks
// the others.
QWidget *EditSignatureDialog::buildColorRow()
{
    m_colorRow = new QWidget(this);
    auto *row = new QHBoxLayout(m_colorRow);
    row->setContentsMargins(0, 4, 0, 4);
    m_colorButtons = new QButtonGroup(m_colorRow);
    for (qsizetype i = 0; i < colors().size(); ++i) {
        const QColor color = colors().at(i);
        auto *button = new QToolButton(m_colorRow);
        button->setObjectName(QStringLiteral("signatureColor%1").arg(i));
        button->setAccessibleName(QStringLiteral("%1 ink").arg(colorNames.at(i)));
        button->setToolTip(colorNames.at(i));
        button->setCheckable(true);
        button->setChecked(i == 0);
        button->setFixedSize(28, 28);
        // Unselected white keeps a thin grey border so that it stays visible.
        button->setStyleSheet(
            QStringLiteral("QToolButton { background: %1; border-radius: 14px; border: 1px solid %2; }"
                           "QToolButton:checked { border: 3px solid %3; }")
                .arg(color.name(), color == Qt::white ? QStringLiteral("#BDBDBD") : color.name(), brandRed.name()));
        // The id is the colour's index, which the click handler below uses to look it up.
        m_colorButtons->addButton(button, int(i));
        row->addWidget(button);
    }
    row->addStretch(1);
    // The pad applies the colour to strokes begun from now on, while the typed preview changes at
    // once. m_pad is created after this row, which is fine because the handler runs only on a
    // click.
    connect(m_colorButtons, &QButtonGroup::idClicked, this, [this](int id) {
        m_color = colors().at(id);
        m_pad->color = m_color;
        refreshPreview();
    });
    return m_colorRow;
}

QWidget *EditSignatureDialog::buildDrawTab()
{
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    m_pad = new SignaturePad(page);
    // The pad is a child of the dialog and goes away with it, so the captured pointer stays valid
    // for as long as the pad can call this.
    m_pad->onChanged = [this] { refresh(); };
    column->addWidget(m_pad);
    m_drawTools = new QWidget(page);
    auto *tools = new QHBoxLayout(m_drawTools);
    tools->setContentsMargins(0, 0, 0, 0);
    m_undo = new QPushButton(QStringLiteral("Undo"), m_drawTools);
    m_undo->setObjectName(QStringLiteral("signatureUndo"));
    m_undo->setAccessibleName(QStringLiteral("Undo stroke"));
    m_redo = new QPushButton(QStringLiteral("Redo"), m_drawTools);
    m_redo->setObjectName(QStringLiteral("signatureRedo"));
    m_redo->setAccessibleName(QStringLiteral("Redo stroke"));
    m_clear = new QPushButton(QStringLiteral("Clear"), m_drawTools);
    m_clear->setObjectName(QStringLiteral("signatureClear"));
    m_clear->setAccessibleName(QStringLiteral("Clear drawing"));
    tools->addWidget(m_undo);
    tools->addWidget(m_redo);
    tools->addStretch(1);
    tools->addWidget(m_clear);
    column->addWidget(m_drawTools);
    connect(m_undo, &QPushButton::clicked, this, [this] { m_pad->undo(); });
    connect(m_redo, &QPushButton::clicked, this, [this] { m_pad->redo(); });
    connect(m_clear, &QPushButton::clicked, this, [this] { m_pad->clear(); });
    return page;
}

// Builds the name field, the style chooser and the preview. Row i of the chooser stands for
// m_faces[i]; refreshPreview() and currentSignature() rely on that, so rows and faces must be
// added together.
QWidget *EditSignatureDialog::buildTypeTab()
{
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new QLabel(QStringLiteral("Type In Your electronic Signature."), page));
    auto *row = new QHBoxLayout;
    m_name = new QLineEdit(page);
    m_name->setObjectName(QStringLiteral("signatureName"));
    m_name->setAccessibleName(QStringLiteral("Your name"));
    m_name->setPlaceholderText(QStringLiteral("Type your name"));
    row->addWidget(m_name, 1);
    m_fontChooser = new QComboBox(page);
    m_fontChooser->setObjectName(QStringLiteral("signatureFont"));
    m_fontChooser->setAccessibleName(QStringLiteral("Handwriting style"));
    m_fontChooser->setMinimumWidth(200);
    // Kept as a member because the chooser's index is looked up in it later. It must not be empty,
    // since both users call at() with at least 0.
    m_faces = availableSignatureFonts();
    if (m_faces.isEmpty())
        m_faces = {signatureFonts().constFirst()}; // a name can still be typed
    for (const SignatureFont &face : std::as_const(m_faces)) {
        // The text stays empty here because refreshPreview() writes the typed name into every row.
        m_fontChooser->addItem(QString());
        m_fontChooser->setItemData(m_fontChooser->count() - 1, face.font(22), Qt::FontRole);
        // All rows show the same text and differ only in font, so the family name is what tells
        // them apart for a screen reader.
        m_fontChooser->setItemData(m_fontChooser->count() - 1, face.family, Qt::AccessibleTextRole);
    }
    row->addWidget(m_fontChooser);
    column->addLayout(row);
    m_preview = new QLabel(page);
    m_preview->setObjectName(QStringLiteral("signaturePreview"));
    m_preview->setAccessibleName(QStringLiteral("Signature preview"));
    m_preview->setFixedHeight(160);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setWordWrap(true);
    m_preview->setStyleSheet(QStringLiteral("QLabel { background: white; border-radius: 8px;"
                                            " border-bottom: 2px solid %1; }")
                                 .arg(brandRed.name()));
    column->addWidget(m_preview);
    // These come after the rows were added, because the first addItem() changes the current index
    // and refreshPreview() needs m_preview.
    connect(m_name, &QLineEdit::textChanged, this, &EditSignatureDialog::refreshPreview);
    connect(m_fontChooser, &QComboBox::currentIndexChanged, this, &EditSignatureDialog::refreshPreview);
    return page;
}

QWidget *EditSignatureDialog::buildImageTab()
{
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    auto *note = new QLabel(QStringLiteral("Upload Image to be used as your electronic signature"), page);
    note->setWordWrap(true);
    row->addWidget(note, 1);
    auto *upload = new QPushButton(QStringLiteral("Upload"), page);
    upload->setObjectName(QStringLiteral("signatureUpload"));
    upload->setAccessibleName(QStringLiteral("Upload signature image"));
    row->addWidget(upload);
    column->addLayout(row);
    m_imagePreview = new QLabel(QStringLiteral("PNG or JPG image"), page);
    m_imagePreview->setObjectName(QStringLiteral("signatureImagePreview"));
    m_imagePreview->setAccessibleName(QStringLiteral("Signature image"));
    m_imagePreview->setFixedHeight(200);
    m_imagePreview->setAlignment(Qt::AlignCenter);
    m_imagePreview->setStyleSheet(QStringLiteral("QLabel { background: white; border-radius: 8px;"
                                                 " border-bottom: 2px solid %1; color: #757575; }")
                                      .arg(brandRed.name()));
    column->addWidget(m_imagePreview);
    // The returned task is dropped: a QCoro task starts at once and carries on without its handle.
    connect(upload, &QPushButton::clicked, this, [this] { pickImage(); });
    return page;
}

QWidget *EditSignatureDialog::buildActions()
{
    auto *actions = new QWidget(this);
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 8, 0, 0);
    auto *note = new QLabel(
        QStringLiteral("Please Note that we don't guarantee the legal Effect of your electronic Signature"), actions);
    note->setWordWrap(true);
    row->addWidget(note, 1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), actions);
    cancel->setObjectName(QStringLiteral("signatureCancel"));
    cancel->setAccessibleName(QStringLiteral("Cancel"));
    m_create = new QPushButton(QStringLiteral("Create"), actions);
    m_create->setObjectName(QStringLiteral("signatureCreate"));
    m_create->setAccessibleName(QStringLiteral("Create signature"));
    // Enter then presses "Create" unless another push button has the focus.
    m_create->setDefault(true);
    row->addWidget(cancel);
    row->addWidget(m_create);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_create, &QPushButton::clicked, this, [this] { save(); });
    return actions;
}

// Follows the tab bar; the index is valid for both because tabs and pages were added in the same
// order.
void EditSignatureDialog::setTab(int index)
{
    m_pages->setCurrentIndex(index);
    refresh();
}

// Sets every state from scratch, so it can be called after any change and as often as needed. The
// tab constants are compared with the tab bar's index and must match the order in which the tabs
// were added.
void EditSignatureDialog::refresh()
{
    const int tab = m_tabs->currentIndex();
    m_colorRow->setVisible(tab != image);
    m_drawTools->setVisible(tab == draw);
    m_undo->setEnabled(m_pad->canUndo());
    // Follows canUndo(), so "Clear" is off once every stroke has been undone, even if some could
    // be redone.
    m_clear->setEnabled(m_pad->canUndo());
    m_redo->setEnabled(m_pad->canRedo());
    // Stays enabled without a signature; save() then tells the user what is missing.
    m_create->setEnabled(!m_saving);
    m_create->setText(m_saving ? QStringLiteral("…") : QStringLiteral("Create"));
}

// Shows the trimmed name in the chosen face and colour, both in the preview and in the chooser.
void EditSignatureDialog::refreshPreview()
{
    const QString name = m_name->text().trimmed();
    // An index of -1, meaning no selection, falls back to the first face.
    const SignatureFont &face = m_faces.at(std::max(0, m_fontChooser->currentIndex()));
    // Changing a row's text leaves the current index alone, so this does not trigger
    // refreshPreview() again.
    for (int i = 0; i < m_fontChooser->count(); ++i)
        m_fontChooser->setItemText(i, name.isEmpty() ? QStringLiteral("Signature") : name);
    // The folded chooser shows its sample in the chosen face too.
    m_fontChooser->setFont(face.font(18));
    m_preview->setFont(face.font(36));
    QPalette palette = m_preview->palette();
    palette.setColor(QPalette::WindowText, m_color);
    m_preview->setPalette(palette);
    // At most two lines, then an ellipsis.
    const QFontMetrics metrics(m_preview->font());
    // Leaves 32 px for margins: a 472 px label gives 440, and the name is cut at 880, the length
    // of two such lines. The lower bound of 1 covers a label that is still narrower than the
    // margins.
    const int width = std::max(1, m_preview->width() - 32);
    m_preview->setText(metrics.elidedText(name, Qt::ElideRight, width * 2));
}

// Lets the user pick a file, converts it and shows it. m_uploaded changes only after the
// conversion succeeded, so a cancelled or failed attempt keeps the earlier picture.
QCoro::Task<> EditSignatureDialog::pickImage()
{
    // The dialog can be destroyed during either await. The guard then turns null, and no member
    // may be touched.
    QPointer<EditSignatureDialog> guard = this;
    try {
        auto picking = pickSingleFile(FilePickKind::image);
        const std::optional<PickedFile> file = co_await std::move(picking);
        // No file means that the picking ended without a choice, which is not an error and shows
        // no message.
        if (!guard || !file)
            co_return;
        auto loading = EditSignatureRaster::fromImageBytes(file->bytes.value_or(QByteArray()));
        const PdfEditorSignatureImage picture = co_await std::move(loading);
        if (!guard)
            co_return;
        m_uploaded = picture;
        const QPixmap pixmap = QPixmap::fromImage(QImage::fromData(picture.bytes, "PNG"));
        // Scaled to fit with 16 px to spare each way, so at most 184 px high in the 200 px label.
        // The stored picture keeps its own size.
        m_imagePreview->setPixmap(
            pixmap.scaled(m_imagePreview->size() - QSize(16, 16), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } catch (const std::exception &) {
        // The message belongs to the dialog, so nothing is shown once it is gone.
        if (guard)
            AppMessages::showError(QStringLiteral("Could not load the image. Try another file."));
    }
}

// Makes the picture for the open tab only; what the other tabs hold is ignored. An empty result
// means that there is no signature, and exceptions pass on to save().
QCoro::Task<std::optional<PdfEditorSignatureImage>> EditSignatureDialog::currentSignature()
{
    switch (m_tabs->currentIndex()) {
    case draw: {
        // The strokes are in the pad's logical pixels, so its size goes along as their frame.
        // After the await only the local result is used, so no guard is needed here.
        auto task = EditSignatureRaster::fromStrokes(m_pad->strokes(), QSizeF(m_pad->size()));
        std::optional<PdfEditorSignatureImage> drawn = co_await std::move(task);
        co_return drawn;
    }
    case type: {
        const SignatureFont &face = m_faces.at(std::max(0, m_fontChooser->currentIndex()));
        // Uses the raster's own font size, not the 36 px of the preview, so the preview's size has
        // no effect on the result.
        auto task =
            EditSignatureRaster::fromText(m_name->text(), face.font(EditSignatureRaster::typedFontPixels), m_color);
        std::optional<PdfEditorSignatureImage> typed = co_await std::move(task);
        co_return typed;
    }
    default:
        // The image tab has nothing left to render, as pickImage() has already converted the
        // upload.
        co_return std::optional<PdfEditorSignatureImage>(m_uploaded);
    }
}

// Runs one attempt at a time, and closes the dialog only when it has a signature.
QCoro::Task<> EditSignatureDialog::save()
{
    // A second call while a raster is under way ends here, whatever state the button is in.
    if (m_saving)
        co_return;
    QPointer<EditSignatureDialog> guard = this;
    m_saving = true;
    // Disables "Create" and shows the ellipsis while waiting; each way out with the dialog still
    // alive resets m_saving and refreshes again.
    refresh();
    std::optional<PdfEditorSignatureImage> signature;
    try {
        auto task = currentSignature();
        signature = co_await std::move(task);
    } catch (const std::exception &) {
        // A failed raster keeps the dialog open, "Create" enabled again.
        if (guard) {
            m_saving = false;
            refresh();
        }
        co_return;
    }
    // Has to come before any member is used, since the dialog may have been closed and destroyed
    // during the await.
    if (!guard)
        co_return;
    m_saving = false;
    refresh();
    // The user has not drawn, typed or uploaded anything usable: the dialog stays open so that
    // they can go on.
    if (!signature) {
        AppMessages::showError(noSignature);
        co_return;
    }
    // Must be set before accept(), which emits finished and so wakes askForSignature() to read it.
    m_result = signature;
    accept();
}

// Resolves once the dialog is closed. Cancel and the close button go through reject(), which
// stores no signature.
QCoro::Task<std::optional<PdfEditorSignatureImage>> askForSignature(QWidget *parent)
{
    // Parentless and owned here, so nothing else destroys it while awaited.
    auto dialog = std::make_unique<EditSignatureDialog>();
    dialog->setWindowModality(Qt::ApplicationModal);
    if (parent) {
        // Gives the dialog its final size first; without that, rect().center() would be that of a
        // size it does not keep.
        dialog->adjustSize();
        dialog->move(parent->window()->geometry().center() - dialog->rect().center());
    }
    // Returns at once without a nested event loop; the wait is the co_await below. The parent is
    // not used after this point, so it may go away meanwhile.
    dialog->open();
    co_await qCoro(dialog.get(), &QDialog::finished);
    // The picture stored by save(), not the accepted or rejected code of QDialog. It is copied out
    // before the dialog is given up.
    std::optional<PdfEditorSignatureImage> result = dialog->result();
    // This can run while the dialog is still emitting finished, so deleting it directly would
    // destroy the sender under its own signal. release() stops the unique_ptr from deleting it as
    // well.
    dialog.release()->deleteLater();
    co_return result;
}
