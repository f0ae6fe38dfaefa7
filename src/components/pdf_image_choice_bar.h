#pragma once

#include "services/conversion/pdf_pictures.h"

#include <QWidget>

class QComboBox;

// "Save as" on the PDF to image page: the pages as PNG or JPG pictures, or the
// pictures the PDF contains. Shows the host's choice and reports the user's.
class PdfImageChoiceBar : public QWidget
{
    Q_OBJECT
public:
    explicit PdfImageChoiceBar(PdfImageOutput output, QWidget *parent = nullptr);

    void setOutput(PdfImageOutput output);
    QComboBox *box() const { return m_box; }

signals:
    void outputChosen(PdfImageOutput output);

private:
    QComboBox *m_box;
};
