/*
 * Builds the workspace of one local PDF tool: the file list, a password prompt, the tool's
 * options, the run row and the result row. The controls hold little state of their own. What the
 * user does is passed to the session, whose changed signal calls refresh(), and that writes the
 * session's state back into the controls. Because some of those writes fire the same signals as a
 * user's edit, m_refreshing marks them so that handlers don't send them back. Adding files, saving
 * and opening the editor leave through the callbacks in m_actions.
 */
#include "pages/pdf_local_tools/pdf_local_tool_panel.h"

#include "components/custom_button.h"
#include "core/app_colors.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Each list row carries its file's key under this role. Rows are matched to session files by key,
// since a drag changes a row's position at once while the session still has the old order.
constexpr int keyRole = Qt::UserRole + 1;

QString runLabel(PdfLocalTool tool)
{
    switch (tool) {
    case PdfLocalTool::merge:
        return QStringLiteral("Merge PDF");
    case PdfLocalTool::split:
        return QStringLiteral("Split PDF");
    case PdfLocalTool::compress:
        return QStringLiteral("Compress PDF");
    case PdfLocalTool::protect:
        return QStringLiteral("Protect PDF");
    case PdfLocalTool::unlock:
        return QStringLiteral("Unlock PDF");
    }
    // Reached only by a value outside the enum. Having no default case lets the compiler warn when
    // a new tool has no label.
    return {};
}

// Gives the two lines of a list row, the name and below it the state, such as "a.pdf" over "3
// pages · 1.2 MB". refresh() also compares this text to decide whether the list must be rebuilt,
// so whatever is added here is picked up when it changes.
QString fileLine(const PdfToolFile &file)
{
    using State = PdfToolFile::State;
    QString status;
    switch (file.state) {
    case State::reading:
        status = QStringLiteral("Reading\u2026");
        break;
    case State::ready:
        status = file.pageCount == 1 ? QStringLiteral("1 page") : QStringLiteral("%1 pages").arg(file.pageCount);
        // The SI format counts in thousands and the C locale keeps a point as decimal sign:
        // 1,200,000 bytes read "1.2 MB" on every system.
        status += QStringLiteral(" \u00b7 ")
                  + QLocale::c().formattedDataSize(file.bytes.size(), 1, QLocale::DataSizeSIFormat);
        if (file.encrypted)
            status += QStringLiteral(" \u00b7 password given");
        break;
    case State::locked:
        status = QStringLiteral("Locked: needs its password");
        break;
    case State::wrongPassword:
        status = QStringLiteral("Wrong password");
        break;
    case State::broken:
        // A broken file brings its own explanation, so the row shows the reason and not a fixed
        // text.
        status = file.problem;
        break;
    }
    return file.name + u'\n' + status;
}

// Padding follows the font size in two steps: the 17-pixel main buttons get 28 by 14, the 15-pixel
// side buttons 18 by 10. A new size lands on one side of the 16 limit.
CustomButton::Config button(const QString &label, int fontSize, bool outlined = false, const QString &icon = {})
{
    CustomButton::Config config;
    config.label = label;
    config.horizontalPadding = fontSize > 16 ? 28 : 18;
    config.verticalPadding = fontSize > 16 ? 14 : 10;
    config.fontSize = fontSize;
    config.variant = outlined ? CustomButtonVariant::outlined : CustomButtonVariant::filled;
    config.icon = icon;
    return config;
}

// The first page centred on a fixed tile with a thin frame, so that names line
// up whatever the pages' shapes; a pale tile when there is no picture.
QPixmap thumbnailTile(const QImage &thumbnail, QSize size)
{
    QPixmap tile(size);
    // A new pixmap's contents are undefined, so the tile is cleared before anything is painted on
    // it.
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (thumbnail.isNull()) {
        painter.fillRect(QRect(QPoint(0, 0), size).adjusted(size.width() / 6, 0, -size.width() / 6, 0),
                         QColor(0xF6, 0xE4, 0xE5));
        return tile;
    }
    // Taking 2 off both sides leaves at least one free pixel around the page. On a 60 by 80 tile a
    // square picture becomes 58 by 58 and is placed at (1, 11).
    const QSize scaled = thumbnail.size().scaled(size - QSize(2, 2), Qt::KeepAspectRatio);
    const QRect page(QPoint((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2), scaled);
    painter.drawImage(page, thumbnail);
    painter.setPen(QColor(0xD9, 0xC3, 0xC4));
    // drawRect with a one-pixel pen reaches one pixel past the rectangle's right and bottom, so
    // the rectangle is shrunk to put the frame on the picture's own edge.
    painter.drawRect(page.adjusted(0, 0, -1, -1));
    return tile;
}

QLabel *smallLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// Puts widgets side by side in a container without margins. Adding them to the layout makes the
// container their parent, whatever parent they were created with, so they are destroyed and hidden
// along with it.
QWidget *row(QWidget *parent, const QList<QWidget *> &widgets)
{
    auto *w = new QWidget(parent);
    auto *layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    bool fills = false;
    for (QWidget *child : widgets) {
        layout->addWidget(child);
        // One child with an Expanding policy is enough to take up the spare width. That is why the
        // hint, status and result labels set this policy before they are passed in.
        fills = fills || child->sizePolicy().horizontalPolicy() == QSizePolicy::Expanding;
    }
    if (!fills) // a row of fixed parts keeps them at the left
        layout->addStretch(1);
    return w;
}

} // namespace

// The session must not be null here: its tool decides which controls are created. Later handlers
// test m_session before using it. Controls that belong to other tools are not created, which is
// why refresh() tests those pointers first.
PdfLocalToolPanel::PdfLocalToolPanel(PdfToolSession *session, PdfLocalToolPanelActions actions, QWidget *parent)
    : QWidget(parent), m_session(session), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("pdfLocalToolPanel"));
    // A QWidget subclass doesn't paint a style sheet background or border without this attribute.
    setAttribute(Qt::WA_StyledBackground, true);
    // The error, hint and result colours are chosen by object name. refresh() relies on this when
    // it turns the status line from a hint into an error.
    setStyleSheet(
        QStringLiteral("#pdfLocalToolPanel { background: white; border: 1px solid #F1D5D7; border-radius: 18px; }"
                       "QLabel { color: #2B2B2B; font-size: 15px; }"
                       "QLabel#pdfToolError { color: #C62828; }"
                       "QLabel#pdfToolHint { color: #6B6B6B; }"
                       "QLabel#pdfToolResult { color: #1B5E20; font-weight: bold; }"
                       "QListWidget { border: 1px solid #EAD9DA; border-radius: 10px; font-size: 15px; padding: 4px; }"
                       "QListWidget::item { padding: 6px; }"
                       "QListWidget::item:selected { background: #FFE9EA; color: #2B2B2B; }"
                       "QLineEdit, QComboBox, QSpinBox { border: 1px solid #D9C3C4; border-radius: 8px; padding: 8px; "
                       "font-size: 15px; }"
                       "QRadioButton, QCheckBox { font-size: 15px; color: #2B2B2B; }"
                       "QProgressBar { border: none; background: #F6E4E5; border-radius: 5px; height: 10px; }"
                       "QProgressBar::chunk { background: #E5252A; border-radius: 5px; }"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 24, 28, 24);
    layout->setSpacing(14);

    const PdfLocalTool tool = session->tool();
    m_files = new QListWidget(this);
    m_files->setObjectName(QStringLiteral("pdfToolFileList"));
    // rebuildFileList() reads this size back to draw its tiles, so changing it here changes both
    // the icons and the pictures made for them.
    m_files->setIconSize(PdfToolSession::thumbnailSize / 2);
    m_files->setSpacing(2);
    m_files->setFocusPolicy(Qt::StrongFocus);
    if (session->takesSeveralFiles()) {
        m_files->setDragDropMode(QAbstractItemView::InternalMove);
        m_files->setDefaultDropAction(Qt::MoveAction);
        m_files->setMinimumHeight(220);
        // rowsMoved arrives while the view is still handling the drop, and passing the order to
        // the session can lead to the list being rebuilt. The zero timer waits until the drop is
        // done; with the panel as its context it doesn't fire once the panel is gone.
        connect(m_files->model(), &QAbstractItemModel::rowsMoved, this,
                [this] { QTimer::singleShot(0, this, [this] { listReordered(); }); });
    } else {
        m_files->setFixedHeight(84);
    }
    layout->addWidget(m_files);

    m_addMore = new CustomButton(
        button(session->takesSeveralFiles() ? QStringLiteral("Add more files") : QStringLiteral("Choose another file"),
               15, true, QStringLiteral("add")),
        [this] {
            if (m_actions.addFiles)
                m_actions.addFiles();
        });
    m_addMore->setObjectName(QStringLiteral("pdfToolAddFiles"));
    // With a single file the button has a row to itself. Otherwise it shares the row built below
    // with Remove and the hint.
    if (!session->takesSeveralFiles())
        layout->addWidget(row(this, {m_addMore}));
    if (session->takesSeveralFiles()) {
        // Removes by the key stored in the current row. With no current row the click does
        // nothing.
        m_remove = new CustomButton(button(QStringLiteral("Remove"), 15, true, QStringLiteral("delete")), [this] {
            const QListWidgetItem *item = m_files->currentItem();
            if (item && m_session)
                m_session->removeFile(item->data(keyRole).toInt());
        });
        // Delete in the list removes the selected file, like the button.
        auto *removeKey = new QAction(m_files);
        // Backspace is included because the main delete key on Mac keyboards sends it. The widget
        // context limits both keys to the focused list, so Backspace in a text field still edits
        // the text.
        removeKey->setShortcuts({QKeySequence(QKeySequence::Delete), QKeySequence(Qt::Key_Backspace)});
        removeKey->setShortcutContext(Qt::WidgetShortcut);
        connect(removeKey, &QAction::triggered, m_remove, [this] { m_remove->click(); });
        m_files->addAction(removeKey);
        QLabel *hint = smallLabel(QStringLiteral("Drag the files into the order you want."), this);
        hint->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        layout->addWidget(row(this, {m_addMore, m_remove, hint}));
    }

    m_passwordLabel = smallLabel({}, this);
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("pdfToolPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setPlaceholderText(QStringLiteral("Password"));
    m_password->setMinimumWidth(260);
    auto *open = new CustomButton(button(QStringLiteral("Open"), 15), [this] {
        // The target is looked up at the moment of the click, since the file that was locked when
        // the panel was built may have been opened or removed since.
        const PdfToolFile *file = passwordTarget();
        if (file && m_session && !m_password->text().isEmpty()) {
            // Copied first, because the field is cleared before the password is handed on.
            const QString password = m_password->text();
            m_password->clear(); // the next locked file starts empty
            m_session->setPassword(file->key, password);
        }
    });
    connect(m_password, &QLineEdit::returnPressed, open, [open] { open->click(); });
    m_passwordRow = new QWidget(this);
    auto *passwordLayout = new QVBoxLayout(m_passwordRow);
    passwordLayout->setContentsMargins(0, 0, 0, 0);
    passwordLayout->addWidget(m_passwordLabel);
    passwordLayout->addWidget(row(m_passwordRow, {m_password, open}));
    layout->addWidget(m_passwordRow);

    // Merge and unlock have no options and give null here, so no empty box takes up space in the
    // layout.
    if (QWidget *options = buildOptions())
        layout->addWidget(options);

    m_run = new CustomButton(button(runLabel(tool), 17), [this] {
        if (m_session)
            m_session->run();
    });
    m_run->setObjectName(QStringLiteral("pdfToolRun"));
    m_cancel = new CustomButton(button(QStringLiteral("Cancel"), 17, true), [this] {
        if (m_session)
            m_session->cancel();
    });
    m_progress = new QProgressBar(this);
    // The session reports progress as a fraction, which refresh() multiplies by 1000. The bar
    // therefore moves in tenths of a percent.
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    m_progress->setMinimumWidth(200);
    m_status = smallLabel({}, this);
    m_status->setObjectName(QStringLiteral("pdfToolHint"));
    m_status->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    layout->addWidget(row(this, {m_run, m_cancel, m_progress, m_status}));

    m_result = smallLabel({}, this);
    m_result->setObjectName(QStringLiteral("pdfToolResult"));
    m_result->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_save = new CustomButton(
        button(tool == PdfLocalTool::split ? QStringLiteral("Save result") : QStringLiteral("Save PDF"), 17, false,
               QStringLiteral("download")),
        [this] {
            // The output is optional and can be absent again by the time of a click, so it is
            // tested before it is dereferenced, as is the callback.
            if (m_session && m_session->output() && m_actions.save)
                m_actions.save(*m_session->output());
        });
    m_save->setObjectName(QStringLiteral("pdfToolSave"));
    m_edit = new CustomButton(button(QStringLiteral("Open in editor"), 17, true, QStringLiteral("edit")), [this] {
        if (m_session && m_session->output() && m_actions.openInEditor)
            m_actions.openInEditor(*m_session->output());
    });
    m_edit->setObjectName(QStringLiteral("pdfToolOpenInEditor"));
    layout->addWidget(row(this, {m_save, m_edit, m_result}));

    connect(session, &PdfToolSession::changed, this, &PdfLocalToolPanel::refresh);
    // The signal only reports later changes, so the first state is written by hand. This has to
    // come last, because refresh() touches nearly every control created above.
    refresh();
}

// Creates the controls for the session's tool and sets only that tool's member pointers. Initial
// values are not set here; the constructor's closing refresh() fills them in from the session.
QWidget *PdfLocalToolPanel::buildOptions()
{
    auto *box = new QWidget(this);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(10);
    switch (m_session->tool()) {
    case PdfLocalTool::merge:
    case PdfLocalTool::unlock:
        // The box is already a child of the panel, so returning without deleting it would leave a
        // stray empty widget there.
        delete box;
        return nullptr;
    case PdfLocalTool::split: {
        m_splitMode = new QComboBox(box);
        m_splitMode->setObjectName(QStringLiteral("pdfToolSplitMode"));
        // Each entry carries its mode as data, and both directions go through that data, so
        // entries can be reordered without changing what they select.
        m_splitMode->addItem(QStringLiteral("By page ranges"), int(PdfSplitMode::ranges));
        m_splitMode->addItem(QStringLiteral("Every N pages"), int(PdfSplitMode::everyNPages));
        m_splitMode->addItem(QStringLiteral("One file per page"), int(PdfSplitMode::eachPage));
        m_splitMode->addItem(QStringLiteral("By top-level bookmarks"), int(PdfSplitMode::topLevelBookmarks));
        m_splitMode->addItem(QStringLiteral("Extract pages into one PDF"), int(PdfSplitMode::extractPages));
        // Connected after the entries are added: the first entry makes itself current, which would
        // otherwise reach the session as a user's choice. The guard does the same for refresh()
        // setting the index.
        connect(m_splitMode, &QComboBox::currentIndexChanged, this, [this] {
            if (!m_refreshing && m_session)
                m_session->setSplitMode(PdfSplitMode(m_splitMode->currentData().toInt()));
        });
        layout->addWidget(row(box, {smallLabel(QStringLiteral("Split"), box), m_splitMode}));

        m_ranges = new QLineEdit(box);
        m_ranges->setObjectName(QStringLiteral("pdfToolRanges"));
        m_ranges->setPlaceholderText(QStringLiteral("1-3, 5, 8-"));
        m_ranges->setMinimumWidth(260);
        // textEdited fires for typing but not for setText, so no guard is needed. refresh() never
        // writes this field, which leaves the cursor and half-typed ranges alone.
        connect(m_ranges, &QLineEdit::textEdited, this, [this](const QString &text) {
            if (m_session)
                m_session->setRangesText(text);
        });
        m_rangesError = smallLabel({}, box);
        m_rangesError->setObjectName(QStringLiteral("pdfToolError"));
        m_rangesRow = new QWidget(box);
        auto *ranges = new QVBoxLayout(m_rangesRow);
        ranges->setContentsMargins(0, 0, 0, 0);
        ranges->addWidget(row(m_rangesRow, {smallLabel(QStringLiteral("Pages"), m_rangesRow), m_ranges}));
        ranges->addWidget(m_rangesError);
        layout->addWidget(m_rangesRow);

        m_everyN = new QSpinBox(box);
        // Set before the connection, because raising the minimum to 1 moves the value off its
        // default 0 and emits valueChanged. The minimum also rules out a split into pieces of no
        // pages.
        m_everyN->setRange(1, 9999);
        m_everyN->setObjectName(QStringLiteral("pdfToolEveryN"));
        connect(m_everyN, &QSpinBox::valueChanged, this, [this](int n) {
            if (!m_refreshing && m_session)
                m_session->setEveryN(n);
        });
        m_everyRow = row(box, {smallLabel(QStringLiteral("A new file every"), box), m_everyN,
                               smallLabel(QStringLiteral("pages"), box)});
        layout->addWidget(m_everyRow);
        return box;
    }
    case PdfLocalTool::compress: {
        m_levels = new QButtonGroup(box);
        const struct {
            PdfCompressLevel level;
            const char *text;
        } levels[] = {
            {PdfCompressLevel::lossless, "Lossless: every picture stays as it is; the file is packed tighter."},
            {PdfCompressLevel::balanced, "Balanced: pictures brought down to 150 ppi. Good for screens and e-mail."},
            {PdfCompressLevel::strong, "Strong: pictures brought down to 100 ppi. The smallest file."},
        };
        for (const auto &level : levels) {
            auto *button = new QRadioButton(QString::fromUtf8(level.text), box);
            // The level itself is the button's id, so a click converts straight back to a level
            // and refresh() can find the button by the session's level.
            m_levels->addButton(button, int(level.level));
            layout->addWidget(button);
        }
        // idClicked answers to clicks and not to setChecked, so refresh() can check a button
        // without a guard here.
        connect(m_levels, &QButtonGroup::idClicked, this, [this](int id) {
            if (m_session)
                m_session->setCompressLevel(PdfCompressLevel(id));
        });
        return box;
    }
    case PdfLocalTool::protect: {
        m_protect1 = new QLineEdit(box);
        m_protect2 = new QLineEdit(box);
        for (QLineEdit *field : {m_protect1, m_protect2}) {
            field->setEchoMode(QLineEdit::Password);
            field->setMinimumWidth(260);
            // Either field sends both texts, so the session always gets the pair as it stands and
            // can compare them after each keystroke.
            connect(field, &QLineEdit::textEdited, this, [this] {
                if (m_session)
                    m_session->setProtectPasswords(m_protect1->text(), m_protect2->text());
            });
        }
        m_protect1->setObjectName(QStringLiteral("pdfToolNewPassword"));
        m_protect2->setObjectName(QStringLiteral("pdfToolRepeatPassword"));
        m_protect1->setPlaceholderText(QStringLiteral("Password"));
        m_protect2->setPlaceholderText(QStringLiteral("Type it again"));
        layout->addWidget(row(box, {smallLabel(QStringLiteral("Password"), box), m_protect1,
                                    smallLabel(QStringLiteral("Again"), box), m_protect2}));
        m_allowPrinting = new QCheckBox(QStringLiteral("Allow printing"), box);
        m_allowCopying = new QCheckBox(QStringLiteral("Allow copying text and pictures"), box);
        m_allowChanging = new QCheckBox(QStringLiteral("Allow changes"), box);
        for (QCheckBox *check : {m_allowPrinting, m_allowCopying, m_allowChanging}) {
            // toggled also fires for setChecked. Without the guard, refresh() writing three
            // allowed permissions into three empty boxes would send "printing only" after the
            // first box and overwrite the session's other two.
            connect(check, &QCheckBox::toggled, this, [this] {
                if (!m_refreshing && m_session)
                    m_session->setPermissions(
                        {m_allowPrinting->isChecked(), m_allowCopying->isChecked(), m_allowChanging->isChecked()});
            });
        }
        layout->addWidget(row(box, {m_allowPrinting, m_allowCopying, m_allowChanging}));
        return box;
    }
    }
    return box;
}

// Finds the first file, in session order, that needs a password, so several locked files are asked
// about one after another. The pointer leads into the session's list: use it at once and look it
// up again after any change.
const PdfToolFile *PdfLocalToolPanel::passwordTarget() const
{
    if (!m_session)
        return nullptr;
    for (const PdfToolFile &file : m_session->files()) {
        if (file.needsPassword())
            return &file;
    }
    return nullptr;
}

void PdfLocalToolPanel::listReordered()
{
    if (!m_session || m_refreshing)
        return;
    // Apply the dragged order one move at a time: the session owns the order.
    for (int to = 0; to < m_files->count(); ++to) {
        const int key = m_files->item(to)->data(keyRole).toInt();
        // Fetched again for each row, since an earlier move has shifted the positions. With
        // session keys 1, 2, 3 and key 3 dragged to the top, row 0 finds it at 2 and calls
        // moveFile(2, 0); the rows after it then already match.
        const QList<PdfToolFile> &files = m_session->files();
        for (int from = 0; from < files.size(); ++from) {
            if (files.at(from).key == key && from != to) {
                m_session->moveFile(from, to);
                // The move has changed the list being searched, so the search must stop here.
                break;
            }
        }
    }
}

void PdfLocalToolPanel::rebuildFileList()
{
    m_refreshing = true;
    // The selection is remembered by key, because clear() destroys the items. If that file is
    // gone, no row is made current.
    const int currentKey = m_files->currentItem() ? m_files->currentItem()->data(keyRole).toInt() : 0;
    m_files->clear();
    for (const PdfToolFile &file : m_session->files()) {
        auto *item = new QListWidgetItem(fileLine(file), m_files);
        item->setData(keyRole, file.key);
        item->setIcon(QIcon(thumbnailTile(file.thumbnail, m_files->iconSize())));
        if (file.key == currentKey)
            m_files->setCurrentItem(item);
    }
    m_refreshing = false;
}

// Writes the whole session state into the controls and can be called at any time and repeatedly.
// It runs on every changed signal, including progress steps, so costly work such as redrawing
// thumbnails has to stay behind a comparison.
void PdfLocalToolPanel::refresh()
{
    if (!m_session)
        return;
    const PdfToolSession &s = *m_session;
    // The list is rebuilt only when its files changed, not on every progress step.
    QStringList shown;
    // The key, the visible text and the image's cache key together stand for one row. The cache
    // key changes when the picture is replaced, so a thumbnail that arrives late still causes a
    // rebuild though the text is the same.
    for (const PdfToolFile &file : s.files())
        shown << QStringLiteral("%1|%2|%3").arg(file.key).arg(fileLine(file)).arg(file.thumbnail.cacheKey());
    if (shown != m_shownFiles) {
        m_shownFiles = shown;
        rebuildFileList();
    }
    // Must come after the rebuild, which clears the flag as it finishes. Set any earlier, the
    // writes below would run unguarded.
    m_refreshing = true;
    if (m_remove)
        m_remove->setEnabled(!s.isBusy() && m_files->count() > 0);
    if (m_addMore)
        m_addMore->setEnabled(!s.isBusy());

    const PdfToolFile *locked = passwordTarget();
    // Hidden during a run, so no password can be entered while the session is working.
    m_passwordRow->setVisible(locked != nullptr && !s.isBusy());
    if (locked) {
        m_passwordLabel->setText(
            locked->state == PdfToolFile::State::wrongPassword
                ? QStringLiteral("That password does not open \u201c%1\u201d. Try again:").arg(locked->name)
                : QStringLiteral("\u201c%1\u201d is locked. Enter its password:").arg(locked->name));
    }

    if (m_splitMode) {
        const int index = m_splitMode->findData(int(s.splitMode()));
        m_splitMode->setCurrentIndex(index);
        // Ranges and page extraction share one text field; the other modes need no typed pages.
        const bool typed = s.splitMode() == PdfSplitMode::ranges || s.splitMode() == PdfSplitMode::extractPages;
        m_rangesRow->setVisible(typed);
        m_everyRow->setVisible(s.splitMode() == PdfSplitMode::everyNPages);
        m_rangesError->setText(s.rangesError());
        m_rangesError->setVisible(!s.rangesError().isEmpty());
        m_everyN->setValue(s.everyN());
    }
    if (m_levels) {
        // Checking one button unchecks the others, as the group is exclusive. The lookup gives
        // null for a level without a button.
        if (QAbstractButton *button = m_levels->button(int(s.compressLevel())))
            button->setChecked(true);
    }
    if (m_allowPrinting) {
        m_allowPrinting->setChecked(s.permissions().allowPrinting);
        m_allowCopying->setChecked(s.permissions().allowCopying);
        m_allowChanging->setChecked(s.permissions().allowChanging);
    }

    const bool busy = s.isBusy();
    // Run and Cancel sit in the same row and take turns, so only one of them is visible.
    m_run->setVisible(!busy);
    m_run->setEnabled(s.canRun());
    m_cancel->setVisible(busy);
    m_progress->setVisible(busy);
    m_progress->setValue(int(s.progress() * 1000));
    // One line serves three purposes, in this order: progress, then the last error, then what
    // still keeps the tool from running. Percentages are cut, not rounded: a progress of 0.125
    // reads 12% and sets the bar to 125.
    QString status;
    if (busy)
        status = QStringLiteral("Working on this computer\u2026 %1%").arg(int(s.progress() * 100));
    else if (!s.error().isEmpty())
        status = s.error();
    else if (!s.output() && !locked && s.blocker() != s.rangesError())
        status = s.blocker(); // a password or range problem already shows by its field
    m_status->setText(status);
    m_status->setObjectName(!busy && !s.error().isEmpty() ? QStringLiteral("pdfToolError")
                                                          : QStringLiteral("pdfToolHint"));
    // Style rules are matched when a widget is polished, so a new object name alone would leave
    // the old colour. Polishing again applies the error or hint rule.
    m_status->style()->unpolish(m_status);
    m_status->style()->polish(m_status);

    // An unchanged output offers nothing to save, but its summary is still shown below.
    m_save->setVisible(s.output().has_value() && !s.output()->unchanged);
    // A PDF the editor can open: not a ZIP, and not one just locked.
    m_edit->setVisible(m_save->isVisibleTo(this) && s.tool() != PdfLocalTool::protect
                       && s.output()->fileName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive));
    m_result->setVisible(s.output().has_value());
    if (s.output())
        m_result->setText(s.output()->summary);
    // Cleared only after the last write, so that from here on the handlers again treat changes as
    // the user's.
    m_refreshing = false;
}
