#include "util/tool_navigation.h"

#include "data/content.h"
#include "router/app_router.h"

#include <QPointer>
#include <QWidget>

std::function<void()> toolOnTapForId(QWidget *context, const QString &id)
{
    const QString route = Content::routeNameForId(id);
    if (route.isEmpty())
        return [] {};
    // A guarded pointer: the action may outlive the widget that asked for it.
    return [context = QPointer<QWidget>(context), route] {
        Q_UNUSED(context);
        appRouter().goNamed(route);
    };
}
