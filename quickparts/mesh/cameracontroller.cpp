/*
 * Runs the per-frame camera motion: the frame action's signal calls update, which clamps the
 * values and targets, moves each value a fraction of the way to its target, and turns the angles
 * and distance into a position. Every numeric setter goes through store, so a property signal is
 * sent only on a real change. The camera is written last, from values that are already damped.
 */
#include "mesh/cameracontroller.h"

#include <Qt3DLogic/QFrameAction>
#include <Qt3DRender/QCamera>

#include <algorithm>
#include <cmath>

CameraController::CameraController(Qt3DCore::QNode* parent)
    : Qt3DCore::QEntity(parent)
    , m_frameAction(new Qt3DLogic::QFrameAction(this))
{
    connect(m_frameAction, &Qt3DLogic::QFrameAction::triggered, this, [this](float dt) { update(double(dt)); });
}

// The field and its signal come in as parameters, so one body serves all numeric setters. The
// comparison is relative, which ends the stream of signals once a damped value has practically met
// its target; next to 0, any non-zero value still counts as a change.
void CameraController::store(double& field, double value, void (CameraController::*signal)(double))
{
    if (qFuzzyCompare(field, value))
        return;
    field = value;
    emit(this->*signal)(value);
}

void CameraController::setCamera(Qt3DRender::QCamera* camera)
{
    if (camera == m_camera)
        return;
    m_camera = camera;
    emit cameraChanged(camera);
}

void CameraController::setPhi(double phi) { store(m_phi, phi, &CameraController::phiChanged); }
void CameraController::setPhiTarget(double phiTarget) { store(m_phiTarget, phiTarget, &CameraController::phiTargetChanged); }
void CameraController::setPhiMin(double phiMin) { store(m_phiMin, phiMin, &CameraController::phiMinChanged); }
void CameraController::setPhiMax(double phiMax) { store(m_phiMax, phiMax, &CameraController::phiMaxChanged); }
void CameraController::setTheta(double theta) { store(m_theta, theta, &CameraController::thetaChanged); }
void CameraController::setThetaTarget(double thetaTarget) { store(m_thetaTarget, thetaTarget, &CameraController::thetaTargetChanged); }
void CameraController::setThetaMin(double thetaMin) { store(m_thetaMin, thetaMin, &CameraController::thetaMinChanged); }
void CameraController::setThetaMax(double thetaMax) { store(m_thetaMax, thetaMax, &CameraController::thetaMaxChanged); }
void CameraController::setR(double r) { store(m_r, r, &CameraController::rChanged); }
void CameraController::setRTarget(double rTarget) { store(m_rTarget, rTarget, &CameraController::rTargetChanged); }
void CameraController::setRMin(double rMin) { store(m_rMin, rMin, &CameraController::rMinChanged); }
void CameraController::setRMax(double rMax) { store(m_rMax, rMax, &CameraController::rMaxChanged); }
void CameraController::setFov(double fov) { store(m_fov, fov, &CameraController::fovChanged); }
void CameraController::setFovTarget(double fovTarget) { store(m_fovTarget, fovTarget, &CameraController::fovTargetChanged); }
void CameraController::setFovMin(double fovMin) { store(m_fovMin, fovMin, &CameraController::fovMinChanged); }
void CameraController::setFovMax(double fovMax) { store(m_fovMax, fovMax, &CameraController::fovMaxChanged); }
void CameraController::setDampDt(double dampDt) { store(m_dampDt, dampDt, &CameraController::dampDtChanged); }
void CameraController::setDampMin(double dampMin) { store(m_dampMin, dampMin, &CameraController::dampMinChanged); }
void CameraController::setX(double x) { store(m_x, x, &CameraController::xChanged); }
void CameraController::setY(double y) { store(m_y, y, &CameraController::yChanged); }
void CameraController::setZ(double z) { store(m_z, z, &CameraController::zChanged); }

void CameraController::update(double dt)
{
    const auto clamp = [](double value, double lo, double hi) { return std::min(hi, std::max(value, lo)); };
    // Limits are applied here and not in the setters, so a value out of range stays readable until
    // the next frame. If a minimum exceeds its maximum, the maximum wins.
    setPhi(clamp(m_phi, m_phiMin, m_phiMax));
    setPhiTarget(clamp(m_phiTarget, m_phiMin, m_phiMax));
    setTheta(clamp(m_theta, m_thetaMin, m_thetaMax));
    setThetaTarget(clamp(m_thetaTarget, m_thetaMin, m_thetaMax));
    setFov(clamp(m_fov, m_fovMin, m_fovMax));
    setFovTarget(clamp(m_fovTarget, m_fovMin, m_fovMax));
    setR(clamp(m_r, m_rMin, m_rMax));
    setRTarget(clamp(m_rTarget, m_rMin, m_rMax));

    // The fraction of the remaining gap closed in this frame. With the defaults and dt = 0.016, k
    // is max(0.1, 0.016) = 0.1: theta 90 with a target of 200, clamped to 170, moves to 98.
    const double k = std::max(m_dampMin, m_dampDt * dt);
    setPhi(m_phi + k * (m_phiTarget - m_phi));
    setTheta(m_theta + k * (m_thetaTarget - m_theta));
    setR(m_r + k * (m_rTarget - m_r));
    setFov(m_fov + k * (m_fovTarget - m_fov));

    const double toRadians = M_PI / 180.0;
    const double phi = m_phi * toRadians;
    const double theta = m_theta * toRadians;
    // Theta is measured from the y axis, and phi turns from x towards z. Phi 0, theta 90 and r 1
    // give about (1, 0, 0).
    setX(std::cos(phi) * (m_r * std::sin(theta)));
    setZ(std::sin(phi) * (m_r * std::sin(theta)));
    setY(std::cos(theta) * m_r);

    // Without a camera the values still move and signal, so one that is set later starts at the
    // current position.
    if (m_camera) {
        m_camera->setPosition(QVector3D(float(m_x), float(m_y), float(m_z)));
        // The planes scale with the distance, 0.01 and 10 for r = 1, which keeps their ratio at
        // 1000 at any zoom.
        m_camera->setNearPlane(float(m_r * 0.01));
        m_camera->setFarPlane(float(m_r * 10.0));
        m_camera->setFieldOfView(float(m_fov));
    }
}
