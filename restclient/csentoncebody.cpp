#include "csentoncebody.h"

#include <QBuffer>

namespace kprestclient {

CSentOnceBody::CSentOnceBody(const QByteArray& bytes, QObject* parent)
    : CSentOnceBody(new QBuffer, parent) // taken over below
{
    auto* buffer = static_cast<QBuffer*>(m_source.data());
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
}

CSentOnceBody::CSentOnceBody(QIODevice* source, QObject* parent)
    : QIODevice(parent)
    , m_source(source)
{
    if (source)
        source->setParent(this);
    // Unbuffered: the source's position is this device's.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

bool CSentOnceBody::isSequential() const { return !m_source || m_source->isSequential(); }

qint64 CSentOnceBody::size() const { return m_source ? m_source->size() : 0; }

bool CSentOnceBody::seek(qint64 pos)
{
    if (!m_source || !m_source->seek(pos))
        return false;
    return QIODevice::seek(pos);
}

bool CSentOnceBody::reset()
{
    // What went out may have been carried out already.
    if (m_bRead)
        return false;
    return seek(0);
}

qint64 CSentOnceBody::readData(char* data, qint64 maxSize)
{
    if (!m_source)
        return -1;
    const qint64 read = m_source->read(data, maxSize);
    if (read > 0)
        m_bRead = true;
    return read;
}

qint64 CSentOnceBody::writeData(const char*, qint64) { return -1; }

} // namespace kprestclient
