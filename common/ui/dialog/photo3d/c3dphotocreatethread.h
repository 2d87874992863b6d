#pragma once
// The worker of 3D photo creation: fits the face model to the two photos
// through the face generation library and exports it as an OBJ mesh.

#include "facesmith.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <vector>

class C3DPhotoCreateThread : public QThread
{
    Q_OBJECT
public:
    explicit C3DPhotoCreateThread(QObject* parent = nullptr);
    // Waits for a running fit; cancel first to have it end soon.
    ~C3DPhotoCreateThread() override;

    void setModelPath(const QString& path) { m_strModelPath = path; }
    QString modelPath() const { return m_strModelPath; }
    void setObjPath(const QString& path) { m_strObjPath = path; }
    QString objPath() const { return m_strObjPath; }
    // The frontal photo's record first; each record's pixel buffer (new[]) is
    // owned by the thread from here and freed after the fit.
    void setImageInfos(const std::vector<Facesmith::SImageInfo>& infos);
    // Asks the library to stop; no signal follows a cancelled run.
    void cancel();
    bool isCancelled() const { return m_bCancelled.load(); }

    // Frees the pixel buffers of the records and clears them.
    static void freeImageInfos(std::vector<Facesmith::SImageInfo>& infos);

signals:
    void signalError3DPhotoCreateThread();
    void signalExportToObjFile();
    void signalFinished3DPhotoCreateThread();

protected:
    void run() override;

private:
    Facesmith m_facesmith;
    std::vector<Facesmith::SImageInfo> m_imageInfos;
    QString m_strModelPath;
    QString m_strObjPath;
    std::atomic<bool> m_bCancelled {false};
};
