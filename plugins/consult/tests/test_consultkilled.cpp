// The consult saves of several steps, their program killed for real: a
// folder added as a category, files added to a category, a content's and a
// category's deletion. A child process of this test takes the save's steps
// as the contents editor does against the imaging server stand-in, which
// holds one step's request; the child is killed (SIGKILL) while it waits,
// and a second child on the same folders starts as the program does after a
// restart (the unsettled creates read, the outbox's first pass). Judged by
// what the stand-in holds: one category of the folder's name, each file a
// content once; a deletion whole, rows, files and thumbnails.
#include "cconsultdtman.h"
#include "cconsultfoldersave.h"

#include "ccreatebase.h"
#include "chttpclient.h"
#include "thumbnail/cthumbnailmanager.h"
#include "transfer/cfiletransferhelper.h"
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
#include <QTemporaryDir>
#include <QStandardItemModel>
#include <QtTest>

#include <cstdio>

namespace {

const char* const kChildVariable = "KALVORA_KILLED_SAVE";
const QString kCreatePath = QStringLiteral("/api/v1/consultds/categories");
constexpr int kContentFile = 23;      // "SCU"
constexpr int kContentThumbnail = 24; // "UTH"

// The folder a row saves, named by the row.
QString folderName() { return QStringLiteral("Killed ") + qEnvironmentVariable("KALVORA_KILLED_NAME"); }
QString folderPath() { return ktest::environment().root() + QLatin1Char('/') + folderName(); }
const QStringList kContents {QStringLiteral("front"), QStringLiteral("side")};

// Which save a row takes: "folder", "files", "content" (the first content's
// deletion) or "category" (the category's deletion).
QString saveKind() { return qEnvironmentVariable("KALVORA_KILLED_KIND"); }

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

// The row's category as the editor's tree holds it (id, name, parent, type).
SConsultCategory rowCategory()
{
    SConsultCategory category;
    category.strCategoryName = folderName();
    category.nParentsId = parentCategory().nCategoryId;
    category.nCategoryType = CConsultDtMan::kUserCategoryType;
    category.nCategoryId = storedCategory(category.strCategoryName, category.nParentsId);
    return category;
}

QVector<SConsultContent> contentsOf(int categoryId)
{
    QSignalSpy contents(CConsultDtMan::getInstance(), &CConsultDtMan::signalContentReady);
    CConsultDtMan::getInstance()->requestContents(categoryId, CConsultDtMan::kUserCategoryType);
    return contents.isEmpty() ? QVector<SConsultContent>() : contents.last().at(4).value<QVector<SConsultContent>>();
}

QStringList rowFiles()
{
    QStringList files;
    for (const QString& content : kContents)
        files << folderPath() + QLatin1Char('/') + content + QStringLiteral(".jpg");
    return files;
}

// The save's steps as the contents editor takes them. A folder: kept, the
// category created, found by its name and noted, each file stored and noted,
// taken; the others by the entry points the editor calls. The held step
// never returns; the child is killed there.
int runSave()
{
    const SConsultCategory parent = parentCategory();
    if (parent.nCategoryId <= 0)
        return 2;
    if (saveKind() != QLatin1String("folder")) {
        const SConsultCategory stored = rowCategory();
        if (stored.nCategoryId <= 0)
            return 2;
        if (saveKind() == QLatin1String("files"))
            return CConsultFolderSave::addFiles(stored, rowFiles()).isEmpty() ? 0 : 6;
        const QVector<SConsultContent> contents = contentsOf(stored.nCategoryId);
        if (contents.size() != kContents.size())
            return 7;
        const CConsultFolderSave::ERemoval removal = saveKind() == QLatin1String("content")
                                                         ? CConsultFolderSave::removeContent(contents.first())
                                                         : CConsultFolderSave::removeCategory(stored, contents);
        return removal == CConsultFolderSave::ERemoval::eRemoved ? 0 : 8;
    }
    SConsultCategory category;
    category.strCategoryName = folderName();
    category.nParentsId = parent.nCategoryId;
    category.nCategoryType = CConsultDtMan::kUserCategoryType;
    const QStringList files = rowFiles();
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
        code = ktest::CKilledSave::tell(pass.finished, pass.waiting, pass.refused);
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

    // The test's client follows the stand-in's address and token.
    bool startServer()
    {
        m_killed.setStarted([this] {
            m_client.setBaseUrl(m_server.baseUrl());
            m_client.setBearerToken(m_server.requestUserToken());
        });
        return m_killed.startServer();
    }

    // The contents the row's deletion takes, read before it.
    QVector<SConsultContent> m_removed;

    // The row's category stored before its save: empty for a folder's, with
    // both files for a deletion's.
    bool prepare(const QString& kind)
    {
        if (kind == QLatin1String("folder"))
            return true;
        SConsultCategory category = rowCategory();
        if (category.nParentsId <= 0 || category.nCategoryId != 0)
            return false;
        CConsultDtMan::getInstance()->createCategory(category, kpquellarclient::CCreateBase::newAttemptId());
        category.nCategoryId = storedCategory(category.strCategoryName, category.nParentsId);
        if (category.nCategoryId <= 0)
            return false;
        if (kind == QLatin1String("files"))
            return true;
        for (const QString& file : rowFiles())
            if (!CConsultDtMan::getInstance()->addContent(category.nCategoryId, QFileInfo(file).completeBaseName(), file))
                return false;
        const QVector<SConsultContent> contents = contentsOf(category.nCategoryId);
        m_removed = kind == QLatin1String("content") ? contents.mid(0, 1) : contents;
        if (contents.size() != kContents.size())
            return false;
        // Each content's file and thumbnail are there for the deletion to take.
        for (const SConsultContent& content : contents)
            if (!onServer(kContentFile, content.strContentFilePath)
                || !onServer(kContentThumbnail,
                             kalvora::CThumbnailManager::getContentThumbnailFileName(content.strContentFilePath)))
                return false;
        return true;
    }

    // Whether the server gives the system file of that type and name.
    bool onServer(int fileType, const QString& name)
    {
        QTemporaryDir into;
        return kalvora::CFileTransferHelper::downloadSystemFileFromServer(&m_client, fileType, name, into.path()) == 0
               && QFileInfo(into.filePath(name)).isFile();
    }

    // What the row's deletion left; empty when it is whole: the rows gone
    // (the category, or only the first content), and their files and thumbnails.
    QString judgeRemoval(const QString& kind)
    {
        for (const SConsultContent& content : qAsConst(m_removed)) {
            if (onServer(kContentFile, content.strContentFilePath))
                return QStringLiteral("the file %1 stayed").arg(content.strContentFilePath);
            const QString thumbnail = kalvora::CThumbnailManager::getContentThumbnailFileName(content.strContentFilePath);
            if (onServer(kContentThumbnail, thumbnail))
                return QStringLiteral("the thumbnail %1 stayed").arg(thumbnail);
        }
        const int id = storedCategory(folderName(), parentCategory().nCategoryId);
        if (kind == QLatin1String("category"))
            return id == 0 ? QString() : QStringLiteral("the category %1 stayed").arg(folderName());
        QStringList names;
        for (const SConsultContent& content : contentsOf(id))
            names << content.strContentName;
        return names == kContents.mid(1) ? QString() : QStringLiteral("contents %1").arg(names.join(QLatin1Char(',')));
    }

    // The row's folder with its two pictures, and a third one another
    // workstation adds to the category.
    bool makeFolder(const QString& folder)
    {
        qputenv("KALVORA_KILLED_NAME", folder.toUtf8());
        if (!QDir().mkpath(folderPath()))
            return false;
        QImage picture(8, 8, QImage::Format_RGB32);
        for (const QString& content : kContents + QStringList {kElsewhere}) {
            picture.fill(content == kContents.first() ? Qt::darkGreen : content == kElsewhere ? Qt::darkBlue : Qt::darkRed);
            if (!picture.save(folderPath() + QLatin1Char('/') + content + QStringLiteral(".jpg")))
                return false;
        }
        return true;
    }
    const QString kElsewhere = QStringLiteral("elsewhere");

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

    // A save killed while the stand-in holds one of its steps' requests, the
    // held request carried out after the kill (the server got it) or never
    // (the server went down with it); started again, the first pass finishes
    // the save and names it: one category, each file once; a deletion whole.
    void killedWhileAStepIsHeldFinishedAfterRestart_data()
    {
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("held");
        QTest::addColumn<bool>("carriedOut");
        // The category's create is sent again only when the server never carried it out.
        QTest::addColumn<int>("createsAfter");
        const QString file = QStringLiteral("/api/v1/fs/sysfiles");
        QTest::newRow("category create carried out") << "folder" << "A" << "POST" << kCreatePath << true << 0;
        QTest::newRow("category create never carried out") << "folder" << "B" << "POST" << kCreatePath << false << 1;
        QTest::newRow("first file carried out") << "folder" << "C" << "POST" << file << true << 0;
        QTest::newRow("files: first file never carried out") << "files" << "D" << "POST" << file << false << 0;
        QTest::newRow("content deletion: row carried out")
            << "content" << "E" << "DELETE" << "/api/v1/consultds/contentsbyid" << true << 0;
        QTest::newRow("content deletion: file never carried out") << "content" << "F" << "DELETE" << file << false << 0;
        QTest::newRow("category deletion: a file carried out") << "category" << "G" << "DELETE" << file << true << 0;
        QTest::newRow("category deletion: its row never carried out")
            << "category" << "H" << "DELETE" << "/api/v1/consultds/categoriesbyid" << false << 0;
    }
    void killedWhileAStepIsHeldFinishedAfterRestart()
    {
        QFETCH(QString, save);
        QFETCH(QString, folder);
        QFETCH(QString, method);
        QFETCH(QString, held);
        QFETCH(bool, carriedOut);
        QFETCH(int, createsAfter);
        QVERIFY(makeFolder(folder));
        QVERIFY(prepare(save));
        m_killed.setVariable(QStringLiteral("KALVORA_KILLED_NAME"), folder);
        m_killed.setVariable(QStringLiteral("KALVORA_KILLED_KIND"), save);
        // Killed, then started again on the same folders.
        ktest::CKilledSave::SEnd restart;
        const QString failed = m_killed.killThenRestart(QStringLiteral("save"), method, held, carriedOut, &restart);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        const QByteArray said = restart.said;
        const QJsonArray finished = QJsonDocument::fromJson(said).object().value(QStringLiteral("finished")).toArray();
        QVERIFY2(finished.size() == 1 && finished.first().toString().contains(folderName()), said.constData());
        QCOMPARE(m_killed.requests(QStringLiteral("POST"), kCreatePath), createsAfter);
        const QString found = save == QLatin1String("content") || save == QLatin1String("category")
                                  ? judgeRemoval(save)
                                  : judge();
        QVERIFY2(found.isEmpty(), qPrintable(found));
    }

    // A category's deletion the server refuses for good (409: a content
    // was added on another workstation after this one listed the
    // category), in the run or in the first pass after a restart: the
    // deletion ends and is told in words the user can act on, the contents
    // deleted stay deleted with their files, the category keeps the other
    // workstation's content, and nothing is sent again at the next start.
    void categoryDeletionRefusedEndsTold_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("killed"); // killed while its row's delete was held, never carried out
        QTest::newRow("refused in the first pass after a restart") << "R" << true;
        QTest::newRow("refused in the run") << "S" << false;
    }
    void categoryDeletionRefusedEndsTold()
    {
        QFETCH(QString, folder);
        QFETCH(bool, killed);
        const QString rowPath = QStringLiteral("/api/v1/consultds/categoriesbyid");
        QVERIFY(makeFolder(folder));
        QVERIFY(prepare(QStringLiteral("category")));
        const int id = storedCategory(folderName(), parentCategory().nCategoryId);
        const QString added = folderPath() + QLatin1Char('/') + kElsewhere + QStringLiteral(".jpg");
        QStringList refused;
        if (killed) {
            m_killed.setVariable(QStringLiteral("KALVORA_KILLED_NAME"), folder);
            m_killed.setVariable(QStringLiteral("KALVORA_KILLED_KIND"), QStringLiteral("category"));
            const QString failed =
                m_killed.killWhileHeld(QStringLiteral("save"), QStringLiteral("DELETE"), rowPath, false);
            QVERIFY2(failed.isEmpty(), qPrintable(failed));
            QVERIFY2(startServer(), qPrintable(m_killed.errorText()));
            QVERIFY(CConsultDtMan::getInstance()->addContent(id, kElsewhere, added));
            const ktest::CKilledSave::SEnd restart = m_killed.run(QStringLiteral("restart"));
            QVERIFY2(restart.normal && restart.exitCode == 0, restart.said.constData());
            QVERIFY2(restart.finished().isEmpty(), restart.said.constData());
            refused = restart.refused();
        } else {
            // Listed here before the other workstation added its content.
            QVERIFY(CConsultDtMan::getInstance()->addContent(id, kElsewhere, added));
            SConsultCategory category = rowCategory();
            QString words;
            QCOMPARE(CConsultFolderSave::removeCategory(category, m_removed, &words),
                     CConsultFolderSave::ERemoval::eRefused);
            refused << words;
            QCOMPARE(kalvora::COutbox::items(kalvora::COutbox::eConsultCategory).size(), 0);
        }
        QCOMPARE(refused.size(), 1);
        // The same words in the run and after a restart.
        QCOMPARE(refused.first(),
                 QStringLiteral("The consult category \"%1\" was not deleted: it holds contents or categories added "
                                "on another workstation meanwhile (or it was locked there). The 2 contents deleted "
                                "here stay deleted. Open the category to see what it holds now, and delete it again "
                                "if it should go.")
                     .arg(folderName()));
        for (const SConsultContent& content : qAsConst(m_removed)) {
            QVERIFY2(!onServer(kContentFile, content.strContentFilePath), qPrintable(content.strContentFilePath));
            QVERIFY(!onServer(kContentThumbnail,
                              kalvora::CThumbnailManager::getContentThumbnailFileName(content.strContentFilePath)));
        }
        QCOMPARE(storedCategory(folderName(), parentCategory().nCategoryId), id);
        const QVector<SConsultContent> left = contentsOf(id);
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().strContentName, kElsewhere);
        // Ended: the next start has nothing of it to send.
        const int deletesBefore = m_killed.requests(QStringLiteral("DELETE"), rowPath);
        const ktest::CKilledSave::SEnd next = m_killed.run(QStringLiteral("restart"));
        QVERIFY2(next.normal && next.exitCode == 0, next.said.constData());
        QVERIFY2(next.finished().isEmpty() && next.refused().isEmpty(), next.said.constData());
        QCOMPARE(m_killed.requests(QStringLiteral("DELETE"), rowPath), deletesBefore);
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
