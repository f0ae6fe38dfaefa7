#include "pages/interim/interim_page.h"

#include "components/footer.h"
#include "components/sticky_topbar_scroll_view.h"
#include "router/fallback_pages.h"

#include <QSet>

int activeNavIndexForRoute(const QString &routeName)
{
    static const QSet<QString> home{QStringLiteral("home"), QStringLiteral("blog"), QStringLiteral("contact-us")};
    static const QSet<QString> editSign{QStringLiteral("pdf-edit"), QStringLiteral("pdf-sign"),
                                        QStringLiteral("pdf-crop"), QStringLiteral("pdf-rotate")};
    if (home.contains(routeName))
        return 0;
    if (editSign.contains(routeName))
        return 2;
    if (routeName == QLatin1String("explore-all-tools"))
        return 3;
    if (routeName == QLatin1String("pricing") || routeName == QLatin1String("edit"))
        return 4;
    return 1; // the twenty conversion pages
}

QWidget *makeFramedInterimPage(const QString &routeName, const QString &path)
{
    QWidget *notice = makeInterimPage(routeName, path);
    notice->setMinimumHeight(420);
    return StickyTopbarScrollView::forPage(activeNavIndexForRoute(routeName), {notice, new Footer});
}
