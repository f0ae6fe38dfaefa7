#pragma once

#include "core/app_messages.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;

// The window's transient message bar: a band along the bottom edge of the
// window that shows the latest message of AppMessages for 4 seconds; errors
// sit on brand red, other messages on the default dark surface.
class AppMessageBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int displayMs = 4000;

    // Becomes a child of `window` and follows its size.
    explicit AppMessageBar(QWidget *window);

    void showMessage(const QString &text, AppMessages::Kind kind = AppMessages::Kind::info);
    QString text() const;
    AppMessages::Kind kind() const { return m_kind; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void place();

    QLabel *m_label;
    QTimer m_timer;
    AppMessages::Kind m_kind = AppMessages::Kind::info;
};
