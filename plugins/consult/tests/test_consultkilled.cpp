// A folder added as a consult category, its program killed for real: a child
// process of this test takes the save's steps as the contents editor does
// against the imaging server stand-in, which holds one step's request; the
// child is killed (SIGKILL) while it waits, and a second child on the same
// folders starts as the program does after a restart (the unsettled creates
// read, the outbox's first pass). Judged by what the stand-in holds: one
// category of the folder's name, each file a content once.
#include "cconsultdtman.h"
#include "cconsultfoldersave.h"

#include "ccreatebase.h"
#include "chttpclient.h"
#include "cimagingserverstandin.h"
#include "ckilledsave.h"
#include "cpythonstandin.h"
#include "ctestenvironment.h"
#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"
#include "transfer/coutbox.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

#include <cstdio>

namespace {

const char* const kChildVariable = "KALVORA_KILLED_SAVE";
const QString kCreatePath = QStringLiteral("/api/v1/consultds/categories");

// The folder a row saves, named by the row.
QString folderName() { return QStringLiteral("Killed ") + qEnvironmentVariable("KALVORA_KILLED_NAME"); }
QString folderPath() { return ktest::environment().root() + QLatin1Char('/') + folderName(); }
const QStringList kContents {QStringLiteral("front"), QStringLiteral("side")};

// The category the folder goes below: the first of the catalogue's.
SConsultCategory parentCategory()
{
    CConsultDtMan* man = CConsultDtMan::getInstance();
    man->requestCategories();
    const QStandardItem* root = man->getModel()->item(0);
    return root && root->rowCount() > 0 ? CConsultDtMan::getItemCategory(root->child(0)) : SConsultCategory();
}

// The category of that name below `parent` on the server: its id, 0 for none.
int storedCategory(const QString& name, int parent)
{
    CConsultDtMan* man = CConsultDtMan::getInstance();
    QSignalSpy found(man, &CConsultDtMan::signalCategoryReadyByName);
    man->requestCategoryByName(name);
    if (found.isEmpty() || !found.last().at(0).toBool())
        return 0;
    const SConsultCategory listed = found.last().at(1).value<SConsultCategory>();
    return listed.strCategoryName == name && listed.nParentsId == parent ? listed.nCategoryId : 0;
}

// The save's steps as the contents editor takes them: kept, the category
// created, found by its name and noted, each file stored and noted, taken.
// The held step never returns; the child is killed there.
int runSave()
{
    const SConsultCategory parent = parentCategory();
    if (parent.nCategoryId <= 0)
        return 2;
    SConsultCategory category;
    category.strCategoryName = folderName();
    category.nParentsId = parent.nCategoryId;
    category.nCategoryType = CConsultDtMan::kUserCategoryType;
    QStringList files;
    for (const QString& content : kContents)
        files << folderPath() + QLatin1Char('/') + content + QStringLiteral(".jpg");
    const QString identity = kpquellarclient::CCreateBase::newAttemptId();
    if (!CConsultFolderSave::keep({category, identity, files}))
        return 3;
    CConsultDtMan* man = CConsultDtMan::getInstance();
    QSignalSpy posted(man, &CConsultDtMan::signalPostCategories);
    man->createCategory(category, identity);
    if (posted.isEmpty() || !posted.last().at(0).toBool())
        return 4;
    const int id = storedCategory(category.strCategoryName, category.nParentsId);
    if (id <= 0)
        return 5;
    CConsultFolderSave::noteCategory(identity, id);
    for (const QString& file : files) {
        if (!man->addContent(id, QFileInfo(file).completeBaseName(), file))
            return 6;
        CConsultFolderSave::noteFile(identity, file);
    }
    CConsultFolderSave::take(identity);
    return 0;
}

// The child: the save killed in its held step, or the program's restart
// (KALVORA_KILLED_SAVE "restart"), which writes the first pass's words.
int runChild(const QString& save)
{
    kprestclient::CHttpClient client;
    client.setBaseUrl(qEnvironmentVariable("KALVORA_KILLED_URL"));
    client.setBearerToken(qEnvironmentVariable("KALVORA_KILLED_TOKEN"));
    kalvora::CSettingData settings(nullptr);
    kalvora::CCommonstore::getInstance().setHttpClient(&client);
    kalvora::CCommonstore::getInstance().setSettingData(&settings);
    // Where the program keeps its unsettled creates (as its start does).
    kpquellarclient::CCreateBase::keepUnsettledIn(kalvora::COutbox::folder()
                                                  + QStringLiteral("/creates/unsettled.json"));
    int code = 0;
    if (save == QLatin1String("restart")) {
        const kalvora::COutbox::SPass pass = kalvora::COutbox::instance().sendKeptFromBefore();
        const QJsonObject told {{QStringLiteral("finished"), QJsonArray::fromStringList(pass.finished)},
                                {QStringLiteral("waiting"), QJsonArray::fromStringList(pass.waiting)}};
        std::fputs(QJsonDocument(told).toJson(QJsonDocument::Compact).constData(), stdout);
        code = pass.waiting.isEmpty() ? 0 : 10;
    } else {
        code = runSave();
    }
    kalvora::CCommonstore::getInstance().setSettingData(nullptr);
    kalvora::CCommonstore::getInstance().setHttpClient(nullptr);
    return code;
}

} // namespace

class TestConsultKilled : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_server;
    ktest::CKilledSave m_killed {m_server, kChildVariable};
    kprestclient::CHttpClient m_client;
    kalvora::CSettingData m_settings {nullptr};

    bool startServer()
    {
        if (!m_killed.startServer())
            return false;
        m_client.setBaseUrl(m_server.baseUrl());
        m_client.setBearerToken(m_server.requestUserToken());
        return true;
    }

    // What the folder's save stored; empty when it is whole and once.
    QString judge()
    {
        const int parent = parentCategory().nCategoryId;
        const int id = storedCategory(folderName(), parent);
        if (id <= 0)
            return QStringLiteral("no category %1").arg(folderName());
        QString twin;
        if (!CConsultDtMan::getInstance()->findCategoryNameOnServer(folderName() + QStringLiteral("(1)"), &twin))
            return QStringLiteral("the category names could not be read");
        if (!twin.isEmpty())
            return QStringLiteral("a second category %1").arg(twin);
        QSignalSpy contents(CConsultDtMan::getInstance(), &CConsultDtMan::signalContentReady);
        CConsultDtMan::getInstance()->requestContents(id, CConsultDtMan::kUserCategoryType);
        if (contents.isEmpty())
            return QStringLiteral("the contents could not be read");
        QStringList names;
        for (const SConsultContent& content : contents.last().at(4).value<QVector<SConsultContent>>())
            names << content.strContentName;
        names.sort();
        return names == kContents ? QString() : QStringLiteral("contents %1").arg(names.join(QLatin1Char(',')));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(startServer(), qPrintable(m_killed.errorText()));
        kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
        kalvora::CCommonstore::getInstance().setSettingData(&m_settings);
    }
    void cleanupTestCase()
    {
        kalvora::CCommonstore::getInstance().setSettingData(nullptr);
        kalvora::CCommonstore::getInstance().setHttpClient(nullptr);
        m_server.stop();
    }

    // The folder's save killed while the stand-in holds one of its steps'
    // requests, the held request carried out after the kill (the server got
    // it) or never (the server went down with it); started again, the first
    // pass finishes the folder and names it: one category, each file once.
    void killedWhileAStepIsHeldFinishedAfterRestart_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("held");
        QTest::addColumn<bool>("carriedOut");
        // The category's create is sent again only when the server never carried it out.
        QTest::addColumn<int>("createsAfter");
        QTest::newRow("category create carried out") << "A" << "POST" << kCreatePath << true << 0;
        QTest::newRow("category create never carried out") << "B" << "POST" << kCreatePath << false << 1;
        QTest::newRow("first file carried out") << "C" << "POST" << "/api/v1/fs/sysfiles" << true << 0;
    }
    void killedWhileAStepIsHeldFinishedAfterRestart()
    {
        QFETCH(QString, folder);
        QFETCH(QString, method);
        QFETCH(QString, held);
        QFETCH(bool, carriedOut);
        QFETCH(int, createsAfter);
        qputenv("KALVORA_KILLED_NAME", folder.toUtf8());
        QVERIFY(QDir().mkpath(folderPath()));
        QImage picture(8, 8, QImage::Format_RGB32);
        for (const QString& content : kContents) {
            picture.fill(content == kContents.first() ? Qt::darkGreen : Qt::darkRed);
            QVERIFY(picture.save(folderPath() + QLatin1Char('/') + content + QStringLiteral(".jpg")));
        }
        m_killed.setVariable(QStringLiteral("KALVORA_KILLED_NAME"), folder);
        const QString killed = m_killed.killWhileHeld(QStringLiteral("save"), method, held, carriedOut);
        QVERIFY2(killed.isEmpty(), qPrintable(killed));

        // Started again on the same folders.
        QVERIFY2(startServer(), qPrintable(m_killed.errorText()));
        const ktest::CKilledSave::SEnd restart = m_killed.run(QStringLiteral("restart"));
        const QByteArray said = restart.said;
        QVERIFY(restart.normal);
        QVERIFY2(restart.exitCode == 0, said.constData());
        const QJsonArray finished = QJsonDocument::fromJson(said).object().value(QStringLiteral("finished")).toArray();
        QVERIFY2(finished.size() == 1 && finished.first().toString().contains(folderName()), said.constData());
        QCOMPARE(m_killed.requests(QStringLiteral("POST"), kCreatePath), createsAfter);
        const QString found = judge();
        QVERIFY2(found.isEmpty(), qPrintable(found));
    }
};

int main(int argc, char** argv)
{
    ktest::environment().apply();
    QApplication app(argc, argv);
    const QString save = qEnvironmentVariable(kChildVariable);
    if (!save.isEmpty())
        return runChild(save);
    TestConsultKilled tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "test_consultkilled.moc"
