#pragma once
// What the object storage tests share: a trusted test CA, the stand-in, and a
// client set up for it the way the analysis plug-in sets one up.

#include "bucketlink.h"
#include "cobjectstorestandin.h"
#include "crecordinghttpserver.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QString>

#include <memory>

namespace bucketlinktest {

inline std::unique_ptr<Bucketlink> makeLink(const ktest::CObjectStoreStandin& store,
                                            const QString& session = QStringLiteral("s"))
{
    auto link = std::make_unique<Bucketlink>();
    link->SetSession(session);
    link->SetBucketName(store.bucket());
    link->SetRegion(store.region());
    link->SetAccessKeyId(store.accessKeyId());
    link->SetSecretAccessKey(store.secretAccessKey());
    link->SetAddress(store.address());
    return link;
}

inline QByteArray randomBytes(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = char(QRandomGenerator::global()->bounded(256));
    return data;
}

inline bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace bucketlinktest
