#pragma once
// The disc writer program's binding to its disc-burning engine, a library
// loaded at run time ("libDiscwriter.so" beside the program) whose exported
// factory "AllocDiscwriter" makes the engine object. The slot order of both
// interfaces is what program and engine bind; never reorder or insert.
// Media type and state codes and error codes follow the Windows Image
// Mastering API, version 2, as the program tests them.
//
// The Windows engine used 32-bit pointers and UTF-16 wchar_t texts; program
// and engine are both ours here, so the job keeps its field order and meanings
// in the natural 64-bit layout with char16_t texts.

#include <cstddef>
#include <cstdint>

// Media types (IMAPI_MEDIA_PHYSICAL_TYPE) the program and engine name.
enum EDiscMediaType : int {
    kMediaUnknown = 0, // no disc, or not known
    kMediaCdRom = 1,
    kMediaCdR = 2,
    kMediaCdRw = 3,
    kMediaDvdRom = 4,
    kMediaDvdRam = 5,
    kMediaDvdPlusR = 6,
    kMediaDvdPlusRw = 7,
    kMediaDvdPlusRDualLayer = 8,
    kMediaDvdDashR = 9,
    kMediaDvdDashRw = 10,
    kMediaDvdDashRDualLayer = 11,
    kMediaDisk = 12,
    kMediaDvdPlusRwDualLayer = 13,
    kMediaHdDvdRom = 14,
    kMediaHdDvdR = 15,
    kMediaHdDvdRam = 16,
    kMediaBdRom = 17,
    kMediaBdR = 18,
    kMediaBdRe = 19,
};

// Media state flags (IMAPI_FORMAT2_DATA_MEDIA_STATE).
enum EDiscMediaState : int {
    kMediaStateUnknown = 0x0,
    kMediaStateOverwriteOnly = 0x1,
    kMediaStateBlank = 0x2,
    kMediaStateAppendable = 0x4,
    kMediaStateFinalSession = 0x8,
    kMediaStateDamaged = 0x400,
    kMediaStateEraseRequired = 0x800,
    kMediaStateNonEmptySession = 0x1000,
    kMediaStateWriteProtected = 0x2000,
    kMediaStateFinalized = 0x4000,
    kMediaStateUnsupported = 0x8000,
};

// Write actions of a status report (IMAPI_FORMAT2_DATA_WRITE_ACTION).
enum EDiscWriteAction : int {
    kActionValidatingMedia = 0,
    kActionFormattingMedia = 1,
    kActionInitializingHardware = 2,
    kActionCalibratingPower = 3,
    kActionWritingData = 4,
    kActionFinalization = 5,
    kActionCompleted = 6,
    kActionVerifying = 7,
};

// Result codes the engine reports through DiskBurnerError.
constexpr int kDiscErrorMediaNotSupported = int(0xC0AA0406u); // the data writer does not support the media
constexpr int kDiscErrorGeneric = int(0x80004005u);           // any other failure

// A status report: 40 bytes, copied whole by the program, which reads the
// first block (12), the block count (16) and the last block written (24).
struct IMAPI_STATUS
{
    std::int32_t elapsedSeconds = 0;
    std::int32_t remainingSeconds = 0;
    std::int32_t totalSeconds = 0;
    std::int32_t startBlock = 0;
    std::int32_t blockCount = 0;
    std::int32_t lastReadBlock = 0;
    std::int32_t lastWrittenBlock = 0;
    std::int32_t freeBuffer = 0;
    std::int32_t usedBuffer = 0;
    std::int32_t totalBuffer = 0;
};
static_assert(sizeof(IMAPI_STATUS) == 40, "the status record is 40 bytes");
static_assert(offsetof(IMAPI_STATUS, startBlock) == 12 && offsetof(IMAPI_STATUS, blockCount) == 16
                  && offsetof(IMAPI_STATUS, lastWrittenBlock) == 24,
              "the program reads the status at 12, 16 and 24");

// The burn job the program hands to Burn. The program owns it and all it
// points to; the engine copies what it needs before Burn returns.
struct SBurnJob
{
    std::int32_t folderCount = 0;
    const char16_t* const* folderPaths = nullptr; // folderCount null-terminated texts
    std::int32_t fileCount = 0;
    const char16_t* const* filePaths = nullptr;   // fileCount null-terminated texts
    const char16_t* deviceId = nullptr;           // as GetDeviceId gave it
    std::int32_t writeSpeed = 0;                  // the highest speed listed, 0 when none
    const char16_t* volumeLabel = nullptr;
    std::uint8_t closeDisc = 0;                   // always 1: no further session may be added
    std::uint8_t eject = 0;                       // always 0: the tray stays in
    std::uint8_t rewrite = 0;                     // 1: the disc is rewritable and not blank; write over it
    std::uint8_t padding = 0;
};

// Where the engine reports a burn; it calls only between Burn and the
// DiskBurningFinished report, possibly from a thread of its own, and never
// after Stop has returned.
class IDiscwriterEventHandler
{
public:
    virtual void DiskBurnerMessageA(const char* message) = 0;
    virtual void DiskBurnerMessageW(const char16_t* message) = 0;
    virtual void DiskBurnerError(int errorCode) = 0;
    virtual void IMAPI_STATUSUpdated(int currentAction, const IMAPI_STATUS* status) = 0;
    virtual void DiskBurningFinished(int state) = 0;

protected:
    ~IDiscwriterEventHandler() = default;
};

// The engine object. Texts it returns stay valid until its next call; the
// program copies them at once.
class IDiscwriter
{
public:
    virtual void SetEventHandler(IDiscwriterEventHandler* handler) = 0;     // 0
    virtual void Release() = 0;                                             // 1
    virtual int GetDeviceCount() = 0;                                       // 2
    virtual const char16_t* GetDeviceId(int index) = 0;                     // 3
    virtual const char16_t* GetDeviceName(int index) = 0;                   // 4
    virtual int ReservedSlot5() = 0;                                        // 5
    virtual int ReservedSlot6() = 0;                                        // 6
    virtual bool GetFreeSpace(int index, std::int64_t* bytes, int* blockSize) = 0; // 7
    virtual const char16_t* GetMediaTypeName(int mediaType) = 0;            // 8
    virtual int GetSpeedCount(int index) = 0;                               // 9
    virtual int GetSpeed(int index, int speedNumber) = 0;                   // 10
    virtual int GetMediaType(int index) = 0;                                // 11
    virtual int GetMediaState(int index) = 0;                               // 12
    virtual int ReservedSlot13() = 0;                                       // 13
    virtual void Burn(SBurnJob* job) = 0;                                   // 14
    virtual void Stop() = 0;                                                // 15

protected:
    ~IDiscwriter() = default;
};

// The factory the library exports under this name.
using AllocDiscwriterFunction = IDiscwriter* (*)();
#define DISCWRITER_FACTORY_NAME "AllocDiscwriter"
