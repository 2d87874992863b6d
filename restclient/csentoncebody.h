#pragma once
// The body of a request that is not safe to repeat (a POST, a PATCH, a part
// of a multipart body). Qt's HTTP layer sends a request again, from the start
// of its body, when its connection closed before the answer came: the server
// may have carried the first one out. Once read, this body does not start
// again (reset() fails), so such a reply fails with
// QNetworkReply::ContentReSendError and the caller, who can look at what the
// server holds, decides. seek() still works: a request class that builds its
// body anew for a second try of its own reads it from the start.

#include <QIODevice>
#include <QPointer>

namespace kprestclient {

class CSentOnceBody : public QIODevice
{
    Q_OBJECT
public:
    // A body of these bytes.
    CSentOnceBody(const QByteArray& bytes, QObject* parent);
    // A body read from `source` (open for reading; it becomes a child of this one).
    CSentOnceBody(QIODevice* source, QObject* parent);

    QIODevice* source() const { return m_source; }
    bool isSequential() const override;
    qint64 size() const override;
    bool seek(qint64 pos) override;
    bool reset() override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    QPointer<QIODevice> m_source;
    bool m_bRead = false;
};

} // namespace kprestclient
