// The run's server store and request log as the scenarios judge them: the
// request log, the stand-in's database and file store and the workstation's
// setting files. Needs no main window, so the analysis editor's driver links
// it too.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace clinicday {

QString runFolder();

// Changes the stand-in's store as the clinic's administrator does when it
// revokes tokens or ends sessions at the server: one SQL statement.
bool changeServerStore(const QString& statement);

QString requestLog();

// The request log's entries from line `from` on.
QList<QJsonObject> requestsSince(int from);

int requestCount();

// The stand-in's fault log (its --fault-log): a line for each fault one of
// its switches injected, with the request it hit.
QString faultLog();

// The fault log's entries from line `from` on.
QList<QJsonObject> faultsSince(int from);

int faultCount();

// A logged request as "METHOD path" (without the query) and the attached file's name.
QString requestText(const QJsonObject& entry);

// A fault log entry as "<fault> [<status or errorCode>] <requestText>":
// "refused 9001 POST /api/v1/fs/filesforupdate a.kavrtag".
QString faultText(const QJsonObject& entry);

QStringList differingFiles(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after);

// Requests from line `from` of the log on that store something, as
// "METHOD path" (and the attached file's name, the event's type or the
// patient's chart number), without what the user did: the log-in requests,
// the log-in event and the recently-viewed marks of `patientsOpened`.
QStringList storingRequests(int from, const QStringList& patientsOpened = {});

// A server or setting file as the oracles compare it: a tag deciphered with
// the clinic's key, a text file as it is, any other by its digest (hex).
QByteArray comparableFile(const QString& path);

// The server's database ("db/<table>/<first two columns>": the row as JSON,
// without the log-in tables, the event log and the time a patient was last
// opened), its file store ("files/<path>") and the workstation's setting files
// ("setting/<name>"), each as comparableFile gives it.
QMap<QString, QByteArray> storeSnapshot(QString* error);

// The lines that differ between two texts ("-" removed, "+" added), an XML
// element a line.
QStringList lineChanges(const QByteArray& before, const QByteArray& after);

// What differs between two snapshots, a line each: "<key> added", "<key>
// removed", "<row key> <field>: <before> -> <after>", "<file key> -<line>" or
// "<file key> +<line>".
QStringList storeChanges(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after);

} // namespace clinicday
