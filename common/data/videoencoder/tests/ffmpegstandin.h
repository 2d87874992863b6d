#pragma once
// A recording stand-in for the ffmpeg program: it appends its process id and
// argument list to "calls.jsonl" beside itself and behaves as the file "mode"
// there says: "ok" writes a small output file (the last argument), "empty"
// writes an empty one, "fail" exits with 3, "hang" sleeps for an hour, "ask"
// waits for an answer on its standard input (and fails when there is none).
// Like ffmpeg it writes a line on its standard error in every mode.

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <csignal>
#include <sys/types.h>

class CFfmpegStandin
{
public:
    // Installs the stand-in as <home>/bin/ffmpeg.
    bool install(const QString& home)
    {
        m_bin = home + QStringLiteral("/bin");
        if (!QDir().mkpath(m_bin))
            return false;
        QFile script(m_bin + QStringLiteral("/ffmpeg"));
        if (!script.open(QIODevice::WriteOnly))
            return false;
        script.write(R"(#!/usr/bin/python3
import json, os, sys, time
here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "calls.jsonl"), "a") as f:
    f.write(json.dumps({"pid": os.getpid(), "args": sys.argv[1:]}) + "\n")
sys.stderr.write("ffmpeg stand-in: banner and progress\n")
sys.stderr.flush()
mode = "ok"
if os.path.exists(os.path.join(here, "mode")):
    mode = open(os.path.join(here, "mode")).read().strip()
if mode == "hang":
    time.sleep(3600)
if mode == "fail":
    sys.exit(3)
if mode == "ask":
    if not sys.stdin.readline():
        sys.exit(1)
with open(sys.argv[-1], "wb") as out:
    out.write(b"" if mode == "empty" else b"video")
)");
        script.close();
        return script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    void setMode(const char* mode)
    {
        QFile file(m_bin + QStringLiteral("/mode"));
        if (file.open(QIODevice::WriteOnly))
            file.write(mode);
    }
    QList<QJsonObject> calls() const
    {
        QList<QJsonObject> list;
        QFile file(m_bin + QStringLiteral("/calls.jsonl"));
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : file.readAll().split('\n')) {
                if (!line.isEmpty())
                    list << QJsonDocument::fromJson(line).object();
            }
        }
        return list;
    }
    QStringList lastArguments() const
    {
        QStringList args;
        for (const QJsonValue& v : calls().value(calls().size() - 1).value(QStringLiteral("args")).toArray())
            args << v.toString();
        return args;
    }
    void clear() { QFile::remove(m_bin + QStringLiteral("/calls.jsonl")); }
    // True when the last call's process is gone (or a zombie nobody waits for).
    bool lastProcessGone() const
    {
        const qint64 pid = calls().value(calls().size() - 1).value(QStringLiteral("pid")).toVariant().toLongLong();
        if (pid <= 0)
            return false;
        if (::kill(pid_t(pid), 0) != 0)
            return true;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        return stat.open(QIODevice::ReadOnly) && stat.readAll().contains(") Z ");
    }

private:
    QString m_bin;
};
