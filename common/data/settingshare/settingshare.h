#pragma once
// The sharing setting file and the server's copy of it: which computer hosts
// the server, the upload of the local file, and the save that makes a change
// to the shared settings known at once.

#include "settings/csharingsettingdata.h"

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

// The server's setting file `name` (type 11) downloaded into `folder`: 0; 0
// with *absent when the server lists no such file; else the failing step's code.
int fetchSettingFileFromServer(const QString& name, const QString& folder, bool* absent);

// The sharing settings the server holds now, read over what *onServer holds
// (as the start-up reads the server's file over the local one): 0; 0 with
// *absent when the server has none; else the failing step's code.
int readSharingSettingsOnServer(CSharingSettingData* onServer, bool* absent);

// A change to the shared settings put onto the server's copy of them, made
// since another workstation stored it: `read` is the copy the change started
// from, `shown` that copy as the pages showed it, `edited` the change.
struct SSharingMerge
{
    CSharingSettingData mine;   // the server's copy with every value changed here
    CSharingSettingData theirs; // the same, but with the server's value where both changed one
    bool clash = false;         // both changed one value, each to another: ask which stays
};
SSharingMerge mergeSharingSettings(const CSharingSettingData& read, const CSharingSettingData& shown,
                                   const CSharingSettingData& edited, const CSharingSettingData& onServer);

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
