#include "programlocale.h"

#include "languagetable.h"

#include <QtGlobal>

#include <clocale>
#include <cstring>

namespace kalvora {

namespace {

// Table codes whose POSIX name differs.
struct SPosixName
{
    const char* code = nullptr;
    const char* posix = nullptr;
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
    if (row.localeCode == languageTable[0].localeCode)
        return QByteArrayLiteral("C");
    for (const SPosixName& name : kPosixNames) {
        if (std::strcmp(name.code, row.localeCode) == 0)
            return QByteArray(name.posix);
    }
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
        if (!std::setlocale(LC_ALL, posix.constData()))
            std::setlocale(LC_ALL, "C.UTF-8");
    }
    return QByteArray(row.localeCode);
}

} // namespace kalvora
