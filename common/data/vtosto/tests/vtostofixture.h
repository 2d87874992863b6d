/*
 * Feeds hand-written JSON replies into a fresh analysis registry and builds the overlay records,
 * control points and settings that go with it. The parts are joined by landmark name alone: the
 * control points and settings name landmarks that the registry defines and the tracing places, so
 * a renamed landmark has to change in each of them. Every function builds its result anew and
 * keeps no state, so one test can change its data without disturbing another.
 */
#pragma once
// A small definition registry for the simulation geometry: hard, soft,
// outline and constructed landmarks of "Cephalo_Lateral", a "Ricketts"
// analysis with one constructed landmark and one guideline, the "VTOSTO"
// landmark list; and a tracing made of these landmarks.

#include "analysis/canalysisdata.h"
#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"
#include "soverlayinfo.h"
#include "svtostorecords.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVector2D>

namespace vtostotest {

// Text that is not valid JSON gives an empty object and no error, so a slip in one of the literals
// below shows only as definitions that are absent.
inline QJsonObject parse(const char* json) { return QJsonDocument::fromJson(QByteArray(json)).object(); }

inline kalvora::CAnalysisData* registry()
{
    // Nothing here keeps or deletes the object; the caller has to take ownership of the returned
    // pointer.
    auto* data = new kalvora::CAnalysisData(nullptr);
    data->takeModalitiesReply(parse(R"({"errorCode":0,"modalities":[{"name":"Cephalo_Lateral","label":"Lateral"}]})"));
    // The names are the keys that the guidelines, analyses and simulation list below refer to, so
    // they must match letter for letter. "Mid incisor" names the formula "MidPtAB", whose
    // definition arrives only with the formula reply further down.
    data->takeLandmarksReply(parse(R"({"errorCode":0,"modalities":[{"modality":"Cephalo_Lateral","landmarks":[
        {"name":"Upper incisor tip","label":"U1","shortName":"U1","type":"HL"},
        {"name":"Pogonion","label":"Pog","shortName":"Pog","type":"HL"},
        {"name":"Menton","label":"Me","shortName":"Me","type":"HL"},
        {"name":"Centre","label":"C","shortName":"C","type":"HL"},
        {"name":"PM","label":"PM","shortName":"PM","type":"HL"},
        {"name":"D-Point","label":"D","shortName":"D","type":"HL"},
        {"name":"Mandible 6 distal","label":"L6d","shortName":"L6d","type":"HL"},
        {"name":"Mandible 6 root","label":"L6r","shortName":"L6r","type":"HL"},
        {"name":"Maxilla 1 root","label":"U1r","shortName":"U1r","type":"HL"},
        {"name":"Maxilla 1 crown","label":"U1c","shortName":"U1c","type":"HL"},
        {"name":"Glabella","label":"G","shortName":"G","type":"SL"},
        {"name":"Pronasale","label":"Pn","shortName":"Pn","type":"SL"},
        {"name":"Subnasale","label":"Sn","shortName":"Sn","type":"SL"},
        {"name":"Soft tissue pogonion","label":"Pog'","shortName":"Pog'","type":"SL"},
        {"name":"Lower lip","label":"LL","shortName":"LL","type":"SL"},
        {"name":"Maxilla","label":"Maxilla","type":"KO"},
        {"name":"Symphysis","label":"Symphysis","type":"KO"},
        {"name":"Mandible","label":"Mandible","type":"KO"},
        {"name":"Mid incisor","label":"Mid","shortName":"Mid","type":"CL","formulaName":"MidPtAB",
         "params":[{"landmark":"Upper incisor tip"},{"landmark":"Pogonion"}]}]}]})"));
    data->takeGuidelinesReply(parse(R"({"errorCode":0,"modalities":[{"modality":"Cephalo_Lateral","guidelines":[
        {"name":"Facial line","label":"Facial","type":"L","params":[{"landmark":"Pogonion"},{"landmark":"Upper incisor tip"}],
         "starting":0,"ending":0}]}]})"));
    // "Ricketts" brings a constructed landmark and a guideline, "Plain" a single hard landmark and
    // nothing else. Neither has measurement groups, which fits the empty measurement reply that
    // follows.
    data->takeAnalysesReply(parse(R"({"errorCode":0,"modalities":[{"modality":"Cephalo_Lateral","analyses":[
        {"analysisName":"Ricketts","analysisLabel":"Ricketts","analysisUserAdded":false,"disused":false,
         "landmarks":[{"name":"Upper incisor tip","type":"HL"},{"name":"Pogonion","type":"HL"},
                      {"name":"Mid incisor","type":"CL"}],
         "guidelines":[{"name":"Facial line"}],"measurementGroups":[]},
        {"analysisName":"Plain","analysisLabel":"Plain","analysisUserAdded":false,"disused":false,
         "landmarks":[{"name":"Upper incisor tip","type":"HL"}],"guidelines":[],"measurementGroups":[]}]}]})"));
    data->takeMeasurementsReply(parse(R"({"errorCode":0,"modalities":[]})"));
    data->takeFormulasReply(parse(R"({"errorCode":0,"formulas":[{"name":"MidPtAB","funcName":"MidPtAB","inputNum":2,
        "inputType":0,"outputType":0,"outputUnitType":0}]})"));
    // Two hard landmarks, one soft and one constructed, each also defined in the landmark reply
    // above.
    data->takeSimulationLandmarksReply(parse(R"({"errorCode":0,"landmarks":[
        {"name":"Upper incisor tip","label":"U1","simulationName":"VTOSTO"},
        {"name":"Pogonion","label":"Pog","simulationName":"VTOSTO"},
        {"name":"Pronasale","label":"Pn","simulationName":"VTOSTO"},
        {"name":"Mid incisor","label":"Mid","simulationName":"VTOSTO"}]})"));
    return data;
}

inline viewdeck::SOverlayInfo landmark(const QString& name, QVector2D at)
{
    viewdeck::SOverlayInfo record;
    record.type = viewdeck::OverlayLandmark;
    record.strName = name;
    record.points = {at};
    return record;
}

// The texts are optional; where they are given, as for "Upper profile", there is one per point in
// the same order, written as name, bar, label.
inline viewdeck::SOverlayInfo spline(const QString& name, const QVector<QVector2D>& points,
                                     const QVector<QString>& texts = {})
{
    viewdeck::SOverlayInfo record;
    record.type = viewdeck::OverlaySpline;
    record.strName = name;
    record.points = points;
    record.texts = texts;
    return record;
}

// A tracing whose maxilla crosses its centre line twice, whose symphysis and
// mandible cross their cut lines twice.
inline QVector<viewdeck::SOverlayInfo> tracing()
{
    // Taken as straight legs, "Maxilla" crosses the line from "Maxilla 1 root" to "Maxilla 1
    // crown" near (288, 358) and (290, 364), "Symphysis" crosses y = 560 between "D-Point" and
    // "PM" near x = 298 and 297, and "Mandible" crosses x = 200 at y = 523 and 560. Moving one of
    // these points can lose a crossing. The points of "Upper profile" repeat the positions of its
    // three soft landmarks, so both have to change together. "Mid incisor" has no record here,
    // since it is constructed.
    return {landmark("Upper incisor tip", {300, 400}), landmark("Pogonion", {320, 600}), landmark("Menton", {300, 650}),
            landmark("Centre", {200, 300}), landmark("PM", {300, 560}), landmark("D-Point", {260, 560}),
            landmark("Mandible 6 distal", {200, 500}), landmark("Mandible 6 root", {200, 560}),
            landmark("Maxilla 1 root", {280, 330}), landmark("Maxilla 1 crown", {300, 400}),
            landmark("Glabella", {400, 100}), landmark("Pronasale", {460, 250}), landmark("Subnasale", {420, 300}),
            landmark("Soft tissue pogonion", {360, 620}), landmark("Lower lip", {380, 480}),
            spline("Maxilla", {{150, 350}, {330, 360}, {150, 380}}),
            spline("Symphysis", {{240, 520}, {320, 575}, {250, 530}}),
            spline("Mandible", {{100, 480}, {240, 540}, {120, 600}}),
            spline("Upper profile", {{400, 100}, {460, 250}, {420, 300}},
                   {"Glabella|G", "Pronasale|Pn", "Subnasale|Sn"})};
}

inline QVector<SVtoStoControlPoint> controlPoints()
{
    // The centre of rotation is itself among the affected landmarks, and "Maxilla" is the one
    // affected item that is a spline in the tracing.
    SVtoStoControlPoint incisor;
    incisor.controlPointLandmarkName = "Upper incisor tip";
    incisor.rotateCenterLandmarkName = "Centre";
    incisor.affectedLandmarks = {{"Upper incisor tip", 2, 0}, {"Centre", 2, 0}, {"Pronasale", 1, 0},
                                 {"Maxilla", 1, 1}};
    // Shares no affected landmark with the incisor, so a change to one list leaves the other's
    // landmarks alone.
    SVtoStoControlPoint chin;
    chin.controlPointLandmarkName = "Pogonion";
    chin.rotateCenterLandmarkName = "Menton";
    chin.affectedLandmarks = {{"Pogonion", 0, 0}, {"Menton", 1, 0}, {"Soft tissue pogonion", 2, 0}};
    return {incisor, chin};
}

inline QVector<SVtoStoSetting> settings()
{
    // Same landmark and same soft tissue landmark as the "Class I" setting, but placed first and
    // with 9.0 for both numbers: a lookup that ignores the class name meets this one first and
    // gives itself away by its large values.
    SVtoStoSetting other;
    other.className = "Class II";
    other.landmarkName = "Upper incisor tip";
    other.softTissueLandmarkMovements = {{"Pronasale", "Pn", 9.0, 9.0, true}};
    SVtoStoSetting classOne;
    classOne.className = "Class I";
    classOne.landmarkName = "Upper incisor tip";
    classOne.softTissueLandmarkMovements = {{"Pronasale", "Pn", 0.5, 1.0, true}};
    return {other, classOne};
}

} // namespace vtostotest
