#pragma once

#include "pages/global_section/marketing_section.h"

class CustomButton;
class DottedBorderContainer;
class PictureView;
class PlatformStoreButtons;
class QBoxLayout;
class SelectFileButton;
class TextView;

// The drop zone of the home hero: bright red dashes around a white face with
// the PDF picture, "Drop your file here", "OR" and "Open The PDF To Edit",
// and three faint document and table symbols in its corners. A PDF picked or
// dropped here opens the editor in edit mode; other files get the type warning.
class UploadPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal aspect = 615.0 / 419.0;

    explicit UploadPanel(QWidget *parent = nullptr);

    DottedBorderContainer *dropZone() const { return m_zone; }
    SelectFileButton *selectButton() const { return m_button; }
    void setStep(LayoutStep step);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeDecorations();

    LayoutStep m_step = LayoutStep::narrow;
    DottedBorderContainer *m_zone;
    QWidget *m_content;
    PictureView *m_icon;
    TextView *m_dropText;
    SelectFileButton *m_button;
    QWidget *m_decorations;
};

// The hero's copy: the headline, the subtitle, four bullets, "All PDF Tools"
// and the store badges.
class HeroCopy : public QWidget
{
    Q_OBJECT
public:
    explicit HeroCopy(QWidget *parent = nullptr);

    TextView *headline() const { return m_headline; }
    CustomButton *allToolsButton() const { return m_allTools; }
    PlatformStoreButtons *badges() const { return m_badges; }
    void setStep(LayoutStep step);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitHeadline();

    LayoutStep m_step = LayoutStep::narrow;
    QBoxLayout *m_column;
    TextView *m_headline;
    TextView *m_subtitle;
    QList<TextView *> m_bullets;
    QList<PictureView *> m_checks;
    QWidget *m_actions;
    CustomButton *m_allTools = nullptr;
    PlatformStoreButtons *m_badges = nullptr;
};

// The top of the home page over its background picture: the copy beside the
// drop zone from 980 px (at least 540 or 620 px high), or above it.
class HeroSection : public MarketingSection
{
    Q_OBJECT
public:
    explicit HeroSection(QWidget *parent = nullptr);

    HeroCopy *copy() const { return m_copy; }
    UploadPanel *uploadPanel() const { return m_panel; }
    // Whether the copy and the drop zone stand side by side.
    bool isSideBySide() const;

protected:
    void applyStep(LayoutStep step) override;

private:
    QBoxLayout *m_main;
    HeroCopy *m_copy;
    UploadPanel *m_panel;
};
