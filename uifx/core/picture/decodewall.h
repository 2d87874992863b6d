#pragma once
// The wall below the formats: a picture file from outside is decoded in a
// helper process of the program's own (bin/kalvora-decode), under limits of
// address space and processor time that the operating system holds
// (setrlimit, set by the helper on itself before it reads a byte) and a
// wall-clock deadline. The pixels come back in shared memory (a memfd both
// sides map): the program wraps the mapping, it copies nothing. A helper that
// passes a limit, crashes or misses its deadline is ended and the picture
// refused; no decoder's failure can take the program with it.

#include <QImage>
#include <QSize>
#include <QString>

namespace kalvora {

// The limits of one decode, from what the honest picture needs: its pixels
// at the bytes a pixel the decoder gives (4, or 8 for 16-bit samples),
// kDecoderBufferTimes of them for the decoder's own buffers (a progressive
// JPEG's coefficients, a PNG's rows, Qt's converted copy) beside the
// helper's own code and libraries; processor time for its start and for its
// pixels at kDecoderPixelsPerSecond, some ten times slower than a real photo
// decodes (a 4096 x 4096 progressive JPEG takes well under a second); and
// the wall clock twice that, beside a start on a busy machine.
constexpr quint64 kDecoderOwnBytes = quint64(1) << 30; // the helper maps some 300 MiB with Qt and its libraries
constexpr quint64 kDecoderBufferTimes = 4;
constexpr int kDecoderStartSeconds = 1;
constexpr quint64 kDecoderPixelsPerSecond = 4000000;
constexpr int kDecoderStartDeadlineMs = 5000;

struct SDecodeLimits
{
    quint64 addressBytes = 0;
    int cpuSeconds = 0;
    int deadlineMs = 0;
};
SDecodeLimits decodeLimits(const QSize& size, bool wide);

// What the user is told of a picture the wall stopped; `label` names it
// (a file's name).
QString wallRefusal(const QString& label);

// The picture of the file at `path` as readWholePicture reads it (its own
// orientation applied; scaled to fit maxSide x maxSide when maxSide > 0),
// decoded behind the wall. Null, with the reason in `failure`, when the
// walker refuses it, the decoder fails, or the wall stops it.
QImage decodePictureFileBehindWall(const QString& path, int maxSide, QString* failure);

// Bytes from outside (a logo, an exchange file's picture) decoded behind
// the wall as stored (no turn applied): the helper reads them from a memfd.
QImage decodePictureBytesBehindWall(const QByteArray& bytes, const QString& label, QString* failure);

// The same decode in this process, with or without the picture's own
// orientation applied: the helper's own work.
QImage decodePictureFileHere(const QString& path, int maxSide, bool oriented, QString* failure);

} // namespace kalvora
