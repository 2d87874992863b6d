// The analysis editor's landmark queries: which landmarks an analysis needs,
// what a constructed landmark rests on, and whether a landmark is in use.
#include "canalysisdata.h"

namespace kalvora {

namespace {

// Values compared with typeIndex(). The walks below collect or open only these two kinds; a
// landmark of another kind adds nothing to their results.
enum { eHardTissueIndex = 0, eConstructedIndex = 4 };

bool isKind(const SFormulaParam& param, const char* word)
{
    return param.kind.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Null counts as no match, so the result of a look-up can be passed in unchecked.
bool hasKind(const CLandmark* landmark, int kind)
{
    return landmark && landmark->typeIndex() == kind;
}

// Appends in order of first appearance and without duplicates: {A, B} with {B, C} added becomes
// {A, B, C}.
void add(QVector<QString>& result, const QVector<QString>& names)
{
    for (const QString& name : names) {
        if (!result.contains(name))
            result.append(name);
    }
}

// A measurement or landmark key of one walk, so cycles end it.
QString visitKey(const char* kind, const QString& name)
{
    // The prefix keeps a landmark and a measurement of the same name apart, as "landmark:X" and
    // "measurement:X", so visiting one does not block the other.
    return QLatin1String(kind) + QLatin1Char(':') + name;
}

} // namespace

QVector<QString> CAnalysisData::getLandmarkListByAnalysis(const QString& modality, const QString& analysisName,
                                                          int kind) const
{
    QVector<QString> result;
    for (const CAnalysis* analysis : m_analyses.value(modality)) {
        if (!analysis || analysis->getName() != analysisName)
            continue;
        for (const QString& name : analysis->getLandmarkList()) {
            const CLandmark* landmark = getLandmarkByModalityAndName(modality, name);
            // Names in the list that the registry does not know give a null landmark and are left
            // out here.
            if (hasKind(landmark, kind))
                result.append(name);
        }
    }
    return result;
}

// Walks with its own stack instead of recursion and takes from the end, so the last parameter of a
// measurement is handled first: parameters L1, L2 give L2 before L1. Measurements are opened into
// their parameters, while constructed landmarks are only listed, never opened.
QVector<QString> CAnalysisData::paramsWalk(const QString& modality, const SFormulaParam& param, int kind,
                                           QSet<QString>& expanded) const
{
    QVector<QString> result;
    QVector<SFormulaParam> stack{param};
    while (!stack.isEmpty()) {
        const SFormulaParam top = stack.takeLast();
        if (isKind(top, "landmark")) {
            if (result.contains(top.value))
                continue;
            if (hasKind(getLandmarkByModalityAndName(modality, top.value), kind))
                result.append(top.value);
        } else if (isKind(top, "measurement")) {
            const CMeasurement* measurement = getMeasurementsByModalityAndName(modality, top.value);
            const QString key = visitKey("measurement", top.value);
            if (!measurement || expanded.contains(key))
                continue;
            // Marked before its parameters are pushed, so a measurement that leads back to itself
            // through others is opened once and the loop ends.
            expanded.insert(key);
            stack += measurement->getFormulaParams();
        }
    }
    return result;
}

QVector<QString> CAnalysisData::getLandmarkListFromParams(const QString& modality, const SFormulaParam& param,
                                                          int kind) const
{
    QSet<QString> expanded;
    return paramsWalk(modality, param, kind, expanded);
}

// Collects the hard tissue landmarks under a constructed one by recursion. If C1 rests on A and
// C2, and C2 on B and C1, the result is A, B: on the second visit to C1 its key is already in
// `expanded` and the recursion turns back.
void CAnalysisData::resolveConstructed(const QString& modality, const QString& landmarkName,
                                       QVector<QString>& result, QSet<QString>& expanded) const
{
    const QString key = visitKey("landmark", landmarkName);
    if (expanded.contains(key))
        return;
    // Has to be noted before the parameters are followed, or two landmarks resting on each other
    // would recurse without end.
    expanded.insert(key);
    const CLandmark* landmark = getLandmarkByModalityAndName(modality, landmarkName);
    if (!landmark)
        return;
    for (const SFormulaParam& param : landmark->getParams()) {
        // Each of the two walks gets its own copy of the set because paramsWalk() marks the
        // measurements it opens. With one shared set, the first walk would mark a measurement and
        // the second would skip it, losing the constructed landmarks inside.
        QSet<QString> simpleWalk = expanded;
        add(result, paramsWalk(modality, param, eHardTissueIndex, simpleWalk));
        QSet<QString> constructedWalk = expanded;
        // The recursion is given `expanded` itself, not a copy, so that every level knows the
        // landmarks already resolved.
        for (const QString& name : paramsWalk(modality, param, eConstructedIndex, constructedWalk))
            resolveConstructed(modality, name, result, expanded);
    }
}

// The result holds what the landmark rests on, not the landmark itself; it is empty when the name
// is unknown or there are no parameters.
QVector<QString> CAnalysisData::getLandmarNameFromConstructed(const QString& modality,
                                                              const QString& landmarkName) const
{
    QVector<QString> result;
    QSet<QString> expanded;
    resolveConstructed(modality, landmarkName, result, expanded);
    return result;
}

// Differs from paramsWalk() in that a constructed landmark is replaced by the hard tissue
// landmarks below it, so `result` receives only hard tissue names.
void CAnalysisData::walkForAnalysis(const QString& modality, const SFormulaParam& param, QVector<QString>& result,
                                    QSet<QString>& expanded) const
{
    QVector<SFormulaParam> stack{param};
    while (!stack.isEmpty()) {
        const SFormulaParam top = stack.takeLast();
        if (isKind(top, "landmark")) {
            const CLandmark* landmark = getLandmarkByModalityAndName(modality, top.value);
            if (hasKind(landmark, eHardTissueIndex))
                add(result, {top.value});
            else if (hasKind(landmark, eConstructedIndex))
                add(result, getLandmarNameFromConstructed(modality, top.value));
        } else if (isKind(top, "measurement")) {
            const CMeasurement* measurement = getMeasurementsByModalityAndName(modality, top.value);
            const QString key = visitKey("measurement", top.value);
            if (!measurement || expanded.contains(key))
                continue;
            expanded.insert(key);
            stack += measurement->getFormulaParams();
        }
    }
}

void CAnalysisData::walkForAnalysis(const QString& modality, const SFormulaParam& param,
                                    QVector<QString>& result) const
{
    // The set starts empty for each parameter, so a measurement used by two parameters is walked
    // twice; add() keeps its landmarks from appearing twice.
    QSet<QString> expanded;
    walkForAnalysis(modality, param, result, expanded);
}

// Joins three sources: the landmark list of the analysis, its guidelines and its edited
// measurement groups. Guidelines and measurements the registry does not know are passed over.
QVector<QString> CAnalysisData::getSimpleLandmarkListByAnalysis(const QString& modality,
                                                                const QString& analysisName) const
{
    QVector<QString> result = getLandmarkListByAnalysis(modality, analysisName, int(eHardTissueIndex));
    for (const QString& name : getLandmarkListByAnalysis(modality, analysisName, int(eConstructedIndex)))
        add(result, getLandmarNameFromConstructed(modality, name));
    const CAnalysis* analysis = getAnalysisByModalityAndName(modality, analysisName);
    if (!analysis)
        return result;
    for (const QString& guidelineName : analysis->getGuidelineNames()) {
        const CGuideline* guideline = getGuidelineByModalityAndName(modality, guidelineName);
        if (!guideline)
            continue;
        for (const SFormulaParam& param : guideline->getParams())
            walkForAnalysis(modality, param, result);
    }
    // Reads the edited groups, not the stored ones, so measurements put into a group but not yet
    // sent to the server count too.
    for (const SEditedMeasurementsGroup& group : analysis->getEditedMeasurementGroups()) {
        for (const QString& name : group.measurementNames) {
            const CMeasurement* measurement = getMeasurementsByModalityAndName(modality, name);
            if (!measurement)
                continue;
            for (const SFormulaParam& param : measurement->getFormulaParams())
                walkForAnalysis(modality, param, result);
        }
    }
    return result;
}

bool CAnalysisData::isLandmarkInUse(const QString& landmarkName) const
{
    // Looks at direct parameters only. Measurements nested in them need no walk here, since the
    // loop below goes through every measurement of each modality itself. The kind is compared
    // without regard to case, the name exactly.
    const auto names = [&](const QVector<SFormulaParam>& params) {
        for (const SFormulaParam& param : params) {
            if (isKind(param, "landmark") && param.value == landmarkName)
                return true;
        }
        return false;
    };
    for (const QString& modality : m_modalities) {
        for (const CGuideline* guideline : getGuidelinesByModality(modality)) {
            if (names(guideline->getParams()))
                return true;
        }
        for (const CMeasurement* measurement : getMeasurementsByModality(modality)) {
            if (names(measurement->getFormulaParams()))
                return true;
        }
    }
    return false;
}

} // namespace kalvora
