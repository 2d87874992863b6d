#pragma once
// Helpers of the tag library tests: the library's log lines, the enciphered
// form with this installation's tag-file key, and the fixtures.

#include "ctagfilekey.h"
#include "cstringcipherhandle.h"
#include "ctestenvironment.h"
#include "logsink.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QStringList>
#include <QtTest>

namespace tagtest {

inline QStringList& logLines()
{
    static QStringList lines;
    return lines;
}

inline void collectMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (message.startsWith(QLatin1Char('[')) && message.contains(QLatin1String("][TagManager] ")))
        logLines().append(message);
}

// Sends the library's lines (all levels, no time stamp) to the console,
// where the message handler collects them.
inline bool startLogCapture()
{
    const QString path = ktest::environment().root() + QStringLiteral("/TagLogsink.ini");
    QFile ini(path);
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    ini.write("[Logsink]\ntimestamp=off\ntarget=console\ncomponent=TagManager\nlevel=trace\n");
    ini.close();
    qInstallMessageHandler(collectMessage);
    return Logsink::GetInstance().LoadConfig(QFile::encodeName(path).constData()) == Logsink::Success;
}

inline QString fixture(const QString& name)
{
    return ktest::CTestEnvironment::testDataDir() + QStringLiteral("/tagbridge/") + name;
}

inline QString scratch(const QString& name)
{
    return ktest::environment().root() + QLatin1Char('/') + name;
}

inline quint64 installationKey()
{
    quint64 key = 0;
    kalvora::tagFileKey(&key);
    return key;
}

inline bool writeEnciphered(const QString& path, const QString& xml, quint64 key = installationKey())
{
    kalvora::CStringCipherHandle handle;
    QString cipher;
    if (handle.setKey(key) != kalvora::CStringCipherHandle::eSuccess
        || handle.encipherText(xml, cipher) != kalvora::CStringCipherHandle::eSuccess)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(cipher.toLatin1()) == cipher.size();
}

inline QString readDeciphered(const QString& path, quint64 key = installationKey())
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    kalvora::CStringCipherHandle handle;
    QString plain;
    handle.setKey(key);
    if (handle.decipherText(QString::fromLatin1(file.readAll()), plain) != kalvora::CStringCipherHandle::eSuccess)
        return QString();
    return plain;
}

inline QDomDocument parse(const QString& xml)
{
    QDomDocument document;
    document.setContent(xml);
    return document;
}

// The text of the first element found by a path of child names below `from`.
inline QDomElement child(const QDomElement& from, const QString& path)
{
    QDomElement element = from;
    for (const QString& name : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        element = element.firstChildElement(name);
    return element;
}

inline QString textAt(const QDomElement& from, const QString& path)
{
    return child(from, path).text();
}

// Values of an attribute over every element of that name below `from`.
inline QStringList attributes(const QDomElement& from, const QString& name, const QString& attribute)
{
    QStringList values;
    const QDomNodeList nodes = from.elementsByTagName(name);
    for (int i = 0; i < nodes.count(); ++i)
        values.append(nodes.at(i).toElement().attribute(attribute));
    return values;
}

} // namespace tagtest
