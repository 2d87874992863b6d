#pragma once
// What the decode helper and the program share: the helper's name in bin/,
// the descriptor it finds the shared pixels on, its exit codes, and the
// header before the pixels.

#include <QtGlobal>

namespace kalvora {

constexpr const char* kWallProgram = "kalvora-decode";
constexpr int kWallDescriptor = 3;
constexpr int kWallBytesDescriptor = 4; // bytes to decode, when they are no file
constexpr int kWallExitPicture = 0; // the picture is in the shared memory
constexpr int kWallExitFailure = 2; // it does not decode; the reason is in the header
constexpr int kWallExitLimit = 3;   // an allocation failed under the helper's limit
constexpr quint32 kWallMagic = 0x4B504958; // "KPIX"
// The pixels begin a page after the header.
constexpr quint64 kWallHeaderBytes = 4096;

struct SWallHeader
{
    quint32 magic = 0;
    qint32 width = 0;
    qint32 height = 0;
    qint32 format = 0; // QImage::Format
    qint32 bytesPerLine = 0;
    qint32 dotsX = 0;
    qint32 dotsY = 0;
    quint64 mappedBytes = 0; // the reader's own mapping, for its unmapping
    double rowSpacing = 0;    // a DICOM file's pixel spacing ("dicom-info")
    double columnSpacing = 0;
    char failure[2048] = {};
};
static_assert(sizeof(SWallHeader) <= kWallHeaderBytes, "the header fits before the pixels");

} // namespace kalvora
