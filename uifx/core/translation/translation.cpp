/*
 * Looks message identifiers up through gettext and turns the entry found into a QString. The
 * translate overloads narrow down to the one with a QString fallback, and msg joins them with a
 * fixed domain; translateWithTrace makes its own gettext call so that it can print the raw
 * pointers. On both paths untranslated chooses between fallback and entry, and entryText then
 * decodes the entry by the code set bound to its domain.
 */
#include "translation.h"

#include "languagetable.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <libintl.h>

namespace kalvora {

namespace {

// Case and '_' against '-' do not matter: "ucs_2le" becomes "UCS-2LE" and matches. A null code
// set, meaning none was bound, counts as not UTF-16.
bool isUtf16Codeset(const char* codeset)
{
    if (!codeset)
        return false;
    const QByteArray name = QByteArray(codeset).toUpper().replace('_', '-');
    return name == "UTF-16LE" || name == "UTF-16" || name == "UCS-2LE" || name == "UCS-2";
}

// UTF-16LE up to its first zero unit.
QString fromUtf16Le(const char* text)
{
    QString result;
    // Units are put together from single bytes, so neither the host's byte order nor the entry's
    // alignment matters: 0x41 0x00 gives 0x0041.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text);; p += 2) {
        const ushort unit = static_cast<ushort>(p[0] | (p[1] << 8));
        if (unit == 0)
            break;
        result.append(QChar(unit));
    }
    return result;
}

// A looked-up entry as text. Catalogues bound with a UTF-16 code set end in a
// 16-bit zero; any other code set ends in a zero byte and is read as UTF-8.
QString entryText(const char* domain, const char* entry)
{
    if (isUtf16Codeset(bind_textdomain_codeset(domain, nullptr)))
        return fromUtf16Le(entry);
    return QString::fromUtf8(entry);
}

// gettext hands back the identifier's own pointer when it finds nothing. Callers test this before
// entryText, because an identifier is plain bytes and must not be read as UTF-16.
bool untranslated(const char* entry, const char* messageId)
{
    return !entry || entry == messageId || std::strcmp(entry, messageId) == 0;
}

} // namespace

QString translate(const char* domain, const char* messageId, const QString& fallback)
{
    // gettext answers an empty identifier with the catalogue's header, which is no text for a
    // user.
    if (!messageId || !*messageId)
        return fallback;
    const char* entry = dgettext(domain, messageId);
    if (untranslated(entry, messageId))
        return fallback;
    // dgettext takes a null domain as the current default one, so the code set is asked of that
    // same domain.
    return entryText(domain ? domain : textdomain(nullptr), entry);
}

QString translate(const char* domain, const char* messageId, const wchar_t* fallback)
{
    return translate(domain, messageId, fallback ? QString::fromWCharArray(fallback, -1) : QString());
}

QString translate(const char* domain, const char* messageId)
{
    return translate(domain, messageId, QString::fromUtf8(messageId ? messageId : ""));
}

QString msg(const char* text)
{
    return translate("messages", text);
}

QString translateWithTrace(const char* messageId, const wchar_t* fallback)
{
    const QString fallbackText = fallback ? QString::fromWCharArray(fallback, -1) : QString();
    if (!messageId)
        return fallbackText;
    const char* entry = gettext(messageId);
    std::printf("locale = %s\n", currentLocaleCode().toUtf8().constData());
    std::printf("VGetText_ %s(0x%X) -> %s(0x%X)\n", messageId,
                static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(messageId)), entry ? entry : "",
                static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(entry)));
    std::fflush(stdout);
    if (untranslated(entry, messageId))
        return fallbackText;
    return entryText(textdomain(nullptr), entry);
}

} // namespace kalvora
