/*
 * Turns an FDI tooth number into display text, either unchanged or in Universal notation; notation
 * -1 takes the one from the shared settings.
 */
#include "toothnumber.h"

#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"

namespace kalvora {

namespace {

int sharedToothCode()
{
    const CSettingData* settings = CCommonstore::getInstance().getSettingData();
    if (!settings)
        return eToothCodeFDI;
    return settings->refSharingSettingData().getEnvironment()->getToothCode();
}

QString letter(int code)
{
    return QString(QChar(code));
}

} // namespace

QString toothNumberText(int tooth, int notation)
{
    if (notation == -1)
        notation = sharedToothCode();
    if (notation != eToothCodeUniversal)
        return QString::number(tooth);

    // The counting direction changes with the quadrant: 11 gives 8 and 18 gives 1, but 21 gives 9
    // and 28 gives 16.
    const int n = tooth;
    if (n <= 18)
        return QString::number(19 - n);
    if (n <= 28)
        return QString::number(n - 12);
    if (n <= 38)
        return QString::number(55 - n);
    if (n <= 48)
        return QString::number(n - 16);
    // From here the results are character codes: 55 gives 65, "A".
    if (n <= 55)
        return letter(120 - n);
    if (n <= 65)
        return letter(n + 9);
    if (n <= 75)
        return letter(150 - n);
    if (n <= 85)
        return letter(n - 1);
    return QString::number(n);
}

} // namespace kalvora
