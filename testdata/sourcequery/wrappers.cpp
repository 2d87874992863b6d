// Shapes the text-wrapper check must tell apart. A line with the mark
// "wrapper" in its comment must be found, no other line may be
// (cmake/sourcequery.py --cases).
#include <QString>
#include <QtGlobal>

namespace kalvora {

QString translate(const char* domain, const char* messageId, const QString& fallback);
QString translate(const char* domain, const char* messageId);

// The one entry point itself.
QString msg(const char* text)
{
    return translate("messages", text);
}

} // namespace kalvora

namespace {

QString tr_(const char* text) // wrapper
{
    return kalvora::translate("messages", text);
}

QString words(const char* text) { return kalvora::msg(text); } // wrapper

// With its own fallback: the three-argument form stays.
QString withFallback(const char* text, const QString& fallback)
{
    return kalvora::translate("messages", text, fallback);
}

// Another domain.
QString other(const char* text)
{
    return kalvora::translate("messages2", text);
}

// More than the translation.
QString shouted(const char* text)
{
    return kalvora::msg(text).toUpper();
}

QString titled(const char* text)
{
    const QString title = kalvora::msg(text);
    return title + QStringLiteral(":");
}

// A fixed text.
QString warningTitle()
{
    return kalvora::msg("WARNING");
}

const char* const kNames[] = {QT_TRANSLATE_NOOP("messages", "Sunday"), QT_TRANSLATE_NOOP("messages", "Monday")};

} // namespace

namespace kalvora {
namespace {

static QString tip(const char* text) { return translate("messages", text); } // wrapper

} // namespace

QString names()
{
    auto tr = [](const char* text) { return translate("messages", text); }; // wrapper
    return tr(kNames[0]) + msg(kNames[1]) + tr_("Name") + words("Name") + withFallback("Name", QString()) + other("Name")
           + shouted("Name") + titled("Name") + warningTitle() + tip("Name");
}

} // namespace kalvora
