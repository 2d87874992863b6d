/*
 * Routes the logger's output into a list a test can query. The constructor loads a temporary
 * configuration and then installs a Qt message handler, which finds the live object through a
 * static pointer, so one capture may exist at a time. Bracketed debug messages are stored and not
 * passed on; others go to the previous handler.
 */
#pragma once
// Collects what the logger writes to its console target during a test.

#include "logsink.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

class CLogCapture
{
public:
    // Routes the given components at every level to the console, and the
    // console into this capture.
    explicit CLogCapture(const QStringList& components)
    {
        const QString ini = m_dir.path() + QStringLiteral("/Logsink.ini");
        QFile file(ini);
        if (file.open(QIODevice::WriteOnly)) {
            file.write("[Logsink]\ntarget=console\nlevel=trace\ncomponent=");
            file.write(components.join(QLatin1Char(',')).toUtf8());
            file.write("\n");
            // Closing flushes the text to disk before LoadConfig is given the path.
            file.close();
        }
        Logsink::GetInstance().LoadConfig(QFile::encodeName(ini).constData());
        // Set before the handler is installed, so that its first message already finds a capture.
        instance() = this;
        m_previous = qInstallMessageHandler(&CLogCapture::handler);
    }
    ~CLogCapture()
    {
        qInstallMessageHandler(m_previous);
        instance() = nullptr;
    }

    QStringList lines() const { return m_lines; }
    void clear() { m_lines.clear(); }
    // True when one line ends with `text`.
    bool contains(const QString& text) const
    {
        for (const QString& line : m_lines) {
            // Comparing the end lets a caller leave out the prefix: "disk full" matches
            // "[W][common] disk full". An empty text matches any stored line.
            if (line.endsWith(text))
                return true;
        }
        return false;
    }

private:
    static CLogCapture*& instance()
    {
        static CLogCapture* current = nullptr;
        return current;
    }
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (instance() && type == QtDebugMsg && text.startsWith(QLatin1Char('['))) {
            // "[W][common ] text" with the component's padding removed.
            QString line = text;
            // In "[W][common ] text" close is 11 and open is 2, so the 7 characters from 4 are
            // trimmed, giving "[W][common] text".
            const int close = line.indexOf(QLatin1String("] "), 4);
            if (close > 0) {
                const int open = line.indexOf(QLatin1String("]["));
                if (open > 0 && open < close)
                    line = line.left(open + 2) + line.mid(open + 2, close - open - 2).trimmed() + line.mid(close);
            }
            instance()->m_lines.append(line);
            return;
        }
        if (instance() && instance()->m_previous)
            instance()->m_previous(type, context, text);
    }

    QTemporaryDir m_dir;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};
