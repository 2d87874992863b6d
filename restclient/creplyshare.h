#pragma once
// GET replies that the requests of one client share while the share is open
// (the program's start-up, when several tabs ask for the same lists): a
// request for a URL already answered takes that answer, one for a URL on its
// way waits for it. A request of another method drops what was kept of its
// resource ("/api/v1/zezedor/schedulesr2/id/7" that of
// "/api/v1/zezedor/schedulesr3/starttimestamp/..."), as it may change it;
// closing drops everything, so later requests go out again.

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
    void open() { m_bOpen = true; }
    void close();
    bool isOpen() const { return m_bOpen; }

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
    QHash<QString, QByteArray> m_bodies;
    QHash<QString, QPointer<QObject>> m_senders;
};

} // namespace kprestclient
