/*
 * Turns JSON objects from server replies into plain value records. Each fromJson starts from a
 * default record, lets CReplyJson::readFields fill it from pairs of key and target, and returns it
 * by value, so calls share no state. An analysis carries its measurement groups, guidelines and
 * landmarks as nested lists, while the listing items hold a few plain fields. formulaFromJson
 * fills a kalvora::CFormula through its setters instead.
 */
#include "sanalysisinfo.h"

#include "canalysiscodes.h"
#include "creplyjson.h"

namespace kpquellarclient {
namespace zezedor {

SGroupMeasurementInfo SGroupMeasurementInfo::fromJson(const QJsonObject& object)
{
    SGroupMeasurementInfo info;
    // Every key stands directly before the member it fills; a new field has to be added as such a
    // pair.
    CReplyJson::readFields(object, "name", info.name, "label", info.label, "userAdded", info.userAdded,
                           "displayedOrder", info.displayedOrder, "displayInfo", info.displayInfo);
    return info;
}

SMeasurementGroupInfo SMeasurementGroupInfo::fromJson(const QJsonObject& object)
{
    SMeasurementGroupInfo info;
    CReplyJson::readFields(object, "name", info.name, "measurements", info.measurements);
    return info;
}

SGuidelineItem SGuidelineItem::fromJson(const QJsonObject& object)
{
    SGuidelineItem item;
    CReplyJson::readFields(object, "name", item.name, "label", item.label, "userAdded", item.userAdded);
    return item;
}

SLandmarkItem SLandmarkItem::fromJson(const QJsonObject& object)
{
    SLandmarkItem item;
    CReplyJson::readFields(object, "name", item.name, "label", item.label, "userAdded", item.userAdded);
    // The reply names the type as text but the record holds an index, so it is converted here and
    // not listed in readFields.
    item.type = CAnalysisCodes::landmarkTypeIndex(CReplyJson::toString(CReplyJson::at(object, "type")));
    return item;
}

SAnalysisInfo SAnalysisInfo::fromJson(const QJsonObject& object)
{
    SAnalysisInfo info;
    // The analysis's own fields have prefixed keys here, "analysisName" where SAnalysisItem reads
    // "name"; the two key sets are not interchangeable.
    CReplyJson::readFields(object, "analysisName", info.name, "analysisLabel", info.label, "analysisUserAdded",
                           info.userAdded, "disused", info.disused, "measurementGroups", info.measurementGroups,
                           "guidelines", info.guidelines, "landmarks", info.landmarks);
    // Taken from the received object, not from the filled record.
    info.digest = CReplyJson::recordDigest(object);
    return info;
}

SAnalysisItem SAnalysisItem::fromJson(const QJsonObject& object)
{
    SAnalysisItem item;
    CReplyJson::readFields(object, "name", item.name, "label", item.label, "userAdded", item.userAdded, "disused",
                           item.disused);
    return item;
}

SMeasurementItem SMeasurementItem::fromJson(const QJsonObject& object)
{
    SMeasurementItem item;
    CReplyJson::readFields(object, "name", item.name, "label", item.label, "userAdded", item.userAdded,
                           "isCalculation", item.isCalculation);
    return item;
}

SSimulationLandmarkItem SSimulationLandmarkItem::fromJson(const QJsonObject& object)
{
    SSimulationLandmarkItem item;
    CReplyJson::readFields(object, "name", item.name, "label", item.label, "simulationName", item.simulationName);
    return item;
}

kalvora::CFormula formulaFromJson(const QJsonObject& object)
{
    const auto number = [&object](const char* key) { return CReplyJson::toInt(CReplyJson::at(object, key)); };
    kalvora::CFormula formula;
    formula.setName(CReplyJson::toString(CReplyJson::at(object, "name")));
    formula.setFuncName(CReplyJson::toString(CReplyJson::at(object, "funcName")));
    formula.setDescription(CReplyJson::toString(CReplyJson::at(object, "description")));
    formula.setInputNum(number("inputNum"));
    // The enums are cast straight from the sent numbers: an inputType of 1 becomes EParamType(1).
    // Renumbering the enumerators would change what a reply means.
    formula.setInputType(kalvora::CFormula::EParamType(number("inputType")));
    formula.setOutputType(kalvora::CFormula::EParamType(number("outputType")));
    formula.setOutputUnitType(kalvora::CFormula::EOutputUnitType(number("outputUnitType")));
    return formula;
}

} // namespace zezedor
} // namespace kpquellarclient
