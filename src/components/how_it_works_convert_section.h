#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;

// One numbered step of a how-it-works section; "\n" in a description starts a
// new line.
struct HowItWorksStep {
    QString title;
    QString description;
    bool operator==(const HowItWorksStep &) const = default;
};

// "How It Works" on a conversion page: the title centred above the content
// (at most 1320 wide); when the content is offered at least 980, the picture
// (5 shares) beside the steps (6 shares), top-aligned, else the picture above
// the steps. The picture keeps the aspect 115 : 91.
class HowItWorksConvertSection : public QWidget
{
    Q_OBJECT
public:
    static constexpr int maxContentWidth = 1320;
    static constexpr double pictureAspect = 115.0 / 91.0;

    HowItWorksConvertSection(QString title, QList<HowItWorksStep> steps, QString imageAsset, QWidget *parent = nullptr);

    const QString &title() const { return m_title; }
    const QList<HowItWorksStep> &steps() const { return m_steps; }
    const QString &imageAsset() const { return m_imageAsset; }
    // Whether the picture sits beside the steps at the current width.
    bool isRow() const;
    QWidget *picture() const;
    QWidget *stepsColumn() const;

private:
    QString m_title;
    QList<HowItWorksStep> m_steps;
    QString m_imageAsset;
    class Content;
    Content *m_content;
};
