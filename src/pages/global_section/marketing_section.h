#pragma once

#include "core/section_rules.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <optional>

class AsyncPicture;
class CenteredContentLayout;
class QVBoxLayout;

// The base of the site's marketing sections: a full-width band (a colour
// and/or a cover picture) around a content column at most 1500 px wide with the
// shell's side margins (18 / 64 / 200 px). A section builds its views once in
// its body and re-sizes them when its width step changes (narrow below 980 px,
// medium below 1400 px, wide above), measured on its own width.
class MarketingSection : public QWidget
{
    Q_OBJECT
public:
    explicit MarketingSection(QWidget *parent = nullptr, int maxContentWidth = 1500);

    // The step of the section's current width (narrow until it has one).
    LayoutStep step() const { return m_step.value_or(LayoutStep::narrow); }
    // The content column's width at the section's current width.
    int contentWidth() const;

protected:
    QWidget *body() const { return m_body; }
    // A vertical column without margins or spacing over the body, for sections
    // that stack their views.
    QVBoxLayout *bodyColumn();
    CenteredContentLayout *shell() const { return m_shell; }
    void setBackgroundColor(QColor color);
    void setBackgroundPicture(const QString &asset);
    // The three vertical paddings by step.
    void setVerticalPaddings(int narrow, int medium, int wide);

    // Runs once the section has a width, and whenever its step changes.
    virtual void applyStep(LayoutStep step) { Q_UNUSED(step); }
    // Runs on every width change, after applyStep.
    virtual void applyWidth(int width) { Q_UNUSED(width); }

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    std::optional<LayoutStep> m_step;
    int m_paddings[3] = {0, 0, 0};
    QWidget *m_body;
    CenteredContentLayout *m_shell;
    QColor m_color;
    AsyncPicture *m_picture = nullptr;
    QImage m_background; // colour and picture, composed at the section's size
    QSize m_pictureNatural;
};
