#include "sanalysisinfo.h"

#include "canalysiscodes.h"
#include "creplyjson.h"

namespace kpquellarclient {
namespace zezedor {

namespace {
inline QJsonValue at(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key));
}
} // namespace

SGroupMeasurementInfo SGroupMeasurementInfo::fromJson(const QJsonObject& object)
{
    SGroupMeasurementInfo info;
    info.name = CReplyJson::toString(at(object, "name"));
    info.label = CReplyJson::toString(at(object, "label"));
    info.userAdded = CReplyJson::toBool(at(object, "userAdded"));
    info.displayedOrder = CReplyJson::toInt(at(object, "displayedOrder"));
    info.displayInfo = CReplyJson::toObject(at(object, "displayInfo"));
    return info;
}

SMeasurementGroupInfo SMeasurementGroupInfo::fromJson(const QJsonObject& object)
{
    SMeasurementGroupInfo info;
    info.name = CReplyJson::toString(at(object, "name"));
    info.measurements = CReplyJson::records<SGroupMeasurementInfo>(at(object, "measurements"));
    return info;
}

SGuidelineItem SGuidelineItem::fromJson(const QJsonObject& object)
{
    SGuidelineItem item;
    item.name = CReplyJson::toString(at(object, "name"));
    item.label = CReplyJson::toString(at(object, "label"));
    item.userAdded = CReplyJson::toBool(at(object, "userAdded"));
    return item;
}

SLandmarkItem SLandmarkItem::fromJson(const QJsonObject& object)
{
    SLandmarkItem item;
    item.name = CReplyJson::toString(at(object, "name"));
    item.label = CReplyJson::toString(at(object, "label"));
    item.userAdded = CReplyJson::toBool(at(object, "userAdded"));
    item.type = CAnalysisCodes::landmarkTypeIndex(CReplyJson::toString(at(object, "type")));
    return item;
}

SAnalysisInfo SAnalysisInfo::fromJson(const QJsonObject& object)
{
    SAnalysisInfo info;
    info.name = CReplyJson::toString(at(object, "analysisName"));
    info.label = CReplyJson::toString(at(object, "analysisLabel"));
    info.userAdded = CReplyJson::toBool(at(object, "analysisUserAdded"));
    info.disused = CReplyJson::toBool(at(object, "disused"));
    info.measurementGroups = CReplyJson::records<SMeasurementGroupInfo>(at(object, "measurementGroups"));
    info.guidelines = CReplyJson::records<SGuidelineItem>(at(object, "guidelines"));
    info.landmarks = CReplyJson::records<SLandmarkItem>(at(object, "landmarks"));
    return info;
}

SAnalysisItem SAnalysisItem::fromJson(const QJsonObject& object)
{
    SAnalysisItem item;
    item.name = CReplyJson::toString(at(object, "name"));
    item.label = CReplyJson::toString(at(object, "label"));
    item.userAdded = CReplyJson::toBool(at(object, "userAdded"));
    item.disused = CReplyJson::toBool(at(object, "disused"));
    return item;
}

SMeasurementItem SMeasurementItem::fromJson(const QJsonObject& object)
{
    SMeasurementItem item;
    item.name = CReplyJson::toString(at(object, "name"));
    item.label = CReplyJson::toString(at(object, "label"));
    item.userAdded = CReplyJson::toBool(at(object, "userAdded"));
    item.isCalculation = CReplyJson::toBool(at(object, "isCalculation"));
    return item;
}

SSimulationLandmarkItem SSimulationLandmarkItem::fromJson(const QJsonObject& object)
{
    SSimulationLandmarkItem item;
    item.name = CReplyJson::toString(at(object, "name"));
    item.label = CReplyJson::toString(at(object, "label"));
    item.simulationName = CReplyJson::toString(at(object, "simulationName"));
    return item;
}

kalvora::CFormula formulaFromJson(const QJsonObject& object)
{
    kalvora::CFormula formula;
    formula.setName(CReplyJson::toString(at(object, "name")));
    formula.setFuncName(CReplyJson::toString(at(object, "funcName")));
    formula.setDescription(CReplyJson::toString(at(object, "description")));
    formula.setInputNum(CReplyJson::toInt(at(object, "inputNum")));
    formula.setInputType(kalvora::CFormula::EParamType(CReplyJson::toInt(at(object, "inputType"))));
    formula.setOutputType(kalvora::CFormula::EParamType(CReplyJson::toInt(at(object, "outputType"))));
    formula.setOutputUnitType(
        kalvora::CFormula::EOutputUnitType(CReplyJson::toInt(at(object, "outputUnitType"))));
    return formula;
}

} // namespace zezedor
} // namespace kpquellarclient
