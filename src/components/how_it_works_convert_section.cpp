/*
 * Shows a title, a picture and numbered steps, side by side or stacked depending on the width. The
 * section puts one Content widget into a CenteredContentLayout, which takes off the side margins
 * and asks for a height for the remaining width. Content answers with arrange() as a dry run and
 * calls the same function again on resize to move its children, so the measured height and the
 * real placement cannot drift apart. The step rows use ordinary grid layouts inside that.
 */
#include "components/how_it_works_convert_section.h"

#include "components/app_section_typography.h"
#include "components/home_section_layout.h"
#include "core/app_colors.h"
#include "util/ui_style.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int rowThreshold = 980;
constexpr int rowGap = 48;
constexpr int titleGap = 36;
constexpr int columnPictureMax = 560; // a lone picture would otherwise fill a tablet screen
constexpr int stepGap = 28;
constexpr int numberDiameter = 36;

// Makes a wrapping label whose line height is given as a factor, so 1.3 becomes 130%. Plain text
// goes in: it is escaped here, and callers must not pass markup.
QLabel *textLabel(const QString &text, int pixelSize, int weight, QRgb color, double lineHeight, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    // Escaping comes before the newline replacement, or the <br> tags would be escaped as well.
    // The text is filled in last, so a "%1" inside it stays as it is.
    label->setText(QStringLiteral("<div style='line-height:%1%'>%2</div>")
                       .arg(qRound(lineHeight * 100))
                       .arg(text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"))));
    label->setFont(UiStyle::font(pixelSize, weight));
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(color));
    label->setPalette(palette);
    return label;
}

// The step number in a small bright red circle.
class StepNumber : public QWidget
{
public:
    StepNumber(int number, QWidget *parent) : QWidget(parent), m_number(number)
    {
        setFixedSize(numberDiameter, numberDiameter);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(AppColors::brightRed));
        painter.drawEllipse(QRectF(rect()));
        painter.setPen(Qt::white);
        painter.setFont(UiStyle::font(16, 700));
        painter.drawText(rect(), Qt::AlignCenter, QString::number(m_number));
    }

private:
    int m_number;
};

// The picture at 115 : 91, scaled to fit its box.
class AspectPicture : public QWidget
{
public:
    AspectPicture(QString asset, QWidget *parent) : QWidget(parent), m_asset(std::move(asset))
    {
        setObjectName(QStringLiteral("howItWorksPicture"));
    }
    const QString &asset() const { return m_asset; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QSize box = size();
        if (box.isEmpty())
            return;
        const qreal dpr = devicePixelRatioF();
        // Repaints at an unchanged size reuse the pixmap instead of fetching the asset again.
        if (m_cached.isNull() || m_cachedFor != box) {
            m_cached = UiStyle::assetOrPlaceholder(m_asset, box, dpr);
            m_cachedFor = box;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The pixmap may hold more device pixels than the widget has logical ones, so centring
        // uses its logical size. A 250 by 200 picture in a 300 by 200 box is drawn 25 px from the
        // left.
        const QSizeF shown = m_cached.deviceIndependentSize();
        painter.drawPixmap(QPointF((box.width() - shown.width()) / 2, (box.height() - shown.height()) / 2), m_cached);
    }

private:
    QString m_asset;
    QPixmap m_cached;
    QSize m_cachedFor;
};

// Puts the number in the first column and both texts in the second, so the description lines up
// under the title and not under the circle. The second column takes all the spare width.
QWidget *stepWidget(int number, const HowItWorksStep &step, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("howItWorksStep%1").arg(number));
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(6);
    grid->addWidget(new StepNumber(number, box), 0, 0, Qt::AlignTop);
    QLabel *title = textLabel(step.title, 20, 600, AppColors::darkText, 1.3, box);
    title->setObjectName(QStringLiteral("stepTitle"));
    // At least as tall as the circle, so a one-line title is centred against the number; with a
    // longer title the circle stays at the top.
    title->setMinimumHeight(numberDiameter);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(title, 0, 1);
    QLabel *description = textLabel(step.description, 15, 400, AppColors::greyText, 1.5, box);
    description->setObjectName(QStringLiteral("stepDescription"));
    grid->addWidget(description, 1, 1);
    grid->setColumnStretch(1, 1);
    return box;
}

// Wrapped content needs its height worked out for the given width; a widget without that ability
// falls back to its size hint.
int heightFor(const QWidget *widget, int width)
{
    return widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
}

} // namespace

// The title, the picture and the steps, placed by hand: the row or column
// choice and the picture's size both follow the width.
class HowItWorksConvertSection::Content : public QWidget
{
public:
    Content(const QString &title, const QList<HowItWorksStep> &steps, const QString &imageAsset, QWidget *parent)
        : QWidget(parent)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Tells a parent layout that the height depends on the width.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        m_title = new QLabel(title, this);
        m_title->setObjectName(QStringLiteral("howItWorksTitle"));
        m_title->setAlignment(Qt::AlignCenter);
        m_title->setWordWrap(true);
        QPalette palette = m_title->palette();
        palette.setColor(QPalette::WindowText, QColor::fromRgba(AppColors::darkText));
        m_title->setPalette(palette);
        // The picture and the steps get no layout here; until the first arrange() with apply set
        // they have no useful geometry.
        m_picture = new AspectPicture(imageAsset, this);
        m_steps = new QWidget(this);
        m_steps->setObjectName(QStringLiteral("howItWorksSteps"));
        auto *column = new QVBoxLayout(m_steps);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(stepGap);
        for (int i = 0; i < steps.size(); ++i)
            column->addWidget(stepWidget(i + 1, steps[i], m_steps));
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(width, false); }
    // Hints at the full content width, where the row form applies; the minimum below is measured
    // at 200 px, which gives the stacked form.
    QSize sizeHint() const override { return QSize(maxContentWidth, heightForWidth(maxContentWidth)); }
    QSize minimumSizeHint() const override { return QSize(200, heightForWidth(200)); }

    // The width is what remains after the section's side margins: a section 1100 wide with margins
    // of 64 leaves 972, which still stacks.
    bool isRow(int width) const { return std::min(width, maxContentWidth) >= rowThreshold; }
    QWidget *picture() const { return m_picture; }
    QWidget *steps() const { return m_steps; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // The dry run moved nothing, so the children are placed here, with the final width.
        arrange(width(), true);
    }

private:
    // Lays the children out for `width` when `apply`; returns the height used.
    int arrange(int width, bool apply) const
    {
        const int content = std::min(width, maxContentWidth);
        const int left = (width - content) / 2;
        // The title size follows the whole window, not this widget, so the same content width can
        // give different title heights.
        QFont font = UiStyle::font(AppSectionTypography::titleSize(window()->width()), 600);
        // Set only on a real change, since a new font makes the label ask for another layout
        // during the resize.
        if (apply && m_title->font() != font)
            m_title->setFont(font);
        // Measured from the font rather than the label, so a dry run gets the right height before
        // the label has that font. The 10000 px box only leaves room for any number of wrapped
        // lines.
        const int titleHeight =
            QFontMetrics(font)
                .boundingRect(QRect(0, 0, content, 10000), Qt::TextWordWrap | Qt::AlignCenter, m_title->text())
                .height();
        if (apply)
            m_title->setGeometry(left, 0, content, titleHeight);
        const int top = titleHeight + titleGap;
        if (isRow(width)) {
            // The width is split into 5 + 6 shares after the gap. At 1320 a share is 1272 / 11,
            // about 115.6, so the picture is 578 by 457.
            const double share = (content - rowGap) / 11.0;
            const int pictureWidth = int(std::floor(share * 5));
            const int pictureHeight = int(std::round(pictureWidth / pictureAspect));
            // The steps take the remainder, not 6 rounded shares, so no pixel is lost: 1320 - 48 -
            // 578 = 694.
            const int stepsWidth = content - rowGap - pictureWidth;
            const int stepsHeight = heightFor(m_steps, stepsWidth);
            if (apply) {
                m_picture->setGeometry(left, top, pictureWidth, pictureHeight);
                m_steps->setGeometry(left + pictureWidth + rowGap, top, stepsWidth, stepsHeight);
            }
            return top + std::max(pictureHeight, stepsHeight);
        }
        // A 700 px column caps the picture at 560 by 443 and centres it 70 px in, while the steps
        // keep the full 700.
        const int pictureWidth = std::min(content, columnPictureMax);
        const int pictureHeight = int(std::round(pictureWidth / pictureAspect));
        const int stepsHeight = heightFor(m_steps, content);
        if (apply) {
            m_picture->setGeometry(left + (content - pictureWidth) / 2, top, pictureWidth, pictureHeight);
            m_steps->setGeometry(left, top + pictureHeight + titleGap, content, stepsHeight);
        }
        return top + pictureHeight + titleGap + stepsHeight;
    }

    QLabel *m_title;
    AspectPicture *m_picture;
    QWidget *m_steps;
};

HowItWorksConvertSection::HowItWorksConvertSection(QString title, QList<HowItWorksStep> steps, QString imageAsset,
                                                   QWidget *parent)
    : QWidget(parent), m_title(std::move(title)), m_steps(std::move(steps)), m_imageAsset(std::move(imageAsset))
{
    setObjectName(QStringLiteral("howItWorksConvertSection"));
    // The parameters have been moved from by now, so the members are passed on.
    m_content = new Content(m_title, m_steps, m_imageAsset, this);
    auto *layout = new CenteredContentLayout(this, 56, 1500);
    layout->addWidget(m_content);
}

bool HowItWorksConvertSection::isRow() const
{
    // Asks with the content's own width, because the section's width still includes the side
    // margins.
    return m_content->isRow(m_content->width());
}

QWidget *HowItWorksConvertSection::picture() const
{
    return m_content->picture();
}

QWidget *HowItWorksConvertSection::stepsColumn() const
{
    return m_content->steps();
}
