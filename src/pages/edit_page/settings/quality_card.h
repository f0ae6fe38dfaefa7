#pragma once

#include "models/pdf_editor/pdf_editor_options.h"

#include <QAbstractButton>

// One export quality choice of the settings panel: a check circle (filled
// brand red when selected, an empty grey ring otherwise), the title (brand red
// when selected) and the subtitle; the selected card has a brand red border.
// A disabled card ignores taps. It reports a tap through `clicked`.
class QualityCard : public QAbstractButton
{
    Q_OBJECT
public:
    QualityCard(const QString &title, const QString &subtitle, bool selected, QWidget *parent = nullptr);

    const QString &title() const { return m_title; }
    const QString &subtitle() const { return m_subtitle; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The panel's three cards, in order.
    struct Choice {
        PdfEditorExportQuality quality;
        QString title;
        QString subtitle;
    };
    static const QList<Choice> &choices();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QString m_subtitle;
    bool m_selected = false;
};
