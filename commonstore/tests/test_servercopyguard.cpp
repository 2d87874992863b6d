// The guard of a file the user edits on the server, against the imaging
// server stand-in: the base recorded when the edit was opened compared with
// what the server holds at the save (the same copy, another one, none, this
// workstation's own from a send whose answer was lost), and the question
// the user is asked, per kind of what was edited.
#include "standinclinic.h"

#include "tag/ctagfilemanager.h"
#include "transfer/cfiletransferhelper.h"
#include "transfer/cservercopyguard.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

using namespace kalvora;

namespace {
// The three contents differ from one another, so a copy on the server can match the recorded base,
// match this workstation's own file, or match neither. If two were equal, rows of serverCopy_data
// would no longer tell those cases apart.
const QByteArray kRead = QByteArrayLiteral("<tag>as read here</tag>");
const QByteArray kOther = QByteArrayLiteral("<tag>stored on another workstation</tag>");
const QByteArray kOwn = QByteArrayLiteral("<tag>sent from here, answer lost</tag>");
} // namespace

class TestServerCopyGuard : public QObject
{
    Q_OBJECT

    rstest::CStandinClinic m_clinic;
    QTemporaryDir m_files;

    // Returns the full path, or an empty string when the file cannot be opened or the write comes
    // up short, so callers test for an empty path. Writing a name again replaces its content. The
    // local QFile closes on return, so the bytes are flushed before the caller uses the path.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_files.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return QString();
        return path;
    }

    // The stand-in holds `bytes` as the tag file `name`.
    bool serverHolds(const QString& name, const QByteArray& bytes)
    {
        // The prefix keeps the file to upload apart from the "own-" file that serverCopy writes
        // for the same name: its sixth row has both upload-guard_6.kavrtag and own-guard_6.kavrtag
        // in the folder.
        const QString path = writeFile(QStringLiteral("upload-") + name, bytes);
        // An empty path stops here without an upload. The transfer reports success as 0, hence the
        // comparison to turn it into a bool.
        return !path.isEmpty()
               && CFileTransferHelper::uploadPatientFile(&m_clinic.client, CTagFileManager::kTagFileType, QString(),
                                                         path, name, nullptr)
                      == 0;
    }

    // Builds the download step that the guard runs itself, in a folder the guard passes in. The
    // name is copied into the callable, but the client is held as a bare pointer and must outlive
    // it. Passing the client in lets serverAway use one that reaches no server.
    static CServerCopyGuard::FFetch fetchWith(kprestclient::CHttpClient* client, const QString& name)
    {
        return [client, name](const QString& folder, kprestclient::CReadState* read) {
            return CFileTransferHelper::downloadPatientFileFromServer(client, CTagFileManager::kTagFileType, name,
                                                                      folder, read);
        };
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_files.isValid());
        // The server has to run before the clinic is attached. A failure here ends initTestCase,
        // and Qt Test then runs none of the test functions.
        QVERIFY2(m_clinic.start(), qPrintable(m_clinic.server.errorText()));
        m_clinic.attach();
    }
    void cleanupTestCase() { m_clinic.detach(); }

    // A base recorded from a copy read into memory and from the same copy
    // in a file is one base.
    void baseOneWay()
    {
        const QString path = writeFile(QStringLiteral("read.kavrtag"), kRead);
        QVERIFY(!path.isEmpty());
        QCOMPARE(CServerCopyGuard::baseOfFile(path), CServerCopyGuard::baseOf(kRead));
        QVERIFY(CServerCopyGuard::baseOf(kRead) != CServerCopyGuard::baseOf(kOther));
        // An empty file on the server is not the same as no file there, so the two need different
        // bases.
        QVERIFY(CServerCopyGuard::baseOf(QByteArray()) != CServerCopyGuard::absentBase());
        // A file that cannot be read gives an empty base, the same value serverCopy records for
        // "unknown".
        QVERIFY(CServerCopyGuard::baseOfFile(m_files.filePath(QStringLiteral("none"))).isEmpty());
    }

    void serverCopy_data()
    {
        QTest::addColumn<QString>("base");     // "read", "absent", "unknown"
        QTest::addColumn<QByteArray>("server"); // null: the server has none
        QTest::addColumn<QByteArray>("own");    // null: no own file given
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("taken");

        QTest::newRow("read, server holds it") << "read" << kRead << QByteArray() << false << false;
        QTest::newRow("read, stored elsewhere since") << "read" << kOther << QByteArray() << true << false;
        // With no copy on the server there is no other workstation's work to replace, so nothing
        // counts as changed although a base was read.
        QTest::newRow("read, none on the server") << "read" << QByteArray() << QByteArray() << false << false;
        QTest::newRow("absent, stored elsewhere since") << "absent" << kOther << QByteArray() << true << false;
        QTest::newRow("absent, still none") << "absent" << QByteArray() << QByteArray() << false << false;
        // The server's copy differs from the base but equals the own file: an earlier send did
        // arrive. It is reported as taken and not as changed, so the user is not asked about their
        // own work.
        QTest::newRow("read, own copy taken") << "read" << kOwn << kOwn << false << true;
        QTest::newRow("absent, own copy taken") << "absent" << kOwn << kOwn << false << true;
        // Giving an own file does not hide a real change: kOther matches neither the base nor
        // kOwn, so it is still reported as changed.
        QTest::newRow("read, other's beside own") << "read" << kOther << kOwn << true << false;
        // Without a base there is nothing to compare with, so even a differing copy is not called
        // changed.
        QTest::newRow("unknown base") << "unknown" << kOther << QByteArray() << false << false;
    }
    void serverCopy()
    {
        QFETCH(QString, base);
        QFETCH(QByteArray, server);
        QFETCH(QByteArray, own);
        QFETCH(bool, changed);
        QFETCH(bool, taken);

        // The counter lives across rows and gives each its own name, guard_1.kavrtag,
        // guard_2.kavrtag and so on. With a shared name, the third row, which expects nothing on
        // the server, would find the copy uploaded by the second.
        static int row = 0;
        const QString name = QStringLiteral("guard_%1.kavrtag").arg(++row);
        if (!server.isNull())
            QVERIFY(serverHolds(name, server));
        // Any word other than "read" and "absent" ends up as the empty base, which stands for
        // unknown.
        const QByteArray recorded = base == QLatin1String("read")     ? CServerCopyGuard::baseOf(kRead)
                                    : base == QLatin1String("absent") ? CServerCopyGuard::absentBase()
                                                                      : QByteArray();
        const QString ownFile = own.isNull() ? QString() : writeFile(QStringLiteral("own-") + name, own);

        // Both results start as the opposite of what is expected, so the check must write them. In
        // the first row both start true and must come back false; a call that left them alone
        // would fail.
        bool isChanged = !changed;
        bool isTaken = !taken;
        // The result must be 0 in every row, also where the server holds no file: a missing copy
        // is an answer, not a failure.
        QCOMPARE(CServerCopyGuard::checkServerCopy(name, recorded, fetchWith(&m_clinic.client, name), &isChanged,
                                                   ownFile, &isTaken),
                 0);
        QCOMPARE(isChanged, changed);
        QCOMPARE(isTaken, taken);
    }

    // A server that does not answer is no answer: its failure, nothing said changed.
    void serverAway()
    {
        const QString name = QStringLiteral("guard_away.kavrtag");
        // The reachable server holds a differing copy, which would count as changed if it were
        // read. The false expected below can thus only come from the failed fetch.
        QVERIFY(serverHolds(name, kOther));
        kprestclient::CHttpClient away;
        QTcpServer closed;
        // Listening without a port lets the system pick a free one. The port must be read before
        // close(), since a closed server reports 0; afterwards nothing listens there and the
        // connection is refused.
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        away.setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
        closed.close();
        // Starts true so that the failing path has to clear it.
        bool changed = true;
        QVERIFY(CServerCopyGuard::checkServerCopy(name, CServerCopyGuard::baseOf(kRead), fetchWith(&away, name),
                                                  &changed)
                != 0);
        QVERIFY(!changed);
    }

    void question_data()
    {
        // The kind travels as a plain int, which needs no metatype registration, and question()
        // casts it back.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("keep");

        // Both values go into one arg() call, which replaces all markers in a single pass. Chained
        // calls would also replace a marker inside the name: "layout 50%2" would become "layout
        // 50layout".
        const auto asked = [](const QString& what, const QString& word) {
            return QStringLiteral("The %1 was saved on another workstation after it was opened here.\nKeep the other "
                                  "workstation's %2 and show it here, or replace it with the %2 shown here?")
                .arg(what, word);
        };
        QTest::newRow("tracing") << int(CServerCopyGuard::eTracing) << "20240201_0001.dcm"
                                 << asked("tracing of 20240201_0001.dcm", "tracing") << "Keep the Other Tracing";
        QTest::newRow("chart") << int(CServerCopyGuard::eChart) << "" << asked("chart", "chart")
                               << "Keep the Other Chart";
        QTest::newRow("layout") << int(CServerCopyGuard::eLayout) << "Two up" << asked("layout Two up", "layout")
                                << "Keep the Other Layout";
        QTest::newRow("analysis") << int(CServerCopyGuard::eAnalysis) << "Steiner"
                                  << asked("analysis Steiner", "analysis") << "Keep the Other Analysis";
        QTest::newRow("landmark") << int(CServerCopyGuard::eLandmark) << "Sella" << asked("landmark Sella", "landmark")
                                  << "Keep the Other Landmark";
        QTest::newRow("standard data") << int(CServerCopyGuard::eStandardData) << "SNA"
                                       << asked("standard data of SNA", "standard data")
                                       << "Keep the Other Standard Data";
        // Here the name stands in quotes, and the second part of the question uses the short word
        // "setting" instead of the full kind.
        QTest::newRow("superimposition setting")
            << int(CServerCopyGuard::eSuperimpositionSetting) << "S-N at S"
            << asked("superimposition setting \"S-N at S\"", "setting") << "Keep the Other Setting";
        // Merged, not replaced: the question says what stays of the other's.
        QTest::newRow("shared settings")
            << int(CServerCopyGuard::eSharedSettings) << ""
            << QStringLiteral("Some shared settings were changed both here and on another workstation since they "
                              "were read here.\n\"Replace with Mine\" keeps this workstation's values of those "
                              "settings, \"Keep the Other Settings\" the other workstation's. Either way every other "
                              "value the other workstation stored stays.")
            << "Keep the Other Settings";
        QTest::newRow("treatment categories")
            << int(CServerCopyGuard::eTreatmentCategories) << ""
            << QStringLiteral("Some treatment categories were changed both here and on another workstation since "
                              "they were read here.\n\"Replace with Mine\" keeps this workstation's version of those "
                              "categories, \"Keep the Other Categories\" the other workstation's. Either way every "
                              "other change the other workstation stored stays.")
            << "Keep the Other Categories";
        // A record merged field by field: the question names the fields both changed.
        const auto byField = [](const char* what, const char* fields, const char* keep) {
            // For these kinds the name column carries the list of fields, not the name of a
            // record, and it appears in the text as given. The keep label is quoted inside the
            // question, so it must match what keepAnswer returns.
            return QStringLiteral("This %1 was changed on another workstation since it was shown here, in fields "
                                  "changed here too: %2.\n\"Replace with Mine\" keeps this workstation's values of "
                                  "those fields, \"%3\" the other workstation's. Either way every other change of "
                                  "both workstations stays.")
                .arg(QLatin1String(what), QLatin1String(fields), QLatin1String(keep));
        };
        QTest::newRow("schedule") << int(CServerCopyGuard::eSchedule) << "description"
                                  << byField("schedule", "description", "Keep the Other Schedule")
                                  << "Keep the Other Schedule";
        QTest::newRow("recordset") << int(CServerCopyGuard::eRecordset) << "classification, description"
                                   << byField("recordset", "classification, description", "Keep the Other Recordset")
                                   << "Keep the Other Recordset";
        QTest::newRow("patient") << int(CServerCopyGuard::ePatient) << "phone"
                                 << byField("patient", "phone", "Keep the Other Patient") << "Keep the Other Patient";
        // A name that looks like a placeholder is shown as it is.
        QTest::newRow("name with %2") << int(CServerCopyGuard::eLayout) << "50%2"
                                      << asked("layout 50%2", "layout") << "Keep the Other Layout";
    }
    void question()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(QString, question);
        QFETCH(QString, keep);
        QCOMPARE(CServerCopyGuard::question(CServerCopyGuard::EKind(kind), name), question);
        QCOMPARE(CServerCopyGuard::keepAnswer(CServerCopyGuard::EKind(kind)), keep);
    }
    // The store asks through the dialog the widget layer installs: none here
    // (no application of widgets), so nothing asks and the other copy is
    // kept; the first dialog installed gets the question and its answer
    // holds; a later one does not replace it.
    void askThroughInstalledDialog()
    {
        // Must come before the first installAsk, because an installed dialog cannot be taken out
        // again by a later one.
        QVERIFY(!CServerCopyGuard::askReplace(nullptr, CServerCopyGuard::eLayout, QStringLiteral("Front")));
        // Static: the dialog stays installed for the rest of the process.
        static QStringList asked;
        CServerCopyGuard::installAsk([](QWidget* parent, const QString& question, const QString& keep) {
            // The third entry records whether the parent was null, as "1" or "0".
            asked << question << keep << QString::number(parent == nullptr);
            return true;
        });
        // This one answers false and records nothing. Had it replaced the first, askReplace would
        // return false and the list would stay empty.
        CServerCopyGuard::installAsk([](QWidget*, const QString&, const QString&) { return false; });
        QVERIFY(CServerCopyGuard::askReplace(nullptr, CServerCopyGuard::eLayout, QStringLiteral("Front")));
        // Exactly three entries also show that the dialog was asked once.
        QCOMPARE(asked, QStringList({CServerCopyGuard::question(CServerCopyGuard::eLayout, QStringLiteral("Front")),
                                     CServerCopyGuard::keepAnswer(CServerCopyGuard::eLayout), QStringLiteral("1")}));
    }
};

KALVORA_TEST_GUILESS_MAIN(TestServerCopyGuard)
#include "test_servercopyguard.moc"
