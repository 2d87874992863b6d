// A custom layout's deletion from the server (the layout designer's delete,
// and a rename's removal of the old copies), its program killed for real: a
// child process of this test deletes the layout and its thumbnails against
// the imaging server stand-in, which holds the first deletion's request; the
// child is killed (SIGKILL) while it waits, and a second child on the same
// folders starts as the program does after a restart (the outbox's first
// pass). Judged by what the stand-in holds: none of the layout's files.
#include "cimagingserverstandin.h"
#include "chttpclient.h"
#include "ckilledsave.h"
#include "clayoutfilemanager.h"
#include "ctestenvironment.h"
#include "hub/ccommonstore.h"
#include "programfolders.h"
#include "transfer/cfiletransferhelper.h"
#include "transfer/coutbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

using kalvora::CLayoutFileManager;
using kalvora::COutbox;

namespace {

const char* const kChildVariable = "KALVORA_KILLED_SAVE";

// The layout a row deletes, named by the row, and its two thumbnails.
QString layoutName() { return QStringLiteral("Killed%1.lay").arg(qEnvironmentVariable("KALVORA_KILLED_NAME")); }
QStringList thumbnailNames()
{
    const QString base = layoutName().chopped(4);
    return {base + QStringLiteral("_1.png"), base + QStringLiteral("_2.png")};
}

// The child: the deletion killed in its held step, or the program's restart
// (KALVORA_KILLED_SAVE "restart"), which writes the first pass's words.
int runChild(const QString& save)
{
    kprestclient::CHttpClient client;
    client.setBaseUrl(qEnvironmentVariable("KALVORA_KILLED_URL"));
    client.setBearerToken(qEnvironmentVariable("KALVORA_KILLED_TOKEN"));
    kalvora::CCommonstore::getInstance().setHttpClient(&client);
    CLayoutFileManager::joinOutbox();
    int code = 0;
    if (save == QLatin1String("restart")) {
        COutbox::markUnsentEdits();
        const COutbox::SPass pass = COutbox::instance().sendKeptFromBefore();
        code = ktest::CKilledSave::tell(pass.finished, pass.waiting, pass.refused);
    } else {
        // As the layout designer's delete takes it; the held step never returns.
        code = CLayoutFileManager::deleteLayout(layoutName(), thumbnailNames()).isEmpty() ? 0 : 4;
    }
    kalvora::CCommonstore::getInstance().setHttpClient(nullptr);
    return code;
}

} // namespace

class TestLayoutKilled : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_server;
    ktest::CKilledSave m_killed {m_server, kChildVariable};
    kprestclient::CHttpClient m_client;

    // The test's client follows the stand-in's address and token.
    bool startServer()
    {
        m_killed.setStarted([this] {
            m_client.setBaseUrl(m_server.baseUrl());
            m_client.setBearerToken(m_server.requestUserToken());
        });
        return m_killed.startServer();
    }

    // The row's files the server gives.
    QStringList stored()
    {
        QStringList found;
        for (const QString& name : QStringList {layoutName()} + thumbnailNames()) {
            const int type = name.endsWith(QLatin1String(".lay")) ? CLayoutFileManager::kCustomLayouts
                                                                  : CLayoutFileManager::kCustomThumbnails;
            QTemporaryDir into;
            if (kalvora::CFileTransferHelper::downloadSystemFileFromServer(&m_client, type, name, into.path()) == 0
                && QFileInfo(into.filePath(name)).isFile())
                found << name;
        }
        return found;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(startServer(), qPrintable(m_killed.errorText()));
        kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
    }
    void cleanupTestCase()
    {
        kalvora::CCommonstore::getInstance().setHttpClient(nullptr);
        m_server.stop();
    }

    // The deletion killed while the stand-in holds the layout file's
    // deletion, carried out after the kill or never; started again, the
    // first pass deletes what is left, the thumbnails too, and names it.
    // Refused by the server after the restart (its own 403): the deletion
    // ends, told in its words, and is not sent again at the next start.
    void killedWhileAStepIsHeldFinishedAfterRestart_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("carriedOut");
        QTest::addColumn<bool>("refusedAfter");
        QTest::newRow("layout file carried out") << "A" << true << false;
        QTest::newRow("layout file never carried out") << "B" << false << false;
        QTest::newRow("layout file never carried out, refused after the restart") << "C" << false << true;
    }
    void killedWhileAStepIsHeldFinishedAfterRestart()
    {
        QFETCH(QString, layout);
        QFETCH(bool, carriedOut);
        QFETCH(bool, refusedAfter);
        qputenv("KALVORA_KILLED_NAME", layout.toUtf8());
        m_killed.setVariable(QStringLiteral("KALVORA_KILLED_NAME"), layout);
        // The layout and its thumbnails as a save stored them.
        const QString folder = ktest::environment().root() + QStringLiteral("/stored");
        QVERIFY(QDir().mkpath(folder));
        for (const QString& name : QStringList {layoutName()} + thumbnailNames()) {
            const QString path = folder + QLatin1Char('/') + name;
            const bool isLayout = name.endsWith(QLatin1String(".lay"));
            if (isLayout) {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write("<Layout Name=\"Killed\"/>\n");
            } else {
                QImage picture(13, 11, QImage::Format_RGB32);
                picture.fill(Qt::gray);
                QVERIFY(picture.save(path, "PNG"));
            }
            const int type = isLayout ? CLayoutFileManager::kCustomLayouts : CLayoutFileManager::kCustomThumbnails;
            QCOMPARE(CLayoutFileManager::uploadSystemFile(type, path, name), 0);
        }
        QCOMPARE(stored().size(), 3);

        if (refusedAfter) {
            const QString sysfiles = QStringLiteral("/api/v1/fs/sysfiles");
            const QString killed = m_killed.killWhileHeld(QStringLiteral("save"), QStringLiteral("DELETE"), sysfiles, false);
            QVERIFY2(killed.isEmpty(), qPrintable(killed));
            QVERIFY2(m_killed.startServer({QStringLiteral("--fail-request"), QStringLiteral("DELETE"), sysfiles,
                                           QStringLiteral("1"), QStringLiteral("403")}),
                     qPrintable(m_killed.errorText()));
            const ktest::CKilledSave::SEnd restart = m_killed.run(QStringLiteral("restart"));
            QVERIFY2(restart.normal && restart.exitCode == 0 && restart.finished().isEmpty()
                         && restart.refused().size() == 1,
                     restart.said.constData());
            QCOMPARE(restart.refused().first(),
                     QStringLiteral("The layout %1 was not deleted on the server: the server refused to delete %1. It "
                                    "may show again on other workstations; delete it again there.")
                         .arg(layoutName()));
            QCOMPARE(stored().size(), 3);
            const ktest::CKilledSave::SEnd next = m_killed.run(QStringLiteral("restart"));
            QVERIFY2(next.normal && next.finished().isEmpty() && next.refused().isEmpty(), next.said.constData());
            QCOMPARE(m_killed.requests(QStringLiteral("DELETE"), sysfiles), 1);
            QVERIFY2(startServer(), qPrintable(m_killed.errorText()));
            return;
        }
        // Killed, then started again on the same folders.
        ktest::CKilledSave::SEnd restart;
        const QString failed = m_killed.killThenRestart(QStringLiteral("save"), QStringLiteral("DELETE"),
                                                      QStringLiteral("/api/v1/fs/sysfiles"), carriedOut, &restart);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        const QByteArray said = restart.said;
        const QJsonArray finished = QJsonDocument::fromJson(said).object().value(QStringLiteral("finished")).toArray();
        QVERIFY2(finished.size() == 1
                     && finished.first().toString().contains(QStringLiteral("Deletion of layout %1").arg(layoutName())),
                 said.constData());
        QCOMPARE(stored(), QStringList());
    }
};

int main(int argc, char** argv)
{
    ktest::environment().apply();
    QCoreApplication app(argc, argv);
    const QString save = qEnvironmentVariable(kChildVariable);
    if (!save.isEmpty())
        return runChild(save);
    TestLayoutKilled tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "test_layoutkilled.moc"
