/*
 * Answers whether an operation takes a file kind from a list fetched once from the service. The
 * first accepts() call runs ask(), calls made meanwhile wait for the answered() signal, and later
 * ones read m_accepts directly. An empty map means "answered, nothing listed", while an unset one
 * means "not asked yet".
 */
#include "services/conversion/service_capabilities.h"

#include "services/conversion/conversion_service.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <qcoro/qcorosignal.h>

namespace {

QHash<QString, QStringList> readAccepts(const QJsonObject &health)
{
    QHash<QString, QStringList> accepts;
    // A missing or wrongly typed value converts to an empty object or array, so odd replies give
    // empty lists, not errors.
    const QJsonObject lists = health.value(QStringLiteral("accepts")).toObject();
    for (auto it = lists.begin(); it != lists.end(); ++it) {
        QStringList kinds;
        for (const QJsonValue &kind : it.value().toArray()) {
            if (kind.isString())
                kinds.append(kind.toString().toLower());
        }
        accepts.insert(it.key(), kinds);
    }
    return accepts;
}

} // namespace

ConversionServiceCapabilities::ConversionServiceCapabilities(const ConversionService &service, QObject *parent)
    : QObject(parent), m_service(&service)
{}

QCoro::Task<bool> ConversionServiceCapabilities::accepts(QString operation, QString kind)
{
    // The object may be deleted while this coroutine is suspended; `self` then turns null and must
    // be tested before any member is read.
    QPointer<ConversionServiceCapabilities> self(this);
    if (!m_accepts) {
        if (m_asking)
            co_await qCoro(this, &ConversionServiceCapabilities::answered);
        else
            co_await ask();
        if (!self || !m_accepts)
            co_return false;
    }
    // An unknown operation yields an empty list and so false. Both sides are lower-cased, but
    // operation names must match exactly.
    co_return m_accepts->value(operation).contains(kind.toLower());
}

QCoro::Task<void> ConversionServiceCapabilities::ask()
{
    QPointer<ConversionServiceCapabilities> self(this);
    m_asking = true;
    ++m_requests;
    QHash<QString, QStringList> accepts;
    try {
        const QJsonObject health = co_await m_service->client().getJson(QStringLiteral("/health"));
        accepts = readAccepts(health);
    } catch (...) {
        // Any failure means "nothing listed".
    }
    if (!self)
        co_return;
    m_asking = false;
    // Stored before the signal, so that resumed waiters find the answer in place.
    m_accepts = std::move(accepts);
    emit answered();
}

void ConversionServiceCapabilities::forget()
{
    m_accepts.reset();
    m_requests = 0;
}

ConversionServiceCapabilities &conversionServiceCapabilities()
{
    // Parented to the application so that it goes before the event loop's end.
    static QPointer<ConversionServiceCapabilities> instance;
    // The QPointer clears itself when the application deletes the instance, so a later call
    // creates a new one instead of using a dangling pointer.
    if (!instance)
        instance = new ConversionServiceCapabilities(conversionService(), QCoreApplication::instance());
    return *instance;
}
