/*
 * Builds a list of questions whose answers fold out, next to a picture and a contact button. A
 * click on an item reaches the section's toggle, which works out the open index and passes the
 * result to the items through setOpen. Each item then animates one reveal value from 0 to 1, and
 * both its measured height and its painting derive from that value, so the layout moves along with
 * the fade. Width steps arrive through applyStep, which restyles the texts and turns the main
 * layout between a row and a column.
 */
#include "pages/global_section/faq_section.h"

#include "components/custom_button.h"
#include "core/app_colors.h"
#include "data/marketing_content.h"
#include "pages/global_section/async_picture.h"
#include "pages/global_section/text_block.h"
#include "router/app_router.h"
#include "util/ui_style.h"

#include <QBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace {

constexpr int itemPadding = 18;
constexpr int chevronSize = 22;
constexpr int chevronGap = 16;
constexpr int answerGap = 10;

// A 1 px light grey line between two questions.
class Separator : public QWidget
{
public:
    explicit Separator(QWidget *parent) : QWidget(parent)
    {
        setFixedHeight(1);
        // A plain widget leaves its background unpainted unless this is set; the palette colour
        // below would otherwise not show.
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(0xE6, 0xE6, 0xE6));
        setPalette(pal);
    }
};

} // namespace

FaqItem::FaqItem(const QString &question, const QString &answer, bool open, QWidget *parent)
    : Tappable(parent), m_open(open), m_reveal(open ? 1 : 0)
{
    setObjectName(QStringLiteral("faqItem"));
    // The question is painted by hand and never set as the button's text, so assistive tools need
    // the name given here.
    setAccessibleName(question);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_question = std::make_unique<TextBlock>(question, TextStyle{});
    m_answer = std::make_unique<TextBlock>(answer, TextStyle{});
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(fadeMs);
    m_animation->setEasingCurve(QEasingCurve::InOutCubic);
    // The height depends on m_reveal, so each frame has to tell the parent layout as well as
    // repaint; with a repaint alone the items below would not move.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_reveal = v.toReal();
        updateGeometry();
        update();
    });
    // Replaces the placeholder styles given to both blocks above; the section sets the real step
    // once it has a width.
    setStep(LayoutStep::narrow);
}

// Defined here because the header only forward-declares TextBlock, and unique_ptr needs the
// complete type to delete it.
FaqItem::~FaqItem() = default;

QString FaqItem::question() const
{
    return m_question->text();
}

void FaqItem::setStep(LayoutStep step)
{
    m_question->setStyle(TextStyle{byStep(step, 14, 15, 16), 600, QColor(AppColors::darkText), 1.35, Qt::AlignLeft});
    m_answer->setStyle(TextStyle{byStep(step, 13, 14, 14), 400, QColor(AppColors::greyText), 1.6, Qt::AlignLeft});
    updateGeometry();
    update();
}

void FaqItem::setOpen(bool open)
{
    if (open == m_open)
        return;
    m_open = open;
    m_animation->stop();
    // Starting from the current reveal lets a click during the fade reverse it without a jump:
    // closing at 0.4 runs from 0.4 to 0.
    m_animation->setStartValue(m_reveal);
    m_animation->setEndValue(open ? 1.0 : 0.0);
    // A hidden item has no fade to show, so it takes its end value at once and only its height is
    // announced.
    if (isVisible()) {
        m_animation->start();
    } else {
        m_reveal = open ? 1.0 : 0.0;
        updateGeometry();
    }
}

int FaqItem::textWidth(int width) const
{
    // The chevron and its gap come off the right: a width of 600 leaves 562 for text. The floor of
    // 40 keeps the wrapping width positive in very narrow layouts.
    return std::max(40, width - chevronSize - chevronGap);
}

int FaqItem::heightForWidth(int width) const
{
    const int text = textWidth(width);
    // The gap scales with the answer, so a closed item keeps no trace of it. With a 22 px question
    // and a 60 px answer, the item is 58 px closed, 93 half open and 128 open.
    const qreal answer = m_reveal * (answerGap + m_answer->heightForWidth(text));
    return itemPadding * 2 + std::max(chevronSize, m_question->heightForWidth(text)) + int(std::ceil(answer));
}

QSize FaqItem::sizeHint() const
{
    return QSize(600, heightForWidth(600));
}

void FaqItem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const int text = textWidth(width());
    // Must match the question height in heightForWidth, or the answer would start at a different
    // place than was measured.
    const int questionHeight = std::max(chevronSize, m_question->heightForWidth(text));
    if (isHovered()) {
        // Only the colour differs from the normal style, so the lines wrap as measured.
        TextStyle hover = m_question->style();
        hover.color = QColor(AppColors::brandRed);
        TextBlock highlighted(m_question->text(), hover);
        highlighted.paint(p, QRectF(0, itemPadding, text, questionHeight));
    } else {
        m_question->paint(p, QRectF(0, itemPadding, text, questionHeight));
    }
    // Follows m_open and not m_reveal, so the chevron flips when the fade begins, not when it
    // ends.
    const QString chevron = m_open ? QStringLiteral("expand_more") : QStringLiteral("expand_less");
    p.drawPixmap(QPointF(width() - chevronSize, itemPadding),
                 UiStyle::symbolPixmap(chevron, chevronSize, QColor(AppColors::brandRed), devicePixelRatioF()));
    if (m_reveal > 0) {
        // Keeps the opacity and the clip from reaching the focus ring painted afterwards.
        p.save();
        p.setOpacity(m_reveal);
        // The answer is laid out at full height even while the item is still folding, so it is cut
        // off 14 px above the bottom edge.
        p.setClipRect(QRect(0, 0, width(), height() - itemPadding + 4));
        const int answerHeight = m_answer->heightForWidth(text);
        m_answer->paint(p, QRectF(0, itemPadding + questionHeight + answerGap, text, answerHeight));
        p.restore();
    }
    if (showsFocusRing())
        paintFocusRing(p, QRectF(rect()).adjusted(2, 4, -2, -4), 6);
}

// ---------------------------------------------------------------------------

FaqSection::FaqSection(QWidget *parent) : FaqSection(MarketingContent::faqEntries(), parent)
{}

FaqSection::FaqSection(QList<FaqEntry> entries, QWidget *parent)
    : MarketingSection(parent), m_entries(std::move(entries))
{
    setObjectName(QStringLiteral("faqSection"));
    setBackgroundColor(Qt::white);
    setVerticalPaddings(36, 48, 64);
    m_main = new QBoxLayout(QBoxLayout::TopToBottom, body());
    m_main->setContentsMargins(0, 0, 0, 0);
    m_main->setSpacing(0);
    m_left = buildLeftColumn();
    m_list = buildFaqList();
    m_main->addWidget(m_left);
    m_main->addWidget(m_list, 1);
}

QWidget *FaqSection::buildLeftColumn()
{
    auto *left = new QWidget(body());
    left->setObjectName(QStringLiteral("faqLeftColumn"));
    m_leftLayout = new QVBoxLayout(left);
    m_leftLayout->setContentsMargins(0, 0, 0, 0);
    m_leftLayout->setSpacing(16);
    m_picture = new PictureView(QStringLiteral("assets/images/faq_banner.png"), PictureFit::fitWidth, left,
                                QStringLiteral("help"));
    // A row, so that the picture's width cap keeps its height right when stacked.
    auto *pictureRow = new QHBoxLayout;
    pictureRow->setContentsMargins(0, 0, 0, 0);
    m_picture->setMaximumWidth(320);
    pictureRow->addWidget(m_picture, 1);
    pictureRow->addStretch(0);
    m_leftLayout->addLayout(pictureRow);
    CustomButton::Config config;
    config.label = QStringLiteral("Contact Support");
    config.variant = CustomButtonVariant::outlined;
    config.borderRadius = 6;
    config.icon = QStringLiteral("arrow_forward");
    config.fontSize = 15;
    config.horizontalPadding = 20;
    config.verticalPadding = 12;
    m_contact = new CustomButton(
        config, [] { appRouter().goNamed(QStringLiteral("contact-us")); }, left);
    m_contact->setObjectName(QStringLiteral("contactSupportButton"));
    auto *indent = new QHBoxLayout;
    indent->setContentsMargins(15, 0, 0, 0);
    indent->addWidget(m_contact);
    indent->addStretch(1);
    m_leftLayout->addLayout(indent);
    return left;
}

QWidget *FaqSection::buildFaqList()
{
    auto *list = new QWidget(body());
    list->setObjectName(QStringLiteral("faqList"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QList<FaqEntry> &entries = m_entries;
    for (int i = 0; i < entries.size(); ++i) {
        if (i > 0)
            column->addWidget(new Separator(list));
        // An empty m_open equals no index, so every item would start closed. The open one is built
        // already revealed, without a fade.
        auto *item = new FaqItem(entries.at(i).q, entries.at(i).a, m_open == i, list);
        // The captured index is also the item's position in m_items, since separators are not
        // added to that list.
        connect(item, &QAbstractButton::clicked, this, [this, i] { toggle(i); });
        m_items.append(item);
        column->addWidget(item);
    }
    // Takes up spare height when the left column is taller, so the items stay packed at the top.
    column->addStretch(1);
    return list;
}

void FaqSection::toggle(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    m_open = faqToggle(m_open, index);
    // Items whose state does not change return early from setOpen, so only the one closing and the
    // one opening animate.
    for (int i = 0; i < m_items.size(); ++i)
        m_items.at(i)->setOpen(m_open == i);
}

void FaqSection::applyStep(LayoutStep step)
{
    for (FaqItem *item : std::as_const(m_items))
        item->setStep(step);
    const bool side = step != LayoutStep::narrow;
    m_main->setDirection(side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Beside the list the column has a fixed width; above it, it spans the section.
    if (side) {
        m_left->setFixedWidth(byStep(step, 320, 280, 320));
    } else {
        // setFixedWidth set both the minimum and the maximum, so both have to be released before
        // the column can span the section again.
        m_left->setMinimumWidth(0);
        m_left->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    // Top alignment stops the row from stretching the column to the list's height; clearing it
    // lets the column fill the width when stacked.
    m_main->setAlignment(m_left, side ? Qt::AlignTop : Qt::Alignment());
    m_main->setSpacing(side ? byStep(step, 13, 48, 80) : 13);
    m_leftLayout->setSpacing(byStep(step, 16, 18, 10));
}
