#pragma once
// One landmark of one modality: traced by the user or constructed by the
// analysis engine from its formula parameters.

#include "adefinition.h"
#include "commonstore_global.h"
#include "descriptionimage.h"
#include "sformulaparam.h"

#include <QByteArray>
#include <QFlags>
#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {
struct SLandmarkInfo;
} // namespace zezedor
} // namespace kpquellarclient

namespace kalvora {

class COMMONSTORE_EXPORT CLandmark : public ADefinition
{
    Q_OBJECT
public:
    // One bit per kind; the server's codes "HL", "SL", "KO", "SO", "CL".
    enum ELandmarkType : qint32 {
        eHardTissue = 1,
        eSoftTissue = 2,
        eSkeletonOutline = 4,
        eSoftTissueOutline = 8,
        eConstructed = 16
    };
    Q_DECLARE_FLAGS(ELandmarkTypes, ELandmarkType)

    explicit CLandmark(kprestclient::CHttpClient* client);
    CLandmark(kprestclient::CHttpClient* client, const QString& modality, const QString& name,
              const QString& label, bool userAdded);
    ~CLandmark() override;

    // Copies the client, the load state and the definition; not the pending request.
    CLandmark& operator=(const CLandmark& other);

    QString getShortName() const { return m_shortName; }
    void setShortName(const QString& value) { m_shortName = value; }
    qint64 getBitmask() const { return m_bitmask; }
    void setBitmask(qint64 value) { m_bitmask = value; }
    DescriptionImage getDescriptionImage() const { return m_descriptionImage; }
    void setDescriptionImage(const DescriptionImage& value) { m_descriptionImage = value; }
    ELandmarkType getType() const { return m_type; }
    void setType(ELandmarkType value) { m_type = value; }
    QString getFormulaName() const { return m_formulaName; }
    void setFormulaName(const QString& value) { m_formulaName = value; }
    QVector<SFormulaParam> getParams() const { return m_params; }
    void setParams(QVector<SFormulaParam> value) { m_params = std::move(value); }

    // The kind of a landmark type index (0..4 give 1..16); 0 for any other index.
    static ELandmarkType typeFromIndex(int index);

    // Takes the definition fields of a reply record (the name is not compared
    // here). Only outlines (8) and constructed landmarks (16) keep parameters.
    void setFromReply(const kpquellarclient::zezedor::SLandmarkInfo& info);

    // Starts loading this definition from the server; 0 when the request
    // was sent, -1 when it could not be. The outcome arrives as a state change.
    int loadDataFromServer(const QString& modality, const QString& name);

#ifdef KALVORA_FORMULARY_EDITOR
    QString getDescription() const { return m_description; }
    void setDescription(const QString& value) { m_description = value; }
    QVector<QString> getUsingAnalysisList() const { return m_usingAnalysisList; }
    void setUsingAnalysisList(const QVector<QString>& value) { m_usingAnalysisList = value; }
    void clearUsingAnalysisList() { m_usingAnalysisList.clear(); }
    // The position of the kind in "HL, SL, KO, SO, CL"; -1 for none.
    int typeIndex() const;

    // Editing on the server; each waits for the answer, 0 or -1.
    int postDataToServer();
    int putDataToServer();
    int deleteDataFromServer();
    int postToServer() { return postDataToServer(); }
    int putToServer() { return putDataToServer(); }
#endif

private slots:
    void slotDataArrived(bool bNoError);

private:
#ifdef KALVORA_FORMULARY_EDITOR
    QString m_description;
    QVector<QString> m_usingAnalysisList;
#endif
    QString m_shortName;
    qint64 m_bitmask = 0;
    DescriptionImage m_descriptionImage;
    ELandmarkType m_type = ELandmarkType(0); // no kind until the server gives one
    QString m_formulaName;
    QVector<SFormulaParam> m_params;
};

} // namespace kalvora

Q_DECLARE_OPERATORS_FOR_FLAGS(kalvora::CLandmark::ELandmarkTypes)
