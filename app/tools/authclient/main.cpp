// Writes the installation's OAuth2 client for the clinic's web server into
// "KalvoraAuthClient.ini", enciphered with the installation's key in
// "KalvoraAuthClient.key" beside it (made when absent).
//   KalvoraAuthClientSetup <ini path> <client id> <client secret> [scope [section [Key=value ...]]]
// The section (default "Quellar") replaces one of that name; other sections stay.
// Key=value pairs (host names, as the mail provider's section keeps them) are
// written as they are, not enciphered.
#include "cstringcipherhandle.h"
#include "useronly.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include "cdurablefile.h"
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[])
{
    kalvora::keepFilesToUser();
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: KalvoraAuthClientSetup <ini path> <client id> <client secret> [scope [section [Key=value ...]]]\n");
        return 2;
    }
    QString id, secret, scope;
    const int ok = kalvora::CStringCipherHandle::eSuccess;
    const QString path = args.at(1);
    if (kalvora::encipherInstallationValue(path, args.at(2), id) != ok
        || kalvora::encipherInstallationValue(path, args.at(3), secret) != ok
        || kalvora::encipherInstallationValue(path, args.value(4, QStringLiteral("openid")), scope) != ok) {
        std::fprintf(stderr, "KalvoraAuthClientSetup: the installation key %s is not available\n",
                     qPrintable(kalvora::installationKeyFilePath(path)));
        return 1;
    }
    const QString section = args.value(5, QStringLiteral("Quellar"));
    // The other sections of an existing file are kept as they are.
    QString kept;
    QFile existing(args.at(1));
    if (existing.open(QIODevice::ReadOnly)) {
        bool inSection = false;
        for (const QString& line : QString::fromUtf8(existing.readAll()).split(QLatin1Char('\n'))) {
            const QString trimmed = line.trimmed();
            if (trimmed.startsWith(QLatin1Char('[')))
                inSection = trimmed == QLatin1Char('[') + section + QLatin1Char(']');
            if (!inSection && !trimmed.isEmpty())
                kept += line + QLatin1Char('\n');
        }
        existing.close();
    }
    kalvora::CDurableFile file(args.at(1));
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "KalvoraAuthClientSetup: cannot write %s\n", qPrintable(args.at(1)));
        return 1;
    }
    QTextStream out(&file);
    out << kept << "[" << section << "]\nClientId=\"" << id << "\"\nClientSecret=\"" << secret << "\"\nScope=\"" << scope << "\"\n";
    for (const QString& pair : args.mid(6)) {
        const int equals = pair.indexOf(QLatin1Char('='));
        const QString key = pair.left(equals);
        if (equals <= 0 || key.contains(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")))
            || pair.contains(QLatin1Char('\n')) || pair.contains(QLatin1Char('"'))) {
            std::fprintf(stderr, "KalvoraAuthClientSetup: not a Key=value pair: %s\n", qPrintable(pair));
            return 2;
        }
        out << key << "=\"" << pair.mid(equals + 1) << "\"\n";
    }
    out.flush();
    if (!file.commit())
        return 1;
    QFile::setPermissions(args.at(1), QFile::ReadOwner | QFile::WriteOwner);
    return 0;
}
