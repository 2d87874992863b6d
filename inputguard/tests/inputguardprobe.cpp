// Runs the input blocker in a process of its own, logging to a file.
//   inputguardprobe <config> noapp    begin before the application exists
//   inputguardprobe <config> exit     leave two requests open at exit
#include "cautoblocker.h"
#include "ccoreblocker.h"
#include "logsink.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    Logsink::GetInstance().LoadConfig(argv[1]);
    if (std::strcmp(argv[2], "noapp") == 0) {
        const int number = Inputguard::CCoreBlocker::instance().begin(30000, QString());
        {
            Inputguard::CAutoBlocker blocker(30000, QStringLiteral("scoped"));
            std::printf("auto=%d\n", blocker.blockNumber());
        }
        std::printf("begin=%d\n", number);
        return 0;
    }
    QGuiApplication app(argc, argv);
    Logsink::GetInstance().LoadConfig(argv[1]);
    auto& blocker = Inputguard::CCoreBlocker::instance();
    const int first = blocker.begin(90000, QStringLiteral("saving import"));
    const int second = blocker.begin(60000, QString());
    std::printf("%d %d\n", first, second);
    return 0;
}
