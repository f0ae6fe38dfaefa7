#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

class ConversionService;

// What the conversion service says each operation takes ("accepts" in its
// `GET /health` reply), so that a page may offer more than the app assumes.
//
// The service is asked once, on the first question, and its answer is kept for
// the session. A failed or unreadable answer, or one without the list, counts
// as "nothing listed" and is kept too: a page then behaves as the app assumes.
// Questions asked while the answer is on its way wait for that one request.
class ConversionServiceCapabilities : public QObject
{
    Q_OBJECT

public:
    explicit ConversionServiceCapabilities(const ConversionService &service, QObject *parent = nullptr);

    // Whether the service lists `kind` (a lower-case file extension, "txt")
    // for `operation` (its path's last segment, "docx-to-pdf").
    QCoro::Task<bool> accepts(QString operation, QString kind);

    // The answer, once there is one; none before (nothing is asked here).
    std::optional<QHash<QString, QStringList>> known() const { return m_accepts; }
    // Requests sent to the service since the start or the last forget().
    int requests() const { return m_requests; }
    // Forgets the answer so that the next question asks again (tests).
    void forget();

signals:
    void answered();

private:
    QCoro::Task<void> ask();

    const ConversionService *m_service;
    std::optional<QHash<QString, QStringList>> m_accepts;
    bool m_asking = false;
    int m_requests = 0;
};

// The app-wide one, asking the app-wide conversion service.
ConversionServiceCapabilities &conversionServiceCapabilities();
