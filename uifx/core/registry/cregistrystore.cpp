#include "cregistrystore.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace kalvora {

namespace {

QString rootName(HKEY root)
{
    switch (root) {
    case ERegistryRoot::ClassesRoot: return QStringLiteral("HKEY_CLASSES_ROOT");
    case ERegistryRoot::CurrentUser: return QStringLiteral("HKEY_CURRENT_USER");
    case ERegistryRoot::LocalMachine: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case ERegistryRoot::Users: return QStringLiteral("HKEY_USERS");
    case ERegistryRoot::CurrentConfig: return QStringLiteral("HKEY_CURRENT_CONFIG");
    }
    return QString();
}

// "ROOT\a\b" in lower case, without doubled or outer separators.
QString normalisedKey(const QString& path)
{
    QStringList parts = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    for (QString& part : parts)
        part = part.trimmed();
    parts.removeAll(QString());
    if (!parts.isEmpty()) {
        QString& first = parts.first();
        if (first.compare(QLatin1String("HKLM"), Qt::CaseInsensitive) == 0)
            first = QStringLiteral("HKEY_LOCAL_MACHINE");
        else if (first.compare(QLatin1String("HKCU"), Qt::CaseInsensitive) == 0)
            first = QStringLiteral("HKEY_CURRENT_USER");
    }
    return parts.join(QLatin1Char('\\')).toLower();
}

QByteArray utf16Data(const QString& text)
{
    QByteArray data;
    data.reserve((text.size() + 1) * 2);
    for (const QChar c : text) {
        data.append(static_cast<char>(c.unicode() & 0xff));
        data.append(static_cast<char>(c.unicode() >> 8));
    }
    data.append('\0');
    data.append('\0');
    return data;
}

bool hexData(const QString& text, QByteArray* data)
{
    QString digits = text;
    digits.remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    if (digits.size() % 2 != 0)
        return false;
    for (int i = 0; i < digits.size(); i += 2) {
        bool ok = false;
        const int byte = digits.mid(i, 2).toInt(&ok, 16);
        if (!ok)
            return false;
        data->append(static_cast<char>(byte));
    }
    return true;
}

bool numberData(const QString& text, int size, bool bigEndian, QByteArray* data)
{
    bool ok = false;
    const quint64 value = text.trimmed().toULongLong(&ok, 0);
    if (!ok || (size == 4 && value > 0xffffffffULL))
        return false;
    for (int i = 0; i < size; ++i) {
        const int shift = 8 * (bigEndian ? size - 1 - i : i);
        data->append(static_cast<char>((value >> shift) & 0xff));
    }
    return true;
}

// Parses "type:data"; false when the line's data does not fit its type.
bool parseValue(const QString& text, CRegistryStore::SValue* value)
{
    struct SType { const char* word = nullptr; quint32 type = 0; };
    static const SType kTypes[] = {
        {"none", CRegistryStore::eRegNone},
        {"sz", CRegistryStore::eRegSz},
        {"expand_sz", CRegistryStore::eRegExpandSz},
        {"binary", CRegistryStore::eRegBinary},
        {"dword", CRegistryStore::eRegDword},
        {"dword_be", CRegistryStore::eRegDwordBigEndian},
        {"link", CRegistryStore::eRegLink},
        {"multi_sz", CRegistryStore::eRegMultiSz},
        {"qword", CRegistryStore::eRegQword},
    };
    const int colon = text.indexOf(QLatin1Char(':'));
    const QString word = colon > 0 ? text.left(colon).trimmed().toLower() : QString();
    const QString data = colon > 0 ? text.mid(colon + 1) : QString();

    bool known = false;
    for (const SType& t : kTypes) {
        if (word == QLatin1String(t.word)) {
            value->type = t.type;
            known = true;
        }
    }
    if (!known && word.startsWith(QLatin1String("type"))) {
        bool ok = false;
        value->type = word.mid(4).toUInt(&ok);
        if (ok)
            return hexData(data, &value->data);
    }
    if (!known) {
        value->type = CRegistryStore::eRegSz;
        value->data = utf16Data(text);
        return true;
    }
    switch (value->type) {
    case CRegistryStore::eRegSz:
    case CRegistryStore::eRegExpandSz:
        value->data = utf16Data(data);
        return true;
    case CRegistryStore::eRegDword:
        return numberData(data, 4, false, &value->data);
    case CRegistryStore::eRegDwordBigEndian:
        return numberData(data, 4, true, &value->data);
    case CRegistryStore::eRegQword:
        return numberData(data, 8, false, &value->data);
    default:
        return hexData(data, &value->data);
    }
}

} // namespace

QString CRegistryStore::filePath()
{
    const QString overridden = qEnvironmentVariable("KALVORA_REGISTRY_FILE");
    if (!overridden.isEmpty())
        return QFileInfo(overridden).absoluteFilePath();
    const QString name = QStringLiteral("Velmora/registry.ini");
    const QString found = QStandardPaths::locate(QStandardPaths::GenericConfigLocation, name);
    if (!found.isEmpty())
        return found;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') + name;
}

long CRegistryStore::openKey(HKEY root, const QString& subKey, bool use32BitView)
{
    closeKey();
    const QString rootText = rootName(root);
    if (rootText.isEmpty())
        return eInvalidHandle;

    QString path = normalisedKey(rootText + QLatin1Char('\\') + subKey);
    const QString software = QStringLiteral("hkey_local_machine\\software");
    if (use32BitView && (path == software || path.startsWith(software + QLatin1Char('\\')))
        && !path.startsWith(software + QStringLiteral("\\wow6432node"))) {
        path.insert(software.size(), QStringLiteral("\\wow6432node"));
    }

    QFile file(filePath());
    if (!file.exists())
        return eFileNotFound;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return eAccessDenied;

    bool found = false;
    bool inKey = false;
    QMap<QString, SValue> values;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inKey = normalisedKey(line.mid(1, line.size() - 2)) == path;
            found = found || inKey;
            continue;
        }
        if (!inKey)
            continue;
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        QString name = line.left(eq).trimmed();
        if (name == QLatin1String("@"))
            name.clear();
        SValue value;
        if (parseValue(line.mid(eq + 1).trimmed(), &value))
            values.insert(name.toLower(), value);
        else
            values.insert(name.toLower(), SValue{quint32(~0u), QByteArray()});
    }
    if (!found)
        return eFileNotFound;
    m_values = values;
    m_open = true;
    return eSuccess;
}

long CRegistryStore::queryValue(const QString& name, quint32* type, QByteArray* data) const
{
    if (!m_open)
        return eInvalidHandle;
    const auto it = m_values.constFind(name.toLower());
    if (it == m_values.constEnd())
        return eFileNotFound;
    if (it->type == quint32(~0u))
        return eInvalidData;
    if (type)
        *type = it->type;
    if (data)
        *data = it->data;
    return eSuccess;
}

void CRegistryStore::closeKey()
{
    m_open = false;
    m_values.clear();
}

} // namespace kalvora
