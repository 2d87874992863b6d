/*
 * Carries a picture, grabbed from the view widget or handed in, through a temporary JPEG file to
 * storeCapturedImage and turns the outcome into a message box, a log line or both. The setters
 * keep the log component, the message parent, the recordset key and the view widget for later
 * calls, so a valid key has to be set before a capture can be stored. addRecordsetImageOnServer is
 * a separate entry that registers an image under the same key.
 */
#include "ccapturehelper.h"

#include "appfolders.h"
#include "cuifxmessagedialog.h"
#include "data/recordset/capturedimage.h"
#include "data/recordset/crecordsetdata.h"
#include "data/recordset/crecordsetimage.h"
#include "hub/ccommonstore.h"
#include "logsink.h"
#include "translation.h"
#include "transfer/coutbox.h"
#include "layout/clayout.h"
#include "widget/cwidget.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace kalvora {

CCaptureHelper::CCaptureHelper(QWidget* messageParent, QObject* parent)
    : QObject(parent)
    , m_pMessageParent(messageParent)
{
}

void CCaptureHelper::setOwner(const char* component)
{
    // The pointer is kept, not the characters, so the string must outlive this object, as a
    // literal does. Null becomes an empty string.
    m_pOwner = component ? component : "";
}

void CCaptureHelper::setMessageParent(QWidget* parent)
{
    m_pMessageParent = parent;
}

void CCaptureHelper::setRecordsetKey(const SRecordsetKey& key)
{
    m_key = key;
}

void CCaptureHelper::setViewWidget(viewdeck::CWidget* widget)
{
    m_pViewWidget = widget;
}

void CCaptureHelper::warn(const QString& line) const
{
    Logsink::GetInstance().Log(m_pOwner, Logsink::Warning, line);
}

void CCaptureHelper::tellUser(const char* text) const
{
    showMessageBox(msg("WARNING"), msg(text), 2, m_pMessageParent, true, false);
}

void CCaptureHelper::saveCapture(const QImage& image)
{
    // A null image ends here with a log line and no message box.
    if (image.isNull()) {
        warn(QStringLiteral("Capture image null"));
        return;
    }
    // Checked before anything is written or uploaded: an image the recordset
    // cannot take would stay on the server unregistered.
    if (!m_key.isValid()) {
        warn(QStringLiteral("addRecordsetImageOnServer : recordset key is invalid"));
        tellUser("Select a recordset to store the captured image in.");
        return;
    }

    const QString folder = getTempFolder();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss"));
    const QString imageFile = folder + QDir::separator() + stamp + QStringLiteral(".jpg");
    QDir().mkpath(folder);
    const QImage thumbnail = image.scaled(256, 256, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    CRecordsetImage captured;
    // Storing is tried only once the JPEG is written; a failed write skips it and gives
    // eNotWritten.
    const ECapturedStore stored = writeJpegFile(image, imageFile)
                                      ? storeCapturedImage(imageFile, thumbnail, m_key, &captured, m_pOwner)
                                      : ECapturedStore::eNotWritten;
    // Removed before the outcome is looked at, so none of the returns below can skip it.
    QFile::remove(imageFile);
    switch (stored) {
    case ECapturedStore::eNotWritten:
        warn(QStringLiteral("Failed to write capture image file: %1").arg(imageFile));
        tellUser("Failed to store the captured image.");
        return;
    case ECapturedStore::eNotUploaded:
        showMessageBox(msg("WARNING"), msg("Connection Error"), 2, m_pMessageParent,
                       true, false);
        return;
    case ECapturedStore::eNotRegistered:
        tellUser("Failed to store the captured image in the recordset.");
        return;
    case ECapturedStore::eNotTagged:
        warn(QStringLiteral("Failed to create the tag files of the captured image: %1").arg(captured.getFileName()));
        tellUser("The captured image was stored, but its tag files could not be created.");
        return;
    // The outbox still holds the picture, so the message says it is kept. That text is already
    // complete, so it bypasses tellUser, which would put it through msg again.
    case ECapturedStore::eKeptUnsent:
        showMessageBox(msg("WARNING"), COutbox::keptMessage(msg("The captured image"), true), 2, m_pMessageParent,
                       true, false);
        return;
    case ECapturedStore::eStored:
        break;
    }
    showTimedMessageBox(msg("SUCCESS"), msg("Storing files on the server..."), 1,
                        m_pMessageParent, 1000);
}

int CCaptureHelper::addRecordsetImageOnServer(CRecordsetImage& image)
{
    // An invalid key gives -1 before addToRecordset is reached, and unlike saveCapture no box is
    // shown.
    if (!m_key.isValid()) {
        warn(QStringLiteral("addRecordsetImageOnServer : recordset key is invalid"));
        return -1;
    }
    return image.addToRecordset(m_key);
}

void CCaptureHelper::slotCaptureViewFrame()
{
    // The QPointer turns null when the widget is destroyed, so a view closed earlier is skipped
    // like one never set.
    if (!m_pViewWidget)
        return;
    saveCapture(m_pViewWidget->grabFramebuffer());
}

} // namespace kalvora
