#pragma once
// The disc-burning engine on libburn and libisofs. It offers the real drives
// libburn finds and the pseudo drives ("stdio:<path>", image files) named in
// its setting: "Discwriter.ini" beside the library ([drives] pseudo=<path>;...)
// or, for tests, the environment variable KALVORA_DISCWRITER_DRIVES, which
// replaces the ini's list. A pseudo drive whose file is empty or missing is a
// blank disc; one that holds an image is a rewritable disc written over.
//
// Burn builds an ISO 9660 image with Joliet and Rock Ridge of the job's
// folders and files and writes it on a thread of the engine, reporting to the
// event handler from there. Stop ends a running burn and returns only when no
// report can follow.

#include "idiscwriter.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace discburner {

struct SDrive
{
    QByteArray address;  // libburn's drive address: "/dev/sr0", "stdio:/path"
    QString displayName; // "<where>,<what>"
    QString pseudoPath;  // the image file of a pseudo drive, else empty
    int mediaType = kMediaUnknown;
    int mediaState = kMediaStateUnknown;
    qint64 freeBytes = -1;
    int blockSize = 2048;
    QVector<int> speeds; // write speeds in kB/s
};

struct SJobCopy
{
    QStringList folders;
    QStringList files;
    QByteArray deviceAddress;
    int writeSpeed = 0;
    QString volumeLabel;
    bool closeDisc = true;
    bool eject = false;
    bool rewrite = false;
};

enum class EBurnResult { Written, Failed, Unsupported };

class CBurnEngine final : public IDiscwriter
{
public:
    CBurnEngine();

    void SetEventHandler(IDiscwriterEventHandler* handler) override;
    void Release() override;
    int GetDeviceCount() override;
    const char16_t* GetDeviceId(int index) override;
    const char16_t* GetDeviceName(int index) override;
    int ReservedSlot5() override { return 0; }
    int ReservedSlot6() override { return 0; }
    bool GetFreeSpace(int index, std::int64_t* bytes, int* blockSize) override;
    const char16_t* GetMediaTypeName(int mediaType) override;
    int GetSpeedCount(int index) override;
    int GetSpeed(int index, int speedNumber) override;
    int GetMediaType(int index) override;
    int GetMediaState(int index) override;
    int ReservedSlot13() override { return 0; }
    void Burn(SBurnJob* job) override;
    void Stop() override;

    // The pseudo drive paths of the setting.
    static QStringList configuredPseudoDrives();

private:
    ~CBurnEngine();
    void scanDrives();
    const SDrive* drive(int index);
    const char16_t* text(const QString& value);
    void runBurn(SJobCopy job);
    EBurnResult writeImage(const SJobCopy& job, const SDrive& target);

    // Reports go to the handler only while no Stop is under way.
    void reportMessage(const QString& message);
    void reportError(int code);
    void reportStatus(int action, const IMAPI_STATUS& status);
    void reportFinished(int state);

    bool m_scanned = false;
    QVector<SDrive> m_drives;
    std::u16string m_text;
    IDiscwriterEventHandler* m_handler = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_burning {false};
    std::atomic<bool> m_stopping {false};
    std::mutex m_reportMutex;
};

} // namespace discburner
