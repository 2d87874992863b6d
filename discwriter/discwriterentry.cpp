/*
 * Turns the command line into settings and runs one dialog session from them. parseArguments sorts
 * each argument into an option value or an existing path; runDiscwriter takes the result, builds
 * the dialog and blocks in a local event loop until the dialog finishes. The engine stays the
 * caller's: it is stopped here after the loop but not released.
 */
#include "discwriterentry.h"

#include "discwriterdialog.h"
#include "idiscwriter.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace discwriter {

namespace {

enum class EOption { ScreenNumber, PositionX, PositionY, VolumeLabel, Locale, LocalePath };

struct SOption
{
    // Ends with the colon, so "-screen:" does not match "-screenpositionx:5".
    const char* prefix = nullptr;
    EOption option {};
};
// Tested in this order; the first match wins.
const SOption kOptions[] = {
    {"-screen:", EOption::ScreenNumber},        {"-screenpositionx:", EOption::PositionX},
    {"-screenpositiony:", EOption::PositionY},  {"-volumelabel:", EOption::VolumeLabel},
    {"-locale:", EOption::Locale},              {"-localepath:", EOption::LocalePath},
};

} // namespace

SStartupSettings parseArguments(const QStringList& arguments, FILE* out)
{
    SStartupSettings settings;
    // Options are tried before paths, so an argument that begins with an option's prefix is not
    // looked up on disk.
    for (const QString& argument : arguments) {
        bool matched = false;
        for (const SOption& option : kOptions) {
            const QString prefix = QString::fromLatin1(option.prefix);
            if (!argument.startsWith(prefix, Qt::CaseInsensitive))
                continue;
            // "-Locale:de_DE" leaves "de_DE" with its case kept; toInt below gives 0 for text that
            // is no number.
            const QString value = argument.mid(prefix.size());
            switch (option.option) {
            case EOption::ScreenNumber: settings.screen = value.toInt(); break;
            case EOption::PositionX: settings.screenPositionX = value.toInt(); break;
            case EOption::PositionY: settings.screenPositionY = value.toInt(); break;
            case EOption::VolumeLabel: settings.volumeLabel = value; break;
            case EOption::Locale: settings.locale = value; break;
            case EOption::LocalePath: settings.localePath = value; break;
            }
            matched = true;
            break;
        }
        if (matched)
            continue;
        const QFileInfo info(argument);
        const QString path = info.absoluteFilePath();
        if (info.isDir()) {
            settings.folderList.append(path);
            std::fprintf(out, "Directory === %s\n", QFile::encodeName(path).constData());
        } else if (info.isFile()) {
            settings.fileList.append(path);
            std::fprintf(out, "File === %s\n", QFile::encodeName(path).constData());
        } else {
            continue;
        }
        std::fflush(out); // before the window blocks
    }
    return settings;
}

int runDiscwriter(const SStartupSettings& settings, IDiscwriter* engine)
{
    DiscwriterDialog dialog(settings.folderList, settings.fileList, engine, settings.locale, settings.localePath);
    if (dialog.isFailed())
        return 0;
    dialog.setModal(true);
    dialog.setWindowFlags(dialog.windowFlags() | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    const QList<QScreen*> screens = QGuiApplication::screens();
    // With two screens, 0 and 1 pick a screen, while 2 or -1 falls back to the primary one.
    QScreen* screen = settings.screen >= 0 && settings.screen < screens.size() ? screens.at(settings.screen)
                                                                             : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect();
    dialog.show();
    // Centring needs both values at -1: on a 1920x1080 screen at 0,0 a 400x200 dialog goes to
    // 760,440. Otherwise the values are used as they are, without adding the chosen screen's
    // origin.
    if (settings.screenPositionX == -1 && settings.screenPositionY == -1) {
        dialog.move(int(area.left() + (area.width() - dialog.width()) * 0.5),
                    int(area.top() + (area.height() - dialog.height()) * 0.5));
    } else {
        dialog.move(settings.screenPositionX, settings.screenPositionY);
    }
    // "-volumelabel:" with nothing after the colon counts as no label and gets the time as well.
    dialog.SetVolumeLabel(settings.volumeLabel.isEmpty() ? dateTimeLabel() : settings.volumeLabel);

    // Closing the dialog ends the program.
    QEventLoop loop;
    // Exits with 0 whatever result the dialog finished with.
    QObject::connect(&dialog, &QDialog::finished, &loop, [&loop] { loop.exit(0); });
    const int result = loop.exec();
    // The engine stops before the dialog lets go of its handler and job.
    engine->Stop();
    return result;
}

} // namespace discwriter
