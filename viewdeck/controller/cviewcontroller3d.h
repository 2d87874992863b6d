/*
 * Declares one controller that serves two sides: QML reads and writes the properties and calls the
 * invokable methods, while C++ code uses the getters, setters and signals. Each path is paired
 * with a URL property that shares its change signal, so both refresh together. The camera and
 * object values are no properties; they come in through the invokable reports and leave through
 * the update signals.
 */
#pragma once
// The controller of a 3D view: the mesh, texture and morph target files, the
// morph value, freeze and camera-button switches, and the camera and object
// angles the scene last reported, which clones and new scene items take over.

#include "controller/cviewcontroller.h"
#include "smeshfileinfo.h"

#include <QVector3D>

namespace viewdeck {

class VIEWDECK_EXPORT CViewController3D : public CViewController
{
    Q_OBJECT
    Q_PROPERTY(QString meshFile READ meshFile WRITE setMeshFile NOTIFY meshFileChanged)
    Q_PROPERTY(QString targetMeshFile READ targetMeshFile WRITE setTargetMeshFile NOTIFY targetMeshFileChanged)
    Q_PROPERTY(QString textureFile READ textureFile WRITE setTextureFile NOTIFY textureFileChanged)
    Q_PROPERTY(float morphValue READ morphValue WRITE setMorphValue NOTIFY morphValueChanged)
    Q_PROPERTY(bool freeze READ freeze WRITE setFreeze NOTIFY freezeChanged)
    Q_PROPERTY(bool camButtonsEnabled READ camButtonsEnabled WRITE setCamButtonsEnabled NOTIFY camButtonsEnabledChanged)
    Q_PROPERTY(bool camButtonsVisible READ camButtonsVisible WRITE setCamButtonsVisible NOTIFY camButtonsVisibleChanged)
    // Local-file URLs of the three paths, for the scene.
    Q_PROPERTY(QUrl meshUrl READ meshUrl NOTIFY meshFileChanged)
    Q_PROPERTY(QUrl targetMeshUrl READ targetMeshUrl NOTIFY targetMeshFileChanged)
    Q_PROPERTY(QUrl textureUrl READ textureUrl NOTIFY textureFileChanged)
public:
    CViewController3D();
    explicit CViewController3D(const SMeshFileInfo& info);

    // The copy starts with its camera buttons hidden, whatever this controller shows.
    Layout::ViewController* clone(QObject* parent) const override;
    // Sends the camera view, camera position and object angles out once the base class is done
    // with the item.
    void setup(QQuickItem* rootItem) override;

    // Returns a copy, so changing it leaves the controller alone. Its file name follows
    // setMeshFile().
    SMeshFileInfo meshInfo() const { return m_meshInfo; }
    QString meshFile() const { return m_meshFile; }
    QString targetMeshFile() const { return m_targetMeshFile; }
    QString textureFile() const { return m_textureFile; }
    float morphValue() const { return m_morphValue; }
    bool freeze() const { return m_freeze; }
    bool camButtonsEnabled() const { return m_camButtonsEnabled; }
    bool camButtonsVisible() const { return m_camButtonsVisible; }
    QUrl meshUrl() const;
    QUrl targetMeshUrl() const;
    QUrl textureUrl() const;

    float phiTarget() const { return m_phiTarget; }
    float thetaTarget() const { return m_thetaTarget; }
    float fov() const { return m_fov; }
    float rotateX() const { return m_rotateX; }
    float rotateY() const { return m_rotateY; }
    float rotateZ() const { return m_rotateZ; }
    QVector3D cameraPosition() const { return m_cameraPosition; }
    QVector3D viewCenter() const { return m_viewCenter; }

    void setMeshFile(const QString& path);
    void setTargetMeshFile(const QString& path);
    void setTextureFile(const QString& path);
    void setMorphValue(float value);
    void setFreeze(bool freeze);
    void setCamButtonsEnabled(bool enabled);
    void setCamButtonsVisible(bool visible);

    void resetView();
    // Emit the stored camera and object values.
    void updateCameraView();
    // Shares its name with a signal, as the other two do, so a connect() by member pointer has to
    // pick the overload, for example with qOverload.
    void updateCameraPos();
    void updateObjectView();

    // Only announces the state: nothing is stored, so two equal calls give two signals.
    Q_INVOKABLE void startMorphing(bool start);
    // This and the two reports below are invokable so that QML can call them. They replace the
    // stored values and emit nothing.
    Q_INVOKABLE void cameraViewUpdated(float fPhiTarget, float fThetaTarget, float fFov);
    Q_INVOKABLE void cameraPosUpdated(QVector3D pos, QVector3D viewCenter);
    Q_INVOKABLE void objectViewUpdated(float fX, float fY, float fZ);

signals:
    void meshFileChanged(QString meshFile);
    void targetMeshFileChanged(QString targetMeshFile);
    void textureFileChanged(QString textureFile);
    void morphValueChanged(float morphValue);
    void freezeChanged(bool freeze);
    void camButtonsEnabledChanged(bool enabled);
    void camButtonsVisibleChanged(bool visible);
    // Carries the argument of startMorphing(); CLayout passes it on together with the view.
    void morphingRunningChanged(bool running);
    void reset();
    void updateCameraView(float phiTarget, float thetaTarget, float fov);
    void updateCameraPos(QVector3D pos, QVector3D viewCenter);
    // CLayout forwards this and morphExportFinished(). No method of this class emits them.
    void morphExportProgressUpdate(int progress);
    void morphExportFinished();
    void updateObjectView(float fX, float fY, float fZ);

private:
    // The record given at construction, except for the file name, which setMeshFile() rewrites
    // when the path changes.
    SMeshFileInfo m_meshInfo;
    QString m_meshFile;
    QString m_targetMeshFile;
    QString m_textureFile;
    bool m_freeze = false;
    bool m_camButtonsEnabled = true;
    bool m_camButtonsVisible = true;
    float m_morphValue = 0.0f;
    // These defaults are what setup() sends out when nothing has been reported yet.
    float m_phiTarget = 0.0f;
    float m_thetaTarget = 90.0f;
    float m_rotateX = 0.0f;
    float m_rotateY = 90.0f;
    float m_rotateZ = 0.0f;
    float m_fov = 20.0f;
    // One unit from the view centre along x, so that the two points differ and give a viewing
    // direction from the start.
    QVector3D m_cameraPosition{1, 0, 0};
    QVector3D m_viewCenter{0, 0, 0};
};

} // namespace viewdeck
