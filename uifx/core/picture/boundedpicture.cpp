#include "boundedpicture.h"

#include "decodewall.h"

#include "logsink.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFutureInterface>
#include <QFutureWatcher>
#include <QImageReader>
#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace kalvora {

CWalkedPicture::CWalkedPicture(QIODevice* device)
{
    if (!device) {
        m_walk.refusal = QStringLiteral("there is nothing to read");
        return;
    }
    if (!device->isOpen() && !device->open(QIODevice::ReadOnly)) {
        m_walk.refusal = QStringLiteral("it cannot be opened (%1)").arg(device->errorString());
        return;
    }
    m_walk = walkPicture(device);
    if (!m_walk.refusal.isEmpty())
        return;
    if (leavesOutDropped(m_walk)) {
        m_kept = withoutDropped(device, m_walk);
        m_buffer.setBuffer(&m_kept);
        m_buffer.open(QIODevice::ReadOnly);
        device = &m_buffer;
    }
    m_reader.reset(new QImageReader(device, m_walk.format));
    m_reader->setAutoDetectImageFormat(false);
}

CWalkedPicture::~CWalkedPicture() = default;

bool leavesOutDropped(const SPictureWalk& walk)
{
    return walk.refusal.isEmpty() && walk.dropped.size() > (walk.format == "png" ? 0 : kKeptComments);
}

QByteArray withoutDropped(QIODevice* device, const SPictureWalk& walk)
{
    QByteArray kept;
    const qint64 start = device->pos();
    quint64 at = 0;
    for (const auto& [from, length] : qAsConst(walk.dropped)) {
        device->seek(start + qint64(at));
        kept += device->read(qint64(from - at));
        at = from + length;
    }
    device->seek(start + qint64(at));
    kept += device->readAll();
    device->seek(start);
    return kept;
}

QSize CWalkedPicture::orientedSize()
{
    if (!m_reader)
        return QSize();
    m_reader->setAutoTransform(true);
    const qint64 start = m_reader->device()->pos();
    const bool turned = m_reader->transformation() & QImageIOHandler::TransformationRotate90;
    m_reader->device()->seek(start);
    return turned ? m_walk.size.transposed() : m_walk.size;
}

namespace {
QImage decodeCheckedPictureHere(const QByteArray& bytes, const SPictureHeader& header, const QString& what,
                                QString* refusal);
} // namespace

QString pictureSizeRefusal(const QSize& size, QImage::Format decoded)
{
    if (!size.isValid() || size.isEmpty())
        return QStringLiteral("its size cannot be read");
    // Narrower formats are widened to 4 bytes on the way to the screen.
    const int depth = decoded == QImage::Format_Invalid ? 64 : QImage::toPixelFormat(decoded).bitsPerPixel();
    const quint64 bytes = quint64(size.width()) * quint64(size.height()) * (std::max(depth / 8, 4) + kPictureProgramBytes);
    if (bytes <= kMaxPictureBytes)
        return QString();
    return QStringLiteral("its header claims %1 x %2 pixels (%3 bytes on the way to the screen), more than the %4 "
                          "bytes a picture may take")
        .arg(size.width()).arg(size.height()).arg(bytes).arg(kMaxPictureBytes);
}

QImage readWholePicture(QImageReader& reader, QString* failure)
{
    const auto fail = [failure](const QString& why) {
        if (failure)
            *failure = why;
        return QImage();
    };
    CWalkedPicture walked(reader.device());
    const SPictureWalk& walk = walked.walk();
    if (!walk.refusal.isEmpty())
        return fail(walk.refusal);
    const QString refusal = pictureSizeRefusal(walk.size, walk.wide ? QImage::Format_RGBA64 : QImage::Format_ARGB32);
    if (!refusal.isEmpty())
        return fail(refusal);
    QImageReader& decoder = *walked.reader();
    decoder.setAutoTransform(reader.autoTransform());
    decoder.setScaledSize(reader.scaledSize());
    decoder.setClipRect(reader.clipRect());
    decoder.setScaledClipRect(reader.scaledClipRect());
    decoder.setQuality(reader.quality());
    decoder.setBackgroundColor(reader.backgroundColor());
    QImage image;
    if (!decoder.read(&image))
        return fail(QStringLiteral("it does not decode (%1)").arg(decoder.errorString()));
    // A turned picture swaps its sides; it may not grow.
    if (qint64(image.width()) * image.height() > qint64(walk.size.width()) * walk.size.height())
        return fail(QStringLiteral("it decodes to %1 x %2 pixels, more than its header's %3 x %4")
                        .arg(image.width()).arg(image.height()).arg(walk.size.width()).arg(walk.size.height()));
    return image;
}

SPictureHeader readPictureHeader(const QByteArray& bytes, const QString& what)
{
    SPictureHeader header;
    if (bytes.isEmpty())
        return header;
    const SPictureWalk walk = walkPicture(bytes);
    header.format = walk.format;
    if (header.format.isEmpty()) {
        // Bytes the walker knows as no picture of ours: never passed on as none at all.
        header.refusal = QStringLiteral("%1 in a format that is not PNG, JPEG, GIF or BMP").arg(what);
        return header;
    }
    // Only formats whose header tells the size the decoder fills.
    if (header.format != "png" && header.format != "jpeg" && header.format != "bmp" && header.format != "gif") {
        header.refusal = QStringLiteral("%1 in the %2 format, not PNG, JPEG, GIF or BMP")
                             .arg(what, QString::fromLatin1(header.format));
        return header;
    }
    header.size = walk.size;
    if (!walk.refusal.isEmpty())
        header.refusal = QStringLiteral("%1 that does not decode whole: %2").arg(what, walk.refusal);
    else if (!header.size.isValid())
        header.refusal = QStringLiteral("%1 of unknown size").arg(what);
    else if (header.size.width() > kMaxPictureSide || header.size.height() > kMaxPictureSide)
        header.refusal = QStringLiteral("%1 of %2 x %3 pixels, more than %4 x %4")
                             .arg(what, QString::number(header.size.width()), QString::number(header.size.height()), QString::number(kMaxPictureSide));
    return header;
}

QImage decodeCheckedPicture(const QByteArray& bytes, const SPictureHeader& header, const QString& what,
                            QString* refusal)
{
    if (header.format.isEmpty() || !header.refusal.isEmpty())
        return QImage();
    return decodeAwayFromUiThread([&]() { return decodeCheckedPictureHere(bytes, header, what, refusal); });
}

namespace {

QImage decodeCheckedPictureHere(const QByteArray& bytes, const SPictureHeader& header, const QString& what,
                                QString* refusal)
{
    // Decoded in the helper, behind the wall's limits.
    QString failure;
    const QImage image = decodePictureBytesBehindWall(bytes, what, &failure);
    if (image.isNull()) {
        if (refusal)
            *refusal = QStringLiteral("%1 that does not decode whole: %2").arg(what, failure);
        return QImage();
    }
    // A turned picture swaps its sides; it may not grow.
    if (qint64(image.width()) * image.height() > qint64(header.size.width()) * header.size.height()) {
        if (refusal)
            *refusal = QStringLiteral("%1 of %2 x %3 pixels, more than its header's %4 x %5")
                           .arg(what, QString::number(image.width()), QString::number(image.height()), QString::number(header.size.width()), QString::number(header.size.height()));
        return QImage();
    }
    return image;
}

} // namespace

namespace {

QImage decodeBoundedPictureHere(const QByteArray& bytes, const QString& what, const char* logComponent,
                                QString* refusal)
{
    const SPictureHeader header = readPictureHeader(bytes, what);
    QString why = header.refusal;
    const QImage image = why.isEmpty() ? decodeCheckedPicture(bytes, header, what, &why) : QImage();
    if (!why.isEmpty()) {
        Logsink::GetInstance().Log(logComponent, Logsink::Warning, QStringLiteral("Not shown: %1.").arg(why));
        if (refusal)
            *refusal = why;
    }
    return image;
}

} // namespace

QImage decodeBoundedPicture(const QByteArray& bytes, const QString& what, const char* logComponent, QString* refusal)
{
    return decodeAwayFromUiThread([&]() { return decodeBoundedPictureHere(bytes, what, logComponent, refusal); });
}

QImage decodeAwayFromUiThread(const std::function<QImage()>& decode)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return decode();
    QImage image;
    const std::unique_ptr<QThread> thread(QThread::create([&image, &decode]() { image = decode(); }));
    thread->start();
    // Only repaints go on meanwhile: no timer, reply or input is handled in
    // the middle of the caller's step, which holds its order as before.
    while (!thread->wait(kRepaintMs))
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    return image;
}

void decodeInBackground(std::function<QImage()> decode, QObject* context, std::function<void(const QImage&)> done)
{
    // One worker: a list of thumbnails fills in its own order, and a
    // picture's decode takes one core, not all of them.
    static QThreadPool* pictures = []() {
        auto* pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(1);
        return pool;
    }();
    QFutureInterface<QImage> promise;
    promise.reportStarted();
    auto* watcher = new QFutureWatcher<QImage>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, done = std::move(done)]() {
        watcher->deleteLater();
        done(watcher->result());
    });
    watcher->setFuture(promise.future());
    pictures->start(QRunnable::create([promise, decode = std::move(decode)]() mutable {
        const QImage image = decode();
        promise.reportResult(image);
        promise.reportFinished();
    }));
}

} // namespace kalvora
