#pragma once
// The one writer of files. A file is written whole or not at all: its bytes go
// to a temporary name in the target's folder, and commit() syncs them, renames
// the temporary name over the target and syncs the folder, answering whether
// the file was kept. Before commit() the target is untouched; a file never
// committed leaves nothing behind. A write the disk refused (also one refused
// only when the data reaches the disk) makes commit() fail.
//
// Used as QSaveFile is: open(), write() (or hand the device to a writer or a
// download), commit(). For bytes already in memory, CDurableFile::writeWhole().

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>

class QSettings;

#include <functional>

namespace kalvora {

class CDurableFile : public QIODevice
{
public:
    // When commit() makes the file durable: at once, or by the caller's later
    // sync of the file and its folder (a group of files synced together).
    enum class ESync { eNow, eByCaller };

    explicit CDurableFile(const QString& path);
    ~CDurableFile() override;
    CDurableFile(const CDurableFile&) = delete;
    CDurableFile& operator=(const CDurableFile&) = delete;

    // Opens the temporary name for writing; `mode` must ask for writing.
    bool open(OpenMode mode) override;
    bool isSequential() const override { return true; }
    // True when the whole content is under the target's name (and, with
    // ESync::eNow, durable there). On false the target is as it was and
    // errorString() says why.
    bool commit(ESync sync = ESync::eNow);
    // Drops what was written; the target stays as it was.
    void cancelWriting();

    // The file's permissions once kept (after open()); without a call a
    // replaced file keeps its own.
    bool setPermissions(QFileDevice::Permissions permissions);
    // A write to the temporary name was refused.
    bool writeFailed() const { return m_writeFailed; }
    // The target's name.
    QString fileName() const { return m_path; }

    // `bytes` as the whole content of `path` (durable with ESync::eNow).
    // False when not kept; `error` tells why.
    static bool writeWhole(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                           ESync sync = ESync::eNow);

    // A file that a library writes by name only (a toolkit that takes a
    // path, not a device): `write` writes the whole content to the temporary
    // name it is given and says whether it did; the file is then kept as
    // commit() keeps one. False when `write` failed or the file was not kept
    // (the target as it was, nothing left behind); `error` tells why.
    static bool writeByName(const QString& path, const std::function<bool(const QString& temporary)>& write,
                            QString* error = nullptr, ESync sync = ESync::eNow);

    // `source` copied to `target` as commit() keeps a file: streamed block
    // by block into the temporary name (a large file is never held whole),
    // synced, renamed over `target`, the folder synced. The copy takes the
    // target's permissions (a new one the default), not the source's. False
    // when not kept (the target as it was, nothing left behind); `error`
    // tells why, naming the file that could not be read or written.
    static bool copy(const QString& source, const QString& target, QString* error = nullptr,
                     ESync sync = ESync::eNow);

    // `source` put in place as `target` in one step (rename(2), replacing a
    // target there), then the target's folder synced, and the source's when
    // it is another. Across file systems the file is copied as copy() copies
    // it and the source removed once the copy is kept. False when it did not
    // move (`source` and `target` as they were) or, moved, its folder could
    // not be synced; `error` tells why.
    static bool move(const QString& source, const QString& target, QString* error = nullptr,
                     ESync sync = ESync::eNow);

    // An ini file (QSettings' IniFormat) changed by `change` and written
    // whole or not at all, with `permissions` when given. False when not
    // kept (the file as it was); `error` tells why.
    static bool changeSettings(const QString& path, const std::function<void(QSettings& settings)>& change,
                               QString* error = nullptr, QFileDevice::Permissions permissions = {});

    // A picture (QImage, QPixmap) as the whole content of `path`, in
    // `format` or the one its suffix names, as Picture::save(path) writes it.
    template <class Picture>
    static bool savePicture(const Picture& picture, const QString& path, const char* format = nullptr,
                            int quality = -1, ESync sync = ESync::eNow)
    {
        const QByteArray suffix = format ? QByteArray(format) : pictureFormat(path);
        CDurableFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        if (!picture.save(&file, suffix.constData(), quality)) {
            file.cancelWriting();
            return false;
        }
        return file.commit(sync);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override;

private:
    // The picture format a file name's suffix names ("jpg", "png").
    static QByteArray pictureFormat(const QString& path);
    bool fail(const QString& reason);

    QString m_path;
    QFile m_temporary;
    bool m_writeFailed = false;
    bool m_ownPermissions = false;
};

} // namespace kalvora
