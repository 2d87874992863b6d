#pragma once
// One measurement of one modality: the formula that computes it and its
// standard values.

#include "adefinition.h"
#include "commonstore_global.h"
#include "descriptionimage.h"
#include "cstandarddata.h"
#include "sformulaparam.h"

#include <QByteArray>
#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {
struct SMeasurementInfo;
} // namespace zezedor
} // namespace kpquellarclient

namespace kalvora {

class COMMONSTORE_EXPORT CMeasurement : public ADefinition
{
    Q_OBJECT
public:
    explicit CMeasurement(kprestclient::CHttpClient* client);
    CMeasurement(kprestclient::CHttpClient* client, const QString& modality, const QString& name,
                 const QString& label, bool userAdded);
    ~CMeasurement() override;

    // Copies the client, the load state and the definition; not the pending request.
    CMeasurement& operator=(const CMeasurement& other);

    QString getFormulaName() const { return m_formulaName; }
    void setFormulaName(const QString& value) { m_formulaName = value; }
    QString getDescription() const { return m_description; }
    void setDescription(const QString& value) { m_description = value; }
    DescriptionImage getDescriptionImage() const { return m_descriptionImage; }
    void setDescriptionImage(const DescriptionImage& value) { m_descriptionImage = value; }
    QVector<SFormulaParam> getFormulaParams() const { return m_formulaParams; }
    void setFormulaParams(const QVector<SFormulaParam>& value) { m_formulaParams = value; }
    QVector<CStandardData> getStandardData() const { return m_standardData; }
    void setStandardData(const QVector<CStandardData>& value) { m_standardData = value; }

    // Takes the definition fields and standard values of a reply record
    // (the name is not compared here).
    void setFromReply(const kpquellarclient::zezedor::SMeasurementInfo& info);

    // Starts loading this definition from the server; 0 when the request
    // was sent, -1 when it could not be. The outcome arrives as a state change.
    int loadDataFromServer(const QString& modality, const QString& name);

#ifdef KALVORA_FORMULARY_EDITOR
    QString getShortName() const { return m_shortName; }
    void setShortName(const QString& value) { m_shortName = value; }
    QVector<QString> getUsingAnalysisList() const { return m_usingAnalysisList; }
    void setUsingAnalysisList(const QVector<QString>& value) { m_usingAnalysisList = value; }
    void clearUsingAnalysisList() { m_usingAnalysisList.clear(); }
    void clearStandardData() { m_standardData.clear(); }

    // Standard data by (analysis name, race, dental-age type, gender).
    int indexOfStandardData(const QString& analysisName, const QString& race, EDentalAgeType type,
                            EGender gender) const;
    // An entry with an empty race is ignored.
    void storeStandardData(CStandardData data);
    void storeStandardData(const QString& analysisName, const QString& race, EDentalAgeType type,
                           EGender gender, const CStandardData& data);
    CStandardData findDefaultStandardData(const QString& race, EDentalAgeType type, EGender gender) const;
    CStandardData findStandardData(const QString& analysisName, const QString& race, EDentalAgeType type,
                                   EGender gender) const;

    // Editing on the server; each waits for the answer, 0 or -1.
    int postDataToServer();
    int putDataToServer();
    int deleteDataFromServer();
    int loadUsingAnalysisListFromServer();
    int postToServer() { return postDataToServer(); }
    int putToServer(const QString& = QString()) { return putDataToServer(); }
#endif

private slots:
    void slotDataArrived(bool bNoError);

private:
#ifdef KALVORA_FORMULARY_EDITOR
    QString m_shortName;
    QVector<QString> m_usingAnalysisList;
#endif
    QString m_formulaName;
    QString m_description;
    DescriptionImage m_descriptionImage;
    QVector<SFormulaParam> m_formulaParams;
    QVector<CStandardData> m_standardData;
};

} // namespace kalvora
