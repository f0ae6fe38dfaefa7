#pragma once

#include "core/section_rules.h"
#include "data/marketing_content.h"
#include "pages/global_section/marketing_section.h"
#include "pages/global_section/tappable.h"

#include <QList>

#include <memory>
#include <optional>

class CustomButton;
class PictureView;
class QBoxLayout;
class QVariantAnimation;
class TextBlock;

// One question with its answer. The whole item is one tap target; the answer
// fades and folds in or out over 200 ms. The chevron points down while the
// answer is shown and up while it is hidden.
class FaqItem : public Tappable
{
    Q_OBJECT
public:
    static constexpr int fadeMs = 200;

    FaqItem(const QString &question, const QString &answer, bool open, QWidget *parent = nullptr);
    ~FaqItem() override;

    bool isOpen() const { return m_open; }
    void setOpen(bool open);
    // 0 hidden … 1 shown, animated.
    qreal reveal() const { return m_reveal; }
    void setStep(LayoutStep step);
    QString question() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return QSize(0, 0); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int textWidth(int width) const;

    std::unique_ptr<TextBlock> m_question;
    std::unique_ptr<TextBlock> m_answer;
    bool m_open;
    qreal m_reveal;
    QVariantAnimation *m_animation;
};

// The FAQ: the picture and "Contact Support" beside (or above) the eight
// questions, of which at most one shows its answer; the first starts open.
class FaqSection : public MarketingSection
{
    Q_OBJECT
public:
    explicit FaqSection(QWidget *parent = nullptr);
    // A page's own questions instead of the site's.
    explicit FaqSection(QList<FaqEntry> entries, QWidget *parent = nullptr);

    std::optional<int> openIndex() const { return m_open; }
    QList<FaqItem *> items() const { return m_items; }
    CustomButton *contactButton() const { return m_contact; }
    // Opens entry `index`, or closes it when it is the open one.
    void toggle(int index);

protected:
    void applyStep(LayoutStep step) override;

private:
    QWidget *buildLeftColumn();
    QWidget *buildFaqList();

    QList<FaqEntry> m_entries;
    std::optional<int> m_open = 0;
    QList<FaqItem *> m_items;
    QBoxLayout *m_main;
    QWidget *m_left;
    QBoxLayout *m_leftLayout;
    PictureView *m_picture;
    CustomButton *m_contact;
    QWidget *m_list;
};
