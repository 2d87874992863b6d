#include "trustedcas.h"

#include "logsink.h"

#include <QDir>
#include <QSslCertificate>
#include <QSslSocket>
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
    // The system's CAs stay loaded on demand, from the hashed folder, when the
    // handshake needs one. Every CA setter of QSslConfiguration (also its
    // addCaCertificates) turns that loading off, so the system bundle would
    // have to be parsed whole and listed; QSslSocket's older adder appends and
    // keeps it.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QSslSocket::addDefaultCaCertificates(added);
    QT_WARNING_POP
    Logsink::GetInstance().Log("Main", Logsink::Info, QStringLiteral("%1 trusted CA certificates added").arg(added.size()));
    return added.size();
}

} // namespace kalvora
