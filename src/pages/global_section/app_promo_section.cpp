#include "pages/global_section/app_promo_section.h"

#include "components/footer_parts.h"
#include "core/app_colors.h"
#include "pages/global_section/async_picture.h"
#include "pages/global_section/text_block.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QPainter>

namespace {

const QStringList featureLabels{QStringLiteral("Fast Conversion"), QStringLiteral("Secure File Processing"),
                                QStringLiteral("Edit Without Uploading"), QStringLiteral("Local PDF Tools")};

// A feature's number in a bright red circle.
class NumberBadge : public QWidget
{
public:
    NumberBadge(int number, QWidget *parent) : QWidget(parent), m_number(number) { setFixedSize(30, 30); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(AppColors::brightRed));
        p.drawEllipse(QRectF(rect()));
        p.setPen(Qt::white);
        QFont f = font();
        // A pixel size keeps the digit in proportion to the 30 px circle, whatever the screen's
        // font scaling.
        f.setPixelSize(14);
        f.setBold(true);
        p.setFont(f);
        p.drawText(rect(), Qt::AlignCenter, QString::number(m_number));
    }

private:
    int m_number;
};

QWidget *featureRow(int number, const QString &label, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(QStringLiteral("promoFeature"));
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(12);
    h->addWidget(new NumberBadge(number, row));
    auto *text = new TextView(label, TextStyle{16, 600, QColor(AppColors::darkText), 1.3}, row);
    // With the only stretch in the row, the label takes the width left by the fixed badge and
    // wraps there.
    h->addWidget(text, 1, Qt::AlignVCenter);
    return row;
}

} // namespace

AppPromoSection::AppPromoSection(QWidget *parent) : MarketingSection(parent)
{
    setObjectName(QStringLiteral("appPromoSection"));
    setBackgroundColor(QColor(0xFF, 0xF3, 0xF4));
    setBackgroundPicture(QStringLiteral("assets/images/hm_bg_6.png"));
    setVerticalPaddings(40, 36, 40);
    m_main = new QBoxLayout(QBoxLayout::LeftToRight, body());
    m_main->setContentsMargins(0, 0, 0, 0);
    m_main->setSpacing(0);

    m_copy = new QWidget(body());
    m_copy->setObjectName(QStringLiteral("promoCopy"));
    auto *column = new QVBoxLayout(m_copy);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1); // the copy sits in the middle of the 450 px band
    m_title = new TextView(QStringLiteral("All Your PDF Tools Anywhere You Go"), {}, m_copy,
                           {TextHighlight{QStringLiteral("PDF"), QColor(AppColors::brightRed)}});
    m_title->setObjectName(QStringLiteral("promoTitle"));
    column->addWidget(m_title);
    column->addSpacing(14);
    m_text = new TextView(QStringLiteral("Convert, edit, compress, and organize PDF files on your computer, "
                                         "whenever you need to. Paperlane is trusted by students, "
                                         "professionals, and businesses worldwide for its"),
                          {}, m_copy);
    column->addWidget(m_text);
    column->addSpacing(22);
    m_features = new QWidget(m_copy);
    m_featureGrid = new QGridLayout(m_features);
    m_featureGrid->setContentsMargins(0, 0, 0, 0);
    m_featureGrid->setHorizontalSpacing(24);
    m_featureGrid->setVerticalSpacing(14);
    for (int i = 0; i < featureLabels.size(); ++i)
        m_featureRows.append(featureRow(i + 1, featureLabels.at(i), m_features));
    column->addWidget(m_features);
    column->addSpacing(26);
    m_badgeRow = new QHBoxLayout;
    m_badgeRow->setContentsMargins(0, 0, 0, 0);
    m_badges = new PlatformStoreButtons(40, 10, 8, m_copy);
    m_badgeRow->addWidget(m_badges, 1);
    column->addLayout(m_badgeRow);
    column->addStretch(1);

    m_phone = new PictureView(QStringLiteral("assets/images/phone.png"), PictureFit::contain, body(),
                              QStringLiteral("smartphone"));
    m_phone->setObjectName(QStringLiteral("promoPhone"));
    m_main->addWidget(m_copy);
    m_main->addWidget(m_phone);
}

// Puts the feature rows into the given number of columns, which must be at least 1 because it is
// used as a divisor. The cast to QBoxLayout holds because the constructor gives m_copy a
// QVBoxLayout; another kind of layout there would break it.
void AppPromoSection::arrangeFeatures(int columns, bool centred)
{
    // Each row leaves its old cell before it gets a new one, so the grid does not hold it twice.
    // removeWidget() neither deletes nor hides the row, and on the first call it finds nothing to
    // remove.
    for (QWidget *row : std::as_const(m_featureRows))
        m_featureGrid->removeWidget(row);
    // Row-major, so two columns read 1 and 3 on the left, 2 and 4 on the right.
    for (int i = 0; i < m_featureRows.size(); ++i)
        m_featureGrid->addWidget(m_featureRows.at(i), i / columns, i % columns);
    // Stacked, the rows keep their numbers in line and the block is centred as a whole.
    static_cast<QBoxLayout *>(m_copy->layout())->setAlignment(m_features, centred ? Qt::AlignHCenter : Qt::Alignment());
    m_featureColumns = columns;
}

void AppPromoSection::applyStep(LayoutStep step)
{
    const bool narrow = step == LayoutStep::narrow;
    const Qt::Alignment align = narrow ? Qt::AlignHCenter : Qt::AlignLeft;
    m_title->setStyle(TextStyle{byStep(step, 30, 36, 42), 700, QColor(AppColors::darkText), 1.2, align});
    m_text->setStyle(TextStyle{byStep(step, 15, 16, 17), 400, QColor(AppColors::greyText), 1.6, align});
    arrangeFeatures(narrow ? 1 : 2, narrow);
    // takeAt() passes ownership of the item, so it is deleted here. That removes old stretches,
    // which would otherwise pile up at every step, but leaves m_badges alive, as a layout item
    // does not own its widget.
    while (QLayoutItem *item = m_badgeRow->takeAt(0))
        delete item;
    // Narrow, equal stretches on both sides centre the badges at their own width; otherwise the
    // badges take the whole row.
    if (narrow)
        m_badgeRow->addStretch(1);
    m_badgeRow->addWidget(m_badges, narrow ? 0 : 1);
    if (narrow)
        m_badgeRow->addStretch(1);
    m_main->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Side by side, the gap comes from the 24 px that applyWidth() takes off the copy's width.
    m_main->setSpacing(narrow ? 28 : 0);
}

void AppPromoSection::applyWidth(int)
{
    const bool narrow = step() == LayoutStep::narrow;
    const int content = contentWidth();
    if (narrow) {
        // setFixedWidth() in the other branch sets both minimum and maximum, so both have to be
        // released here.
        m_copy->setMinimumWidth(0);
        m_copy->setMaximumWidth(QWIDGETSIZE_MAX);
        m_phone->setMinimumSize(0, 320);
        m_phone->setMaximumSize(QWIDGETSIZE_MAX, 320);
        // Drops the 450 px floor of the wide form, so that the stacked content decides the height.
        setMinimumHeight(0);
    } else {
        // The phone starts at 64 % of the width; the copy takes the rest on its left.
        const int copyWidth = int(content * phoneStart) - 24;
        // For 1000 px of content the phone starts at 640 and the copy is fixed at 616, which
        // leaves a gap of 24 px.
        m_copy->setFixedWidth(copyWidth);
        m_phone->setMinimumSize(0, 0);
        m_phone->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setMinimumHeight(wideHeight);
    }
}
