#pragma once
// The languages the user can choose: one per sub-folder of the locale folder,
// named through the language table, with "Default" ("C") always first.

#include <QMap>
#include <QString>
#include <QStringList>

namespace kalvora {

class CLanguageList
{
public:
    static CLanguageList& getInstance();

    CLanguageList(const CLanguageList&) = delete;
    CLanguageList& operator=(const CLanguageList&) = delete;

    // Rebuilds both maps from the locale folder.
    void load();
    // "Default", then the name of every locale sub-folder, each name once.
    QStringList languageNames();
    // Locale code of a display name; empty when unknown.
    QString localeOfLanguage(const QString& name) const;
    // Display name of a locale code; empty when unknown.
    QString languageOfLocale(const QString& code) const;
    // Interface font family of a locale code.
    QString fontOfLocale(const QString& code) const;

private:
    CLanguageList() = default;

    static QStringList localeFolders();

    QMap<QString, QString> m_nameToCode;
    QMap<QString, QString> m_codeToName;
};

} // namespace kalvora
