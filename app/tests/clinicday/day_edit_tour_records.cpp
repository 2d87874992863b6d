// Scenario: the edit tour's records — edits of a patient's data, charts,
// appointments, settings and layouts, each judged by exactly what it stored,
// then shown again after a restart.

#include "edittour.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace clinicday;

namespace {

const QString kAddress = QStringLiteral("12 Harbour Road");

// The patient information dialog of the patient shown, by Edit Patient; `work` fills it, then OK.
QString inPatientDialog(CEditTour& tour, const std::function<bool(QWidget*)>& work)
{
    bool done = false;
    tour.modals().expect([&](QWidget* dialog) {
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        if (dialog->objectName() != QLatin1String("CPatientInformationDialog") || !buttons || !work(dialog))
            return false;
        tour.confirming();
        buttons->button(QDialogButtonBox::Ok)->click();
        done = true;
        return true;
    });
    if (!tour.clickTool(QStringLiteral("Edit Patient")))
        return QStringLiteral("no Edit Patient tool");
    if (!QTest::qWaitFor([&] { return !tour.modals().pending(); }, 20000))
        return QStringLiteral("the patient dialog did not open or could not be filled");
    return done ? QString() : QStringLiteral("the patient dialog was not accepted");
}

QList<SEditRow> recordRows()
{
    QList<SEditRow> rows;

    // A patient's address: only that field of the patient's row (and its modification time).
    rows << SEditRow {
        QStringLiteral("patient address"),
        [](CEditTour& tour) -> QString {
            if (!tour.tabs().choosePatient(QStringLiteral("K0001")))
                return QStringLiteral("K0001 not found");
            tour.tabs().settled(QStringLiteral("Patient"));
            return inPatientDialog(tour, [](QWidget* dialog) {
                auto* address = dialog->findChild<QLineEdit*>(QStringLiteral("edtPatientInfoAddress"));
                if (!address || !address->isVisible())
                    return false;
                address->selectAll();
                QTest::keyClicks(address, kAddress);
                return true;
            });
        },
        {QStringLiteral("^PUT /api/v1/x9ds/patients")},
        {QStringLiteral("^db/patients/K0001 info.strAddress: \"\" -> \"12 Harbour Road\"$")},
        {QStringLiteral("^db/patients/K0001 updated: ")},
        {},
        [](CEditTour& tour) -> QString {
            if (!tour.tabs().choosePatient(QStringLiteral("K0001")))
                return QStringLiteral("K0001 not found");
            tour.tabs().settled(QStringLiteral("Patient"));
            QString shown;
            bool read = false;
            tour.modals().expect([&](QWidget* dialog) {
                auto* address = dialog->findChild<QLineEdit*>(QStringLiteral("edtPatientInfoAddress"));
                if (dialog->objectName() != QLatin1String("CPatientInformationDialog") || !address || !address->isVisible())
                    return false;
                shown = address->text();
                read = true;
                qobject_cast<QDialog*>(dialog)->reject();
                return true;
            });
            if (!tour.clickTool(QStringLiteral("Edit Patient")) || !QTest::qWaitFor([&] { return read; }, 20000))
                return QStringLiteral("the patient dialog did not open");
            return shown == kAddress ? QString() : QStringLiteral("the address shows \"%1\"").arg(shown);
        },
    };

    return rows;
}

class TestEditTourRecords : public CEditTour
{
    Q_OBJECT

private slots:
    void recordsEditTour() { runTour(QStringLiteral("records"), recordRows()); }
    void recordsEditTourRestarted() { runRestarted(QStringLiteral("records"), recordRows()); }
};

} // namespace

CLINICDAY_SCENARIOS(TestEditTourRecords)
#include "day_edit_tour_records.moc"
