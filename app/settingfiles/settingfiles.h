#pragma once
// The setting files of the installation's setting folder: loading at start-up
// (defaults when a file is missing or broken), saving, and the server's copy of
// the sharing setting file.

#include "settingshare.h"

#include <QString>

namespace kalvora {

class CLocalSettingData;
class CSettingData;

extern const char* const kSharingSettingFileName; // "KalvoraSharingSetting.xml"
extern const char* const kLocalSettingFileName;   // "KalvoraLocalSetting.xml"

// "<setting folder>/<fileName>".
QString settingFilePath(const QString& fileName);

bool isSharingSettingFileExist();

// Sharing file, local file, branding ini, tracing ini.
void loadSettings();
// Each reads its file; a file that does not read is kept aside as "<name>.bad"
// (numbered when an earlier copy is there),
// its part of the settings is set to the defaults and the file is written anew.
void loadSharingSettings();
void loadLocalSettings();

// Reads a file of the setting folder into the hub's settings.
bool readSettingFile(const QString& fileName);
// Reads any file into the given settings; false without settings.
bool readSettingFileTo(const QString& path, CSettingData* pSettingData);
// Writes the sharing or the local document of the hub's settings; a failed
// write leaves the former file whole and is logged. The local file keeps the
// keys the settings did not change as it holds them (storeLocalSettingDocument).
bool writeSettingFile(const QString& fileName, bool sharing);

bool saveSharingSettings();
bool saveLocalSettings();
// Sharing, then local; true when both were written.
bool saveSettings();

// Only the analysis editor's folder from the local setting file.
bool loadAnalysisEditPathFromLocalSetting();

// Takes the server's copy of the sharing setting file. The local file and the
// settings in force change only when the copy downloaded and read completely;
// the copy then becomes the settings' sharing base.
bool loadSharingSettingsFromServer();
// The same, saying which of the three it was: taken; the server's own "none"
// (it lists no such file); or not read (no answer, or a file that does not
// read), when the local file stays in force; or not taken because the local
// file holds a change kept unsent (sharingSettingsUnsent).
enum class EServerSharing { eTaken, eNone, eUnreadable, eKeptUnsent };
EServerSharing takeSharingSettingsFromServer();

// Saves both files (a file that already holds its settings keeps its bytes),
// puts the sharing file on the server when it changed and this computer hosts
// it, and announces the settings as loaded. False when a file could not
// be written or the server refused the sharing file; the caller tells the user.
// When the sharing file could not be written or was refused it keeps what it
// held, and the local file is not written and nothing is announced, so the
// caller can put back the settings both files and the server still hold.
// With `pSince` (the local settings when the settings dialog opened) the
// local file takes only what changed since then (see storeLocalSettingDocument).
bool applySettings(const CLocalSettingData* pSince = nullptr);

// The store that merges the sharing file onto the server's copy, and the
// test for the server's computer, are in settingshare.h; every writer of the
// shared settings goes through that store.

// Names used by the start-up, the settings menu and the main window.
inline bool sharingSettingFileExists() { return isSharingSettingFileExist(); }
inline void loadSettingFiles() { loadSettings(); }
inline bool loadSharingSettingFromServer() { return loadSharingSettingsFromServer(); }
inline bool saveLocalSettingFile() { return saveLocalSettings(); }
inline bool storeSettings() { return applySettings(); }
inline bool reloadFormularyPath() { return loadAnalysisEditPathFromLocalSetting(); }

} // namespace kalvora
