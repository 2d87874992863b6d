// A bare QMainWindow, shown maximised; prints a line at its first paint and
// ends. bench_startup times it beside the program's start-up.
#include <QApplication>
#include <QMainWindow>

#include <cstdio>

namespace {

class CFirstPaint : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            std::printf("bare window painted\n");
            std::fflush(stdout);
            QCoreApplication::exit(0);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    CFirstPaint firstPaint;
    window.installEventFilter(&firstPaint);
    window.showMaximized();
    return app.exec();
}
