/*
 * Checks the kinds of five known members of a reply object, then takes only its text.
 */
#include "models/conversion/conversion_text_result.h"

#include <QJsonValue>

#include <stdexcept>

namespace {

void requireKind(const QJsonObject &json, const char *key, QJsonValue::Type kind, const char *kindName)
{
    const QJsonValue value = json.value(QLatin1String(key));
    // value() yields Undefined for a missing key, which passes like null.
    if (value.isUndefined() || value.isNull() || value.type() == kind)
        return;
    throw std::runtime_error(std::string("Text conversion reply: \"") + key + "\" is not a " + kindName);
}

} // namespace

ConversionTextResult ConversionTextResult::fromJson(const QJsonObject &json)
{
    requireKind(json, "success", QJsonValue::Bool, "boolean");
    requireKind(json, "text", QJsonValue::String, "string");
    requireKind(json, "lang_requested", QJsonValue::String, "string");
    requireKind(json, "lang_used", QJsonValue::String, "string");
    requireKind(json, "ocr_languages", QJsonValue::String, "string");
    // After the checks text is a string, null or absent; toString() turns the last two into an
    // empty string.
    return ConversionTextResult{json.value(QLatin1String("text")).toString()};
}
