/*
 * Keeps the web server's address, ports, search timeout and protocol, and the agent's port, in one
 * INI file, and builds the expressions for addresses, ports and URLs. Each read or write loads the
 * file anew into a list of lines. The readers look keys up in that list and set the caller's
 * values only once the required ones have parsed. The writers change single lines in it and then
 * save the whole list. Both report 0 for success and -1 for failure.
 */
#include "kpserverconfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <QStandardPaths>

namespace kalvora {

namespace {
const QString kWebServerSection = QStringLiteral("Quellar").toLower();
const QString kAgentSection = QStringLiteral("tandrel");

// The file is read and edited as text so that section and key names match
// without regard to case, foreign sections and comments survive a write, and
// no settings cache can serve a stale copy of a file another program changed.
struct IniText
{
    QStringList lines;

    bool load(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
        lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // Text that ends in a line break splits into one empty piece too many. Dropping it here,
        // while save adds one break, keeps the file from growing by a blank line at each write.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return true;
    }

    static QString sectionOf(const QString& line)
    {
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
            return t.mid(1, t.size() - 2).trimmed();
        // Null, not merely empty, marks a line that is no section header; find relies on the
        // difference.
        return QString();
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
                // Set at the header already, so that a section without keys still has a place to
                // insert one.
                if (inside)
                    sectionEnd = i + 1;
                continue;
            }
            if (!inside)
                continue;
            // Blank lines do not move the end, so a new key lands above the gap before the next
            // section. For "[tandrel]", "a=1", "", "[x]" the end is 2, right after "a=1".
            if (!lines.at(i).trimmed().isEmpty())
                sectionEnd = i + 1;
            const int eq = lines.at(i).indexOf(QLatin1Char('='));
            // The search goes on after a match, so the last of several equal keys counts, for
            // reading and for replacing alike. A line without "=" or with nothing before it is
            // passed over.
            if (eq > 0 && lines.at(i).left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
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
        // Cut at the first "=", so the value itself may contain more of them.
        QString v = lines.at(i).mid(lines.at(i).indexOf(QLatin1Char('=')) + 1).trimmed();
        // The length test keeps a lone quote, which both starts and ends the text, from being
        // taken for a pair.
        if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
            v = v.mid(1, v.size() - 2);
        *out = v;
        return true;
    }

    void setValue(const QString& section, const QString& key, const QString& value)
    {
        int end = -1;
        const int i = find(section, key, &end);
        const QString line = key + QLatin1Char('=') + value;
        if (i >= 0) {
            // The whole line is replaced, so the key takes the caller's spelling, and old
            // indentation or quotes go.
            lines[i] = line;
        } else if (end >= 0) {
            lines.insert(end, line);
        } else {
            // A new section is set off by a blank line, unless the file is empty or already ends
            // in one.
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
                lines.append(QString());
            lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
            lines.append(line);
        }
    }

    bool save(const QString& path) const
    {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
            return false;
        // The result of write needs no test here: QSaveFile remembers a write error and commit
        // then returns false.
        file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        return file.commit();
    }
};

bool readInt(const IniText& ini, const QString& section, const QString& key, int* value)
{
    QString text;
    if (!ini.value(section, key, &text))
        return false;
    bool ok = false;
    const int v = text.toInt(&ok, 10);
    // The target is set only on success, so a caller's default survives a missing key or text such
    // as "80x".
    if (ok)
        *value = v;
    return ok;
}

bool ensureFile(const QString& path)
{
    // Must return before the open below, since WriteOnly would empty an existing file.
    if (QFileInfo::exists(path))
        return true;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.close();
    return true;
}
} // namespace

QString getServerConfigFilePath()
{
    QString folder = QStringLiteral("%1/%2").arg(QStringLiteral("C:/ProgramData"), QStringLiteral("velmora/common/config"));
    const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    // The first location is the user's own folder; the second is the first one shared by the whole
    // machine. With fewer than two, the fixed folder above is used.
    if (locations.size() >= 2)
        folder = QStringLiteral("%1/%2").arg(locations.at(1), QStringLiteral("velmora/common/config"));
    // The folder is created for readers too. An empty path tells the callers that this failed.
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
    // Unlike the address and the ports, the timeout may be absent or unreadable; 1000 then stands.
    int timeout = 1000;
    if (!readInt(ini, kWebServerSection, QStringLiteral("search_timeout"), &timeout))
        timeout = 1000;
    QString protocol;
    // A missing protocol is no failure: the text stays empty, which protocolFromText turns into 1,
    // https.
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
    IniText ini;
    // The present lines must be loaded before the edits, because save writes out just what the
    // list holds.
    ini.load(path);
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
    ini.load(path);
    ini.setValue(kAgentSection, QStringLiteral("tcp_port_number"), QString::number(port));
    return ini.save(path) ? 0 : -1;
}

int protocolFromText(const QString& text)
{
    // Anything but "http", in either case, gives 1.
    return text.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ? 0 : 1;
}

QString protocolToText(int protocol)
{
    // Only 1 becomes https; 0 and other numbers become http. Both 0 and 1 survive a write and a
    // read.
    return protocol == 1 ? QStringLiteral("https") : QStringLiteral("http");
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
        // The limit is built digit by digit: up to four digits freely, then 10000 to 39999, 40000
        // to 48999, and so on to 49151. 49152 fits no alternative.
        re.setPattern(QStringLiteral("^([0-9]{1,4}|[1-3][0-9]{4}|4[0-8][0-9]{3}|490[0-9]{2}|491[0-4][0-9]|4915[0-1])$"));
        break;
    case 3:
        // The same scheme, ending at 65535.
        re.setPattern(QStringLiteral("^([0-9]{1,4}|[1-5][0-9]{4}|6[0-4][0-9]{3}|65[0-4][0-9]{2}|655[0-2][0-9]|6553[0-5])$"));
        break;
    default: break;
    }
    return re;
}

QRegExp makeUrlRegExp()
{
    QRegExp re;
    // The scheme may be left out. A colon is accepted only as part of it, so a host followed by a
    // port does not match.
    re.setPattern(QStringLiteral("^(https?:\\/\\/)?([\\da-z\\.-]+)\\.([a-z\\.]{2,6})([\\/\\w_\\.-]*)*\\/?$"));
    return re;
}

} // namespace kalvora
