#pragma once
// A decode behind the wall of a file that is no picture the walker reads
// (a DICOM file): the helper is given its kind, and the honest size its
// caller read from the file's own header sets the helper's limits.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

namespace kalvora {

// The helper's kind of decode: "picture", "dicom CENTER WIDTH", or
// "dicom-info" (the first frame decoded for its size and spacing alone).
struct SWallJob
{
    QString path;
    QByteArray kind;
    QSize size;         // the pixels the file's header tells
    bool wide = false;  // 8 bytes a pixel rather than 4
    QString label;      // names the file to the user
};

// What a DICOM job found: the decoded frame's size and the file's pixel
// spacing.
struct SWallDicomInfo
{
    QSize size;
    double rowSpacing = 0;
    double columnSpacing = 0;
};

// The picture the helper makes of the job; null, with the reason in
// `failure`, when its size does not fit, it does not decode, or the wall
// stops it. A "dicom" job's size and spacing go to `info` in the same run.
QImage decodeFileBehindWall(const SWallJob& job, QString* failure, SWallDicomInfo* info = nullptr);

// What a "dicom-info" job found, no picture decoded for the program. False,
// with the reason in `failure`, as decodeFileBehindWall.
bool readDicomInfoBehindWall(const SWallJob& job, SWallDicomInfo* info, QString* failure);

// Ends the decodes behind the wall its owner carries into them
// (decodeCancellable): a helper under way is ended when it is cancelled, one
// not started yet is never started, and the picture is refused as cancelled.
// Copies share one state.
class CDecodeCancel
{
public:
    CDecodeCancel() : m_cancelled(std::make_shared<std::atomic<bool>>(false)) {}
    void cancel() const { m_cancelled->store(true); }
    bool isCancelled() const { return m_cancelled->load(); }
    bool operator==(const CDecodeCancel& other) const { return m_cancelled == other.m_cancelled; }

private:
    friend std::function<QImage()> decodeCancellable(std::function<QImage()> decode, const CDecodeCancel& cancel);
    std::shared_ptr<std::atomic<bool>> m_cancelled;
};

// `decode` with every helper it starts ended by `cancel`.
std::function<QImage()> decodeCancellable(std::function<QImage()> decode, const CDecodeCancel& cancel);

} // namespace kalvora
