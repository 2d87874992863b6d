#pragma once
// The editor's definition creates whose answer was lost and that no look-up
// settled yet (kept by kpquellarclient::CCreateBase, past a restart too):
// listed by kind and modality where the kind's list is shown, and checked
// again on the user's word, sending no create.

#include <QJsonObject>
#include <QString>
#include <QVector>

namespace kprestclient {
class CHttpClient;
}
namespace kpquellarclient {
class CCreateBase;
}

namespace kalvora {

class CAnalysisData;

// Races are of every modality.
enum class EDefinitionKind { eLandmark, eGuideline, eMeasurement, eAnalysis, eRace };

struct SUnsettledDefinition
{
    EDefinitionKind kind = EDefinitionKind::eLandmark;
    QString label;    // as the user typed it
    QJsonObject body; // what its last press sent
};

// The kind's unsettled creates of the modality (a race's of any), oldest first.
QVector<SUnsettledDefinition> unsettledDefinitions(EDefinitionKind kind, const QString& modality);

// Whether the registry's list of the kind and modality (a race's of any)
// holds a definition of that name.
bool isDefinitionListed(const CAnalysisData& registry, EDefinitionKind kind, const QString& modality,
                        const QString& name);

// Asks the server whether that create was stored, as a press with the same
// fields would, and settles it when the answer says: its
// kpquellarclient::CCreateBase outcome (eFoundFirst: stored; eNotFound: not
// stored; eUnchecked: still unsettled).
int checkUnsettledDefinition(kprestclient::CHttpClient* client, const SUnsettledDefinition& definition);

// Runs a definition's create and waits for it as runBlockingRequest() does,
// keeping its outcome for lastCreateOutcome(); 0 or -1.
int runDefinitionCreate(const QString& operationName, kpquellarclient::CCreateBase* request,
                        const QString& completionText);
// The kpquellarclient::CCreateBase outcome of the last create run so
// (eNotSent when it could not be sent). eFoundEarlier: a press with other
// fields had stored the definition; the caller applies this one's.
int lastCreateOutcome();

// Reads the kind's definitions again (the registry tells its lists); 0 or -1.
int reloadDefinitions(CAnalysisData& registry, EDefinitionKind kind);

} // namespace kalvora
