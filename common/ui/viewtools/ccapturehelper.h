#pragma once
// Stores a captured view picture as a new "Captured" image of the current
// recordset: JPEG image and thumbnail in the program's temporary folder,
// uploaded for the current patient, registered in the recordset and given its
// tag files.

#include "data/recordset/srecordsetkey.h"

#include <QImage>
#include <QObject>
#include <QPointer>

class QWidget;

namespace viewdeck {
class CWidget;
}

namespace kalvora {

class CRecordsetImage;

class CCaptureHelper : public QObject
{
    Q_OBJECT
public:
    explicit CCaptureHelper(QWidget* messageParent, QObject* parent = nullptr);

    void setOwner(const char* component);
    void setMessageParent(QWidget* parent);
    void setRecordsetKey(const SRecordsetKey& key);
    // The view widget slotCaptureViewFrame grabs.
    void setViewWidget(viewdeck::CWidget* widget);

    void saveCapture(const QImage& image);
    // 0 when registered in the recordset of the stored key.
    int addRecordsetImageOnServer(CRecordsetImage& image);

signals:
    void signalCapture();
    void signalCancelCapture();

private slots:
    void slotCaptureViewFrame();

private:
    void warn(const QString& line) const;
    void tellUser(const char* text) const;

    const char* m_pOwner = "";
    QPointer<QWidget> m_pMessageParent;
    SRecordsetKey m_key;
    QPointer<viewdeck::CWidget> m_pViewWidget;
};

} // namespace kalvora
