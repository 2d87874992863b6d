#pragma once
// Decides whether another instance of the program runs on this desktop and
// carries a second instance's command line to the first one.
//
// An exclusive lock on a file decides which instance is the first: the
// system drops it when the process ends, crashed or not. The shared memory
// block "_VELMORA_KALVORA_STARTUP_" only carries the message.

#include <QObject>
#include <QSharedMemory>
#include <QStringList>

namespace kalvora {

struct SDuplicationMessage
{
    int nType = 0; // 0 first instance / nothing waiting, 1 message waiting, 2 another instance runs
    QStringList listArgu;
};

class CKalvoraDuplicationChecker : public QObject
{
    Q_OBJECT
public:
    static const char* const kSharedMemoryKey;
    static const int kBlockSize = 2047;

    explicit CKalvoraDuplicationChecker(QObject* parent = nullptr);
    ~CKalvoraDuplicationChecker() override;

    // Type 0: this is the first instance (the block stays attached).
    // Type 2: another instance runs; this command line has been handed to it.
    SDuplicationMessage checkDuplication();
    // What a second instance left in the block; the block is cleared.
    SDuplicationMessage takeMessage();

    // The file whose lock marks the first instance.
    static QString lockFilePath();

private:
    bool acquireInstanceLock();
    bool writeMessage(const SDuplicationMessage& message);
    void clearBlock();

    QSharedMemory m_sharedMemory;
    int m_lockFd = -1;
};

} // namespace kalvora
