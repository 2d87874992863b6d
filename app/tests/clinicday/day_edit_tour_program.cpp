// Scenario: the edit tour's program rows — an analysis chart exported, the
// settings made local and one of them changed, a layout designed and saved;
// each judged by exactly what it stored, then shown again after a restart.

#include "edittour.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QtTest>

using namespace clinicday;

namespace {

const QString kLayoutName = QStringLiteral("Tour 2x2");
const QString kLayoutFile = QStringLiteral("Tour 2x2.lay");
const QString kLocalFile = QStringLiteral("setting/KalvoraLocalSetting\\.xml ");
const QString kSharingFile = QStringLiteral("setting/KalvoraSharingSetting\\.xml ");
const QString kServedSharingFile = QStringLiteral("^files/SET/KalvoraSharingSetting\\.xml ");

QString chartFolder()
{
    return runFolder() + QStringLiteral("/home/tour charts");
}

// Main menu, Settings; `work` edits the open dialog and says what it could not
// do; then OK (after tour.confirming()) when it could, else Cancel.
QString settingsEdited(CEditTour& tour, const std::function<QString(QDialog*)>& work)
{
    QString failed = QStringLiteral("the settings dialog did not open");
    const bool closed = tour.inSettingsDialog([&](QDialog* dialog) {
        failed = work(dialog);
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        if (!buttons) {
            failed = QStringLiteral("no OK in the settings dialog");
            dialog->reject();
            return;
        }
        if (!failed.isEmpty()) {
            buttons->button(QDialogButtonBox::Cancel)->click();
            return;
        }
        tour.confirming();
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    if (!closed && failed.isEmpty())
        failed = QStringLiteral("the settings dialog did not close");
    return failed;
}

// The settings dialog's page of that category button, shown.
QWidget* settingsPage(QDialog* dialog, const QString& category)
{
    auto* button = dialog->findChild<QPushButton*>(category);
    if (!button || !button->isVisible())
        return nullptr;
    QTest::mouseClick(button, Qt::LeftButton);
    return dialog;
}

QString radioChecked(QDialog* dialog, const QString& name)
{
    auto* radio = dialog->findChild<QRadioButton*>(name);
    return !radio ? QStringLiteral("no %1").arg(name) : radio->isChecked() ? QString() : QStringLiteral("%1 is not checked").arg(name);
}

// The analysis tab on a patient's visit, by the start of its entry.
QWidget* analysisOnVisit(CEditTour& tour, const QString& chartNo, const QString& visit)
{
    if (!tour.tabs().choosePatient(chartNo))
        return nullptr;
    tour.tabs().shownOnTab(QStringLiteral("Analysis"));
    for (QComboBox* box : tour.tabs().page(QStringLiteral("Analysis"))->findChildren<QComboBox*>(QStringLiteral("cmbControlRecordset")))
        for (int i = 0; box->isVisible() && i < box->count(); ++i)
            if (box->itemText(i).startsWith(visit))
                return tour.analysisTabOn(chartNo, box->itemText(i));
    return nullptr;
}

// The settings dialog's every page shown, then OK with nothing changed.
SEditRow settingsOkUnchanged(const QString& name)
{
    return nothingChanged(name, [](CEditTour& tour) {
        return settingsEdited(tour, [](QDialog* dialog) -> QString {
            QStringList shown;
            for (QPushButton* category : dialog->findChildren<QPushButton*>(QRegularExpression(QStringLiteral("^btnSettingCategory"))))
                if (category->isVisible() && category->isEnabled() && settingsPage(dialog, category->objectName())) {
                    QTest::qWait(300);
                    shown << category->objectName();
                }
            return shown.isEmpty() ? QStringLiteral("no page of the settings dialog could be shown") : QString();
        });
    });
}

// The layout's own file in the layout dialog's list.
QListWidgetItem* layoutTile(const QString& file)
{
    QWidget* dialog = activeModal("CLayoutChangeDialog");
    return itemNamed(dialog ? dialog->findChild<QListWidget*>(QStringLiteral("lstControlLayoutList")) : nullptr, file);
}

// The layout control's Change Layout, then the layout dialog's OK as it opened.
QString layoutDialogOkUnchanged(CEditTour& tour)
{
    CSteps steps;
    steps.then(QStringLiteral("the layout dialog's OK"), [&tour] {
        QWidget* dialog = activeModal("CLayoutChangeDialog");
        auto* buttons = dialog ? dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")) : nullptr;
        if (!buttons || !layoutTile(kLayoutFile))
            return false;
        tour.confirming();
        clickLater(buttons->button(QDialogButtonBox::Ok));
        return true;
    });
    return tour.runChangeLayout(steps, 180000);
}

// The layout control's Change Layout, its layout manager: the kept layout
// chosen, Edit, Save, Close with nothing changed; then the layout dialog
// left by Cancel.
QString layoutSavedUnchanged(CEditTour& tour)
{
    CSteps steps;
    steps.then(QStringLiteral("the layout manager button"), [] {
        QWidget* dialog = activeModal("CLayoutChangeDialog");
        if (!dialog || !layoutTile(kLayoutFile))
            return false;
        clickLater(dialog->findChild<QPushButton*>(QStringLiteral("btnChangeLayoutManager")));
        return true;
    });
    steps.then(QStringLiteral("the layout ") + kLayoutName + QStringLiteral(" in the manager's list"), [] {
        QWidget* manager = activeModal("CLayoutManager");
        auto* list = manager ? manager->findChild<QTableWidget*>(QStringLiteral("tbwControlLMLayoutList")) : nullptr;
        const QList<QTableWidgetItem*> found = list ? list->findItems(kLayoutName, Qt::MatchExactly) : QList<QTableWidgetItem*>();
        if (found.isEmpty())
            return false;
        list->scrollToItem(found.first());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(found.first()).center());
        return list->currentRow() == found.first()->row();
    });
    steps.then(QStringLiteral("Edit"), [] {
        QWidget* manager = activeModal("CLayoutManager");
        auto* edit = manager ? manager->findChild<QPushButton*>(QStringLiteral("btnControlLMLayoutEdit")) : nullptr;
        if (!edit || !edit->isEnabled())
            return false;
        QTest::mouseClick(edit, Qt::LeftButton);
        return true;
    });
    steps.then(QStringLiteral("Save"), [&tour] {
        QWidget* manager = activeModal("CLayoutManager");
        auto* save = manager ? manager->findChild<QPushButton*>(QStringLiteral("btnControlLMLayoutSave")) : nullptr;
        if (!save || !save->isEnabled())
            return false;
        tour.confirming();
        clickLater(save);
        return true;
    });
    steps.then(QStringLiteral("Close Layout Manager"), [] {
        QWidget* manager = activeModal("CLayoutManager");
        auto* save = manager ? manager->findChild<QPushButton*>(QStringLiteral("btnControlLMLayoutSave")) : nullptr;
        if (!save || save->isEnabled())
            return false;
        clickLater(manager->findChild<QPushButton*>(QStringLiteral("btnControlCloseLayoutManager")));
        return true;
    });
    steps.then(QStringLiteral("the layout dialog's Cancel"), [] {
        QWidget* dialog = activeModal("CLayoutChangeDialog");
        auto* buttons = dialog ? dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")) : nullptr;
        if (!buttons || !layoutTile(kLayoutFile))
            return false;
        clickLater(buttons->button(QDialogButtonBox::Cancel));
        return true;
    });
    return tour.runChangeLayout(steps, 180000);
}

const SEditAnswer kRestart {QStringLiteral("^Please restart Kalvora to apply the changes\\.$"), QStringLiteral("OK")};

} // namespace

QList<SEditRow> clinicday::programRows()
{
    QList<SEditRow> rows;

    // K0002's traced visit: the analysis chart exported to a PDF. Nothing is
    // stored now; the exit stores the chart folder in the local setting file,
    // and nothing else (no empty analysis editor folder either).
    rows << SEditRow {
        QStringLiteral("analysis chart exported"),
        [](CEditTour& tour) -> QString {
            QWidget* analysis = analysisOnVisit(tour, QStringLiteral("K0002"), QStringLiteral("Progress : 2024-09-10"));
            if (!analysis)
                return QStringLiteral("K0002's traced visit is not offered on the analysis tab");
            QDir().mkpath(chartFolder());
            const QString failed = tour.exportAnalysisChart(analysis, chartFolder() + QStringLiteral("/K0002 chart.pdf"),
                                                            [&tour] { tour.confirming(); });
            tour.tabs().settled(QStringLiteral("Analysis"));
            return failed;
        },
        {},
        {},
        {},
        {},
        [](CEditTour& tour) -> QString {
            const QRegularExpression chartFolderWas(QStringLiteral("^") + kLocalFile
                                                    + QStringLiteral("-<lastSelectedChartExportPath(/>|>.*</lastSelectedChartExportPath>)$"));
            const QString chartFolderIs = QStringLiteral("setting/KalvoraLocalSetting.xml +<lastSelectedChartExportPath>")
                                          + chartFolder() + QStringLiteral("</lastSelectedChartExportPath>");
            QStringList wrong;
            bool remembered = false;
            for (const QString& change : tour.storedAtTheExit()) {
                if (change == chartFolderIs)
                    remembered = true;
                else if (!chartFolderWas.match(change).hasMatch())
                    wrong << QStringLiteral("the exit stored ") + change;
            }
            if (!remembered)
                wrong << QStringLiteral("the exit did not store the chart's folder");
            return wrong.join(QStringLiteral("; "));
        },
    };

    // The settings as the server keeps them, OK'd unchanged.
    rows << settingsOkUnchanged(QStringLiteral("settings OK with nothing changed, kept on the server"));

    // Setting Location made Local: the local setting file differs by that
    // element alone (the chart folder held since the export waits for the exit).
    rows << SEditRow {
        QStringLiteral("setting location made local"),
        [](CEditTour& tour) -> QString {
            return settingsEdited(tour, [](QDialog* dialog) -> QString {
                auto* local = dialog->findChild<QRadioButton*>(QStringLiteral("rdoSetEnvironLocal"));
                if (!local || !local->isVisible() || !local->isEnabled() || local->isChecked())
                    return QStringLiteral("no Local to choose");
                QTest::mouseClick(local, Qt::LeftButton);
                return local->isChecked() ? QString() : QStringLiteral("Local did not take the click");
            });
        },
        {},
        {QStringLiteral("^") + kLocalFile + QStringLiteral("-<SettingLocation>Server</SettingLocation>$"),
         QStringLiteral("^") + kLocalFile + QStringLiteral("\\+<SettingLocation>Local</SettingLocation>$")},
        {},
        {kRestart},
        [](CEditTour& tour) -> QString {
            QString wrong = QStringLiteral("the settings dialog did not open");
            tour.inSettingsDialog([&](QDialog* dialog) {
                wrong = radioChecked(dialog, QStringLiteral("rdoSetEnvironLocal"));
                dialog->reject();
            });
            return wrong;
        },
    };

    // On the local installation one setting changed (the viewer's patient
    // age shown): the workstation's sharing file differs by that element, and
    // as the server runs on this computer its copy takes the same change.
    rows << SEditRow {
        QStringLiteral("one setting on a local installation"),
        [](CEditTour& tour) -> QString {
            return settingsEdited(tour, [&tour](QDialog* dialog) -> QString {
                if (!settingsPage(dialog, QStringLiteral("btnSettingCategoryView")))
                    return QStringLiteral("no View page");
                auto* age = dialog->findChild<QAbstractButton*>(QStringLiteral("chkPatientInfoAge"));
                if (!age || !age->isVisible() || !age->isEnabled())
                    return QStringLiteral("the View page's Age cannot be changed");
                QTest::mouseClick(age, Qt::LeftButton, Qt::NoModifier, QPoint(6, age->height() / 2));
                tour.remember(QStringLiteral("patientAge"), shownValue(age));
                return QString();
            });
        },
        {QStringLiteral("^POST /api/v1/fs/sysfilesforupdate KalvoraSharingSetting\\.xml$")},
        {QStringLiteral("^") + kSharingFile + QStringLiteral("-<DisplayAge>[^<]*</DisplayAge>$"),
         QStringLiteral("^") + kSharingFile + QStringLiteral("\\+<DisplayAge>[^<]*</DisplayAge>$"),
         kServedSharingFile + QStringLiteral("-<DisplayAge>[^<]*</DisplayAge>$"),
         kServedSharingFile + QStringLiteral("\\+<DisplayAge>[^<]*</DisplayAge>$")},
        // The writer names the local file's version and locale on the root.
        {QStringLiteral("^(") + kSharingFile + QStringLiteral("|") + kServedSharingFile
             + QStringLiteral(")[-+]<KalvoraSharingSetting Version=\"[^\"]*\" Locale=\"[^\"]*\">$"),
         QStringLiteral("^db/files/SET/KalvoraSharingSetting\\.xml (size|updated): ")},
        {kRestart},
        [](CEditTour& tour) -> QString {
            QString wrong = QStringLiteral("the settings dialog did not open");
            tour.inSettingsDialog([&](QDialog* dialog) {
                wrong = radioChecked(dialog, QStringLiteral("rdoSetEnvironLocal"));
                settingsPage(dialog, QStringLiteral("btnSettingCategoryView"));
                auto* age = dialog->findChild<QAbstractButton*>(QStringLiteral("chkPatientInfoAge"));
                const QString shown = age ? shownValue(age) : QStringLiteral("missing");
                if (shown != tour.remembered(QStringLiteral("patientAge")).toString())
                    wrong += QStringLiteral(" the View page's Age shows %1").arg(shown);
                dialog->reject();
            });
            return wrong.trimmed();
        },
    };

    // On the local installation, after its change, OK'd unchanged.
    rows << settingsOkUnchanged(QStringLiteral("settings OK with nothing changed, local installation"));

    // A layout of the clinic's own designed in the layout manager and saved:
    // the server gains that layout's file and thumbnails, and the list of
    // visible layouts names it.
    rows << SEditRow {
        QStringLiteral("layout saved in the designer"),
        [](CEditTour& tour) -> QString {
            if (!tour.openViewerOnFirstVisit())
                return QStringLiteral("K0001's first visit is not offered on the viewer tab");
            const QString waited = tour.designLayout(kLayoutName,
                                                     {{"rdoLayoutModalityXray", "Cephalo_Lateral", {0, 0}},
                                                      {"rdoLayoutModalityPhoto", "Photo_Lateral", {1, 0}},
                                                      {"rdoLayoutModalityPhoto", "Photo_PA", {0, 1}},
                                                      {"rdoLayoutModalityXray", "Cephalo_PA", {1, 1}}},
                                                     [&tour] { tour.confirming(); });
            if (!waited.isEmpty())
                return QStringLiteral("waiting for ") + waited;
            tour.remember(QStringLiteral("layoutTiles"), tilesShown(tour.viewerWidget()).join(QLatin1Char('\n')));
            return QString();
        },
        {QStringLiteral("^POST /api/v1/fs/sysfiles Tour 2x2\\.lay$"),
         QStringLiteral("^POST /api/v1/fs/sysfiles Tour 2x2_normal\\.png$"),
         QStringLiteral("^POST /api/v1/fs/sysfiles Tour 2x2_focused\\.png$"),
         QStringLiteral("^POST /api/v1/fs/sysfiles KalvoraVisibleLayoutList\\.xml$")},
        {QStringLiteral("^files/LMO/Tour 2x2\\.lay added$"), QStringLiteral("^db/files/LMO/Tour 2x2\\.lay added$"),
         QStringLiteral("^files/LMI/Tour 2x2_normal\\.png added$"), QStringLiteral("^db/files/LMI/Tour 2x2_normal\\.png added$"),
         QStringLiteral("^files/LMI/Tour 2x2_focused\\.png added$"), QStringLiteral("^db/files/LMI/Tour 2x2_focused\\.png added$"),
         QStringLiteral("^files/SET/KalvoraVisibleLayoutList\\.xml \\+<Layout>Tour 2x2\\.lay</Layout>$")},
        // The list's custom group that now holds it, and the list's own row.
        {QStringLiteral("^files/SET/KalvoraVisibleLayoutList\\.xml [-+]</?Custom/?>$"),
         QStringLiteral("^db/files/SET/KalvoraVisibleLayoutList\\.xml (size|updated): ")},
        {{QStringLiteral("^The layout was saved successfully\\.$"), QStringLiteral("OK")}},
        [](CEditTour& tour) -> QString {
            if (!tour.openViewerOnFirstVisit())
                return QStringLiteral("K0001's first visit is not offered on the viewer tab");
            const QString waited = tour.chooseLayout(kLayoutFile);
            if (!waited.isEmpty())
                return QStringLiteral("the layout is not offered: waiting for ") + waited;
            const QString want = tour.remembered(QStringLiteral("layoutTiles")).toString();
            QString shown;
            const bool same =
                QTest::qWaitFor([&] { return (shown = tilesShown(tour.viewerWidget()).join(QLatin1Char('\n'))) == want; }, 20000);
            return same ? QString() : QStringLiteral("the layout shows\n%1\nnot\n%2").arg(shown, want);
        },
    };

    // The layout dialog OK'd as it opened; the layout just saved, edited and
    // saved again with nothing changed.
    rows << nothingChanged(QStringLiteral("layout dialog OK with nothing changed"), layoutDialogOkUnchanged);
    rows << nothingChanged(QStringLiteral("layout saved in the designer with nothing changed"), layoutSavedUnchanged);

    return rows;
}

namespace {

class TestEditTourProgram : public CEditTour
{
    Q_OBJECT

private slots:
    void programEditTour() { runTour(QStringLiteral("program"), programRows()); }
    void programEditTourRestarted() { runRestarted(QStringLiteral("program"), programRows()); }
};

} // namespace

CLINICDAY_SCENARIOS(TestEditTourProgram)
#include "day_edit_tour_program.moc"
