#pragma once
// Where the web server is installed on this machine, and whether its version
// is recent enough for this program.

#include <QString>

namespace kalvora {

// Version compatibility codes of compareVersions.
enum EVersionCompatibility : int {
    eVersionCompatible = 0,
    eVersionNumberOlder = -100000,
    eVersionReserved = -100001,
    eVersionMajorOlder = -100002,
    eVersionMinorOlder = -100003,
    eVersionMicroOlder = -100004,
    eVersionNewer = -100005
};

// "<install folder>\bin\controlpanel\Pallworth.exe", empty when the web
// server's install folder is not registered.
QString getServerControlPanelPath();
bool isWebServerInstalled();

// 0 when skipped or equal, else one of the codes above.
int compareVersions(bool skip, const QString& version, const QString& required);

// The user message of a code; empty for codes without one.
QString getCompatibilityMessage(int code, const QString& productName, const QString& otherProductName,
                                bool applicationCloses);

// The leading run of dot-separated non-negative numbers ("5.2.1-beta" is
// {5, 2, 1}); empty when the text does not begin with a number.
QList<int> parseVersionNumbers(const QString& text);

// Names used by the start-up and the settings dialog.
inline QString getServerPanelProgramPath() { return getServerControlPanelPath(); }
inline int compareVersion(bool skip, const QString& version, const QString& required)
{
    return compareVersions(skip, version, required);
}
inline QString makeServerVersionMessage(int code, const QString& serverProductName, const QString& programName,
                                        bool closing)
{
    return getCompatibilityMessage(code, serverProductName, programName, closing);
}

} // namespace kalvora
