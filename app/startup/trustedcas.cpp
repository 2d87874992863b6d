#include "trustedcas.h"

#include "logsink.h"

#include <QDir>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStandardPaths>

namespace kalvora {

QStringList trustedCaFolders()
{
    QStringList folders;
    for (const QString& base : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
        // The user's own configuration folder is not machine-wide.
        if (base == QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
            continue;
        const QString folder = base + QStringLiteral("/Velmora/ca-certificates");
        if (QDir(folder).exists())
            folders << folder;
    }
    return folders;
}

int addTrustedCaCertificates()
{
    QList<QSslCertificate> added;
    for (const QString& folder : trustedCaFolders()) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList({QStringLiteral("*.pem")}, QDir::Files, QDir::Name)) {
            const QList<QSslCertificate> certificates = QSslCertificate::fromPath(dir.filePath(name), QSsl::Pem);
            if (certificates.isEmpty())
                Logsink::GetInstance().Log("Main", Logsink::Warning,
                                           QStringLiteral("No certificate in %1").arg(dir.filePath(name)));
            added += certificates;
        }
    }
    if (added.isEmpty())
        return 0;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // An explicit list ends Qt's loading of the system's CAs on demand: they join it.
    QList<QSslCertificate> all = configuration.caCertificates();
    for (const QSslCertificate& system : QSslConfiguration::systemCaCertificates()) {
        if (!all.contains(system))
            all.append(system);
    }
    configuration.setCaCertificates(all + added);
    QSslConfiguration::setDefaultConfiguration(configuration);
    Logsink::GetInstance().Log("Main", Logsink::Info, QStringLiteral("%1 trusted CA certificates added").arg(added.size()));
    return added.size();
}

} // namespace kalvora
