// Scenario: the patient list and the chosen patient through Settings, OK,
// on the patient tab and on the practice tab, after a typed search and
// after Recently Viewed, with the Display Limit changed and unchanged.

#include "clinicday.h"
#include "daystore.h"
#include "hub/ccommonstore.h"
#include "patient/cpatientdata.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace clinicday;

namespace {

class TestDayPatientList : public CClinicDay
{
    Q_OBJECT

    QTableWidget* listOn(const QString& tab) const
    {
        return m_tabs->page(tab)->findChild<QTableWidget*>(QStringLiteral("tbvControlPatientList"));
    }
    // The row the list marks as current.
    QString currentRowOn(const QString& tab) const
    {
        QTableWidget* list = listOn(tab);
        return list->currentRow() >= 0 && list->item(list->currentRow(), 0) ? list->item(list->currentRow(), 0)->text()
                                                                            : QString();
    }
    static QString logFile() { return runFolder() + QStringLiteral("/program/log/Logsink.log"); }
    // The program's log lines from byte `from` on that end the patient or choose one.
    static QStringList patientLinesSince(qint64 from)
    {
        QFile log(logFile());
        QStringList out;
        if (!log.open(QIODevice::ReadOnly) || !log.seek(from))
            return out;
        for (const QByteArray& line : log.readAll().split('\n'))
            if (line.contains("setPatientInfo Empty") || line.contains("loadPatientFromServer:")
                || line.contains("Skip inactive plugin"))
                out << QString::fromUtf8(line.mid(line.indexOf("[")));
        return out;
    }
    static QString currentPatient()
    {
        return kalvora::CCommonstore::getInstance().getPatientData()->getPatientInfo().getChartNo();
    }
    // What a tab shows of the list and the patient, once settled.
    QString shownOn(const QString& tab)
    {
        m_tabs->settled(tab);
        auto* empty = m_tabs->page(tab)->findChild<QLabel*>(QStringLiteral("lblNoSearchResults"));
        return QStringLiteral("list %1%2, row %3, header %4")
            .arg(chartNumbersListed(m_tabs->page(tab)).join(QLatin1Char(' ')),
                 empty && empty->isVisible() ? QStringLiteral(" (No search results)") : QString(), currentRowOn(tab),
                 headerOf(tab));
    }
    // The search typed and started on the tab's search panel, or its Recently
    // Viewed, as a user does; then the row of `chartNo` clicked once listed.
    bool listAndChoose(const QString& tab, const QString& search, const QString& chartNo)
    {
        if (!m_tabs->openTab(tab))
            return false;
        QWidget* page = m_tabs->page(tab);
        auto* edit = page->findChild<QLineEdit*>(QStringLiteral("edtControlSearch"));
        auto* button = page->findChild<QPushButton*>(search.isEmpty() ? QStringLiteral("btnControlRecentViewed")
                                                                      : QStringLiteral("btnControlSearch"));
        if (!edit || !button || !QTest::qWaitFor([button] { return button->isEnabled(); }, 5000))
            return false;
        if (!search.isEmpty()) {
            QTest::mouseClick(edit, Qt::LeftButton);
            edit->clear();
            QTest::keyClicks(edit, search);
        }
        QTest::mouseClick(button, Qt::LeftButton);
        m_tabs->settled(tab);
        QTableWidget* list = listOn(tab);
        const QList<QTableWidgetItem*> found = list->findItems(chartNo, Qt::MatchExactly);
        if (found.isEmpty())
            return false;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(found.first()).center());
        if (!apptest::CTabDriver::patientLoaded(chartNo))
            return false;
        m_tabs->settled(tab);
        return currentPatient() == chartNo;
    }

private slots:
    // Rows run in order on one program: the first makes the settings local
    // and sets the limit 20, the next keep it, then 30 and 20 again.
    void patientListKeptAfterSettingsOk_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("limit");
        QTest::newRow("patient tab, search, limit 15 to 20") << "Patient" << "K000" << "20";
        QTest::newRow("patient tab, recently viewed, limit kept") << "Patient" << "" << "20";
        QTest::newRow("practice tab, search, limit kept") << "Practice" << "K000" << "20";
        QTest::newRow("practice tab, recently viewed, limit 20 to 30") << "Practice" << "" << "30";
        QTest::newRow("patient tab, search, limit 30 to 20") << "Patient" << "K000" << "20";
    }
    // K0002 chosen from a list; Settings: Setting Location Local, Display
    // Limit chosen from its pop-up, OK. Both tabs keep the list and the
    // patient, and a changed limit runs the same list again with it.
    void patientListKeptAfterSettingsOk()
    {
        QFETCH(QString, tab);
        QFETCH(QString, search);
        QFETCH(QString, limit);
        const QString other = tab == QLatin1String("Patient") ? QStringLiteral("Practice") : QStringLiteral("Patient");
        const QString chosen = QStringLiteral("K0002");
        QVERIFY(listAndChoose(tab, search, chosen));
        const QString shown = shownOn(tab);
        QVERIFY2(chartNumbersListed(m_tabs->page(tab)).size() >= 2 && currentRowOn(tab) == chosen, qPrintable(shown));

        kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData();
        const int before = settings->getSharingSettingData()->getEnvironment()->getNumberList();
        const qint64 logged = QFileInfo(logFile()).size();
        const int from = requestCount();
        CMessageBoxWatcher answers;
        QString failed = QStringLiteral("the settings dialog did not open");
        QVERIFY(inSettingsDialog([&](QDialog* dialog) {
            failed = chooseSharedValue(dialog, QStringLiteral("wdgSettingTabPatient"),
                                       QStringLiteral("cmbSetPatientDisplayLimit"), limit);
            auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            QAbstractButton* button = buttons->button(failed.isEmpty() ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
            QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
        }));
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QCOMPARE(settings->getSharingSettingData()->getEnvironment()->getNumberList(), limit.toInt());

        QCOMPARE(shownOn(tab), shown);
        QCOMPARE(currentPatient(), chosen);
        QCOMPARE(patientLinesSince(logged), QStringList());
        // The list asked again, once, with the new limit; an unchanged one asks nothing.
        QList<int> asked;
        for (const QJsonObject& entry : requestsSince(from)) {
            const QJsonObject body = entry.value(QStringLiteral("body")).toObject();
            if (body.contains(QStringLiteral("numItems")))
                asked << body.value(QStringLiteral("numItems")).toInt();
        }
        QCOMPARE(asked, before == limit.toInt() ? QList<int>() : QList<int> {limit.toInt()});

        // The other tab shows the same list and patient, and so does this one again.
        const QStringList listed = chartNumbersListed(m_tabs->page(tab));
        QVERIFY(m_tabs->openTab(other));
        m_tabs->settled(other);
        QCOMPARE(chartNumbersListed(m_tabs->page(other)), listed);
        QCOMPARE(headerOf(other), chosen);
        QVERIFY(m_tabs->openTab(tab));
        QCOMPARE(shownOn(tab), shown);
        QCOMPARE(currentPatient(), chosen);
        QCOMPARE(patientLinesSince(logged), QStringList());
    }
};

} // namespace

CLINICDAY_SCENARIOS(TestDayPatientList)
#include "day_patient_list.moc"
