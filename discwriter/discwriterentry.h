#pragma once
// The disc writer's start-up: its command line, language and the run of its
// dialog against a loaded engine. main() loads the engine and calls these.

#include "discwritertext.h"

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

// Builds and runs the dialog on `engine` (steps after the application object
// exists): 0 when the dialog's checks failed and it was not shown, else the
// result of its event loop, after which the engine is stopped.
int runDiscwriter(const SStartupSettings& settings, IDiscwriter* engine);

} // namespace discwriter
