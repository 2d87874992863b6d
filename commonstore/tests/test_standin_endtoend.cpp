// The shared data objects against the imaging server stand-in: each change is
// checked in a second read through fresh objects.
#include "analysis/canalysisdata.h"
#include "chttpclient.h"
#include "cimagingserverstandin.h"
#include "ctestenvironment.h"
#include "data/recordset/crecordsetlist.h"
#include "hub/ccommonstore.h"
#include "patient/cpatientdata.h"
#include "transfer/cfiletransferhelper.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

using namespace kalvora;

class TestStandinEndToEnd : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_server;
    kprestclient::CHttpClient m_client;

    // Writes the description only on a match and leaves the caller's string as it was on a miss,
    // so the result has to be checked before the text is used.
    static bool hasRecordset(const QVector<CRecordset>& list, const SRecordsetKey& key, QString* description = nullptr)
    {
        for (const CRecordset& r : list) {
            if (r.getRecordsetKey() == key) {
                if (description)
                    *description = r.getDescription();
                return true;
            }
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        // The server has to run before it is asked for a token or its address. A failing QVERIFY
        // returns from the function at once, so a client without a token is not registered with
        // the store.
        QVERIFY2(m_server.start(ktest::environment().root() + QStringLiteral("/server")), qPrintable(m_server.errorText()));
        const QString token = m_server.requestClientToken();
        QVERIFY(!token.isEmpty());
        m_client.setBaseUrl(m_server.baseUrl());
        m_client.setBearerToken(token);
        CCommonstore::getInstance().setHttpClient(&m_client);
    }

    void cleanupTestCase()
    {
        // The store holds a pointer to a member of this object, so it is cleared before the server
        // behind that client goes away.
        CCommonstore::getInstance().setHttpClient(nullptr);
        m_server.stop();
    }

    void patientLifeCycle()
    {
        CPatientData patients(&m_client);
        QCOMPARE(patients.loadPatientFromServer(QStringLiteral("K0001")), 0);
        QCOMPARE(patients.getPatientInfo().getFirstName(), QStringLiteral("Jane"));

        CPatientInfo added;
        // The slash, the space and the non-ASCII letter would each need escaping in a URL. The
        // same chart number is used to add, load, update and remove, so each of those requests has
        // to carry it unharmed.
        added.setChartNo(QStringLiteral("E2E/1 ü"));
        added.setFirstName(QStringLiteral("Ana"));
        added.setLastName(QStringLiteral("Lima"));
        added.setGender(QStringLiteral("F"));
        added.setDateOfBirth(QDate(2011, 4, 2));
        QCOMPARE(patients.addPatientToServer(added), 0);

        CPatientData reader(&m_client);
        QCOMPARE(reader.loadPatientFromServer(added.getChartNo()), 0);
        QCOMPARE(reader.getPatientInfo().getLastName(), QStringLiteral("Lima"));
        QCOMPARE(reader.getPatientInfo().getDateOfBirth(), QDate(2011, 4, 2));

        // Starts from the record as it was read, so the update differs from the stored patient in
        // the first name alone.
        CPatientInfo changed = reader.getPatientInfo();
        changed.setFirstName(QStringLiteral("Ana Sofia"));
        QCOMPARE(patients.updatePatientOnServer(added.getChartNo(), changed), 0);
        CPatientData again(&m_client);
        QCOMPARE(again.loadPatientFromServer(added.getChartNo()), 0);
        QCOMPARE(again.getPatientInfo().getFirstName(), QStringLiteral("Ana Sofia"));

        QCOMPARE(patients.removePatientOnServer(added.getChartNo()), 0);
        CPatientData gone(&m_client);
        // A chart that no longer exists gives -1 and leaves the object in eNotLoaded, not loaded
        // with empty fields.
        QCOMPARE(gone.loadPatientFromServer(added.getChartNo()), -1);
        QCOMPARE(gone.getState(), AData::eNotLoaded);
    }

    void recordsetLifeCycle()
    {
        CRecordsetList list(&m_client);
        list.setChartNo(QStringLiteral("K0001"));
        QCOMPARE(list.loadDataFromServer(), 0);
        // The later counts are relative to this one: before + 1 after the add and before again
        // after the removal. The test so depends on at least one existing recordset, not on an
        // exact number.
        const int before = list.getRecordsets().size();
        QVERIFY(before >= 1);

        CRecordset visit;
        // The number is sent as 0. The check for a number above 0 further down would fail if this
        // key simply came back unchanged.
        visit.setRecordsetKey(SRecordsetKey {QDate(2025, 1, 15), 0});
        visit.setStage(QStringLiteral("Progress"));
        visit.setDescription(QStringLiteral("Bracket check"));
        QCOMPARE(list.addRecordsetToServer(visit), 0);
        // The new entry carries the number the server assigned.
        SRecordsetKey key;
        // The assigned key is not known yet, so the entry is found by its description, which must
        // not occur in another recordset of this chart.
        for (const CRecordset& r : list.getRecordsets())
            if (r.getDescription() == QLatin1String("Bracket check"))
                key = r.getRecordsetKey();
        QVERIFY(key.number > 0);

        CRecordsetList reader(&m_client);
        reader.setChartNo(QStringLiteral("K0001"));
        QCOMPARE(reader.loadDataFromServer(), 0);
        QCOMPARE(reader.getRecordsets().size(), before + 1);
        QVERIFY(hasRecordset(reader.getRecordsets(), key));

        CRecordset edited = reader.getRecordset(key);
        edited.setDescription(QStringLiteral("Bracket check, wire changed"));
        QCOMPARE(list.updateRecordsetOnServer(key, edited), 0);
        CRecordsetList again(&m_client);
        again.setChartNo(QStringLiteral("K0001"));
        QCOMPARE(again.loadDataFromServer(), 0);
        QString description;
        QVERIFY(hasRecordset(again.getRecordsets(), key, &description));
        QCOMPARE(description, QStringLiteral("Bracket check, wire changed"));

        QCOMPARE(list.removeRecordsetOnServer(key), 0);
        CRecordsetList after(&m_client);
        after.setChartNo(QStringLiteral("K0001"));
        QCOMPARE(after.loadDataFromServer(), 0);
        // The missing key and the restored count together show that this recordset went and no
        // other one did.
        QVERIFY(!hasRecordset(after.getRecordsets(), key));
        QCOMPARE(after.getRecordsets().size(), before);
    }

    void fileUploadAndDownload()
    {
        const QString folder = ktest::environment().root() + QStringLiteral("/files");
        QDir().mkpath(folder + QStringLiteral("/in"));
        const QString local = folder + QStringLiteral("/in/notes.pdf");
        QByteArray content("%PDF-1.4 consultation notes\n");
        // Makes the file 4028 bytes long, 28 for the header line and 4000 of filler. It is written
        // without the Text flag, so the newline is not translated and the later comparison can be
        // byte for byte.
        content.append(QByteArray(4000, 'x'));
        QFile f(local);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();

        QString stored;
        // The name the file is stored under comes back through the last argument. The download
        // asks for that name and saves under it, so nothing below relies on it still being
        // notes.pdf.
        QCOMPARE(CFileTransferHelper::uploadPatientFile(&m_client, 3, QStringLiteral("K0001"), local,
                                                        QStringLiteral("notes.pdf"), &stored), 0);
        QVERIFY(!stored.isEmpty());
        const QString out = folder + QStringLiteral("/out");
        QDir().mkpath(out);
        QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(&m_client, 3, stored, out), 0);
        QFile back(out + QLatin1Char('/') + stored);
        QVERIFY(back.open(QIODevice::ReadOnly));
        QCOMPARE(back.readAll(), content);

        // A name from outside that would leave the folder is refused before anything is sent.
        QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(&m_client, 3, QStringLiteral("../escape"), out), -6009);
    }

    void analysisDefinitionsLoad()
    {
        CAnalysisData registry(&m_client);
        CCommonstore::getInstance().setAnalysisData(&registry);
        QSignalSpy loaded(&registry, &AData::signalNotify);
        registry.clear();
        QCOMPARE(registry.loadAllAnalysisDataFromServer(false), 0);
        QCOMPARE(registry.getState(), AData::eLoaded);
        QStringList names;
        for (const CAnalysis* analysis : registry.getAnalysesByModality(QStringLiteral("Cephalo_Lateral")))
            names << analysis->getName();
        // Asks for two names instead of comparing the whole list, so further analyses may be
        // served. On failure the message lists the names that did arrive.
        QVERIFY2(names.contains(QStringLiteral("Steiner")) && names.contains(QStringLiteral("Downs")),
                 qPrintable(names.join(',')));
        const QStringList landmarks = registry.getLandmarkNames(QStringLiteral("Cephalo_Lateral"));
        for (const char* name : {"S", "N", "A-Point", "B-Point", "Go", "Me", "Pogonion"})
            QVERIFY2(landmarks.contains(QLatin1String(name)), name);
        CCommonstore::getInstance().setAnalysisData(nullptr);
    }
};

KALVORA_TEST_GUILESS_MAIN(TestStandinEndToEnd)
#include "test_standin_endtoend.moc"
