#pragma once

#include "data/site_routes.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

#include <QWidget>

#include <qcoro/qcorotask.h>

// What a page builder is given: where the navigation went and what came with it.
struct NavigationState {
    QString path;    // the matched location, after the redirect
    QString name;    // the route name, empty for an unknown location
    QVariant extra;  // the value passed along with the navigation, if any
    QString pageKey; // unique per navigation
};

using PageBuilder = std::function<QWidget *(const NavigationState &)>;

// Asked before a page is left; ends with whether it may go (the user may be
// asked first, and a save may run).
using LeaveGuard = std::function<QCoro::Task<bool>()>;

// The application-wide router: thirty flat routes, one redirect, pages replaced
// at once without transition. Pages are registered by the app module so that
// the router does not depend on them.
class AppRouter : public QObject
{
    Q_OBJECT
public:
    explicit AppRouter(QObject *parent = nullptr);
    ~AppRouter() override;

    // Every route, in table order: the site's route list (data/site_routes).
    static const QVector<RouteRecord> &routeTable();
    static const RouteRecord *routeForPath(const QString &path);
    static const RouteRecord *routeForName(const QString &name);
    // The redirect rule: only the exact path "/edit-page" goes to "/edit".
    static QString redirect(const QString &location);

    void setPageBuilder(const QString &routeName, PageBuilder builder);

    // Shows pages inside `host`, one at a time; the host's previous page is
    // destroyed after the new one is shown.
    void attach(QWidget *host);
    QWidget *host() const { return m_host; }
    QWidget *currentPage() const { return m_page; }

    // Navigation by path or by route name, replacing the current page once
    // its leave guard allows it (at once without one). A navigation asked
    // for while a guard is still asking is dropped.
    void go(const QString &location, const QVariant &extra = {});
    void goNamed(const QString &name, const QVariant &extra = {});

    // `page` (the current page, or one being built) is left only when
    // `guard` allows it; the guard goes with the page.
    void setLeaveGuard(QWidget *page, LeaveGuard guard);
    // Whether the current page may be left now (for closing the window or
    // quitting): its guard's answer, true without one, false while a guard
    // is already asking.
    QCoro::Task<bool> confirmLeave();
    // A leave guard is asking now.
    bool isAskingToLeave() const { return m_askingToLeave; }

    QString currentLocation() const { return m_state.path; }
    NavigationState currentState() const { return m_state; }

    // Builds the page a navigation state leads to (a registered page, the
    // interim page of a route without one, or the "page not found" screen).
    QWidget *buildPage(const NavigationState &state) const;

signals:
    void navigated(const NavigationState &state);

private:
    void show(const NavigationState &state);
    QCoro::Task<> goWhenLeft(NavigationState state);

    QHash<QString, PageBuilder> m_builders;
    QPointer<QWidget> m_host;
    QPointer<QWidget> m_page;
    NavigationState m_state;
    quint64 m_navigationCount = 0;
    QPointer<QWidget> m_guardedPage;
    LeaveGuard m_leaveGuard;
    bool m_askingToLeave = false;
};

// The one router of the process, created on first use.
AppRouter &appRouter();
