#pragma once
// A folder on a full file system, for the paths that must see a write the
// disk refused: a 16 KiB tmpfs mounted over the folder and filled. It is
// unmounted when the object goes. Mounting needs the rights to do so; a
// test without them skips (mounted() is false).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace ktest {

class CFullDisk
{
public:
    explicit CFullDisk(const QString& folder)
        : m_folder(folder)
    {
        if (!QDir().mkpath(folder))
            return;
        m_mounted = QProcess::execute(QStringLiteral("mount"),
                                      {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                       QStringLiteral("size=16k"), QStringLiteral("tmpfs"), folder})
                    == 0;
        if (!m_mounted)
            return;
        // More than fits: the write stops where the disk is full.
        QFile file(fillPath());
        m_filled = file.open(QIODevice::WriteOnly);
        if (m_filled)
            file.write(QByteArray(64 * 1024, 'f'));
    }
    ~CFullDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_folder});
    }
    CFullDisk(const CFullDisk&) = delete;
    CFullDisk& operator=(const CFullDisk&) = delete;

    bool mounted() const { return m_mounted; }
    bool filled() const { return m_filled; }
    // Frees the space again; the folder stays mounted.
    bool free() const { return QFile::remove(fillPath()); }

private:
    QString fillPath() const { return m_folder + QStringLiteral("/fill"); }

    QString m_folder;
    bool m_mounted = false;
    bool m_filled = false;
};

} // namespace ktest
