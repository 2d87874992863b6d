/*
 * Stores every setting as a QVariant in one map and converts it on reading, so a value may be read
 * as another type than it was written with. A default stands in only for a missing key: a stored
 * text such as "abc" read as an int gives 0, not the default. takeChanges merges edits key by key,
 * and operator== compares the maps first and then asks the virtual doCompare, where derived groups
 * add their nested members.
 */
#include "csettingdatabase.h"

QList<QString> CSettingDataBase::getValue(const QString& key) const
{
    auto it = m_values.constFind(key);
    return it == m_values.constEnd() ? QList<QString>() : it.value().toStringList();
}

QString CSettingDataBase::getValue(const QString& key, const QString& defaultValue) const
{
    auto it = m_values.constFind(key);
    return it == m_values.constEnd() ? defaultValue : it.value().toString();
}

// This overload is needed because a string literal converts to bool in preference to QString, so
// the bool reader would be chosen without it.
QString CSettingDataBase::getValue(const QString& key, const char* defaultValue) const
{
    return getValue(key, QString::fromUtf8(defaultValue));
}

int CSettingDataBase::getValue(const QString& key, int defaultValue) const
{
    auto it = m_values.constFind(key);
    return it == m_values.constEnd() ? defaultValue : it.value().toInt();
}

float CSettingDataBase::getValue(const QString& key, float defaultValue) const
{
    auto it = m_values.constFind(key);
    return it == m_values.constEnd() ? defaultValue : it.value().toFloat();
}

bool CSettingDataBase::getValue(const QString& key, bool defaultValue) const
{
    auto it = m_values.constFind(key);
    return it == m_values.constEnd() ? defaultValue : it.value().toBool();
}

void CSettingDataBase::setValue(const QString& key, const QString& value)
{
    m_values.insert(key, value);
}

void CSettingDataBase::setValue(const QString& key, const char* value)
{
    m_values.insert(key, QString::fromUtf8(value));
}

void CSettingDataBase::setValue(const QString& key, int value)
{
    m_values.insert(key, value);
}

void CSettingDataBase::setValue(const QString& key, float value)
{
    m_values.insert(key, value);
}

void CSettingDataBase::setValue(const QString& key, QList<QString> value)
{
    m_values.insert(key, QStringList(std::move(value)));
}

void CSettingDataBase::setValue(const QString& key, bool value)
{
    m_values.insert(key, value);
}

// With Font stored as A, current B and this group C, the result is B; had current stayed at A, C
// would remain. A key that current lacks is never visited, so a removal is not carried over.
void CSettingDataBase::takeChanges(const CSettingDataBase& current, const CSettingDataBase& stored)
{
    for (auto it = current.m_values.cbegin(); it != current.m_values.cend(); ++it) {
        const auto was = stored.m_values.constFind(it.key());
        if (was == stored.m_values.cend() || was.value() != it.value())
            m_values.insert(it.key(), it.value());
    }
}

bool CSettingDataBase::operator==(const CSettingDataBase& other) const
{
    return m_values == other.m_values && doCompare(other);
}

bool CSettingDataBase::doCompare(const CSettingDataBase&) const
{
    return true;
}
