import Qt3D.Core 2.0
import Qt3D.Render 2.0
import Qt3D.Input 2.0
import Qt3D.Extras 2.0
import Quickparts 1.0

// The root of a face scene: a camera on an orbit about the origin, the
// object rotation, and the camera functions of the mouse and the buttons.
Entity {
    id: scene

    property alias cameraController: controller
    property alias camera: camera
    property real rotateSpeed: 0.5
    property real zoomSpeed: 0.2
    property real translateSpeed: 0.0001
    property real translateCamSpeed: translateSpeed * Math.sqrt(controller.fov) * controller.r
    property color backgroundColor
    property url meshSource: ""
    property url textureSource: ""
    property real rotateX: 0
    property real rotateY: 90
    property real rotateZ: 0
    property alias phiTarget: controller.phiTarget
    property alias thetaTarget: controller.thetaTarget
    property alias camControllerFov: controller.fov
    property alias camPosition: camera.position
    property alias camViewCenter: camera.viewCenter

    signal cameraTranslated()

    onCamControllerFovChanged: controller.fovTarget = camControllerFov

    function rotateView(dx, dy) {
        rotateX += dy * rotateSpeed
        rotateY += dx * rotateSpeed
    }

    function zoomView(z) {
        controller.fov = controller.fov * (1 + z * zoomSpeed)
        controller.fovTarget = controller.fov
    }

    function translateView(dx, dy) {
        camera.translate(Qt.vector3d(-dx * translateCamSpeed, dy * translateCamSpeed, 0), Camera.TranslateViewCenter)
        cameraTranslated()
    }

    function resetView() {
        controller.phiTarget = 0
        controller.thetaTarget = 90
        controller.rTarget = 4
        controller.fovTarget = 20
        controller.fov = 20
        camera.viewCenter = Qt.vector3d(0, 0, 0)
        rotateX = 0
        rotateY = 90
    }

    function viewFrontObject(phi) {
        resetView()
        rotateY = phi
    }

    Camera {
        id: camera
        projectionType: CameraLens.PerspectiveProjection
        fieldOfView: 20
        nearPlane: 0.01
        farPlane: 10
        position: Qt.vector3d(1, 0, 0)
        viewCenter: Qt.vector3d(0, 0, 0)
        upVector: Qt.vector3d(0, 1, 0)
    }

    CameraController {
        id: controller
        camera: camera
        phi: 0
        phiTarget: 0
        theta: 90
        thetaTarget: 90
        r: 4
        rTarget: 4
        fov: 20
        fovTarget: 20
    }

    components: [
        RenderSettings {
            activeFrameGraph: ForwardRenderer {
                camera: camera
                clearColor: scene.backgroundColor
            }
        },
        InputSettings {}
    ]
}
