#pragma once
// Lists the image files of one local folder in a thread of its own and hands
// one finished thumbnail item per file to the GUI thread. Each start is one
// pass; the owner stops a pass by the stop flag and waits for it.

#include <QDir>
#include <QThread>

#include <atomic>

class QListWidgetItem;

class CLocalImageUpdater : public QThread
{
    Q_OBJECT
public:
    explicit CLocalImageUpdater(QObject* parent = nullptr);
    ~CLocalImageUpdater() override;

    // Set before each start, while the thread is not running.
    void setDirectory(const QDir& dir) { m_dir = dir; }
    // The listing the next start makes; its items carry it (kListingRole).
    void setListing(int listing) { m_listing = listing; }
    void setStop(bool stop) { m_stop = stop; }
    bool isStopped() const { return m_stop; }

    // Item data role of the listing number an item was made in.
    static constexpr int kListingRole = Qt::UserRole + 100;

signals:
    // One new CThumbnailListWidgetItem; the receiver owns it.
    void signalNewImage(QListWidgetItem* item);

protected:
    void run() override;

private:
    QDir m_dir;
    int m_listing = 0;
    std::atomic_bool m_stop {false};
};
