import QtQuick 2.9
import Quickparts 1.0 as Vo

// Root of every view scene. Off screen the controller comes from the context.
Item {
    id: view

    property Vo.ViewController viewController: typeof contextualViewController !== "undefined" ? contextualViewController : null
    property int uiStatus: viewController ? viewController.status : Vo.ViewController.Disabled

    enabled: viewController ? viewController.enabled : false
}
