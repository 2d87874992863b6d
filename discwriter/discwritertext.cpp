/*
 * Makes the time label and passes language and text lookups on to the kalvora helpers.
 */
#include "discwritertext.h"

#include "programlocale.h"
#include "translation.h"

#include <QLocale>

namespace discwriter {

QString dateTimeLabel(const QDateTime& when)
{
    // Two digits per field on a 24-hour clock, 13 characters in all.
    return QLocale::c().toString(when, QStringLiteral("yyMMdd_hhmmss"));
}

} // namespace discwriter

void initDiscwriterResources()
{
    // Runs once, however often called; Q_INIT_RESOURCE must stand outside any namespace.
    static const bool done = [] {
        Q_INIT_RESOURCE(discwriter);
        return true;
    }();
    Q_UNUSED(done);
}

QByteArray SetLocale(const char* localeCode)
{
    return kalvora::setProgramLocale(localeCode);
}

QString gettextWide(const char* domain, const char* messageId, const char16_t* fallback)
{
    return kalvora::translate(domain, messageId, fallback ? QString::fromUtf16(fallback) : QString());
}
