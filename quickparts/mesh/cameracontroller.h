/*
 * Declares an entity whose state is exposed as notifying properties, so that QML can bind to all
 * of it. Callers normally write targets, limits and damping; the frame action then drives the
 * current values after them. The position is a result of that motion, not an input to it.
 */
#pragma once
// Moves a Qt 3D camera on a sphere about the origin: azimuth phi, polar
// angle theta, distance r and field of view, each damped towards its target
// once per frame and kept within its limits.

#include "quickparts_global.h"

#include <Qt3DCore/QEntity>

namespace Qt3DLogic {
// Forward declarations are enough here because the header uses these classes only through
// pointers.
class QFrameAction;
}
namespace Qt3DRender {
class QCamera;
}

// Angles and field of view are in degrees; update converts phi and theta to radians for its own
// trigonometry.
class QUICKPARTS_EXPORT CameraController : public Qt3DCore::QEntity
{
    Q_OBJECT
    Q_PROPERTY(Qt3DRender::QCamera* camera READ camera WRITE setCamera NOTIFY cameraChanged)
    Q_PROPERTY(double phi READ phi WRITE setPhi NOTIFY phiChanged)
    Q_PROPERTY(double phiTarget READ phiTarget WRITE setPhiTarget NOTIFY phiTargetChanged)
    Q_PROPERTY(double phiMin READ phiMin WRITE setPhiMin NOTIFY phiMinChanged)
    Q_PROPERTY(double phiMax READ phiMax WRITE setPhiMax NOTIFY phiMaxChanged)
    Q_PROPERTY(double theta READ theta WRITE setTheta NOTIFY thetaChanged)
    Q_PROPERTY(double thetaTarget READ thetaTarget WRITE setThetaTarget NOTIFY thetaTargetChanged)
    Q_PROPERTY(double thetaMin READ thetaMin WRITE setThetaMin NOTIFY thetaMinChanged)
    Q_PROPERTY(double thetaMax READ thetaMax WRITE setThetaMax NOTIFY thetaMaxChanged)
    Q_PROPERTY(double r READ r WRITE setR NOTIFY rChanged)
    Q_PROPERTY(double rTarget READ rTarget WRITE setRTarget NOTIFY rTargetChanged)
    Q_PROPERTY(double rMin READ rMin WRITE setRMin NOTIFY rMinChanged)
    Q_PROPERTY(double rMax READ rMax WRITE setRMax NOTIFY rMaxChanged)
    Q_PROPERTY(double fov READ fov WRITE setFov NOTIFY fovChanged)
    Q_PROPERTY(double fovTarget READ fovTarget WRITE setFovTarget NOTIFY fovTargetChanged)
    Q_PROPERTY(double fovMin READ fovMin WRITE setFovMin NOTIFY fovMinChanged)
    Q_PROPERTY(double fovMax READ fovMax WRITE setFovMax NOTIFY fovMaxChanged)
    Q_PROPERTY(double dampDt READ dampDt WRITE setDampDt NOTIFY dampDtChanged)
    Q_PROPERTY(double dampMin READ dampMin WRITE setDampMin NOTIFY dampMinChanged)
    Q_PROPERTY(double x READ x WRITE setX NOTIFY xChanged)
    Q_PROPERTY(double y READ y WRITE setY NOTIFY yChanged)
    Q_PROPERTY(double z READ z WRITE setZ NOTIFY zChanged)
public:
    // Connects the frame action at once, so motion needs no separate start call.
    explicit CameraController(Qt3DCore::QNode* parent = nullptr);

    Qt3DRender::QCamera* camera() const { return m_camera; }
    double phi() const { return m_phi; }
    double phiTarget() const { return m_phiTarget; }
    double phiMin() const { return m_phiMin; }
    double phiMax() const { return m_phiMax; }
    double theta() const { return m_theta; }
    double thetaTarget() const { return m_thetaTarget; }
    double thetaMin() const { return m_thetaMin; }
    double thetaMax() const { return m_thetaMax; }
    double r() const { return m_r; }
    double rTarget() const { return m_rTarget; }
    double rMin() const { return m_rMin; }
    double rMax() const { return m_rMax; }
    double fov() const { return m_fov; }
    double fovTarget() const { return m_fovTarget; }
    double fovMin() const { return m_fovMin; }
    double fovMax() const { return m_fovMax; }
    double dampDt() const { return m_dampDt; }
    double dampMin() const { return m_dampMin; }
    double x() const { return m_x; }
    double y() const { return m_y; }
    double z() const { return m_z; }

signals:
    void cameraChanged(Qt3DRender::QCamera* camera);
    void phiChanged(double phi);
    void phiTargetChanged(double phiTarget);
    void phiMinChanged(double phiMin);
    void phiMaxChanged(double phiMax);
    void thetaChanged(double theta);
    void thetaTargetChanged(double thetaTarget);
    void thetaMinChanged(double thetaMin);
    void thetaMaxChanged(double thetaMax);
    void rChanged(double r);
    void rTargetChanged(double rTarget);
    void rMinChanged(double rMin);
    void rMaxChanged(double rMax);
    void fovChanged(double fov);
    void fovTargetChanged(double fovTarget);
    void fovMinChanged(double fovMin);
    void fovMaxChanged(double fovMax);
    void dampDtChanged(double dampDt);
    void dampMinChanged(double dampMin);
    void xChanged(double x);
    void yChanged(double y);
    void zChanged(double z);

public slots:
    // Passing null detaches the camera; the new one gets its position and lens values at the next
    // update, not in this call.
    void setCamera(Qt3DRender::QCamera* camera);
    // Sets the current angle directly, which jumps there; damping then pulls it back to phiTarget
    // unless that is set as well.
    void setPhi(double phi);
    // Leaves the current angle alone, so the camera glides to the new target over the following
    // frames.
    void setPhiTarget(double phiTarget);
    // A new limit takes effect at the next update, which pulls both the value and its target
    // inside it.
    void setPhiMin(double phiMin);
    void setPhiMax(double phiMax);
    void setTheta(double theta);
    void setThetaTarget(double thetaTarget);
    void setThetaMin(double thetaMin);
    void setThetaMax(double thetaMax);
    void setR(double r);
    void setRTarget(double rTarget);
    void setRMin(double rMin);
    void setRMax(double rMax);
    void setFov(double fov);
    void setFovTarget(double fovTarget);
    void setFovMin(double fovMin);
    void setFovMax(double fovMax);
    void setDampDt(double dampDt);
    void setDampMin(double dampMin);
    // Like setY and setZ, this lasts only until the next update, which computes the position
    // afresh from phi, theta and r.
    void setX(double x);
    void setY(double y);
    void setZ(double z);
    // One frame of dt seconds.
    void update(double dt);

private:
    // Writes the field and emits the signal with the new value, unless the two values are
    // practically equal.
    void store(double& field, double value, void (CameraController::*signal)(double));

    // Borrowed: the controller neither creates nor deletes the camera.
    Qt3DRender::QCamera* m_camera = nullptr;
    double m_phi = 0;
    double m_phiTarget = 0;
    // With phi between -90 and 90 the cosine is not negative, so the default limits keep the
    // camera on the side of positive x.
    double m_phiMin = -90;
    double m_phiMax = 90;
    // 90 degrees is level with the origin; smaller angles lift the camera towards positive y.
    double m_theta = 90;
    double m_thetaTarget = 90;
    // Staying 10 degrees off both poles keeps the view direction to the origin from becoming
    // parallel to the y axis.
    double m_thetaMin = 10;
    double m_thetaMax = 170;
    double m_r = 1;
    double m_rTarget = 1;
    // Must stay above 0: the near plane is r * 0.01, and a perspective projection needs it
    // positive.
    double m_rMin = 0.1;
    double m_rMax = 10;
    double m_fov = 20;
    double m_fovTarget = 20;
    double m_fovMin = 10;
    double m_fovMax = 90;
    // Damping rate per second, multiplied by the frame time.
    double m_dampDt = 1.0;
    // Lower bound of the fraction closed per frame. At the defaults it decides for all frames
    // shorter than 0.1 s, so the motion there depends on the frame count, not on time.
    double m_dampMin = 0.1;
    // Matches the position that the default angles and distance give, so the first update hardly
    // changes it.
    double m_x = 1;
    double m_y = 0;
    double m_z = 0;
    // A child node of the controller, which therefore deletes it.
    Qt3DLogic::QFrameAction* m_frameAction;
};
