/*
 * Lays three labelled combo boxes in a centred row and converts between their current entries and
 * a PageLayout. An entry's index is the enum's number, so the label lists must run in the order of
 * the enums' values. A user's choice in one box sends out the whole layout, read back from all
 * three boxes; setPageLayout goes the other way and stays silent.
 */
#include "components/conversion_options_bar.h"

#include "util/ui_style.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

QComboBox *choiceBox(const QString &name, const QStringList &labels, int current, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(labels);
    box->setCurrentIndex(current);
    box->setFont(UiStyle::font(13));
    box->setFocusPolicy(Qt::StrongFocus);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

// The box arrives as a child of the bar; adding it to the column makes the cell its parent.
QWidget *labelled(const QString &text, QComboBox *box, QWidget *parent)
{
    auto *cell = new QWidget(parent);
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *label = new QLabel(text, cell);
    label->setFont(UiStyle::font(12, 600));
    label->setBuddy(box);
    box->setAccessibleName(text);
    column->addWidget(label);
    column->addWidget(box);
    return cell;
}

} // namespace

ConversionOptionsBar::ConversionOptionsBar(PageLayout layout, bool forText, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("conversionOptions"));
    m_size = choiceBox(QStringLiteral("pageSizeChoice"), pageSizeLabels(forText), int(layout.size), this);
    m_orientation =
        choiceBox(QStringLiteral("orientationChoice"), pageOrientationLabels(), int(layout.orientation), this);
    m_margin = choiceBox(QStringLiteral("marginChoice"), pageMarginLabels(forText), int(layout.margin), this);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addStretch();
    row->addWidget(labelled(QStringLiteral("Page size"), m_size, this));
    row->addWidget(labelled(QStringLiteral("Orientation"), m_orientation, this));
    row->addWidget(labelled(QStringLiteral("Margin"), m_margin, this));
    row->addStretch();

    // `activated` comes from the user's choice, not from setCurrentIndex, and also when the same
    // entry is chosen again.
    for (QComboBox *box : {m_size, m_orientation, m_margin})
        connect(box, &QComboBox::activated, this, [this] { emit layoutChosen(shownLayout()); });
}

void ConversionOptionsBar::setPageLayout(const PageLayout &layout)
{
    // Keeps the boxes' own index signals quiet, so showing the host's layout is not taken for a
    // choice.
    const QSignalBlocker a(m_size), b(m_orientation), c(m_margin);
    m_size->setCurrentIndex(int(layout.size));
    m_orientation->setCurrentIndex(int(layout.orientation));
    m_margin->setCurrentIndex(int(layout.margin));
}

PageLayout ConversionOptionsBar::shownLayout() const
{
    // Indexes 1, 0, 2 become the enum values numbered 1, 0 and 2.
    return {PageSizeChoice(m_size->currentIndex()), PageOrientationChoice(m_orientation->currentIndex()),
            PageMarginChoice(m_margin->currentIndex())};
}
