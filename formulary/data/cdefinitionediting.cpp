// The analysis editor's operations on guidelines, landmarks and measurements.
#include "cguideline.h"
#include "clandmark.h"
#include "cmeasurement.h"

#include "cblockingrequest.h"
#include "chttpclient.h"
#include "editingsupport.h"
#include "ccreatebase.h"
#include "imagetypes.h"
#include "unsettleddefinitions.h"
#include "zezedor/cdeleteguidelines.h"
#include "zezedor/cdeletelandmarks.h"
#include "zezedor/cdeletemeasurements.h"
#include "zezedor/cgetguidelines.h"
#include "zezedor/cgetmeasurements.h"
#include "zezedor/cpostguidelines.h"
#include "zezedor/cpostlandmarks.h"
#include "zezedor/cpostmeasurements.h"
#include "zezedor/cputguidelines.h"
#include "zezedor/cputlandmarks.h"
#include "zezedor/cputmeasurements.h"

#include <QDebug>

namespace kalvora {

using namespace kpquellarclient::zezedor;

namespace {

void fillGuideline(CGuidelineWriteBase* request, const CGuideline& guideline, bool userAdded)
{
    request->name = guideline.getName();
    request->label = guideline.getLabel();
    request->description = guideline.getDescription();
    request->descriptionImage = descriptionImageBytes(guideline.getDescriptionImage());
    request->typeIndex = guideline.getType();
    request->starting = shortestDecimal(guideline.getStarting());
    request->ending = shortestDecimal(guideline.getEnding());
    request->params = formulaParamsText(guideline.getParams());
    request->userAdded = userAdded;
    request->modalityIndex = modalityIndexFromName(guideline.getModality());
}

void fillLandmark(CLandmarkWriteBase* request, const CLandmark& landmark, bool userAdded)
{
    request->name = landmark.getName();
    request->label = landmark.getLabel();
    request->shortName = landmark.getShortName();
    request->description = landmark.getDescription();
    request->descriptionImage = descriptionImageBytes(landmark.getDescriptionImage());
    request->typeIndex = landmark.typeIndex();
    request->formulaName = landmark.getFormulaName();
    request->params = formulaParamsText(landmark.getParams());
    request->userAdded = userAdded;
    request->modalityIndex = modalityIndexFromName(landmark.getModality());
}

// A create sends only the entries with means, each as updated by the user;
// a change sends every entry with its own flag.
void fillMeasurement(CMeasurementWriteBase* request, const CMeasurement& measurement, bool create)
{
    request->name = measurement.getName();
    request->label = measurement.getLabel();
    request->shortName = measurement.getShortName();
    request->description = measurement.getDescription();
    request->descriptionImage = descriptionImageBytes(measurement.getDescriptionImage());
    request->formulaName = measurement.getFormulaName();
    request->params = formulaParamsText(measurement.getFormulaParams());
    request->userAdded = create || measurement.isUserAdded();
    request->modalityIndex = modalityIndexFromName(measurement.getModality());
    for (const CStandardData& data : measurement.getStandardData()) {
        if (create && data.getMeanList().isEmpty())
            continue;
        request->standardData.append(standardDataEntry(data, create || data.isUserUpdated()));
    }
}

// A create that found an earlier press's record stored (its answer was lost)
// brings this press's fields to it as a change.
template <class Put> int applyToEarlier(int created, Put put)
{
    return created == 0 && lastCreateOutcome() == kpquellarclient::CCreateBase::eFoundEarlier ? put() : created;
}

} // namespace

// Guidelines

int CGuideline::postDataToServer()
{
    auto* request = new CPostGuidelines(getHttpClient());
    fillGuideline(request, *this, true);
    return applyToEarlier(
        runDefinitionCreate(QStringLiteral("CPostGuidelines"), request, QStringLiteral(" : Guidelines set complete.")),
        [this] { return putDataToServer(); });
}

int CGuideline::putDataToServer()
{
    auto* request = new CPutGuidelines(getHttpClient());
    fillGuideline(request, *this, isUserAdded());
    return runBlockingRequest(QStringLiteral("CPutGuidelines"), request,
                              QStringLiteral(" : Guidelines modify complete."));
}

int CGuideline::deleteDataFromServer()
{
    auto* request = new CDeleteGuidelines(getHttpClient());
    request->name = getName();
    request->modalityIndex = modalityIndexFromName(getModality());
    return runBlockingRequest(QStringLiteral("CDeleteGuidelines"), request,
                              QStringLiteral(" : Guidelines delete complete."));
}

int CGuideline::loadUsingAnalysisListFromServer()
{
    auto* request = new CGetGuidelines(getHttpClient());
    request->name = getName();
    request->modalityIndex = modalityIndexFromName(getModality());
    return runBlockingRequest(QStringLiteral("CGetGuidelines"), request, QString(), false, [this, request] {
        const QStringList list = request->guidelineInfo.usingAnalysisList;
        qDebug() << "pApi->response().guidelineInfo.usingAnalysisList - " << list;
        m_usingAnalysisList = list.toVector();
    });
}

// Landmarks

int CLandmark::typeIndex() const
{
    for (int index = 0; index < 5; ++index) {
        if (m_type == typeFromIndex(index))
            return index;
    }
    return -1;
}

int CLandmark::postDataToServer()
{
    auto* request = new CPostLandmarks(getHttpClient());
    fillLandmark(request, *this, true);
    return applyToEarlier(
        runDefinitionCreate(QStringLiteral("CPostLandmarks"), request, QStringLiteral(" : Landmark set complete.")),
        [this] { return putDataToServer(); });
}

int CLandmark::putDataToServer()
{
    auto* request = new CPutLandmarks(getHttpClient());
    fillLandmark(request, *this, isUserAdded());
    return runBlockingRequest(QStringLiteral("CPutLandmarks"), request, QStringLiteral(" : Landmark modify complete."));
}

int CLandmark::deleteDataFromServer()
{
    auto* request = new CDeleteLandmarks(getHttpClient());
    request->name = getName();
    request->modalityIndex = modalityIndexFromName(getModality());
    return runBlockingRequest(QStringLiteral("CDeleteLandmarks"), request,
                              QStringLiteral(" : Landmark delete complete."));
}

// Measurements

int CMeasurement::indexOfStandardData(const QString& analysisName, const QString& race, EDentalAgeType type,
                                      EGender gender) const
{
    for (int i = 0; i < m_standardData.size(); ++i) {
        const CStandardData& data = m_standardData.at(i);
        if (data.getRace() == race && data.getDentalAgeType() == type && data.getGender() == gender
            && data.getAnalysisName() == analysisName)
            return i;
    }
    return -1;
}

void CMeasurement::storeStandardData(CStandardData data)
{
    if (data.getRace().isEmpty())
        return;
    storeStandardData(data.getAnalysisName(), data.getRace(), data.getDentalAgeType(), data.getGender(), data);
}

void CMeasurement::storeStandardData(const QString& analysisName, const QString& race, EDentalAgeType type,
                                     EGender gender, const CStandardData& data)
{
    const int index = indexOfStandardData(analysisName, race, type, gender);
    if (index < 0)
        m_standardData.append(data);
    else
        m_standardData[index] = data;
}

CStandardData CMeasurement::findDefaultStandardData(const QString& race, EDentalAgeType type, EGender gender) const
{
    return findStandardData(QString(), race, type, gender);
}

CStandardData CMeasurement::findStandardData(const QString& analysisName, const QString& race, EDentalAgeType type,
                                             EGender gender) const
{
    const int index = indexOfStandardData(analysisName, race, type, gender);
    return index < 0 ? CStandardData() : m_standardData.at(index);
}

int CMeasurement::postDataToServer()
{
    auto* request = new CPostMeasurements(getHttpClient());
    fillMeasurement(request, *this, true);
    return applyToEarlier(runDefinitionCreate(QStringLiteral("CPostMeasurements"), request,
                                              QStringLiteral(" : Measurement set complete.")),
                          [this] { return putDataToServer(); });
}

int CMeasurement::putDataToServer()
{
    auto* request = new CPutMeasurements(getHttpClient());
    fillMeasurement(request, *this, false);
    return runBlockingRequest(QStringLiteral("CPutMeasurements"), request,
                              QStringLiteral(" : Measurement modify complete."));
}

int CMeasurement::deleteDataFromServer()
{
    auto* request = new CDeleteMeasurements(getHttpClient());
    request->name = getName();
    request->modalityIndex = modalityIndexFromName(getModality());
    return runBlockingRequest(QStringLiteral("CDeleteMeasurements"), request,
                              QStringLiteral(" : Measurement delete complete."));
}

int CMeasurement::loadUsingAnalysisListFromServer()
{
    auto* request = new CGetMeasurements(getHttpClient());
    request->name = getName();
    request->modalityIndex = modalityIndexFromName(getModality());
    return runBlockingRequest(QStringLiteral("CGetMeasurements"), request, QString(), false, [this, request] {
        m_usingAnalysisList = request->measurementInfo.usingAnalysisList.toVector();
    });
}

} // namespace kalvora
