#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

// A set of widgets that count as one region for pointer presses: a press
// anywhere outside every visible member runs the outside handler. Presses are
// seen through an application-wide event filter, before any widget gets them,
// and are never consumed.
class TapRegionGroup : public QObject
{
    Q_OBJECT
public:
    explicit TapRegionGroup(QString groupId, QObject *parent = nullptr);
    ~TapRegionGroup() override;

    const QString &groupId() const { return m_groupId; }
    void addMember(QWidget *member);
    void setOnTapOutside(std::function<void()> handler) { m_onTapOutside = std::move(handler); }
    // Only an active group listens; a closed menu has nothing to close.
    void setActive(bool active);
    bool isActive() const { return m_active; }

    bool containsGlobal(const QPoint &globalPos) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_groupId;
    QList<QPointer<QWidget>> m_members;
    std::function<void()> m_onTapOutside;
    bool m_active = false;
};
