#pragma once
// The sharing setting file and the server's copy of it: which computer hosts
// the server, and the one store of a change to the shared settings, which
// merges it onto the server's copy. The upload of the whole file is this
// unit's own: no caller sends the file past the merge.

#include "settings/csharingsettingdata.h"

#include <QByteArray>
#include <QString>

class QWidget;
namespace kprestclient {
class CReadState;
}

namespace kalvora {

// System-file type of the sharing setting file on the server.
constexpr int kSettingSystemFileType = 11;

// This computer's first IPv4 address other than 127.0.0.1, else "127.0.0.1".
QString localIPv4Address();
// The server's address: the server configuration file's, else the local settings'.
QString configuredServerAddress();
// True when settings saved here belong on the server at `serverAddress`.
bool isServerOnThisComputer(const QString& serverAddress);

class CSettingData;

// The server's setting file `name` (type 11) downloaded into `folder`. *read:
// found when it came; the server's "none" when its list, read whole, names no
// such file; else could not be read. 0 (found or none), or the failing step's code.
int fetchSettingFileFromServer(const QString& name, const QString& folder, kprestclient::CReadState* read);

// The sharing settings the server holds now, read over what *onServer holds
// (as the start-up reads the server's file over the local one), and with
// `stored` the file's bytes. *read: found, the server's "none", or could not be
// read; 0 (found or none), else the failing step's code.
int readSharingSettingsOnServer(CSharingSettingData* onServer, kprestclient::CReadState* read,
                                QByteArray* stored = nullptr);
// What the read gives when the server's file came but does not read.
constexpr int kSharingUnreadable = -2;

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

// Who stores the shared settings.
enum class EShareBy {
    // The Settings dialog's OK, where the shared settings are edited: the
    // server's copy whenever this computer hosts the server.
    eSettingsDialog,
    // Every other writer (chart options, a kept account): the server's copy
    // only while the settings are kept there (setting location "Server")
    // and this computer hosts the server.
    eWhereKept,
};

// Stores the shared settings of `settings`: the sharing setting file
// (`written`: its bytes changed) and, where `by` says so, the server's copy.
// Only the values the holder changed since its sharing base are written onto
// the server's stored text as it is now; every other value goes back as the
// server stores it, byte for byte. Where another workstation changed the same
// value to another since, the user chooses (asked over `askParent`). A holder
// that changed nothing sends nothing. The holder then
// holds the result, which becomes its base. Without a base every value is
// the holder's own. A failed read of the server's copy stores nothing. The
// file is kept as unsent work before it goes (sharingSettingsUnsent); an
// upload that fails while the server no longer answers leaves it kept, for
// the outbox, and the settings hold it. An upload the answering server
// refused, or one that could not be kept, puts the former file and settings
// back, so that this computer holds what the server holds. 0 (stored or
// kept); -1 when the file could not be written; else the failing transfer's code.
int storeSharingSettings(CSettingData* settings, bool* written = nullptr, EShareBy by = EShareBy::eSettingsDialog,
                         QWidget* askParent = nullptr);

// True while a change of the sharing setting file is kept as unsent work:
// the store keeps it before its upload (with the server copy it was put
// onto), keeps it when the upload fails, and the outbox sends it later by the
// same merge onto the server's copy as it is then. The start-up does not
// replace a kept change by the server's copy.
bool sharingSettingsUnsent();

// The server's file ("KalvoraSharingSetting.xml") when the last store was
// refused because the server's copy came but does not read; else empty.
QString unreadableServerSharingFile();

// The hub's shared settings stored as another writer than the Settings
// dialog stores them (EShareBy::eWhereKept), then announced as loaded so
// that every listener sees the change. False when the file could not be
// written or the server's copy could not be read or refused it: the file and
// the settings then hold what they held, nothing is announced, and the
// caller takes its change back.
bool publishSharingSettings(QWidget* askParent = nullptr);

} // namespace kalvora
