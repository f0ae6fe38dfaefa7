#pragma once

#include "core/app_messages.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;

// The window's transient message bar: a rounded band near the bottom edge of
// the window, centred and at most maximumWidth wide, that shows the latest
// message of AppMessages for 4 seconds; errors sit on brand red, other
// messages on the default dark surface.
//
// It never takes a click: clicks go to whatever lies under it. And it keeps
// clear of the controls that mark themselves with keepClearProperty (a save
// button, page controls): it rises above any it would cover.
class AppMessageBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int displayMs = 4000;
    static constexpr int maximumWidth = 560;
    static constexpr int margin = 16;
    // A widget with this property set to true is never covered by the bar.
    static constexpr const char *keepClearProperty = "keepClearOfMessages";

    // Marks `widget` as one the bar never covers.
    static void keepClear(QWidget *widget);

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
