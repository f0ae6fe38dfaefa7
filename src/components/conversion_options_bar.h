#pragma once

#include "services/operations/page_layout.h"

#include <QWidget>

class QComboBox;

// The page options of a conversion that lays pictures on pages: page size,
// orientation and margin, chosen before a file is given. It shows the host's
// layout and reports the user's choice; the host keeps the layout.
class ConversionOptionsBar : public QWidget
{
    Q_OBJECT
public:
    // `forText`: the words of a page that lays text (see pageSizeLabels).
    explicit ConversionOptionsBar(PageLayout layout, bool forText = false, QWidget *parent = nullptr);

    void setPageLayout(const PageLayout &layout);
    PageLayout shownLayout() const;
    QComboBox *sizeBox() const { return m_size; }
    QComboBox *orientationBox() const { return m_orientation; }
    QComboBox *marginBox() const { return m_margin; }

signals:
    void layoutChosen(const PageLayout &layout);

private:
    QComboBox *m_size;
    QComboBox *m_orientation;
    QComboBox *m_margin;
};
