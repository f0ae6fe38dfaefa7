#pragma once

#include <QColor>
#include <QList>
#include <QString>

// The fixed texts of the marketing sections. None of it comes from the
// service; a wording change is made here.

struct FeatureInfo {
    QString title;
    QString description;
    QString iconAsset;
    bool operator==(const FeatureInfo &) const = default;
};

struct ConvertStep {
    QString title;
    QString copy;
    bool operator==(const ConvertStep &) const = default;
};

struct Testimonial {
    QString name;
    QString country; // shown as "Country: " followed by it
    QString message;
    bool operator==(const Testimonial &) const = default;
};

struct FaqEntry {
    QString q;
    QString a;
    bool operator==(const FaqEntry &) const = default;
};

// A blog post or an expert advice card. `type` is "howTo", "lifestyle" or
// "news" for blog posts and empty for expert cards; `icon` names a Material symbol.
struct ArticleCardInfo {
    QString title;
    QString description;
    QString tag;
    QString type;
    QString icon;
    QRgb iconColor = 0;
    QRgb backgroundColor = 0;
    // The route a tap opens: the tool the article is about, or the page that
    // answers it.
    QString route;
    bool operator==(const ArticleCardInfo &) const = default;
};

// Title and blurb of one block of tool cards.
struct ToolBlockText {
    QString title;
    QString blurb;
    bool operator==(const ToolBlockText &) const = default;
};

namespace MarketingContent {

const QList<ConvertStep> &convertSteps();
// "Why Choose Our Paperlane?" cards of the home page.
const QList<FeatureInfo> &chooseOurPdfFeatures();
// The six cards of every conversion page's benefits section.
const QList<FeatureInfo> &benefitFeatures();
const QList<Testimonial> &testimonials();
const QList<FaqEntry> &faqEntries();
// Every article: the blog lists and searches all of them, the expert advice
// carousel shows the how-to ones.
const QList<ArticleCardInfo> &blogPosts();
const QList<ArticleCardInfo> &expertAdviceCards();

// The tool blocks shared by the home page and the all-tools page.
ToolBlockText convertToPdfBlock();
ToolBlockText convertFromPdfBlock();
ToolBlockText othersConvertBlock();
ToolBlockText editSignBlock();

} // namespace MarketingContent
