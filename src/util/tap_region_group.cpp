#include "util/tap_region_group.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

TapRegionGroup::TapRegionGroup(QString groupId, QObject *parent) : QObject(parent), m_groupId(std::move(groupId))
{}

TapRegionGroup::~TapRegionGroup()
{
    setActive(false);
}

void TapRegionGroup::addMember(QWidget *member)
{
    m_members.append(member);
}

void TapRegionGroup::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (active)
        qApp->installEventFilter(this);
    else if (qApp)
        qApp->removeEventFilter(this);
}

bool TapRegionGroup::containsGlobal(const QPoint &globalPos) const
{
    for (const QPointer<QWidget> &member : m_members) {
        if (member && member->isVisible() && member->rect().contains(member->mapFromGlobal(globalPos)))
            return true;
    }
    return false;
}

bool TapRegionGroup::eventFilter(QObject *watched, QEvent *event)
{
    // One press reaches the filter several times (window, widget, parents);
    // the handler must therefore be idempotent, which closing is.
    if (m_active && event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!containsGlobal(mouse->globalPosition().toPoint()) && m_onTapOutside) {
            // Copied: the handler may replace itself while it runs.
            const auto handler = m_onTapOutside;
            handler();
        }
    }
    return QObject::eventFilter(watched, event);
}
