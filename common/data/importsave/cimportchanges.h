#pragma once
// The changes of one image import Save other than its new images (those are
// kept as imports of their own), kept as one outbox item (kind
// eImportChanges) before the Save's first request: an image placed into the
// visit, one taken out of it (with its cephalogram's registration of it),
// a server image deleted. Each change is noted done as the Save carries it
// out; left behind by a program that ended before the last, the outbox
// carries out the rest, each found on the server first: a row the visit
// lists counts as placed, and a removal or delete of what is gone as done.
// A placing has two steps after its row, its tag info and its recordset
// thumbnail, each noted done as it ends and sent by the image's own sends
// (the same the Save makes) unless an item of its own keeps that file; a
// registration edit one after its store, its cephalogram's row naming it.
// An image's edit has its place among them; its store is an item of its
// own (eImageEdit), kept and held with them, which names this item as the
// one it goes after: the outbox leaves it to this item's sender, which
// sends it in its place. An edit of an image the Save uploads is kept under
// the image's local name and waits for the upload's server name, which the
// import's item notes in it. An edit without an item of its own (one that
// could not be kept) cannot be carried out from the list if its store had
// not begun, and the restart names it as not stored.

#include "data/recordset/crecordsetimagesteps.h"
#include "data/recordset/srecordsetkey.h"
#include "transfer/coutbox.h"

#include <QList>
#include <QString>

class CImportChanges
{
public:
    enum EKind { ePlace, eTakeOut, eDelete, eEdit };
    struct SChange
    {
        EKind kind = ePlace;
        QString fileName;
        QString modality;           // placed, taken out: the image's in the visit
        QString registeredFileName; // placed: the photo registered to it
        // Taken out: the cephalogram whose registration of it goes; edited as
        // a registration: the cephalogram that is to name it.
        QString partner;
        QList<kalvora::CRecordsetImageSteps::SVisit> visits; // deleted: the visits that hold it
        // Placed: the tag info as the Save holds it where its local file
        // differs (empty: the local file is the one to send).
        QByteArray tagInfo;
    };
    // A placing's steps after its row; a registration edit's after its store.
    enum ESide { eTagInfo, eThumbnail, eRegistration };

    // Kept and held (the Save under way carries it out): the item's name;
    // empty when there is nothing to keep or its mark could not be kept.
    static QString keep(const QString& chartNo, const kalvora::SRecordsetKey& key, const QList<SChange>& changes);
    // The change at `index` of the kept list carried out.
    static void noteDone(const QString& name, int index);
    // The image the Save uploaded as `localName` named `serverName` in every
    // change of the kept list (also as a placed cephalogram's photo), durably at once.
    static void noteUploaded(const QString& name, const QString& localName, const QString& serverName);
    // The edit at `index` begun (its item sent in its place), stored as
    // `fileName` (the server's name of an image the Save uploaded).
    static void noteEditBegun(const QString& name, int index, const QString& fileName);
    // The placing at `index` sent its tag info or its thumbnail (or an item
    // of its own keeps it); the edit at `index` had its cephalogram name it.
    static void noteSideDone(const QString& name, int index, ESide side);
    // The placed image's file of `side` kept by an outbox item of its own
    // (its send failed and left it there): that item sends it, the step is settled.
    static bool keptApart(const QString& fileName, const kalvora::SRecordsetKey& key, ESide side);
    static void take(const QString& name);
    // Left to the outbox.
    static void release(const QString& name);
    // The outbox's sender of the kind.
    static int send(const kalvora::COutbox::SItem& item);

private:
    CImportChanges() = delete;
};
