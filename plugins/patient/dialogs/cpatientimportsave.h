#pragma once
// A patient package imported as a new patient is saved in steps: each
// recordset's add, each image's upload, side files, registration and
// simulation entries, then each chart's upload and registration. Merged into
// an existing patient it has more: the patient's update (and its photo's
// upload), in each merged recordset the replacing images, the simulation
// entries, the removal of the server's images they replace and the
// recordset's fields, then the charts and the removal of the server's.
// Either is one outbox item, kept before the first step (a new patient's
// own add, from the add dialog, is the first): the package's
// unpacked files move beside the item's mark, the merge's choices (its
// plan) are kept on it, and each step done is noted on it. Left behind by a
// program that ended between the steps, the outbox finishes it
// (CPatientImportDialog::finishKeptImport): what the server holds already
// is found (a new patient by its chart number and names, its add settled
// as an unsettled create when it is one, a recordset by its day and fields, an image by its bytes among
// those the patient did not have before, a chart by its creation time or,
// uploaded and not registered, by its bytes among those not replaced, a
// patient by its fields, a removal by its absence), only the steps not done
// are done, and the item goes with its files.

#include "transfer/coutbox.h"

#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QVector>

namespace kprestclient {
class CHttpClient;
}
namespace kpquellarclient::zezedor {
struct SPatientChartInfo;
}

namespace kalvora {

struct SRecordsetKey;

class CPatientImportSave
{
public:
    // The steps noted on the item, each by the package's name of what it stored.
    enum EStep { eRecordset, eUpload, eImage, eChartFile, eChart, ePhoto, ePatient, eEntries, eRemoved, eFields,
                 eChartRemoved, eAdded };

    // Keeps the import of the package unpacked in `folder` (its index file
    // `index`) into the new patient `chartNo` (or, with a `merge` plan, its
    // merge into that existing patient), held by the import under way: the
    // package's files move into the outbox. The folder they are in now;
    // empty when the import could not be kept (the files stay where they were).
    // An import into a new patient is kept before the patient's add, with
    // that add (`add`, see patientAdd()).
    static QString keep(const QString& folder, const QString& index, const QString& chartNo,
                        const QString& patientName, QString* attemptId, const QJsonObject& merge = QJsonObject(),
                        const QJsonObject& add = QJsonObject());
    // The new patient's add: its record as it is sent and its identity
    // (CCreateBase::setAttemptId).
    static QJsonObject patientAdd(const QJsonObject& record, const QString& addId);
    // A later press of the add: the item takes its record, chart number and name.
    static void notePatientAdd(const QString& attemptId, const QString& chartNo, const QString& patientName,
                               const QJsonObject& add);
    // The add kept with the item; empty for a merge, or an import kept once its patient was stored.
    static QJsonObject patientAddOf(const QJsonObject& details);
    // "2024-02-01_1": a recordset's name in the noted steps.
    static QString recordsetName(const SRecordsetKey& key);
    // The merge plan kept with the item; empty for an import into a new patient.
    static QJsonObject mergePlan(const QJsonObject& details);
    // What the item holds; empty when it is gone.
    static QJsonObject details(const QString& attemptId);
    // Whether the step of `name` is noted done, and the value noted with it.
    static bool isNoted(const QJsonObject& details, EStep step, const QString& name);
    static QString noted(const QJsonObject& details, EStep step, const QString& name);
    // False when the note did not reach the disk (or the item is gone).
    static bool note(const QString& attemptId, EStep step, const QString& name, const QString& value = QString());
    // The import ended with every step stored: the item and its files go.
    static void take(const QString& attemptId);
    // The import ended with a step not stored: the outbox finishes it.
    static void release(const QString& attemptId);
    // "Import of patient K9001 (Jane Doe)", "Merge of a package into patient K0001 (Jane Doe)".
    static QString describe(const COutbox::SItem& item);
    // The file names of the patient's charts the server lists; false when
    // the list could not be read.
    static bool listCharts(kprestclient::CHttpClient* client, const QString& chartNo,
                           QVector<kpquellarclient::zezedor::SPatientChartInfo>* charts);
    // The patient's image on the server whose file holds the bytes of `path`,
    // other than those of `taken`: *found empty when there is none. 0, or the
    // code of the read that failed.
    static int findUploaded(kprestclient::CHttpClient* client, const QString& chartNo, const QString& path,
                            const QSet<QString>& taken, QString* found);
    // The same for a chart among those `listed`: *found its stored name
    // (without ".xml").
    static int findUploadedChart(kprestclient::CHttpClient* client, int fileType, const QString& path,
                                 const QVector<kpquellarclient::zezedor::SPatientChartInfo>& listed,
                                 const QSet<QString>& taken, QString* found);

private:
    CPatientImportSave() = delete;
};

} // namespace kalvora
