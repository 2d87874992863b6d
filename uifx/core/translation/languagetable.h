#pragma once
// The languages the program knows: locale codes, Windows language
// identifiers, display names, date formats and code sets; and the locale
// of the running process.

#include <QString>

namespace kalvora {

struct SLanguageInfo
{
    const char* localeCode = nullptr;        // "en_US", or "C"; null ends the table
    int languageId = 0;                      // Windows language identifier (LCID), e.g. 1033
    const char* dateFormat = nullptr;        // yyyy year, mm month, dd day: "mm/dd/yyyy"
    const char* windowsLocaleName = nullptr; // "English_United States"
    const char* displayName = nullptr;       // "English"
    const char* codeSet = nullptr;           // "ISO 8859-1", "CP949", ... or null
};

// 102 records, record 0 the default ("C"), ended by a record whose locale
// code is null.
extern const SLanguageInfo languageTable[];
constexpr int kLanguageCount = 102;

// One key is used: the locale code when given (2 to 5 characters, matched as
// a prefix ignoring case), else the display name (ignoring case), else the
// identifier. No match gives the default record.
SLanguageInfo findLanguage(const char* localeCode, const char* displayName, int languageId);

// The process locale (LC_ALL, LC_MESSAGES, LANG) as a locale code of the
// table; "C" when the table does not have it.
QString currentLocaleCode();
// The date format of the current locale code; "yyyy-mm-dd" for "C".
QString currentDateFormat();

// Names under which other callers know the two.
inline QString getLocaleName() { return currentLocaleCode(); }
inline QString getLocaleDateFormat() { return currentDateFormat(); }

} // namespace kalvora
