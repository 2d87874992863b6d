#include "kpserverconfig.h"

#include "logsink.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include "cdurablefile.h"
#include <QStringList>
#include <QStandardPaths>

namespace kalvora {

namespace {
const QString kWebServerSection = QStringLiteral("Quellar").toLower();
const QString kAgentSection = QStringLiteral("tandrel");

const char* const kComponent = "Main";

// The file is read and edited line by line as text so that section and key
// names match without regard to case and no settings cache can serve a stale
// copy of a file another program changed. Lines are kept as the file's bytes
// and only decoded to be parsed: every byte outside the lines a write changes
// (other sections, comments, Latin-1 text, NUL bytes, CR line ends) stays as it was.
struct IniText
{
    QList<QByteArray> lines;
    bool finalLineEnd = false;

    // False when the file cannot be opened or read; nothing is then written back.
    bool load(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                       QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
            return false;
        }
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                       QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
            return false;
        }
        lines = bytes.split('\n');
        finalLineEnd = bytes.endsWith('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return true;
    }

    // The line as text, every byte of it (a NUL does not end it).
    static QString text(const QByteArray& line) { return QString::fromUtf8(line.constData(), line.size()); }

    static QString sectionOf(const QByteArray& line)
    {
        const QByteArray t = line.trimmed();
        if (t.startsWith('[') && t.endsWith(']'))
            return text(t.mid(1, t.size() - 2)).trimmed();
        return QString();
    }

    static bool isKey(const QByteArray& line, const QString& key)
    {
        const int eq = line.indexOf('=');
        return eq > 0 && text(line.left(eq)).trimmed().compare(key, Qt::CaseInsensitive) == 0;
    }

    // Index of the key's line in the section, or -1; *end receives the index
    // after the section's last line (-1 when the section is absent).
    int find(const QString& section, const QString& key, int* end = nullptr) const
    {
        bool inside = false;
        int found = -1;
        int sectionEnd = -1;
        for (int i = 0; i < lines.size(); ++i) {
            const QString name = sectionOf(lines.at(i));
            if (!name.isNull()) {
                inside = name.compare(section, Qt::CaseInsensitive) == 0;
                if (inside)
                    sectionEnd = i + 1;
                continue;
            }
            if (!inside)
                continue;
            if (!lines.at(i).trimmed().isEmpty())
                sectionEnd = i + 1;
            if (isKey(lines.at(i), key))
                found = i;
        }
        if (end)
            *end = sectionEnd;
        return found;
    }

    bool value(const QString& section, const QString& key, QString* out) const
    {
        const int i = find(section, key);
        if (i < 0)
            return false;
        const QByteArray& line = lines.at(i);
        QString v = text(line.mid(line.indexOf('=') + 1)).trimmed();
        if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
            v = v.mid(1, v.size() - 2);
        *out = v;
        return true;
    }

    void setValue(const QString& section, const QString& key, const QString& value)
    {
        int end = -1;
        const int i = find(section, key, &end);
        const QByteArray line = (key + QLatin1Char('=') + value).toUtf8();
        if (i >= 0) {
            // A line ended by CR LF keeps its CR.
            lines[i] = lines.at(i).endsWith('\r') ? line + '\r' : line;
            return;
        }
        const bool crlf = !lines.isEmpty() && lines.first().endsWith('\r');
        const QByteArray lineEnd = crlf ? QByteArray("\r") : QByteArray();
        if (end >= 0) {
            lines.insert(end, line + lineEnd);
        } else {
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
                lines.append(lineEnd);
            lines.append('[' + section.toUtf8() + ']' + lineEnd);
            lines.append(line + lineEnd);
        }
        if (end < 0 || end == lines.size() - 1)
            finalLineEnd = true; // a line added at the end is ended like every new line
    }

    bool save(const QString& path) const
    {
        kalvora::CDurableFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                       QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
            return false;
        }
        QByteArray bytes = lines.join('\n');
        if (finalLineEnd)
            bytes += '\n';
        if (file.write(bytes) != bytes.size() || !file.commit()) {
            Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                       QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
            return false;
        }
        return true;
    }
};

bool readInt(const IniText& ini, const QString& section, const QString& key, int* value)
{
    QString text;
    if (!ini.value(section, key, &text))
        return false;
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    if (ok)
        *value = v;
    return ok;
}

bool ensureFile(const QString& path)
{
    if (QFileInfo::exists(path))
        return true;
    return kalvora::CDurableFile::writeWhole(path, QByteArray());
}
} // namespace

QString getServerConfigFilePath()
{
    QString folder = QStringLiteral("%1/%2").arg(QStringLiteral("C:/ProgramData"), QStringLiteral("velmora/common/config"));
    const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    if (locations.size() >= 2)
        folder = QStringLiteral("%1/%2").arg(locations.at(1), QStringLiteral("velmora/common/config"));
    if (!QDir(folder).exists() && !QDir().mkpath(folder))
        return QString();
    return QStringLiteral("%1%2").arg(folder, QStringLiteral("/KpServerConfig.ini"));
}

int readWebServerConfig(SServerConf& conf)
{
    const QString path = getServerConfigFilePath();
    IniText ini;
    if (path.isEmpty() || !QFileInfo::exists(path) || !ini.load(path))
        return -1;
    QString address;
    if (!ini.value(kWebServerSection, QStringLiteral("ip_address"), &address) || address.isEmpty())
        return -1;
    int searchPort = 0;
    int port = 0;
    if (!readInt(ini, kWebServerSection, QStringLiteral("search_port_number"), &searchPort)
        || !readInt(ini, kWebServerSection, QStringLiteral("server_port_number"), &port))
        return -1;
    int timeout = 1000;
    if (!readInt(ini, kWebServerSection, QStringLiteral("search_timeout"), &timeout))
        timeout = 1000;
    QString protocol;
    ini.value(kWebServerSection, QStringLiteral("protocol"), &protocol);
    conf.strIPAddress = address;
    conf.nSearchPort = searchPort;
    conf.nPort = port;
    conf.nServerSearchTimeout = timeout;
    conf.nProtocol = protocolFromText(protocol);
    return 0;
}

int writeWebServerConfig(const SServerConf& conf)
{
    const QString path = getServerConfigFilePath();
    if (path.isEmpty() || !ensureFile(path))
        return -1;
    // A file that cannot be read is not replaced by one holding only this section.
    IniText ini;
    if (!ini.load(path))
        return -1;
    ini.setValue(kWebServerSection, QStringLiteral("ip_address"), conf.strIPAddress);
    ini.setValue(kWebServerSection, QStringLiteral("search_port_number"), QString::number(conf.nSearchPort));
    ini.setValue(kWebServerSection, QStringLiteral("server_port_number"), QString::number(conf.nPort));
    ini.setValue(kWebServerSection, QStringLiteral("search_timeout"), QString::number(conf.nServerSearchTimeout));
    ini.setValue(kWebServerSection, QStringLiteral("protocol"), protocolToText(conf.nProtocol));
    // Written through a temporary file: a refused write keeps the previous
    // file whole and is reported.
    return ini.save(path) ? 0 : -1;
}

int readWebAgentPort(int& port)
{
    const QString path = getServerConfigFilePath();
    IniText ini;
    if (path.isEmpty() || !QFileInfo::exists(path) || !ini.load(path))
        return -1;
    int value = 0;
    if (!readInt(ini, kAgentSection, QStringLiteral("tcp_port_number"), &value))
        return -1;
    port = value;
    return 0;
}

int writeWebAgentPort(int port)
{
    const QString path = getServerConfigFilePath();
    if (path.isEmpty() || !ensureFile(path))
        return -1;
    IniText ini;
    if (!ini.load(path))
        return -1;
    ini.setValue(kAgentSection, QStringLiteral("tcp_port_number"), QString::number(port));
    return ini.save(path) ? 0 : -1;
}

int protocolFromText(const QString& text)
{
    return text.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ? 0 : 1;
}

QString protocolToText(int protocol)
{
    return protocol == 1 ? QStringLiteral("https") : QStringLiteral("http");
}

QRegExp makeInputRegExp(int kind, int maxLength)
{
    Q_UNUSED(kind)
    if (maxLength < 0)
        return QRegExp(QStringLiteral("^.*$"));
    return QRegExp(QStringLiteral("^.{0,%1}$").arg(maxLength));
}

QRegExp makeWebAddressRegExp()
{
    return QRegExp(QStringLiteral("^(https?:\\/\\/)?([\\da-z\\.-]+)\\.([a-z\\.]{2,6})([\\/\\w_\\.-]*)*\\/?$"));
}

QRegExp makePhoneNumberRegExp()
{
    return QRegExp(QStringLiteral("^(\\d{2,4}-?){1,3}\\d{4}$"));
}

QRegExp makeIPv4RegExp()
{
    QRegExp re;
    re.setPattern(QStringLiteral("^((2[0-4]\\d|25[0-5]|[01]?\\d\\d?)\\.){3}(2[0-4]\\d|25[0-5]|[01]?\\d\\d?)$"));
    return re;
}

QRegExp makePortRegExp(unsigned int kind)
{
    QRegExp re;
    switch (kind) {
    case 0: re.setPattern(QStringLiteral("^\\d{5}$")); break;
    case 1: re.setPattern(QStringLiteral("^[0-9]{1,3}|10[0-1][0-9]|102[0-3]$")); break;
    case 2:
        re.setPattern(QStringLiteral("^([0-9]{1,4}|[1-3][0-9]{4}|4[0-8][0-9]{3}|490[0-9]{2}|491[0-4][0-9]|4915[0-1])$"));
        break;
    case 3:
        re.setPattern(QStringLiteral("^([0-9]{1,4}|[1-5][0-9]{4}|6[0-4][0-9]{3}|65[0-4][0-9]{2}|655[0-2][0-9]|6553[0-5])$"));
        break;
    default: break;
    }
    return re;
}

QRegExp makeUrlRegExp()
{
    QRegExp re;
    re.setPattern(QStringLiteral("^(https?:\\/\\/)?([\\da-z\\.-]+)\\.([a-z\\.]{2,6})([\\/\\w_\\.-]*)*\\/?$"));
    return re;
}

} // namespace kalvora
