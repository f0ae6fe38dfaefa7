/*
 * Makes the plain white screens used when a route has no page of its own or a location matches no
 * route. Both public functions only choose the texts and whether to offer the way home;
 * makeMessagePage() builds the widgets.
 */
#include "router/fallback_pages.h"

#include "core/app_colors.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QWidget *makeMessagePage(const QString &objectName, const QString &title, const QString &detail, bool offerHome)
{
    auto *page = new QWidget;
    page->setObjectName(objectName);
    // The fill uses the palette's Window colour, so both this flag and the white set below are
    // needed.
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, Qt::white);
    page->setPalette(pal);

    auto *layout = new QVBoxLayout(page);
    // This stretch and the one at the end share the spare height and keep the text centred.
    layout->addStretch();
    auto *heading = new QLabel(title, page);
    heading->setObjectName(QStringLiteral("title"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(QStringLiteral("font-size: 28px; font-weight: 700; color: #1B1B1B;"));
    layout->addWidget(heading);
    auto *text = new QLabel(detail, page);
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral("font-size: 16px; color: #6E6E6E;"));
    layout->addWidget(text);
    if (offerHome) {
        auto *home = new QPushButton(QStringLiteral("Go to the home page"), page);
        // AppRouter::buildPage() finds the button by this name and connects it; under another name
        // a click would do nothing.
        home->setObjectName(QStringLiteral("homeButton"));
        home->setCursor(Qt::PointingHandCursor);
        home->setStyleSheet(
            QStringLiteral("QPushButton { background: #ED1B24; color: white; border: none;"
                           " border-radius: 8px; padding: 10px 22px; font-size: 15px; font-weight: 600; }"));
        layout->addWidget(home, 0, Qt::AlignHCenter);
    }
    layout->addStretch();
    return page;
}

} // namespace

QWidget *makeInterimPage(const QString &routeName, const QString &path)
{
    return makeMessagePage(QStringLiteral("interimPage"), routeName,
                           QStringLiteral("This page (%1) is coming soon.").arg(path), false);
}

QWidget *makeNotFoundPage(const QString &location)
{
    return makeMessagePage(QStringLiteral("notFoundPage"), QStringLiteral("Page not found"),
                           QStringLiteral("No page exists at %1.").arg(location), true);
}
