#pragma once

#include <QObject>
#include <QString>

// The app's transient message bar, seen from code that has no window: logic
// posts a message here and the window's message bar shows it for 4 seconds.
class AppMessages : public QObject
{
    Q_OBJECT
public:
    enum class Kind { info, error };

    static AppMessages &instance();
    static void show(const QString &text, Kind kind = Kind::info) { instance().post(text, kind); }
    static void showError(const QString &text) { instance().post(text, Kind::error); }

    void post(const QString &text, Kind kind) { emit messagePosted(text, kind); }

signals:
    void messagePosted(const QString &text, AppMessages::Kind kind);
};
