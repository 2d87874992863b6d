#pragma once
// Pictures that come from outside (the server, an exchange file) are decoded
// only when their header tells a size within the bound: PNG, JPEG, GIF or BMP
// of at most kMaxPictureSide pixels each way (for a GIF its logical screen and
// first frame count). Anything else is refused before a pixel is decoded.
// Every picture is read by our own walker (picturewalk.h) first: Qt's reader
// is asked nothing of a stream the walker has not read.

#include "picturewalk.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QImageReader;
class QObject;

namespace kalvora {

constexpr int kMaxPictureSide = 4096;

// What a picture from outside may take on its way to the screen, as a DICOM
// image may (the DICOM bound's figure): its decoded pixels at the bytes a
// pixel its decoder gives (4, 8 for 16-bit colour), and what the program
// holds of a picture it shows beside them, kPictureProgramBytes a pixel.
// Measured on the view path (decoded and shown in a view, 2048 x 2048): an
// 8-bit photo held 25.0 bytes a pixel, a 16-bit one 33.5 (test_viewdeck_widget,
// viewPathMemory).
constexpr quint64 kMaxPictureBytes = 2ull << 30;
constexpr quint64 kPictureProgramBytes = 28;

// A device's picture as the walker read it, and a reader for its decoder on
// the walked stream (without its comments where it holds many), its format
// set: no reader is made for a stream the walker refused.
class CWalkedPicture
{
public:
    explicit CWalkedPicture(QIODevice* device);
    ~CWalkedPicture();
    CWalkedPicture(const CWalkedPicture&) = delete;
    CWalkedPicture& operator=(const CWalkedPicture&) = delete;

    const SPictureWalk& walk() const { return m_walk; }
    // Null when the walk refused the stream.
    QImageReader* reader() { return m_reader.get(); }
    // The walker's size turned as the picture's own orientation says.
    QSize orientedSize();

private:
    SPictureWalk m_walk;
    QByteArray m_kept;
    QBuffer m_buffer;
    std::unique_ptr<QImageReader> m_reader;
};

// Whether a decoder is given a walked stream without the ranges the walk
// dropped: a PNG always (its text chunks), a JPEG of more than kKeptComments
// comments (Qt's reader walks the list of those it read for each new one).
constexpr int kKeptComments = 16;
bool leavesOutDropped(const SPictureWalk& walk);
// The device's stream from its position without the walk's dropped ranges;
// the device is left at that position.
QByteArray withoutDropped(QIODevice* device, const SPictureWalk& walk);

// Why a picture of that size and decoded format is not decoded: empty when
// its way to the screen fits kMaxPictureBytes. A size that is not known is
// refused.
QString pictureSizeRefusal(const QSize& size, QImage::Format decoded);

struct SPictureHeader
{
    QByteArray format;
    QSize size;      // as the header tells it; invalid when it does not
    QString refusal; // why it is not decoded, empty when it may be
};

// The header of `bytes`; `what` names the picture in the refusal ("a logo").
// A refusal is empty also for bytes that are no picture at all (format empty).
SPictureHeader readPictureHeader(const QByteArray& bytes, const QString& what);
// The picture of a header without refusal; null, with the reason, when it
// does not decode whole or decodes larger than its header said.
QImage decodeCheckedPicture(const QByteArray& bytes, const SPictureHeader& header, const QString& what,
                            QString* refusal = nullptr);
// The picture of the reader's device (a reader nothing was asked of yet; its
// scaled size and orientation setting are kept), walked first: null, with the
// reason in `failure`, when the walker cannot follow it to its end (a cut PNG,
// a JPEG stream without its end-of-image marker, BMP rows that end early),
// when the size the walker found would not fit (pictureSizeRefusal, whatever
// smaller size the reader is asked to scale it to), or when the decoder fails
// or fills more than that size. Every decoder of a picture from outside reads
// through here; the reader itself is asked nothing.
// Given `room`, the decoder fills the picture there where its reader lets it
// (the picture's size and the format the reader tells, rows at 32-bit
// alignment): the image then lies in that memory, else in its own.
struct SPixelRoom
{
    uchar* bytes = nullptr;
    quint64 size = 0;
};
QImage readWholePicture(QImageReader& reader, QString* failure = nullptr, const SPixelRoom& room = {});
// The pages of `bytes` at `data`, a room in shared memory (the helper's
// memfd), mapped at once rather than a fault at a time as they are written:
// mapped for reading, a shared mapping's pages are writable too, sixteen
// mapped a fault, some three times faster than mapped for writing one a fault.
void makeSharedPages(void* data, quint64 bytes);
// Both steps; a refusal is logged (component `logComponent`) as well.
QImage decodeBoundedPicture(const QByteArray& bytes, const QString& what, const char* logComponent,
                            QString* refusal = nullptr);

// The picture `decode` makes, made on a thread of its own when the caller is
// the UI thread, which meanwhile repaints every kRepaintMs; its other events
// (input, timers, replies) wait until the picture is made. Elsewhere it runs
// where it is called.
constexpr unsigned long kRepaintMs = 15;
QImage decodeAwayFromUiThread(const std::function<QImage()>& decode);

// The picture `decode` makes, made on the pictures' worker while the caller
// goes on; `done` gets it on `context`'s thread, and never once `context`
// was deleted. The decodes end in the order they began.
void decodeInBackground(std::function<QImage()> decode, QObject* context, std::function<void(const QImage&)> done);

// The wall below the formats: a picture file from outside is decoded in a
// helper process of the program's own (bin/kalvora-decode), under limits of
// address space and processor time that the operating system holds
// (setrlimit, set by the helper on itself when it gets its job, before it
// reads a byte) and a wall-clock deadline. Helpers are started ahead, a few
// waiting set up in a pool that refills itself off the UI thread; each does
// one decode and exits (limits only tighten). The decoder fills the shared
// memory (a memfd both sides map, sent with the job; a large picture's is
// kept for the next one) where its reader lets it, and the program wraps the
// mapping: the pixels are not copied. A helper that passes a limit,
// crashes or misses its deadline is ended and the picture refused; no
// decoder's failure can take the program with it.
// The limits of one decode, from what the honest picture needs: its pixels
// at the bytes a pixel the decoder gives (4, or 8 for 16-bit samples),
// kDecoderBufferTimes of them for the decoder's own buffers (a progressive
// JPEG's coefficients, a PNG's rows, Qt's converted copy) beside the
// helper's own code and libraries; processor time for its start and for its
// pixels at kDecoderPixelsPerSecond, some ten times slower than a real photo
// decodes (a 4096 x 4096 progressive JPEG takes well under a second); and
// the wall clock twice that, beside a start on a busy machine.
constexpr quint64 kDecoderOwnBytes = quint64(1) << 30; // the helper maps 66 MiB with Qt before a decode; room for plug-ins and libraries
constexpr quint64 kDecoderBufferTimes = 4;
constexpr int kDecoderStartSeconds = 1;
constexpr quint64 kDecoderPixelsPerSecond = 4000000;
constexpr int kDecoderStartDeadlineMs = 5000;
// The helpers kept waiting: a list of thumbnails decoded one after another
// finds one ready while each of those started after it sets itself up (some
// 20 ms; an idle helper holds about 54 MB of its own, 48 MB of them the
// heap it warms for a decode's buffers).
constexpr size_t kWarmDecodeHelpers = 3;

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

// A picture of the program's own, from its resources (":/..."): read here,
// as it is no picture from outside. Null for any other name, which is
// decoded behind the wall (readPictureFile) or not at all.
QImage resourcePicture(const QString& name);

// The same decode in this process, with or without the picture's own
// orientation applied: the helper's own work.
QImage decodePictureFileHere(const QString& path, int maxSide, bool oriented, QString* failure,
                             const SPixelRoom& room = {});

} // namespace kalvora
