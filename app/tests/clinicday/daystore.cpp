// The run's server store and request log as the scenarios judge them: shared
// by the main program's driver and the analysis editor's.

#include "daystore.h"
#include "cpythonstandin.h"
#include "cstringcipherhandle.h"
#include "ctagbridge.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace clinicday {

QString runFolder()
{
    // Every path in this namespace is built from this folder, so KALVORA_RUN_FOLDER has to be set
    // before the first call; an unset variable gives an empty string.
    return qEnvironmentVariable("KALVORA_RUN_FOLDER");
}

QString requestLog()
{
    return runFolder() + QStringLiteral("/server-requests.log");
}

namespace {

// The entries of a log of JSON lines from line `from` on.
QList<QJsonObject> linesSince(const QString& path, int from)
{
    // A log that does not exist yet gives an empty list, so a count taken before the first entry
    // is 0.
    QFile file(path);
    QList<QJsonObject> out;
    if (!file.open(QIODevice::ReadOnly))
        return out;
    // The newline that ends the log leaves an empty last piece. It parses to an empty object and
    // is dropped below, as is a line that is not yet written to its end.
    const QList<QByteArray> lines = file.readAll().split('\n');
    // `from` counts raw lines, while the counting functions count parsed entries. A count can
    // serve as a later `from` because the log holds one non-empty JSON object a line.
    for (int i = from; i < lines.size(); ++i) {
        const QJsonObject entry = QJsonDocument::fromJson(lines.at(i)).object();
        if (!entry.isEmpty())
            out << entry;
    }
    return out;
}

} // namespace

// The request log's entries from line `from` on.
QList<QJsonObject> requestsSince(int from)
{
    return linesSince(requestLog(), from);
}

int requestCount()
{
    // Reads and parses the whole log at each call. The result is the position of the next entry,
    // so a caller keeps it and later passes it as `from` to see only what came after.
    return requestsSince(0).size();
}

QString faultLog()
{
    return runFolder() + QStringLiteral("/server-faults.log");
}

QList<QJsonObject> faultsSince(int from)
{
    return linesSince(faultLog(), from);
}

int faultCount()
{
    return faultsSince(0).size();
}

QString requestText(const QJsonObject& entry)
{
    // Cuts the path at the first question mark: "/a/b?x=1" becomes "/a/b".
    const QString path = entry.value(QStringLiteral("path")).toString().section(QLatin1Char('?'), 0, 0);
    // A request without form fields or an attached file gives an empty name here, and then nothing
    // is added after the path.
    const QString named = entry.value(QStringLiteral("fields")).toObject().value(QStringLiteral("attachedFileName")).toString();
    return entry.value(QStringLiteral("method")).toString() + QLatin1Char(' ') + path
        + (named.isEmpty() ? QString() : QLatin1Char(' ') + named);
}

QString faultText(const QJsonObject& entry)
{
    // The effects are added in the order of the list, the status before the error code, and only
    // those the entry has. A fault "refused" with errorCode 9001 starts the text as "refused
    // 9001".
    QString text = entry.value(QStringLiteral("fault")).toString();
    for (const char* effect : {"status", "errorCode"})
        if (entry.contains(QLatin1String(effect)))
            text += QLatin1Char(' ') + QString::number(entry.value(QLatin1String(effect)).toInt());
    return text + QLatin1Char(' ') + requestText(entry);
}

QStringList differingFiles(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after)
{
    QStringList out;
    // Goes by the keys of `before`; the second loop takes only keys that `before` lacks, so no key
    // is listed twice. New keys come after the others, and each part is in key order.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (after.value(it.key()) != it.value())
            out << it.key();
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (!before.contains(it.key()))
            out << it.key();
    return out;
}

namespace {

// What a log-in sends under /oauth/: the web agent fetches the log-in form
// and posts the account, the program exchanges the code for its token.
const QStringList kLogInRequests {
    QStringLiteral("GET /oauth/auth"),
    QStringLiteral("POST /oauth/auth"),
    QStringLiteral("POST /oauth/token"),
};
// These are compared whole with "METHOD path" after the query is cut off, so they must be spelled
// exactly so.
const QString kEventRequest = QStringLiteral("POST /api/v1/analytics/eventsr2");
const QString kLogInEvent = QStringLiteral("LOGIN");
const QString kViewedRequest = QStringLiteral("PUT /api/v1/x9ds/patientsbychartnoforrecentlyviewed");

} // namespace

// Three kinds of request are settled here by what they carry, and each ends in a `continue` so
// that it never reaches the general test at the end. The result keeps the log's order, which
// CEditJudge::storedFindings relies on when it splits the list at the confirmation.
QStringList storingRequests(int from, const QStringList& patientsOpened)
{
    QStringList out;
    for (const QJsonObject& entry : requestsSince(from)) {
        const QString method = entry.value(QStringLiteral("method")).toString();
        const QString path = entry.value(QStringLiteral("path")).toString().section(QLatin1Char('?'), 0, 0);
        const QString request = method + QLatin1Char(' ') + path;
        const QJsonObject body = entry.value(QStringLiteral("body")).toObject();
        // Under /oauth/ all but the three log-in requests is reported, whatever its method.
        if (path.startsWith(QLatin1String("/oauth/"))) {
            if (!kLogInRequests.contains(request))
                out << request;
            continue;
        }
        // An event is dropped only when its type is the log-in's. Any other is reported with its
        // type after the path, so that a pattern can tell events apart.
        if (request == kEventRequest) {
            const QString type = body.value(QStringLiteral("eventType")).toString();
            if (type != kLogInEvent)
                out << request + QLatin1Char(' ') + type;
            continue;
        }
        // With the default empty `patientsOpened` every recently-viewed mark is reported.
        if (request == kViewedRequest) {
            const QString chartNo = body.value(QStringLiteral("strChartNo")).toString();
            if (!patientsOpened.contains(chartNo))
                out << request + QLatin1Char(' ') + chartNo;
            continue;
        }
        if (ktest::isStoringRequest(entry))
            out << requestText(entry);
    }
    return out;
}

namespace {

// Files the oracles compare as text; tags besides are text once deciphered.
bool isTextFile(const QString& path, bool tags = false)
{
    // Only the suffix after the last dot counts, in any case, and no file is opened. So this works
    // for snapshot keys such as "files/a.XML" as well as for real paths.
    static const QStringList texts {QStringLiteral("xml"), QStringLiteral("lay"), QStringLiteral("tpl"),
                                    QStringLiteral("json"), QStringLiteral("ini"), QStringLiteral("txt")};
    // Tags count as text only on request: comparableFile asks without them, so that a tag it could
    // not decipher falls to the digest, while storeChanges asks with them to list a new tag's
    // lines.
    static const QStringList tagKinds {QStringLiteral("tag"), QStringLiteral("kavrtag")};
    const QString suffix = QFileInfo(path).suffix().toLower();
    return texts.contains(suffix) || (tags && tagKinds.contains(suffix));
}

} // namespace

QByteArray comparableFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array and no error.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray bytes = file.readAll();
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("tag") || suffix == QLatin1String("kavrtag")) {
        // A tag the server was given in plain XML (the demo's).
        if (bytes.trimmed().startsWith('<'))
            return bytes;
        // Deciphering lets two snapshots be compared by a tag's content, line by line. The bytes
        // are read as Latin-1 so that each becomes one character. If the key is missing, is
        // refused or does not decipher the text, control falls through to the digest below.
        quint64 key = 0;
        kalvora::CStringCipherHandle handle;
        QString plain;
        if (CTagbridge::clinicKey(&key) && handle.setKey(key) == kalvora::CStringCipherHandle::eSuccess
            && handle.decipherText(QString::fromLatin1(bytes), plain) == kalvora::CStringCipherHandle::eSuccess)
            return plain.toUtf8();
    }
    if (isTextFile(path))
        return bytes;
    // A digest shows that a binary file changed but not where, and keeps the snapshot small: 64
    // hex characters whatever the file's size.
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Gathers three sources into one map, kept apart by the prefixes "db/", "files/" and "setting/".
// storeChanges chooses how to compare an entry by the "db/" prefix and the suffix, so both must
// stay in the key. `error` is written only on failure; pass an empty string and test it
// afterwards.
QMap<QString, QByteArray> storeSnapshot(QString* error)
{
    QMap<QString, QByteArray> out;
    // Opens the database read-only. A row's key is made of its primary key columns, or of its
    // first column if the table has none: row 7 of a table t is "db/t/7". A second row with the
    // same key gets a "+" at its end, and the rows are sorted first so that unchanged rows get the
    // same keys each time. A column n holding {"a": 1} becomes the field "n.a", so that one
    // changed setting shows as one changed field. Sorted fields make equal rows equal as text.
    static const char* dump = R"py(
import json, sqlite3, sys
db = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
skip = {"tokens", "sessions", "auth_codes", "events", "clients", "users"}
out = {}
for (table,) in db.execute("SELECT name FROM sqlite_master WHERE type='table'"):
    if table in skip or table.startswith("sqlite_"):
        continue
    keys = [c[1] for c in sorted(db.execute("PRAGMA table_info(%s)" % table), key=lambda c: c[5]) if c[5] > 0]
    cur = db.execute("SELECT * FROM %s" % table)
    names = [d[0] for d in cur.description]
    keys = keys or names[:1]
    for row in sorted(cur.fetchall(), key=repr):
        record = {}
        for n, v in zip(names, row):
            if table == "patients" and n == "viewed":
                continue
            # A JSON object held in a column: its fields one by one.
            parsed = None
            if isinstance(v, str) and v.startswith("{"):
                try:
                    parsed = json.loads(v)
                except ValueError:
                    pass
            if isinstance(parsed, dict):
                for k, w in parsed.items():
                    record[n + "." + k] = w
            else:
                record[n] = v
        key = "db/%s/%s" % (table, "/".join(str(v) for n, v in zip(names, row) if n in keys))
        while key in out:
            key += "+"
        out[key] = json.dumps(record, sort_keys=True)
print(json.dumps(out))
)py";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(dump), runFolder() + QStringLiteral("/server/store.sqlite3")});
    // A Python that does not start, runs over 30 seconds or fails ends the snapshot here with an
    // empty map, before any file is read, so a caller must look at `error` before comparing.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        *error = QStringLiteral("cannot read the server's database: ") + QString::fromUtf8(python.readAllStandardError());
        return out;
    }
    // Each value is itself a JSON text, kept as bytes like a file's content; storeChanges parses
    // it again to compare field by field.
    const QJsonObject rows = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    for (auto it = rows.begin(); it != rows.end(); ++it)
        out.insert(it.key(), it.value().toString().toUtf8());
    const QDir files(runFolder() + QStringLiteral("/server/files"));
    // Takes hidden files and subfolders too. The key is the path below the store's folder, as in
    // "files/a/b.xml", so it does not depend on where the run folder lies.
    QDirIterator it(files.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.insert(QStringLiteral("files/") + files.relativeFilePath(path), comparableFile(path));
    }
    // The run script writes the log-in client and the web agent's file anew at
    // every start, and registers the client and the user with the server again.
    static const QStringList madeByTheRun {QStringLiteral("KalvoraAuthClient.ini"), QStringLiteral("KalvoraAuthClient.key"),
                                           QStringLiteral("DoviDadaConfig.ini")};
    // Only the files directly in this folder are taken, not those of subfolders.
    const QDir settings(runFolder() + QStringLiteral("/program/setting"));
    for (const QFileInfo& info : settings.entryInfoList(QDir::Files))
        if (!madeByTheRun.contains(info.fileName()))
            out.insert(QStringLiteral("setting/") + info.fileName(), comparableFile(info.filePath()));
    return out;
}

namespace {

// Lines of a text, an XML element or comment a line where the writer put several on one.
// XML is taken as read, not as spelled: an empty element is "<a/>" however
// written ("<a />", "<a></a>"), and the declaration's quotes are double.
QStringList textLines(const QByteArray& text)
{
    // The closing tag must repeat the name captured first, so "<a></b>" stays as it is. Attributes
    // are kept: "<a x="1"> </a>" becomes "<a x="1"/>". Blanks alone between the two tags count as
    // empty.
    static const QRegularExpression emptyElement(
        QStringLiteral("<([A-Za-z_][\\w.:-]*)((?:\\s+[\\w.:-]+\\s*=\\s*\"[^\"]*\")*)\\s*(?:/>|>\\s*</\\1\\s*>)"));
    static const QRegularExpression declaration(QStringLiteral("<\\?xml version='([^']*)' encoding='([^']*)'\\?>"));
    QString spread = QString::fromUtf8(text);
    spread.replace(declaration, QStringLiteral("<?xml version=\"\\1\" encoding=\"\\2\"?>"));
    spread.replace(emptyElement, QStringLiteral("<\\1\\2/>"));
    // Breaks only where nothing but blanks stands between two tags, which also takes out the
    // indentation there: "<a><b/></a>" becomes three lines, while "<a>x</a>" stays one.
    spread.replace(QRegularExpression(QStringLiteral(">\\s*<")), QStringLiteral(">\n<"));
    return spread.split(QLatin1Char('\n'));
}

} // namespace

QStringList lineChanges(const QByteArray& before, const QByteArray& after)
{
    const QStringList a = textLines(before);
    const QStringList b = textLines(after);
    // The longest common subsequence, by a table of its lengths from the ends.
    const int n = a.size();
    const int m = b.size();
    // common[i][j] is the length of the longest common subsequence of `a` from line i and `b` from
    // line j. The extra row and column of zeros stand for an exhausted text, so i + 1 and j + 1
    // are always valid. The table grows with the product of the line counts: two texts of 2000
    // lines take about four million entries.
    std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
    // Runs backwards because each entry needs the ones below it and to its right.
    for (int i = n - 1; i >= 0; --i)
        for (int j = m - 1; j >= 0; --j)
            common[i][j] = a.at(i) == b.at(j) ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    QStringList out;
    int i = 0;
    int j = 0;
    // Walks from the start, passing equal lines and otherwise stepping over the line whose loss
    // keeps the longer common rest. On a tie the added line goes first: x, y against x, z gives
    // "+z", then "-y".
    while (i < n || j < m) {
        if (i < n && j < m && a.at(i) == b.at(j)) {
            ++i;
            ++j;
        } else if (j < m && (i == n || common[i][j + 1] >= common[i + 1][j])) {
            out << QLatin1Char('+') + b.at(j++).trimmed();
        } else {
            out << QLatin1Char('-') + a.at(i++).trimmed();
        }
        // Lines of blanks only are the writer's layout, not content.
        if (!out.isEmpty() && out.last().size() == 1)
            out.removeLast();
    }
    return out;
}

QStringList storeChanges(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after)
{
    QStringList out;
    // An added or removed row gives one line only, and so does a removed file. An added text file
    // gives its non-blank lines as well, which CEditJudge can filter out again.
    for (const QString& key : differingFiles(before, after)) {
        if (!before.contains(key)) {
            out << key + QStringLiteral(" added");
            // A new file's lines are changes too.
            if (!key.startsWith(QLatin1String("db/")) && isTextFile(key, true))
                for (const QString& line : textLines(after.value(key)))
                    if (!line.trimmed().isEmpty())
                        out << key + QStringLiteral(" +") + line.trimmed();
        } else if (!after.contains(key)) {
            out << key + QStringLiteral(" removed");
        } else if (key.startsWith(QLatin1String("db/"))) {
            // A row: the fields that differ.
            const QJsonObject was = QJsonDocument::fromJson(before.value(key)).object();
            const QJsonObject is = QJsonDocument::fromJson(after.value(key)).object();
            // The value is wrapped in an array to be written as JSON, then the two brackets are
            // cut off: 5 is written as [5] and comes out as 5. Strings keep their quotes, and a
            // missing field reads "(none)", unlike a null.
            const auto text = [](const QJsonValue& value) {
                return value.isUndefined() ? QStringLiteral("(none)")
                                           : QString::fromUtf8(QJsonDocument(QJsonArray {value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
            };
            // Takes the fields of both sides, so that one gained or lost is seen too.
            QStringList fields = is.keys() + was.keys();
            fields.removeDuplicates();
            fields.sort();
            for (const QString& field : qAsConst(fields))
                if (was.value(field) != is.value(field))
                    out << QStringLiteral("%1 %2: %3 -> %4").arg(key, field, text(was.value(field)), text(is.value(field)));
        } else {
            // A file kept as a digest is a single line here, so a change to it gives "+" with the
            // new digest and "-" with the old one.
            const QStringList lines = lineChanges(before.value(key), after.value(key));
            for (const QString& line : lines)
                out << key + QLatin1Char(' ') + line;
        }
    }
    return out;
}

bool changeServerStore(const QString& statement)
{
    // The statement goes in as an argument of its own, not as part of the script, so its quotes
    // need no escaping. SQLite waits up to 30 seconds for a lock held by the server.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sqlite3, sys\n"
                                 "db = sqlite3.connect(sys.argv[1], timeout=30)\n"
                                 "db.execute(sys.argv[2])\n"
                                 "db.commit()\n"),
                  runFolder() + QStringLiteral("/server/store.sqlite3"), statement});
    // A failing statement raises in Python, which then exits with a code other than 0. A statement
    // that runs but matches no row still gives true. The exit status is tested as well because the
    // code means nothing after a crash.
    return python.waitForFinished(30000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}

} // namespace clinicday
