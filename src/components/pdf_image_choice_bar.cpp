/*
 * Shows a labelled drop-down for the output kind and passes the user's pick on as a signal. The
 * host sets the value through setOutput(), which stays silent, so the two directions cannot feed
 * each other.
 */
#include "components/pdf_image_choice_bar.h"

#include "util/ui_style.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

PdfImageChoiceBar::PdfImageChoiceBar(PdfImageOutput output, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pdfImageChoice"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *label = new QLabel(QStringLiteral("Save as"), this);
    label->setFont(UiStyle::font(13, 600));
    m_box = new QComboBox(this);
    m_box->setObjectName(QStringLiteral("pdfImageOutput"));
    // In the enum's order.
    m_box->addItems({QStringLiteral("Pages as PNG"), QStringLiteral("Pages as JPG"),
                     QStringLiteral("Pictures in the PDF, as they are")});
    // Item index and enum value are converted into each other by a plain cast, so items and enum
    // must change together.
    m_box->setCurrentIndex(int(output));
    m_box->setFont(UiStyle::font(13));
    m_box->setAccessibleName(QStringLiteral("Save as"));
    m_box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    label->setBuddy(m_box);
    row->addStretch();
    row->addWidget(label);
    row->addWidget(m_box);
    row->addStretch();
    // Unlike currentIndexChanged, activated fires only for a choice by the user, even when the
    // same item is picked again.
    connect(m_box, &QComboBox::activated, this, [this](int index) { emit outputChosen(PdfImageOutput(index)); });
}

void PdfImageChoiceBar::setOutput(PdfImageOutput output)
{
    // Also keeps anyone listening to the box itself from hearing a change made by the host.
    const QSignalBlocker blocker(m_box);
    m_box->setCurrentIndex(int(output));
}
