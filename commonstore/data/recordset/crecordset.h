#pragma once
// One recordset (one visit of a patient) and the texts the tabs show for it.

#include "commonstore_global.h"
#include "data/dentalage.h"
#include "data/recordset/srecordsetkey.h"

#include <QString>
#include <QMetaType>
#include <QStringList>
#include <QVector>

namespace kalvora {

class COMMONSTORE_EXPORT CRecordset
{
public:
    enum ERecordsetFormat : qint32 { eSimpleFormat = 0, eDetailFormat = 1 };

    CRecordset();
    CRecordset(QString stage, SRecordsetKey key, int dentalAge, QString classification, QString description);

    QString getStage() const { return m_stage; }
    void setStage(QString value) { m_stage = std::move(value); }
    SRecordsetKey getRecordsetKey() const { return m_key; }
    void setRecordsetKey(SRecordsetKey value) { m_key = value; }
    QDate getCreatedDate() const { return m_key.createdDate; }
    int getDentalAge() const { return m_dentalAge; }
    void setDentalAge(int value) { m_dentalAge = value; }
    QString getClassification() const { return m_classification; }
    void setClassification(QString value) { m_classification = std::move(value); }
    QString getDescription() const { return m_description; }
    void setDescription(QString value) { m_description = std::move(value); }

    // True when the created date is not valid.
    bool isEmpty() const { return !m_key.createdDate.isValid(); }

    // Index into the Hellman stage list for an age in years.
    static int getHellmanAgeIndex(int age);
    // 0 up to 9 years, age - 9 from 10 to 18, 9 from 19 on.
    static int getChronologicAgeIndex(int age);

    // The current patient's age at the created date; 0 and 0 when the date of
    // birth or the created date is not known.
    void getDentalAgeByCreatedDate(int& years, int& months) const;
    // "%1Y %2M" or the Hellman stage; empty for an unknown type or age.
    QString getDentalAgeByType(EDentalAgeType type) const;
    // The title: date in the locale's format, with stage, classification and
    // dental age for eDetailFormat.
    QString toString(ERecordsetFormat format) const;
    // The same with the format's number (0 simple, 1 detail).
    QString toString(int format) const { return toString(static_cast<ERecordsetFormat>(format)); }

private:
    bool dentalAgeKnown() const;

    QString m_stage;
    SRecordsetKey m_key;
    int m_dentalAge = 0;
    QString m_classification;
    QString m_description;
    QStringList m_hellmanStages;
};

// Orders recordsets by the position of their stage in `stageOrder` (-1 when
// not listed), then by created date; descending puts the larger first.
COMMONSTORE_EXPORT void sortRecordsets(QVector<CRecordset>& recordsets, const QVector<QString>& stageOrder,
                                       bool descending);

} // namespace kalvora

// Registered as "CRecordset" (and "kalvora::CRecordset" as its alias): readers of item
// data tell the record kinds apart by the variant's type name.
template <>
struct QMetaTypeId<kalvora::CRecordset>
{
    enum { Defined = 1 };
    static int qt_metatype_id()
    {
        static QBasicAtomicInt id = Q_BASIC_ATOMIC_INITIALIZER(0);
        if (const int known = id.loadAcquire())
            return known;
        const int registered =
            qRegisterMetaType<kalvora::CRecordset>("CRecordset", reinterpret_cast<kalvora::CRecordset*>(quintptr(-1)));
        id.storeRelease(registered);
        // Signals declare the qualified name; queued connections and spies look it up.
        QMetaType::registerNormalizedTypedef("kalvora::CRecordset", registered);
        return registered;
    }
};
