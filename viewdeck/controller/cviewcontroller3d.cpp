/*
 * Stores what a 3D view shows and passes it between C++ code and the QML scene. The setters
 * compare, store and then emit, and a call with the stored value ends early, so a binding that
 * writes the same value back does not loop. Angles and camera position take another way: the three
 * "Updated" methods only store them, and the argument-less update methods send the stored values
 * out. setup() uses this to bring a new scene item to the stored state, and clone() copies that
 * state into a new controller.
 */
#include "controller/cviewcontroller3d.h"

#include <QDebug>
#include <QFileInfo>
#include <QUrl>

namespace viewdeck {

namespace {

const QString kView3D = QStringLiteral("qrc:/view3d.qml");

// An empty path is no file; otherwise the local-file URL, so that "#", "?"
// and "%" in a name stay part of it.
QUrl fileUrl(const QString& path)
{
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

} // namespace

CViewController3D::CViewController3D()
    : CViewController(kView3D, QString())
{
}

// Takes over the record only: the mesh path stays empty, and so does meshUrl(), until
// setMeshFile() is called.
CViewController3D::CViewController3D(const SMeshFileInfo& info)
    : CViewController(kView3D, QString())
    , m_meshInfo(info)
{
}

QUrl CViewController3D::meshUrl() const { return fileUrl(m_meshFile); }
QUrl CViewController3D::targetMeshUrl() const { return fileUrl(m_targetMeshFile); }
QUrl CViewController3D::textureUrl() const { return fileUrl(m_textureFile); }

void CViewController3D::setMeshFile(const QString& path)
{
    if (path == m_meshFile)
        return;
    m_meshFile = path;
    // The record's file name follows the path while its other fields stay: "/data/a.obj" gives
    // "a.obj", an empty path an empty name. This comes before the signal, so receivers read a
    // matching record.
    m_meshInfo.strFileName.clear();
    if (!path.isEmpty())
        m_meshInfo.strFileName = QFileInfo(path).fileName();
    emit meshFileChanged(path);
}

void CViewController3D::setTargetMeshFile(const QString& path)
{
    if (path == m_targetMeshFile)
        return;
    m_targetMeshFile = path;
    emit targetMeshFileChanged(path);
    qDebug() << path;
}

void CViewController3D::setTextureFile(const QString& path)
{
    if (path == m_textureFile)
        return;
    m_textureFile = path;
    emit textureFileChanged(path);
}

void CViewController3D::setMorphValue(float value)
{
    // The tolerance is relative: at 0.5 a step of up to about 0.000005 is dropped. At 0 only an
    // exact 0 counts as equal, so even tiny steps away from 0 get through.
    if (qFuzzyCompare(value, m_morphValue))
        return;
    m_morphValue = value;
    emit morphValueChanged(value);
}

void CViewController3D::setFreeze(bool freeze)
{
    if (freeze == m_freeze)
        return;
    m_freeze = freeze;
    emit freezeChanged(freeze);
}

void CViewController3D::setCamButtonsEnabled(bool enabled)
{
    if (enabled == m_camButtonsEnabled)
        return;
    m_camButtonsEnabled = enabled;
    emit camButtonsEnabledChanged(enabled);
}

void CViewController3D::setCamButtonsVisible(bool visible)
{
    if (visible == m_camButtonsVisible)
        return;
    m_camButtonsVisible = visible;
    emit camButtonsVisibleChanged(visible);
}

// Only signals; the stored angles and positions keep their values until new ones are reported.
void CViewController3D::resetView() { emit reset(); }

// The arguments select the signal of the same name; without them the method would call itself.
void CViewController3D::updateCameraView() { emit updateCameraView(m_phiTarget, m_thetaTarget, m_fov); }

void CViewController3D::updateCameraPos() { emit updateCameraPos(m_cameraPosition, m_viewCenter); }

void CViewController3D::updateObjectView() { emit updateObjectView(m_rotateX, m_rotateY, m_rotateZ); }

void CViewController3D::startMorphing(bool start) { emit morphingRunningChanged(start); }

void CViewController3D::cameraViewUpdated(float fPhiTarget, float fThetaTarget, float fFov)
{
    // Stored without a signal, so that a report from the scene is not sent straight back to it.
    m_phiTarget = fPhiTarget;
    m_thetaTarget = fThetaTarget;
    m_fov = fFov;
}

void CViewController3D::cameraPosUpdated(QVector3D pos, QVector3D viewCenter)
{
    m_cameraPosition = pos;
    m_viewCenter = viewCenter;
}

void CViewController3D::objectViewUpdated(float fX, float fY, float fZ)
{
    m_rotateX = fX;
    m_rotateY = fY;
    m_rotateZ = fZ;
}

void CViewController3D::setup(QQuickItem* rootItem)
{
    // Signals are not kept for later receivers, so the base class sets up the item before the
    // stored values go out.
    CViewController::setup(rootItem);
    updateCameraView();
    updateCameraPos();
    updateObjectView();
}

Layout::ViewController* CViewController3D::clone(QObject*) const
{
    // Morph value, freeze and the enabled switch of the buttons are not copied; the new controller
    // starts with their defaults.
    auto* copy = new CViewController3D(m_meshInfo);
    copy->setTitle(title());
    // With an empty path this returns early, so the file name already in the copied record
    // survives.
    copy->setMeshFile(m_meshFile);
    copy->setTargetMeshFile(m_targetMeshFile);
    copy->setTextureFile(m_textureFile);
    copy->setCamButtonsVisible(false);
    // Written directly, without signals; setup() of the copy sends these values out.
    copy->m_phiTarget = m_phiTarget;
    copy->m_thetaTarget = m_thetaTarget;
    copy->m_rotateX = m_rotateX;
    copy->m_rotateY = m_rotateY;
    copy->m_rotateZ = m_rotateZ;
    copy->m_fov = m_fov;
    copy->m_cameraPosition = m_cameraPosition;
    copy->m_viewCenter = m_viewCenter;
    copy->setBackgroundColor(backgroundColor());
    return copy;
}

} // namespace viewdeck
