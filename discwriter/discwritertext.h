#pragma once
// What the disc writer's windows share: its texts, language, images and the
// volume label made of the time. Below the dialog and its boxes.

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace discwriter {

// A volume label made of the date and time: yyMMdd_hhmmss in the C locale.
QString dateTimeLabel(const QDateTime& when = QDateTime::currentDateTime());

} // namespace discwriter

// Makes the program's compiled-in images reachable (they live in a static library).
void initDiscwriterResources();

// Selects the language of the process through the language table; returns the
// table's locale code. A null code only asks the C library.
QByteArray SetLocale(const char* localeCode);

// The translation of `messageId` in `domain`, or `fallback` when there is none.
QString gettextWide(const char* domain, const char* messageId, const char16_t* fallback);
