#pragma once
// The imaging server stand-in with a fresh demo catalogue for a consultation
// test, the hub pointed at it, and the requests it received.

#include "cimagingserverstandin.h"
#include "ctestenvironment.h"
#include "patienttabfixture.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <memory>

class CConsultStandin
{
public:
    // False when the stand-in did not start; `extra` goes to its command line.
    bool start(const QStringList& extra = {})
    {
        static int run = 0;
        const QString root = ktest::environment().root() + QStringLiteral("/consult%1").arg(++run);
        m_log = root + QStringLiteral("-requests.jsonl");
        QStringList arguments {QStringLiteral("--request-log"), m_log};
        arguments << extra;
        m_hub.reset();
        m_server = std::make_unique<ktest::CImagingServerStandin>();
        if (!m_server->start(root, arguments))
            return false;
        m_hub = std::make_unique<CHubFixture>(m_server->baseUrl(), m_server->requestUserToken());
        mark();
        return true;
    }
    QString errorText() const { return m_server ? m_server->errorText() : QString(); }
    CHubFixture* hub() const { return m_hub.get(); }

    void mark() { QFile::remove(m_log); }
    // The requests since the last mark, as "METHOD path".
    QStringList requests() const
    {
        QStringList lines;
        for (const QJsonObject& line : ktest::readJsonLines(m_log))
            lines << line.value(QStringLiteral("method")).toString() + QLatin1Char(' ')
                         + line.value(QStringLiteral("path")).toString();
        return lines;
    }
    // The requests since the mark that store something (ktest::isStoringRequest),
    // as "METHOD path files".
    QStringList storing() const
    {
        QStringList lines;
        for (const QJsonObject& line : ktest::readJsonLines(m_log)) {
            if (ktest::isStoringRequest(line))
                lines << line.value(QStringLiteral("method")).toString() + QLatin1Char(' ')
                             + line.value(QStringLiteral("path")).toString() + QLatin1Char(' ')
                             + line.value(QStringLiteral("files")).toVariant().toStringList().join(QLatin1Char(','));
        }
        return lines;
    }
    // The JSON bodies of the requests since the mark whose path starts with `prefix`.
    QList<QJsonObject> bodies(const QString& prefix) const
    {
        QList<QJsonObject> result;
        for (const QJsonObject& line : ktest::readJsonLines(m_log)) {
            if (line.value(QStringLiteral("path")).toString().startsWith(prefix))
                result << line.value(QStringLiteral("body")).toObject();
        }
        return result;
    }

    // The short text fields of the multipart requests since the mark whose path starts with `prefix`.
    QList<QJsonObject> fields(const QString& prefix) const
    {
        QList<QJsonObject> result;
        for (const QJsonObject& line : ktest::readJsonLines(m_log)) {
            if (line.value(QStringLiteral("path")).toString().startsWith(prefix))
                result << line.value(QStringLiteral("fields")).toObject();
        }
        return result;
    }

private:
    std::unique_ptr<ktest::CImagingServerStandin> m_server;
    std::unique_ptr<CHubFixture> m_hub;
    QString m_log;
};

inline const QString kContentsPath = QStringLiteral("POST /api/v1/consultds/contentsbycategoryid");
inline const QString kRecentPath =
    QStringLiteral("GET /api/v1/consultds/contentsbyrecentlyaccessedandispremium/bIsPremium/false");
inline const QString kFavoritePrefix = QStringLiteral("GET /api/v1/consultds/favoritedcontentsbyispremium");
