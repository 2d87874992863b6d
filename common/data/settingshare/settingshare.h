#pragma once
// The sharing setting file and the server's copy of it: which computer hosts
// the server, the upload of the local file, and the save that makes a change
// to the shared settings known at once.

#include <QString>

namespace kalvora {

// System-file type of the sharing setting file on the server.
constexpr int kSettingSystemFileType = 11;

// This computer's first IPv4 address other than 127.0.0.1, else "127.0.0.1".
QString localIPv4Address();
// The server's address: the server configuration file's, else the local settings'.
QString configuredServerAddress();
// True when settings saved here belong on the server at `serverAddress`.
bool isServerOnThisComputer(const QString& serverAddress);

// Lists the server's setting files, then uploads the local sharing file as a
// new one or overwrites the first listed; 0 or the failing transfer's code.
int uploadSharingSettingsToServer();

class CSettingData;

// Writes the sharing document of `settings` into the sharing setting file
// (`written`: its bytes changed) and, when they changed and this computer
// hosts the server, puts the file on the server. A refused upload puts the
// former file back, so that this computer holds what the server holds.
// 0; -1 when the file could not be written; else the upload's code.
int storeSharingSettings(CSettingData* settings, bool* written = nullptr);

// Writes the hub's shared settings to the sharing setting file, puts the file
// on the server when it changed and this computer hosts it, then announces the settings as
// loaded so that every listener sees the change. False when the file could
// not be written or the server refused it: the file then holds what it held,
// nothing is announced, and the caller takes its change back.
bool publishSharingSettings();

} // namespace kalvora
