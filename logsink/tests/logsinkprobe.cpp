// Drives the logger from a real program folder. Each argument is one command,
// fields separated by '|'; the return code of each command is printed on its
// own line.
//   log|<component or NULL>|<level>|<message>   string form
//   logq|<component>|<level>|<message>          QString form
//   logf|<component>|<level>|<count>            printf form, message of <count> 'x'
//   lognul|<component>|<level>                  string form with an embedded NUL
//   assert|<message>                            assertion macro with a message
//   threads|<threads>|<lines>                   lines from many threads at once
//   wait|<ms>                                   runs the event loop
//   waitlevel|<ms>                              logs "tick" at debug every 20 ms for <ms>
#include "logsink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <string>
#include <vector>

static int level(const QString& s) { return s.toInt(); }

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    for (const QString& command : args) {
        const QStringList f = command.split(QLatin1Char('|'));
        const QString op = f.value(0);
        int rc = -1;
        if (op == QLatin1String("log")) {
            const QByteArray comp = f.value(1).toUtf8();
            rc = Logsink::GetInstance().Log(f.value(1) == QLatin1String("NULL") ? nullptr : comp.constData(),
                                            static_cast<Logsink::Level>(level(f.value(2))),
                                            f.value(3).toUtf8().toStdString());
        } else if (op == QLatin1String("logq")) {
            rc = Logsink::GetInstance().Log(f.value(1).toUtf8().constData(),
                                            static_cast<Logsink::Level>(level(f.value(2))), f.value(3));
        } else if (op == QLatin1String("logf")) {
            const std::string body(static_cast<size_t>(f.value(3).toInt()), 'x');
            rc = Logsink::GetInstance().Log(f.value(1).toUtf8().constData(),
                                            static_cast<Logsink::Level>(level(f.value(2))), "%s", body.c_str());
        } else if (op == QLatin1String("lognul")) {
            const std::string body("before\0after", 12);
            rc = Logsink::GetInstance().Log(f.value(1).toUtf8().constData(),
                                            static_cast<Logsink::Level>(level(f.value(2))), body);
        } else if (op == QLatin1String("assert")) {
            const int value = 1;
            LOGSINK_ASSERT_MSG(value == 2, "%s", f.value(1).toUtf8().constData());
            LOGSINK_ASSERT(value == 3);
            rc = 0; // reached: execution goes on after a failed assertion
        } else if (op == QLatin1String("threads")) {
            const int threads = f.value(1).toInt();
            const int lines = f.value(2).toInt();
            std::vector<QThread*> workers;
            for (int t = 0; t < threads; ++t) {
                workers.push_back(QThread::create([t, lines] {
                    for (int i = 0; i < lines; ++i)
                        Logsink::GetInstance().Log("Main", Logsink::Info, "thread %d line %d payload-abcdefghijklmnopqrstuvwxyz", t, i);
                }));
            }
            for (QThread* w : workers)
                w->start();
            for (QThread* w : workers) {
                w->wait();
                delete w;
            }
            rc = 0;
        } else if (op == QLatin1String("wait")) {
            QTimer::singleShot(f.value(1).toInt(), &app, &QCoreApplication::quit);
            app.exec();
            rc = 0;
        } else if (op == QLatin1String("waitlevel")) {
            QTimer tick;
            QObject::connect(&tick, &QTimer::timeout, [] { Logsink::GetInstance().Log("Main", Logsink::Debug, "tick"); });
            tick.start(20);
            QTimer::singleShot(f.value(1).toInt(), &app, &QCoreApplication::quit);
            app.exec();
            rc = 0;
        }
        std::printf("%d\n", rc);
        std::fflush(stdout);
    }
    return 0;
}
