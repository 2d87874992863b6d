#pragma once
// Deforms a copy of the patient's face model by the simulated soft-tissue
// movement: downloads the ".fg" model into the images folder, moves ten
// surface points by five landmarks' displacement, writes "<base>_morph.fg" and
// has the 3D photo creation thread export it as an OBJ mesh behind a progress
// dialog. Cancelling the progress cancels the library job and waits for it.

#include "data/recordset/crecordset.h"
#include "facesmith.h"

#include <QObject>
#include <QString>

class C3DPhotoCreateThread;
class CUIProgressDialog;
class QTimer;
class QWidget;

namespace kalvora {
class CVtoStoMovement;
}

class C3DPhotoModifier : public QObject
{
    Q_OBJECT
public:
    explicit C3DPhotoModifier(QWidget* parentWidget, QObject* parent = nullptr);
    // Cancels and waits for a running export before the thread goes.
    ~C3DPhotoModifier() override;

    void setLogComponent(const char* component) { m_pComponent = component; }
    void setRecordset(const kalvora::CRecordset& recordset) { m_recordset = recordset; }
    void setVtoStoMovement(kalvora::CVtoStoMovement* movement) { m_pMovement = movement; }
    void setProgressText(const QString& text) { m_progressText = text; }
    // "<base>.fg": the morph model becomes "<base>_morph.fg", both in the images folder.
    void setModelFileName(const QString& name);
    void setObjFilePath(const QString& path);

    // Download, surface-point changes and morph model on the calling thread,
    // then the export on the worker thread. False when the export was not
    // started (the user was told why).
    bool start();

    QString modelFileName() const { return m_modelFileName; }
    QString morphModelFileName() const { return m_morphFileName; }
    C3DPhotoCreateThread* thread() const { return m_pThread; }
    CUIProgressDialog* progressDialog() const { return m_pProgress; }
    QTimer* progressTimer() const { return m_pTimer; }
    int progressValue() const { return m_nProgress; }
    // The user closed the progress while the export ran: no signal follows.
    bool isCancelled() const { return m_bCancelled; }

signals:
    void signalError3DPhotoCreateThread();
    void signalExportToObjFile();
    void signalFinished3DPhotoCreateThread();

public slots:
    void slotUpdateProgressRate();
    void slotError3DPhotoCreateThread();
    void slotExportToObjFile();
    void slotFinished3DPhotoCreateThread();

private:
    void showProgress();
    void onProgressDialogFinished();
    // False when a library call failed; the morph model is then not written.
    bool faceModification();
    void closeProgress();
    void log(int level, const QString& text) const;

    // Thin calls into the face library on the thread's model path (the
    // library keeps the last loaded model in memory for the whole process).
    bool getShapeValue(Facesmith::EShapeSymm symmetry, float& value);
    bool setShapeValue(Facesmith::EShapeSymm symmetry, float value, const QString& outputPath);
    bool setVertexValue(const QString& label, float x, float y, float z, const QString& outputPath);

    const char* m_pComponent = "VTOSTO";
    QWidget* m_pParentWidget = nullptr;
    C3DPhotoCreateThread* m_pThread = nullptr;
    CUIProgressDialog* m_pProgress = nullptr;
    int m_nProgress = 0;
    QString m_modelFileName;
    QString m_morphFileName;
    kalvora::CRecordset m_recordset;
    QTimer* m_pTimer = nullptr;
    kalvora::CVtoStoMovement* m_pMovement = nullptr;
    QString m_progressText;
    Facesmith m_facesmith;
    bool m_bCancelled = false;
};
