#pragma once
// Base of every settings group: a key-to-value map with typed access.

#include "commonstore_global.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

class COMMONSTORE_EXPORT CSettingDataBase
{
public:
    CSettingDataBase() = default;
    CSettingDataBase(const CSettingDataBase&) = default;
    CSettingDataBase(CSettingDataBase&&) = default;
    CSettingDataBase& operator=(const CSettingDataBase&) = default;
    CSettingDataBase& operator=(CSettingDataBase&&) = default;
    ~CSettingDataBase() = default;

    // Readers convert the stored variant; an absent key gives the default.
    QList<QString> getValue(const QString& key) const;
    QString getValue(const QString& key, const QString& defaultValue) const;
    QString getValue(const QString& key, const char* defaultValue) const;
    int getValue(const QString& key, int defaultValue) const;
    float getValue(const QString& key, float defaultValue) const;
    bool getValue(const QString& key, bool defaultValue) const;

    void setValue(const QString& key, const QString& value);
    void setValue(const QString& key, const char* value);
    void setValue(const QString& key, int value);
    void setValue(const QString& key, float value);
    void setValue(const QString& key, QList<QString> value);
    void setValue(const QString& key, bool value);

    // Takes every value of `current` that differs from `stored` (the group as
    // a file held it): what `current` changed since, put onto this group.
    void takeChanges(const CSettingDataBase& current, const CSettingDataBase& stored);

    // Equal maps and a true doCompare.
    bool operator==(const CSettingDataBase& other) const;
    bool operator!=(const CSettingDataBase& other) const { return !(*this == other); }

protected:
    virtual bool doCompare(const CSettingDataBase& other) const;

private:
    QMap<QString, QVariant> m_values;
};
