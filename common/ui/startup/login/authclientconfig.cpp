#include "login/authclientconfig.h"

#include "appfolders.h"
#include "cstringcipherhandle.h"
#include "logsink.h"

#include <QFileInfo>
#include <QSettings>

namespace kalvora {

const char* const kOwnServerClientSection = "Quellar";
const char* const kPartnerClientSection = "Luminor";
const char* const kEditorClientSection = "Formulary";
const char* const kEditorPartnerClientSection = "FormularyLuminor";

namespace {

QString decipheredValue(const QSettings& ini, const QString& section, const char* key)
{
    const QString stored = ini.value(section + QLatin1Char('/') + QLatin1String(key)).toString();
    if (stored.isEmpty())
        return QString();
    QString plain;
    if (decipherStoredValue(stored, plain) != CStringCipherHandle::eSuccess) {
        Logsink::GetInstance().Log("Main", Logsink::Warning,
                                   QStringLiteral("The log-in client value %1/%2 does not decipher.")
                                       .arg(section, QLatin1String(key)));
        return QString();
    }
    return plain;
}

} // namespace

QString authClientConfigPath()
{
    return getSettingFolder() + QStringLiteral("/KalvoraAuthClient.ini");
}

bool readAuthClientConfig(const QString& section, SAuthClientConfig& config)
{
    config = SAuthClientConfig();
    const QString path = authClientConfigPath();
    if (!QFileInfo::exists(path)) {
        Logsink::GetInstance().Log("Main", Logsink::Warning,
                                   QStringLiteral("The log-in client file is missing: %1").arg(path));
        return false;
    }
    const QSettings ini(path, QSettings::IniFormat);
    config.clientId = decipheredValue(ini, section, "ClientId");
    config.clientSecret = decipheredValue(ini, section, "ClientSecret");
    config.scope = decipheredValue(ini, section, "Scope");
    if (config.clientId.isEmpty()) {
        Logsink::GetInstance().Log("Main", Logsink::Warning,
                                   QStringLiteral("No log-in client is configured for %1.").arg(section));
        return false;
    }
    return true;
}

bool writeAuthClientConfig(const QString& section, const SAuthClientConfig& config)
{
    QSettings ini(authClientConfigPath(), QSettings::IniFormat);
    const QList<QPair<const char*, QString>> values {
        {"ClientId", config.clientId}, {"ClientSecret", config.clientSecret}, {"Scope", config.scope}};
    for (const auto& value : values) {
        QString cipher;
        if (encipherStoredValue(value.second, cipher) != CStringCipherHandle::eSuccess)
            return false;
        ini.setValue(section + QLatin1Char('/') + QLatin1String(value.first), cipher);
    }
    ini.sync();
    return ini.status() == QSettings::NoError;
}

} // namespace kalvora
