#pragma once
// Enumerated settings and the word tables they are stored through. Value to
// word takes the first pair with the value; word to value compares ignoring
// letter case; both fall back to the caller's default.

#include "commonstore_global.h"
#include "data/dentalage.h"

#include <QString>
#include <QStringList>

namespace kalvora {

enum EAutomaticallySelectPatient { eAutoSelectEnable = 0, eAutoSelectDisable = 1 };
enum EAutomaticallyShowPatientImage { eAutoShowImageShow = 0, eAutoShowImageHide = 1 };
enum EDoseUnit { eDoseDGycm2 = 0, eDoseMGycm2 = 1, eDoseGycm2 = 2, eDoseUGym2 = 3, eDoseMGym2 = 4 };
enum EFavoriteToolbarGroup {
    eToolbarGroupNone = 0,
    eToolbarGroupView = 1,
    eToolbarGroupMeasurement = 2,
    eToolbarGroupAnnotation = 3,
    eToolbarGroupCapture = 4,
    eToolbarGroupEtc = 5
};
enum EImageOption { eImageOptionDicomTag = 0, eImageOptionUserDefine = 1 };
enum ELineType { eNoLine = 0, eThinLine = 1, eMiddleLine = 2, eThickLine = 3, eDotLine = 4, eDashLine = 5 };
enum EMagnifierSize { eMagnifier200 = 0, eMagnifier300 = 1, eMagnifier400 = 2 };
enum EMeasurementUnit { eMeasurementUnitShow = 0, eMeasurementUnitHide = 1 };
enum EPatientInformationOnOff { ePatientInformationOn = 0, ePatientInformationOff = 1 };
enum EPatientName {
    eLastNameFirstName = 0,
    eFirstNameLastName = 1,
    eLastNameCommaFirstName = 2,
    eFullName = 3
};
// Starts at 1: the value 0 has no word.
enum ERecentPatientList {
    eRecentlyViewed = 1,
    eRecentlyScheduled = 2,
    eRecentlyAdded = 3,
    eRecentHide = 4
};
enum ESecurity { eSecurityNone = 0, eSecurityAuto = 1, eSecuritySSL = 2, eSecurityTLS = 3 };
enum EToothCode { eToothCodeFDI = 0, eToothCodeUniversal = 1 };

#define KALVORA_SETTING_WORDS(Enum)                                                           \
    COMMONSTORE_EXPORT QString get##Enum(const Enum& value, const QString& defaultWord);       \
    COMMONSTORE_EXPORT Enum get##Enum(const QString& word, const Enum& defaultValue);

KALVORA_SETTING_WORDS(EAutomaticallySelectPatient)
KALVORA_SETTING_WORDS(EAutomaticallyShowPatientImage)
KALVORA_SETTING_WORDS(EDentalAge)
KALVORA_SETTING_WORDS(EDoseUnit)
KALVORA_SETTING_WORDS(EFavoriteToolbarGroup)
KALVORA_SETTING_WORDS(EImageOption)
KALVORA_SETTING_WORDS(ELineType)
KALVORA_SETTING_WORDS(EMagnifierSize)
KALVORA_SETTING_WORDS(EMeasurementUnit)
KALVORA_SETTING_WORDS(EPatientInformationOnOff)
KALVORA_SETTING_WORDS(EPatientName)
KALVORA_SETTING_WORDS(ERecentPatientList)
KALVORA_SETTING_WORDS(ESecurity)
KALVORA_SETTING_WORDS(EToothCode)

#undef KALVORA_SETTING_WORDS

// Server file kinds: the code at a kind's position is the server's file type.
COMMONSTORE_EXPORT const QStringList& fileKindCodes();

} // namespace kalvora
