/*
 * Switches the process to a language and finds its interface font. setProgramLocale resolves a
 * code through the language table, exports the POSIX name and the gettext language to the
 * environment and then sets the C library's locale; initTranslation adds the gettext binding for
 * one domain. The font functions try the language's ini file, then the "C" one, then the default
 * font. Environment and locale belong to the whole process, so a switch is not limited to the
 * calling thread.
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

#include <clocale>
#include <cstring>
#include <libintl.h>

namespace kalvora {

namespace {

// Table codes whose POSIX name differs.
struct SPosixName
{
    const char* code;
    const char* posix;
};
const SPosixName kPosixNames[] = {
    {"en_UK", "en_GB.UTF-8"},
    {"no_NO", "nb_NO.UTF-8"},
    {"sr_YU", "sr_RS.UTF-8@latin"},
};

} // namespace

QByteArray posixLocaleName(const char* localeCode)
{
    const SLanguageInfo row = findLanguage(localeCode ? localeCode : "", nullptr, 0);
    // Compares pointers, not text: this relies on the returned row carrying the table's own
    // string, so that equality means row 0.
    if (row.localeCode == languageTable[0].localeCode)
        return QByteArrayLiteral("C");
    for (const SPosixName& name : kPosixNames) {
        if (std::strcmp(name.code, row.localeCode) == 0)
            return QByteArray(name.posix);
    }
    // For example "ko_KR" gives "ko_KR.UTF-8", while "no_NO" is caught above and gives
    // "nb_NO.UTF-8".
    return QByteArray(row.localeCode) + ".UTF-8";
}

QByteArray setProgramLocale(const char* localeCode)
{
    if (!localeCode)
        return QByteArray(std::setlocale(LC_ALL, nullptr));

    const SLanguageInfo row = findLanguage(localeCode, nullptr, 0);
    const QByteArray posix = posixLocaleName(row.localeCode);
    // LC_ALL stands for the thread locale: the locale look-ups read it back.
    qputenv("LC_ALL", posix);
    if (posix == "C") {
        qunsetenv("LANGUAGE");
        std::setlocale(LC_ALL, "C");
    } else {
        qputenv("LANGUAGE", row.localeCode);
        // Passing through "C" makes gettext drop what it found for the
        // previous language even when the C library's locale stays the same.
        std::setlocale(LC_ALL, "C");
        // A failed call leaves "C" in force, where gettext ignores LANGUAGE and nothing would be
        // translated, hence the second try.
        if (!std::setlocale(LC_ALL, posix.constData()))
            std::setlocale(LC_ALL, "C.UTF-8");
    }
    return QByteArray(row.localeCode);
}

const char* bindTextDomain(const char* domain, const char* folder)
{
    return bindtextdomain(domain, folder);
}

const char* bindTextDomainUtf16(const char* domain)
{
    return bind_textdomain_codeset(domain, "UTF-16LE");
}

void initTranslation(const QString& domain, const QString& localeCode, const QString& folder)
{
    setProgramLocale(localeCode.toLatin1().constData());
    const QByteArray domainName = domain.toLocal8Bit();
    bindTextDomain(domainName.constData(), folder.toLocal8Bit().constData());
    // From here gettext's char pointers for this domain refer to UTF-16LE text and must not be
    // read as ordinary strings.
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
    // Qt would otherwise read the ini file as Latin-1 and garble non-ASCII family names.
    ini.setIniCodec("UTF-8");
    ini.beginGroup(QStringLiteral("default"));
    const QString value = ini.value(QStringLiteral("font_name")).toString();
    ini.endGroup();
    if (value.isEmpty())
        return QString();
    const QFontDatabase database;
    const QStringList installed = database.families();
    // With "Foo Sans$%$Bar Sans" and only Bar Sans installed the result is "Bar Sans"; the order
    // in the file is the order of preference.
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
