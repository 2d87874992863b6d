// The clinic's day in the analysis editor: its own scenario driver, since the
// editor is a program of its own with its own build of the analysis data. It
// builds the editor's window as the editor's entry does, on the run's
// stand-ins, and is run by runscenario.py for scenarios written "editor/…".
// The clinics of one scenario exchange files in KALVORA_DAY_SHARED.

#include "canalysisdata.h"
#include "ceditornamedialog.h"
#include "ceditorworkspaceanalysis.h"
#include "ceditorworkspacemeasurement.h"
#include "ceditorworktabmeasure.h"
#include "cformularymainwindow.h"
#include "cimportanalysisdialog.h"
#include "dayverdict.h"
#include "editjudge.h"
#include "modaldriver.h"
#include "popupchoice.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRadioButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

const QString kMeasurement = QStringLiteral("Day S-N-Pog");
const QString kSteiner = QStringLiteral("Steiner Analysis");
const QString kAnalysis = QStringLiteral("Steiner with the day's angle");
const QString kImported = QStringLiteral("Steiner from the other clinic");

QString shared(const QString& name)
{
    return qEnvironmentVariable("KALVORA_DAY_SHARED") + QLatin1Char('/') + name;
}

QString runFile(const QString& name)
{
    return qEnvironmentVariable("KALVORA_RUN_FOLDER") + QLatin1Char('/') + name;
}

bool writeText(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
}

// The norm the tour edits: Steiner's SNA for Asian men, Hellman stage II A.
const QString kNormAnalysis = QStringLiteral("Steiner");
const QString kNormMeasurement = QStringLiteral("SNA");
const QString kNormRace = QStringLiteral("Asian");
const QString kNormTyped = QStringLiteral("83.25");
// A norm of the same measurement held finer than the editor's fields take
// it (as the clinic's server may hold norms it was given): kept as read.
const QString kFinerRace = QStringLiteral("Caucasian");
const QString kFinerMean = QStringLiteral("82.12346");

// Runs python on the stand-in's database (the run's server) with the script's arguments.
bool storeScript(const char* script, const QStringList& arguments, QString* out)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 QStringList {QStringLiteral("-c"), QString::fromUtf8(script),
                              runFile(QStringLiteral("server/store.sqlite3"))}
                     + arguments);
    const bool ran = python.waitForFinished(30000) && python.exitCode() == 0;
    *out = QString::fromUtf8(ran ? python.readAllStandardOutput() : python.readAllStandardError());
    return ran;
}

// A stored measurement's standard-data entry of an analysis, race, Hellman
// scheme and gender given its first mean; says what failed.
QString storeFirstMean(const QString& measurement, const QString& analysis, const QString& race,
                       const QString& gender, const QString& mean)
{
    static const char* script = R"py(
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
name, analysis, race, gender, mean = sys.argv[2:7]
(modality, body), = db.execute("SELECT modality, body FROM definitions WHERE kind='measurements' AND name=?", (name,))
record = json.loads(body)
entries = [e for e in record["standardData"] if e["analysisName"] == analysis and e["race"] == race
           and e["dentalAgeType"] == 1 and e.get("gender") == gender]
assert len(entries) == 1, entries
entries[0]["mean"] = "|".join([mean] + entries[0]["mean"].split("|")[1:])
db.execute("UPDATE definitions SET body=? WHERE modality=? AND kind='measurements' AND name=?",
           (json.dumps(record), modality, name))
db.commit()
print(modality)
)py";
    QString out;
    return storeScript(script, {measurement, analysis, race, gender, mean}, &out) ? QString() : out;
}

// A storeChanges line of a snapshot's row field, the field's value edited by `edit`.
QString rowFieldChange(const QMap<QString, QByteArray>& snapshot, const QString& row, const QString& field,
                       const std::function<void(QJsonValue&)>& edit)
{
    const auto text = [](const QJsonValue& value) {
        return QString::fromUtf8(QJsonDocument(QJsonArray {value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
    };
    const QJsonValue before = QJsonDocument::fromJson(snapshot.value(row)).object().value(field);
    QJsonValue after = before;
    edit(after);
    return QStringLiteral("%1 %2: %3 -> %4").arg(row, field, text(before), text(after));
}

template <typename T> T* named(const QObject* parent, const QString& name)
{
    return parent->findChild<T*>(name);
}

template <typename View, typename Item> void clickItem(View* view, Item* item)
{
    view->scrollToItem(item);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(item).center());
}

class TestDayEditor : public QObject
{
    Q_OBJECT
    std::unique_ptr<CModalDriver> m_modals;
    std::unique_ptr<CMessageBoxWatcher> m_answers;
    std::unique_ptr<CFormularyMainWindow> m_window;

    // Clicks the shown button of that name (the work tabs repeat names).
    bool clickNamed(const QString& name)
    {
        for (QPushButton* button : m_window->findChildren<QPushButton*>(name))
            if (button->isEnabled() && button->isVisible()) {
                QTest::mouseClick(button, Qt::LeftButton);
                return true;
            }
        return false;
    }

    // Clicks the analysis of that label in the analysis workspace's list.
    bool chooseAnalysis(const QString& label)
    {
        if (!clickNamed(QStringLiteral("btnControlEditorAnalysis")))
            return false;
        QTableWidget* table = m_window->analysisWorkspace()->table();
        const QList<QTableWidgetItem*> found = table->findItems(label, Qt::MatchExactly);
        if (found.isEmpty())
            return false;
        clickItem(table, found.first());
        return table->currentRow() == found.first()->row();
    }

    // The measurement workspace on a norm of the tour's measurement: the
    // analysis filter, the measurement, the race, Hellman and the gender
    // chosen. Says what is missing.
    QString showNorm(const QString& normRace = kNormRace, bool male = true)
    {
        if (!clickNamed(QStringLiteral("btnControlEditorMeasurement")))
            return QStringLiteral("no Measurement category");
        auto* workspace = m_window->findChild<CEditorWorkspaceMeasurement*>();
        if (!workspace || !workspace->isVisible())
            return QStringLiteral("the measurement workspace is not shown");
        auto* filter = named<QComboBox>(workspace, QStringLiteral("cmbEditorAnalysisType"));
        auto* list = named<QTableWidget>(workspace, QStringLiteral("tbwEditorMeasureList"));
        auto* race = named<QComboBox>(workspace, QStringLiteral("cmbEditorRace"));
        if (!filter || !list || !race)
            return QStringLiteral("the workspace lacks its filter, list or race");
        const int at = filter->findData(kNormAnalysis);
        if (at < 0 || !ktest::chooseInPopup(filter, at))
            return QStringLiteral("no filter ") + kNormAnalysis;
        const QList<QTableWidgetItem*> row =
            list->findItems(m_window->analysisData()->getMeasurementLabelByName(kNormMeasurement), Qt::MatchExactly);
        if (row.isEmpty())
            return QStringLiteral("no row ") + kNormMeasurement;
        clickItem(list, row.first());
        if (!ktest::chooseInPopup(race, race->findData(normRace)))
            return QStringLiteral("no race ") + normRace;
        QTest::mouseClick(named<QRadioButton>(workspace, QStringLiteral("rdoEditorHellmanAge")), Qt::LeftButton);
        QTest::mouseClick(named<QRadioButton>(workspace, male ? QStringLiteral("rdoEditorMale") : QStringLiteral("rdoEditorFemale")),
                          Qt::LeftButton);
        return QString();
    }

    // A norm shown, Modify, then Save with nothing typed: judged as the edit
    // tour judges a row that stores nothing; its findings.
    QStringList normSavedUnchanged(const QString& normRace, bool male)
    {
        clinicday::CEditJudge judge;
        const QString unread = judge.begin({});
        if (!unread.isEmpty())
            return {unread};
        QString failed = showNorm(normRace, male);
        if (failed.isEmpty() && !clickNamed(QStringLiteral("btnEditorAnalysisModify")))
            failed = QStringLiteral("no Modify");
        if (failed.isEmpty() && !clickNamed(QStringLiteral("btnEditorMeasureSave")))
            failed = QStringLiteral("no Save");
        return judge.findings({}, failed);
    }
    QLineEdit* firstMean() const
    {
        auto* workspace = m_window->findChild<CEditorWorkspaceMeasurement*>();
        return workspace ? named<QLineEdit>(workspace, QStringLiteral("edtEditorHellmanMean_1")) : nullptr;
    }
    QString tourMemo() const { return runFile(QStringLiteral("edit-tour-editor.json")); }

private slots:
    void initTestCase()
    {
        QVERIFY2(!qEnvironmentVariable("KALVORA_DAY_SHARED").isEmpty(), "run through runscenario.py");
        m_modals = std::make_unique<CModalDriver>();
        m_answers = std::make_unique<CMessageBoxWatcher>();
        m_window = std::make_unique<CFormularyMainWindow>();
        QVERIFY(!m_window->startupEnded());
        QTRY_VERIFY_WITH_TIMEOUT(m_window->isInitialised(), 60000);
        QVERIFY(m_window->isVisible());
    }
    void cleanupTestCase()
    {
        // The notice that the analysis data changed comes with the end.
        m_window.reset();
        m_modals.reset();
        m_answers.reset();
    }

    // A measurement added (Add, its name and definition, Save), taken into
    // the Steiner analysis, and the analysis exported with the Export button.
    void measurementAddedAndExported()
    {
        QVERIFY(clickNamed(QStringLiteral("btnControlEditorMeasurement")));
        auto* measurements = m_window->findChild<CEditorWorkspaceMeasurement*>();
        QVERIFY(measurements && measurements->isVisible());
        QVERIFY(clickNamed(QStringLiteral("btnEditorAnalysisAdd")));
        QVERIFY(measurements->isEditing());
        const CEditorWorkspaceMeasurement::SForm& form = measurements->form();
        form.edtEditorMeasureName->setText(kMeasurement);
        form.cmbEditorMeasureType->setCurrentIndex(form.cmbEditorMeasureType->findText(QStringLiteral("AngleABC")));
        const QStringList points {QStringLiteral("S"), QStringLiteral("N"), QStringLiteral("Pogonion")};
        for (int i = 0; i < points.size(); ++i) {
            QComboBox* list = form.parameters.at(i);
            const int index = list->findData(points.at(i));
            QVERIFY2(index >= 0, qPrintable(points.at(i)));
            list->setCurrentIndex(index);
        }
        QTest::mouseClick(form.btnEditorMeasureSave, Qt::LeftButton);
        QVERIFY2(!measurements->isEditing(), qPrintable(m_answers->texts.join(QLatin1Char('\n'))));

        // The program's Steiner analysis is not changed: a copy of it is.
        QVERIFY(chooseAnalysis(kSteiner));
        m_modals->expect([](QWidget* widget) {
            auto* dialog = qobject_cast<CEditorNameDialog*>(widget);
            if (!dialog)
                return false;
            dialog->lineEdit()->setText(kAnalysis);
            dialog->accept();
            return true;
        });
        QVERIFY(clickNamed(QStringLiteral("btnEditorAnalysisCopyAdd")));
        QTRY_VERIFY_WITH_TIMEOUT(!m_modals->pending(), 20000);
        QVERIFY(chooseAnalysis(kAnalysis));
        CEditorWorkTabMeasure* tab = m_window->analysisWorkspace()->measureTab();
        for (QTabWidget* tabs : m_window->analysisWorkspace()->findChildren<QTabWidget*>()) {
            const int index = tabs->indexOf(tab);
            if (index >= 0)
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
        }
        QVERIFY(clickNamed(QStringLiteral("btnEditorAnalysisModify")));
        auto* tree = named<QTreeWidget>(tab, QStringLiteral("trwEditorAnalysisMeasure"));
        auto* all = named<QTableWidget>(tab, QStringLiteral("tbwEditorAnalysisMeasureAll"));
        QVERIFY(tree && all && tree->topLevelItemCount() > 0);
        clickItem(tree, tree->topLevelItem(0));
        const QList<QTableWidgetItem*> offered = all->findItems(kMeasurement, Qt::MatchExactly);
        QCOMPARE(offered.size(), 1);
        clickItem(all, offered.first());
        QVERIFY(clickNamed(QStringLiteral("btnEditorListContain")));
        QCOMPARE(tree->findItems(kMeasurement, Qt::MatchExactly | Qt::MatchRecursive).size(), 1);
        QVERIFY(clickNamed(QStringLiteral("btnEditorAnalysisMeasureSave")));
        QVERIFY2(m_answers->texts.isEmpty(), qPrintable(m_answers->texts.join(QLatin1Char('\n'))));

        // A copy shows no value on the image until told where: the value at
        // Pogonion (without its name), applied in the display reference dialog.
        bool applied = false;
        m_modals->expect([&applied](QWidget* dialog) {
            if (dialog->objectName() != QLatin1String("CParameterSettingDialog"))
                return false;
            auto* tree = dialog->findChild<QTreeWidget*>(QStringLiteral("trdMeasurement"));
            auto* type = dialog->findChild<QComboBox*>(QStringLiteral("cmbType"));
            auto* at = dialog->findChild<QComboBox*>(QStringLiteral("cmbLandmarkA"));
            auto* shown = dialog->findChild<QCheckBox*>(QStringLiteral("chkShowMeasurementName"));
            auto* apply = dialog->findChild<QPushButton*>(QStringLiteral("btnApply"));
            const QList<QTreeWidgetItem*> rows =
                tree ? tree->findItems(kMeasurement, Qt::MatchExactly | Qt::MatchRecursive) : QList<QTreeWidgetItem*>();
            if (rows.size() == 1 && type && at && shown && apply) {
                clickItem(tree, rows.first());
                type->setCurrentIndex(type->findText(QStringLiteral("1 Landmark")));
                at->setCurrentIndex(at->findData(QStringLiteral("Pogonion")));
                applied = type->currentIndex() > 0 && at->currentIndex() > 0 && !shown->isChecked();
                QTest::mouseClick(apply, Qt::LeftButton);
            }
            auto* box = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            for (QAbstractButton* button : box->buttons())
                if (box->buttonRole(button) == QDialogButtonBox::RejectRole)
                    QTimer::singleShot(0, button, [button] { button->click(); });
            return true;
        });
        QVERIFY(clickNamed(QStringLiteral("btnParameter")));
        QTRY_VERIFY_WITH_TIMEOUT(!m_modals->pending() && !QApplication::activeModalWidget(), 20000);
        QVERIFY(applied);
        QVERIFY2(m_answers->texts.isEmpty(), qPrintable(m_answers->texts.join(QLatin1Char('\n'))));

        const QString exported = shared(QStringLiteral("steiner-with-day.xml"));
        m_modals->expectFile(exported);
        QVERIFY(clickNamed(QStringLiteral("btnControlEditorExport")));
        QTRY_VERIFY_WITH_TIMEOUT(!m_modals->pending() && QFileInfo::exists(exported), 20000);
        QVERIFY2(m_answers->texts.isEmpty(), qPrintable(m_answers->texts.join(QLatin1Char('\n'))));
        // The analysis the program shows the measurement in, at this clinic.
        QVERIFY(writeText(runFile(QStringLiteral("day-analysis.txt")), kAnalysis));
    }

    // Each workspace's first entry, and each tab of the analysis workspace:
    // Modify, then Save with nothing edited. The demo's definitions are all
    // the program's: the analysis, landmark and guideline workspaces refuse
    // Modify with their notice, the measurement workspace opens its form (its
    // picture may change). Nothing else is asked; what was stored is judged by
    // the tour that runs around this phase.
    void editorWorkspacesUnchanged()
    {
        struct SWorkspace
        {
            const char* button = nullptr;
            const char* refusal = nullptr; // null: Modify opens the form
        };
        const SWorkspace workspaces[] {
            {"btnControlEditorAnalysis", "This item provided by the program cannot be modified."},
            {"btnControlEditorMeasurement", nullptr},
            {"btnControlEditorLandmark", "The provided item cannot be modified."},
            {"btnControlEditorGuideline", "The item provided by the program cannot be modified."},
        };
        for (const SWorkspace& workspace : workspaces) {
            const QString name = QLatin1String(workspace.button);
            QVERIFY2(clickNamed(name), qPrintable(name));
            QTest::qWait(300);
            QTableWidget* list = nullptr;
            for (QTableWidget* table : m_window->findChildren<QTableWidget*>())
                if (!list && table->isVisible() && table->rowCount() > 0)
                    list = table;
            QVERIFY2(list, qPrintable(name + QStringLiteral(": no list with an entry")));
            clickItem(list, list->item(0, 0));
            QTabWidget* tabs = nullptr;
            for (QTabWidget* shown : m_window->findChildren<QTabWidget*>())
                if (!tabs && shown->isVisible())
                    tabs = shown;
            for (int i = 0; i < (tabs ? tabs->count() : 1); ++i) {
                const QString where = name + (tabs ? QStringLiteral(" / ") + tabs->tabText(i) : QString());
                if (tabs) {
                    QVERIFY2(tabs->isTabEnabled(i), qPrintable(where + QStringLiteral(": the tab is off")));
                    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
                }
                QVERIFY2(clickNamed(QStringLiteral("btnEditorAnalysisModify")), qPrintable(where + QStringLiteral(": no Modify")));
                if (workspace.refusal) {
                    const QStringList refused {QLatin1String(workspace.refusal)};
                    QTRY_VERIFY2_WITH_TIMEOUT(!m_answers->texts.isEmpty(), qPrintable(where + QStringLiteral(": Modify said nothing")), 5000);
                    QVERIFY2(m_answers->texts == refused,
                             qPrintable(where + QStringLiteral(": ") + m_answers->texts.join(QLatin1Char('\n'))));
                    m_answers->texts.clear();
                    qInfo().noquote() << "editor:" << where << "refused Modify";
                    continue;
                }
                QPushButton* save = nullptr;
                for (QPushButton* button : m_window->findChildren<QPushButton*>())
                    if (!save && button->isVisible() && button->isEnabled() && button->objectName().startsWith(QLatin1String("btnEditor"))
                        && button->objectName().endsWith(QLatin1String("Save")))
                        save = button;
                // A tab without a form of its own has no Save: Modify is left by its Cancel.
                if (!save) {
                    for (QPushButton* button : m_window->findChildren<QPushButton*>())
                        if (!save && button->isVisible() && button->isEnabled()
                            && button->objectName().startsWith(QLatin1String("btnEditor"))
                            && button->objectName().endsWith(QLatin1String("Cancel")))
                            save = button;
                }
                QVERIFY2(save, qPrintable(where + QStringLiteral(": Modify opened no form with Save or Cancel")));
                qInfo().noquote() << "editor:" << where << "Modify, then" << save->objectName();
                QTest::mouseClick(save, Qt::LeftButton);
                QTest::qWait(500);
                QVERIFY2(m_answers->texts.isEmpty(),
                         qPrintable(where + QStringLiteral(": ") + m_answers->texts.join(QLatin1Char('\n'))));
            }
        }
    }

    // The edit tour's norm: the editor's measurement workspace under the
    // Steiner filter, SNA's first Hellman mean for Asian men typed anew,
    // Save. The server's row of SNA differs by that value alone (the entry
    // now marked as the user's); every other norm, a finer one too, is
    // written as read. Judged as the edit tour judges a row.
    void normEditTour()
    {
        QString failed = storeFirstMean(kNormMeasurement, kNormAnalysis, kFinerRace, QStringLiteral("F"), kFinerMean);
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        m_window->analysisData()->reloadMeasurements();
        m_answers.reset();
        // First the norm and the finer one saved as they show: nothing is stored.
        QStringList unchanged;
        for (const auto& [normRace, male] : {std::pair {kNormRace, true}, std::pair {kFinerRace, false}})
            for (const QString& finding : normSavedUnchanged(normRace, male))
                unchanged << QStringLiteral("%1 %2 saved unchanged: %3").arg(normRace, male ? QStringLiteral("M") : QStringLiteral("F"), finding);
        for (const QString& finding : qAsConst(unchanged))
            qInfo().noquote() << "edit tour: analysis norm:" << finding;
        clinicday::CEditJudge judge;
        failed = judge.begin({});
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QString row;
        for (auto it = judge.before().cbegin(); it != judge.before().cend(); ++it)
            if (it.key().startsWith(QLatin1String("db/definitions/")) && it.key().endsWith(QLatin1String("/measurements/") + kNormMeasurement))
                row = it.key();
        QVERIFY2(!row.isEmpty(), "the server holds no SNA");
        const QString expected = rowFieldChange(judge.before(), row, QStringLiteral("body.standardData"), [](QJsonValue& value) {
            QJsonArray entries = value.toArray();
            for (int i = 0; i < entries.size(); ++i) {
                QJsonObject entry = entries.at(i).toObject();
                if (entry.value(QStringLiteral("analysisName")).toString() == kNormAnalysis
                    && entry.value(QStringLiteral("race")).toString() == kNormRace
                    && entry.value(QStringLiteral("dentalAgeType")).toInt() == 1
                    && entry.value(QStringLiteral("gender")).toString() == QLatin1String("M")) {
                    QStringList means = entry.value(QStringLiteral("mean")).toString().split(QLatin1Char('|'));
                    means[0] = kNormTyped;
                    entry.insert(QStringLiteral("mean"), means.join(QLatin1Char('|')));
                    entry.insert(QStringLiteral("userUpdated"), true);
                    entries[i] = entry;
                }
            }
            value = entries;
        });

        failed = showNorm();
        QLineEdit* mean = firstMean();
        if (failed.isEmpty() && !clickNamed(QStringLiteral("btnEditorAnalysisModify")))
            failed = QStringLiteral("no Modify");
        if (failed.isEmpty() && (!mean || !mean->isEnabled() || mean->isReadOnly()))
            failed = QStringLiteral("the first Hellman mean cannot be typed");
        if (failed.isEmpty()) {
            mean->setFocus();
            mean->selectAll();
            QTest::keyClicks(mean, kNormTyped);
            judge.confirming();
            if (!clickNamed(QStringLiteral("btnEditorMeasureSave")))
                failed = QStringLiteral("no Save");
        }
        const QStringList findings = judge.findings(
            {{QStringLiteral("^PUT /api/v1/zezedor/measurements$")}, {QStringLiteral("^") + QRegularExpression::escape(expected) + QStringLiteral("$")}, {}},
            failed);
        m_answers = std::make_unique<CMessageBoxWatcher>();
        for (const QString& finding : findings)
            qInfo().noquote() << "edit tour: analysis norm:" << finding;
        // What the setting files hold now: the editor's exit must add nothing.
        QString error;
        QJsonObject settings;
        const QMap<QString, QByteArray> now = clinicday::storeSnapshot(&error);
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            if (it.key().startsWith(QLatin1String("setting/")))
                settings.insert(it.key(), QString::fromUtf8(it.value()));
        QFile memo(tourMemo());
        QVERIFY(memo.open(QIODevice::WriteOnly) && memo.write(QJsonDocument(settings).toJson()) > 0);
        QVERIFY2(unchanged.isEmpty(), qPrintable(QStringLiteral("a norm saved with nothing changed stored:\n  ")
                                                 + unchanged.join(QStringLiteral("\n  "))));
        QVERIFY2(findings.isEmpty(), qPrintable(QStringLiteral("the norm's edit stored other than the user did:\n  ")
                                                + findings.join(QStringLiteral("\n  "))));
    }
    // The editor started again: the norm shows as typed, and the editor's
    // exit stored nothing in the setting files.
    void normEditTourRestarted()
    {
        QFile memo(tourMemo());
        QVERIFY2(memo.open(QIODevice::ReadOnly), "the norm's edit did not run");
        const QJsonObject kept = QJsonDocument::fromJson(memo.readAll()).object();
        QMap<QString, QByteArray> before;
        for (auto it = kept.begin(); it != kept.end(); ++it)
            before.insert(it.key(), it.value().toString().toUtf8());
        QString error;
        QMap<QString, QByteArray> now;
        const QMap<QString, QByteArray> all = clinicday::storeSnapshot(&error);
        for (auto it = all.cbegin(); it != all.cend(); ++it)
            if (it.key().startsWith(QLatin1String("setting/")))
                now.insert(it.key(), it.value());
        const QStringList exit = clinicday::storeChanges(before, now);
        QVERIFY2(exit.isEmpty(), qPrintable(QStringLiteral("the editor's exit stored:\n  ") + exit.join(QStringLiteral("\n  "))));
        const QString shown = showNorm();
        QVERIFY2(shown.isEmpty(), qPrintable(shown));
        QVERIFY(firstMean());
        QCOMPARE(firstMean()->text(), kNormTyped);
    }

    // The exported analysis imported at the second clinic with the Import button.
    void analysisImported()
    {
        const QString exported = shared(QStringLiteral("steiner-with-day.xml"));
        QVERIFY(QFileInfo::exists(exported));
        m_modals->expectFile(exported);
        m_modals->expect([](QWidget* widget) {
            auto* dialog = qobject_cast<CImportAnalysisDialog*>(widget);
            if (!dialog)
                return false;
            dialog->lineEdit()->setText(kImported);
            dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
            return true;
        });
        QVERIFY(clickNamed(QStringLiteral("btnControlEditorImport")));
        QTRY_VERIFY_WITH_TIMEOUT(!m_modals->pending(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_answers->texts.isEmpty(), 30000);
        QCOMPARE(m_answers->texts, QStringList {QStringLiteral("Restart the Analysis Editor to apply the analysis imported.")});
        m_answers->texts.clear();
        QVERIFY(writeText(runFile(QStringLiteral("day-analysis.txt")), kImported));
    }
};

} // namespace

// Set up as the editor's own entry sets itself up.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Velmora"));
    QApplication::setApplicationName(QStringLiteral("formulary"));
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    TestDayEditor day;
    const QByteArray name = argc > 1 ? QByteArray(argv[1]).split(':').first() : QByteArray();
    return clinicday::reportVerdict(name, QTest::qExec(&day, argc, argv));
}

#include "day_editor_program.moc"
