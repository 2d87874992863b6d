#pragma once
// One off-screen export of a 3D view's morph: a clone of the view's
// controller shown by its own renderer, the morph stepped from 0 to 1, and
// progress and the end reported on the view's controller. A failure ends
// the export with progress -1 and the finished report.

#include "viewdeck_global.h"

#include <QObject>
#include <QSize>
#include <QString>

class CTile;
class CViewOffScreenRenderer;

namespace viewdeck {

class CViewController3D;

class VIEWDECK_EXPORT CView3DMorphExport : public QObject
{
    Q_OBJECT
public:
    CView3DMorphExport(CTile* tile, const QString& folder, const QString& prefix, const QString& extension, QSize frameSize,
                       int durationMs, int framesPerSecond);
    ~CView3DMorphExport() override;

    CViewOffScreenRenderer* renderer() const { return m_renderer; }

public slots:
    void startExporting();

signals:
    void signalMorphExportProgressUpdate(int progress);
    void signalMorphExportFinished();

private slots:
    void slotUpdateRenderAnimation(float progress);
    void slotFileProgressChanged(int progress);
    void slotFinished();
    void slotFailed();

private:
    CViewOffScreenRenderer* m_renderer = nullptr;
    CViewController3D* m_controller = nullptr;
    CViewController3D* m_clone = nullptr;
};

} // namespace viewdeck
