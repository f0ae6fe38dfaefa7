#include "components/file_type_warning_banner.h"

#include "assets/material_icons.h"
#include "core/app_colors.h"
#include "core/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int iconSize = 18;
constexpr int iconDrop = 2; // the symbol sits slightly lower to line up with the text
constexpr int iconGap = 6;
constexpr int textPixelSize = 14;
constexpr int lineHeightPercent = 135;

// Asks for the whole message on one line, so that a short warning sits right
// after the symbol and the pair can be centred; a layout that offers less makes it wrap.
class WarningText : public QLabel
{
public:
    using QLabel::QLabel;
    QString plain;

    QSize sizeHint() const override
    {
        const int oneLine = fontMetrics().horizontalAdvance(plain) + 2;
        return QSize(oneLine, heightForWidth(oneLine));
    }
};
} // namespace

FileTypeWarningBanner::FileTypeWarningBanner(const QString &message, Qt::Alignment textAlign, QWidget *parent)
    : QWidget(parent), m_textAlign(textAlign)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(iconGap);
    row->addStretch(1);

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("warningIcon"));
    const qreal dpr = devicePixelRatioF();
    icon->setPixmap(QPixmap::fromImage(
        MaterialIcons::image(QStringLiteral("warning"), iconSize, QColor::fromRgba(AppColors::brandRed), dpr)));
    icon->setFixedSize(iconSize, iconSize + iconDrop);
    icon->setContentsMargins(0, iconDrop, 0, 0);
    icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(icon, 0, Qt::AlignTop);

    m_text = new WarningText(this);
    m_text->setObjectName(QStringLiteral("warningText"));
    m_text->setTextFormat(Qt::RichText);
    m_text->setWordWrap(true);
    m_text->setAlignment(m_textAlign | Qt::AlignTop);
    m_text->setTextInteractionFlags(Qt::NoTextInteraction);
    QFont font = AppTextStyle{textPixelSize, 500}.font();
    m_text->setFont(font);
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(AppColors::brandRed));
    m_text->setPalette(palette);
    QSizePolicy textPolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    textPolicy.setHeightForWidth(true);
    m_text->setSizePolicy(textPolicy);
    row->addWidget(m_text);
    row->addStretch(1);

    setMessage(message);
}

void FileTypeWarningBanner::setMessage(const QString &message)
{
    m_message = message;
    static_cast<WarningText *>(m_text)->plain = message;
    // Rich text only to get the taller line spacing; the message itself is escaped.
    m_text->setText(
        QStringLiteral("<div style=\"line-height:%1%;\">%2</div>").arg(lineHeightPercent).arg(message.toHtmlEscaped()));
    m_text->setAccessibleName(message);
    updateGeometry();
}
