#pragma once
// Receives the engine's reports, possibly on the engine's own thread, and
// turns each into a Qt signal of the same name; the dialog's connections are
// automatic, so its slots run in the GUI thread.

#include "idiscwriter.h"

#include <QMetaType>
#include <QObject>

Q_DECLARE_METATYPE(IMAPI_STATUS*)

class EventHandler : public QObject, public IDiscwriterEventHandler
{
    Q_OBJECT
public:
    explicit EventHandler(QObject* parent);

    // The status report: the engine's record is copied, then signalled.
    void IMAPI_STATUSUpdated(int currentAction, const IMAPI_STATUS* status) override;

signals:
    // The engine's other calls are these signals themselves.
    void DiskBurnerMessageA(const char* message);
    void DiskBurnerMessageW(const char16_t* message);
    void DiskBurnerError(int errorCode);
    void DiskBurningFinished(int state);
    void IMAPI_STATUSUpdated(int currentAction, IMAPI_STATUS* status);

public slots:
    void OnMessageA(const char* message);
    void OnMessageW(const char16_t* message);
    void OnError(int errorCode);

private:
    IMAPI_STATUS m_lastStatus {};
};
