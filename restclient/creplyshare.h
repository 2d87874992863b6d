#pragma once
// GET replies that the requests of one client share while the share is open
// (the program's start-up, when several tabs ask for the same lists): a
// request for a URL already answered takes that answer, one for a URL on its
// way waits for it. A request of another method drops what was kept of its
// resource ("/api/v1/zezedor/schedulesr2/id/7" that of
// "/api/v1/zezedor/schedulesr3/starttimestamp/..."), as it may change it;
// closing drops everything, so later requests go out again. While the share
// is held, a close waits for the hold's end.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

namespace kprestclient {

class CReplyShare
{
public:
    void open()
    {
        m_bOpen = true;
        m_bCloseHeld = false;
    }
    void close();
    bool isOpen() const { return m_bOpen; }

    // Keeps an open share open while it lives: a close meanwhile (a patient's
    // load that ends inside one of its waits) takes effect at its end.
    class CHold
    {
    public:
        explicit CHold(CReplyShare* share);
        ~CHold();
        CHold(const CHold&) = delete;
        CHold& operator=(const CHold&) = delete;

    private:
        CReplyShare* m_pShare;
    };

    // The kept body of `key`, or false.
    bool kept(const QString& key, QByteArray* body) const;
    // The request on its way for `key`, or nullptr.
    QObject* sender(const QString& key) const;
    void setSender(const QString& key, QObject* request);
    // `request` is done with `key`: it keeps `body` when it is still the sender
    // and the reply was a success.
    void release(const QString& key, const QObject* request, const QByteArray* body);
    // Kept and pending answers of the resource of `url` are out of date.
    void dropFor(const QUrl& url);
    void dropAll();
    // The first four path segments, the last without its revision ("r2", "p3").
    static QString resourceOf(const QString& path);

private:
    bool m_bOpen = false;
    int m_nHolds = 0;
    bool m_bCloseHeld = false;
    QHash<QString, QByteArray> m_bodies;
    QHash<QString, QPointer<QObject>> m_senders;
};

} // namespace kprestclient
