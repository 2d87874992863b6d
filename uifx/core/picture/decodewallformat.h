#pragma once
// What the decode helper and the program share: the helper's name in bin/,
// the descriptors it finds its job and the bytes on, its exit codes, and the
// header before the pixels.

#include <QtGlobal>

namespace kalvora {

constexpr const char* kWallProgram = "kalvora-decode";
// The helper is started ahead (kalvora-decode LIBRARYPATHS) and waits on
// kWallJobDescriptor, a socket, for one job: a quint32 length and that many
// bytes of fields, each ended by a zero byte (SWallJobFields order), the
// memfd of the header and pixels sent with them (SCM_RIGHTS). It sets
// its limits, does that one decode and exits; the socket's end tells the
// program so. It writes kWallJobTaken back once it holds the job and its
// limits, and its exit code as one byte once its answer is whole, before it
// exits. The socket closed without a job ends it at once.
constexpr int kWallJobDescriptor = 0;
constexpr int kWallBytesDescriptor = 4; // bytes to decode, when they are no file
constexpr int kWallExitPicture = 0; // the picture is in the shared memory
constexpr int kWallExitFailure = 2; // it does not decode; the reason is in the header
constexpr int kWallExitLimit = 3;   // an allocation failed under the helper's limit
constexpr int kWallExitNoJob = 4;   // the program closed the socket without a job
constexpr quint32 kWallMagic = 0x4B504958; // "KPIX"
// The pixels begin a page after the header.
constexpr quint64 kWallHeaderBytes = 4096;
// A job's fields: path, max side, address bytes, processor seconds,
// oriented ("1"/"0"), kind, a planted decoder (tests; empty for none).
constexpr int kWallJobFields = 7;
constexpr char kWallJobTaken = 'J';
constexpr quint32 kWallMaxJobBytes = 64 * 1024;

struct SWallHeader
{
    quint32 magic = 0;
    qint32 width = 0;
    qint32 height = 0;
    qint32 format = 0; // QImage::Format
    qint32 bytesPerLine = 0;
    qint32 dotsX = 0;
    qint32 dotsY = 0;
    double rowSpacing = 0;    // a DICOM file's pixel spacing
    double columnSpacing = 0;
    char failure[2048] = {};
};
static_assert(sizeof(SWallHeader) <= kWallHeaderBytes, "the header fits before the pixels");

} // namespace kalvora
