#pragma once

#include <QAbstractButton>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>

// One store or download badge of the footer and the home hero.
struct StoreBadgeInfo {
    QString asset;
    QString label;
    QString url;
};

// Google Play and App Store, in that order. The desktop downloads are not
// offered: this is the desktop app.
const QList<StoreBadgeInfo> &storeBadges();

// A store badge: the badge picture at the given height, clipped to its corner
// radius, with the label as tooltip and accessible name. A press opens its
// address with the system's default handler.
class StoreBadge : public QAbstractButton
{
    Q_OBJECT
public:
    StoreBadge(StoreBadgeInfo info, int height, int width, int radius, QWidget *parent = nullptr);

    const StoreBadgeInfo &info() const { return m_info; }
    // The address a press opens: a path without scheme is resolved against
    // the service origin.
    QUrl resolvedUrl() const;
    // Whether the launcher can open the address at all.
    static bool canLaunch(const QUrl &url);
    void openUrl() const;

    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    StoreBadgeInfo m_info;
    QSize m_size;
    int m_radius;
    QPixmap m_picture;
};

// The store badges in a wrapping row (used by the home hero with its own metrics).
class PlatformStoreButtons : public QWidget
{
    Q_OBJECT
public:
    PlatformStoreButtons(int badgeHeight, int spacing, int radius = 8, QWidget *parent = nullptr);
    QList<StoreBadge *> badges() const { return m_badges; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int layoutBadges(int width, bool apply) const;

    QList<StoreBadge *> m_badges;
    int m_spacing;
};

// A text link of the footer: hand cursor, brand red and underlined while
// hovered, a focus ring when the keyboard reaches it.
class FooterLink : public QAbstractButton
{
    Q_OBJECT
public:
    // Room for the focus ring around the text.
    static constexpr int focusPadding = 3;

    FooterLink(const QString &text, int pixelSize, QColor color, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
};

// A titled column of links; a tap calls the action with the link's label.
class FooterColumn : public QWidget
{
    Q_OBJECT
public:
    FooterColumn(const QString &title, const QStringList &links, std::function<void(const QString &)> onTap,
                 QWidget *parent = nullptr);
    QList<FooterLink *> links() const { return m_links; }

private:
    QList<FooterLink *> m_links;
};

// Logo, tagline and the four store badges.
class FooterBrandSection : public QWidget
{
    Q_OBJECT
public:
    explicit FooterBrandSection(QWidget *parent = nullptr);
};

struct FollowUsEntry {
    QString iconPath;
    QString label;
    QString url;
};

// "Follow Us" and one row per social channel; a tap opens the channel in the
// system's browser (the default action when no `onTap` is given).
class FooterFollowUsSection : public QWidget
{
    Q_OBJECT
public:
    static const QList<FollowUsEntry> &entries();
    explicit FooterFollowUsSection(std::function<void(const FollowUsEntry &)> onTap = {}, QWidget *parent = nullptr);
};
