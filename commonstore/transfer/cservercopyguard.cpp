#include "transfer/cservercopyguard.h"

#include "cdurablefile.h"

#include "logsink.h"
#include "translation.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <utility>

namespace kalvora {

namespace {

void log(Logsink::Level level, const QString& text) { Logsink::GetInstance().Log("Main", level, text); }

CServerCopyGuard::FAsk& installedAsk()
{
    static CServerCopyGuard::FAsk ask;
    return ask;
}

bool isBareName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1Char(':'));
}

// How the question names each kind: with its name (none: never named),
// without one, the word for the copy, and the answer that keeps the other's;
// a record merged field by field is asked about the fields both changed.
struct SKindWords
{
    const char* named = nullptr;
    const char* bare = nullptr;
    const char* word = nullptr;
    const char* keep = nullptr;
    bool byField = false;
};

// Marked for the catalogue; translated where the question is asked.
const SKindWords kWords[] = {
    {QT_TRANSLATE_NOOP("messages", "tracing of %1"), QT_TRANSLATE_NOOP("messages", "tracing"),
     QT_TRANSLATE_NOOP("messages", "tracing"), QT_TRANSLATE_NOOP("messages", "Keep the Other Tracing")},
    {QT_TRANSLATE_NOOP("messages", "chart %1"), QT_TRANSLATE_NOOP("messages", "chart"),
     QT_TRANSLATE_NOOP("messages", "chart"), QT_TRANSLATE_NOOP("messages", "Keep the Other Chart")},
    {QT_TRANSLATE_NOOP("messages", "layout %1"), QT_TRANSLATE_NOOP("messages", "layout"),
     QT_TRANSLATE_NOOP("messages", "layout"), QT_TRANSLATE_NOOP("messages", "Keep the Other Layout")},
    {QT_TRANSLATE_NOOP("messages", "analysis %1"), QT_TRANSLATE_NOOP("messages", "analysis"),
     QT_TRANSLATE_NOOP("messages", "analysis"), QT_TRANSLATE_NOOP("messages", "Keep the Other Analysis")},
    {QT_TRANSLATE_NOOP("messages", "landmark %1"), QT_TRANSLATE_NOOP("messages", "landmark"),
     QT_TRANSLATE_NOOP("messages", "landmark"), QT_TRANSLATE_NOOP("messages", "Keep the Other Landmark")},
    {QT_TRANSLATE_NOOP("messages", "guideline %1"), QT_TRANSLATE_NOOP("messages", "guideline"),
     QT_TRANSLATE_NOOP("messages", "guideline"), QT_TRANSLATE_NOOP("messages", "Keep the Other Guideline")},
    {QT_TRANSLATE_NOOP("messages", "measurement %1"), QT_TRANSLATE_NOOP("messages", "measurement"),
     QT_TRANSLATE_NOOP("messages", "measurement"), QT_TRANSLATE_NOOP("messages", "Keep the Other Measurement")},
    {QT_TRANSLATE_NOOP("messages", "standard data of %1"), QT_TRANSLATE_NOOP("messages", "standard data"),
     QT_TRANSLATE_NOOP("messages", "standard data"), QT_TRANSLATE_NOOP("messages", "Keep the Other Standard Data")},
    {QT_TRANSLATE_NOOP("messages", "superimposition setting \"%1\""),
     QT_TRANSLATE_NOOP("messages", "superimposition setting"),
     QT_TRANSLATE_NOOP("messages", "setting"), QT_TRANSLATE_NOOP("messages", "Keep the Other Setting")},
    {nullptr, QT_TRANSLATE_NOOP("messages", "shared settings file"),
     QT_TRANSLATE_NOOP("messages", "settings file"), QT_TRANSLATE_NOOP("messages", "Keep the Other Settings")},
    {nullptr, QT_TRANSLATE_NOOP("messages", "treatment categories"),
     QT_TRANSLATE_NOOP("messages", "categories"), QT_TRANSLATE_NOOP("messages", "Keep the Other Categories")},
    {nullptr, QT_TRANSLATE_NOOP("messages", "schedule"), QT_TRANSLATE_NOOP("messages", "schedule"),
     QT_TRANSLATE_NOOP("messages", "Keep the Other Schedule"), true},
    {nullptr, QT_TRANSLATE_NOOP("messages", "recordset"), QT_TRANSLATE_NOOP("messages", "recordset"),
     QT_TRANSLATE_NOOP("messages", "Keep the Other Recordset"), true},
    {nullptr, QT_TRANSLATE_NOOP("messages", "patient"), QT_TRANSLATE_NOOP("messages", "patient"),
     QT_TRANSLATE_NOOP("messages", "Keep the Other Patient"), true},
    {QT_TRANSLATE_NOOP("messages", "consultation category \"%1\""),
     QT_TRANSLATE_NOOP("messages", "consultation category"), QT_TRANSLATE_NOOP("messages", "name"),
     QT_TRANSLATE_NOOP("messages", "Keep the Other Name")},
    {QT_TRANSLATE_NOOP("messages", "consultation content \"%1\""),
     QT_TRANSLATE_NOOP("messages", "consultation content"), QT_TRANSLATE_NOOP("messages", "name"),
     QT_TRANSLATE_NOOP("messages", "Keep the Other Name")},
};
static_assert(sizeof(kWords) / sizeof(kWords[0]) == CServerCopyGuard::eConsultContent + 1, "one row per kind");

} // namespace

QByteArray CServerCopyGuard::baseOf(const QByteArray& copy)
{
    return QCryptographicHash::hash(copy, QCryptographicHash::Sha256).toHex();
}

QByteArray CServerCopyGuard::baseOfFile(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result().toHex();
}

const QByteArray& CServerCopyGuard::absentBase()
{
    static const QByteArray absent = QByteArrayLiteral("absent");
    return absent;
}

const QString& CServerCopyGuard::recordSuffix()
{
    static const QString suffix = QStringLiteral(".server");
    return suffix;
}

namespace {

// The record's lines: the base, then the unedited local copy's digest, if any.
QList<QByteArray> recordLines(const QString& path)
{
    QFile file(path + CServerCopyGuard::recordSuffix());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = file.read(512).split('\n');
    for (QByteArray& line : lines)
        line = line.trimmed();
    return lines;
}

// The record's text: the base, then the unedited local copy's digest when it is another.
QByteArray recordText(const QByteArray& base, const QByteArray& unedited)
{
    return unedited == base ? base : base + '\n' + unedited;
}

} // namespace

bool CServerCopyGuard::recordCopy(const QString& path, const QByteArray& base)
{
    const QString record = path + recordSuffix();
    if (base.isEmpty())
        return QFile::remove(record) || !QFile::exists(record);
    if (CDurableFile::writeWhole(record, base))
        return true;
    QFile::remove(record);
    log(Logsink::Warning, QStringLiteral("Cannot record the server copy of %1").arg(path));
    return false;
}

QByteArray CServerCopyGuard::recordedCopy(const QString& path) { return recordLines(path).value(0); }

bool CServerCopyGuard::recordUnedited(const QString& path)
{
    const QByteArray base = recordedCopy(path);
    const QByteArray now = baseOfFile(path);
    if (base.isEmpty() || now.isEmpty())
        return false;
    if (CDurableFile::writeWhole(path + recordSuffix(), recordText(base, now)))
        return true;
    log(Logsink::Warning, QStringLiteral("Cannot record the local copy of %1 as unedited").arg(path));
    return false;
}

bool CServerCopyGuard::isEdited(const QString& path)
{
    const QList<QByteArray> lines = recordLines(path);
    const QByteArray now = baseOfFile(path);
    if (lines.value(0).isEmpty() || now.isEmpty())
        return false;
    return now != lines.value(0) && now != lines.value(1);
}

void CServerCopyGuard::installAsk(FAsk ask)
{
    if (!installedAsk())
        installedAsk() = std::move(ask);
}

bool CServerCopyGuard::askReplace(QWidget* parent, EKind kind, const QString& name, const QStringList& changes)
{
    // A merge asks only about what both changed.
    const SKindWords& row = kWords[kind];
    const QString what = name.isEmpty() || !row.named ? msg(row.bare) : msg(row.named).arg(name);
    const QString text = row.byField ? question(kind, changes.isEmpty() ? name : changes.join(QStringLiteral(", ")))
                         : changes.isEmpty()
                             ? question(kind, name)
                             : msg("Parts of the %1 were changed both here and on another workstation since it was "
                                   "opened here:\n%2\n\"Replace with Mine\" keeps this workstation's version of "
                                   "those parts, \"%3\" the other workstation's. Either way every other change "
                                   "stays.")
                                   .arg(what, changes.join(QLatin1Char('\n')), keepAnswer(kind));
    const FAsk& ask = installedAsk();
    if (!ask) {
        log(Logsink::Warning, QStringLiteral("No dialog asks before replacing %1: the other copy is kept").arg(text));
        return false;
    }
    return ask(parent, text, keepAnswer(kind));
}

bool CServerCopyGuard::differs(const QByteArray& base, const QByteArray& server)
{
    if (base.isEmpty())
        return false;
    return base == absentBase() ? !server.isEmpty() : server != base;
}

int CServerCopyGuard::checkServerCopy(const QString& name, const QByteArray& base, const FFetch& fetch, bool* changed,
                                      const QString& own, bool* taken)
{
    *changed = false;
    if (taken)
        *taken = false;
    if (base.isEmpty())
        return 0;
    const QTemporaryDir folder;
    if (!folder.isValid() || !isBareName(name))
        return -1;
    kprestclient::CReadState read;
    const int result = fetch(folder.path(), &read);
    if (result != 0)
        return read.isNone() ? 0 : result;
    const QByteArray server = baseOfFile(folder.filePath(name));
    if (!own.isEmpty() && !server.isEmpty() && server == baseOfFile(own)) {
        log(Logsink::Info, QStringLiteral("%1 on the server is this workstation's copy").arg(name));
        if (taken)
            *taken = true;
        return 0;
    }
    // The server answered with a file: a base of "absent" is changed by it,
    // also when it could not be read here.
    *changed = base == absentBase() || differs(base, server);
    if (*changed)
        log(Logsink::Info, QStringLiteral("%1 changed on the server since it was read").arg(name));
    return 0;
}

QString CServerCopyGuard::question(EKind kind, const QString& name)
{
    // The shared settings are merged: only the values both changed are in question.
    if (kind == eSharedSettings)
        return msg("Some shared settings were changed both here and on another workstation since they were "
                     "read here.\n\"Replace with Mine\" keeps this workstation's values of those settings, \"Keep the "
                     "Other Settings\" the other workstation's. Either way every other value the other workstation "
                     "stored stays.");
    if (kind == eTreatmentCategories)
        return msg("Some treatment categories were changed both here and on another workstation since they were "
                     "read here.\n\"Replace with Mine\" keeps this workstation's version of those categories, \"Keep "
                     "the Other Categories\" the other workstation's. Either way every other change the other "
                     "workstation stored stays.");
    const SKindWords& row = kWords[kind];
    if (row.byField)
        return msg("This %1 was changed on another workstation since it was shown here, in fields changed here "
                   "too: %2.\n\"Replace with Mine\" keeps this workstation's values of those fields, \"%3\" the "
                   "other workstation's. Either way every other change of both workstations stays.")
            .arg(msg(row.word), name, keepAnswer(kind));
    const QString what = name.isEmpty() || !row.named ? msg(row.bare) : msg(row.named).arg(name);
    return msg("The %1 was saved on another workstation after it was opened here.\nKeep the other "
                 "workstation's %2 and show it here, or replace it with the %2 shown here?")
        .arg(what, msg(row.word));
}

QString CServerCopyGuard::keepAnswer(EKind kind) { return msg(kWords[kind].keep); }

} // namespace kalvora
