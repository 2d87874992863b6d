#pragma once
// A patient package imported as a new patient is saved in steps: each
// recordset's add, each image's upload, side files, registration and
// simulation entries, then each chart's upload and registration. It is one
// outbox item, kept once the patient is stored and before the first step:
// the package's unpacked files move beside the item's mark, and each step
// done is noted on it. Left behind by a program that ended between the
// steps, the outbox finishes it (CPatientImportDialog::finishKeptImport):
// what the server holds already is found (a recordset by its day and
// fields, an image by its bytes, a chart by its creation time), only the
// steps not done are done, and the item goes with its files.

#include "transfer/coutbox.h"

#include <QJsonObject>
#include <QSet>
#include <QString>

namespace kprestclient {
class CHttpClient;
}

namespace kalvora {

class CPatientImportSave
{
public:
    // The steps noted on the item, each by the package's name of what it stored.
    enum EStep { eRecordset, eUpload, eImage, eChartFile, eChart };

    // Keeps the import of the package unpacked in `folder` (its index file
    // `index`) into the new patient `chartNo`, held by the import under way:
    // the package's files move into the outbox. The folder they are in now;
    // empty when the import could not be kept (the files stay where they were).
    static QString keep(const QString& folder, const QString& index, const QString& chartNo,
                        const QString& patientName, QString* attemptId);
    // What the item holds; empty when it is gone.
    static QJsonObject details(const QString& attemptId);
    // Whether the step of `name` is noted done, and the value noted with it.
    static bool isNoted(const QJsonObject& details, EStep step, const QString& name);
    static QString noted(const QJsonObject& details, EStep step, const QString& name);
    static void note(const QString& attemptId, EStep step, const QString& name, const QString& value = QString());
    // The import ended with every step stored: the item and its files go.
    static void take(const QString& attemptId);
    // The import ended with a step not stored: the outbox finishes it.
    static void release(const QString& attemptId);
    // "Import of patient K9001 (Jane Doe)".
    static QString describe(const COutbox::SItem& item);
    // The patient's image on the server whose file holds the bytes of `path`,
    // other than those of `taken`: *found empty when there is none. 0, or the
    // code of the read that failed.
    static int findUploaded(kprestclient::CHttpClient* client, const QString& chartNo, const QString& path,
                            const QSet<QString>& taken, QString* found);

private:
    CPatientImportSave() = delete;
};

} // namespace kalvora
