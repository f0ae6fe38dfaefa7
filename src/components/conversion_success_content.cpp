#include "components/conversion_success_content.h"

#include "components/celebration_animation.h"
#include "core/app_colors.h"
#include "util/ui_style.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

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

} // namespace

ConversionSuccessContent::ConversionSuccessContent(bool compact, std::optional<QByteArray> animationJson,
                                                   QWidget *parent, const QString &note)
    : QWidget(parent), m_compact(compact)
{
    setObjectName(QStringLiteral("conversionSuccessContent"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_animation = new CelebrationAnimation(compact, std::move(animationJson), this);
    column->addWidget(m_animation);
    column->addSpacing(compact ? 6 : 10);
    m_title = centredLabel(QStringLiteral("Convert Successfully!"), compact ? 18 : 22, 700, AppColors::darkText, this);
    m_title->setObjectName(QStringLiteral("successTitle"));
    column->addWidget(m_title);
    column->addSpacing(compact ? 4 : 6);
    const QString ready = QStringLiteral("Your file is ready to download.");
    m_message =
        centredLabel(note.isEmpty() ? ready : ready + u' ' + note, compact ? 13 : 15, 400, AppColors::greyText, this);
    m_message->setObjectName(QStringLiteral("successMessage"));
    column->addWidget(m_message);
}

QString ConversionSuccessContent::title() const
{
    return m_title->text();
}

QString ConversionSuccessContent::message() const
{
    return m_message->text();
}
