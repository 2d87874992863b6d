#pragma once
// The stored setting values of a section, or of one key in it. The four reads
// differ only in their path, which each passes to this base.

#include "capibase.h"
#include "ssettingvalue.h"

#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace settings {

class CGetSettingValuesBase : public CApiBase
{
    Q_OBJECT
public:
    // input
    QString section;
    // outputs; lists are appended to by each parse. readState(): found with
    // entries, "none" for the server's list without one.
    int errorCode = 0;
    QVector<SSettingValue> values;

protected:
    // sectionPath ends where the encoded section follows.
    CGetSettingValuesBase(kprestclient::IHttpClient* client, QString sectionPath);

    void buildRequest() final;
    void parseReply() final;
    // What follows the section in the path; nothing here.
    virtual QString keyPath() const;

private:
    const QString m_sectionPath;
};

// The same read by section and key.
class CGetSettingValuesByKeyBase : public CGetSettingValuesBase
{
    Q_OBJECT
public:
    // input
    QString key;

protected:
    using CGetSettingValuesBase::CGetSettingValuesBase;

    QString keyPath() const final;
};

} // namespace settings
} // namespace kpquellarclient
