/*
 * Sends files to conversion endpoints as multipart forms and turns the replies into files, text
 * results, image parts or JSON objects. The public post calls go through one sending coroutine,
 * which reads the files, builds the form, posts it and hands the reply to a receiving coroutine
 * shared with the plain GET. That one separates transport failures from refusals and lets only
 * complete 2xx replies through to the decoding helpers. An upload progress handler travels beside
 * the arguments in a thread-local slot, which sending copies before it first suspends.
 */
#include "services/conversion/conversion_api_client.h"

#include "core/api_config.h"
#include "core/local_service.h"
#include "core/network_access.h"
#include "models/conversion/conversion_exception.h"
#include "services/conversion/file_reading.h"
#include "services/conversion/multipart_mixed_parser.h"

#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStringDecoder>

#include <qcoro/qcoronetwork.h>

#include <memory>
#include <utility>

namespace {

// (A braced list inside a coroutine trips GCC 12, hence this helper.)
QList<PickedFile> single(PickedFile file)
{
    QList<PickedFile> files;
    files.append(std::move(file));
    return files;
}

// Form-data file names follow what browsers send: quotes and line breaks
// percent-encoded, everything else as UTF-8.
QByteArray formDataFileName(const QString &name)
{
    // The CR LF pair goes first so that it yields one %0D%0A; handled singly, its two characters
    // would yield two. A lone CR or LF becomes the same pair, and no replacement contains a
    // character that a later step looks for.
    QString escaped = name;
    escaped.replace(QLatin1String("\r\n"), QLatin1String("%0D%0A"));
    escaped.replace(u'\r', QLatin1String("%0D%0A"));
    escaped.replace(u'\n', QLatin1String("%0D%0A"));
    escaped.replace(u'"', QLatin1String("%22"));
    return escaped.toUtf8();
}

// The two lists run in parallel: contents[i] must hold the bytes of files[i]. Every part uses the
// field name "file", so several files arrive as repeated fields in list order.
std::unique_ptr<QHttpMultiPart> buildForm(const QList<PickedFile> &files, const QList<QByteArray> &contents)
{
    auto form = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    for (qsizetype i = 0; i < files.size(); ++i) {
        QHttpPart part;
        part.setRawHeader("Content-Disposition",
                          "form-data; name=\"file\"; filename=\"" + formDataFileName(files[i].name) + '"');
        part.setRawHeader("Content-Type", "application/octet-stream");
        part.setBody(contents[i]);
        form->append(part);
    }
    return form;
}

// Errors that mean no complete HTTP answer arrived. The content, protocol and
// server codes merely mirror a status the service did send (400 is "invalid
// operation", 404 "content not found", …).
bool isTransportFailure(QNetworkReply::NetworkError error)
{
    // Qt numbers connection and proxy errors below ContentAccessDenied, so HostNotFoundError
    // counts as a failure here and ContentNotFoundError does not. ProtocolFailure lies above that
    // limit and has to be named separately.
    return (error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied)
           || error == QNetworkReply::ProtocolFailure;
}

// An answer whose connection closed before its announced length arrived. The
// network layer reports this for success statuses only; an error status with
// a cut body would otherwise pass as a complete message.
bool isCutShort(const ConversionHttpReply &reply)
{
    const auto length = reply.headers.constFind("content-length");
    if (length == reply.headers.cend())
        return false;
    // A length that does not parse proves nothing, so such a reply passes as complete. With 1000
    // bytes announced and 640 received the reply is cut short.
    bool ok = false;
    const qint64 expected = length->toLongLong(&ok);
    return ok && expected != reply.body.size();
}

std::optional<QString> contentTypeParameter(const QString &contentType, QLatin1String name)
{
    const QList<QStringView> pieces = QStringView(contentType).split(u';');
    // Piece 0 is the media type itself, so parameters start at 1. The first match wins: for
    // text/plain; Charset="utf-8" the name charset gives utf-8.
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        const QStringView piece = pieces[i].trimmed();
        const qsizetype eq = piece.indexOf(u'=');
        if (eq < 0 || piece.left(eq).trimmed().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        QStringView value = piece.mid(eq + 1).trimmed();
        // The size test keeps a single quote character from counting as both the opening and the
        // closing one.
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        return value.toString();
    }
    return std::nullopt;
}

std::optional<QString> decodeStrict(QStringConverter::Encoding encoding, const QByteArray &bytes)
{
    QStringDecoder decoder(encoding);
    // decode() returns a lazy object; storing it in a QString is what runs the conversion. With
    // auto here, hasError() would be asked before any byte was read.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The body as text (see decodeBody), or none when it is malformed in its character set.
std::optional<QString> bodyText(const ConversionHttpReply &reply)
{
    const QString contentType = reply.header("content-type").value_or(QString());
    // A declared character set is decoded strictly and may give none. One that Qt does not know
    // ends at Latin-1 below, even for JSON, because the JSON branch applies only when no charset
    // is given. Latin-1 maps every byte to a character, so that path cannot fail.
    if (const std::optional<QString> charset = contentTypeParameter(contentType, QLatin1String("charset"))) {
        if (const auto encoding = QStringConverter::encodingForName(charset->toLatin1().constData()))
            return decodeStrict(*encoding, reply.body);
    } else if (contentType.section(u';', 0, 0).trimmed().compare(QLatin1String("application/json"), Qt::CaseInsensitive)
               == 0) {
        return decodeStrict(QStringConverter::Utf8, reply.body);
    }
    return QString::fromLatin1(reply.body);
}

// The JSON value as the service's own text form of it (strings bare, lists and
// objects spelled out), used for "detail" list elements that are not {"msg"}.
QString jsonText(const QJsonValue &value)
{
    // Nested values are spelled out recursively: {"loc":["body",3]} becomes {loc: [body, 3]}.
    // Members follow QJsonObject's key order, not the order in which they were sent.
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const QVariant number = value.toVariant();
        // Numbers Qt holds as integers are printed from the 64-bit value, since going through
        // double would lose digits above 2^53.
        if (number.typeId() == QMetaType::LongLong)
            return QString::number(number.toLongLong());
        const double d = value.toDouble();
        QString text = QString::number(d, 'g', QLocale::FloatingPointShortest);
        // The suffix marks a double whose shortest text is digits only. Looking for e, n and i
        // leaves forms such as 1e+30, nan and inf untouched.
        if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n') && !text.contains(u'i'))
            text += QLatin1String(".0");
        return text;
    }
    case QJsonValue::Array: {
        QStringList items;
        for (const QJsonValue &item : value.toArray())
            items.append(jsonText(item));
        return u'[' + items.join(QLatin1String(", ")) + u']';
    }
    case QJsonValue::Object: {
        QStringList items;
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            items.append(it.key() + QLatin1String(": ") + jsonText(it.value()));
        return u'{' + items.join(QLatin1String(", ")) + u'}';
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("null");
}

QJsonObject parseJsonObject(const QString &text)
{
    // fromJson accepts only UTF-8, so the decoded text is encoded again, whatever character set
    // the reply came in.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error(("The reply is not valid JSON: " + error.errorString()).toStdString());
    if (!document.isObject())
        throw std::runtime_error("The reply is not a JSON object.");
    return document.object();
}

QHash<QByteArray, QByteArray> lowerCaseHeaders(const QList<QNetworkReply::RawHeaderPair> &pairs)
{
    QHash<QByteArray, QByteArray> headers;
    for (const QNetworkReply::RawHeaderPair &pair : pairs) {
        // Keys are lower-cased here, so lookups must use lower-case names. A header that occurs
        // twice is joined into one value, "a" and "b" giving "a, b".
        QByteArray &value = headers[pair.first.toLower()];
        if (!value.isEmpty())
            value += ", ";
        value += pair.second;
    }
    return headers;
}

// Only a reply that gives both counts reports recognition.
std::optional<OcrReport> ocrReport(const ConversionHttpReply &reply)
{
    const std::optional<QString> withText = reply.header("x-ocr-pages-with-text");
    const std::optional<QString> pages = reply.header("x-ocr-pages");
    bool withTextOk = false;
    bool pagesOk = false;
    OcrReport report;
    // A missing header leaves its flag false, so it is refused like one that is not a number. "3"
    // of "5" pages is accepted, "6" of "5" is not; since the text count may not be negative, the
    // page count cannot be either.
    report.pagesWithText = withText ? withText->trimmed().toInt(&withTextOk) : 0;
    report.pages = pages ? pages->trimmed().toInt(&pagesOk) : 0;
    if (!withTextOk || !pagesOk || report.pagesWithText < 0 || report.pages < report.pagesWithText)
        return std::nullopt;
    report.languages = reply.header("x-ocr-language").value_or(QString()).trimmed();
    return report;
}

ConversionFileResult fileResult(const ConversionHttpReply &reply)
{
    return ConversionFileResult{
        reply.body,
        reply.header("content-type").value_or(QStringLiteral("application/octet-stream")),
        ConversionApiClient::filenameFromContentDisposition(reply.header("content-disposition")),
        ocrReport(reply),
    };
}

// The slot for the handler in force on this thread; empty means that no progress is reported.
thread_local UploadProgressHandler currentUploadHandler;

} // namespace

// The constructor swaps the new handler in and keeps the old one, and the destructor puts it back.
// Scopes can therefore nest, provided they end in reverse order and on the thread that opened
// them.
UploadProgressScope::UploadProgressScope(UploadProgressHandler handler)
    : m_previous(std::exchange(currentUploadHandler, std::move(handler)))
{}

UploadProgressScope::~UploadProgressScope()
{
    currentUploadHandler = std::move(m_previous);
}

UploadProgressHandler UploadProgressScope::current()
{
    return currentUploadHandler;
}

std::optional<QString> ConversionHttpReply::header(const QByteArray &lowerCaseName) const
{
    const auto it = headers.constFind(lowerCaseName);
    if (it == headers.cend())
        return std::nullopt;
    // Header values are bytes; names in them are usually UTF-8, else Latin-1.
    QStringDecoder utf8(QStringConverter::Utf8);
    // Storing the result in a QString runs the lazy decoder, so the error check on the next line
    // sees the outcome.
    const QString text = utf8.decode(*it);
    return utf8.hasError() ? QString::fromLatin1(*it) : text;
}

ConversionApiClient::ConversionApiClient(QNetworkAccessManager *manager)
    : ConversionApiClient(manager, ApiConfig::baseUrl())
{}

ConversionApiClient::ConversionApiClient(QNetworkAccessManager *manager, QString baseUrl)
    : m_manager(manager), m_baseUrl(std::move(baseUrl))
{}

QNetworkAccessManager *ConversionApiClient::manager() const
{
    // Resolved for each request, so a client without a manager of its own uses the app-wide one.
    return m_manager ? m_manager.data() : appNetworkManager();
}

QUrl ConversionApiClient::uri(const QString &path, const ConversionQuery &query) const
{
    const QString absolutePath = path.startsWith(u'/') ? path : u'/' + path;
    // Another base URL is joined to the path as it stands, so it should carry no trailing slash.
    QUrl url = m_baseUrl == ApiConfig::baseUrl() ? ApiConfig::endpoint(absolutePath) : QUrl(m_baseUrl + absolutePath);
    if (!query.isEmpty()) {
        QStringList pairs;
        // Keys and values are encoded separately, before the separators are added. A value such as
        // a&b=c becomes a%26b%3Dc and cannot split into further parameters.
        for (auto it = query.cbegin(); it != query.cend(); ++it) {
            pairs.append(
                QString::fromLatin1(QUrl::toPercentEncoding(it.key()) + '=' + QUrl::toPercentEncoding(it.value())));
        }
        url.setQuery(pairs.join(u'&'));
    }
    return url;
}

QCoro::Task<ConversionHttpReply> ConversionApiClient::send(QString endpoint, ConversionQuery query,
                                                           QList<PickedFile> files) const
{
    // QCoro tasks run at once up to their first suspension, so a caller's progress scope need only
    // cover the call itself. Later on, the slot may be empty or hold another operation's handler.
    const UploadProgressHandler onUpload = UploadProgressScope::current(); // before the first suspension
    // Files are read one after the other, which keeps the contents in the order of the files, and
    // all of them are in memory together before the form is built.
    QList<QByteArray> contents;
    for (const PickedFile &file : files)
        contents.append(co_await readPickedFileBytes(file)); // before anything is sent
    std::unique_ptr<QHttpMultiPart> form = buildForm(files, contents);

    QNetworkRequest request(uri(endpoint, query));
    // A redirect is an answer like any other non-2xx status, not a reason to resend an upload.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    // Every conversion request leaves the app here. The bundled service is
    // started on first use (never at app start), and only for the app's origin.
    if (m_baseUrl == ApiConfig::baseUrl())
        co_await ensureLocalServiceReady();
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(manager()->post(request, form.get()));
    // Qt reads the form while the upload runs, so it must live as long as the reply. Until the
    // post has returned the unique_ptr frees it if something throws; from here on it is deleted
    // with its parent, the reply.
    form.release()->setParent(reply.get());
    // The reply is also the context object, so the connection ends with it. Connecting after the
    // post loses no progress, because the event loop has not run in between. An empty handler must
    // not be connected, as calling it would throw.
    if (onUpload)
        QObject::connect(reply.get(), &QNetworkReply::uploadProgress, reply.get(), onUpload);
    co_return co_await receive(std::move(reply), std::move(endpoint));
}

// Owns the reply for the whole wait, so it is released on every way out, exceptions included. The
// endpoint is needed only to label a refusal.
QCoro::Task<ConversionHttpReply> ConversionApiClient::receive(std::unique_ptr<QNetworkReply, ReplyDeleter> reply,
                                                              QString endpoint)
{
    co_await reply.get();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Both tests are needed: a connection can break after the status line has arrived, leaving a
    // valid status beside a transport error.
    if (!status.isValid() || isTransportFailure(reply->error()))
        throw NetworkRequestError(reply->error(), reply->errorString());

    ConversionHttpReply result;
    result.statusCode = status.toInt();
    result.reasonPhrase =
        QString::fromLatin1(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
    result.headers = lowerCaseHeaders(reply->rawHeaderPairs());
    result.body = reply->readAll();
    // Comes before the status check, so that half an error body is never reported as the service's
    // message.
    if (isCutShort(result))
        throw NetworkRequestError(QNetworkReply::RemoteHostClosedError,
                                  QStringLiteral("The connection closed before the whole reply arrived."));

    // Redirects are not followed, so a 302 ends here as a refusal as well.
    if (result.statusCode < 200 || result.statusCode > 299)
        throw ConversionException(result.statusCode, errorMessage(result), endpoint);
    co_return result;
}

QCoro::Task<QJsonObject> ConversionApiClient::getJson(QString path) const
{
    QNetworkRequest request(uri(path));
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (m_baseUrl == ApiConfig::baseUrl())
        co_await ensureLocalServiceReady();
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(manager()->get(request));
    // The path is given away only now, after the request URL has been built from it.
    const ConversionHttpReply result = co_await receive(std::move(reply), std::move(path));
    co_return parseJsonObject(decodeBody(result));
}

QCoro::Task<ConversionFileResult> ConversionApiClient::postSingleFile(QString endpoint, PickedFile file,
                                                                      ConversionQuery query) const
{
    co_return fileResult(co_await send(std::move(endpoint), std::move(query), single(std::move(file))));
}

QCoro::Task<ConversionFileResult> ConversionApiClient::postMultipleFiles(QString endpoint, QList<PickedFile> files,
                                                                         ConversionQuery query) const
{
    // Inside a coroutine this reaches the caller when the task is awaited, not at the call.
    if (files.isEmpty())
        throw std::invalid_argument("At least one file is required.");
    co_return fileResult(co_await send(std::move(endpoint), std::move(query), std::move(files)));
}

QCoro::Task<ConversionTextResult> ConversionApiClient::postSingleFileJson(QString endpoint, PickedFile file,
                                                                          ConversionQuery query) const
{
    const ConversionHttpReply reply = co_await send(std::move(endpoint), std::move(query), single(std::move(file)));
    co_return ConversionTextResult::fromJson(parseJsonObject(decodeBody(reply)));
}

QCoro::Task<QList<ConversionImagePart>> ConversionApiClient::postSingleFileImages(QString endpoint, PickedFile file,
                                                                                  ConversionQuery query) const
{
    const ConversionHttpReply reply = co_await send(std::move(endpoint), std::move(query), single(std::move(file)));
    // The boundary between the parts is a parameter of the Content-Type header, so the parser
    // needs the header as well as the body.
    co_return parseMultipartMixed(reply.body, reply.header("content-type").value_or(QStringLiteral("multipart/mixed")));
}

QString ConversionApiClient::decodeBody(const ConversionHttpReply &reply)
{
    std::optional<QString> text = bodyText(reply);
    // Strict on purpose for successful replies: damaged text is refused instead of being parsed.
    // errorMessage treats the same case as an empty body.
    if (!text)
        throw std::runtime_error("The reply body is not valid text in its character set.");
    return *std::move(text);
}

QString ConversionApiClient::errorMessage(const ConversionHttpReply &reply)
{
    // Undecodable text counts as empty, so a refusal still gets a message from the reason phrase
    // at the end and keeps its status.
    const QString text = bodyText(reply).value_or(QString());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        const QJsonValue detail = document.object().value(QLatin1String("detail"));
        if (detail.isString())
            return detail.toString();
        if (detail.isArray()) {
            QStringList messages;
            for (const QJsonValue &item : detail.toArray()) {
                // An element without a usable msg is printed whole. For [{"msg":"Too
                // big"},"retry"] the result is "Too big; retry".
                const QJsonValue msg = item.isObject() ? item.toObject().value(QLatin1String("msg")) : QJsonValue();
                const bool hasMsg = !msg.isUndefined() && !msg.isNull();
                messages.append(jsonText(hasMsg ? msg : item));
            }
            return messages.join(QLatin1String("; "));
        }
    }
    // Reached when the body is no JSON object or its detail is neither text nor a list; the raw
    // body is then shown, or the reason phrase if it is blank.
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? reply.reasonPhrase : trimmed;
}

std::optional<QString> ConversionApiClient::filenameFromContentDisposition(const std::optional<QString> &header)
{
    if (!header)
        return std::nullopt;
    // The full name in UTF-8 (`filename*=UTF-8''…`, percent-encoded) comes
    // first; the quoted `filename` beside it may be an ASCII stand-in.
    static const QRegularExpression extended(QStringLiteral("filename\\*\\s*=\\s*UTF-8'[^']*'([^;\\s]+)"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch unicode = extended.match(*header);
    if (unicode.hasMatch()) {
        const QString name =
            QString::fromUtf8(QByteArray::fromPercentEncoding(unicode.captured(1).toLatin1())).trimmed();
        // Percent-encoded bytes that are not valid UTF-8 decode to the replacement character. Such
        // a name is dropped in favour of the quoted one, while r%C3%A9sum%C3%A9.pdf gives
        // résumé.pdf.
        if (!name.isEmpty() && !name.contains(QChar::ReplacementCharacter))
            return name;
    }
    // Only the quoted form is recognised here, and the name runs up to the next quote.
    static const QRegularExpression pattern(QStringLiteral("filename=\"([^\"]+)\""));
    const QRegularExpressionMatch match = pattern.match(*header);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).trimmed();
}
