#include "wordlists.h"

#include <QStringList>

namespace kpquellarclient {

namespace {

const QStringList& imageTypes()
{
    static const QStringList list =
        QStringLiteral("ePanorama, eCephalo, eCT, eIOSensor, eIOCamera, eIOXRay, eDSLR, eThreeDPhoto, "
                       "eImpression, eIOScanner, eCapture, eOther, eDontCare, eFile, eUnknown, eAnyModality")
            .split(QStringLiteral(", "));
    return list;
}

const QStringList& sourceTypes()
{
    static const QStringList list =
        QStringLiteral("eUnknownSourceType, eLinkage_xmlSourceType, ePollenrySourceType, eBrindellSourceType, "
                       "eCorrimoSourceType, eMirvan_iSourceType, eSolvan_iSourceType, eSolvanexSourceType, "
                       "eMigrationSourceType, eEtcSourceType, eEndSourceType, eTavimoSourceType, "
                       "eDentalServiceWebSourceType, eKalvoraSourceType, eKalvoraMigrationSourceType, "
                       "ePortunaSourceType, eMirvanWebSourceType, e3rdPartySourceType")
            .split(QStringLiteral(", "));
    return list;
}

const QStringList& groupingModes()
{
    static const QStringList list =
        QStringLiteral("eUnknownGroupingMode, eQ5Mode, eX9Mode").split(QStringLiteral(", "));
    return list;
}

QString wordAt(const QStringList& list, int value)
{
    return value >= 0 && value < list.size() ? list.at(value) : QString();
}

} // namespace

int imageTypeFromName(const QString& name) { return imageTypes().indexOf(name); }
int sourceTypeFromName(const QString& name) { return sourceTypes().indexOf(name); }

QString imageTypeName(int value) { return wordAt(imageTypes(), value); }
QString sourceTypeName(int value) { return wordAt(sourceTypes(), value); }
QString groupingModeName(int value) { return wordAt(groupingModes(), value); }

} // namespace kpquellarclient
