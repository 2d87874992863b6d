// Writes the installation's OAuth2 client for the clinic's web server into
// "KalvoraAuthClient.ini", enciphered with this user's stored-value key.
//   KalvoraAuthClientSetup <ini path> <client id> <client secret> [scope]
#include "cstringcipherhandle.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: KalvoraAuthClientSetup <ini path> <client id> <client secret> [scope]\n");
        return 2;
    }
    QString id, secret, scope;
    const int ok = kalvora::CStringCipherHandle::eSuccess;
    if (kalvora::encipherStoredValue(args.at(2), id) != ok || kalvora::encipherStoredValue(args.at(3), secret) != ok
        || kalvora::encipherStoredValue(args.value(4, QStringLiteral("openid")), scope) != ok) {
        std::fprintf(stderr, "KalvoraAuthClientSetup: the stored-value key is not available\n");
        return 1;
    }
    QSaveFile file(args.at(1));
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "KalvoraAuthClientSetup: cannot write %s\n", qPrintable(args.at(1)));
        return 1;
    }
    QTextStream out(&file);
    out << "[Quellar]\nClientId=\"" << id << "\"\nClientSecret=\"" << secret << "\"\nScope=\"" << scope << "\"\n";
    out.flush();
    if (!file.commit())
        return 1;
    QFile::setPermissions(args.at(1), QFile::ReadOwner | QFile::WriteOwner);
    return 0;
}
