#pragma once

#include "models/conversion/conversion_file_result.h"
#include "models/conversion/conversion_image_part.h"
#include "models/conversion/conversion_text_result.h"
#include "models/conversion/picked_file.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QNetworkReply>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QNetworkAccessManager;

// Query parameters of a request, sent in key order.
using ConversionQuery = QMap<QString, QString>;

// What the client reads from an answered request, detached from the network
// objects so that the reply rules below are plain functions.
struct ConversionHttpReply {
    int statusCode = 0;
    QString reasonPhrase;
    QHash<QByteArray, QByteArray> headers; // names in lower case; repeated headers joined with ", "
    QByteArray body;

    std::optional<QString> header(const QByteArray &lowerCaseName) const;
};

// The request never got an HTTP answer (refused, unresolved, TLS, reset or cut
// short mid-reply). Carries the network layer's own code and text unchanged.
class NetworkRequestError : public std::runtime_error
{
public:
    NetworkRequestError(QNetworkReply::NetworkError code, const QString &message)
        : std::runtime_error(message.toStdString()), m_code(code), m_message(message)
    {}

    QNetworkReply::NetworkError code() const { return m_code; }
    const QString &message() const { return m_message; }

private:
    QNetworkReply::NetworkError m_code;
    QString m_message;
};

// Told how much of a request's body has gone out: bytes sent and the total.
using UploadProgressHandler = std::function<void(qint64 sent, qint64 total)>;

// While a scope is alive, requests the client starts on this thread report
// their upload progress to its handler. A request takes the handler when its
// operation is called (operations start at once), so the scope need only cover
// that call, not the wait for the answer. Scopes nest; the innermost wins.
class UploadProgressScope
{
public:
    explicit UploadProgressScope(UploadProgressHandler handler);
    ~UploadProgressScope();
    UploadProgressScope(const UploadProgressScope &) = delete;
    UploadProgressScope &operator=(const UploadProgressScope &) = delete;

    // The innermost live scope's handler; empty when there is none.
    static UploadProgressHandler current();

private:
    UploadProgressHandler m_previous;
};

// Client of the conversion service's HTTP protocol: every operation is one POST
// of multipart/form-data with one "file" part per file. A non-2xx answer throws
// ConversionException; transport failures throw NetworkRequestError.
//
// The client keeps no per-request state, so several requests may run at once.
// It must outlive the tasks it returns.
class ConversionApiClient
{
public:
    // A null manager means the app-wide one (looked up at each request).
    explicit ConversionApiClient(QNetworkAccessManager *manager = nullptr);
    // For tests that talk to a server of their own.
    ConversionApiClient(QNetworkAccessManager *manager, QString baseUrl);

    void setNetworkManager(QNetworkAccessManager *manager) { m_manager = manager; }
    const QString &baseUrl() const { return m_baseUrl; }

    QCoro::Task<ConversionFileResult> postSingleFile(QString endpoint, PickedFile file,
                                                     ConversionQuery query = {}) const;
    // Throws std::invalid_argument("At least one file is required.") for an empty list.
    QCoro::Task<ConversionFileResult> postMultipleFiles(QString endpoint, QList<PickedFile> files,
                                                        ConversionQuery query = {}) const;
    QCoro::Task<ConversionTextResult> postSingleFileJson(QString endpoint, PickedFile file,
                                                         ConversionQuery query) const;
    // The reply is multipart/mixed, one image per part.
    QCoro::Task<QList<ConversionImagePart>> postSingleFileImages(QString endpoint, PickedFile file,
                                                                 ConversionQuery query) const;

    // A GET of `path` whose reply is a JSON object (for what the service says
    // about itself); fails like the conversions do, and with
    // std::runtime_error for a reply that is not a JSON object.
    QCoro::Task<QJsonObject> getJson(QString path) const;

    // baseUrl with `path` as its path ("/" prepended when missing) and the query
    // only when it has entries.
    QUrl uri(const QString &path, const ConversionQuery &query = {}) const;

    // The readable message of a failed reply: a string "detail", else the "msg"
    // members of a "detail" list joined by "; ", else the trimmed body text,
    // else the reason phrase. A body that cannot be decoded counts as empty,
    // so that a failure always keeps its status.
    static QString errorMessage(const ConversionHttpReply &reply);
    // The name a content-disposition header gives, trimmed: its UTF-8
    // filename*=UTF-8''… when present and well formed, else its quoted
    // filename="…".
    static std::optional<QString> filenameFromContentDisposition(const std::optional<QString> &header);
    // The body as text: the content type's charset when known, UTF-8 for JSON
    // without one, Latin-1 otherwise. Throws std::runtime_error on malformed input.
    static QString decodeBody(const ConversionHttpReply &reply);

private:
    struct ReplyDeleter {
        void operator()(QNetworkReply *reply) const { reply->deleteLater(); }
    };

    QCoro::Task<ConversionHttpReply> send(QString endpoint, ConversionQuery query, QList<PickedFile> files) const;
    // The status, headers and whole body of a finished reply; throws for a
    // transport failure, a cut-short body or a status outside 2xx.
    static QCoro::Task<ConversionHttpReply> receive(std::unique_ptr<QNetworkReply, ReplyDeleter> reply,
                                                    QString endpoint);
    QNetworkAccessManager *manager() const;

    QPointer<QNetworkAccessManager> m_manager;
    QString m_baseUrl;
};
