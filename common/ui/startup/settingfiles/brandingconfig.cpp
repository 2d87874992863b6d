/*
 * Reads two ini files from the setting folder: one into the hub's local settings, the other into a
 * single SOemInfo shared by the process. The loaders without a path argument build the path and
 * hand it to the ones that do the reading. The getters copy from the shared object, whose texts
 * are empty until loadOemConfig has run. QSettings turns an unquoted value with commas into a
 * list, so each text passes through a helper that settles what becomes of such a list.
 */
#include "settingfiles/brandingconfig.h"

#include "appfolders.h"
#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"
#include "version/installedcomponents.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>

namespace kalvora {

const char* const kDoviDadaConfigFileName = "DoviDadaConfig.ini";
const char* const kOemConfigFileName = "KalvoraOemConfig.ini";

namespace {

// Default for a missing key, which keeps it apart from a key that is present with an empty value.
const QString kAbsent = QStringLiteral("r");

// Built on first use and kept until the process ends; loadOemConfig replaces its content as a
// whole.
SOemInfo& oemInfo()
{
    static SOemInfo info;
    return info;
}

QString iniPath(const char* fileName)
{
    return QStringLiteral("%1/%2").arg(getSettingFolder(), QLatin1String(fileName));
}

bool isList(const QVariant& value)
{
    return value.userType() == QMetaType::QStringList;
}

// A value the ini reader split at commas gives the empty text.
QString singleText(const QVariant& value)
{
    return isList(value) ? QString() : value.toString();
}

// A value split at commas is joined again as "a, b".
QString rejoinedText(const QVariant& value)
{
    if (!isList(value))
        return value.toString();
    // The list {"A", "B"} is joined to "A,B" and then becomes "A, B".
    return value.toStringList().join(QLatin1Char(',')).replace(QLatin1String(","), QLatin1String(", "));
}

// Tracing values are addresses, names and keys: a split value is joined back.
QString tracingText(const QVariant& value)
{
    return isList(value) ? value.toStringList().join(QLatin1Char(',')) : value.toString();
}

} // namespace

void loadDoviDadaConfigTo(const QString& path, CSettingData* pSettingData)
{
    if (!pSettingData)
        return;
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("NIMBREL"));
    // QSettings treats a missing file as one without keys, so the settings below are then still
    // overwritten, each with the default.
    auto text = [&](const char* key) { return tracingText(ini.value(QLatin1String(key), kAbsent)); };
    CLocalSettingData* local = pSettingData->getLocalSettingData();
    // Values are passed on, never logged: the keys are secrets.
    local->setNimbrelWebAddress(text("nimbrel_web_address"));
    local->setNimbrelApiAddress(text("nimbrel_api_address"));
    local->setS3Address(text("s3_address"));
    local->setS3BucketName(text("bucket_name"));
    local->setS3Region(text("region"));
    // Text that is not a number, the default for a missing key included, gives 0.
    local->setS3TransferTimeoutInterval(text("transfer_timeout_interval").toInt());
    local->setS3AccessKey(text("accesskey"));
    local->setS3SecretKey(text("secretkey"));
    local->setS3BucketPrefix(text("bucketprefix"));
    ini.endGroup();
}

void loadDoviDadaConfig()
{
    loadDoviDadaConfigTo(iniPath(kDoviDadaConfigFileName), CCommonstore::getInstance().getSettingData());
}

QString normalizedVersionText(const QString& text)
{
    const QList<int> numbers = parseVersionNumbers(text);
    auto at = [&](int i) { return i < numbers.size() ? numbers.at(i) : 0; };
    return QStringLiteral("%1.%2.%3").arg(at(0)).arg(at(1)).arg(at(2));
}

SOemInfo readOemConfig(const QString& path)
{
    QSettings ini(path, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Product"));
    auto value = [&](const char* key, const QString& absent) { return ini.value(QLatin1String(key), absent); };
    SOemInfo info;
    info.strProductFullName = singleText(value("KALVORA_OEM_PRODUCT_FULL_NAME", QStringLiteral("Kalvora")));
    info.strProductCodeName = singleText(value("KALVORA_OEM_PRODUCT_CODE_NAME", QStringLiteral("KAVR")));
    info.strPublisher = singleText(value("KALVORA_OEM_PUBLISHER", kAbsent));
    info.strPublisherDomain = rejoinedText(value("KALVORA_OEM_PUBLISHER_DOMAIN", QStringLiteral("VELMORA Co., Ltd.")));
    info.strVersion = normalizedVersionText(singleText(value("KALVORA_OEM_VERSION", QStringLiteral("1.3.2"))));
    info.strLegalNotice = rejoinedText(value("KALVORA_OEM_LEGAL_COPYRIGHT",
                                             QStringLiteral("Copyright (C) VELMORA Co., Ltd. All rights reserved.")));
    // Unlike the publisher, a missing id stays empty.
    info.strProductId = singleText(value("KALVORA_OEM_PRODUCT_ID", QString()));
    ini.endGroup();
    return info;
}

void loadOemConfig()
{
    oemInfo() = readOemConfig(iniPath(kOemConfigFileName));
}

void getOemInfo(SOemInfo& info)
{
    info = oemInfo();
}

QString getProductVersion()
{
    return oemInfo().strVersion;
}

} // namespace kalvora
