/*
 * Fills the job-parameter records from JSON text. Each fromJson() returns false before it touches
 * a field when the text is no JSON object, and after that reads leniently. A true result therefore
 * says that the text was an object, not that its fields were there.
 */
#include "srecordsetiteminfo.h"
#include "sthirdpartyinfo.h"
#include "stracingrequestinfo.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace kalvora {

namespace {

bool parseObject(const QString& text, QJsonObject& object)
{
    // Malformed or empty text gives a null document; valid JSON such as [1] is turned away by
    // isObject().
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (document.isNull() || !document.isObject())
        return false;
    object = document.object();
    return true;
}

// A missing key or a value of another type gives an empty text.
QString stringOf(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

// A missing nested object reads as an empty one, so stringOf() on it gives empty texts and needs
// no check before it.
QJsonObject objectOf(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isObject() ? value.toObject() : QJsonObject();
}

} // namespace

bool SRecordsetItemInfo::fromJson(const QString& text)
{
    QJsonObject root;
    if (!parseObject(text, root))
        return false;
    const QJsonObject key = objectOf(root, "recordset_key");
    const QJsonObject item = objectOf(root, "item_info");
    strChartNo = stringOf(root, "chart_no");
    strCreatedDate = stringOf(key, "created_date");
    // Only a JSON string counts here: "3" is kept, while a bare 3 gives an empty text.
    strSeqNo = stringOf(key, "seq_no");
    strItemType = stringOf(root, "item_type");
    strImage = stringOf(item, "image");
    strModality = stringOf(item, "modality");
    strVTOSTOName = stringOf(item, "vtosto_name");
    strRegisteredFilename = stringOf(item, "registered_filename");
    return true;
}

bool STracingRequestInfo::fromJson(const QString& text)
{
    QJsonObject root;
    if (!parseObject(text, root))
        return false;
    const QJsonObject key = objectOf(root, "recordset_key");
    strCreatedDate = stringOf(key, "created_date");
    strSeqNo = stringOf(key, "seq_no");
    strModality = stringOf(root, "modality");
    return true;
}

bool SThirdPartyInfo::fromJson(const QString& text)
{
    QJsonObject root;
    if (!parseObject(text, root))
        return false;
    strThirdPartyName = stringOf(root, "thirdparty_name");
    strIntegrateMode = stringOf(root, "integrate_mode");
    strIntegrateUrl = stringOf(root, "integrate_url");
    strPmsName = stringOf(root, "pms_name");
    const QJsonValue integrated = root.value(QLatin1String("is_integrated"));
    // Only a JSON true sets the flag. The text "true", the number 1 or a missing key clears it,
    // even if it was set before.
    bIsIntegrated = integrated.isBool() && integrated.toBool();
    return true;
}

} // namespace kalvora
