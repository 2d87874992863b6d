#include "login/authclientconfig.h"

#include "appfolders.h"
#include "cdurablefile.h"
#include "cstringcipherhandle.h"
#include "logsink.h"
#include "translation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace kalvora {

const char* const kOwnServerClientSection = "Quellar";
const char* const kPartnerClientSection = "Luminor";
const char* const kEditorClientSection = "Formulary";
const char* const kEditorPartnerClientSection = "FormularyLuminor";

namespace {

QString decipheredValue(const QSettings& ini, const QString& section, const char* key, bool* oldKey)
{
    const QString stored = ini.value(section + QLatin1Char('/') + QLatin1String(key)).toString();
    if (stored.isEmpty())
        return QString();
    QString plain;
    bool old = false;
    if (decipherInstallationValue(ini.fileName(), stored, plain, &old) != CStringCipherHandle::eSuccess) {
        Logsink::GetInstance().Log("Main", Logsink::Warning,
                                   QStringLiteral("The log-in client value %1/%2 does not decipher.")
                                       .arg(section, QLatin1String(key)));
        return QString();
    }
    *oldKey = *oldKey || old;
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
    bool oldKey = false;
    {
        const QSettings ini(path, QSettings::IniFormat);
        config.clientId = decipheredValue(ini, section, "ClientId", &oldKey);
        config.clientSecret = decipheredValue(ini, section, "ClientSecret", &oldKey);
        config.scope = decipheredValue(ini, section, "Scope", &oldKey);
    }
    if (config.clientId.isEmpty()) {
        Logsink::GetInstance().Log("Main", Logsink::Warning,
                                   QStringLiteral("No log-in client is configured for %1.").arg(section));
        return false;
    }
    // Written the old way: enciphered again so that it no longer hangs on this user's profile.
    if (oldKey && !writeAuthClientConfig(section, config))
        Logsink::GetInstance().Log("Main", Logsink::Warning,
                                   QStringLiteral("The log-in client file cannot be written: %1").arg(path));
    return true;
}

QString authClientConfigProblem()
{
    return msg("The log-in client of this workstation cannot be read from %1. "
               "Set it up again with: KalvoraAuthClientSetup %1 <client id> <client secret>")
        .arg(QDir::toNativeSeparators(authClientConfigPath()));
}

bool writeAuthClientConfig(const QString& section, const SAuthClientConfig& config)
{
    const QString path = authClientConfigPath();
    const QList<QPair<const char*, QString>> values {
        {"ClientId", config.clientId}, {"ClientSecret", config.clientSecret}, {"Scope", config.scope}};
    QList<QPair<QString, QString>> ciphers;
    for (const auto& value : values) {
        QString cipher;
        if (encipherInstallationValue(path, value.second, cipher) != CStringCipherHandle::eSuccess)
            return false;
        ciphers.append({section + QLatin1Char('/') + QLatin1String(value.first), cipher});
    }
    // Readable by its user alone, written whole or not at all.
    return CDurableFile::changeSettings(
        path,
        [&ciphers](QSettings& ini) {
            for (const auto& cipher : qAsConst(ciphers))
                ini.setValue(cipher.first, cipher.second);
        },
        nullptr, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace kalvora
