#pragma once
// Reply records of analyses and of the short definition listings.

#include "analysis/cformula.h"
#include "commonstore_global.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

struct COMMONSTORE_EXPORT SGroupMeasurementInfo
{
    QString name;
    QString label;
    bool userAdded = false;
    qint32 displayedOrder = 0;
    QJsonObject displayInfo; // kept unparsed
#ifdef KALVORA_FORMULARY_EDITOR
    // The analysis editor places a measurement in a group with the same record.
    QString groupName;
    QString measurementName;
#endif

    static SGroupMeasurementInfo fromJson(const QJsonObject& object);
};

struct COMMONSTORE_EXPORT SMeasurementGroupInfo
{
    QString name;
    QVector<SGroupMeasurementInfo> measurements;

    static SMeasurementGroupInfo fromJson(const QJsonObject& object);
};

struct COMMONSTORE_EXPORT SGuidelineItem
{
    QString name;
    QString label;
    bool userAdded = false;

    static SGuidelineItem fromJson(const QJsonObject& object);
};

struct COMMONSTORE_EXPORT SLandmarkItem
{
    QString name;
    QString label;
    bool userAdded = false;
    qint32 type = -1; // index into the landmark type list

    static SLandmarkItem fromJson(const QJsonObject& object);
};

struct COMMONSTORE_EXPORT SAnalysisInfo
{
    QString name;
    QString label;
    bool userAdded = false;
    QVector<SMeasurementGroupInfo> measurementGroups;
    QVector<SGuidelineItem> guidelines;
    QVector<SLandmarkItem> landmarks;
    bool disused = false;

    // The record's digest, to tell whether the server's copy changed since.
    QByteArray digest;
    static SAnalysisInfo fromJson(const QJsonObject& object);
};

struct COMMONSTORE_EXPORT SAnalysisItem
{
    QString name;
    QString label;
    bool userAdded = false;
    bool disused = false;

    static SAnalysisItem fromJson(const QJsonObject& object);
};

struct COMMONSTORE_EXPORT SMeasurementItem
{
    QString name;
    QString label;
    bool userAdded = false;
    bool isCalculation = false;

    static SMeasurementItem fromJson(const QJsonObject& object);
};

struct COMMONSTORE_EXPORT SSimulationLandmarkItem
{
    QString name;
    QString label;
    QString simulationName; // as sent

    static SSimulationLandmarkItem fromJson(const QJsonObject& object);
};

// One element of the formula list's "formulas".
COMMONSTORE_EXPORT kalvora::CFormula formulaFromJson(const QJsonObject& object);

} // namespace zezedor
} // namespace kpquellarclient
