#pragma once
// Encodes a numbered frame sequence into a video on a worker thread with a
// progress dialog, and copies the video to the place the user chose.

#include "cvtostomorpher.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QTimer;
class QWidget;
class CUIProgressDialog;

namespace kalvora {

class CVideoExportThread;

class CVideoExportHelper : public QObject
{
    Q_OBJECT
public:
    explicit CVideoExportHelper(QWidget* dialogParent, QObject* parent = nullptr);
    ~CVideoExportHelper() override;

    void setLogComponent(const char* component) { m_pLogComponent = component; }
    void setOutputPath(const QString& path) { m_outputPath = path; }
    void setProgressText(const QString& text) { m_progressText = text; }
    void setFramePath(const QString& pattern) { m_framePath = pattern; }
    QString getFramePath() const { return m_framePath; }
    // Not owned; its frames are written by exportMorphing.
    void setMorpher(CVtoStoMorpher* morpher) { m_pMorpher = morpher; }

    // Writes the morpher's frames into the frame folder of the output path
    // and encodes them at 5 frames per second.
    void exportMorphing();

    // Encodes frames written elsewhere (setFramePath) at the given rate.
    void exportFrames(int frameRate);

    CVideoExportThread* thread() const { return m_pThread; }
    CUIProgressDialog* progressDialog() const { return m_pProgress; }
    int progressRate() const { return m_progressRate; }

    // The frame folder of a video file: the folder named by its base name in
    // the images folder; empty when the base name is empty or holds a
    // separator or "..".
    static QString frameFolder(const QString& videoPath);
    // "<folder>/<base>_%03d.bmp" with every "%" of folder and base written "%%".
    static QString framePattern(const QString& folder, const QString& base);
    // Removes and recreates a frame folder; refuses anything but a direct
    // sub-folder of the images folder.
    static bool resetFrameFolder(const QString& folder);

signals:
    void signalVideoExportError();
    void signalVideoExportFinished();

public slots:
    void slotUpdateProgressRate();
    void slotVideoExportError();
    void slotVideoExportFinished();

private:
    void start(int frameRate, bool writeMorphFrames);
    // Starts the morpher's frames; the encoding at frameRate follows them.
    bool writeFrames(int frameRate);
    void encode(int frameRate);
    void showProgress();
    void closeProgress();
    void cancelExport();
    QString encodedPath() const;
    void log(int level, const QString& text) const;

    const char* m_pLogComponent = nullptr;
    CVideoExportThread* m_pThread = nullptr;
    CUIProgressDialog* m_pProgress = nullptr;
    QString m_progressText;
    QTimer* m_pTimer = nullptr;
    int m_progressRate = 0;
    QPointer<QWidget> m_pDialogParent;
    QPointer<CVtoStoMorpher> m_pMorpher;
    QString m_framePath;
    QString m_outputPath;
    QString m_encodedPath;
};

} // namespace kalvora
