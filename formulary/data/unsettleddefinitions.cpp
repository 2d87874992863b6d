/*
 * Lists definition creates whose answer was lost, asks the server about them without creating
 * anything, and runs new creates while recording their outcome. The table in kinds() ties each
 * definition kind to its path, request and registry reload, and kindOf() finds the row. A listed
 * definition carries the body its create sent, which checkUnsettledDefinition() wraps in a
 * CKeptCreate to look it up again. The last create's outcome is one shared value, so
 * lastCreateOutcome() must be read before the next create runs.
 */
#include "unsettleddefinitions.h"

#include "canalysisdata.h"
#include "cblockingrequest.h"
#include "ccreatebase.h"
#include "chttpclient.h"
#include "imagetypes.h"
#include "zezedor/canalysiscodes.h"
#include "zezedor/cpostanalyses.h"
#include "zezedor/cpostguidelines.h"
#include "zezedor/cpostlandmarks.h"
#include "zezedor/cpostmeasurements.h"
#include "zezedor/cpostraces.h"

#include <algorithm>
#include <functional>

namespace kalvora {

namespace {

using kpquellarclient::CCreateBase;
using namespace kpquellarclient::zezedor;

// The modality its look-up asks for, where its kind has one.
template <class Request> auto setModality(Request* request, int index, int) -> decltype(request->modalityIndex = index, void())
{
    request->modalityIndex = index;
}
// Left for requests without a modalityIndex. The caller passes 0, an int, so the overload above is
// the better match wherever its decltype is valid, and this one needs a conversion to long.
template <class Request> void setModality(Request*, int, long) {}

// A create of the request's kind with the body an earlier press sent, byte
// for byte: the same identity and owner, so it settles that press.
template <class Request> class CKeptCreate : public Request
{
public:
    CKeptCreate(kprestclient::IHttpClient* client, const QJsonObject& body)
        : Request(client)
        , m_body(body)
    {
        // What its look-up asks for.
        this->name = body.value(QStringLiteral("name")).toString();
        // A word that is not in the list gives -1.
        setModality(this, CAnalysisCodes::modalities().indexOf(body.value(QStringLiteral("modality")).toString()), 0);
    }

protected:
    // The kept body replaces the one the base request would write, so the name and modality set in
    // the constructor have no part in it.
    bool writeBody(QJsonObject& body) const override
    {
        body = m_body;
        return true;
    }

private:
    const QJsonObject m_body;
};

struct SKind
{
    EDefinitionKind kind;
    const char* path;
    const char* requestName;
    std::function<CCreateBase*(kprestclient::IHttpClient*, const QJsonObject&)> keptCreate;
    int (CAnalysisData::*reload)();
};

template <class Request> CCreateBase* keptCreate(kprestclient::IHttpClient* client, const QJsonObject& body)
{
    return new CKeptCreate<Request>(client, body);
}

// unsettledDefinitions() finds kept creates by the path, so it must be the one the kind's create
// is kept under. A new kind needs a row here, or kindOf() runs into Q_UNREACHABLE(), which is
// undefined behaviour.
const QVector<SKind>& kinds()
{
    static const QVector<SKind> table = {
        {EDefinitionKind::eLandmark, "/api/v1/zezedor/landmarks", "CPostLandmarks", keptCreate<CPostLandmarks>,
         &CAnalysisData::reloadLandmarks},
        {EDefinitionKind::eGuideline, "/api/v1/zezedor/guidelines", "CPostGuidelines", keptCreate<CPostGuidelines>,
         &CAnalysisData::reloadGuidelines},
        {EDefinitionKind::eMeasurement, "/api/v1/zezedor/measurements", "CPostMeasurements",
         keptCreate<CPostMeasurements>, &CAnalysisData::reloadMeasurements},
        {EDefinitionKind::eAnalysis, "/api/v1/zezedor/analyses", "CPostAnalyses", keptCreate<CPostAnalyses>,
         &CAnalysisData::reloadAnalyses},
        {EDefinitionKind::eRace, "/api/v1/zezedor/races", "CPostRaces", keptCreate<CPostRaces>,
         &CAnalysisData::loadRacesFromServer},
    };
    return table;
}

int& lastOutcome()
{
    static int outcome = CCreateBase::eNotSent;
    return outcome;
}

const SKind& kindOf(EDefinitionKind kind)
{
    for (const SKind& one : kinds())
        if (one.kind == kind)
            return one;
    Q_UNREACHABLE();
}

} // namespace

QVector<SUnsettledDefinition> unsettledDefinitions(EDefinitionKind kind, const QString& modality)
{
    // The body names the modality by its word.
    const QString word = CAnalysisCodes::modalityName(modalityIndexFromName(modality));
    QVector<SUnsettledDefinition> found;
    for (const CCreateBase::SUnsettledCreate& create :
         CCreateBase::unsettledOf(CCreateBase::ePost, QLatin1String(kindOf(kind).path), QString())) {
        // Races are listed whatever the modality, so a caller may pass an empty one for them, as
        // sendKept() does.
        if (kind != EDefinitionKind::eRace && create.content.value(QStringLiteral("modality")).toString() != word)
            continue;
        // A body without a label is shown by its name.
        const QString label = create.content.value(QStringLiteral("label")).toString();
        found.append({kind, label.isEmpty() ? create.content.value(QStringLiteral("name")).toString() : label,
                      create.content});
    }
    return found;
}

bool isDefinitionListed(const CAnalysisData& registry, EDefinitionKind kind, const QString& modality,
                        const QString& name)
{
    switch (kind) {
    case EDefinitionKind::eLandmark: return registry.getLandmarkByModalityAndName(modality, name) != nullptr;
    case EDefinitionKind::eGuideline: return registry.getGuidelineByModalityAndName(modality, name) != nullptr;
    case EDefinitionKind::eMeasurement: return registry.getMeasurementsByModalityAndName(modality, name) != nullptr;
    case EDefinitionKind::eAnalysis: return registry.getAnalysisByModalityAndName(modality, name) != nullptr;
    case EDefinitionKind::eRace: {
        const QVector<SRaceInfo> races = registry.getRaces();
        return std::any_of(races.begin(), races.end(), [&name](const SRaceInfo& race) { return race.name == name; });
    }
    }
    return false;
}

int checkUnsettledDefinition(kprestclient::CHttpClient* client, const SUnsettledDefinition& definition)
{
    const SKind& kind = kindOf(definition.kind);
    CCreateBase* check = kind.keptCreate(client, definition.body);
    // Must be set before the run: the request is a create, and this limits it to asking.
    check->setCheckOnly(true);
    int outcome = CCreateBase::eNotSent;
    // Connected before the run, as the signal can come during it. The slot writes to a local
    // through a reference, so the disconnect below has to happen before this function returns, or
    // a late answer would write to a variable that is gone.
    const QMetaObject::Connection finished = QObject::connect(
        check, &kpquellarclient::CApiBase::signalFinished, check, [check, &outcome](bool) { outcome = check->outcome(); });
    runBlockingRequest(QLatin1String(kind.requestName), check, QString());
    // A check that outlives the wait tells nobody.
    QObject::disconnect(finished);
    // A wait that ended first leaves it as it was.
    return outcome == CCreateBase::eNotSent ? int(CCreateBase::eUnchecked) : outcome;
}

int runDefinitionCreate(const QString& operationName, CCreateBase* request, const QString& completionText)
{
    // Reset first, so that a create that ends without the signal reports eNotSent and not the
    // outcome of the one before.
    lastOutcome() = CCreateBase::eNotSent;
    const QMetaObject::Connection finished =
        QObject::connect(request, &kpquellarclient::CApiBase::signalFinished, request,
                         [request](bool) { lastOutcome() = request->outcome(); });
    const int result = runBlockingRequest(operationName, request, completionText);
    // A create that outlives the wait is not taken for a later one's.
    QObject::disconnect(finished);
    return result;
}

int lastCreateOutcome() { return lastOutcome(); }

// Calls the registry's member function from the kind's row and hands its result on.
int reloadDefinitions(CAnalysisData& registry, EDefinitionKind kind) { return (registry.*kindOf(kind).reload)(); }

} // namespace kalvora
