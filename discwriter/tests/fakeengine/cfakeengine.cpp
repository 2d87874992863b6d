// A disc-burning engine for the disc writer's tests, built as libDiscwriter.so.
// It reads its drives and the reports of a burn from the JSON file named by
// KALVORA_FAKE_DISCWRITER, appends one line per call to the file under "log",
// and plays a burn's reports from a thread of its own, as a real engine does.
//   {"drives": [{"name": "E:\\,DVD", "id": "dev0", "type": 7, "state": 2,
//                "free": 4096, "block": 2048, "hasFreeSpace": true, "speeds": [4, 8]}],
//    "burn": [{"action": 4, "status": [0, 200, 50]}, {"sleep": 100}, {"error": 3232367622},
//             {"finished": 0}],
//    "log": "/path/calls.txt"}
// Built without FAKE_DISCWRITER_FACTORY it exports no factory at all.

#include "idiscwriter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

// Lives on the heap from the factory until Release, which deletes it. SetEventHandler must come
// before Burn, as the playing thread calls the handler without testing it. Reports reach the
// handler on that thread, not on the caller's, so the receiver has to cope with that.
class CFakeEngine final : public IDiscwriter
{
public:
    // The environment variable is read once, here, so a test must set it before it calls the
    // factory. If the file can't be opened or parsed, the configuration stays empty: there are no
    // drives, a burn plays nothing, and nothing is logged.
    CFakeEngine()
    {
        QFile file(qEnvironmentVariable("KALVORA_FAKE_DISCWRITER"));
        if (file.open(QIODevice::ReadOnly))
            m_config = QJsonDocument::fromJson(file.readAll()).object();
        m_drives = m_config.value(QStringLiteral("drives")).toArray();
    }

    void SetEventHandler(IDiscwriterEventHandler* handler) override
    {
        log(QStringLiteral("SetEventHandler %1").arg(handler ? "handler" : "null"));
        m_handler = handler;
    }
    void Release() override
    {
        log(QStringLiteral("Release"));
        // Waits until the script has been played to its end, as m_stopping is not set here; call
        // Stop first to cut it short. The join must come before the delete, because destroying a
        // std::thread that is still joinable ends the program.
        if (m_thread.joinable())
            m_thread.join();
        delete this;
    }
    int GetDeviceCount() override
    {
        log(QStringLiteral("GetDeviceCount"));
        return m_drives.size();
    }
    // The pointer refers to m_text and holds until the next call that returns a text, so a caller
    // has to copy it before asking for the name or the media type.
    const char16_t* GetDeviceId(int index) override
    {
        log(QStringLiteral("GetDeviceId %1").arg(index));
        return text(drive(index).value(QStringLiteral("id")).toString());
    }
    const char16_t* GetDeviceName(int index) override
    {
        log(QStringLiteral("GetDeviceName %1").arg(index));
        return text(drive(index).value(QStringLiteral("name")).toString());
    }
    int ReservedSlot5() override { return 0; }
    int ReservedSlot6() override { return 0; }
    // An index outside the list gives an empty entry and so false, as does "hasFreeSpace": false
    // in the script. The two outputs are then left untouched. Missing values count as 1e9 bytes
    // free and blocks of 2048.
    bool GetFreeSpace(int index, std::int64_t* bytes, int* blockSize) override
    {
        log(QStringLiteral("GetFreeSpace %1").arg(index));
        const QJsonObject entry = drive(index);
        if (entry.isEmpty() || !entry.value(QStringLiteral("hasFreeSpace")).toBool(true))
            return false;
        *bytes = std::int64_t(entry.value(QStringLiteral("free")).toDouble(1e9));
        *blockSize = entry.value(QStringLiteral("block")).toInt(2048);
        return true;
    }
    const char16_t* GetMediaTypeName(int mediaType) override { return text(QStringLiteral("Type %1").arg(mediaType)); }
    // Logged, unlike GetSpeed, GetMediaType and GetMediaState, so a test can check whether the
    // speeds were asked for at all.
    int GetSpeedCount(int index) override
    {
        log(QStringLiteral("GetSpeedCount %1").arg(index));
        return drive(index).value(QStringLiteral("speeds")).toArray().size();
    }
    int GetSpeed(int index, int speedNumber) override
    {
        return drive(index).value(QStringLiteral("speeds")).toArray().at(speedNumber).toInt();
    }
    int GetMediaType(int index) override { return drive(index).value(QStringLiteral("type")).toInt(); }
    int GetMediaState(int index) override { return drive(index).value(QStringLiteral("state")).toInt(); }
    int ReservedSlot13() override { return 0; }
    // Reads everything it needs from the job before the thread starts; the thread gets just the
    // events, so the job need not outlive this call.
    void Burn(SBurnJob* job) override
    {
        QStringList folders;
        QStringList files;
        for (int i = 0; i < job->folderCount; ++i)
            folders << QString::fromUtf16(job->folderPaths[i]);
        for (int i = 0; i < job->fileCount; ++i)
            files << QString::fromUtf16(job->filePaths[i]);
        // Tests compare this line character by character, so its format must change together with
        // them. The flags are closeDisc, eject and rewrite, in that order.
        log(QStringLiteral("Burn folders=%1 files=%2 device=%3 speed=%4 label=%5 flags=%6,%7,%8")
                .arg(folders.join(QLatin1Char('|')), files.join(QLatin1Char('|')), QString::fromUtf16(job->deviceId))
                .arg(job->writeSpeed)
                .arg(QString::fromUtf16(job->volumeLabel))
                .arg(job->closeDisc)
                .arg(job->eject)
                .arg(job->rewrite));
        // Assigning to a std::thread that is still joinable ends the program, so an earlier burn
        // is waited for first.
        if (m_thread.joinable())
            m_thread.join();
        // Cleared after the join. A flag left over from an earlier Stop would end the new script
        // before its first event.
        m_stopping = false;
        const QJsonArray events = m_config.value(QStringLiteral("burn")).toArray();
        m_thread = std::thread([this, events] { play(events); });
    }
    // When this returns, the playing thread has ended and no further report will come. Without a
    // burn it just writes its log line.
    void Stop() override
    {
        log(QStringLiteral("Stop"));
        m_stopping = true;
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    // Private, so that an engine can't be created on the stack or deleted from outside; Release is
    // the way to end it.
    ~CFakeEngine() = default;

    // Plays the entries in order. The first matching key decides, so an entry with both "sleep"
    // and "status" just sleeps.
    void play(const QJsonArray& events)
    {
        for (const QJsonValue& value : events) {
            // Tested between events, so Stop has to wait out a sleep that has already begun.
            if (m_stopping.load())
                return;
            const QJsonObject event = value.toObject();
            if (event.contains(QStringLiteral("sleep"))) {
                std::this_thread::sleep_for(std::chrono::milliseconds(event.value(QStringLiteral("sleep")).toInt()));
            } else if (event.contains(QStringLiteral("status"))) {
                const QJsonArray fields = event.value(QStringLiteral("status")).toArray();
                IMAPI_STATUS status {};
                status.startBlock = fields.at(0).toInt();
                status.blockCount = fields.at(1).toInt();
                status.lastWrittenBlock = fields.at(2).toInt();
                // A status without "action" counts as kActionWritingData.
                m_handler->IMAPI_STATUSUpdated(event.value(QStringLiteral("action")).toInt(kActionWritingData), &status);
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            } else if (event.contains(QStringLiteral("error"))) {
                // The codes exceed the range of int, so they are read as double and converted
                // through quint32, which keeps the bits: 3232367622 is 0xC0AA0406 and arrives as
                // -1062599674.
                m_handler->DiskBurnerError(int(quint32(event.value(QStringLiteral("error")).toDouble())));
            } else if (event.contains(QStringLiteral("message"))) {
                const QByteArray message = event.value(QStringLiteral("message")).toString().toUtf8();
                // One entry makes two calls, one narrow with the script's text and one wide with a
                // fixed text. The narrow pointer is valid during the call only.
                m_handler->DiskBurnerMessageA(message.constData());
                m_handler->DiskBurnerMessageW(u"wide message");
            } else if (event.contains(QStringLiteral("finished"))) {
                // Does not end the script, so a test can send a second end and check that it is
                // ignored.
                m_handler->DiskBurningFinished(event.value(QStringLiteral("finished")).toInt());
            }
        }
    }

    QJsonObject drive(int index) const { return m_drives.at(index).toObject(); }

    const char16_t* text(const QString& value)
    {
        m_text = value.toStdU16String();
        return m_text.c_str();
    }

    // Opens and closes the file for every line, so a test can read the log while the engine is
    // still alive. Called on the caller's thread; play does not log.
    void log(const QString& line)
    {
        QFile file(m_config.value(QStringLiteral("log")).toString());
        if (file.open(QIODevice::Append))
            file.write(line.toUtf8() + '\n');
    }

    QJsonObject m_config;
    QJsonArray m_drives;
    // Not owned. It is written by SetEventHandler and read by the playing thread.
    IDiscwriterEventHandler* m_handler = nullptr;
    std::u16string m_text;
    std::thread m_thread;
    // Atomic because Stop sets it on the caller's thread while play reads it on its own.
    std::atomic<bool> m_stopping {false};
};

} // namespace

#if defined(FAKE_DISCWRITER_FACTORY)
extern "C" Q_DECL_EXPORT IDiscwriter* AllocDiscwriter()
{
    return new CFakeEngine();
}
#else
// Without the factory the library still has code, so it loads.
extern "C" Q_DECL_EXPORT int FakeDiscwriterWithoutFactory()
{
    return int(sizeof(CFakeEngine));
}
#endif
