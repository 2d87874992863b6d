#pragma once
// One set of standard (norm) values of a measurement for one analysis, race,
// gender and kind of age index.

#include "commonstore_global.h"
#include "data/dentalage.h"

#include <QString>
#include <QVector>

namespace kalvora {


enum EGender : qint32 { eMale = 0, eFemale = 1, eOther = 2 };

class COMMONSTORE_EXPORT CStandardData
{
public:
    QString getMeasurementName() const { return m_measurementName; }
    void setMeasurementName(const QString& value) { m_measurementName = value; }
    QString getRace() const { return m_race; }
    void setRace(const QString& value) { m_race = value; }
    QString getAnalysisName() const { return m_analysisName; }
    void setAnalysisName(const QString& value) { m_analysisName = value; }
    EDentalAgeType getDentalAgeType() const { return m_dentalAgeType; }
    void setDentalAgeType(EDentalAgeType value) { m_dentalAgeType = value; }
    EGender getGender() const { return m_gender; }
    void setGender(EGender value) { m_gender = value; }
    bool isUserUpdated() const { return m_userUpdated; }
    void setUserUpdated(bool value) { m_userUpdated = value; }
    QVector<float> getMeanList() const { return m_meanList; }
    void setMeanList(const QVector<float>& value) { m_meanList = value; }
    QVector<float> getSDList() const { return m_sdList; }
    void setSDList(const QVector<float>& value) { m_sdList = value; }

    // "81.2|82|" gives 81.2, 82, 0: empty parts are kept, text that is no
    // number (the decimal separator is the point) gives 0.
    static QVector<float> splitValues(const QString& text);

private:
    QString m_measurementName;
    QString m_race;
    QString m_analysisName;
    EDentalAgeType m_dentalAgeType = eChronologicAge;
    EGender m_gender = eMale;
    bool m_userUpdated = false;
    QVector<float> m_meanList;
    QVector<float> m_sdList;
};

} // namespace kalvora
