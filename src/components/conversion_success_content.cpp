/*
 * Stacks the celebration, a title, a message and a row of link buttons, and words the message by
 * whether the result has been saved. The constructor starts in the unsaved state, with the folder
 * link hidden; setSavedName then switches between the two states. The note is kept so that it can
 * be added again each time the message is rewritten. Clicks are passed on as signals and change
 * nothing here.
 */
#include "components/conversion_success_content.h"

#include "components/celebration_animation.h"
#include "core/app_colors.h"
#include "util/ui_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The colour goes into a copy of the label's palette, as WindowText, the role a label draws its
// text with.
QLabel *centredLabel(const QString &text, int pixelSize, int weight, QRgb color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(UiStyle::font(pixelSize, weight));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(color));
    label->setPalette(palette);
    return label;
}

// A flat button in the brand colour, as the site's text links look.
QPushButton *linkButton(const QString &text, const QString &symbol, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(UiStyle::font(14, 600));
    // The symbol is rendered for the parent's pixel ratio at this moment, 18 units in size.
    button->setIcon(
        QIcon(UiStyle::symbolPixmap(symbol, 18, QColor::fromRgba(AppColors::brandRed), parent->devicePixelRatioF())));
    // The mask drops the alpha byte, and the zero fill keeps six digits: 0xFF0A1B2C would give
    // #0a1b2c.
    button->setStyleSheet(QStringLiteral("QPushButton { color: #%1; border: none; padding: 4px 6px; }"
                                         "QPushButton:focus { text-decoration: underline; }")
                              .arg(AppColors::brandRed & 0xFFFFFF, 6, 16, QLatin1Char('0')));
    return button;
}

} // namespace

// `compact` picks the sizes and gaps once, here; changing it takes a new widget.
ConversionSuccessContent::ConversionSuccessContent(bool compact, std::optional<QByteArray> animationJson,
                                                   QWidget *parent, const QString &note)
    : QWidget(parent), m_compact(compact), m_note(note)
{
    setObjectName(QStringLiteral("conversionSuccessContent"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_animation = new CelebrationAnimation(compact, std::move(animationJson), this);
    column->addWidget(m_animation);
    column->addSpacing(compact ? 6 : 10);
    m_title =
        centredLabel(QStringLiteral("Converted Successfully!"), compact ? 18 : 22, 700, AppColors::darkText, this);
    m_title->setObjectName(QStringLiteral("successTitle"));
    column->addWidget(m_title);
    column->addSpacing(compact ? 4 : 6);
    const QString ready = QStringLiteral("Your file is ready to download.");
    m_message =
        centredLabel(note.isEmpty() ? ready : ready + u' ' + note, compact ? 13 : 15, 400, AppColors::greyText, this);
    m_message->setObjectName(QStringLiteral("successMessage"));
    column->addWidget(m_message);
    column->addSpacing(compact ? 6 : 10);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(12);
    actions->addStretch();
    m_showInFolder = linkButton(QStringLiteral("Show in folder"), QStringLiteral("folder_open"), this);
    m_showInFolder->setObjectName(QStringLiteral("showInFolder"));
    // There is no folder to show before a save. The stretches at both ends keep the remaining link
    // centred.
    m_showInFolder->hide();
    connect(m_showInFolder, &QPushButton::clicked, this, &ConversionSuccessContent::showInFolderRequested);
    actions->addWidget(m_showInFolder);
    m_convertAnother = linkButton(QStringLiteral("Convert another file"), QStringLiteral("refresh"), this);
    m_convertAnother->setObjectName(QStringLiteral("convertAnother"));
    connect(m_convertAnother, &QPushButton::clicked, this, &ConversionSuccessContent::convertAnotherRequested);
    actions->addWidget(m_convertAnother);
    actions->addStretch();
    column->addLayout(actions);
}

// Can be called again for a later save, and without a name it returns to the unsaved wording. With
// the note "2 pages." the message reads "Saved to a.pdf. 2 pages." or "Your file is ready to
// download. 2 pages.": the saved wording has no full stop of its own, so one is added before the
// note.
void ConversionSuccessContent::setSavedName(const std::optional<QString> &fileName)
{
    const QString state =
        fileName ? QStringLiteral("Saved to %1").arg(*fileName) : QStringLiteral("Your file is ready to download.");
    if (m_note.isEmpty())
        m_message->setText(state);
    else
        m_message->setText(state + (fileName ? QStringLiteral(". ") : QStringLiteral(" ")) + m_note);
    m_showInFolder->setVisible(fileName.has_value());
}

QString ConversionSuccessContent::title() const
{
    return m_title->text();
}

QString ConversionSuccessContent::message() const
{
    return m_message->text();
}
