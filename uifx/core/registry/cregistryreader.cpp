#include "cregistryreader.h"

#include "logsink.h"

namespace kalvora {

namespace {

const char* const kComponent = "common";

void warn(const QString& text)
{
    Logsink::GetInstance().Log(kComponent, Logsink::Warning, text);
}

// UTF-16LE text up to its first zero character or the end of the data.
QString utf16Text(const QByteArray& data)
{
    QString text;
    text.reserve(data.size() / 2);
    for (int i = 0; i + 1 < data.size(); i += 2) {
        const ushort unit = static_cast<uchar>(data[i]) | (static_cast<uchar>(data[i + 1]) << 8);
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

} // namespace

QString ReadRegistryKey(HKEY root, const QString& subKey, const QString& valueName, bool use32BitView)
{
    CRegistryStore key;
    long ret = key.openKey(root, subKey, use32BitView);
    if (ret != CRegistryStore::eSuccess) {
        warn(QStringLiteral("ReadRegistryKey: Failed to open registry key (ret=%1). [%2]").arg(ret).arg(subKey));
        return QString();
    }

    const auto queryFailed = [&](long code) {
        warn(QStringLiteral("ReadRegistryKey: Failed to query value (ret=%1). [%2, %3]").arg(code).arg(subKey, valueName));
    };

    quint32 type = 0;
    ret = key.queryValue(valueName, &type, nullptr);
    if (ret != CRegistryStore::eSuccess) {
        queryFailed(ret);
        key.closeKey();
        return QString();
    }

    QString result;
    QByteArray data;
    switch (type) {
    case CRegistryStore::eRegSz:
    case CRegistryStore::eRegExpandSz:
        // Environment references of an expandable string stay as they are.
        ret = key.queryValue(valueName, nullptr, &data);
        if (ret == CRegistryStore::eSuccess)
            result = utf16Text(data);
        else
            queryFailed(ret);
        break;
    case CRegistryStore::eRegDword:
        ret = key.queryValue(valueName, nullptr, &data);
        if (ret == CRegistryStore::eSuccess && data.size() != 4)
            ret = CRegistryStore::eInvalidData;
        if (ret == CRegistryStore::eSuccess) {
            quint32 number = 0;
            for (int i = 3; i >= 0; --i)
                number = (number << 8) | static_cast<uchar>(data[i]);
            result = QString::number(number);
        } else {
            queryFailed(ret);
        }
        break;
    case CRegistryStore::eRegNone:
    case CRegistryStore::eRegBinary:
    case CRegistryStore::eRegDwordBigEndian:
    case CRegistryStore::eRegMultiSz:
        warn(QStringLiteral("ReadRegistryKey: Unsupported data type (%1). [%2, %3]").arg(type).arg(subKey, valueName));
        break;
    default:
        warn(QStringLiteral("ReadRegistryKey: Unkown data type (%1). [%2, %3]").arg(type).arg(subKey, valueName));
        break;
    }
    key.closeKey();
    return result;
}

} // namespace kalvora
