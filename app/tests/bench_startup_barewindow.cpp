// A bare window, shown maximised: a QMainWindow, or with --qml a Qt Quick
// window of one rectangle; prints a line at its first paint (for the Qt Quick
// window, its first frame on screen) and ends. bench_startup times it beside
// the program's start-up.
#include <QApplication>
#include <QMainWindow>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstdio>

namespace {

void painted()
{
    std::printf("bare window painted\n");
    std::fflush(stdout);
    QCoreApplication::exit(0);
}

class CFirstPaint : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (QCoreApplication::arguments().contains(QStringLiteral("--qml"))) {
        QQmlApplicationEngine engine;
        engine.loadData("import QtQuick 2.9\nimport QtQuick.Window 2.2\n"
                        "Window { visibility: Window.Maximized; Rectangle { anchors.fill: parent; color: 'gray' } }\n");
        auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        if (!window)
            return 1;
        QObject::connect(window, &QQuickWindow::frameSwapped, &app, &painted, Qt::QueuedConnection);
        return app.exec();
    }
    QMainWindow window;
    CFirstPaint firstPaint;
    window.installEventFilter(&firstPaint);
    window.showMaximized();
    return app.exec();
}
