#pragma once
// One table from error numbers to English messages across the components
// (system, database, ini files, cipher, style sheets, mail, files, cache,
// services, installer, integration, devices). A negative error code is
// explained by its negation.

#include <QByteArray>
#include <QMap>
#include <QString>

namespace kalvora {

struct ErrorMessageTable
{
    QMap<int, QByteArray> messages;    // the gettext message identifiers
    QMap<int, QString> wideMessages;   // the same texts, shown without a translation
};

// Filled on first use (safe against concurrent first calls), never changed.
const ErrorMessageTable& errorMessageTable();

// The translated message of -code; "Unknown error code" (translated) without a row.
QString mailErrorText(int code);
// The message of -code without translation.
QString mailErrorTextUntranslated(int code);
// The name the server and cloud dialogs use.
inline QString errorCodeText(int code) { return mailErrorText(code); }

} // namespace kalvora
