/*
 * Drives a tile's 3D view by passing mesh files, camera buttons, freezing and the corner
 * information on to the tile's 3D controller, which is looked up afresh for each call. Without
 * such a controller the setters do nothing and the getters return fixed defaults. The morph export
 * stands apart: it is built on the tile, and the view keeps a pointer to the latest one to stop or
 * delete it.
 */
#include "view/cview3d.h"

#include "controller/cviewcontroller3d.h"
#include "controller/cviewtitle.h"
#include "offscreen/cview3dmorphexport.h"
#include "offscreen/cviewoffscreenrenderer.h"
#include "view/ctile.h"

namespace viewdeck {

CView3D::CView3D(CTile* tile)
    : CView(tile, ViewType3D)
{
}

// Deletes only the latest export; earlier ones are left to the tile, their parent.
CView3D::~CView3D() { delete m_export; }

void CView3D::startMorphExport(const QString& folder, const QString& prefix, const QString& extension, QSize frameSize,
                               int durationMs, int framesPerSecond)
{
    // An earlier export goes on; it stays a child of the tile.
    m_export = new CView3DMorphExport(static_cast<CTile*>(layoutTile()), folder, prefix, extension, frameSize, durationMs,
                                      framesPerSecond);
}

void CView3D::stopMorphExport()
{
    // Reaches the latest export only. The object itself stays until the view is destroyed.
    if (m_export && m_export->renderer())
        m_export->renderer()->stop();
}

// Null when the tile has no controller or one of another kind, so callers test the result.
CViewController3D* CView3D::controller3D() const { return qobject_cast<CViewController3D*>(controller()); }

void CView3D::setMesh(QString strMeshFile, QString strTextureFile, QString strTargetMeshFile)
{
    CViewController3D* c = controller3D();
    if (!c)
        return;
    c->setMeshFile(strMeshFile);
    c->setTextureFile(strTextureFile);
    // Without a target the mesh is its own target, which also replaces the target of a mesh set
    // before.
    c->setTargetMeshFile(strTargetMeshFile.isEmpty() ? strMeshFile : strTargetMeshFile);
    if (title())
        title()->setText(QStringLiteral("Photo_3D"));
}

void CView3D::setFreeze(bool freeze)
{
    if (CViewController3D* c = controller3D())
        c->setFreeze(freeze);
}

bool CView3D::freeze()
{
    CViewController3D* c = controller3D();
    return c ? c->freeze() : false;
}

void CView3D::setMeshCamButtonsEnabled(bool enabled)
{
    if (CViewController3D* c = controller3D())
        c->setCamButtonsEnabled(enabled);
}

bool CView3D::meshCamButtonsEnabled()
{
    CViewController3D* c = controller3D();
    // True without a controller, unlike freeze(), which then answers false.
    return c ? c->camButtonsEnabled() : true;
}

void CView3D::setMeshCamButtonsVisible(bool visible)
{
    if (CViewController3D* c = controller3D())
        c->setCamButtonsVisible(visible);
}

bool CView3D::meshCamButtonsVisible()
{
    CViewController3D* c = controller3D();
    return c ? c->camButtonsVisible() : true;
}

void CView3D::resetView()
{
    if (CViewController3D* c = controller3D())
        c->resetView();
}

// Here the overlays are just the top right information; the base class is not called, unlike in
// the 2D view.
void CView3D::setAllOverllayVisible(bool visible)
{
    if (CViewController3D* c = controller3D())
        c->topRightInfo()->setVisible(visible);
}

bool CView3D::getAllOverlayVisibleState()
{
    CViewController3D* c = controller3D();
    return c ? c->topRightInfo()->visible() : false;
}

void CView3D::toggleAllOverllayVisible()
{
    if (CViewController3D* c = controller3D())
        c->topRightInfo()->setVisible(!c->topRightInfo()->visible());
}

} // namespace viewdeck
