/*
 * Builds a fixed picture of a list of picked files: a title with a clear button, one row per file,
 * and a footer for adding more. The constructor lays everything out once and there is no way to
 * update it, so a host shows a changed list by building a new widget. Clicks change nothing here;
 * they leave as signals carrying the row's position at construction, and the host does the moving
 * or removing.
 */
#include "components/conversion_file_list.h"

#include "core/app_colors.h"
#include "util/ui_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton *rowButton(const QString &symbol, const QString &accessibleName, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(QIcon(UiStyle::symbolPixmap(symbol, 18, QColor(0x4A4A4A), parent->devicePixelRatioF())));
    button->setIconSize(QSize(18, 18));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(accessibleName);
    button->setAccessibleName(accessibleName);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// The colour goes through fromRgba, which keeps the alpha byte, so `color` has to be a full
// 0xAARRGGBB value; one without alpha would give invisible text.
QLabel *textLabel(const QString &text, int pixelSize, int weight, QRgb color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(UiStyle::font(pixelSize, weight));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(color));
    label->setPalette(palette);
    return label;
}

} // namespace

ConversionFileList::ConversionFileList(const QList<PickedFile> &files, bool compact, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("conversionFileList"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(compact ? 2 : 4);

    auto *head = new QHBoxLayout;
    head->setSpacing(8);
    auto *title = textLabel(QStringLiteral("%1 files, combined into one in this order").arg(files.size()),
                            compact ? 15 : 17, 700, AppColors::darkText, this);
    title->setObjectName(QStringLiteral("fileListTitle"));
    title->setWordWrap(true);
    head->addWidget(title, 1);
    auto *clear = new QToolButton(this);
    clear->setObjectName(QStringLiteral("fileListClear"));
    clear->setText(QStringLiteral("Clear"));
    clear->setAutoRaise(true);
    clear->setCursor(Qt::PointingHandCursor);
    clear->setFont(UiStyle::font(13, 600));
    connect(clear, &QToolButton::clicked, this, &ConversionFileList::clearRequested);
    head->addWidget(clear);
    column->addLayout(head);

    for (int i = 0; i < files.size(); ++i) {
        // Kept in step with the rows, so that names() answers without reading the labels.
        m_names << files[i].name;
        column->addWidget(makeRow(i, files[i], int(files.size()), compact));
    }
    auto *foot = new QHBoxLayout;
    foot->setSpacing(8);
    auto *add = new QToolButton(this);
    add->setObjectName(QStringLiteral("fileListAdd"));
    add->setText(QStringLiteral("Add files"));
    add->setIcon(QIcon(
        UiStyle::symbolPixmap(QStringLiteral("add"), 16, QColor::fromRgba(AppColors::brandRed), devicePixelRatioF())));
    add->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    add->setAutoRaise(true);
    add->setCursor(Qt::PointingHandCursor);
    add->setFont(UiStyle::font(13, 600));
    connect(add, &QToolButton::clicked, this, &ConversionFileList::addRequested);
    foot->addWidget(add);
    auto *hint = textLabel(QStringLiteral("or drop more files here"), 12, 400, AppColors::greyText, this);
    hint->setObjectName(QStringLiteral("fileListHint"));
    foot->addWidget(hint, 1);
    column->addLayout(foot);
}

// Each button captures `index` by value, so the row is right only for the order it was built with.
// After a move or removal the remaining indices are stale until the host builds a new list.
QWidget *ConversionFileList::makeRow(int index, const PickedFile &file, int count, bool compact)
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("fileListRow%1").arg(index));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    // A file held in memory is measured by its bytes; otherwise the size recorded with it is
    // shown.
    const qint64 size = file.bytes ? file.bytes->size() : file.size;
    // The name is inserted last, so a "%1" inside a file name is not taken for a placeholder.
    auto *name = textLabel(QStringLiteral("%1. %2").arg(index + 1).arg(file.name), compact ? 13 : 14, 500,
                           AppColors::darkText, row);
    // Without this, a name that looks like markup would be rendered as rich text.
    name->setTextFormat(Qt::PlainText);
    // An explicit minimum lets the layout squeeze a long name below its full text width, leaving
    // room for the size and buttons; the tooltip still carries the whole name.
    name->setMinimumWidth(40);
    name->setToolTip(file.name);
    line->addWidget(name, 1);
    line->addWidget(textLabel(QLocale().formattedDataSize(size), 12, 400, AppColors::greyText, row));

    auto *up = rowButton(QStringLiteral("arrow_upward"), QStringLiteral("Move %1 up").arg(file.name), row);
    up->setObjectName(QStringLiteral("fileUp"));
    // With the first row's button disabled, `index - 1` cannot become -1.
    up->setEnabled(index > 0);
    connect(up, &QToolButton::clicked, this, [this, index] { emit moveRequested(index, index - 1); });
    auto *down = rowButton(QStringLiteral("arrow_downward"), QStringLiteral("Move %1 down").arg(file.name), row);
    down->setObjectName(QStringLiteral("fileDown"));
    // Of 3 files, index 2 gives 3 < 3, which is false, so the last row cannot ask to move past the
    // end.
    down->setEnabled(index + 1 < count);
    connect(down, &QToolButton::clicked, this, [this, index] { emit moveRequested(index, index + 1); });
    auto *remove = rowButton(QStringLiteral("close"), QStringLiteral("Remove %1").arg(file.name), row);
    remove->setObjectName(QStringLiteral("fileRemove"));
    connect(remove, &QToolButton::clicked, this, [this, index] { emit removeRequested(index); });
    line->addWidget(up);
    line->addWidget(down);
    line->addWidget(remove);
    return row;
}
