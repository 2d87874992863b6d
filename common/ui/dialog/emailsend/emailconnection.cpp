/*
 * Turns the shared mail settings and the provider's INI section into the connection record a send
 * works from, and keeps the per-user switch of the policy notice. The INI file is read again for
 * each record, scope table or notice, and no copy is kept here between calls. The sender address
 * alone chooses between SMTP and the provider's upload, and the same address test decides whether
 * the notice may appear. Hosts missing from the INI file fall back to the defaults of
 * SMailProviderConfig.
 */
#include "emailconnection.h"

#include "appfolders.h"
#include "cdurablefile.h"
#include "cstringcipherhandle.h"
#include "cuifxmessagedialog.h"
#include "logsink.h"
#include "translation.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>

namespace kalvora {

const char* const kMailProviderClientSection = "GmailAPI";

namespace {

const char* const kMailDomain = "gmail.com";

// An absent value and one that fails to decipher both come back empty; only the failure is logged.
// The log line names the key and never the value.
QString decipheredValue(const QSettings& ini, const char* key)
{
    const QString stored = ini.value(QLatin1String(kMailProviderClientSection) + QLatin1Char('/') + QLatin1String(key)).toString();
    QString plain;
    if (stored.isEmpty())
        return plain;
    if (decipherInstallationValue(ini.fileName(), stored, plain) != CStringCipherHandle::eSuccess) {
        Logsink::GetInstance().Log("CommonModule", Logsink::Warning,
                                   QStringLiteral("The mail provider value %1 does not decipher.").arg(QLatin1String(key)));
        return QString();
    }
    return plain;
}

// A missing or blank entry leaves host as it was, so the struct's default survives.
void readHost(const QSettings& ini, const char* key, QString& host)
{
    const QString value = ini.value(QLatin1String(kMailProviderClientSection) + QLatin1Char('/') + QLatin1String(key)).toString().trimmed();
    if (!value.isEmpty())
        host = value;
}

QString httpsUrl(const QString& host, const char* path)
{
    return QStringLiteral("https://") + host + QLatin1String(path);
}

} // namespace

SMailProviderConfig readMailProviderConfig()
{
    SMailProviderConfig config;
    const QSettings ini(getSettingFolder() + QStringLiteral("/KalvoraAuthClient.ini"), QSettings::IniFormat);
    config.clientId = decipheredValue(ini, "ClientId");
    config.clientSecret = decipheredValue(ini, "ClientSecret");
    readHost(ini, "AccountsHost", config.accountsHost);
    readHost(ini, "TokenHost", config.tokenHost);
    readHost(ini, "ApiHost", config.apiHost);
    readHost(ini, "PolicyHost", config.policyHost);
    return config;
}

QHash<int, QString> mailScopeUrls()
{
    const QString host = readMailProviderConfig().apiHost;
    return {{eMailScopeUserInfoEmail, httpsUrl(host, "/auth/userinfo.email")},
            {eMailScopeSend, httpsUrl(host, "/auth/gmail.send")}};
}

bool isMailProviderAddress(const QString& address)
{
    return address.trimmed().endsWith(QLatin1Char('@') + QLatin1String(kMailDomain), Qt::CaseInsensitive);
}

// Starts as an SMTP record, with both modes 1, and switches to the provider for a matching
// address. The OAuth addresses and the upload URL are filled in either way; the client id and
// secret go in only for a provider address.
Mailcourier::SEMailConnectionInfo makeEMailConnectionInfo(const QString& smtpServer, int port,
                                                         const QString& emailAddress, const QString& password,
                                                         int security)
{
    Mailcourier::SEMailConnectionInfo info;
    info.authMode = 1;
    info.sendMode = 1;
    info.smtp.server = smtpServer;
    info.smtp.port = port;
    info.smtp.security = security;
    info.smtp.user = emailAddress.trimmed();
    info.smtp.password = password;

    const SMailProviderConfig config = readMailProviderConfig();
    const QHash<int, QString> scopes = mailScopeUrls();
    info.oauth.scopes = QStringList {scopes.value(eMailScopeUserInfoEmail).trimmed(), scopes.value(eMailScopeSend).trimmed()};
    info.oauth.authorizationUrl = httpsUrl(config.accountsHost, Mailcourier::kAuthorizationPath);
    info.oauth.tokenUrl = httpsUrl(config.tokenHost, Mailcourier::kTokenPath);
    const QUrl api(QStringLiteral("https://") + config.apiHost);
    info.oauth.userInfoHost = api.host();
    info.oauth.userInfoPort = api.port(443);
    info.upload.url = httpsUrl(config.apiHost, Mailcourier::kUploadPath) + QLatin1Char('?')
        + QLatin1String(Mailcourier::kUploadQuery);

    if (isMailProviderAddress(info.smtp.user)) {
        info.authMode = 2;
        info.upload.senderType = 1;
        info.sendMode = 2;
        info.oauth.clientId = config.clientId;
        info.oauth.clientSecret = config.clientSecret;
    }
    return info;
}

bool readDontShowGmailAPIPolicy()
{
    QSettings settings(QStringLiteral("Velmora"), QStringLiteral("KAVR_EMAIL"));
    return settings.value(QStringLiteral("DontShowGmailAPIPolicy"), false).toBool();
}

void writeDontShowGmailAPIPolicy(bool value)
{
    // The user's own settings file, written whole or not at all.
    const QString path = QSettings(QStringLiteral("Velmora"), QStringLiteral("KAVR_EMAIL")).fileName();
    // The folder may not exist before the first write.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    // A failed write is only logged. The switch then keeps its old value, so the notice may show
    // again.
    if (!CDurableFile::changeSettings(
            path, [value](QSettings& settings) { settings.setValue(QStringLiteral("DontShowGmailAPIPolicy"), value); },
            &error))
        Logsink::GetInstance().Log("Main", Logsink::Warning, QStringLiteral("Cannot keep %1: %2").arg(path, error));
}

// Does nothing for an ordinary address or once the switch is set. The link is built from
// PolicyHost, so a replaced host shows up in the text too.
void showMailProviderPolicyNotice(const QString& emailAddress, QWidget* parent)
{
    if (!isMailProviderAddress(emailAddress) || readDontShowGmailAPIPolicy())
        return;
    const QString link = QStringLiteral("<a href=\"%1\">Google API Services User Data Policy</a>")
                             .arg(httpsUrl(readMailProviderConfig().policyHost, "/terms/api-services-user-data-policy"));
    const QString text = msg("%1's use and transfer to any other app of information received from Google APIs "
                                   "will adhere to %2, including the Limited Use requirements.")
                             .arg(QStringLiteral("Kalvora"), link);
    bool ticked = false;
    const int result = showMessageBoxWithCheckBox(msg("INFORMATION"), SBoxMarkup {text},
                                                  msg("Do not show this message again."), 1,
                                                  &ticked, parent, true, false, true);
    // Written after each showing: a box ticked but closed in another way than OK stores false.
    writeDontShowGmailAPIPolicy(result == 1 && ticked);
}

} // namespace kalvora
