#pragma once
// Patient charts the server did not take, kept in the charts folder of the
// application data folder until it does: the chart file under its name, its
// thumbnail as "<base>.jpg", and an outbox item holding the chart number,
// the file type (7 treatment, 8 history), the creation time and the server
// copy the change was made on (for a new chart: the copy last sent). A
// chart is kept before it is sent. A stored chart keeps its server name; a
// new one is kept under a local name ("UNSENT_…") until the server names it.

#include "commonstore_global.h"
#include "transfer/coutbox.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace kalvora {

class COMMONSTORE_EXPORT CUnsentCharts
{
public:
    struct SKept
    {
        QString name;
        QString chartNo;
        int fileType = 0;
        QDateTime created;
        QByteArray base; // the server copy the kept change was made on
    };

    static QString folder();
    // Keeps the chart and thumbnail files under `name`, a new chart's under
    // a new local name when `name` is empty; the name kept, empty when the
    // files could not be written. `base`: the server copy the change was made on.
    static QString keep(const QString& name, const QString& chartNo, int fileType, const QString& chartFile,
                        const QString& thumbnailFile, const QByteArray& base = QByteArray());
    static bool isKept(const QString& name);
    // A name this workstation gave a chart the server has never held.
    static bool isLocalName(const QString& name);
    // The local file of a kept chart.
    static QString chartPath(const QString& name);
    static QString thumbnailPath(const QString& name);
    // The kept charts of a patient (all when `chartNo` is empty).
    static QList<SKept> kept(const QString& chartNo = QString());
    // The mark and local files of a chart the server now holds.
    static void forget(const QString& name);
    // The chart file `name` just downloaded into folder() is the server's
    // copy: recorded beside it with what it is, so that a change to it whose
    // mark was lost is found as unsent work at start-up (COutbox::markUnsentEdits)
    // and not replaced by the next download. A kept chart is left as it is.
    static void recordDownload(const QString& name, const QString& chartNo, int fileType);
    // The server's name of a chart kept under a local name and sent since;
    // `name` itself otherwise.
    static QString sentAs(const QString& name);
    // Sends one kept chart: 0, or the failing transfer's code
    // (COutbox::kChangedElsewhere when another workstation stored the chart
    // since the kept change's base: it waits for its next save, which asks).
    static int send(const QString& name);
    // The outbox's sender of a chart. A new chart's item records the copy
    // it sends (its base) before the upload goes; a later send first looks
    // for that copy, or its own, in the patient's chart list on the server,
    // so that an upload whose answer was lost is not stored a second time.
    static int sendOutboxItem(const COutbox::SItem& item);
    // The copy (its digest) of the server's chart `name` this workstation
    // sent last in this run, through the outbox or without keeping; empty
    // when none. A save after it compares the server's copy with it.
    static QByteArray sentCopy(const QString& name);
    // Sends a chart the outbox could not take, without keeping it: a stored
    // one (`serverName`) over the server's, a new one as a new chart of the
    // patient after looking for an earlier send of the same new chart
    // (`attempt`, the caller's name for it) whose answer was lost. 0 and
    // *stored the server's name, or the failing transfer's code.
    static int sendUnkept(const QString& serverName, const QString& attempt, const QString& chartNo, int fileType,
                          const QString& chartFile, const QString& thumbnailFile, QString* stored);
    // Sends every kept chart; the number still unsent.
    static int sendAll();
    // Whether the server's chart `name` is another than `base` (see CServerCopyGuard::checkServerCopy).
    static int checkServerCopy(int fileType, const QString& name, const QByteArray& base, bool* changed);
};

} // namespace kalvora
