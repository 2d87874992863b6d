#pragma once
// Reply records of the full landmark, guideline and measurement definitions.

#include "commonstore_global.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

namespace kpquellarclient {
namespace zezedor {

struct COMMONSTORE_EXPORT SLandmarkInfo
{
    QString name;
    QString label;
    QString shortName;
    qint64 bitmask = 0;
    qint32 type = -1; // index into the landmark type list
    bool userAdded = false;
    QString formulaName;
    QJsonArray params; // unparsed
    QString description;
    QByteArray descriptionImage;
    QStringList usingAnalysisList;

    // The record's digest, to tell whether the server's copy changed since.
    QByteArray digest;
    static SLandmarkInfo fromJson(const QJsonObject& object);
};

struct COMMONSTORE_EXPORT SGuidelineInfo
{
    QString name;
    QString label;
    QString description;
    QByteArray descriptionImage;
    qint32 type = -1; // index into the guideline type list
    QJsonArray params; // unparsed
    double starting = 0.0;
    double ending = 0.0;
    bool userAdded = false;
    QStringList usingAnalysisList;

    // The record's digest, to tell whether the server's copy changed since.
    QByteArray digest;
    static SGuidelineInfo fromJson(const QJsonObject& object);
};

struct COMMONSTORE_EXPORT SStandardDataInfo
{
    QString race;
    qint32 dentalAgeType = 0; // as sent: 0 chronologic age, 1 Hellman stage
    qint32 gender = -1;       // index into the gender list
    bool userUpdated = false;
    QString mean; // one number per age index, separated by "|"
    QString SD;
    QString analysisName;

    static SStandardDataInfo fromJson(const QJsonObject& object);
};

struct COMMONSTORE_EXPORT SMeasurementInfo
{
    QString name;
    QString label;
    QString shortName;
    QString description;
    QByteArray descriptionImage;
    QString formulaName;
    QJsonArray params; // unparsed
    bool userAdded = false;
    QStringList usingAnalysisList;
    QVector<SStandardDataInfo> standardData;

    // The record's digest, to tell whether the server's copy changed since.
    QByteArray digest;
    static SMeasurementInfo fromJson(const QJsonObject& object);
};

} // namespace zezedor
} // namespace kpquellarclient
