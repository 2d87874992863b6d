#include "decodewait.h"

#include "boundedpicture.h"
#include "cuiprogressdialog.h"
#include "translation.h"
#include "wallrun.h"

#include <QCoreApplication>
#include <QThread>

#include <memory>

namespace kalvora {

namespace {

// A decode this quick ends before any box shows.
constexpr unsigned long kBoxAfterMs = 400;

} // namespace

QImage decodeWithCancel(QWidget* parent, const QString& name, const std::function<QImage()>& decode,
                        bool* cancelled)
{
    *cancelled = false;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return decode();
    const CDecodeCancel cancel;
    QImage image;
    const std::function<QImage()> stoppable = decodeCancellable(decode, cancel);
    const std::unique_ptr<QThread> thread(QThread::create([&image, &stoppable]() { image = stoppable(); }));
    thread->start();
    for (unsigned long waited = 0; waited < kBoxAfterMs && !thread->wait(kRepaintMs); waited += kRepaintMs)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    if (!thread->isFinished()) {
        // A modal box, as any question is: timers and replies go on beneath it.
        CUIProgressDialog box(msg("Reading %1...").arg(name), 0, 0, true, parent);
        box.setObjectName(QStringLiteral("DecodeWaitBox"));
        QObject::connect(thread.get(), &QThread::finished, &box, &QDialog::accept, Qt::QueuedConnection);
        QObject::connect(&box, &QDialog::rejected, [cancel]() { cancel.cancel(); });
        if (!thread->isFinished())
            box.exec();
    }
    // A cancelled helper is ended within its wait's poll.
    thread->wait();
    *cancelled = cancel.isCancelled();
    return *cancelled ? QImage() : image;
}

} // namespace kalvora
