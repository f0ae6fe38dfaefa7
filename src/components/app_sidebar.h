#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <functional>

enum class AppSidebarSection { convert, edit };

// One item of the sidebar: a white symbol above a small label; the selected
// item sits on brand red.
class SidebarItem : public QAbstractButton
{
    Q_OBJECT
public:
    SidebarItem(const QString &label, const QString &icon, bool selected, std::function<void()> onTap,
                QWidget *parent = nullptr);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override { return QSize(60, 58); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_icon;
    bool m_selected;
};

// The editor's narrow dark navy column: app icon, "Convert" and "Edit".
class AppSidebar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int columnWidth = 72;

    explicit AppSidebar(AppSidebarSection section, QWidget *parent = nullptr);
    AppSidebarSection section() const { return m_section; }
    QList<SidebarItem *> items() const { return m_items; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AppSidebarSection m_section;
    QList<SidebarItem *> m_items;
};
