#pragma once
// One saved treatment-simulation entry of a recordset.

#include "commonstore_global.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>

namespace kalvora {

class COMMONSTORE_EXPORT CRecordsetVTOSTO
{
public:
    CRecordsetVTOSTO() = default;
    CRecordsetVTOSTO(const QString& name, const QDateTime& created, const QDateTime& updated);

    QString getName() const { return m_name; }
    void setName(const QString& value) { m_name = value; }
    QDateTime getCreatedDateTime() const { return m_createdDateTime; }
    void setCreatedDateTime(const QDateTime& value) { m_createdDateTime = value; }
    QDateTime getUpdatedDateTime() const { return m_updatedDateTime; }
    void setUpdatedDateTime(const QDateTime& value) { m_updatedDateTime = value; }
    float getPhotoOpacity() const { return m_photoOpacity; }
    void setPhotoOpacity(float value) { m_photoOpacity = value; }
    float getXRayOpacity() const { return m_xRayOpacity; }
    void setXRayOpacity(float value) { m_xRayOpacity = value; }

    // "name : date" with the created date in the locale's format; the date
    // alone when the name is empty.
    QString toString() const;

private:
    QString m_name;
    QDateTime m_createdDateTime;
    QDateTime m_updatedDateTime;
    float m_photoOpacity = 0.5f;
    float m_xRayOpacity = 0.5f;
};

} // namespace kalvora

// Registered as "CRecordsetVTOSTO" (and "kalvora::CRecordsetVTOSTO" as its alias): readers of item
// data tell the record kinds apart by the variant's type name.
template <>
struct QMetaTypeId<kalvora::CRecordsetVTOSTO>
{
    enum { Defined = 1 };
    static int qt_metatype_id()
    {
        static QBasicAtomicInt id = Q_BASIC_ATOMIC_INITIALIZER(0);
        if (const int known = id.loadAcquire())
            return known;
        const int registered =
            qRegisterMetaType<kalvora::CRecordsetVTOSTO>("CRecordsetVTOSTO", reinterpret_cast<kalvora::CRecordsetVTOSTO*>(quintptr(-1)));
        id.storeRelease(registered);
        // Signals declare the qualified name; queued connections and spies look it up.
        QMetaType::registerNormalizedTypedef("kalvora::CRecordsetVTOSTO", registered);
        return registered;
    }
};
