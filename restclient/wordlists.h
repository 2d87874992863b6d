#pragma once
// Enumerations that travel as the text of their enumerator; the value is the
// word's position in a fixed list.

#include <QString>

namespace kpquellarclient {

enum ESourceType : int {
    eUnknownSourceType = 0,
    eLinkage_xmlSourceType,
    ePollenrySourceType,
    eBrindellSourceType,
    eCorrimoSourceType,
    eMirvan_iSourceType,
    eSolvan_iSourceType,
    eSolvanexSourceType,
    eMigrationSourceType,
    eEtcSourceType,
    eEndSourceType,
    eTavimoSourceType,
    eDentalServiceWebSourceType,
    eKalvoraSourceType,
    eKalvoraMigrationSourceType,
    ePortunaSourceType,
    eMirvanWebSourceType,
    e3rdPartySourceType
};

// Position of the word (compared exactly), -1 when it is not in the list.
int imageTypeFromName(const QString& name);
int sourceTypeFromName(const QString& name);

// The word at that position; empty for -1 or a value outside the list.
QString imageTypeName(int value);
QString sourceTypeName(int value);
QString groupingModeName(int value);

} // namespace kpquellarclient
