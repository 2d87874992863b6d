/*
 * Binds gettext to a language and folder, and picks a font for a locale. initTranslation() sets
 * the program locale, then the domain's folder and codeset. The font comes from the locale's own
 * ini file, else from that of "C", else from the application's default font.
 */
#include "locale/localesetup.h"

#include "languagetable.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QSettings>
#include <QStringList>

#include <libintl.h>

namespace kalvora {

const char* bindTextDomain(const char* domain, const char* folder)
{
    return bindtextdomain(domain, folder);
}

const char* bindTextDomainUtf16(const char* domain)
{
    // Texts of this domain then come back as 16-bit units behind a char pointer. "A" is the bytes
    // 41 00, so byte string functions such as strlen() would stop after one letter.
    return bind_textdomain_codeset(domain, "UTF-16LE");
}

void initTranslation(const QString& domain, const QString& localeCode, const QString& folder)
{
    setProgramLocale(localeCode.toLatin1().constData());
    const QByteArray domainName = domain.toLocal8Bit();
    bindTextDomain(domainName.constData(), folder.toLocal8Bit().constData());
    bindTextDomainUtf16(domainName.constData());
}

QByteArray languageNameOfLocale(const char* localeCode)
{
    return QByteArray(findLanguage(localeCode ? localeCode : "", nullptr, 0).displayName);
}

QString readFontFile(const QString& path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return QString();
    QSettings ini(path, QSettings::IniFormat);
    // Without this Qt 5 reads ini files as Latin-1 and garbles other family names.
    ini.setIniCodec("UTF-8");
    ini.beginGroup(QStringLiteral("default"));
    const QString value = ini.value(QStringLiteral("font_name")).toString();
    ini.endGroup();
    if (value.isEmpty())
        return QString();
    const QFontDatabase database;
    const QStringList installed = database.families();
    // The first installed family wins: "A$%$B" with only B installed gives "B".
    for (const QString& part : value.split(QStringLiteral("$%$"), Qt::KeepEmptyParts)) {
        const QString family = part.trimmed();
        if (!family.isEmpty() && installed.contains(family, Qt::CaseInsensitive))
            return family;
    }
    return QString();
}

QString fontOfLocale(const QString& localeCode, const QString& folder)
{
    const QChar sep = QDir::separator();
    QString family = readFontFile(folder + sep + localeCode + sep + localeCode + QStringLiteral("_font.ini"));
    if (family.isEmpty())
        family = readFontFile(folder + sep + QStringLiteral("C") + sep + QStringLiteral("C_font.ini"));
    if (family.isEmpty())
        family = QFontInfo(QFont()).family();
    return family;
}

} // namespace kalvora
