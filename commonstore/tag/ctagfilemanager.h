#pragma once
// The two tag files beside each image of a recordset: the program's own XML
// tag file (a CTagInfo) and the imaging-family tag file (a CTagbridge). Both
// live in the images folder and travel to and from the server's file service.
// Names are bare file names; a name with a folder part is refused.

#include "commonstore_global.h"
#include "transfer/coutbox.h"

#include <QDate>
#include <QSharedPointer>
#include <QString>

#include <functional>

class CTagbridge;
class QObject;
namespace kprestclient {
class CReadState;
}

namespace kalvora {

class CRequestGroup;
class CTagInfo;

class COMMONSTORE_EXPORT CTagFileManager
{
public:
    // Server file-type indexes of the two tag files.
    static constexpr int kX9TagFileType = 2;
    static constexpr int kTagFileType = 3;

    static QString getTagFolder();
    static void makeTagFolder();

    // "<base name>_rs<yyyyMMdd>_<number>.kavrtag" for an image of a recordset.
    static QString getKVATagFileName(const QDate& recordsetDate, int recordsetNumber, const QString& imageFileName);
    // The local backup's name: the same pattern with ".bkg.kavrtag" as the extension.
    static QString getKVATagBackupFileName(const QDate& recordsetDate, int recordsetNumber,
                                           const QString& imageFileName);
    // "<base name>.tag"
    static QString getX9TagFileName(const QString& imageFileName);

    static QSharedPointer<CTagInfo> createTagFile(const QString& fileName);
    static QSharedPointer<CTagInfo> readTagFile(const QString& fileName);
    // 0 when written, -1 otherwise. In `group`, durable once it commits.
    static int writeTagFile(const QSharedPointer<CTagInfo>& tagInfo, const QString& fileName,
                            CDurableGroup* group = CDurableGroup::current());

    static QSharedPointer<CTagbridge> createX9TagFile(const QString& fileName);
    static QSharedPointer<CTagbridge> readX9TagFile(const QString& fileName);
    static int writeX9TagFile(const QSharedPointer<CTagbridge>& tag, const QString& fileName,
                              CDurableGroup* group = CDurableGroup::current());

    // Transfers through the data hub's HTTP client; 0 on success, else the transfer's code.
    static int downloadTagFile(const QString& fileName);
    // The same with the read's state: "none" only on the server's own answer
    // that it has no such file. Only that answer removes the local copy and
    // lets a new tag be made; after any other failure the copy stays.
    static int downloadTagFile(const QString& fileName, kprestclient::CReadState* read);
    // The tag file's last download failed without the server's word that it
    // has none, and the local copy is there: it is what this computer holds.
    static bool isReadWithoutServer(const QString& fileName);
    static int downloadX9TagFile(const QString& fileName);
    static int downloadX9TagFileOfImage(const QString& imageFileName);
    // True when the last download of `fileName` failed without the server
    // saying it has none (no answer, an error, a reply refused for its size).
    static bool isUnansweredDownload(const QString& fileName);
    static int overwriteTagFile(const QString& fileName);
    static int overwriteX9TagFile(const QString& fileName);
    static int uploadTagFile(const QDate& recordsetDate, int recordsetNumber, const QString& imageFileName);
    // uploadTagFile without its wait, as a member of `group`: `done(result)`
    // runs once it finished, never inside this call and not when the group
    // cut or dropped it. The member, or -1 (done never run) when nothing went out.
    static int startTagFileUpload(const QDate& recordsetDate, int recordsetNumber, const QString& imageFileName,
                                  CRequestGroup* group, std::function<void(int result)> done);
    static int uploadX9TagFile(const QString& imageFileName);
    // uploadX9TagFile without its wait, as startTagFileUpload.
    static int startX9TagFileUpload(const QString& imageFileName, CRequestGroup* group,
                                    std::function<void(int result)> done);

    // A tag file whose last change the server does not have: an item of the
    // outbox (its mark outlives the program), with `base`, the server copy
    // its edit was made on (kept when empty and already marked; the last
    // server copy recorded here otherwise). A download neither replaces nor
    // removes such a file.
    static void setUnsent(const QString& fileName, bool unsent, const QByteArray& base = QByteArray());
    static bool isUnsent(const QString& fileName);
    // Unsent, or an edit of the recorded server copy whose mark could not
    // be kept (CServerCopyGuard::isEdited): no download replaces it.
    static bool holdsEdit(const QString& fileName);
    // Sends every tag file of the outbox again; the number still unsent.
    static int sendUnsentTagFiles();
    // The outbox's sender of one tag file: not over another workstation's
    // copy stored since the item's base (COutbox::kChangedElsewhere).
    static int sendOutboxItem(const COutbox::SItem& item);

    // The server's copy of a tag file as this workstation last downloaded or
    // sent it, kept as a digest in "<name>.server" beside the file
    // (CServerCopyGuard::recordCopy; a tag file that differs from it is
    // unsent work, COutbox::markUnsentEdits); empty when none is known.
    static QByteArray serverCopyRead(const QString& fileName);
    // Whether the server's copy is another than `base` (the one recorded
    // when none is given): fetches it into a temporary folder. 0 when the
    // server answered (a file it lacks and an unknown base count as not
    // changed), else the transfer's code.
    static int checkServerCopy(const QString& fileName, bool* changedOnServer);
    static int checkServerCopy(const QString& fileName, const QByteArray& base, bool* changedOnServer);
    // The same, where a server copy equal to the local file counts as this
    // workstation's (sent before, its answer lost): not changed, *fromHere set.
    static int checkServerCopy(const QString& fileName, const QByteArray& base, bool* changedOnServer,
                               bool* fromHere);

    // What one choice of the user reads (a visit chosen, a tab entered),
    // while it lives: a tag file is downloaded once, and read again from
    // the local copy while that is still the server's copy; an answer that
    // the server has none holds as well. Rounds nest; the outermost one ends it.
    class COMMONSTORE_EXPORT CReadRound
    {
    public:
        CReadRound();
        ~CReadRound();
        CReadRound(const CReadRound&) = delete;
        CReadRound& operator=(const CReadRound&) = delete;
    };
};

} // namespace kalvora

using kalvora::CTagFileManager;
