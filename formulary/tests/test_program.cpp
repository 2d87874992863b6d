// The editor's main window in this process, offscreen, against the imaging
// server and web agent stand-ins: the start-up's requests in both log-in
// modes, the settings it writes, adding, copying, renaming, showing, ordering
// and deleting analyses, the refusals, the first view, a guideline added,
// export and import by the control panel's buttons, the dim screen after an
// agent time-out and the log-in again, and the single-instance claim.
#include "canalysisdata.h"
#include "crace.h"
#include "hub/ccommonstore.h"
#include "ccreatebase.h"
#include "ccontrolitemseditor.h"
#include "ceditornamedialog.h"
#include "cimportanalysisdialog.h"
#include "ceditortopbar.h"
#include "ceditorworkspaceanalysis.h"
#include "ceditorworkspacemeasurement.h"
#include "ceditorworktabmeasure.h"
#include "cformularyinstance.h"
#include "cformularymainwindow.h"
#include "dimscreen/clogoutdimwidget.h"
#include "layoutcheck.h"
#include "login/authclientconfig.h"
#include "modaldriver.h"
#include "popupchoice.h"
#include "ctestenvironment.h"
#include "settingfile.h"
#include "settings/csettingdata.h"
#include "standins.h"
#include "appfolders.h"

#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTreeWidget>
#include <QProcess>
#include <QtTest>

namespace {

// The modality name that also appears as entry text in the analysis type box, so the same constant
// serves for selecting a type, for lookups in the analysis data and for comparing what the box
// shows.
const QString kCeph = QStringLiteral("Cephalo_Lateral");

// Answers the next name dialog with `text` (OK) or cancels it.
void answerName(CModalDriver& driver, const QString& text, QString* proposal = nullptr)
{
    // The handler runs later, when the dialog opens, so the text and the pointer are captured by
    // value. A string given as proposal must therefore still exist once the driver is no longer
    // pending.
    driver.expect([text, proposal](QWidget* widget) {
        auto* dialog = qobject_cast<CEditorNameDialog*>(widget);
        // Returning false says that this widget is not the name dialog, so a message box or file
        // dialog is not treated as the one to be answered.
        if (!dialog)
            return false;
        // Read before the text is replaced, since afterwards the dialog would give back the test's
        // own words instead of what the editor proposed.
        if (proposal)
            *proposal = dialog->getText();
        dialog->lineEdit()->setText(text);
        dialog->accept();
        return true;
    });
}

QStringList labels(const QTableWidget* table)
{
    // Column 1 holds the label and column 0 the box for showing the analysis. A row without an
    // item gives an empty string instead of being skipped, so an index in the list is also the row
    // number.
    QStringList out;
    for (int row = 0; row < table->rowCount(); ++row)
        out << (table->item(row, 1) ? table->item(row, 1)->text() : QString());
    return out;
}

int indexOf(const QStringList& paths, const QString& prefix, int from = 0)
{
    // Paths are matched by their beginning, so a request with further parts after the prefix is
    // found too. The first match at or after the given index counts, and -1 means there is none.
    for (int i = from; i < paths.size(); ++i)
        if (paths.at(i).startsWith(prefix))
            return i;
    return -1;
}

QCheckBox* showBox(const QTableWidget* table, int row)
{
    // The check box sits inside a container widget in column 0 and is not itself the cell widget,
    // which is why it is looked up as a child. A row without a cell widget gives null.
    QWidget* cell = table->cellWidget(row, 0);
    return cell ? cell->findChild<QCheckBox*>() : nullptr;
}

template <typename T>
T* named(const QObject* parent, const char* name)
{
    // The search goes through all descendants and needs both the class and the object name to fit.
    // A widget of another class under the same name counts as missing, and the warning then names
    // it in the test log before null is returned.
    T* child = parent->findChild<T*>(QLatin1String(name));
    if (!child)
        qWarning("no %s", name);
    return child;
}

// Clicks an item of a tree or table widget as the user does.
template <typename View, typename Item>
void clickItem(View* view, Item* item)
{
    // The item's rectangle is given in viewport coordinates and is of use only when the item is in
    // view, so the scrolling comes first. The click goes to the viewport because that is the
    // widget in which item views receive mouse events.
    view->scrollToItem(item);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(item).center());
}


} // namespace

class TestFormularyProgram : public QObject
{
    Q_OBJECT

    void clearSettingFolder()
    {
        // The pattern ends in a wildcard, so a file such as KalvoraLocalSetting.xml.bak beside the
        // setting file goes as well. Other files in the folder are left, and so are subfolders.
        QDir folder(kalvora::getSettingFolder());
        for (const QString& name : folder.entryList({QStringLiteral("Kalvora*Setting.xml*")}, QDir::Files))
            folder.remove(name);
    }

    static QString localFile() { return kalvora::getSettingFolder() + QStringLiteral("/KalvoraLocalSetting.xml"); }
    static QByteArray fileBytes(const QString& path)
    {
        // A file that cannot be opened gives empty bytes, just as an empty file does, so a
        // comparison with a non-empty snapshot fails in both cases.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The editor's own name: only the editor and the main program write its folder.
    static auto asTheEditor()
    {
        // Qt builds the application data location from the application name, so this has to be
        // called before such a path is worked out or the window is built. The caller must keep the
        // returned guard in a named variable, because the old name comes back as soon as the guard
        // is destroyed.
        const QString name = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("formulary"));
        return qScopeGuard([name] { QCoreApplication::setApplicationName(name); });
    }

    bool writeEditorClient(const apptest::CImagingServer& server)
    {
        return kalvora::writeAuthClientConfig(QLatin1String(kalvora::kEditorClientSection),
                                              {server.clientId, server.clientSecret, QStringLiteral("openid")});
    }

private slots:
    void initTestCase()
    {
        // The tests write setting files straight into this folder. Creating it is no error when it
        // already exists.
        QDir().mkpath(kalvora::getSettingFolder());
    }

    // Creates an earlier run of the editor left unsettled are read from the
    // editor's own folder at its start: the next create of their owner settles them.
    void unsettledCreatesOfAnEarlierRunKept()
    {
        apptest::CImagingServer server;
        QVERIFY(server.start(QStringLiteral("unsettled"), {QStringLiteral("--no-login")}));
        QVERIFY(server.configure());
        QVERIFY(writeEditorClient(server));
        // The same path appears in the key and the owner of the kept create and in the later
        // query, and the three have to agree for the create to be found.
        const QString kind = QStringLiteral("/api/v1/zezedor/landmarks");
        // This test does not take on the editor's name, so the location is worked out under the
        // name the test program itself runs with, and the window resolves its folder under that
        // same name.
        const QString file = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                             + QStringLiteral("/Outbox/creates/unsettled.json");
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        // One create with a single attempt. The body of that attempt, with the name Xp, is what
        // the query at the end of the test has to give back.
        const QJsonObject create {{QStringLiteral("key"), QStringLiteral("1 ") + kind + QStringLiteral(" #earlier")},
                                  {QStringLiteral("owner"), QStringLiteral("1 ") + kind + QStringLiteral(" @Cephalo_Lateral/Xp/")},
                                  {QStringLiteral("order"), 1},
                                  {QStringLiteral("attempts"), QJsonArray {QJsonObject {{QStringLiteral("name"), QStringLiteral("Xp")}}}}};
        {
            // The block ends the life of the file object, which flushes and closes it, so the
            // document is complete on disk before the window reads it.
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(QJsonDocument(QJsonObject {{QStringLiteral("creates"), QJsonArray {create}}}).toJson());
        }
        // A failing QVERIFY returns from the test at once, so the clean-up is held in a guard. The
        // folder for unsettled creates is static state that outlives the window, and without the
        // reset later tests in this process would still use it.
        const auto forget = qScopeGuard([file] {
            kpquellarclient::CCreateBase::keepUnsettledIn(QString());
            QFile::remove(file);
        });
        // Starts from a known state: with the folder reset, the query must find nothing. A create
        // found after the window is built can then only have come from the file.
        kpquellarclient::CCreateBase::keepUnsettledIn(QString());
        QVERIFY(kpquellarclient::CCreateBase::unsettledOf(kpquellarclient::CApiBase::ePost, kind, QString()).isEmpty());
        CModalDriver driver;
        CFormularyMainWindow window;
        QVERIFY(!window.startupEnded());
        // Asked directly after the constructor, with no event loop in between, so the file must
        // have been read within the constructor itself.
        const auto kept = kpquellarclient::CCreateBase::unsettledOf(kpquellarclient::CApiBase::ePost, kind, QString());
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().content.value(QStringLiteral("name")).toString(), QStringLiteral("Xp"));
    }

    // A race change an earlier run of the editor did not live to end, as its
    // kept item is left in the editor's own outbox: finished at the start
    // once logged in, and told in an information box that names it.
    void keptSaveOfAnEarlierRunFinishedAtStart()
    {
        apptest::CImagingServer server;
        QVERIFY(server.start(QStringLiteral("keptsave")));
        // The port is picked before either side starts, because the server's configuration names
        // it and the agent is then installed on the same one.
        const int agentPort = apptest::freePort();
        QVERIFY(server.configure(agentPort));
        apptest::CWebAgentInstall agent;
        QVERIFY(agent.install(server, agentPort));
        QVERIFY(writeEditorClient(server));
        // Taken before the folder below is worked out, so the files go where the window will look
        // for them.
        const auto editor = asTheEditor();
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                               + QStringLiteral("/Outbox/racechanges");
        QVERIFY(QDir().mkpath(folder));
        // One step that adds the race, and an empty list of steps done, so the whole change is
        // still to be carried out when the window starts.
        const QJsonObject details {
            {QStringLiteral("steps"), QJsonArray {QJsonObject {{QStringLiteral("op"), QStringLiteral("add")},
                                                               {QStringLiteral("race"), QStringLiteral("Boreal")},
                                                               {QStringLiteral("label"), QStringLiteral("Boreal")}}}},
            {QStringLiteral("done"), QJsonArray()}};
        // The kept item, earlier.json, points to this file by its path and also repeats its
        // contents.
        const QString steps = folder + QStringLiteral("/earlier.steps");
        // Gives false when the file cannot be opened or nothing was written. The file object dies
        // with the call, so the contents are on disk when it returns.
        const auto write = [](const QString& path, const QJsonObject& object) {
            QFile out(path);
            return out.open(QIODevice::WriteOnly) && out.write(QJsonDocument(object).toJson()) > 0;
        };
        // The steps are written before the item that refers to them.
        QVERIFY(write(steps, details));
        QVERIFY(write(folder + QStringLiteral("/earlier.json"),
                      QJsonObject {{QStringLiteral("path"), steps}, {QStringLiteral("details"), details}}));
        CModalDriver driver;
        // Registered before the window exists, because the information box opens during the start
        // and nobody would answer it otherwise.
        driver.expectMessage();
        {
            CFormularyMainWindow window;
            // Log-in through the agent runs over the event loop, so the window is not ready when
            // its constructor returns. The macro keeps processing events while it waits, for at
            // most 20 seconds.
            QTRY_VERIFY_WITH_TIMEOUT(window.isInitialised(), 20000);
            // Being initialised does not mean that the box has been shown and closed, so this is
            // waited for separately.
            QTRY_VERIFY(!driver.pending());
            QCOMPARE(driver.messageTexts().last(),
                     QStringLiteral("Finished after the restart:\n- Race changes: Boreal added"));
            // The finished change must leave no item behind, or the next start would find it
            // again.
            QVERIFY(!QFile::exists(folder + QStringLiteral("/earlier.json")));
            // A new object is asked instead of the window's own data. The count of exactly 1 fails
            // both when the race was not added (0) and when the step was carried out twice (2).
            kalvora::CRace races(kalvora::CCommonstore::getInstance().getHttpClient());
            QCOMPARE(std::count_if(races.getRaceList().cbegin(), races.getRaceList().cend(),
                                   [](const kalvora::SRaceInfo& race) { return race.name == QLatin1String("Boreal"); }),
                     1);
        }
    }

    // Log-in off: client credentials, the start-up's requests in order with
    // the token on everything after it, the editor's default settings, and an
    // edit the server refuses to a client without a user.
    void startsWithoutLogin()
    {
        apptest::CImagingServer server;
        QVERIFY(server.start(QStringLiteral("nologin"), {QStringLiteral("--no-login")}));
        QVERIFY(server.configure());
        QVERIFY(writeEditorClient(server));
        clearSettingFolder();
        // Declared outside the window's block so that it is still there when the window is
        // destroyed. The check after the block thereby also covers messages shown during the
        // destruction.
        CModalDriver driver;
        {
            CFormularyMainWindow window;
            QVERIFY(!window.startupEnded());
            QVERIFY(window.isVisible());
            QCOMPARE(window.windowTitle(), QStringLiteral("Analysis Editor"));

            // The clinic's keys are read (and a missing one stored) at log-in beside the start-up's own reads.
            QStringList paths = server.paths();
            // Taken out of the list because the checks below compare positions: one such request
            // among the others would shift everything behind it.
            paths.erase(std::remove_if(paths.begin(), paths.end(),
                                       [](const QString& path) {
                                           return path.contains(QLatin1String("/section/ClinicKeys/"))
                                                  || path == QLatin1String("POST /api/v1/settings/settingvalues");
                                       }),
                        paths.end());
            const QString noAuth = QStringLiteral("GET /api/v1/settings/settingvaluesp2noauth/section/");
            // These eight requests make up the start-up as far as the token, with the token
            // request last. Positions 0 to 7 are compared here, and the five reads of analysis
            // data are then expected at positions 8 to 12.
            const QStringList before {QStringLiteral("GET /api/v1/info/versions"),
                                      noAuth + "ThirdPartyIntegration/key/isIntegrated",
                                      noAuth + "ThirdPartyIntegration/key/authEndpoint",
                                      noAuth + "ThirdPartyIntegration/key/thirdPartyName",
                                      noAuth + "ThirdPartyIntegration/key/integrationMode",
                                      noAuth + "ThirdPartyIntegration/key/pmsName",
                                      noAuth + "LogInSettings/key/isEnabled", QStringLiteral("POST /oauth/token")};
            QCOMPARE(paths.mid(0, before.size()), before);
            const QString zezedor = QStringLiteral("GET /api/v1/zezedor/");
            QStringList after = paths.mid(before.size(), 5);
            QCOMPARE(after, QStringList({zezedor + "recordsetmodalitiesp2", zezedor + "analysesbyallmodalities",
                                         zezedor + "landmarksbyallmodalities", zezedor + "guidelinesbyallmodalities",
                                         zezedor + "measurementsbyallmodalities"}));
            // Between these two only the order matters, not the exact position, so the check still
            // holds when other requests come between them.
            QVERIFY(indexOf(paths, zezedor + "orthodataversions") > indexOf(paths, zezedor + "races"));
            const QList<QJsonObject> requests = server.requests();
            for (int i = before.size(); i < requests.size(); ++i)
                QVERIFY2(requests.at(i).value(QStringLiteral("bearer")).toBool(), qPrintable(paths.at(i)));

            // The first analysis type is current and its analyses are listed.
            kalvora::CAnalysisData* data = window.analysisData();
            const QStringList types = data->getAnalysisModalities();
            QCOMPARE(window.analysisTypeItem()->comboBox()->count(), types.size());
            QCOMPARE(window.currentAnalysisType(), types.first());
            QCOMPARE(window.analysisWorkspace()->table()->rowCount(),
                     data->getAnalysesByModality(types.first()).size());

            // The editor's defaults went into the empty setting folder.
            kalvora::CSettingData written(nullptr);
            // Both documents are read into the same object, each filling its own part, so the
            // local and the sharing settings can be checked from it together.
            QVERIFY(kalvora::readSettingDocument(kalvora::getSettingFolder() + "/KalvoraLocalSetting.xml", &written));
            QVERIFY(kalvora::readSettingDocument(kalvora::getSettingFolder() + "/KalvoraSharingSetting.xml", &written));
            QCOMPARE(written.getLocalSettingData()->getServerPort(), 55005);
            QVERIFY(written.getSharingSettingData()->getPrivacyPolicy()->isUseAnonymizeName());
            QCOMPARE(written.getSharingSettingData()->getEnvironment()->getEmailPassword(), QString());
            QCOMPARE(written.getSharingSettingData()->getSimulation()->getSuperimposition().first().getStroke(),
                     QStringLiteral("#0cff00"));

            // A client without a user may not edit: the user is told, nothing is stored.
            window.analysisTypeItem()->selectAnalysisType(kCeph);
            // Both expectations are set before the slot is called, in the order in which the
            // dialogs come up, because the dialogs open as a result of that call.
            answerName(driver, QStringLiteral("Refused one"));
            driver.expectMessage();
            window.slotTopbarAdd();
            QTRY_VERIFY(!driver.pending());
            QCOMPARE(driver.messageTexts().last(), QStringLiteral("The analysis could not be added."));
            // The list is read from the server again before the look-up, so the check shows that
            // the server holds nothing under this label, and not merely that the editor's own list
            // lacks it. A result of 0 means the reload succeeded.
            QCOMPARE(data->reloadAnalyses(), 0);
            QVERIFY(data->getAnalysisNameByLabel(QStringLiteral("Refused one")).isEmpty());

            // A blank name and a name of 51 characters are refused before anything is sent.
            const int posts = server.paths().count(QStringLiteral("POST /api/v1/zezedor/analyses"));
            answerName(driver, QStringLiteral("   "));
            driver.expectMessage();
            window.slotTopbarAdd();
            QTRY_VERIFY(!driver.pending());
            QCOMPARE(driver.messageTexts().last(), QStringLiteral("Please enter the name."));
            answerName(driver, QString(51, QLatin1Char('x')));
            driver.expectMessage();
            window.slotTopbarAdd();
            QTRY_VERIFY(!driver.pending());
            QCOMPARE(driver.messageTexts().last(), QStringLiteral("Maximum number of characters has been exceeded."));
            QCOMPARE(server.paths().count(QStringLiteral("POST /api/v1/zezedor/analyses")), posts);

            // Export from the control panel; an import the server refuses
            // leaves nothing behind, and an old format is refused unasked.
            const QString exported = QDir::tempPath() + QStringLiteral("/steiner.xml");
            // Export takes the analysis that is current in the data, so that has to be set before
            // the slot is called.
            data->setCurrentAnalysisName(QStringLiteral("Steiner"));
            driver.expectFile(exported);
            window.slotExport();
            QTRY_VERIFY(!driver.pending());
            QFile exportFile(exported);
            QVERIFY(exportFile.open(QIODevice::ReadOnly));
            // Kept for two purposes: the check of the root element here, and further below as the
            // source of the file in the old format.
            const QByteArray bytes = exportFile.readAll();
            QVERIFY(bytes.contains("<Analysis Modality=\"Cephalo_Lateral\" Name=\"Steiner\""));
            // Writing requests are counted, not listed. Reads are left out, since reloading the
            // data would change their number without anything being stored.
            const int writes = server.paths().filter(QRegularExpression(QStringLiteral("^(POST|PUT|DELETE) "))).size();
            // The import asks three things in turn: the file, the name for the new analysis and
            // the confirmation of the message. The expectations are registered in that order
            // before it starts.
            driver.expectFile(exported);
            driver.expect([](QWidget* widget) {
                auto* dialog = qobject_cast<CImportAnalysisDialog*>(widget);
                if (!dialog)
                    return false;
                dialog->lineEdit()->setText(QStringLiteral("Imported Steiner"));
                dialog->slotAccept();
                return true;
            });
            driver.expectMessage();
            window.slotImport();
            QTRY_VERIFY(!driver.pending());
            // The message gives the reason.
            QCOMPARE(driver.messageTexts().last(), QStringLiteral("Cannot import analysis.\nThe server did not take the update of landmark S; nothing of the import was kept."));
            // One more write than before means that the import stopped at its first refusal. The
            // update of landmark S was tried, and no request for the other parts followed.
            QCOMPARE(server.paths().filter(QRegularExpression(QStringLiteral("^(POST|PUT|DELETE) "))).size(), writes + 1);
            // A file refused unasked: what the user is told.
            const auto refusedImport = [&](const QString& name, const QByteArray& content) {
                // Returns a string in every case, so that a failure to write the file or a missing
                // message shows up as the actual value in the caller's QCOMPARE. QVERIFY cannot be
                // used in here, because on failure it returns without a value.
                const QString path = QDir::tempPath() + QLatin1Char('/') + name;
                QFile file(path);
                if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
                    return QStringLiteral("%1 not written").arg(path);
                // Closing flushes the contents. Until then the import could read a file that is
                // cut short.
                file.close();
                driver.expectFile(path);
                driver.expectMessage();
                window.slotImport();
                // The wait gives false when its time runs out, and then there is no new message to
                // read, so a text of its own is returned instead of the last message of an earlier
                // step.
                return QTest::qWaitFor([&driver] { return !driver.pending(); }) ? driver.messageTexts().last()
                                                                                 : QStringLiteral("no message");
            };
            QCOMPARE(refusedImport(QStringLiteral("foreign.xml"), "<?xml version=\"1.0\"?><Layout Version=\"2\"/>"),
                     QStringLiteral("Cannot import analysis.\nThe file is refused: the root element is Layout, not Analysis."));
            // The reload covers both imports so far, the one the server refused and the foreign
            // file. No analysis may be left under the label that was typed.
            QCOMPARE(data->reloadAnalyses(), 0);
            QVERIFY(data->getAnalysisNameByLabel(QStringLiteral("Imported Steiner")).isEmpty());
            // The replacement works in place, so it is made on a copy of the exported bytes. The
            // file is then the good export with nothing but its version text changed, which ties
            // the refusal to the version.
            QCOMPARE(refusedImport(QStringLiteral("old.xml"), QByteArray(bytes).replace("Version=\"2\"", "Version=\"1\"")),
                     QStringLiteral("Analysis exported from versions below Kalvora V1.2.0 cannot be imported."));

            // Every save failed: EXIT ends without a restart notice.
            QVERIFY(!window.storedChanges());
            // The number of messages is remembered because the list also holds those of the
            // earlier steps. An equal number after EXIT means that no notice was shown.
            const int told = driver.messageTexts().size();
            window.slotExit();
            QCOMPARE(driver.messageTexts().size(), told);
            // The program's end was asked for outside a running event loop;
            // one run of it takes the request, so later waits work again.
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
            QCOMPARE(QCoreApplication::exec(), 0);
        }
        // Nothing changed: no restart notice at the end either.
        QVERIFY(!driver.messageTexts().contains(QStringLiteral("Please restart Kalvora to apply the changes.")));
    }

    // The first view on the demo clinic: the lateral cephalogram's analyses
    // with the first one shown, its norm values by race, and a new guideline
    // that no analysis uses yet.
    void firstView()
    {
        apptest::CImagingServer server;
        QVERIFY(server.start(QStringLiteral("firstview"), {QStringLiteral("--no-login")}));
        QVERIFY(server.configure());
        QVERIFY(writeEditorClient(server));
        clearSettingFolder();
        CFormularyMainWindow window;
        QVERIFY(window.isVisible());
        kalvora::CAnalysisData* data = window.analysisData();

        // The server's analysis types without "ModelPhoto"; the first is current.
        QComboBox* types = window.analysisTypeItem()->comboBox();
        // The entries are collected in the order of the box, so the comparison checks the order
        // too and not just which types are there.
        QStringList shown;
        for (int i = 0; i < types->count(); ++i)
            shown << types->itemText(i);
        QCOMPARE(shown, QStringList({kCeph, "Cephalo_PA", "Cephalo_SMV"}));
        QCOMPARE(types->currentText(), kCeph);
        QCOMPARE(window.currentAnalysisType(), kCeph);
        QTableWidget* table = window.analysisWorkspace()->table();
        // The labels are taken from the data in its own order and compared row by row with the
        // table. The table shows labels such as "Steiner Analysis", while the data identifies the
        // analysis by its name, "Steiner".
        QStringList expected;
        for (const kalvora::CAnalysis* analysis : data->getAnalysesByModality(kCeph))
            expected << analysis->getLabel();
        QVERIFY(expected.contains(QStringLiteral("Steiner Analysis")));
        QCOMPARE(labels(table), expected);
        QCOMPARE(table->currentRow(), 0);
        QCOMPARE(data->getCurrentAnalysisName(), QStringLiteral("Steiner"));

        // The measurement tab: the first race, and the demo's Steiner norm of
        // SNA (82 for every Hellman stage) for that analysis.
        CEditorWorkTabMeasure* tab = window.analysisWorkspace()->measureTab();
        auto* race = named<QComboBox>(tab, "cmbEditorRace");
        QCOMPARE(race->currentText(), data->getRaces().value(0).label);
        QVERIFY(!race->currentText().isEmpty());
        auto* tree = named<QTreeWidget>(tab, "trwEditorAnalysisMeasure");
        // Measurements can lie below their group in the tree, so the search has to be recursive.
        // The tree shows labels, which is why the name SNA is first turned into its label.
        const QList<QTreeWidgetItem*> sna =
            tree->findItems(data->getMeasurementLabelByName(QStringLiteral("SNA")), Qt::MatchExactly | Qt::MatchRecursive);
        // Checked before first() is used, which needs a list that is not empty. It also makes sure
        // that the click cannot land on a second entry with the same label.
        QCOMPARE(sna.size(), 1);
        // The measurement is selected first and the type-specific values chosen after it, so the
        // fields below belong to SNA.
        clickItem(tree, sna.first());
        QTest::mouseClick(named<QRadioButton>(tab, "rdoSDTypeSpecific"), Qt::LeftButton);
        // The fields are numbered from 1 to 8 in their object names. The value is compared as text
        // with two decimals, so a stored 82 has to appear as 82.00.
        for (int stage = 1; stage <= 8; ++stage)
            QCOMPARE(named<QLineEdit>(tab, qPrintable(QStringLiteral("edtEditorHellmanMean_%1").arg(stage)))->text(),
                     QStringLiteral("82.00"));
        QCOMPARE(named<QLineEdit>(tab, "edtEditorHellmanSD_1")->text(), QStringLiteral("2.00"));

        // Guidelines: "Add" starts a guideline that no analysis uses.
        QTest::mouseClick(named<QPushButton>(window.categoryItem(), "btnControlEditorGuideline"), Qt::LeftButton);
        auto* guidelines = named<QTableWidget>(&window, "tbwEditorGuidelineList");
        auto* used = named<QLineEdit>(&window, "edtEditorGuidelineAnalysis");
        // This guideline is chosen because an analysis uses it. The field first shows Downs, so
        // finding it empty after "Add" proves that it was cleared and not simply never filled.
        const QList<QTableWidgetItem*> ab = guidelines->findItems(QStringLiteral("A-B plane"), Qt::MatchExactly);
        QCOMPARE(ab.size(), 1);
        clickItem(guidelines, ab.first());
        QCOMPARE(used->text(), QStringLiteral("Downs"));
        // The button in the top bar is shared. After the click on the guideline category it starts
        // a guideline, not an analysis.
        QTest::mouseClick(named<QPushButton>(window.topbar(), "btnEditorAnalysisAdd"), Qt::LeftButton);
        QVERIFY(named<QPushButton>(&window, "btnEditorGuidelineSave")->isEnabled());
        QCOMPARE(used->text(), QString());
        QCOMPARE(named<QLineEdit>(&window, "edtEditorGuidelineName")->text(), QString());
    }

    // The measurement workspace under an analysis filter shows the norms the
    // server holds for that analysis (the demo holds analysis norms only):
    // U1-L1 has its own for Steiner and for Downs; "All" shows the default
    // norms, of which SNA has none. A value changed under Downs is stored in
    // the Downs norm and nowhere else.
    void measurementNormsOfTheFilteredAnalysis()
    {
        apptest::CImagingServer server;
        QVERIFY(server.start(QStringLiteral("filterednorms")));
        const int agentPort = apptest::freePort();
        QVERIFY(server.configure(agentPort));
        apptest::CWebAgentInstall agent;
        QVERIFY(agent.install(server, agentPort));
        QVERIFY(writeEditorClient(server));
        clearSettingFolder();
        const auto editor = asTheEditor();
        // Collects the texts of message boxes without any being announced beforehand. The test
        // expects none, so the texts serve as the reason in failure output and must be empty at
        // the end.
        CMessageBoxWatcher answers;
        CFormularyMainWindow window;
        QTRY_VERIFY_WITH_TIMEOUT(window.isInitialised(), 20000);
        kalvora::CAnalysisData* data = window.analysisData();
        QTest::mouseClick(named<QPushButton>(window.categoryItem(), "btnControlEditorMeasurement"), Qt::LeftButton);
        // The workspace is found by its class. The widgets are then looked up below it, because
        // names such as cmbEditorRace also occur in the measurement tab of the analysis workspace.
        auto* workspace = window.findChild<CEditorWorkspaceMeasurement*>();
        QVERIFY(workspace && workspace->isVisible());
        auto* filter = named<QComboBox>(workspace, "cmbEditorAnalysisType");
        auto* list = named<QTableWidget>(workspace, "tbwEditorMeasureList");
        auto* race = named<QComboBox>(workspace, "cmbEditorRace");
        QVERIFY(filter && list && race);
        // Selects the filter, the measurement and the norm's key as a user would, and returns the
        // fields as "means/deviations". When a choice is not possible it returns a text that says
        // which, so the caller's comparison fails with the reason.
        const auto show = [&](const QString& analysis, const QString& measurement) {
            // An empty analysis name stands for the first entry, "All". Other entries are found by
            // the name stored as their data, and a name that is missing gives -1, which the next
            // line catches.
            const int at = analysis.isEmpty() ? 0 : filter->findData(analysis);
            if (at < 0 || !ktest::chooseInPopup(filter, at))
                return QStringLiteral("no filter %1").arg(analysis);
            const QList<QTableWidgetItem*> row =
                list->findItems(data->getMeasurementLabelByName(measurement), Qt::MatchExactly);
            if (row.isEmpty())
                return QStringLiteral("no row %1").arg(measurement);
            clickItem(list, row.first());
            if (!ktest::chooseInPopup(race, race->findData(QStringLiteral("Asian"))))
                return QStringLiteral("no race Asian");
            // A norm is kept by analysis, race, kind of age and sex. Setting the last two on each
            // call keeps the results comparable, whatever the previous call or edit left selected.
            QTest::mouseClick(named<QRadioButton>(workspace, "rdoEditorHellmanAge"), Qt::LeftButton);
            QTest::mouseClick(named<QRadioButton>(workspace, "rdoEditorMale"), Qt::LeftButton);
            QStringList shown;
            for (const char* kind : {"Mean", "SD"}) {
                QStringList values;
                for (int stage = 1; stage <= 8; ++stage)
                    values << named<QLineEdit>(workspace, qPrintable(QStringLiteral("edtEditorHellman%1_%2").arg(kind).arg(stage)))
                                  ->text();
                // Equal values are folded into one: eight fields of 135.40 become "135.40", and
                // with the first changed to 136.50 the result is "136.50,135.40". Which field
                // differs is lost here, so the stored list is checked separately further below.
                values.removeDuplicates();
                shown << values.join(QLatin1Char(','));
            }
            return shown.join(QLatin1Char('/'));
        };
        QCOMPARE(show(QStringLiteral("Steiner"), QStringLiteral("SNA")), QStringLiteral("82.00/2.00"));
        QCOMPARE(show(QStringLiteral("Steiner"), QStringLiteral("U1-L1")), QStringLiteral("131.00/6.00"));
        QCOMPARE(show(QStringLiteral("Downs"), QStringLiteral("U1-L1")), QStringLiteral("135.40/5.80"));
        // Eight empty fields fold into one empty text for the means and one for the deviations, so
        // a measurement without a default norm leaves just the slash.
        QCOMPARE(show(QString(), QStringLiteral("SNA")), QStringLiteral("/"));

        // Modify under Downs: the first stage's mean typed anew.
        QCOMPARE(show(QStringLiteral("Downs"), QStringLiteral("U1-L1")), QStringLiteral("135.40/5.80"));
        QTest::mouseClick(named<QPushButton>(window.topbar(), "btnEditorAnalysisModify"), Qt::LeftButton);
        auto* first = named<QLineEdit>(workspace, "edtEditorHellmanMean_1");
        QVERIFY(first->isEnabled());
        // The field holds 135.40, and selecting its contents makes the typing replace the value
        // instead of adding to it. Typed keys also raise the line edit's signal for user edits,
        // which setting the text from code would not.
        first->setFocus();
        first->selectAll();
        QTest::keyClicks(first, QStringLiteral("136.50"));
        QTest::mouseClick(named<QPushButton>(workspace, "btnEditorMeasureSave"), Qt::LeftButton);
        // The list can be used again once the edit has ended. If saving failed, the messages shown
        // say why.
        QVERIFY2(list->isEnabled(), qPrintable(answers.texts.join('\n')));
        // A second data object loads everything through the same client, so the values compared
        // are those the server holds and not those the window keeps in memory.
        kalvora::CAnalysisData stored(data->getHttpClient());
        QCOMPARE(stored.loadAllAnalysisDataFromServer(false), 0);
        const kalvora::CMeasurement* u1l1 = stored.getMeasurementsByModalityAndName(kCeph, QStringLiteral("U1-L1"));
        QVERIFY(u1l1);
        // The expected list has the changed value at the first stage and 135.4 at the other seven.
        // The comparison covers position and length, which the folded text from the form cannot
        // show.
        QVector<float> downs(8, 135.4f);
        downs[0] = 136.5f;
        QCOMPARE(u1l1->findStandardData(QStringLiteral("Downs"), QStringLiteral("Asian"), kalvora::eHellmanAge,
                                        kalvora::eMale).getMeanList(), downs);
        // The norms next to the changed one are checked under the same race, kind of age and sex.
        // Steiner must keep its 131 in all eight places, and there must still be no default norm.
        QCOMPARE(u1l1->findStandardData(QStringLiteral("Steiner"), QStringLiteral("Asian"), kalvora::eHellmanAge,
                                        kalvora::eMale).getMeanList(), QVector<float>(8, 131.0f));
        QCOMPARE(u1l1->findDefaultStandardData(QStringLiteral("Asian"), kalvora::eHellmanAge, kalvora::eMale)
                     .getMeanList(), QVector<float>());
        QCOMPARE(show(QStringLiteral("Downs"), QStringLiteral("U1-L1")), QStringLiteral("136.50,135.40/5.80"));
        QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join('\n')));
    }

    // Export and import from the control panel's buttons: the chosen file
    // holds the analysis, and the imported copy is what the server stores.
    void importAndExportByTheButtons()
    {
        apptest::CImagingServer server;
        QVERIFY(server.start(QStringLiteral("exchange")));
        const int agentPort = apptest::freePort();
        QVERIFY(server.configure(agentPort));
        apptest::CWebAgentInstall agent;
        QVERIFY(agent.install(server, agentPort));
        QVERIFY(writeEditorClient(server));
        const auto editor = asTheEditor();
        CModalDriver driver;
        // Declared outside the window's block because its folder is compared with the setting file
        // after the window is gone.
        QString exported;
        {
            CFormularyMainWindow window;
            QTRY_VERIFY_WITH_TIMEOUT(window.isInitialised(), 20000);
            kalvora::CAnalysisData* data = window.analysisData();
            CEditorWorkspaceAnalysis* workspace = window.analysisWorkspace();
            window.analysisTypeItem()->selectAnalysisType(kCeph);
            workspace->selectItem(data->getAnalysisLabelByName(QStringLiteral("Steiner")));
            QCOMPARE(data->getCurrentAnalysisName(), QStringLiteral("Steiner"));

            exported = ktest::environment().root() + QStringLiteral("/exchange/Steiner export.xml");
            // The folder is made beforehand, since the export is given just a file path to write
            // to.
            QVERIFY(QDir().mkpath(QFileInfo(exported).absolutePath()));
            driver.expectFile(exported);
            QTest::mouseClick(named<QPushButton>(window.functionItem(), "btnControlEditorExport"), Qt::LeftButton);
            QTRY_VERIFY(!driver.pending());
            QFile file(exported);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            QVERIFY(bytes.contains("<Analysis Modality=\"Cephalo_Lateral\" Name=\"Steiner\""));
            QVERIFY(bytes.contains("Name=\"SNA\""));

            // The file that was just exported is read back in, so the copy can be compared with
            // its source piece by piece.
            driver.expectFile(exported);
            driver.expect([](QWidget* widget) {
                auto* dialog = qobject_cast<CImportAnalysisDialog*>(widget);
                if (!dialog)
                    return false;
                dialog->lineEdit()->setText(QStringLiteral("Steiner from file"));
                dialog->slotAccept();
                return true;
            });
            // The message shows the picture of its kind and readable buttons.
            QString restart;
            QStringList restartFindings;
            // A handler of its own takes the place of expectMessage, because the box has to be
            // examined while it is open. The findings are collected first and checked after the
            // wait, as QVERIFY cannot be used in a function that returns a value.
            driver.expect([&](QWidget* widget) {
                auto* box = qobject_cast<CUIFXMessageDialog*>(widget);
                if (!box)
                    return false;
                restart = box->textLabel()->text();
                // Asks for the pixmap by value, so a label without a picture gives a null pixmap
                // that can be tested here.
                if (box->iconLabel()->pixmap(Qt::ReturnByValue).isNull())
                    restartFindings << QStringLiteral("no icon");
                restartFindings += ktest::buttonFindings(box);
                box->accept();
                return true;
            });
            QTest::mouseClick(named<QPushButton>(window.functionItem(), "btnControlEditorImport"), Qt::LeftButton);
            QTRY_VERIFY(!driver.pending());
            QCOMPARE(restart, QStringLiteral("Restart the Analysis Editor to apply the analysis imported."));
            QVERIFY2(restartFindings.isEmpty(), qPrintable(restartFindings.join(QLatin1Char('\n'))));

            // What the server holds now, read afresh.
            kalvora::CAnalysisData stored(data->getHttpClient());
            QCOMPARE(stored.loadAllAnalysisDataFromServer(false), 0);
            // The test does not assume which name the import gave to the new analysis. It looks
            // the name up by the label typed in the dialog, and an empty result means that the
            // server has no such analysis.
            const QString name = stored.getAnalysisNameByLabel(QStringLiteral("Steiner from file"));
            QVERIFY(!name.isEmpty());
            const kalvora::CAnalysis* copy = stored.getAnalysisByModalityAndName(kCeph, name);
            const kalvora::CAnalysis* original = stored.getAnalysisByModalityAndName(kCeph, QStringLiteral("Steiner"));
            QVERIFY(copy && original);
            QVERIFY(copy->isUserAdded());
            QCOMPARE(copy->getGuidelineNames(), original->getGuidelineNames());
            // The numbers of groups, and in the loop the numbers of measurements, are compared
            // before the entries are read, because the indices are taken from the original and
            // must be valid in the copy too.
            QCOMPARE(copy->getMeasurementGroups().size(), original->getMeasurementGroups().size());
            for (int g = 0; g < original->getMeasurementGroups().size(); ++g) {
                const kalvora::SMeasurementsGroup& a = original->getMeasurementGroups().at(g);
                const kalvora::SMeasurementsGroup& b = copy->getMeasurementGroups().at(g);
                QCOMPARE(b.name, a.name);
                QCOMPARE(b.measurements.size(), a.measurements.size());
                for (int m = 0; m < a.measurements.size(); ++m)
                    QCOMPARE(b.measurements.at(m).name, a.measurements.at(m).name);
            }
            // Counted instead of merely searched for, so a second row for the same import would
            // also fail.
            QCOMPARE(labels(workspace->table()).count(QStringLiteral("Steiner from file")), 1);

            // The import was stored: EXIT asks for the restart that shows it.
            QVERIFY(window.storedChanges());
            driver.expectMessage();
            window.slotExit();
            QTRY_VERIFY(!driver.pending());
            QCOMPARE(driver.messageTexts().last(), QStringLiteral("Please restart Kalvora to apply the changes."));
            // As in startsWithoutLogin, one short run of the event loop uses up the end that
            // slotExit asked for, so that the waits of the later tests are not cut off.
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
            QCOMPARE(QCoreApplication::exec(), 0);
        }
        // The folder chosen goes into the local file at the end.
        kalvora::CSettingData local(nullptr);
        QVERIFY(kalvora::readSettingDocument(localFile(), &local));
        QCOMPARE(local.getLocalSettingData()->getLocalSelectedPath()->getLastAnalysisEditExImPath(),
                 QFileInfo(exported).absolutePath());
        agent.stop();
    }

    // Log-in through the web agent, the analysis workspace's edits reaching
    // the stand-in, and the dim screen after a time-out with the log-in again.
    void editsThroughTheAgent()
    {
        apptest::CImagingServer server;
        QVERIFY(server.start(QStringLiteral("agent")));
        const int agentPort = apptest::freePort();
        QVERIFY(server.configure(agentPort));
        apptest::CWebAgentInstall agent;
        QVERIFY(agent.install(server, agentPort));
        QVERIFY(writeEditorClient(server));
        CModalDriver driver;
        {
            CFormularyMainWindow window;
            QVERIFY(!window.startupEnded());
            QTRY_VERIFY_WITH_TIMEOUT(window.isInitialised(), 20000);
            QVERIFY(window.isVisible() && window.isLogInEnabled());
            // The account looked up by name shows that the log-in was made for a user, in contrast
            // to the runs without log-in, which use client credentials alone.
            QVERIFY(server.paths().contains(QStringLiteral("GET /api/v1/x9ds/useraccountsbynamer2/name/admin")));
            QVERIFY(indexOf(server.paths(), QStringLiteral("GET /api/v1/zezedor/recordsetmodalitiesp2")) > 0);

            kalvora::CAnalysisData* data = window.analysisData();
            CEditorWorkspaceAnalysis* workspace = window.analysisWorkspace();
            QTableWidget* table = workspace->table();
            window.analysisTypeItem()->selectAnalysisType(kCeph);
            QCOMPARE(window.currentAnalysisType(), kCeph);

            // The blanks around the name are there to be removed: the analysis must be found as
            // "Mine", and the row that becomes current must show the same text.
            answerName(driver, QStringLiteral("  Mine  "));
            window.slotTopbarAdd();
            QTRY_VERIFY(!driver.pending());
            QVERIFY(data->getAnalysisByModalityAndName(kCeph, QStringLiteral("Mine")));
            QCOMPARE(table->item(table->currentRow(), 1)->text(), QStringLiteral("Mine"));

            // Copy and add proposes the label with " copy".
            QString proposal;
            // The proposal is the label of the selected analysis, "Mine", with " copy" added. It
            // is read before the answer replaces it, so the typed name does not disturb the check.
            answerName(driver, QStringLiteral("Mine copied"), &proposal);
            window.slotTopbarCopyAdd();
            QTRY_VERIFY(!driver.pending());
            QCOMPARE(proposal, QStringLiteral("Mine copy"));
            QCOMPARE(table->item(table->currentRow(), 1)->text(), QStringLiteral("Mine copied"));
            QVERIFY(workspace->isChanged());

            // Rename: the label changes on the server, the name stays.
            answerName(driver, QStringLiteral("Mine renamed"));
            // Called by name through the meta object, which gives false when there is no such
            // slot, so a renamed slot fails here and not in the wait for the dialog.
            QVERIFY(QMetaObject::invokeMethod(workspace, "slotRenameItem"));
            QTRY_VERIFY(!driver.pending());
            QCOMPARE(table->item(table->currentRow(), 1)->text(), QStringLiteral("Mine renamed"));
            // After the reload, the look-up still uses the old name "Mine copied" and gets the new
            // label. Code that refers to an analysis by its name is therefore not affected by a
            // rename.
            QCOMPARE(data->reloadAnalyses(), 0);
            QCOMPARE(data->getAnalysisLabelByName(QStringLiteral("Mine copied")), QStringLiteral("Mine renamed"));

            // "Show" sends the disused flag at once.
            workspace->selectItem(QStringLiteral("Mine renamed"));
            const int row = table->currentRow();
            // No save button is pressed after this click. The reload that follows finds the flag
            // on the server, so the click itself must have sent it.
            showBox(table, row)->click();
            QCOMPARE(data->reloadAnalyses(), 0);
            QVERIFY(data->getAnalysisByModalityAndName(kCeph, QStringLiteral("Mine copied"))->isDisused());
            // The box and the flag are opposites: a checked box means shown, and a disused
            // analysis has its box cleared.
            QVERIFY(!showBox(table, row)->isChecked());

            // Moving the last row up and saving stores the new order.
            workspace->selectItem(QStringLiteral("Mine renamed"));
            QVERIFY(!workspace->saveOrderButton()->isEnabled());
            // Moving a row only changes the table at first. That is what enables the save button,
            // which was checked to be disabled just before.
            workspace->orderUpButton()->click();
            QVERIFY(workspace->saveOrderButton()->isEnabled());
            // Taken between moving and saving, so the comparison afterwards shows that saving
            // neither undoes the move nor sorts the rows anew.
            const QStringList moved = labels(table);
            workspace->saveOrderButton()->click();
            QCOMPARE(labels(table), moved);
            QVERIFY(!workspace->saveOrderButton()->isEnabled());
            QVERIFY(server.paths().contains(QStringLiteral("POST /api/v1/zezedor/analysesfororder")));

            // Program-provided analyses are neither deleted nor renamed.
            workspace->selectItem(data->getAnalysisLabelByName(QStringLiteral("Steiner")));
            // A single message is expected here, the refusal itself. The question asked before a
            // deletion does not come up for an analysis of the program.
            driver.expectMessage();
            window.slotTopbarDelete();
            QTRY_VERIFY(!driver.pending());
            QCOMPARE(driver.messageTexts().last(), QStringLiteral("This item provided by the program cannot be deleted."));

            // Deleting a user's analysis, after the question.
            workspace->selectItem(QStringLiteral("Mine"));
            // The expected message is the question, and the driver's answer to it lets the
            // deletion go ahead, as the checks below show.
            driver.expectMessage();
            window.slotTopbarDelete();
            QTRY_VERIFY(!driver.pending());
            // Deleting goes by the exact name, so the copy named "Mine copied" stays. It is the
            // one selected next.
            QVERIFY(!data->getAnalysisByModalityAndName(kCeph, QStringLiteral("Mine")));
            QVERIFY(!labels(table).contains(QStringLiteral("Mine")));

            // The agent's time-out dims the window; the log-in again keeps the workspace.
            workspace->selectItem(QStringLiteral("Mine renamed"));
            QTcpSocket control;
            control.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(agent.controlPort()));
            QVERIFY(control.waitForConnected(5000));
            control.write("timeout\n");
            QVERIFY(control.waitForBytesWritten(5000));
            QTRY_VERIFY_WITH_TIMEOUT(window.dimWidget()->isVisible(), 10000);
            // The time-out takes back the initialised state, so waiting for it further below
            // really waits for the second log-in and cannot pass on the state from the first.
            QVERIFY(!window.isInitialised());
            // Raises the dim screen's signal by its name, in place of the user's click that asks
            // for the log-in.
            QMetaObject::invokeMethod(window.dimWidget(), "signalRequestLogin");
            QTRY_VERIFY_WITH_TIMEOUT(window.isInitialised(), 20000);
            QVERIFY(!window.dimWidget()->isVisible());
            QCOMPARE(table->item(table->currentRow(), 1)->text(), QStringLiteral("Mine renamed"));

            // The analysis data changed: the notice comes with the end.
            driver.expectMessage();
        }
        QTRY_VERIFY(!driver.pending());
        QCOMPARE(driver.messageTexts().last(),
                 QStringLiteral("Analysis data has been updated. Restart the program to apply the changes."));
        agent.stop();
    }

    // Modify then Save with nothing edited, in every workspace, on a migrated
    // server (the program's definitions can be modified): nothing is stored,
    // the end brings no notice that analysis data changed and leaves the
    // local setting file as it was.
    void unchangedSavesStoreNothing()
    {
        apptest::CImagingServer server;
        QVERIFY(server.start(QStringLiteral("unchanged"),
                             {QStringLiteral("--no-login"), QStringLiteral("--migrated-version"), QStringLiteral("2")}));
        QVERIFY(server.configure());
        QVERIFY(writeEditorClient(server));
        clearSettingFolder();
        // The local file as the installer writes it, without the editor's folder.
        kalvora::CSettingData installed(nullptr);
        // The file is prepared with default local settings before the window starts, so the window
        // finds a local file and need not create one.
        installed.setDefaultLocalSettings();
        QVERIFY(kalvora::writeSettingDocument(localFile(), &installed, false));
        // The snapshot is taken before the window exists, so a write at the start, during the
        // edits or at the end would show up in the comparison at the end of the test.
        const QByteArray local = fileBytes(localFile());
        const auto editor = asTheEditor();
        CMessageBoxWatcher answers;
        // Gathers the requests anew on each call and takes everything that is not a GET as a
        // write. The token request counts as one as well.
        const auto writes = [&server] {
            QStringList out;
            for (const QString& path : server.paths())
                if (!path.startsWith(QLatin1String("GET ")))
                    out << path;
            return out;
        };
        {
            CFormularyMainWindow window;
            QVERIFY(window.isVisible());
            window.analysisTypeItem()->selectAnalysisType(kCeph);
            // Taken after the start-up, because the token request and any keys stored at log-in
            // are already in the list. From here on the list must not grow.
            const QStringList before = writes();
            kalvora::CAnalysisData* data = window.analysisData();
            // Several workspaces in the window can hold a button with the same object name, so the
            // first one that is visible and enabled is clicked. False means that none can be used
            // at the moment, for example because the edit was not started.
            const auto clickShown = [&window](const char* name) {
                for (QPushButton* button : window.findChildren<QPushButton*>(QLatin1String(name)))
                    if (button->isVisible() && button->isEnabled()) {
                        QTest::mouseClick(button, Qt::LeftButton);
                        return true;
                    }
                return false;
            };
            // Goes through one workspace: open the category, select the entry, modify, save, and
            // compare the writes. The function returns nothing, so QVERIFY can be used in it; a
            // failure is recorded and leaves this function, not the test around it.
            const auto modifyAndSave = [&](const char* category, const char* list, const QString& label,
                                           const char* save) {
                QVERIFY(clickShown(category));
                auto* table = named<QTableWidget>(&window, list);
                QVERIFY(table);
                const QList<QTableWidgetItem*> found = table->findItems(label, Qt::MatchExactly);
                QVERIFY2(!found.isEmpty(), qPrintable(label));
                clickItem(table, found.first());
                QVERIFY(clickShown("btnEditorAnalysisModify"));
                QVERIFY2(clickShown(save), save);
                // A save button that is disabled again shows that the edit has ended. If it has
                // not, the messages shown are given as the reason.
                QVERIFY2(!named<QPushButton>(&window, save)->isEnabled(), qPrintable(answers.texts.join('\n')));
                QCOMPARE(writes(), before);
            };
            modifyAndSave("btnControlEditorLandmark", "tbwEditorLandmarkList",
                          data->getLandmarkLabelByName(QStringLiteral("N")), "btnEditorLandmarkSave");
            modifyAndSave("btnControlEditorGuideline", "tbwEditorGuidelineList",
                          data->getGuidelineLabelByName(QStringLiteral("SN")), "btnEditorGuidelineSave");
            modifyAndSave("btnControlEditorMeasurement", "tbwEditorMeasureList",
                          data->getMeasurementLabelByName(QStringLiteral("SNA")), "btnEditorMeasureSave");
            // Other keys of the standard data looked at during the edit.
            {
                auto* table = named<QTableWidget>(&window, "tbwEditorMeasureList");
                QVERIFY(clickShown("btnEditorAnalysisModify"));
                // Choosing another sex and another kind of age loads other values into the same
                // fields while the edit is open. Saving must not take these changes of the display
                // for changes made by the user.
                QTest::mouseClick(named<QRadioButton>(&window, "rdoEditorFemale"), Qt::LeftButton);
                QTest::mouseClick(named<QRadioButton>(&window, "rdoEditorChrolonologic"), Qt::LeftButton);
                QVERIFY(clickShown("btnEditorMeasureSave"));
                QVERIFY(table->isEnabled());
                QCOMPARE(writes(), before);
            }

            // The analysis workspace: the measurement groups, the analysis's
            // own standard values and the guideline list.
            QVERIFY(clickShown("btnControlEditorAnalysis"));
            CEditorWorkspaceAnalysis* workspace = window.analysisWorkspace();
            workspace->selectItem(data->getAnalysisLabelByName(QStringLiteral("Steiner")));
            CEditorWorkTabMeasure* tab = workspace->measureTab();
            QTabWidget* tabs = nullptr;
            // More than one tab widget below the workspace is named tabWidget, and one of them
            // lies inside the measurement tab itself. The one wanted here is the outer one, which
            // holds the measurement tab as a descendant.
            for (QTabWidget* found : workspace->findChildren<QTabWidget*>(QStringLiteral("tabWidget")))
                if (found->isAncestorOf(tab))
                    tabs = found;
            QVERIFY(tabs);
            // Clicks the tab whose page holds `content`.
            const auto showTab = [](QTabWidget* widget, const QWidget* content) {
                // A page matches when it is the given widget or contains it. After the click the
                // current index is compared, so a tab that does not react to the mouse gives
                // false.
                for (int index = 0; index < widget->count(); ++index)
                    if (widget->widget(index) == content || widget->widget(index)->isAncestorOf(content)) {
                        QTest::mouseClick(widget->tabBar(), Qt::LeftButton, {}, widget->tabBar()->tabRect(index).center());
                        return widget->currentIndex() == index;
                    }
                return false;
            };
            QVERIFY(showTab(tabs, tab));
            QVERIFY(clickShown("btnEditorAnalysisModify"));
            QVERIFY(clickShown("btnEditorAnalysisMeasureSave"));
            QCOMPARE(writes(), before);
            auto* tree = named<QTreeWidget>(tab, "trwEditorAnalysisMeasure");
            const QList<QTreeWidgetItem*> sna =
                tree->findItems(data->getMeasurementLabelByName(QStringLiteral("SNA")), Qt::MatchExactly | Qt::MatchRecursive);
            QCOMPARE(sna.size(), 1);
            clickItem(tree, sna.first());
            // This time the search starts at the measurement tab, so it finds the inner tab widget
            // and not the one around it.
            auto* pages = named<QTabWidget>(tab, "tabWidget");
            QVERIFY(showTab(pages, named<QWidget>(tab, "tabEditorAnalysisSD")));
            QTest::mouseClick(named<QRadioButton>(tab, "rdoSDTypeSpecific"), Qt::LeftButton);
            QVERIFY(clickShown("btnEditorAnalysisMeasureSpecificEdit"));
            QVERIFY(clickShown("btnEditorAnalysisMeasureSave"));
            QCOMPARE(writes(), before);
            // The guideline page is found by its object name, and the outer tab widget is used
            // again. The same two buttons then act on the list of this page.
            QVERIFY(showTab(tabs, named<QWidget>(workspace, "CEditorWorkTabGuideline")));
            QVERIFY(clickShown("btnEditorAnalysisModify"));
            QVERIFY(clickShown("btnEditorAnalysisMeasureSave"));
            QCOMPARE(writes(), before);
            QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join('\n')));
            // This state is what the notice at the end depends on, so it is checked while the
            // workspace still exists. The message texts are checked once more after the block,
            // when the window has been destroyed.
            QVERIFY(!workspace->isChanged());
        }
        QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join('\n')));
        QCOMPARE(fileBytes(localFile()), local);
    }

    // The account without the editing right: each refused change is shown and
    // the stand-in and the workspace keep what the server holds.
    void refusalsForTheViewer()
    {
        apptest::CImagingServer server;
        QVERIFY(server.start(QStringLiteral("viewer")));
        // The account is set before the agent is installed and the window logs in, so that the
        // log-in is made as this user.
        server.user = QStringLiteral("viewer");
        const int agentPort = apptest::freePort();
        QVERIFY(server.configure(agentPort));
        apptest::CWebAgentInstall agent;
        QVERIFY(agent.install(server, agentPort));
        QVERIFY(writeEditorClient(server));
        CModalDriver driver;
        CFormularyMainWindow window;
        QTRY_VERIFY_WITH_TIMEOUT(window.isInitialised(), 20000);
        kalvora::CAnalysisData* data = window.analysisData();
        CEditorWorkspaceAnalysis* workspace = window.analysisWorkspace();
        QTableWidget* table = workspace->table();
        window.analysisTypeItem()->selectAnalysisType(kCeph);

        answerName(driver, QStringLiteral("Not mine"));
        driver.expectMessage();
        window.slotTopbarAdd();
        QTRY_VERIFY(!driver.pending());
        QCOMPARE(driver.messageTexts().last(), QStringLiteral("The analysis could not be added."));
        QVERIFY(!data->getAnalysisByModalityAndName(kCeph, QStringLiteral("Not mine")));

        // "Show" refused: the box and the flag show the stored state again.
        const int row = 0;
        // Selecting the row makes its analysis the current one, so currentAnalysis further down
        // belongs to the same row as the box that is clicked.
        table->selectRow(row);
        // The stored state is remembered instead of being assumed, so the test does not depend on
        // whether the first analysis is shown.
        const bool shown = showBox(table, row)->isChecked();
        driver.expectMessage();
        showBox(table, row)->click();
        QTRY_VERIFY(!driver.pending());
        // Checked twice, first directly after the refusal and then after a reload. The first shows
        // that the editor put the box back by itself, the second that the server had not changed
        // either.
        QCOMPARE(showBox(table, row)->isChecked(), shown);
        QCOMPARE(workspace->currentAnalysis()->isDisused(), !shown);
        QCOMPARE(data->reloadAnalyses(), 0);
        QCOMPARE(showBox(table, row)->isChecked(), shown);
        QVERIFY(!workspace->isChanged());
        agent.stop();
    }

    // A lock file decides the first instance; a killed holder leaves no claim.
    void singleInstance()
    {
        // Both objects live in the same process, so the refusal shows that a claim is held by the
        // object and is not shared by the whole process.
        CFormularyInstance first;
        QVERIFY(first.claim());
        CFormularyInstance second;
        QVERIFY(!second.claim());
        first.release();
        QVERIFY(second.claim());
        // The lock has to be free before the next step, because the other process waits for it
        // without a limit and would not report until it had it.
        second.release();

        // A process that holds the lock as an editor would, then is killed.
        QProcess holder;
        // The script opens the same lock file and takes the lock, and its line of output is the
        // sign that it holds it. The output is flushed because text written to a pipe would
        // otherwise stay in the buffer. Its sleep of 30 seconds is longer than the wait of at most
        // 10 seconds for that line, so the lock is still held when the claim is tried.
        holder.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import fcntl, os, sys, time\n"
                                     "fd = os.open(sys.argv[1], os.O_RDWR | os.O_CREAT, 0o600)\n"
                                     "fcntl.flock(fd, fcntl.LOCK_EX)\n"
                                     "print('locked', flush=True)\n"
                                     "time.sleep(30)\n"),
                      CFormularyInstance::lockFilePath()});
        QVERIFY(holder.waitForReadyRead(10000));
        CFormularyInstance third;
        // The refused object is kept and used again below, so the test also shows that a failed
        // claim can be repeated on the same object.
        QVERIFY(!third.claim());
        ::kill(static_cast<pid_t>(holder.processId()), SIGKILL);
        // Once the process has ended, the system closes its files and the lock goes with them,
        // although the lock file itself remains. The claim is then retried for a while and does
        // not have to succeed at the first attempt.
        QVERIFY(holder.waitForFinished(5000));
        QTRY_VERIFY(third.claim());
    }
};

// The tests build real widgets, so the program needs a QApplication and not just the core
// application.
KALVORA_RELOCATED_TEST_MAIN(TestFormularyProgram, QApplication)
#include "test_program.moc"
