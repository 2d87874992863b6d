import QtQuick 2.9
import QtMultimedia 5.9

// A video player on black with its control bar at the bottom.
Rectangle {
    id: item

    property var viewController: null
    property alias autoPlay: player.autoPlay
    property alias source: player.source
    property alias player: player
    property alias toolbar: toolbar
    property alias toolbarX: toolbar.x
    property alias toolbarY: toolbar.y
    property alias toolbarWidth: toolbar.width
    property alias toolbarHeight: toolbar.height

    color: "black"

    MediaPlayer {
        id: player
        onPositionChanged: if (duration > 0) toolbar.sliderValue = position / duration
        onStatusChanged: {
            if (status === MediaPlayer.EndOfMedia && item.viewController)
                item.viewController.playingFinished(player.source)
        }
    }

    VideoOutput {
        objectName: "videoOutput"
        anchors.fill: parent
        source: player
    }

    VideoControlToolbar {
        id: toolbar
        objectName: "videoControlToolbar"
        height: 44
        width: item.width
        anchors.bottom: item.bottom
        player: player
        repeatOneEnabled: item.viewController ? item.viewController.repeatOneEnabled : false
        repeatAllEnabled: item.viewController ? item.viewController.repeatAllEnabled : false
        onRepeatOneEnabledChanged: {
            player.loops = repeatOneEnabled ? MediaPlayer.Infinite : 1
            if (item.viewController)
                item.viewController.repeatOneEnabled = repeatOneEnabled
        }
        onRepeatAllEnabledChanged: {
            if (item.viewController)
                item.viewController.repeatAllEnabled = repeatAllEnabled
        }
    }
}
