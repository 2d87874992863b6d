#pragma once
// The disc writer's start-up: its command line, language and the run of its
// dialog against a loaded engine. main() loads the engine and calls these.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdio>

class IDiscwriter;

namespace discwriter {

struct SStartupSettings
{
    QString volumeLabel;
    QString locale = QStringLiteral("en_US");
    QString localePath = QStringLiteral("../../Locale");
    int screen = 0;
    int screenPositionX = -1;
    int screenPositionY = -1;
    QStringList fileList;
    QStringList folderList;
};

// Reads the arguments after the program name. Options are matched by prefix
// without regard to case; a later one overrides an earlier one. Every other
// argument is a path: an existing folder or file is listed (and printed to
// `out` as "Directory === <path>" or "File === <path>"), a missing one dropped.
SStartupSettings parseArguments(const QStringList& arguments, FILE* out);

// A volume label made of the date and time: yyMMdd_hhmmss in the C locale.
QString dateTimeLabel(const QDateTime& when = QDateTime::currentDateTime());

// Builds and runs the dialog on `engine` (steps after the application object
// exists): 0 when the dialog's checks failed and it was not shown, else the
// result of its event loop, after which the engine is stopped.
int runDiscwriter(const SStartupSettings& settings, IDiscwriter* engine);

} // namespace discwriter

// Makes the program's compiled-in images reachable (they live in a static library).
void initDiscwriterResources();

// Selects the language of the process through the language table; returns the
// table's locale code. A null code only asks the C library.
QByteArray SetLocale(const char* localeCode);

// The translation of `messageId` in `domain`, or `fallback` when there is none.
QString gettextWide(const char* domain, const char* messageId, const char16_t* fallback);
