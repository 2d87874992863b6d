#pragma once
// One measurement of one modality: the formula that computes it and its
// standard values.

#include "adefinition.h"
#include "commonstore_global.h"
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
    QByteArray getDescriptionImage() const { return m_descriptionImage; }
    void setDescriptionImage(const QByteArray& value) { m_descriptionImage = value; }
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

private slots:
    void slotDataArrived(bool bNoError);

private:
    QString m_formulaName;
    QString m_description;
    QByteArray m_descriptionImage;
    QVector<SFormulaParam> m_formulaParams;
    QVector<CStandardData> m_standardData;
};

} // namespace kalvora
