// Scenarios: a patient switch while the server fails one of its reads, and
// while it answers every request late.

#include "clinicday.h"
#include "cpatientinformationwidget.h"
#include "cuifxtabpage.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "patient/cpatientdata.h"

#include <QLabel>
#include <QTableWidget>
#include <QtTest>

using namespace clinicday;

namespace {

class TestDayPatientFaults : public CClinicDay
{
    Q_OBJECT

    // The row the list marks as current.
    QString currentRow() const
    {
        QTableWidget* list = patientList();
        return list->currentRow() >= 0 ? list->item(list->currentRow(), 0)->text() : QString();
    }
    bool clickRow(const QString& chartNo)
    {
        QTableWidget* list = patientList();
        const QList<QTableWidgetItem*> found = list->findItems(chartNo, Qt::MatchExactly);
        if (found.isEmpty())
            return false;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(found.first()).center());
        return true;
    }
    // What the switch left current: the patient, its recordsets and how many.
    static QString current()
    {
        kalvora::CCommonstore& hub = kalvora::CCommonstore::getInstance();
        return QStringLiteral("%1 %2 %3")
            .arg(hub.getPatientData()->getPatientInfo().getChartNo(), hub.getRecordsetData()->getChartNo())
            .arg(hub.getRecordsetData()->getRecordsets().size());
    }
    // The server notice when it shows.
    QString noticeShown() const
    {
        auto* notice = m_window->findChild<QWidget*>(QStringLiteral("CKalvoraServerCheckDlg"));
        auto* text = notice ? notice->findChild<QLabel*>(QStringLiteral("lblMsg")) : nullptr;
        return text && notice->isVisible() ? text->text() : QString();
    }

private slots:
    // K0001 open; one read of the switch to K0002 fails once, or answers
    // what cannot be read: the switch fails as a whole (K0001 stays in the
    // header, the list and the hub, the user is told which read failed), and
    // a click on the row again, once the read answers, loads K0002 with its six visits.
    void patientSwitchWithOneReadFailing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("hostile"); // a --hostile-reply kind, else the read fails once with 500
        QTest::addColumn<QString>("reason");
        const QString recordsets = QStringLiteral("The recordsets could not be read from the server.");
        QTest::newRow("recordsets") << "/api/v1/zezedor/recordsets/chartno/K0002" << QString() << recordsets;
        QTest::newRow("recordsets empty") << "/api/v1/zezedor/recordsets/chartno/K0002" << "empty-body" << recordsets;
        QTest::newRow("recordsets without their list")
            << "/api/v1/zezedor/recordsets/chartno/K0002" << "empty-object" << recordsets;
        QTest::newRow("patient") << "/api/v1/x9ds/patientsbychartnor2/chartno/K0002" << QString()
                                 << "The patient's record could not be read from the server.";
        QTest::newRow("images of a visit")
            << "/api/v1/zezedor/recordsetimages/chartno/K0002/createddate/2024-09-10/seqno/1" << QString()
            << "The images of the recordsets could not be read from the server.";
    }
    void patientSwitchWithOneReadFailing()
    {
        QFETCH(QString, path);
        QFETCH(QString, hostile);
        QFETCH(QString, reason);
        QVERIFY(m_tabs->choosePatient(QStringLiteral("K0001"), QStringLiteral("K000")));
        m_tabs->settled(QStringLiteral("Patient"));
        const QString before = current();
        QVERIFY2(before.startsWith(QLatin1String("K0001 K0001 ")), qPrintable(before));
        QVERIFY(stopServer());
        QVERIFY(startServer(hostile.isEmpty() ? QStringList {QStringLiteral("--fail-request"), QStringLiteral("GET"), path,
                                                             QStringLiteral("1"), QStringLiteral("500")}
                                              : QStringList {QStringLiteral("--hostile-reply"), hostile,
                                                             QStringLiteral("GET"), path + QLatin1Char('$')}));
        const int from = requestCount();
        CMessageBoxWatcher answers;
        QVERIFY(clickRow(QStringLiteral("K0002")));
        QTRY_VERIFY_WITH_TIMEOUT(!answers.texts.isEmpty(), 60000);
        QCOMPARE(answers.texts, QStringList {QStringLiteral("Failed to load the patient K0002.\n") + reason});
        bool asked = false;
        for (const QJsonObject& request : requestsSince(from))
            asked = asked || request.value(QStringLiteral("path")).toString() == path;
        QVERIFY2(asked, qPrintable(path));
        QCOMPARE(current(), before);
        QCOMPARE(headerOf(QStringLiteral("Patient")), QStringLiteral("K0001"));
        QTRY_COMPARE(currentRow(), QStringLiteral("K0001"));

        if (!hostile.isEmpty()) {
            QVERIFY(stopServer());
            QVERIFY(startServer());
        }
        QVERIFY(clickRow(QStringLiteral("K0002")));
        QVERIFY(apptest::CTabDriver::patientLoaded(QStringLiteral("K0002"), 60000));
        QCOMPARE(current(), QStringLiteral("K0002 K0002 6"));
        QTRY_COMPARE(headerOf(QStringLiteral("Patient")), QStringLiteral("K0002"));
        QCOMPARE(answers.texts.size(), 1);
    }

    // A server that answers every request 5 s late: while the user waits for
    // the switch to K0002 its reads go out together, the appointments are
    // asked once, and the notice says the server is slow; the switch ends on K0002.
    void patientSwitchOnVerySlowServer()
    {
        QVERIFY(m_tabs->choosePatient(QStringLiteral("K0001"), QStringLiteral("K000")));
        m_tabs->settled(QStringLiteral("Patient"));
        QVERIFY(stopServer());
        QVERIFY(startServer({QStringLiteral("--reply-delay"), QStringLiteral("5")}));
        const int from = requestCount();
        QString noticeWhileWaiting;
        int waitedUpTo = -1; // the log's length once the user no longer waits
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            const QCursor* cursor = QGuiApplication::overrideCursor();
            const bool waiting = cursor && cursor->shape() == Qt::WaitCursor;
            if (waiting && noticeWhileWaiting.isEmpty())
                noticeWhileWaiting = noticeShown();
            if (waiting)
                waitedUpTo = -1;
            else if (waitedUpTo < 0)
                waitedUpTo = requestCount();
        });
        watch.start(50);
        QVERIFY(clickRow(QStringLiteral("K0002")));
        QVERIFY(apptest::CTabDriver::patientLoaded(QStringLiteral("K0002"), 300000));
        QTRY_VERIFY_WITH_TIMEOUT(!QGuiApplication::overrideCursor() && waitedUpTo >= 0, 300000);
        watch.stop();
        QCOMPARE(current(), QStringLiteral("K0002 K0002 6"));
        QTRY_COMPARE(headerOf(QStringLiteral("Patient")), QStringLiteral("K0002"));

        // The reads that make up the switch: the patient's record, its
        // recordsets, their images and simulation entries, the appointments.
        static const char* const reads[] = {"/api/v1/x9ds/patientsbychartnor2/", "/api/v1/zezedor/recordsets/",
                                            "/api/v1/zezedor/recordsetimages/", "/api/v1/zezedor/vtostodata/",
                                            "/api/v1/zezedor/schedulesr3/"};
        int schedules = 0;
        int together = 0;
        int recordsetReads = 0; // the image lists and simulation entries in flight at once
        QStringList sent;
        // What was asked while the user waited.
        for (const QJsonObject& request : requestsSince(from).mid(0, waitedUpTo - from)) {
            const QString path = request.value(QStringLiteral("path")).toString();
            const int inFlight = request.value(QStringLiteral("inFlight")).toInt();
            sent << QStringLiteral("%1 %2 %3").arg(inFlight).arg(request.value(QStringLiteral("method")).toString(), path);
            if (path.startsWith(QLatin1String("/api/v1/zezedor/schedulesr3/")))
                ++schedules;
            for (const char* read : reads)
                if (path.startsWith(QLatin1String(read)))
                    together = qMax(together, inFlight);
            if (path.startsWith(QLatin1String("/api/v1/zezedor/recordsetimages/"))
                || path.startsWith(QLatin1String("/api/v1/zezedor/vtostodata/")))
                recordsetReads = qMax(recordsetReads, inFlight);
        }
        const QString log = QStringLiteral("in flight, method, path:\n") + sent.join(QLatin1Char('\n'));
        qInfo().noquote() << log;
        QVERIFY2(schedules == 1, qPrintable(QString::number(schedules)));
        // More than one round of the old one-by-one reads could have in flight.
        QVERIFY2(together >= 4, qPrintable(QString::number(together)));
        // The 6 recordsets' image lists and simulation entries all at once:
        // the entries go on connections of their own, beside the image lists.
        QVERIFY2(recordsetReads >= 12, qPrintable(QString::number(recordsetReads)));
        QVERIFY2(noticeWhileWaiting.contains(QStringLiteral("responding slowly")), qPrintable(noticeWhileWaiting));
    }
};

} // namespace

CLINICDAY_SCENARIOS(TestDayPatientFaults)

#include "day_patient_faults.moc"
