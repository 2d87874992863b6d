#pragma once
// The translation call of every user-visible text, over GNU gettext. The
// program binds the domains "messages" and "messages2" to its locale folder
// with the code set "UTF-16LE"; translations then arrive as UTF-16LE text
// ending in a 16-bit zero and are decoded here without wchar_t.

#include <QString>
#include <QtGlobal>

namespace kalvora {

// The catalogue's translation of `messageId` in `domain`, or `fallback` (the
// same English text) when there is none.
QString translate(const char* domain, const char* messageId, const wchar_t* fallback);
QString translate(const char* domain, const char* messageId, const QString& fallback);
// The fallback is the message identifier itself (UTF-8).
QString translate(const char* domain, const char* messageId);

// The one call of the program's texts: `text` (UTF-8) looked up in the
// "messages" domain, or `text` itself when the catalogue has none. Tables of
// texts translated at use mark theirs with QT_TRANSLATE_NOOP("messages", …).
QString msg(const char* text);

// Looks `messageId` up in the default domain and prints the lookup to the
// standard output.
QString translateWithTrace(const char* messageId, const wchar_t* fallback);

} // namespace kalvora
