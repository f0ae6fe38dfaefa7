/*
 * Maps locations to route names, builds the matching page and swaps it into the host widget. go()
 * resolves the location into a NavigationState, goWhenLeft() waits for the current page's leave
 * guard, and show() replaces the page and emits navigated. Builders should be registered and the
 * host attached before the first navigation. The current page, its guard and the asking flag are
 * shared by these steps.
 */
#include "router/app_router.h"

#include "router/fallback_pages.h"

#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

AppRouter::AppRouter(QObject *parent) : QObject(parent)
{}

AppRouter::~AppRouter()
{
    // A page shown without a host has no parent to delete it.
    delete m_page;
}

const QVector<RouteRecord> &AppRouter::routeTable()
{
    return SiteRoutes::all();
}

const RouteRecord *AppRouter::routeForPath(const QString &path)
{
    for (const RouteRecord &route : routeTable()) {
        if (route.path == path)
            return &route;
    }
    return nullptr;
}

const RouteRecord *AppRouter::routeForName(const QString &name)
{
    for (const RouteRecord &route : routeTable()) {
        if (route.name == name)
            return &route;
    }
    return nullptr;
}

// "/edit-page?x=1" becomes "/edit", without its query, while "/edit-page/" is returned unchanged.
QString AppRouter::redirect(const QString &location)
{
    // Only the path counts, and only when it is exactly the old editor path.
    const QString path = QUrl(location).path();
    if (path == QLatin1String("/edit-page"))
        return QStringLiteral("/edit");
    return location;
}

void AppRouter::setPageBuilder(const QString &routeName, PageBuilder builder)
{
    // A second builder for the same route replaces the first.
    m_builders.insert(routeName, std::move(builder));
}

void AppRouter::attach(QWidget *host)
{
    // Only show() adds a page to the host, so one shown earlier is not moved in here.
    m_host = host;
    if (!host->layout()) {
        auto *layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
}

void AppRouter::go(const QString &location, const QVariant &extra)
{
    const QString target = redirect(location);
    const QString path = QUrl(target).path().isEmpty() ? QStringLiteral("/") : QUrl(target).path();
    NavigationState state;
    state.path = path;
    state.extra = extra;
    // The number is used up even if the user then stays on the page, so keys are unique but may
    // have gaps.
    state.pageKey = QStringLiteral("page-%1").arg(++m_navigationCount);
    if (const RouteRecord *route = routeForPath(path))
        state.name = route->name;
    // Without a guard nothing is awaited and the new page is up before go() returns; with one, it
    // may appear later.
    goWhenLeft(std::move(state));
}

void AppRouter::setLeaveGuard(QWidget *page, LeaveGuard guard)
{
    m_guardedPage = page;
    m_leaveGuard = std::move(guard);
}

QCoro::Task<bool> AppRouter::confirmLeave()
{
    // While one question is open, further navigations are refused rather than queued.
    if (m_askingToLeave)
        co_return false;
    if (!m_page || m_guardedPage != m_page || !m_leaveGuard)
        co_return true;
    // A copy: the guard may be replaced while it asks.
    const LeaveGuard guard = m_leaveGuard;
    QPointer<QWidget> page = m_page;
    m_askingToLeave = true;
    const bool mayLeave = co_await guard();
    // The router lives as long as the process.
    m_askingToLeave = false;
    // If the page was replaced while the guard asked, its answer no longer applies.
    co_return mayLeave &&page == m_page;
}

QCoro::Task<> AppRouter::goWhenLeft(NavigationState state)
{
    const bool mayLeave = co_await confirmLeave();
    if (mayLeave)
        show(state);
}

void AppRouter::goNamed(const QString &name, const QVariant &extra)
{
    const RouteRecord *route = routeForName(name);
    // An unknown name such as "foo" is tried as the path "/foo", which ends at the not-found page
    // unless the table has that path.
    go(route ? route->path : QStringLiteral("/") + name, extra);
}

QWidget *AppRouter::buildPage(const NavigationState &state) const
{
    QWidget *page = nullptr;
    // An empty name means no route matched the path. A known route without a usable builder gets
    // the interim page instead.
    if (state.name.isEmpty()) {
        page = makeNotFoundPage(state.path);
        if (auto *home = page->findChild<QPushButton *>(QStringLiteral("homeButton"))) {
            connect(home, &QPushButton::clicked, this,
                    [self = const_cast<AppRouter *>(this)] { self->goNamed(QStringLiteral("home")); });
        }
    } else if (auto it = m_builders.constFind(state.name); it != m_builders.cend() && *it) {
        page = (*it)(state);
    } else {
        page = makeInterimPage(state.name, state.path);
    }
    page->setProperty("routePath", state.path);
    page->setProperty("pageKey", state.pageKey);
    return page;
}

void AppRouter::show(const NavigationState &state)
{
    m_state = state;
    QWidget *previous = m_page;
    m_page = buildPage(state);
    // A page may set its guard while it is being built, before it becomes m_page. Comparing after
    // the build keeps that guard and clears one left by the old page.
    if (m_guardedPage != m_page)
        m_leaveGuard = {};
    if (m_host) {
        m_host->layout()->addWidget(m_page);
        m_page->show();
    }
    // Deferred: navigation is often triggered from inside the old page's own
    // event handlers, which must be allowed to return first.
    if (previous) {
        previous->hide();
        if (m_host)
            m_host->layout()->removeWidget(previous);
        previous->deleteLater();
    }
    emit navigated(m_state);
}

AppRouter &appRouter()
{
    // Never deleted, so no page is destroyed from here after the application object has gone.
    static AppRouter *router = new AppRouter;
    return *router;
}
