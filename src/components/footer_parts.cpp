/*
 * Builds the footer's blocks from two fixed tables, the store badges and the social channels, and
 * from links given by the caller. Badges and links are custom painted buttons that react to mouse,
 * Tab and Enter alike, and the sections around them only arrange them and connect their clicks. A
 * click goes either to the caller's callback or to the external link helper. Pictures are loaded
 * once in the constructors at the widget's pixel ratio, and a drawn substitute steps in when one
 * is missing.
 */
#include "components/footer_parts.h"

#include "components/external_link.h"
#include "core/api_config.h"
#include "core/app_colors.h"
#include "util/keyboard_activation.h"
#include "util/ui_style.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. The asset paths double as keys of the table in badgeFallback(), so a renamed path
// must be changed there too.
const QList<StoreBadgeInfo> &storeBadges()
{
    static const QList<StoreBadgeInfo> list{
        {QStringLiteral("assets/images/googleplay.png"), QStringLiteral("Get it on Google Play"),
         QStringLiteral("https://play.google.com/store/apps/details?id=app.paperlane.pdf")},
        {QStringLiteral("assets/images/appstore.png"), QStringLiteral("Download on the App Store"),
         QStringLiteral("https://apps.apple.com/app/paperlane-pdf/id6480000000")},
    };
    return list;
}

namespace {

// A dark badge with a symbol and a short store name, for missing artwork.
QPixmap badgeFallback(const StoreBadgeInfo &info, QSize size, qreal dpr)
{
    static const QHash<QString, QPair<QString, QString>> looks{
        {QStringLiteral("assets/images/googleplay.png"), {QStringLiteral("play_arrow"), QStringLiteral("Google Play")}},
        {QStringLiteral("assets/images/appstore.png"), {QStringLiteral("phone_iphone"), QStringLiteral("App Store")}},
        {QStringLiteral("assets/images/windows.png"), {QStringLiteral("desktop_windows"), QStringLiteral("Windows")}},
        {QStringLiteral("assets/images/macos.png"), {QStringLiteral("laptop_mac"), QStringLiteral("macOS")}},
    };
    // An asset that is not in the table gets the download symbol and its full label.
    const auto look = looks.value(info.asset, {QStringLiteral("download"), info.label});
    // The pixmap is allocated in device pixels and then told its ratio, so the drawing below can
    // use logical units: 75 x 22 at ratio 2 gives 150 x 44 real pixels.
    QPixmap pm(size * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(QColor(0x11, 0x11, 0x11));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const int h = size.height();
    const int icon = int(h * 0.62);
    // Everything scales with the height. At 22 px the symbol is 13 px, the text 8 px, the gap
    // between them 3 px and the smallest left margin 4 px.
    const QFont f = UiStyle::font(std::max(7, int(h * 0.40)), 600);
    const int textWidth = QFontMetrics(f).horizontalAdvance(look.second);
    const int total = icon + h / 6 + textWidth;
    // Symbol, gap and text are centred as one group. A name too long for the badge keeps the left
    // margin and is cut at the right edge instead.
    const int x = std::max(h / 5, (size.width() - total) / 2);
    p.drawPixmap(QPointF(x, (h - icon) / 2.0), UiStyle::symbolPixmap(look.first, icon, Qt::white, dpr));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(x + icon + h / 6, 0, size.width(), h), Qt::AlignVCenter | Qt::AlignLeft, look.second);
    return pm;
}

} // namespace

StoreBadge::StoreBadge(StoreBadgeInfo info, int height, int width, int radius, QWidget *parent)
    : QAbstractButton(parent), m_info(std::move(info)), m_radius(radius)
{
    setObjectName(QStringLiteral("storeBadge"));
    setCursor(Qt::PointingHandCursor);
    setToolTip(m_info.label);
    setAccessibleName(m_info.label);
    setFocusPolicy(Qt::TabFocus);
    activateOnEnter(this);
    setText(m_info.label);
    const qreal dpr = devicePixelRatioF();
    // The picture is first requested in a very wide box, just to read the width it comes out with
    // at this height.
    const QSize natural =
        UiStyle::assetPixmap(m_info.asset, QSize(10 * height, height), dpr).deviceIndependentSize().toSize();
    // A positive width from the caller wins, then the picture's own width. With no picture the
    // width is 3.4 times the height, so a height of 22 gives 74.8, rounded to 75.
    const int w = width > 0 ? width : (natural.isEmpty() ? qRound(height * 3.4) : natural.width());
    m_size = QSize(w, height);
    // Loaded again at the final size, which may differ from the measured one when the caller set
    // the width.
    m_picture = UiStyle::assetPixmap(m_info.asset, m_size, dpr);
    if (m_picture.isNull())
        m_picture = badgeFallback(m_info, m_size, dpr);
    setFixedSize(m_size);
    connect(this, &QAbstractButton::clicked, this, &StoreBadge::openUrl);
}

// Addresses with a scheme, like those in storeBadges(), come back unchanged; only one without a
// scheme is joined to the service's base address.
QUrl StoreBadge::resolvedUrl() const
{
    const QUrl url(m_info.url);
    if (url.scheme().isEmpty())
        return QUrl(ApiConfig::baseUrl()).resolved(url);
    return url;
}

// Accepts web addresses with a host and nothing else, so "mailto:" or "file:" addresses and a bare
// "https:" are refused.
bool StoreBadge::canLaunch(const QUrl &url)
{
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https")};
    return url.isValid() && schemes.contains(url.scheme().toLower()) && !url.host().isEmpty();
}

// An address that fails the check is ignored without a message.
void StoreBadge::openUrl() const
{
    const QUrl url = resolvedUrl();
    if (canLaunch(url))
        openExternalLink(url, copiedAddressMessage(url.toString()));
}

void StoreBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    p.setClipPath(clip);
    p.drawPixmap(rect(), m_picture);
    // Clipping ends before the focus ring is drawn, so the rounded clip cannot cut into the ring.
    p.setClipping(false);
    if (showsFocusRing(this))
        UiStyle::paintFocusRing(p, QRectF(rect()), m_radius);
}

// ---------------------------------------------------------------------------

PlatformStoreButtons::PlatformStoreButtons(int badgeHeight, int spacing, int radius, QWidget *parent)
    : QWidget(parent), m_spacing(spacing)
{
    // A width of 0 lets each badge choose its own width from its picture.
    for (const StoreBadgeInfo &info : storeBadges())
        m_badges.append(new StoreBadge(info, badgeHeight, 0, radius, this));
    // Without this flag on the size policy, a parent layout would not ask heightForWidth(), and a
    // wrapped second row would get no space.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Serves both measuring and placing, so the reported height and the real positions cannot drift
// apart. With two badges of 75 x 22 and a spacing of 6, a width of 156 holds both in one row of
// height 22. At 150 the second would end at 156, so it moves to y = 28 and the total height is 50.
int PlatformStoreButtons::layoutBadges(int width, bool apply) const
{
    int x = 0, y = 0, rowHeight = 0;
    for (StoreBadge *badge : m_badges) {
        const QSize s = badge->sizeHint();
        // The test for x > 0 keeps a badge that is wider than the whole row at its start, rather
        // than wrapping before it and leaving an empty row.
        if (x > 0 && x + s.width() > width) {
            x = 0;
            y += rowHeight + m_spacing;
            rowHeight = 0;
        }
        if (apply)
            badge->setGeometry(QRect(QPoint(x, y), s));
        x += s.width() + m_spacing;
        rowHeight = std::max(rowHeight, s.height());
    }
    return y + rowHeight;
}

int PlatformStoreButtons::heightForWidth(int width) const
{
    return layoutBadges(width, false);
}

// The preferred size is a single row. The sum counts one spacing too many, which is taken off
// again, and the lower bound of 0 covers an empty list.
QSize PlatformStoreButtons::sizeHint() const
{
    int w = 0;
    for (StoreBadge *badge : m_badges)
        w += badge->sizeHint().width() + m_spacing;
    return QSize(std::max(0, w - m_spacing), m_badges.isEmpty() ? 0 : m_badges.first()->sizeHint().height());
}

// The badges are not in a layout, so this is where they get their positions.
void PlatformStoreButtons::resizeEvent(QResizeEvent *)
{
    layoutBadges(width(), true);
}

// ---------------------------------------------------------------------------

FooterLink::FooterLink(const QString &text, int pixelSize, QColor color, QWidget *parent)
    : QAbstractButton(parent), m_color(color)
{
    setText(text);
    setFont(UiStyle::font(pixelSize));
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint the link when the pointer enters or leaves, which paintEvent() needs
    // because it reads the hover state only while drawing.
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(text);
    activateOnEnter(this);
}

// Must allow the same side padding that paintEvent() takes off, or the text would be cut.
QSize FooterLink::sizeHint() const
{
    const QFontMetrics fm(font());
    return QSize(fm.horizontalAdvance(text()) + 2 * focusPadding, fm.height() + 2);
}

void FooterLink::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(font());
    // Hover: brand red and underlined, so the pointer's target is plain.
    const bool hovered = underMouse();
    QFont f = font();
    f.setUnderline(hovered);
    p.setFont(f);
    p.setPen(hovered ? QColor(AppColors::brandRed) : m_color);
    p.drawText(rect().adjusted(focusPadding, 0, -focusPadding, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
    if (showsFocusRing(this))
        UiStyle::paintFocusRing(p, QRectF(rect()), 4);
}

// Links appear in the order of the given labels, and links() returns them in that order too. The
// callback may be empty, in which case clicks do nothing.
FooterColumn::FooterColumn(const QString &title, const QStringList &links, std::function<void(const QString &)> onTap,
                           QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *heading = new QLabel(title, this);
    heading->setFont(UiStyle::font(20, 700));
    heading->setStyleSheet(QStringLiteral("color: #000000; padding-bottom: 6px;"));
    layout->addWidget(heading);
    for (const QString &label : links) {
        auto *link = new FooterLink(label, 14, QColor(0x4A, 0x4A, 0x4A), this);
        link->setObjectName(QStringLiteral("footerLink"));
        // Callback and label are captured by value because both parameters are gone by the time of
        // a click.
        connect(link, &QAbstractButton::clicked, this, [onTap, label] {
            if (onTap)
                onTap(label);
        });
        m_links.append(link);
        // Left alignment keeps the link at its preferred width; without it the clickable area
        // would stretch across the column.
        layout->addWidget(link, 0, Qt::AlignLeft);
    }
    layout->addStretch();
}

FooterBrandSection::FooterBrandSection(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("footerLogo"));
    logo->setFixedSize(170, 40);
    logo->setPixmap(UiStyle::brandPixmap(QSize(170, 40), devicePixelRatioF()));
    layout->addWidget(logo);
    auto *tagline = new QLabel(QStringLiteral("Edit and convert documents instantly\nwith the all-in-one "
                                              "PDF toolkit on your computer."),
                               this);
    tagline->setFont(UiStyle::font(14));
    tagline->setWordWrap(true); // a narrow window's wrapped footer gives it less than its width
    tagline->setStyleSheet(QStringLiteral("color: #4A4A4A;"));
    layout->addWidget(tagline);
    // Badges 22 px high, 6 px apart, with a corner radius of 4.
    layout->addWidget(new PlatformStoreButtons(22, 6, 4, this));
    layout->addStretch();
}

const QList<FollowUsEntry> &FooterFollowUsSection::entries()
{
    static const QList<FollowUsEntry> list{
        {QStringLiteral("assets/icons/twitter_icon.png"), QStringLiteral("X"),
         QStringLiteral("https://x.com/paperlaneapp")},
        {QStringLiteral("assets/icons/lenikedin_icon.png"), QStringLiteral("LinkedIn"),
         QStringLiteral("https://www.linkedin.com/company/paperlaneapp")},
        {QStringLiteral("assets/icons/youtube_icon.png"), QStringLiteral("YouTube"),
         QStringLiteral("https://www.youtube.com/@paperlaneapp")},
        {QStringLiteral("assets/icons/facebook_icon.png"), QStringLiteral("Facebook"),
         QStringLiteral("https://www.facebook.com/paperlaneapp")},
    };
    return list;
}

namespace {

// A round dark mark with the channel's initial, for missing social artwork.
QPixmap socialFallback(const QString &label, int size, qreal dpr)
{
    // Sized in device pixels like badgeFallback(), but filled transparent so that the corners
    // around the circle show the background.
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1B, 0x1B, 0x1B));
    p.drawEllipse(QRectF(0, 0, size, size));
    p.setPen(Qt::white);
    p.setFont(UiStyle::font(int(size * 0.55), 700));
    // Just the first character is drawn, such as "L" for LinkedIn; an empty label would leave a
    // plain circle.
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, label.left(1));
    return pm;
}

} // namespace

FooterFollowUsSection::FooterFollowUsSection(std::function<void(const FollowUsEntry &)> onTap, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto *heading = new QLabel(QStringLiteral("Follow Us"), this);
    heading->setFont(UiStyle::font(20, 700));
    heading->setStyleSheet(QStringLiteral("color: #000000; padding-bottom: 4px;"));
    layout->addWidget(heading);
    for (const FollowUsEntry &entry : entries()) {
        auto *row = new QWidget(this);
        row->setCursor(Qt::PointingHandCursor);
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(10);
        auto *icon = new QLabel(row);
        QPixmap pm = UiStyle::assetPixmap(entry.iconPath, QSize(20, 20), devicePixelRatioF());
        // A missing icon is replaced at the same 20 px size, so the labels of all rows stay in
        // line.
        icon->setPixmap(pm.isNull() ? socialFallback(entry.label, 20, devicePixelRatioF()) : pm);
        h->addWidget(icon);
        auto *link = new FooterLink(entry.label, 14, QColor(0x4A, 0x4A, 0x4A), row);
        connect(link, &QAbstractButton::clicked, this, [onTap, entry] {
            // A given callback replaces the default action completely; the browser is opened only
            // when there is none.
            if (onTap)
                onTap(entry);
            else
                openExternalLink(QUrl(entry.url), copiedAddressMessage(entry.url));
        });
        link->setToolTip(entry.url);
        h->addWidget(link);
        h->addStretch();
        layout->addWidget(row);
    }
    layout->addStretch();
}
