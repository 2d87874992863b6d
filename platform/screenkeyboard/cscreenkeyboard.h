#pragma once
// Starts the on-screen keyboard program and keeps that one process, so that
// closing ends exactly it and never a keyboard somebody else started.
// The program is the setting KALVORA_SCREEN_KEYBOARD (environment), by
// default "matchbox-keyboard"; it is started with an argument list, no shell.

#include <QObject>
#include <QPointer>
#include <QStringList>

class QProcess;

namespace kalvora {

class CScreenKeyboard : public QObject
{
    Q_OBJECT
public:
    explicit CScreenKeyboard(QObject* parent = nullptr);
    ~CScreenKeyboard() override;

    static QString programPath();

    // Starts the program, closing the one started before; false when it
    // cannot be started (logged under "Main").
    bool start(const QStringList& arguments = QStringList());
    // Ends the process this object started, if it still runs.
    void close();
    bool isRunning() const;
    qint64 processId() const;

private:
    QPointer<QProcess> m_pProcess;
};

} // namespace kalvora
