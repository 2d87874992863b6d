#pragma once
// One guideline of one modality: a line or an arc an analysis draws.

#include "adefinition.h"
#include "commonstore_global.h"
#include "sformulaparam.h"

#ifdef KALVORA_FORMULARY_EDITOR
#include <QImage>
#endif

#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {
struct SGuidelineInfo;
} // namespace zezedor
} // namespace kpquellarclient

namespace kalvora {

class COMMONSTORE_EXPORT CGuideline : public ADefinition
{
    Q_OBJECT
public:
    // The server's codes "L" and "A".
    enum EGuidelineType : qint32 { eLine = 0, eArc = 1 };

    explicit CGuideline(kprestclient::CHttpClient* client);
    CGuideline(kprestclient::CHttpClient* client, const QString& modality, const QString& name,
               const QString& label, bool userAdded);
    ~CGuideline() override;

    // Copies the client, the load state and the definition; not the pending request.
    CGuideline& operator=(const CGuideline& other);

    EGuidelineType getType() const { return m_type; }
    void setType(EGuidelineType value) { m_type = value; }
    QVector<SFormulaParam> getParams() const { return m_params; }
    void setParams(QVector<SFormulaParam> value) { m_params = std::move(value); }
    float getStarting() const { return m_starting; }
    void setStarting(float value) { m_starting = value; }
    float getEnding() const { return m_ending; }
    void setEnding(float value) { m_ending = value; }

    // Takes the definition fields of a reply record (the name is not compared here).
    void setFromReply(const kpquellarclient::zezedor::SGuidelineInfo& info);

    // Starts loading this definition from the server; 0 when the request
    // was sent, -1 when it could not be. The outcome arrives as a state change.
    int loadDataFromServer(const QString& modality, const QString& name);

#ifdef KALVORA_FORMULARY_EDITOR
    QString getDescription() const { return m_description; }
    void setDescription(const QString& value) { m_description = value; }
    QImage getDescriptionImage() const { return m_descriptionImage; }
    void setDescriptionImage(const QImage& value) { m_descriptionImage = value; }
    QVector<QString> getUsingAnalysisList() const { return m_usingAnalysisList; }
    void setUsingAnalysisList(const QVector<QString>& value) { m_usingAnalysisList = value; }
    void clearUsingAnalysisList() { m_usingAnalysisList.clear(); }

    // Editing on the server; each waits for the answer, 0 or -1.
    int postDataToServer();
    int putDataToServer();
    int deleteDataFromServer();
    int loadUsingAnalysisListFromServer();
    int postToServer() { return postDataToServer(); }
    int putToServer() { return putDataToServer(); }
#endif

private slots:
    void slotDataArrived(bool bNoError);

private:
#ifdef KALVORA_FORMULARY_EDITOR
    QString m_description;
    QImage m_descriptionImage;
    QVector<QString> m_usingAnalysisList;
#endif
    EGuidelineType m_type = eLine;
    QVector<SFormulaParam> m_params;
    float m_starting = 0.0f;
    float m_ending = 0.0f;
};

} // namespace kalvora
