#pragma once
// Local copies of the viewer layouts and their server system files: bringing
// missing ones down, sending and deleting them. The layouts live in
// getViewerLayoutFolder() (names beginning with "VWR") and its "Custom" folder.

#include "szipbound.h"
#include "transfer/coutbox.h"

#include <QString>
#include <QStringList>

namespace kprestclient {
class CServerNone;
}

namespace kalvora {

class CLayoutFileManager
{
public:
    // System-file types of the layouts (indexes into the file-type code list).
    static constexpr int kVisibleLayoutList = 11; // "SET"
    static constexpr int kViewerLayouts = 12;     // "LVO"
    static constexpr int kViewerThumbnails = 13;  // "LTO"
    static constexpr int kCustomLayouts = 14;     // "LMO"
    static constexpr int kCustomThumbnails = 15;  // "LMI"

    // Type 11 replaces the local visible layout list; types 12 to 15 fetch the
    // listed files missing locally as one archive. 0, or the failing step's result.
    static int downloadLayouts(int type);
    // What a layout archive may unpack: a layout is an XML file of some
    // kilobytes and its picture a JPEG well below 4 MiB, so 16 MiB an entry
    // leaves room for both; a practice has some hundreds of layouts.
    static constexpr SZipBound kLayoutZipBound {quint64(256) << 20, quint64(16) << 20, 2000};
    // Unpacks every entry flat into the folder (folder parts dropped), within
    // kLayoutZipBound; with `onlyNames`, only entries of those names (so the
    // folder's other files, the visible layout list among them, stay). An
    // archive refused, or one whose entry fails, leaves nothing of what it
    // wrote, is removed itself, and is logged. 0, or -1 when the archive
    // cannot be opened, listed or unpacked whole.
    static int unzipLayouts(const QString& archivePath, const QString& folder,
                            const QStringList& onlyNames = QStringList());
    // A layout or thumbnail file as it is. The visible layout list goes
    // through storeVisibleLayoutList (no base: the names both lists show).
    static int uploadSystemFile(int type, const QString& localFilePath, const QString& name);
    // Stores the visible layout list at `localFilePath`, changed here from
    // the list `base` (the list's bytes when the change began): the layouts
    // it shows or hides since then go onto the list the server holds now, so
    // that another workstation's change stays, and the local file takes the
    // result. A list the server does not take waits in the outbox with the
    // base it was changed from. 0, or the failing step's code.
    static int storeVisibleLayoutList(const QString& localFilePath, const QByteArray& base);
    // The bytes of a visible layout list (a base for storeVisibleLayoutList).
    static QByteArray visibleLayoutListBytes(const QStringList& defaults, const QStringList& customs);
    // Where the refused visible layout list's outbox mark is kept.
    static QString unsentMarkerPath();
    // A custom layout or thumbnail file the server did not take: an item of
    // the outbox, so it outlives the program.
    static void setUnsent(const QString& localFilePath, bool unsent, const QByteArray& base = QByteArray());
    // Whether the server's custom layout `name` is another than `base` (see CServerCopyGuard::checkServerCopy).
    static int checkServerCopy(const QString& name, const QByteArray& base, bool* changed);
    static bool isUnsent(const QString& localFilePath);
    // The custom layouts (file names) kept here that the server lacks.
    static QStringList unsentLayouts();
    // Sends the layouts of the outbox, then their thumbnails, then a refused
    // visible layout list (also before the lists are read); the number of
    // files still unsent.
    static int sendUnsentLayouts();
    // The outbox's sender of layout files; joinOutbox() makes it the one.
    static int sendOutboxItem(const COutbox::SItem& item);
    static void joinOutbox();
    // 0 when the server confirmed the deletion, -1 otherwise.
    static int deleteSystemFile(int type, const QString& name);
    // A custom layout's deletion from the server: its file, then its
    // thumbnails (file names), one outbox item kept before the first (named
    // as the layout: it replaces an unsent copy of it), each file noted as
    // gone; a file the server says it holds no longer counts as gone. What
    // the server did not take waits in the outbox and goes with the other
    // unsent work, also after a restart. The names not deleted yet.
    static QStringList deleteLayout(const QString& fileName, const QStringList& thumbnails);

    // The folder rule: "VWR…" names are built-in layouts, all others custom.
    static QString layoutPath(const QString& fileName);
    // A name from outside that stays inside its folder: a bare file name.
    static bool isBareFileName(const QString& name);

private:
    // The visible layout list sent as a new one: only on the server's own
    // word that it holds none.
    static int uploadNewVisibleList(const QString& localFilePath, const kprestclient::CServerNone& none);
};

} // namespace kalvora
