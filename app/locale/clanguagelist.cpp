/*
 * Maps language names to locale codes and back, using the sub-folders of the locale folder as the
 * source. load fills both maps; the name and code look-ups only read them, so they answer empty
 * until load or languageNames has run.
 */
#include "locale/clanguagelist.h"

#include "appfolders.h"
#include "locale/localesetup.h"

#include <QDir>

namespace kalvora {

namespace {
const QString kDefaultCode = QStringLiteral("C");
const QString kDefaultName = QStringLiteral("Default");
} // namespace

CLanguageList& CLanguageList::getInstance()
{
    static CLanguageList instance;
    return instance;
}

QStringList CLanguageList::localeFolders()
{
    return QDir(getLocaleFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

void CLanguageList::load()
{
    m_nameToCode.clear();
    m_codeToName.clear();
    m_nameToCode.insert(kDefaultName, kDefaultCode);
    m_codeToName.insert(kDefaultCode, kDefaultName);
    for (const QString& folder : localeFolders()) {
        const QString name = QString::fromLatin1(languageNameOfLocale(folder.toLatin1().constData())).trimmed();
        const QString code = folder.trimmed();
        m_codeToName.insert(code, name);
        m_nameToCode.insert(name, code);
    }
}

QStringList CLanguageList::languageNames()
{
    if (m_codeToName.isEmpty())
        load();
    QStringList names {m_codeToName.value(kDefaultCode)};
    // The folders are read again here for their order; one added since load has no name in the map
    // and is left out.
    for (const QString& folder : localeFolders()) {
        const QString name = m_codeToName.value(folder.trimmed());
        if (!name.isEmpty() && !names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    }
    return names;
}

QString CLanguageList::localeOfLanguage(const QString& name) const
{
    return m_nameToCode.value(name.trimmed());
}

QString CLanguageList::languageOfLocale(const QString& code) const
{
    return m_codeToName.value(code).trimmed();
}

QString CLanguageList::fontOfLocale(const QString& code) const
{
    // The namespace is spelled out because the member of the same name hides the free function.
    return kalvora::fontOfLocale(code, getLocaleFolder());
}

} // namespace kalvora
