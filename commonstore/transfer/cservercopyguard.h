#pragma once
// The guard of a file or record the user edits on the server: the base (the
// server copy the edit was made on) recorded when the edit is opened, the
// comparison of the server's copy with it before a save replaces it, and the
// question put to the user when another workstation stored another copy
// since. The stores compare and report; the tabs ask with these words.
//
// A base is a digest of the copy read, "absent" when the server had none,
// or empty when nothing is known (nothing to compare with).

#include "commonstore_global.h"
#include "creadresult.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace kalvora {

class COMMONSTORE_EXPORT CServerCopyGuard
{
public:
    // What the user edited, as the question names it.
    enum EKind {
        eTracing,
        eChart,
        eLayout,
        eAnalysis,
        eLandmark,
        eGuideline,
        eMeasurement,
        eStandardData,
        eSuperimpositionSetting,
        eSharedSettings,
        eTreatmentCategories,
        eSchedule,
        eRecordset,
        ePatient,
        eConsultCategory,
        eConsultContent,
    };

    // The base of a copy read from the server.
    static QByteArray baseOf(const QByteArray& copy);
    // The base of a copy read into a file; empty when unreadable.
    static QByteArray baseOfFile(const QString& path);
    // The base of an edit made where the server had no copy.
    static const QByteArray& absentBase();

    // The server copy a local file is known to be, kept as its base in
    // "<file>.server" beside it: recorded when it was downloaded or sent (an
    // empty base removes the record). A local file that differs from it is
    // unsent work (COutbox::markUnsentEdits). False when the record could not
    // be written: then none is left.
    static bool recordCopy(const QString& path, const QByteArray& base);
    // The recorded base; empty when none is known.
    static QByteArray recordedCopy(const QString& path);
    static const QString& recordSuffix();
    // The local file as it is now is this program's own copy of the
    // recorded server copy, no edit of the user's: a tag made here where the
    // server had none, a copy the program wrote again in its own form. The
    // base stays, the file's digest on a line of its own after it; false
    // when there is no base or the record could not be written.
    static bool recordUnedited(const QString& path);
    // Whether the local file is an edit of the recorded server copy: it
    // differs from that copy and from what recordUnedited found. False when
    // no server copy is recorded or the file cannot be read.
    static bool isEdited(const QString& path);

    // Whether the server's copy (its digest, empty when it has none) is
    // another than the one the edit was made on. An empty base knows of no
    // copy and so is never changed; a base of "absent" is changed by any copy.
    static bool differs(const QByteArray& base, const QByteArray& server);

    // Downloads the server's copy into the folder given: 0, or its failure
    // code with the read's state ("none" only on the server's own answer that
    // it has none).
    using FFetch = std::function<int(const QString& folder, kprestclient::CReadState* read)>;
    // Whether the server's copy of `name` is another than `base`. 0 when the
    // server answered (a file it lacks and an empty base count as not
    // changed), else the fetch's code. A copy equal to `own` (the item's own
    // file, when given) is this workstation's, taken from a send whose
    // answer was lost: not changed, and *taken set.
    static int checkServerCopy(const QString& name, const QByteArray& base, const FFetch& fetch, bool* changed,
                               const QString& own = QString(), bool* taken = nullptr);

    // Asks before replacing what another workstation stored since the edit's
    // copy was read: true when the user chose "Replace with Mine", false when
    // the other workstation's copy is kept. `name` names what was edited (may
    // be empty); a null `parent` asks over the active window. The shared
    // settings, the treatment categories and the records merged field by
    // field (a schedule, a recordset, a patient) are merged, so their
    // question is about what both workstations changed (for a record
    // `changes` or `name` lists those fields). The dialog is the one installed;
    // with none installed nothing asks and the other copy is kept.
    // `changes` says, a line each, what both changed ("the other workstation
    // moved PNS; you removed PNS").
    static bool askReplace(QWidget* parent, EKind kind, const QString& name = QString(),
                           const QStringList& changes = QStringList());

    // The dialog of askReplace, with the question and the answer that keeps
    // the other copy: true to replace. The widget layer installs its message
    // dialog when the application starts; the first one installed stays.
    using FAsk = std::function<bool(QWidget* parent, const QString& question, const QString& keepButton)>;
    static void installAsk(FAsk ask);

    // The words askReplace puts: the question, and the answer that keeps the
    // other workstation's copy (the dialog's other answer replaces it).
    static QString question(EKind kind, const QString& name);
    static QString keepAnswer(EKind kind);
};

} // namespace kalvora
