import QtQuick 2.9
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4
import QtQuick.Layouts 1.3
import QtMultimedia 5.9

// The control bar of a video: play, stop, seek, position and two repeat switches.
Rectangle {
    id: toolbar

    property var player: null
    property bool repeatOneEnabled: false
    property bool repeatAllEnabled: false
    property alias sliderValue: slider.value
    property string sourceImage: ""
    readonly property bool playing: player !== null && player.playbackState === MediaPlayer.PlayingState

    color: "#f2f2f2"

    function togglePlay() {
        if (!player)
            return
        if (playing)
            player.pause()
        else
            player.play()
    }
    function rewind() {
        if (player)
            player.seek(Math.max(0, player.position - player.duration * 0.1))
    }
    function fastForward() {
        if (player)
            player.seek(Math.min(player.duration, player.position + player.duration * 0.1))
    }
    function setRepeatOne(on) {
        repeatOneEnabled = on
        if (on)
            repeatAllEnabled = false
    }
    function setRepeatAll(on) {
        repeatAllEnabled = on
        if (on)
            repeatOneEnabled = false
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 15

        ImageButton {
            objectName: "videoPlayButton"
            Layout.preferredWidth: 40
            Layout.preferredHeight: 26
            base: "qrc:/assets/btn_" + (toolbar.playing ? "pause" : "play") + "_"
            onClicked: toolbar.togglePlay()
        }
        ImageButton {
            objectName: "videoStopButton"
            Layout.preferredWidth: 40
            Layout.preferredHeight: 26
            base: "qrc:/assets/btn_stop_"
            onClicked: if (toolbar.player) toolbar.player.stop()
        }
        ImageButton {
            objectName: "videoRewindButton"
            Layout.preferredWidth: 40
            Layout.preferredHeight: 26
            base: "qrc:/assets/btn_rewind_"
            onClicked: toolbar.rewind()
        }
        ImageButton {
            objectName: "videoFastForwardButton"
            Layout.preferredWidth: 40
            Layout.preferredHeight: 26
            base: "qrc:/assets/btn_fastforward_"
            pressedSuffix: "press"
            onClicked: toolbar.fastForward()
        }
        Slider {
            id: slider
            objectName: "videoSlider"
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            Layout.preferredWidth: 0
            minimumValue: 0.0
            maximumValue: 1.0
            onValueChanged: if (toolbar.player) toolbar.player.seek(toolbar.player.duration * value)
            style: SliderStyle {
                groove: Rectangle {
                    implicitWidth: 1000
                    implicitHeight: 4
                    color: "#999999"
                }
                handle: Rectangle {
                    width: 10
                    height: 20
                    radius: 3
                    color: control.pressed ? "#197651" : "#249668"
                }
            }
        }
        Image {
            objectName: "videoRepeatOneButton"
            Layout.preferredWidth: 26
            Layout.preferredHeight: 26
            source: "qrc:/assets/btn_repeatsingle_" + (oneArea.pressed ? "pressed"
                    : (toolbar.repeatOneEnabled ? "selected" : (oneArea.containsMouse ? "over" : "normal"))) + ".png"
            MouseArea {
                id: oneArea
                anchors.fill: parent
                hoverEnabled: true
                onReleased: toolbar.setRepeatOne(!toolbar.repeatOneEnabled)
            }
        }
        Image {
            objectName: "videoRepeatAllButton"
            Layout.preferredWidth: 26
            Layout.preferredHeight: 26
            source: "qrc:/assets/btn_repeatcategory_" + (allArea.pressed ? "pressed"
                    : (toolbar.repeatAllEnabled ? "selected" : (allArea.containsMouse ? "over" : "normal"))) + ".png"
            MouseArea {
                id: allArea
                anchors.fill: parent
                hoverEnabled: true
                onReleased: toolbar.setRepeatAll(!toolbar.repeatAllEnabled)
            }
        }
    }
}
