#pragma once
// One run of the image edit dialog for its opener: the image's traced and
// calibration state when the dialog opened (with a backup copy of its tag
// info in the images folder), what the run changed, and the operations that
// put everything back (Cancel) or store the edit on the server (Ok).
//
// Ok stores in several steps (the plans' rows removed, thumbnail,
// calibration tag, tracing tag, image record, the paired film's
// registration). The edit is one outbox item (kind eImageEdit), kept with
// every file it sends before its first step and taken once all are done;
// left behind by a program that ended between them, the outbox runs the
// steps not done, in their order. A save that stores the edit among other
// changes keeps it with them before its first request (keep()).

#include "data/recordset/crecordsetimage.h"
#include "data/recordset/srecordsetkey.h"

#include <QString>
#include <QStringList>

class QWidget;

struct SImageEditResult
{
    bool bTracingRemoved = false;
    bool bTraced = false;
    bool bCalibrationChanged = false;
    bool bCalibrated = false;
    double dPixelSpacingX = 0.0;
    double dPixelSpacingY = 0.0;
    int eCalibrationState = 0;
    bool bOverlaysRemoved = false;
    bool bRegistration = false;
    // The paired cephalogram that is to name this photo as registered to it
    // (the opener's last step, run by apply); empty: none.
    QString strFilmToRegister;
    // The last apply left steps to the outbox (kept on this computer).
    bool bKeptUnsent = false;

    // False without an imaging-family tag or a tag info; an existing backup file is kept.
    bool backup(kalvora::CRecordsetImage& image, const kalvora::SRecordsetKey& key);
    void restore(kalvora::CRecordsetImage& image, const kalvora::SRecordsetKey& key);
    // Runs every step even after a failed one; false when any failed, with the
    // failed steps' names in *failedSteps. Kept first, unless keep() kept it.
    bool apply(kalvora::CRecordsetImage& image, const kalvora::SRecordsetKey& key,
               QStringList* failedSteps = nullptr);
    // For a save that stores the edit among other changes: what the steps
    // store made and the edit kept as its outbox item, held (the outbox
    // leaves it to that save, whose apply() runs the steps), before the
    // save's first request. With `after`, the kept item of `afterKind` the
    // edit goes after (what places its image), named in the edit's details
    // ("after": kind and name): while that item waits, the outbox leaves the
    // edit to that item's sender, which drops the "after" and sends it once
    // what goes before it is done. Once per edit; the item's name, empty
    // when it could not be kept.
    QString keep(kalvora::CRecordsetImage& image, const kalvora::SRecordsetKey& key,
                 kalvora::COutbox::EKind afterKind = kalvora::COutbox::eImport, const QString& after = QString());
    // Drops the edit's kept item (a save's pending changes discarded).
    void dropKept();
    void rescaleMeasurements(kalvora::CRecordsetImage& image) const;

    // Names the analysis core uses for the same record.
    bool commitEdit(kalvora::CRecordsetImage& image, const kalvora::SRecordsetKey& key,
                    QStringList* failedSteps = nullptr)
    {
        return apply(image, key, failedSteps);
    }
    void rollbackEdit(kalvora::CRecordsetImage& image, const kalvora::SRecordsetKey& key) { restore(image, key); }

private:
    // What the steps store made in memory and kept (keep()), once.
    bool m_prepared = false;
    bool m_newPicture = false;
    QStringList m_plans;
    QString m_kept;
    // Whether the thumbnail must be made and sent again: the picture is shown
    // otherwise than when the dialog opened (the backup).
    bool pictureChanged(kalvora::CRecordsetImage& image, const kalvora::SRecordsetKey& key) const;
    // The plans' rows to remove; their simulations leave the tag info and
    // the tracing is cleared (in memory: the steps store them).
    QStringList clearSimulationsAndTracing(kalvora::CRecordsetImage& image, const kalvora::SRecordsetKey& key);
};

namespace kalvora {

class CTagImageInitial;

using CImageEditContext = SImageEditResult;

// The value an image without calibration is shown and measured with (25.4 / 96).
constexpr float kUncalibratedPixelSpacing = 0.26458332f;

// Whether two initial edits show the picture alike (flips, turn, crop), as
// its thumbnail shows it.
bool showsPictureAlike(const CTagImageInitial& a, const CTagImageInitial& b);
bool isImageCalibrated(CRecordsetImage& image);
// The X-ray kinds 11 to 16.
bool needsCalibration(int imageKind);
// The first photo of the matching kind in the recordset; an empty image otherwise.
CRecordsetImage partnerPhotoOfCeph(const QString& modality, const SRecordsetKey& key);
// The first cephalogram of the matching kind in the recordset; an empty image otherwise.
CRecordsetImage partnerCephOfPhoto(const QString& modality, const SRecordsetKey& key);
inline CRecordsetImage pairedPhoto(const QString& modality, const SRecordsetKey& key)
{
    return partnerPhotoOfCeph(modality, key);
}
inline CRecordsetImage pairedCephalogram(const QString& modality, const SRecordsetKey& key)
{
    return partnerCephOfPhoto(modality, key);
}

// Applies an accepted edit and, when a step failed, tells the user which.
bool applyImageEdit(SImageEditResult& result, CRecordsetImage& image, const SRecordsetKey& key, QWidget* parent);

} // namespace kalvora
