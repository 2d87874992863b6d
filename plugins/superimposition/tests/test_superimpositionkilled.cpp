// The Superimposition Setting dialog's Close, its program killed for real: a
// child process of this test adds a definition, deletes one the user added
// before and moves a built-in one up (the two renumbered), then presses Close
// against the imaging server stand-in, which holds one request; the child is
// killed (SIGKILL) while it waits, and a second child on the same folders
// starts as the program does after a restart (the unsettled creates read,
// the outbox's first pass). Judged by what the stand-in holds: the added
// definition once, the deleted one gone, the new order.
#include "csuperimpositionsettingdialog.h"

#include "ccreatebase.h"
#include "chttpclient.h"
#include "cimagingserverstandin.h"
#include "ckilledsave.h"
#include "ctestenvironment.h"
#include "hub/ccommonstore.h"
#include "modaldriver.h"
#include "transfer/cblockingcall.h"
#include "transfer/coutbox.h"
#include "uifxtypes.h"
#include "zezedor/cgetsuperimpositions.h"
#include "zezedor/cgetsuperimpositionsp2.h"
#include "zezedor/cpostsuperimpositions.h"
#include "zezedor/cputsuperimpositions.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <cstdio>

using kalvora::COutbox;
using kpquellarclient::zezedor::SSuperimpositionInfo;

namespace {

const char* const kChildVariable = "KALVORA_KILLED_SUPERIMPOSITION";
const QString kDefinitions = QStringLiteral("/api/v1/zezedor/superimpositions");

QString tagName() { return qEnvironmentVariable("KALVORA_KILLED_NAME"); }
QString addedName() { return QStringLiteral("Added ") + tagName(); }
QString oldName() { return QStringLiteral("Old ") + tagName(); }

template <class T> T* child(QWidget* parent, const char* name)
{
    return parent->findChild<T*>(QString::fromLatin1(name));
}

int rowOf(const QListWidget* list, const QString& text)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == text)
            return i;
    return -1;
}

// The Close as the user gives it. The held request never returns; the child is killed there.
int runSave()
{
    CSuperimpositionSettingDialog dialog;
    auto* list = child<QListWidget>(&dialog, "listWidgetSuperimpositionSetting");
    if (!list || rowOf(list, oldName()) < 0)
        return 2;
    child<QPushButton>(&dialog, "btnSuperimpositionSettingAdd")->click();
    child<QLineEdit>(&dialog, "edtSuperimpositionSettingName")->setText(addedName());
    child<QListWidget>(&dialog, "lstSuperimpositionSettingGuide")->item(0)->setCheckState(Qt::Checked);
    child<QPushButton>(&dialog, "pushButtonSuperimpositionSettingSave")->click();
    list->setCurrentRow(rowOf(list, oldName()));
    {
        CModalDriver driver;
        driver.expectMessage();
        child<QPushButton>(&dialog, "btnSuperimpositionSettingDelete")->click();
        if (driver.messages().size() != 1)
            return 3;
    }
    list->setCurrentRow(1);
    child<QPushButton>(&dialog, "btnSuperimpositionSettingUp")->click();
    child<QDialogButtonBox>(&dialog, "buttonBox")->button(QDialogButtonBox::Close)->click();
    return dialog.result() == QDialog::Accepted ? 0 : 4;
}

// The child: the Close killed in its held request, or the program's restart
// (KALVORA_KILLED_SUPERIMPOSITION "restart"), which writes the first pass's words.
int runChild(const QString& role)
{
    kprestclient::CHttpClient client;
    client.setBaseUrl(qEnvironmentVariable("KALVORA_KILLED_URL"));
    client.setBearerToken(qEnvironmentVariable("KALVORA_KILLED_TOKEN"));
    kalvora::CCommonstore::getInstance().setAppDataLocation(ktest::environment().root());
    kalvora::CCommonstore::getInstance().setHttpClient(&client);
    // Where the program keeps its unsettled creates (as its start does).
    kpquellarclient::CCreateBase::keepUnsettledIn(COutbox::folder() + QStringLiteral("/creates/unsettled.json"));
    int code = 0;
    if (role == QLatin1String("restart")) {
        COutbox::markUnsentEdits();
        const COutbox::SPass pass = COutbox::instance().sendKeptFromBefore();
        code = ktest::CKilledSave::tell(pass.finished, pass.waiting, pass.refused);
    } else {
        kalvoraInitUifxResources();
        code = runSave();
    }
    kalvora::CCommonstore::getInstance().setHttpClient(nullptr);
    return code;
}

} // namespace

class TestSuperimpositionKilled : public QObject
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

    // The definitions the stand-in holds, in its list's order; false when unread.
    bool stored(QVector<SSuperimpositionInfo>* definitions)
    {
        auto* list = new kpquellarclient::zezedor::CGetSuperimpositionsP2(&m_client);
        QStringList names;
        if (kalvora::CBlockingCall::execute(list, QStringLiteral("CGetSuperimpositionsP2"), 20000, [&](bool ok, int, int) {
                if (ok)
                    for (const auto& entry : list->superimpositions)
                        names << entry.name;
            }) != 0)
            return false;
        for (const QString& name : qAsConst(names)) {
            auto* one = new kpquellarclient::zezedor::CGetSuperimpositions(&m_client);
            one->name = name;
            if (kalvora::CBlockingCall::execute(one, QStringLiteral("CGetSuperimpositions"), 20000, [&](bool ok, int, int) {
                    if (ok)
                        definitions->append(one->superimposition);
                }) != 0)
                return false;
        }
        return true;
    }

    // What the stand-in holds against what the Close changed; empty when it holds every change once.
    // Each row on a clinic of its own, with a definition the user added before.
    bool prepare(const QString& tag)
    {
        qputenv("KALVORA_KILLED_NAME", tag.toUtf8());
        m_killed.setVariable(QStringLiteral("KALVORA_KILLED_NAME"), tag);
        m_killed.setServerData(QStringLiteral("server-") + tag);
        m_killed.setToken(ktest::CKilledSave::EToken::eUser);
        if (!startServer())
            return false;
        SSuperimpositionInfo old;
        old.name = old.label = oldName();
        old.origin = old.pointA = QStringLiteral("S");
        old.pointB = QStringLiteral("N");
        old.userAdded = true;
        auto* create = new kpquellarclient::zezedor::CPostSuperimpositions(&m_client);
        create->setSuperimposition(old);
        return kalvora::CBlockingCall::execute(create, QStringLiteral("CPostSuperimpositions"), 20000,
                                               [](bool, int, int) {})
               == 0;
    }

    QString judge()
    {
        QVector<SSuperimpositionInfo> definitions;
        if (!stored(&definitions))
            return QStringLiteral("the definitions could not be read");
        QStringList names;
        int sn = -1;
        int fh = -1;
        for (const SSuperimpositionInfo& one : qAsConst(definitions)) {
            names << one.name;
            sn = one.name == QLatin1String("SN") ? one.order : sn;
            fh = one.name == QLatin1String("FH") ? one.order : fh;
        }
        QStringList found;
        if (names.count(addedName()) != 1)
            found << QStringLiteral("%1 times %2").arg(names.count(addedName())).arg(addedName());
        if (names.contains(oldName()))
            found << QStringLiteral("%1 still there").arg(oldName());
        if (names.size() != 3)
            found << QStringLiteral("definitions %1").arg(names.join(QLatin1Char(',')));
        // Moved up: Frankfort before S-N, as they traded their orders.
        if (!(fh >= 0 && sn >= 0 && fh < sn))
            found << QStringLiteral("FH at %1, SN at %2").arg(fh).arg(sn);
        return found.join(QStringLiteral("; "));
    }

private slots:
    void initTestCase()
    {
        kalvora::CCommonstore::getInstance().setAppDataLocation(ktest::environment().root());
        kalvora::CCommonstore::getInstance().setHttpClient(&m_client);
    }
    void cleanupTestCase()
    {
        kalvora::CCommonstore::getInstance().setHttpClient(nullptr);
        m_server.stop();
    }

    // The Close killed while the stand-in holds one of its requests (the
    // first renumbering's PUT, or the new definition's POST), carried out
    // after the kill or never; started again, the first pass finishes the
    // Close and names it: the new definition once, its create sent again
    // only where the server never stored it.
    void killedWhileAStepIsHeldFinishedAfterRestart_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("carriedOut");
        QTest::addColumn<int>("postsAfter");
        // The order another workstation gives Frankfort meanwhile; 0 none.
        QTest::addColumn<int>("reorderedThere");
        QTest::newRow("renumbering carried out") << "PUT" << true << 1 << 0;
        QTest::newRow("renumbering never carried out") << "PUT" << false << 1 << 0;
        QTest::newRow("add carried out") << "POST" << true << 0 << 0;
        QTest::newRow("add never carried out") << "POST" << false << 1 << 0;
        QTest::newRow("renumbering never, reordered there") << "PUT" << false << 1 << 7;
    }
    void killedWhileAStepIsHeldFinishedAfterRestart()
    {
        QFETCH(QString, method);
        QFETCH(bool, carriedOut);
        QFETCH(int, postsAfter);
        QFETCH(int, reorderedThere);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(' '), 0, 0)
                            + (carriedOut ? QStringLiteral("A") : QStringLiteral("B"))
                            + (reorderedThere ? QStringLiteral("R") : QString());
        QVERIFY2(prepare(tag), qPrintable(m_killed.errorText()));

        const QString killed = m_killed.killWhileHeld(QStringLiteral("save"), method, kDefinitions, carriedOut);
        QVERIFY2(killed.isEmpty(), qPrintable(killed));

        // Started again on the same folders.
        QVERIFY2(startServer(), qPrintable(m_killed.errorText()));
        if (reorderedThere) {
            auto* read = new kpquellarclient::zezedor::CGetSuperimpositions(&m_client);
            read->name = QStringLiteral("FH");
            SSuperimpositionInfo there;
            QCOMPARE(kalvora::CBlockingCall::execute(read, QStringLiteral("CGetSuperimpositions"), 20000,
                                                     [&](bool, int, int) { there = read->superimposition; }),
                     0);
            there.order = reorderedThere;
            auto* put = new kpquellarclient::zezedor::CPutSuperimpositions(&m_client);
            put->setSuperimposition(there);
            QCOMPARE(kalvora::CBlockingCall::execute(put, QStringLiteral("CPutSuperimpositions"), 20000,
                                                     [](bool, int, int) {}),
                     0);
        }
        const ktest::CKilledSave::SEnd restart = m_killed.run(QStringLiteral("restart"));
        const QByteArray said = restart.said;
        QVERIFY(restart.normal);
        if (reorderedThere) {
            // The rest is stored; Frankfort keeps the other workstation's order
            // and waits, named, until the dialog's next Close asks.
            const QJsonObject told = QJsonDocument::fromJson(said).object();
            const QJsonArray waiting = told.value(QStringLiteral("waiting")).toArray();
            QVERIFY2(restart.exitCode == 10 && told.value(QStringLiteral("finished")).toArray().isEmpty()
                         && waiting.size() == 1
                         && waiting.first().toString().startsWith(QStringLiteral(
                             "Superimposition settings: \"Frankfort at Or\" changed (\"Frankfort at Or\" changed on "
                             "another workstation too")),
                     said.constData());
            QCOMPARE(m_killed.requests(QStringLiteral("POST"), kDefinitions), postsAfter);
            QVERIFY(judge().contains(QStringLiteral("FH at %1").arg(reorderedThere)));
            {
                CSuperimpositionSettingDialog dialog;
                CModalDriver driver;
                QStringList asked;
                driver.expectAnswer(QStringLiteral("Replace with Mine"), &asked);
                dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Close)->click();
                QVERIFY(!driver.pending());
                QCOMPARE(asked.size(), 1);
                QVERIFY(dialog.hasStoredChanges());
            }
            const QString found = judge();
            QVERIFY2(found.isEmpty(), qPrintable(found));
            QVERIFY(COutbox::items(COutbox::eSuperimpositionSettings).isEmpty());
            return;
        }
        QVERIFY2(restart.exitCode == 0, said.constData());
        const QJsonArray finished = QJsonDocument::fromJson(said).object().value(QStringLiteral("finished")).toArray();
        QVERIFY2(finished.size() == 1
                     && finished.first().toString().startsWith(QStringLiteral("Superimposition settings: ")),
                 said.constData());
        QCOMPARE(m_killed.requests(QStringLiteral("POST"), kDefinitions), postsAfter);
        const QString found = judge();
        QVERIFY2(found.isEmpty(), qPrintable(found));
        QVERIFY(COutbox::items(COutbox::eSuperimpositionSettings).isEmpty());
    }

    // The Close killed while its first renumbering was held, never carried
    // out; the restart's user is one the server refuses every change of the
    // definitions (its own 403): the Close ends, told in its words as
    // refused, nothing of it stored after the kill, and the next start sends
    // nothing.
    void refusedAfterRestartEndsTold()
    {
        QVERIFY2(prepare(QStringLiteral("refusedB")), qPrintable(m_killed.errorText()));
        const QString killed = m_killed.killWhileHeld(QStringLiteral("save"), QStringLiteral("PUT"), kDefinitions, false);
        QVERIFY2(killed.isEmpty(), qPrintable(killed));
        QVERIFY2(startServer(), qPrintable(m_killed.errorText()));
        m_killed.setToken(ktest::CKilledSave::EToken::eClient);
        const ktest::CKilledSave::SEnd restart = m_killed.run(QStringLiteral("restart"));
        QVERIFY2(restart.normal && restart.exitCode == 0 && restart.finished().isEmpty()
                     && restart.refused().size() == 1,
                 restart.said.constData());
        QVERIFY2(restart.refused().first().startsWith(
                     QStringLiteral("Superimposition settings: the server refused the change of ")),
                 restart.said.constData());
        QVERIFY(COutbox::items(COutbox::eSuperimpositionSettings).isEmpty());
        // Its steps after the held one are not stored: the definition added is not there.
        QVector<SSuperimpositionInfo> after;
        QVERIFY(stored(&after));
        for (const SSuperimpositionInfo& definition : qAsConst(after))
            QVERIFY2(definition.name != addedName(), qPrintable(definition.name));
        const int writes = m_killed.requests(QStringLiteral("PUT"), kDefinitions)
                           + m_killed.requests(QStringLiteral("POST"), kDefinitions)
                           + m_killed.requests(QStringLiteral("DELETE"), kDefinitions);
        const ktest::CKilledSave::SEnd next = m_killed.run(QStringLiteral("restart"));
        QVERIFY2(next.normal && next.finished().isEmpty() && next.refused().isEmpty(), next.said.constData());
        QCOMPARE(m_killed.requests(QStringLiteral("PUT"), kDefinitions)
                     + m_killed.requests(QStringLiteral("POST"), kDefinitions)
                     + m_killed.requests(QStringLiteral("DELETE"), kDefinitions),
                 writes);
        m_killed.setToken(ktest::CKilledSave::EToken::eUser);
    }
};

int main(int argc, char** argv)
{
    ktest::environment().apply();
    QApplication app(argc, argv);
    const QString role = qEnvironmentVariable(kChildVariable);
    if (!role.isEmpty())
        return runChild(role);
    TestSuperimpositionKilled tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "test_superimpositionkilled.moc"
