#pragma once
// The view object of a 3D tile: the 3D photo, its morph target, freezing,
// the camera buttons, and the top-right box as its overlay.

#include "offscreen/cview3dmorphexport.h"
#include "view/cview.h"

#include <QPointer>
#include <QSize>
#include <QString>

namespace viewdeck {

class CViewController3D;
class CView3DMorphExport;

class VIEWDECK_EXPORT CView3D : public CView
{
    Q_OBJECT
public:
    explicit CView3D(CTile* tile);
    ~CView3D() override;

    // An empty target shows the mesh itself, without a morph.
    void setMesh(QString strMeshFile, QString strTextureFile, QString strTargetMeshFile);
    void setFreeze(bool freeze);
    bool freeze();
    void setMeshCamButtonsEnabled(bool enabled);
    bool meshCamButtonsEnabled();
    void setMeshCamButtonsVisible(bool visible);
    bool meshCamButtonsVisible();
    void resetView();

    void setAllOverllayVisible(bool visible) override;
    bool getAllOverlayVisibleState() override;
    void toggleAllOverllayVisible() override;

    // Writes the morph off screen as numbered files folder/prefixNNN.extension;
    // progress and the end come as the controller's export signals.
    void startMorphExport(const QString& folder, const QString& prefix, const QString& extension, QSize frameSize,
                          int durationMs, int framesPerSecond);
    void stopMorphExport();
    CView3DMorphExport* morphExport() const { return m_export; }

protected:
    CViewController3D* controller3D() const;

private:
    // Also a child of the tile, which may end first.
    QPointer<CView3DMorphExport> m_export;
};

} // namespace viewdeck
