/*
 * Builds a gettext catalogue on disk and makes it the active one for the process. The constructor
 * writes a messages.po, has msgfmt compile it, switches locale and language through the
 * environment, then binds the "messages" domain. The first step that fails leaves its reason in
 * m_error and ends the work there.
 */
#include "messagescatalogue.h"

#include "ctestenvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <clocale>
#include <libintl.h>

namespace ktest {

CMessagesCatalogue::CMessagesCatalogue(const char* language,
                                       std::initializer_list<std::pair<const char*, QString>> entries)
{
    const QString root = environment().root() + QStringLiteral("/locale");
    const QString folder = root + QLatin1Char('/') + QLatin1String(language) + QStringLiteral("/LC_MESSAGES");
    QFile po(folder + QStringLiteral("/messages.po"));
    if (QStandardPaths::findExecutable(QStringLiteral("msgfmt")).isEmpty()) {
        m_error = QStringLiteral("msgfmt is not installed");
        return;
    }
    if (!QDir().mkpath(folder) || !po.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("cannot write %1").arg(po.fileName());
        return;
    }
    // The entry with the empty msgid is the PO header; its charset tells gettext what to convert
    // from.
    po.write("msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n");
    for (const auto& entry : entries)
        po.write(QByteArray("msgid \"") + entry.first + "\"\nmsgstr \"" + entry.second.toUtf8() + "\"\n\n");
    // Closing flushes the buffered text, so msgfmt reads the whole file.
    po.close();
    if (QProcess::execute(QStringLiteral("msgfmt"),
                          {QStringLiteral("-o"), folder + QStringLiteral("/messages.mo"), po.fileName()})
        != 0) {
        m_error = QStringLiteral("msgfmt refused %1").arg(po.fileName());
        return;
    }
    // gettext ignores LANGUAGE while the locale is plain "C", so another locale must be in force.
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("LANGUAGE", language);
    std::setlocale(LC_ALL, "");
    // The program reads its catalogues as UTF-16 (see localesetup).
    if (!bindtextdomain("messages", QFile::encodeName(root).constData())
        || !bind_textdomain_codeset("messages", "UTF-16LE"))
        m_error = QStringLiteral("gettext did not take %1").arg(root);
}

CMessagesCatalogue::~CMessagesCatalogue() { leave(); }

void CMessagesCatalogue::leave()
{
    // After an early leave() the destructor changes nothing, so a locale set in between stays.
    if (m_left)
        return;
    m_left = true;
    qunsetenv("LANGUAGE");
    qunsetenv("LC_ALL");
    std::setlocale(LC_ALL, "C");
}

} // namespace ktest
