// The viewer tab on the demo clinic of the imaging server stand-in: the plug-in
// file, activation, the default layout and its fall-backs, tiles filled by
// modality, per-layout view state in the tags, jobs and the main tab bar.

#include "account/caccountinfo.h"
#include "activewindow.h"
#include "boundedpicture.h"
#include "c3dphotocreatedialog.h"
#include "ccaptureoverlaywidget.h"
#include "ccontrolitemcreateimage.h"
#include "ccontrolitemlayout.h"
#include "ccontrolitemrecordset.h"
#include "cimagingserverstandin.h"
#include "clayoutchangedialog.h"
#include "clayoutlistwidgetitem.h"
#include "clightbox.h"
#include "controller/cviewtitle.h"
#include "crecordsetimagelistwidget.h"
#include "crecordsetimagelistwidgetitem.h"
#include "ctestenvironment.h"
#include "cuifxmessagedialog.h"
#include "cuifxtabpage.h"
#include "cuifxtoolbar.h"
#include "cviewanalysistoolbar.h"
#include "cviewdeckhelperobj.h"
#include "cviewerpresentationtoolbar.h"
#include "cviewerpresentationview.h"
#include "cvieweruicore.h"
#include "dragdrop/objectmimedata.h"
#include "drawnoverlays.h"
#include "hostilepictures.h"
#include "keywatch.h"
#include "layout/clayout.h"
#include "layout/tile.h"
#include "logcapture.h"
#include "modaldriver.h"
#include "patient/cpatientinfo.h"
#include "patienttabfixture.h"
#include "programfolders.h"
#include "settingfile.h"
#include "tag/ctaginfo.h"
#include "transfer/cfiletransferhelper.h"
#include "view/ctile.h"
#include "view/cview2d.h"
#include "widget/cwidget.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QFile>
#include <QTimer>
#include <QMenu>
#include <QImageReader>
#include <QImageWriter>
#include <QBuffer>
#include <QKeyEvent>
#include <QFileDialog>
#include <QDir>
#include <QApplication>
#include <QListWidget>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPluginLoader>
#include <QPushButton>
#include <QQuickItem>
#include <QProcess>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QtTest>

using namespace kalvora;

namespace {

const QString kCeph = QStringLiteral("20240201_0001.dcm");
const QString kPhoto = QStringLiteral("20240201_0002.jpg");

// Builds the parameter text of an "open_recordset_item" job. With the defaults it points at the
// first visit of K0001; other tests pass their own chart number and visit. The day and the
// sequence number travel as strings, so seq_no is "1" in quotes, and toJson(Compact) puts the
// whole object on one line.
QString openJob(const QString& image, const QString& modality, const QString& chartNo = QStringLiteral("K0001"),
                const QString& visit = QStringLiteral("2024-02-01"))
{
    QJsonObject key {{"created_date", visit}, {"seq_no", "1"}};
    QJsonObject info {{"image", image}, {"modality", modality}, {"vtosto_name", ""}, {"registered_filename", ""}};
    QJsonObject parameter {{"chart_no", chartNo}, {"item_type", "image"}, {"recordset_key", key}, {"item_info", info}};
    return QString::fromUtf8(QJsonDocument(parameter).toJson(QJsonDocument::Compact));
}

// Fills the four fields the tests need and leaves the rest of the record at its defaults. What the
// points mean depends on the type, and nothing is checked here: the caller gives one label
// position for each text, as the multi-length does with three texts and three positions.
viewdeck::SOverlayInfo overlayRecord(viewdeck::EOverlayType type, const QVector<QVector2D>& points,
                                     const QVector<QString>& texts = {}, const QVector<QVector2D>& labels = {})
{
    viewdeck::SOverlayInfo info;
    info.type = type;
    info.points = points;
    info.texts = texts;
    info.labelPositions = labels;
    return info;
}

// What the tile's scene draws: the painters shown on a shown overlay layer,
// counted by the kind of their record ("SingleLengthOverlay 1").
QStringList drawnOverlayKinds(viewdeck::CWidget* widget)
{
    // The qualified name picks the helper of the same name in ktest. QMap iterates in ascending
    // key order, so the strings come out sorted by kind and a test can compare them with a fixed
    // alphabetical list. The count is part of the string, so a painter drawn twice shows up as
    // "MemoOverlay 2" and fails the comparison.
    const QMap<QString, int> drawn = ktest::drawnOverlayKinds(widget->rootObject());
    QStringList out;
    for (auto it = drawn.cbegin(); it != drawn.cend(); ++it)
        out << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    return out;
}

// The hub on the stand-in and the viewer plug-in with its tab page shown.
struct STab
{
    // The order of these members matters. The hub is built first and destroyed last, so it is
    // there during the whole life of the plug-in, and the job recorder outlives the plug-in that
    // was given its address.
    CHubFixture hub;
    CJobRecorder jobs;
    CLightbox plugin;
    QScopedPointer<QWidget> page;

    // Brings the viewer up as far as a shown but not yet activated tab. An empty or unknown
    // defaultLayout is allowed: the tests for the fall-backs pass such names and check the result
    // as soon as the constructor is done.
    STab(const QString& url, const QString& token, const QString& defaultLayout)
        : hub(url, token)
    {
        // The settings have to be in place before initialize() and getTabPage() run, because the
        // start layout is expected to be applied when this constructor returns.
        hub.settings()->getSharingSettingData()->getEnvironment()->setDefaultLayoutViewer(defaultLayout);
        // Two favourites give the layout list the two rows that lookingStoresNothing asks for, and
        // still leave layouts that are not favourites for layoutChoiceNotSavedIsTold to mark.
        hub.settings()->getSharingSettingData()->getEnvironment()->setFavoriteLayout(
            {"VWR_Frame1x2.lay", "VWR_FrameBlank1x1.lay"});
        plugin.setJobManager(&jobs);
        plugin.initialize();
        // The scoped pointer takes over the page, so the fixture and not the plug-in deletes it.
        page.reset(plugin.getTabPage());
        // A definite size gives the tiles a real geometry. The page must also be shown, since the
        // tests click into its lists and wait for popups and scenes that appear only with a
        // visible window.
        page->resize(1200, 700);
        page->show();
    }
    // The plug-in is uninitialized while its page still exists, and only then is the page deleted.
    // The members follow in reverse order: the plug-in, the job recorder and at last the hub. This
    // runs too when a failed check leaves a test early.
    ~STab()
    {
        plugin.uninitialize();
        page.reset();
    }
    CViewerUICore* core() const { return plugin.getUICore(); }
    void selectPatient() { selectPatient(QStringLiteral("K0001")); }
    // Does by direct calls what choosing a patient in the program leads to. First the hub gets the
    // patient, the recordsets and the images of each recordset; only then is the core told, so
    // that its slots find the data loaded. The visit is selected last. The call works before or
    // after activate(): activationAndTheDefaultLayout uses it on a tab that was already on and off
    // once.
    void selectPatient(const QString& chartNo)
    {
        CPatientInfo patient;
        patient.setChartNo(chartNo);
        hub.patients()->setPatientInfo(patient);
        hub.recordsets()->setChartNo(chartNo);
        hub.recordsets()->loadRecordsetsFromServer();
        for (const CRecordset& r : hub.recordsets()->getRecordsets())
            hub.recordsets()->loadRecordsetImagesFromServer(r.getRecordsetKey());
        core()->slotPatientChanged(chartNo);
        core()->recordsetItem()->updateRecordsetList();
        // A copy of the list is walked, so the loop does not depend on what the selection does to
        // the hub's own list. The index i goes to slotRecordsetSelected, which makes the order of
        // this list part of the call.
        const QVector<CRecordset> recordsets = hub.recordsets()->getRecordsets();
        for (int i = 0; i < recordsets.size(); ++i) {
            // Only the visit of this day is chosen. For a patient who has none, neither of the two
            // calls below is made, and the test has to open an image by itself, as the tests on
            // K0002 do with a job.
            if (recordsets.at(i).getRecordsetKey().createdDate == QDate(2024, 2, 1)) {
                // As the user's choice in the recordset item.
                core()->recordsetItem()->selectRecordset(recordsets.at(i));
                core()->slotRecordsetSelected(i);
            }
        }
    }
    // Gives null when no tile has this modality or when the tile is not a 2D view, so callers
    // check the result before using it. The pointer holds only as long as the tiles are not
    // rebuilt; after a change of layout, or after maximising and restoring, the view has to be
    // looked up again.
    CView2D* view(const QString& modality) const
    {
        return qobject_cast<CView2D*>(core()->viewWidget()->viewByDedicatedModality(modality));
    }
    // Asks the core which image belongs to the view, not what is painted. The name is empty for a
    // tile without an image and also while an image is still loading, which the loading tests rely
    // on.
    QString shown(CView* view) const { return core()->viewImage(view).getFileName(); }
};

// Reads the setting through the global store, not through the fixture's hub, so a test sees the
// value that the rest of the program would get.
QString defaultLayoutSetting()
{
    return CCommonstore::getInstance().getSettingData()->getSharingSettingData()->getEnvironment()->getDefaultLayoutViewer();
}

// Digests of the files under a folder, by relative path.
QMap<QString, QByteArray> fileDigests(const QString& root)
{
    // Paths relative to the root are the keys, so two snapshots of one folder can be compared
    // entry by entry. Hidden files count as well. A file that cannot be opened is left out of the
    // map, and differing() then reports it as removed if the earlier snapshot had it.
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            out.insert(QDir(root).relativeFilePath(file.fileName()),
                       QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
    }
    return out;
}

// Returns the paths that were changed, added or removed; an empty list means that the two
// snapshots agree. With before {a:1, b:2, d:5} and after {a:1, b:3, c:4} the first loop gives b
// and c and the second gives d.
QStringList differing(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after)
{
    QStringList out;
    // For a path that is new, before.value() returns an empty array. That can't equal a 32-byte
    // digest, so added files are caught by the same comparison as changed ones.
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (before.value(it.key()) != it.value())
            out << it.key();
    // Removed files do not occur in the loop above, so they need a pass of their own. As it takes
    // only paths missing from "after", no path is listed twice.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!after.contains(it.key()))
            out << it.key();
    return out;
}

// Opens the drop-down and clicks the row, as the user chooses.
bool chooseFromPopup(QComboBox* box, int row)
{
    // Gives false if the popup does not open or close within the default wait, or if the box ends
    // on another row. Clicking the row that is current already closes the popup too and counts as
    // success, although the box then has no change of index to announce.
    box->showPopup();
    QAbstractItemView* list = box->view();
    if (!QTest::qWaitFor([list] { return list->isVisible(); }))
        return false;
    // The index is built in the column the box displays, and the row is scrolled into view before
    // its rectangle is taken: the click goes to viewport coordinates and would miss a row outside
    // the visible part.
    const QModelIndex index = list->model()->index(row, box->modelColumn());
    list->scrollTo(index);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    return QTest::qWaitFor([list] { return !list->isVisible(); }) && box->currentIndex() == row;
}

// The row must exist, since item(row) is used without a check. A single click comes first, as in a
// real double click, so the row is already the current one when the double click arrives.
void doubleClickRow(QListWidget* list, int row)
{
    QListWidgetItem* item = list->item(row);
    list->scrollToItem(item);
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// The server's copy of an image replaced for one test, and the local copy
// dropped so that it is downloaded afresh; both put back at the end.
struct SServerImage
{
    QString path;
    // The bytes found at the start. Empty means that the file was missing or could not be read,
    // and then neither write() nor the destructor touches the server's file.
    QByteArray original;
    explicit SServerImage(const QString& folder, const QString& name)
    {
        // Searches the subfolders too and takes the first match, so the caller needs only the file
        // name. Without a match the path stays empty, the open below fails and the object does
        // nothing to the server.
        QDirIterator it(folder, {name}, QDir::Files, QDirIterator::Subdirectories);
        path = it.hasNext() ? it.next() : QString();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            original = file.readAll();
        QFile::remove(getImagesFolder() + QLatin1Char('/') + name);
    }
    // Also runs when a failed check ends the test early. The tests create this object before their
    // STab, so the viewer is already gone when the bytes are put back. The local copy is removed
    // once more because it may hold the test's picture, which a later test would otherwise show.
    ~SServerImage()
    {
        QFile file(path);
        if (!original.isEmpty() && file.open(QIODevice::WriteOnly))
            file.write(original);
        QFile::remove(getImagesFolder() + QLatin1Char('/') + QFileInfo(path).fileName());
    }
    // Refuses to write when there are no original bytes, because a picture replaced then could not
    // be restored. The result is true only if all the bytes were taken, so a test can wrap the
    // call in QVERIFY.
    bool write(const QByteArray& bytes) const
    {
        QFile file(path);
        return !original.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
};

} // namespace

class TestViewerTab : public QObject
{
    Q_OBJECT
    ktest::CImagingServerStandin m_standin;
    // Fetched once in initTestCase and handed to the hub of each fixture.
    QString m_token;
    QString m_requestLog;

    // The path of each logged request in the order of arrival. A log that does not exist reads as
    // no requests at all, which is the right answer just after a test has deleted it.
    QStringList requestedPaths() const
    {
        QStringList paths;
        QFile file(m_requestLog);
        if (!file.open(QIODevice::ReadOnly))
            return paths;
        // The log ends with a newline, so split() gives one empty piece at the end. It is skipped
        // here, or it would appear as a request with an empty path.
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (!line.isEmpty())
                paths << QJsonDocument::fromJson(line).object().value(QStringLiteral("path")).toString();
        }
        return paths;
    }

    // Requests that store something (ktest::isStoringRequest).
    QStringList storingRequests(int from) const
    {
        QStringList out;
        QFile file(m_requestLog);
        if (!file.open(QIODevice::ReadOnly))
            return out;
        const QList<QByteArray> lines = file.readAll().split('\n');
        // "from" is a line index that requestLines() returned earlier, so only requests made since
        // then are looked at. The index is valid as long as the log is not deleted in between.
        for (int i = from; i < lines.size(); ++i) {
            const QJsonObject entry = QJsonDocument::fromJson(lines.at(i)).object();
            const QString path = entry.value(QStringLiteral("path")).toString();
            // Showing a patient's image marks the patient recently viewed: the list of the patient tab.
            if (path.startsWith(QLatin1String("/api/v1/x9ds/patientsbychartnoforrecentlyviewed")))
                continue;
            // The method, the path and the sent fields are joined into one line, so that a failing
            // test prints what was stored and not just that something was.
            if (ktest::isStoringRequest(entry))
                out << entry.value(QStringLiteral("method")).toString() + QLatin1Char(' ') + path + QLatin1Char(' ')
                           + QString::fromUtf8(QJsonDocument(entry.value(QStringLiteral("fields")).toObject())
                                                   .toJson(QJsonDocument::Compact));
        }
        return out;
    }
    // Counts the finished lines, which is also the index of the next one. A log of "a", newline,
    // "b", newline splits into three pieces and gives 2; the next request then stands at index 2,
    // where storingRequests(2) begins. Without a log the result is 0.
    int requestLines() const
    {
        QFile file(m_requestLog);
        return file.open(QIODevice::ReadOnly) ? file.readAll().split('\n').size() - 1 : 0;
    }
    QString serverFileFolder() const { return ktest::environment().root() + QStringLiteral("/server/files"); }

private slots:
    void initTestCase()
    {
        m_requestLog = ktest::environment().root() + QStringLiteral("/requests.log");
        QVERIFY2(m_standin.start(ktest::environment().root() + QStringLiteral("/server"),
                                 {QStringLiteral("--request-log"), m_requestLog}),
                 qPrintable(m_standin.errorText()));
        m_token = m_standin.requestClientToken();
        QVERIFY(!m_token.isEmpty());
    }
    void cleanupTestCase() { m_standin.stop(); }

    void pluginFile()
    {
        // Loads the built library, unlike the other tests, which use the CLightbox object compiled
        // into this program. The meta data can be read before the plug-in object is created, so a
        // wrong interface name is reported first.
        QPluginLoader loader(QStringLiteral(KALVORA_PLUGIN_DIR "/libViewerPlugin.so"));
        const QJsonObject meta = loader.metaData();
        QCOMPARE(meta.value(QStringLiteral("IID")).toString(), QStringLiteral("com.velmora.kalvora.IPlugin"));
        QCOMPARE(meta.value(QStringLiteral("className")).toString(), QStringLiteral("CLightbox"));
        QVERIFY(meta.value(QStringLiteral("MetaData")).toObject().isEmpty());
        QObject* first = loader.instance();
        QVERIFY2(first, qPrintable(loader.errorString()));
        // A loader keeps one root object and returns it on each call for as long as that object
        // lives.
        QCOMPARE(loader.instance(), first);
        auto* plugin = qobject_cast<IPlugin*>(first);
        QVERIFY(plugin);
        QCOMPARE(plugin->getName(), QStringLiteral("Viewer"));
        // Destroyed, the next call makes a new one; none is left for the exit.
        delete first;
        QObject* second = loader.instance();
        QVERIFY(second);
        delete second;
    }

    // Looking only: every recordset chosen from the drop-down, every favourite
    // layout double-clicked, presentation mode on and off, the tab left. The
    // server receives nothing to store and keeps every file as it was; images
    // without a tag on the server get none.
    void lookingStoresNothing_data()
    {
        QTest::addColumn<QString>("chartNo");
        QTest::newRow("K0001") << QStringLiteral("K0001");
        QTest::newRow("K0002") << QStringLiteral("K0002");
    }
    // Takes a snapshot of the server's files and the length of the request log, uses the viewer in
    // an inner scope, and compares afterwards. The scope matters: when it ends, the plug-in is
    // uninitialized and its page deleted, so anything stored on the way out is caught as well.
    void lookingStoresNothing()
    {
        QFETCH(QString, chartNo);
        // Tags come from the server, not from an earlier test's local copies.
        QVERIFY(QDir(getImagesFolder()).removeRecursively());
        const QMap<QString, QByteArray> stored = fileDigests(serverFileFolder());
        const int from = requestLines();
        {
            STab tab(m_standin.baseUrl(), m_token, CViewerUICore::kDefaultLayout);
            tab.selectPatient(chartNo);
            tab.plugin.activate();
            auto* recordsets = tab.page->findChild<QComboBox*>(QStringLiteral("cmbControlRecordset"));
            auto* layouts = tab.page->findChild<QListWidget*>(QStringLiteral("lstControlLayoutList"));
            QVERIFY(recordsets && layouts);
            // With fewer than two recordsets or two layouts there would be nothing to switch
            // between, and the test would pass without having tried anything.
            QVERIFY(recordsets->count() >= 2);
            QVERIFY(layouts->count() >= 2);
            // Adds up the filled tiles over all combinations. The check after the loops requires
            // more than zero, since a viewer that shows no image would also store nothing.
            int shown = 0;
            for (int row = recordsets->count() - 1; row >= 0; --row) {
                QVERIFY2(chooseFromPopup(recordsets, row), qPrintable(recordsets->itemText(row)));
                // Lets the event loop run, so that a load or a store started by the choice happens
                // now and not after the next choice has replaced it.
                QTest::qWait(100);
                for (int layout = 0; layout < layouts->count(); ++layout) {
                    doubleClickRow(layouts, layout);
                    QTest::qWait(100);
                    for (CView* view : tab.core()->viewWidget()->views())
                        shown += tab.shown(view).isEmpty() ? 0 : 1;
                }
                // Puts the first favourite back, so that the next recordset is opened from the
                // same layout and not from the last one in the list.
                doubleClickRow(layouts, 0);
            }
            QVERIFY(shown > 0);

            // The layout dialog confirmed with nothing changed writes no setting file.
            QVERIFY(writeSettingFiles());
            // The digests alone cannot tell that a file was rewritten with the same bytes, so the
            // modification times are moved back by a day (86400 seconds) and checked too. Whole
            // seconds are used so that the value read back from the file system can be compared
            // exactly.
            const QDateTime old = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() - 86400);
            const QDir settingFolder(getSettingFolder());
            const QStringList settingNames = settingFolder.entryList(QDir::Files);
            for (const QString& name : settingNames) {
                QFile file(settingFolder.filePath(name));
                // QFile can set a file time only while the file is open, and ReadWrite opens it
                // without emptying it.
                QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(old, QFileDevice::FileModificationTime));
            }
            const QMap<QString, QByteArray> settings = fileDigests(settingFolder.path());
            CModalDriver driver;
            // The answer takes only the layout dialog: for another modal it returns false. It runs
            // while the dialog has its own event loop, so the expectation must be set before the
            // button is clicked.
            driver.expect([](QWidget* widget) {
                auto* dialog = qobject_cast<CLayoutChangeDialog*>(widget);
                if (!dialog)
                    return false;
                auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
                QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
                return true;
            });
            QTest::mouseClick(tab.page->findChild<QPushButton*>(QStringLiteral("btnControlChangeLayout")), Qt::LeftButton);
            QTRY_VERIFY(!driver.pending());
            // Covers contents, new files and removed files; the loop after it covers the times of
            // the files that existed before.
            QCOMPARE(differing(settings, fileDigests(settingFolder.path())), QStringList());
            for (const QString& name : settingNames)
                QVERIFY2(QFileInfo(settingFolder.filePath(name)).lastModified() == old, qPrintable(name));

            tab.core()->slotSwitchPresentationMode();
            QTRY_VERIFY(tab.core()->presentationView()->isVisible());
            tab.core()->slotSwitchPresentationMode();
            QTRY_VERIFY(!tab.core()->presentationView()->isVisible());
            // Leaving the tab is the moment at which the viewer stores overlays in the tags, so it
            // belongs to the part that must not send anything.
            tab.plugin.deactivate();
        }
        const QStringList storing = storingRequests(from);
        QVERIFY2(storing.isEmpty(), qPrintable(storing.join(QLatin1String("; "))));
        const QStringList changed = differing(stored, fileDigests(serverFileFolder()));
        QVERIFY2(changed.isEmpty(), qPrintable(changed.join(QLatin1String("; "))));
    }

    // Without a patient the page is off and the recordsets are emptied; the
    // empty default becomes "VWR_Frame1x2.lay" and is saved.
    void activationAndTheDefaultLayout()
    {
        // The default layout is empty here, and no patient is chosen. The checks up to activate()
        // therefore show what the construction of the tab alone has done with the setting.
        STab tab(m_standin.baseUrl(), m_token, QString());
        QCOMPARE(tab.core()->currentLayoutFileName(), CViewerUICore::kDefaultLayout);
        QCOMPARE(defaultLayoutSetting(), CViewerUICore::kDefaultLayout);
        QVERIFY(QFile::exists(getSettingFolder() + QStringLiteral("/KalvoraSharingSetting.xml")));
        QCOMPARE(tab.core()->viewWidget()->views().size(), 2);
        QVERIFY(tab.core()->layoutItem()->selectLayout(CViewerUICore::kDefaultLayout));

        // Gives the hub recordsets although no patient is selected. The check before activate()
        // makes sure that there is something to empty, so that the empty list afterwards is the
        // work of the activation.
        tab.hub.recordsets()->setChartNo(QStringLiteral("K0001"));
        tab.hub.recordsets()->loadRecordsetsFromServer();
        QVERIFY(!tab.hub.recordsets()->getRecordsets().isEmpty());
        tab.plugin.activate();
        QVERIFY(!tab.page->isEnabled());
        QVERIFY(tab.hub.recordsets()->getRecordsets().isEmpty());
        // Switched off again, so that the activation with a patient below is a real change and not
        // a second call on an active tab.
        tab.plugin.deactivate();

        tab.selectPatient();
        tab.plugin.activate();
        QVERIFY(tab.page->isEnabled());
        QTRY_COMPARE(tab.shown(tab.view(QStringLiteral("Cephalo_Lateral"))), kCeph);
        QCOMPARE(tab.shown(tab.view(QStringLiteral("Photo_Lateral"))), kPhoto);
    }

    // The layout item's change button opens "CHANGE LAYOUT" on the current
    // layout; the tile double-clicked there is applied.
    void changeLayoutDialogAppliesTheChosenLayout()
    {
        STab tab(m_standin.baseUrl(), m_token, CViewerUICore::kDefaultLayout);
        CModalDriver driver;
        QString marked;
        // The answer runs inside the dialog's event loop, and the emit below returns only when the
        // dialog has closed. That is why it may capture a local by reference and why the results
        // are checked without waiting.
        driver.expect([&marked](QWidget* widget) {
            auto* dialog = qobject_cast<CLayoutChangeDialog*>(widget);
            if (!dialog)
                return false;
            // Read before the row is changed, so it is the layout the dialog opened on and not the
            // one chosen a few lines later.
            marked = dialog->getSelectedLayoutName();
            QListWidget* list = dialog->layoutList();
            for (int row = 0; row < list->count(); ++row) {
                auto* item = dynamic_cast<CLayoutListWidgetItem*>(list->item(row));
                if (item && item->getFileName() == QLatin1String("VWR_Frame2x2.lay")) {
                    list->setCurrentItem(item);
                    dialog->slotItemDoubleClicked(item);
                }
            }
            return true;
        });
        emit tab.core()->layoutItem()->signalChangeLayout();
        QVERIFY(!driver.pending());
        QCOMPARE(marked, CViewerUICore::kDefaultLayout);
        QCOMPARE(tab.core()->currentLayoutFileName(), QStringLiteral("VWR_Frame2x2.lay"));
        QCOMPARE(tab.core()->viewWidget()->views().size(), 4);
    }

    // "CHANGE LAYOUT" → a layout added to the favourites → OK while the
    // setting files cannot be written: the user is told.
    void layoutChoiceNotSavedIsTold()
    {
        STab tab(m_standin.baseUrl(), m_token, CViewerUICore::kDefaultLayout);
        QVERIFY(writeSettingFiles());
        // A folder where the shared setting file goes: no writer replaces it.
        const QString sharing = getSettingFolder() + QStringLiteral("/KalvoraSharingSetting.xml");
        const QString kept = sharing + QStringLiteral(".kept");
        // The real file is moved aside and not deleted, because its contents are needed again once
        // the test is over.
        QVERIFY(QFile::rename(sharing, kept));
        QVERIFY(QDir().mkdir(sharing));
        // Runs on each way out of the test, after a failed check as well. The folder has to go
        // first, since QFile::rename does not replace an existing target. As the guard is declared
        // after the fixture, the setting file is back before the plug-in is uninitialized.
        const auto restore = qScopeGuard([&] {
            QDir(sharing).removeRecursively();
            QFile::rename(kept, sharing);
        });
        CModalDriver driver;
        driver.expect([](QWidget* widget) {
            auto* dialog = qobject_cast<CLayoutChangeDialog*>(widget);
            if (!dialog)
                return false;
            QListWidget* list = dialog->layoutList();
            for (int row = 0; row < list->count(); ++row) {
                auto* item = dynamic_cast<CLayoutListWidgetItem*>(list->item(row));
                // Marking one more favourite gives the dialog something to save; confirmed without
                // a change it would write nothing and the failure would not show. The first layout
                // that is not a favourite will do.
                if (item && !item->isFavorite()) {
                    item->setFavorite(true);
                    break;
                }
            }
            // Clicked once this answer returns: the message then comes as a modal of its own.
            auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            QTimer::singleShot(0, buttons, [buttons] { buttons->button(QDialogButtonBox::Ok)->click(); });
            return true;
        });
        // Queued second, as the message comes after the OK click in the layout dialog.
        driver.expectMessage();
        emit tab.core()->layoutItem()->signalChangeLayout();
        QTRY_VERIFY(!driver.pending());
        QCOMPARE(driver.messageTexts(),
                 QStringList {QStringLiteral("The favorite and default layouts could not be saved: the setting files could not be written.")});
    }

    void layoutFallbacksAndRefusals()
    {
        // Created before the fixture, because the failed download happens while the fixture is
        // being constructed.
        CLogCapture log({QStringLiteral("Viewer")});
        STab tab(m_standin.baseUrl(), m_token, QStringLiteral("Nowhere.lay"));
        QVERIFY(log.contains(QStringLiteral("Failed to download layout file: Nowhere.lay")));
        QCOMPARE(tab.core()->currentLayoutFileName(), CViewerUICore::kDefaultLayout);
        // The fall-back does not only show the default layout, it also replaces the unknown name
        // in the setting, so the next start does not ask for it again.
        QCOMPARE(defaultLayoutSetting(), CViewerUICore::kDefaultLayout);
        // The failed download must not leave a file behind that would later pass for a cached
        // layout.
        QVERIFY(!QFile::exists(getCustomLayoutFolder() + QStringLiteral("/Nowhere.lay")));

        // The first name is that of the temporary layout's file in other upper and lower case, so
        // the comparison has to ignore case. The other two contain path parts. Each refusal
        // returns false and leaves the layout as it was, which the check after them confirms.
        QVERIFY(!tab.core()->changeLayout(QStringLiteral("user_TEMPAROVLAK.lay")));
        QVERIFY(!tab.core()->changeLayout(QStringLiteral("../evil.lay")));
        QVERIFY(!tab.core()->changeLayout(QStringLiteral("Custom/../x.lay")));
        QCOMPARE(tab.core()->currentLayoutFileName(), CViewerUICore::kDefaultLayout);

        // A lower-case "vwr" name is a custom layout, asked of the server as type "LMO".
        QFile::remove(m_requestLog);
        QVERIFY(!tab.core()->changeLayout(QStringLiteral("vwr_small.lay")));
        const QStringList paths = requestedPaths();
        QVERIFY2(paths.filter(QStringLiteral("LMO")).size() == 1, qPrintable(paths.join(QLatin1Char(' '))));
        QVERIFY(paths.filter(QStringLiteral("LVO")).isEmpty());

        // A cached file that does not read is never taken as present: it is fetched afresh at once.
        QFile broken(getViewerLayoutFolder() + QStringLiteral("/VWR_FrameBlank1x1.lay"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // Deliberately cut off inside an element, so the file exists and isn't empty but cannot be
        // parsed as XML.
        broken.write("<Layout><View");
        broken.close();
        QFile::remove(m_requestLog);
        QVERIFY(tab.core()->changeLayout(CViewerUICore::kSingleLayout));
        // One request and no more: the unreadable copy was not used, and the fresh one was good at
        // the first try.
        QCOMPARE(requestedPaths().filter(QStringLiteral("VWR_FrameBlank1x1.lay")).size(), 1);
        // The file on disk is now longer than the 13 bytes written above, so the fetched layout
        // has replaced them in the cache.
        QVERIFY(broken.size() > qint64(qstrlen("<Layout><View")));
        QCOMPARE(tab.core()->viewWidget()->views().size(), 1);
    }

    // A zoomed tile keeps its scale and position for its layout in the tag and
    // gets them back, scaled by the ratio of the view heights, on return.
    void viewStatePerLayout()
    {
        // The state travels through the image's tag: leaving the layout writes a record under the
        // layout's file name, and coming back reads it. Scale and position are stored together
        // with the size of the view, since the tile may have another size on return.
        STab tab(m_standin.baseUrl(), m_token, CViewerUICore::kDefaultLayout);
        tab.selectPatient();
        CView2D* ceph = tab.view(QStringLiteral("Cephalo_Lateral"));
        QTRY_COMPARE(tab.shown(ceph), kCeph);
        ceph->fillModeChanged(false);
        ceph->setScale(2.0f);
        ceph->setPos(QVector2D(30, 20));
        // The size and the image are both taken before the layout changes, because the view they
        // come from does not outlast it.
        const QSizeF size = ceph->size();
        CRecordsetImage image = tab.core()->viewImage(ceph);

        QVERIFY(tab.core()->changeLayout(CViewerUICore::kSingleLayout));
        const QSharedPointer<CTagInfo> tag = image.getKVATag(SRecordsetKey(), false);
        QVERIFY(tag);
        const CTagLayout record = tag->getItemByName(CViewerUICore::kDefaultLayout);
        // The size is stored as whole numbers with the fraction cut off, so a tile of 599.5 by 640
        // gives "599x640".
        QCOMPARE(record.getLastViewSize(), QStringLiteral("%1x%2").arg(int(size.width())).arg(int(size.height())));
        // The order of the two transforms is part of the format: the scale is at index 0 and the
        // translation at index 1. The values can be compared exactly, as 2 and 30 have exact float
        // forms.
        QCOMPARE(record.getTransforms().size(), 2);
        QCOMPARE(record.getTransforms().at(0).getXScale(), 2.0f);
        QCOMPARE(record.getTransforms().at(1).getX(), 30.0f);

        QVERIFY(tab.core()->changeLayout(CViewerUICore::kDefaultLayout));
        ceph = tab.view(QStringLiteral("Cephalo_Lateral"));
        QTRY_COMPARE(tab.shown(ceph), kCeph);
        const QSizeF now = ceph->size();
        // The scale follows the height alone: 2.0 stored at a height of 600 becomes 1.0 at 300 and
        // stays 2.0 if the height is the same.
        QVERIFY(qAbs(ceph->scale() - 2.0f * float(now.height() / size.height())) < 0.01f);
        // The position moves by half of the growth on each axis, which keeps the picture in place
        // relative to the middle of the tile. From 600 by 400 to 640 by 380 the stored (30, 20)
        // becomes (50, 10).
        const QVector2D expected(30.0f + float(now.width() - size.width()) * 0.5f,
                                 20.0f + float(now.height() - size.height()) * 0.5f);
        QVERIFY2((ceph->pos() - expected).length() < 0.5f, qPrintable(QStringLiteral("%1,%2").arg(ceph->pos().x()).arg(ceph->pos().y())));
    }

    void jobsAndTheMainTabBar()
    {
        STab tab(m_standin.baseUrl(), m_token, CViewerUICore::kDefaultLayout);
        tab.selectPatient();
        // The spy is connected before activate(), or the signal sent by the activation would be
        // missed.
        QSignalSpy background(&tab.plugin, &CPlugin::signalProcessBackgroundChange);
        tab.plugin.activate();
        QTRY_COMPARE(background.count(), 1);
        // A job that arrives while the tab is off waits and takes effect after activation.
        tab.plugin.deactivate();
        tab.plugin.doJob(SJobItem(QStringLiteral("Viewer"), QStringLiteral("open_recordset_item"),
                                  openJob(kPhoto, QStringLiteral("Photo_Lateral"))));
        // The job is only kept at this point; the unchanged layout on the next line shows that it
        // has not started to run while the tab is off.
        QCOMPARE(tab.plugin.getPendingJobs().size(), 1);
        QCOMPARE(tab.core()->currentLayoutFileName(), CViewerUICore::kDefaultLayout);
        tab.plugin.activate();
        // Opening an item by a job changes to the layout with a single tile, so the two tiles of
        // the default layout are gone and the view is looked up afresh. The tile then takes its
        // modality from the job.
        QTRY_COMPARE(tab.core()->currentLayoutFileName(), CViewerUICore::kSingleLayout);
        CView* single = tab.core()->viewWidget()->views().value(0);
        QTRY_COMPARE(tab.shown(single), kPhoto);
        QCOMPARE(single->dedicatedModality(), QStringLiteral("Photo_Lateral"));

        // Not JSON, or another command: nothing happens.
        tab.plugin.doJob(SJobItem(QStringLiteral("Viewer"), QStringLiteral("open_recordset_item"), QStringLiteral("{")));
        tab.plugin.doJob(SJobItem(QStringLiteral("Viewer"), QStringLiteral("other"), openJob(kCeph, "Cephalo_Lateral")));
        // Nothing is expected to happen, so there is no condition to wait for. The short wait
        // gives a wrong reaction the time to show itself before the image is checked.
        QTest::qWait(50);
        QCOMPARE(tab.shown(single), kPhoto);

        // Drops the actions recorded so far, so that the indices below count from the first call.
        tab.jobs.actions.clear();
        tab.core()->slotControlsEnable(false);
        // One call leaves four entries: clear, add, execute, clear. The parameter belongs to the
        // add entry, at index 1 for the first call. The second call fills the indices 4 to 7, so
        // its add entry is at 5.
        QCOMPARE(tab.jobs.names(), (QStringList {"clear", "add:PluginManager:enable_main_tab_bar", "execute", "clear"}));
        QCOMPARE(tab.jobs.actions.at(1).parameter, QStringLiteral("0"));
        QVERIFY(!tab.core()->layoutItem()->isEnabled());
        tab.core()->slotControlsEnable(true);
        QCOMPARE(tab.jobs.actions.at(5).parameter, QStringLiteral("1"));
    }

    void doubleClickedThumbnails()
    {
        CLogCapture log({QStringLiteral("Viewer")});
        STab tab(m_standin.baseUrl(), m_token, CViewerUICore::kDefaultLayout);
        tab.selectPatient();
        CRecordsetImage ceph = tab.hub.recordsets()->getRecordsetImageByFileName(tab.core()->currentRecordsetKey(), kCeph);
        // The item lives on the stack and belongs to no list, as the slot only needs one to read
        // the image from.
        CRecordsetImageListWidgetItem item(ceph);
        tab.core()->slotRecordsetImageDoubleClicked(&item);
        QCOMPARE(tab.core()->currentLayoutFileName(), CViewerUICore::kSingleLayout);
        CView* single = tab.core()->viewWidget()->views().value(0);
        QTRY_COMPARE(tab.shown(single), kCeph);
        // Cleared so that the message checked below can only come from the second double click.
        log.clear();
        tab.core()->slotRecordsetImageDoubleClicked(&item);
        QVERIFY(log.contains(QStringLiteral("Same Image already loaded")));
        QCOMPARE(tab.shown(single), kCeph);
    }
    // A large photo double-clicked is decoded on a worker: the tile says it is
    // loading and the tab takes input meanwhile; the cephalogram chosen at once
    // after it is shown, and the photo's picture never replaces it.
    void doubleClickedLargePhotoLoadsInTheBackground()
    {
        const SServerImage server(serverFileFolder(), kPhoto);
        // An empty original would mean that the demo photo was not found; the test then stops
        // before it replaces anything.
        QVERIFY(!server.original.isEmpty());
        // Noise the coder cannot shrink, at the largest side a photo may have.
        const QByteArray bytes = ktest::noiseJpeg(kMaxPictureSide);
        QVERIFY(!bytes.isEmpty());
        QVERIFY(server.write(bytes));

        CLogCapture log({QStringLiteral("Viewer")});
        STab tab(m_standin.baseUrl(), m_token, CViewerUICore::kSingleLayout);
        tab.selectPatient();
        CView* single = tab.core()->viewWidget()->views().value(0);
        QVERIFY(single);
        // Stands for a click on the tile: it makes the tile the selected one, which the double
        // click on a thumbnail then fills.
        emit tab.core()->viewWidget()->signalSelectedViewChanged(single);
        // Collects the modality of each image that is really put into a view. In the end it must
        // hold the cephalogram alone, which proves that the photo was not added and then covered.
        QStringList added;
        connect(tab.core(), &CViewerAnalysisUICore::signalAddImageToView, this,
                [&added](viewdeck::CView*, QString modality) { added << modality; });

        const SRecordsetKey key = tab.core()->currentRecordsetKey();
        CRecordsetImageListWidgetItem photo(tab.hub.recordsets()->getRecordsetImageByFileName(key, kPhoto));
        tab.core()->slotRecordsetImageDoubleClicked(&photo);
        // Checked without waiting, directly after the slot has returned: neither the core nor the
        // view has an image yet, so the slot did not decode the photo itself.
        QVERIFY2(tab.shown(single).isEmpty(), qPrintable(tab.shown(single)));
        QVERIFY(qobject_cast<CView2D*>(single)->getImages().isEmpty());
        QCOMPARE(single->getInfoText(CView::InfoTopCenter), QStringLiteral("Loading..."));
        QVERIFY(single->getInfoTextVisible(CView::InfoTopCenter));

        // A key posted now is handled while the photo still decodes.
        ktest::CFirstKeyWatch<QString> keys;
        tab.page->installEventFilter(&keys);
        // Runs when the key arrives and notes what the tile shows at that moment. An empty name
        // means that the key was handled before the photo was ready; a decode on this thread would
        // have held the key back until the photo was there.
        keys.atPress = [&]() { return tab.shown(single); };
        QCoreApplication::postEvent(tab.page.data(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier));
        QTRY_VERIFY(keys.pressed);
        QCOMPARE(keys.then, QString());

        CRecordsetImageListWidgetItem ceph(tab.hub.recordsets()->getRecordsetImageByFileName(key, kCeph));
        tab.core()->slotRecordsetImageDoubleClicked(&ceph);
        // The decodes end in the order they began: the photo's first.
        QTRY_COMPARE_WITH_TIMEOUT(tab.shown(single), kCeph, 30000);
        // The photo's decode does end, but its result is dropped because the view was emptied for
        // the cephalogram in the meantime.
        QVERIFY(log.contains(QStringLiteral("The loading of %1 stopped: its view was emptied meanwhile").arg(kPhoto)));
        QCOMPARE(added, QStringList {QStringLiteral("Cephalo_Lateral")});
        QCOMPARE(qobject_cast<CView2D*>(single)->getImages().size(), 1);
        QVERIFY(!single->getInfoTextVisible(CView::InfoTopCenter));
    }

    // A photo whose decoder hangs (planted in the helper for its file alone):
    // choosing another image for its tile, or Escape, ends the helper at
    // once; the tile stops saying it is loading and the next image shows.
    void slowDecodeIsEnded_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("another image chosen") << false;
        QTest::newRow("Escape") << true;
    }
    void slowDecodeIsEnded()
    {
        QFETCH(bool, escape);
        CLogCapture log({QStringLiteral("Viewer"), QStringLiteral("Main")});
        STab tab(m_standin.baseUrl(), m_token, CViewerUICore::kSingleLayout);
        tab.selectPatient();
        CView* single = tab.core()->viewWidget()->views().value(0);
        QVERIFY(single);
        emit tab.core()->viewWidget()->signalSelectedViewChanged(single);
        const SRecordsetKey key = tab.core()->currentRecordsetKey();
        // Set before the double click, because a helper process takes over the environment at its
        // start. The photo's name in the value limits the wait to that file, so the cephalogram
        // decodes as usual while the variable is still set.
        qputenv("KALVORA_DECODER_PLANT", QByteArray("wait:") + kPhoto.toUtf8());
        CRecordsetImageListWidgetItem photo(tab.hub.recordsets()->getRecordsetImageByFileName(key, kPhoto));
        tab.core()->slotRecordsetImageDoubleClicked(&photo);
        QCOMPARE(single->getInfoText(CView::InfoTopCenter), QStringLiteral("Loading..."));
        // With Escape the cancel is a step of its own, after which the tile has to be empty and
        // without text. In the other row the double click on the cephalogram below is itself what
        // ends the decode.
        if (escape) {
            tab.core()->slotHandleShortCut(QKeySequence(Qt::Key_Escape));
            QTRY_VERIFY(log.contains(QStringLiteral("The loading of %1 was cancelled").arg(kPhoto)));
            QVERIFY(!single->getInfoTextVisible(CView::InfoTopCenter));
            QVERIFY(tab.shown(single).isEmpty());
        }
        CRecordsetImageListWidgetItem ceph(tab.hub.recordsets()->getRecordsetImageByFileName(key, kCeph));
        tab.core()->slotRecordsetImageDoubleClicked(&ceph);
        // The default wait is enough here, unlike for the large photo: the hanging decode is ended
        // and not waited for.
        QTRY_COMPARE(tab.shown(single), kCeph);
        qunsetenv("KALVORA_DECODER_PLANT");
        // The helper was ended by the cancel, not by the wall's deadline.
        QVERIFY2(log.contains(QStringLiteral("The decode of %1 was cancelled.").arg(kPhoto)),
                 qPrintable(log.lines().join(QLatin1Char('\n'))));
        // The log must not hold the message for a decode that ran out of time. Without this check
        // a helper ended by its deadline could be mistaken for one ended by the cancel.
        QVERIFY(!log.contains(QStringLiteral("could not be read: it needs more memory or time than an image of its size should.")));
        QCOMPARE(qobject_cast<CView2D*>(single)->getImages().size(), 1);
    }

    // An image a view asks for (as a drop does) and an image updated in the
    // hub are decoded on the worker as a double-click's: the tile says
    // "Loading..." and the tab takes input meanwhile.
    void requestedAndUpdatedPhotoLoadInTheBackground()
    {
        const SServerImage server(serverFileFolder(), kPhoto);
        QVERIFY(server.write(ktest::noiseJpeg(kMaxPictureSide)));
        STab tab(m_standin.baseUrl(), m_token, CViewerUICore::kSingleLayout);
        tab.selectPatient();
        auto* single = qobject_cast<CView2D*>(tab.core()->viewWidget()->views().value(0));
        QVERIFY(single);
        const SRecordsetKey key = tab.core()->currentRecordsetKey();
        // Returns true if a key press was handled while the tile still had no image. The watch is
        // local to the call, so its filter is taken off the page before it goes, and the same
        // check can be used for both ways of loading.
        auto pressedWhileLoading = [&]() {
            ktest::CFirstKeyWatch<QString> keys;
            tab.page->installEventFilter(&keys);
            keys.atPress = [&]() { return tab.shown(single); };
            QCoreApplication::postEvent(tab.page.data(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier));
            const bool pressed = QTest::qWaitFor([&]() { return keys.pressed; });
            tab.page->removeEventFilter(&keys);
            return pressed && keys.then.isEmpty();
        };

        // Called directly, as a view that asks for an image would. The view is already empty and
        // says that it is loading when the slot returns.
        tab.core()->slotRequestImage(single, SImageFileInfo {QStringLiteral("Photo_Lateral"), kPhoto, QString()});
        QVERIFY(single->getImages().isEmpty());
        QCOMPARE(single->getInfoText(CView::InfoTopCenter), QStringLiteral("Loading..."));
        QVERIFY(pressedWhileLoading());
        QTRY_COMPARE_WITH_TIMEOUT(tab.shown(single), kPhoto, 30000);
        QVERIFY(!single->getInfoTextVisible(CView::InfoTopCenter));

        // The photo is on the tile already. The update empties the tile and loads the same file
        // again, so the checks for an empty view are as strict as they were the first time.
        tab.core()->slotRecordsetImageUpdated(QStringLiteral("K0001"), key, kPhoto);
        QVERIFY(single->getImages().isEmpty());
        QCOMPARE(single->getInfoText(CView::InfoTopCenter), QStringLiteral("Loading..."));
        QVERIFY(pressedWhileLoading());
        QTRY_COMPARE_WITH_TIMEOUT(tab.shown(single), kPhoto, 30000);
        // One image, so the updated photo has taken the place of the old one and was not added
        // next to it.
        QCOMPARE(single->getImages().size(), 1);
    }

    // A damaged photo double-clicked says so on its tile once its decode ends.
    void doubleClickedDamagedPhotoSaysSo()
    {
        const SServerImage server(serverFileFolder(), kPhoto);
        // The first half keeps the start of the file, so it still begins like a photo and only its
        // data ends too early.
        QVERIFY(server.write(server.original.left(server.original.size() / 2)));
        STab tab(m_standin.baseUrl(), m_token, CViewerUICore::kSingleLayout);
        tab.selectPatient();
        CView* single = tab.core()->viewWidget()->views().value(0);
        QVERIFY(single);
        emit tab.core()->viewWidget()->signalSelectedViewChanged(single);
        CRecordsetImageListWidgetItem photo(
            tab.hub.recordsets()->getRecordsetImageByFileName(tab.core()->currentRecordsetKey(), kPhoto));
        tab.core()->slotRecordsetImageDoubleClicked(&photo);
        // The same text position that said "Loading..." now carries the error, so the user is not
        // left with a tile that seems to load for ever.
        const QString damaged = QStringLiteral("Cannot read the image %1.").arg(kPhoto);
        QTRY_COMPARE(single->getInfoText(CView::InfoTopCenter), damaged);
        QVERIFY(single->getInfoTextVisible(CView::InfoTopCenter));
        QVERIFY(qobject_cast<CView2D*>(single)->getImages().isEmpty());
        QVERIFY(tab.shown(single).isEmpty());
    }

    // Thumbnails dropped on tiles, as the drag source makes them and the tile
    // takes them: a 3D model is refused with the double click's message and
    // the tile keeps its image; a photo on the cephalogram's tile empties the
    // layout and says so on the layout.
    void droppedThumbnails()
    {
        STab tab(m_standin.baseUrl(), m_token, CViewerUICore::kDefaultLayout);
        tab.selectPatient();
        CView2D* photo = tab.view(QStringLiteral("Photo_Lateral"));
        CView2D* ceph = tab.view(QStringLiteral("Cephalo_Lateral"));
        QVERIFY(photo && ceph);
        QTRY_COMPARE(tab.shown(photo), kPhoto);
        QTRY_COMPARE(tab.shown(ceph), kCeph);
        // A list in the drag source mode without a parent. It only produces the same MIME data
        // that the viewer's own thumbnail list would.
        CRecordsetImageListWidget source(nullptr, CRecordsetImageListWidget::kDragSourceMode);
        // Does a drag and drop without the mouse. The data object stays with the unique_ptr, while
        // takeObject() hands the dragged object over to the tile. A failed QVERIFY in here leaves
        // only this function object and not the whole test.
        auto drop = [&source](CView* view, const CRecordsetImage& image) {
            auto* item = new CRecordsetImageListWidgetItem(image); // the list owns it
            source.addItem(item);
            std::unique_ptr<DragDrop::ObjectMimeData> data(source.createRecordsetImageMimeData(item));
            QVERIFY(data && data->hasObject());
            view->layoutTile()->objectDropped(data->takeObject());
        };

        CModalDriver driver;
        driver.expectMessage();
        // This record is made up on the spot and isn't part of the recordset; its modality is what
        // the tile has to refuse.
        drop(photo, CRecordsetImage(QStringLiteral("Model3D_Upper"), QDateTime::currentDateTime(),
                                    QStringLiteral("20240201_0009.stl"), false, QDateTime(), QString()));
        QTRY_VERIFY(!driver.pending());
        QCOMPARE(driver.messageTexts(), QStringList {QStringLiteral("Cannot load an image in this view.")});
        // Comparing the pointers shows that the tile itself is still the same one and was not
        // rebuilt with the same image.
        QCOMPARE(tab.view(QStringLiteral("Photo_Lateral")), photo);
        QCOMPARE(tab.shown(photo), kPhoto);

        drop(ceph, tab.hub.recordsets()->getRecordsetImageByFileName(tab.core()->currentRecordsetKey(), kPhoto));
        QCOMPARE(tab.core()->currentLayoutFileName(), CViewerUICore::kTemporaryLayout);
        QStringList shownNotices;
        // The notices are items of the QML scene and exist there whether they show or not, so only
        // the visible ones are collected. Exactly one is expected.
        for (QQuickItem* toast : tab.core()->viewWidget()->rootObject()->findChildren<QQuickItem*>(QStringLiteral("toastPopup"))) {
            if (toast->isVisible())
                shownNotices << toast->property("textProp").toString();
        }
        QCOMPARE(shownNotices, QStringList {QStringLiteral("The Cephalo_Lateral layout has changed to a blank layout.")});
    }

    // A drop that turns the layout blank leaves a tile without an image
    // empty: no title of the modality it was for.
    void dropLeavesEmptyTilesUntitled()
    {
        STab tab(m_standin.baseUrl(), m_token, CViewerUICore::kDefaultLayout);
        tab.selectPatient();
        // The second visit has no cephalogram: its layout starts with that tile empty.
        const QVector<CRecordset> recordsets = tab.hub.recordsets()->getRecordsets();
        // Selects the second visit in the same two steps as STab::selectPatient does for the
        // first.
        for (int i = 0; i < recordsets.size(); ++i) {
            if (recordsets.at(i).getRecordsetKey().createdDate == QDate(2024, 8, 20)) {
                tab.core()->recordsetItem()->selectRecordset(recordsets.at(i));
                tab.core()->slotRecordsetSelected(i);
            }
        }
        // Going to another layout and back builds the default layout anew for this visit, so the
        // tile of the cephalogram starts empty and does not keep anything of the first visit.
        QVERIFY(tab.core()->changeLayout(CViewerUICore::kSingleLayout));
        QVERIFY(tab.core()->changeLayout(CViewerUICore::kDefaultLayout));
        CView2D* photo = tab.view(QStringLiteral("Photo_Lateral"));
        CView2D* ceph = tab.view(QStringLiteral("Cephalo_Lateral"));
        QVERIFY(photo && ceph && ceph->title());
        QVERIFY(ceph->getImages().isEmpty());

        CRecordsetImageListWidget source(nullptr, CRecordsetImageListWidget::kDragSourceMode);
        auto* item = new CRecordsetImageListWidgetItem( // the list owns it
            tab.hub.recordsets()->getRecordsetImageByFileName(tab.core()->currentRecordsetKey(),
                                                              QStringLiteral("20240820_0001.jpg")));
        source.addItem(item);
        std::unique_ptr<DragDrop::ObjectMimeData> data(source.createRecordsetImageMimeData(item));
        QVERIFY(data && data->hasObject());
        // The photo is dropped on the photo's own tile. It is a Photo_PA on a tile meant for
        // Photo_Lateral, and this mismatch makes the layout temporary.
        photo->layoutTile()->objectDropped(data->takeObject());
        QCOMPARE(tab.core()->currentLayoutFileName(), CViewerUICore::kTemporaryLayout);
        // Membership is checked before the old pointer is used again: here the empty tile has
        // survived the change of layout.
        QVERIFY(tab.core()->viewWidget()->views().contains(ceph));
        QVERIFY(ceph->dedicatedModality().isEmpty());
        QVERIFY(ceph->getImages().isEmpty());
        QCOMPARE(ceph->title()->text(), QString());
        // The tile that took the photo is named after it.
        CView* dropped = nullptr;
        // The layout has two tiles, so the one that is not the cephalogram's must be the one that
        // took the photo.
        for (CView* view : tab.core()->viewWidget()->views()) {
            if (view != ceph)
                dropped = view;
        }
        QVERIFY(dropped && dropped->title());
        QTRY_COMPARE(tab.shown(dropped), QStringLiteral("20240820_0001.jpg"));
        QCOMPARE(dropped->title()->text(), QStringLiteral("Photo_PA"));
    }

    // From the presentation strip the image goes into the selected tile, which
    // loses its dedicated modality; the layout stays.
    void presentationStripDoubleClick()
    {
        STab tab(m_standin.baseUrl(), m_token, CViewerUICore::kDefaultLayout);
        tab.selectPatient();
        CView2D* ceph = tab.view(QStringLiteral("Cephalo_Lateral"));
        QVERIFY(ceph);
        QTRY_COMPARE(tab.shown(ceph), kCeph);
        // The strip has no tile of its own to aim at: the image goes to the selected view, so one
        // has to be selected first.
        emit tab.core()->viewWidget()->signalSelectedViewChanged(ceph);
        QCOMPARE(tab.core()->selectedView(), ceph);
        CRecordsetImage photo = tab.hub.recordsets()->getRecordsetImageByFileName(tab.core()->currentRecordsetKey(), kPhoto);
        CRecordsetImageListWidgetItem item(photo);
        tab.core()->slotRecordsetImageDoubleClickedPresentation(&item);
        // This is the difference from slotRecordsetImageDoubleClicked, which changes to the single
        // tile. The modality is cleared at once, while the image arrives later and is waited for.
        QCOMPARE(tab.core()->currentLayoutFileName(), CViewerUICore::kDefaultLayout);
        QVERIFY(ceph->dedicatedModality().isEmpty());
        QTRY_COMPARE(tab.shown(ceph), kPhoto);
    }

    // With Length on, selecting the uncalibrated photo's tile asks about the
    // calibration; "No" ends Length and Multi Length.
    void selectingAnUncalibratedTileWhileMeasuring()
    {
        STab tab(m_standin.baseUrl(), m_token, CViewerUICore::kDefaultLayout);
        tab.selectPatient();
        tab.plugin.activate();
        CView2D* photo = tab.view(QStringLiteral("Photo_Lateral"));
        QVERIFY(photo);
        QTRY_COMPARE(tab.shown(photo), kPhoto);
        CViewAnalysisToolBar* bar = tab.core()->toolBar();
        // Only Multi Length is switched on by hand. Both it and Length are checked to be off after
        // the answer, since they go together.
        bar->checkButton(CViewerAnalysisUICore::eBtnMultiLength);
        QVERIFY(bar->isButtonChecked(CViewerAnalysisUICore::eBtnMultiLength));

        CModalDriver driver;
        QStringList asked;
        // Notes the text of the question and closes it with 0, the code for "No". A counter would
        // do for the number of questions, but the text also shows that it was the right one.
        driver.expect([&](QWidget* w) {
            auto* box = qobject_cast<CUIFXMessageDialog*>(w);
            if (!box)
                return false;
            asked << box->textLabel()->text();
            box->done(0);
            return true;
        });
        emit tab.core()->viewWidget()->signalSelectedViewChanged(photo);
        // The emit returns after the question has been closed, so the result can be checked
        // without waiting.
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked.first().startsWith(QStringLiteral("The image has no calibration information.")));
        QVERIFY(!bar->isButtonChecked(CViewerAnalysisUICore::eBtnMultiLength));
        QVERIFY(!bar->isButtonChecked(CViewerAnalysisUICore::eBtnLength));

        // Without a measuring tool on, selecting it asks nothing. (The tiles can
        // be rebuilt while the question runs: the view is looked up again.)
        photo = tab.view(QStringLiteral("Photo_Lateral"));
        QVERIFY(photo);
        emit tab.core()->viewWidget()->signalSelectedViewChanged(photo);
        // The count is still 1, so the second selection has asked nothing. No further answer was
        // queued for it.
        QCOMPARE(asked.size(), 1);
    }

    // The presentation belongs to the main window and covers it, whichever
    // window is active (none, or another one) when it starts.
    void presentationCoversTheMainWindow_data()
    {
        QTest::addColumn<bool>("otherActive");
        QTest::newRow("no window active") << false;
        QTest::newRow("another window active") << true;
    }
    void presentationCoversTheMainWindow()
    {
        QFETCH(bool, otherActive);
        STab tab(m_standin.baseUrl(), m_token, CViewerUICore::kDefaultLayout);
        tab.selectPatient();
        tab.plugin.activate();
        QTRY_COMPARE(tab.shown(tab.view(QStringLiteral("Cephalo_Lateral"))), kCeph);
        QWidget other;
        QVERIFY(ktest::makeActiveWindow(otherActive, other));
        // The window that holds the tab page; the presentation must take this one as its parent
        // and not the window that happens to be active.
        QWidget* main = tab.page->window();
        tab.core()->slotSwitchPresentationMode();
        CViewerPresentationView* presentation = tab.core()->presentationView();
        QVERIFY(presentation);
        QTRY_VERIFY(presentation->isVisible());
        QCOMPARE(presentation->parentWidget(), main);
        QVERIFY(main->windowState() & Qt::WindowFullScreen);
        // The change to full screen arrives in steps, so both sides are read again on each try:
        // the presentation must end up covering the size the main window has by then.
        QTRY_COMPARE(presentation->geometry(), QRect(QPoint(0, 0), main->size()));
        tab.core()->slotSwitchPresentationMode();
        QTRY_VERIFY(!presentation->isVisible());
        // Leaving the presentation must also take the main window out of full screen, not only
        // hide the view over it.
        QVERIFY(!(main->windowState() & Qt::WindowFullScreen));
    }

    // Capture View Frame from the presentation tool bar shows its frame over the
    // presentation view; cancelling it releases the presentation's tool.
    void captureFrameInPresentationMode()
    {
        STab tab(m_standin.baseUrl(), m_token, CViewerUICore::kDefaultLayout);
        tab.selectPatient();
        tab.plugin.activate();
        QTRY_COMPARE(tab.shown(tab.view(QStringLiteral("Cephalo_Lateral"))), kCeph);
        tab.core()->slotSwitchPresentationMode();
        CViewerPresentationView* presentation = tab.core()->presentationView();
        QVERIFY(presentation);
        QTRY_VERIFY(presentation->isVisible());
        CUIFXToolBar* common = presentation->toolBar()->commonToolBar();
        common->findAction(18)->trigger();
        // The search runs below the presentation view, so finding the overlay there already proves
        // that it was attached to it and not to the tab page.
        auto* overlay = presentation->findChild<CCaptureOverlayWidget*>();
        QVERIFY(overlay);
        QVERIFY(overlay->isVisible());
        emit overlay->signalCancelCapture();
        QVERIFY(!presentation->toolBar()->isAnyToolActive());
        QVERIFY(!overlay->isVisible());

        // Control and Enter pressed in the presentation's own window end it.
        // A window counts as active while its owner is: wait for its own activation.
        presentation->activateWindow();
        QTRY_VERIFY(QApplication::activeWindow() == presentation);
        QTest::keyClick(presentation, Qt::Key_Return, Qt::ControlModifier);
        QTRY_VERIFY(!presentation->isVisible());
        // Outside the presentation the same overlay widget is used again. It now has to sit inside
        // the tab page, or the frame would be attached to a hidden window and not be seen.
        tab.core()->slotCaptureViewFrame(true);
        QVERIFY(overlay->parentWidget() != presentation);
        QVERIFY(tab.page->isAncestorOf(overlay));
        QVERIFY(overlay->isVisible());
        // Ends the capture before the fixture is taken down.
        tab.core()->slotCaptureViewFrame(false);
    }

    // "Export Image with Overlay": the tile's shape laid out for paper at four
    // times, whatever the window, "<image base>.jpg" proposed, the format
    // chosen by the suffix; an unwritable target is no export.
    void exportWithOverlay()
    {
        STab tab(m_standin.baseUrl(), m_token, CViewerUICore::kDefaultLayout);
        tab.selectPatient();
        tab.plugin.activate();
        QTRY_COMPARE(tab.shown(tab.view(QStringLiteral("Photo_Lateral"))), kPhoto);
        const QString folder = ktest::environment().root() + QStringLiteral("/export");
        QVERIFY(QDir().mkpath(folder));
        QString proposed;
        // Builds an answer for the file dialog. The path is captured by value, because the
        // argument no longer exists when the dialog opens; the proposal is captured by reference,
        // so the test can read it afterwards.
        auto answer = [&proposed](const QString& file) {
            return [&proposed, file](QWidget* widget) {
                auto* dialog = qobject_cast<QFileDialog*>(widget);
                if (!dialog)
                    return false;
                // Read before the answer puts its own path into the dialog, so it is the name the
                // viewer has proposed.
                proposed = dialog->selectedFiles().value(0);
                acceptFileDialog(dialog, file);
                return true;
            };
        };
        // The export right is checked first.
        kpquellarclient::x9ds::SAccountInfo user;
        user.strAccountName = QStringLiteral("demo");
        user.bDataExport = false;
        tab.hub.account()->setLoginedUser(user);
        {
            // Has a driver of its own that is gone before the next one is set up. Only a message
            // is expected, so a file dialog at this point would find no answer.
            CModalDriver refused;
            refused.expectMessage();
            QVERIFY(!tab.core()->exportViewWithOverlay(tab.view(QStringLiteral("Photo_Lateral"))));
            QCOMPARE(refused.messageTexts().value(0),
                     QStringLiteral("The function has not been enabled in demo user account."));
        }
        user.bDataExport = true;
        tab.hub.account()->setLoginedUser(user);

        CModalDriver driver;
        // The suffix differs from the proposed ".jpg" on purpose: the file must really be a PNG
        // and not a JPEG under another name.
        const QString target = folder + QStringLiteral("/photo.png");
        driver.expect(answer(target));
        CView2D* photo = tab.view(QStringLiteral("Photo_Lateral"));
        const QSizeF size = photo->size();
        QVERIFY(tab.core()->exportViewWithOverlay(photo));
        QVERIFY(!driver.pending());
        QCOMPARE(QFileInfo(proposed).fileName(), QStringLiteral("20240201_0002.jpg"));
        QCOMPARE(QImageReader(target).format(), QByteArray("png"));
        const QSize written = QImageReader(target).size();
        // Computes the expected picture from the tile's size in the same way as the export. Two
        // pixels of difference are accepted for rounding.
        const QSize paper = CView2D::paperLayoutSize(size) * CViewdeckHelperObj::kPaperScale;
        QVERIFY2(qAbs(written.width() - paper.width()) <= 2 && qAbs(written.height() - paper.height()) <= 2,
                 qPrintable(QStringLiteral("%1x%2").arg(written.width()).arg(written.height())));

        // The folder does not exist, so the dialog is answered normally and only the writing
        // fails. The message is queued second, as it comes after the dialog.
        driver.expect(answer(folder + QStringLiteral("/missing/folder/photo.jpg")));
        driver.expectMessage();
        QVERIFY(!tab.core()->exportViewWithOverlay(tab.view(QStringLiteral("Photo_Lateral"))));
        QVERIFY(!driver.pending());
        QVERIFY(driver.messageTexts().value(0).startsWith(QStringLiteral("The image could not be written to")));
    }

    // "Copy to Clipboard" hands the picture to other programs on the display.
    void copyToClipboardReadBackWithXclip()
    {
        STab tab(m_standin.baseUrl(), m_token, CViewerUICore::kDefaultLayout);
        tab.selectPatient();
        tab.plugin.activate();
        CView2D* photo = tab.view(QStringLiteral("Photo_Lateral"));
        QVERIFY(photo);
        QTRY_COMPARE(tab.shown(photo), kPhoto);
        tab.core()->copyImageToClipboard(photo);
        // The reference is the downloaded file itself, read again without the viewer. Its size
        // must be that of the pasted picture, so a copy of the smaller picture on the tile would
        // fail.
        const QImage expected(tab.core()->viewImage(photo).getLocalFileName());
        QVERIFY(!expected.isNull());

        // xclip asks this process for the selection: keep the event loop running.
        QProcess xclip;
        xclip.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                                             QStringLiteral("image/png"), QStringLiteral("-o")});
        QVERIFY(xclip.waitForStarted());
        // The wait goes through the event loop. A blocking waitForFinished() would keep this
        // process from answering xclip, and both would wait for each other.
        QTRY_VERIFY_WITH_TIMEOUT(xclip.state() == QProcess::NotRunning, 20000);
        QCOMPARE(xclip.exitCode(), 0);
        const QImage pasted = QImage::fromData(xclip.readAllStandardOutput(), "PNG");
        QCOMPARE(pasted.size(), expected.size());
        // Both pictures are brought to one pixel format first, so that the comparison is about
        // colours and not about how they are stored. PNG keeps them exactly, so no tolerance is
        // needed.
        QCOMPARE(pasted.convertToFormat(QImage::Format_RGB32).pixel(10, 10), expected.convertToFormat(QImage::Format_RGB32).pixel(10, 10));
    }

    // The 2D tile's context menu, Space and Enter on the selected tile, the
    // export with overlays, and a replaced modality tile making the layout
    // temporary. Runs last: it changes the demo recordset on the stand-in.
    void tileMenuKeysExportAndTemporaryLayout()
    {
        STab tab(m_standin.baseUrl(), m_token, CViewerUICore::kDefaultLayout);
        tab.selectPatient();
        tab.plugin.activate();
        CView2D* ceph = tab.view(QStringLiteral("Cephalo_Lateral"));
        QVERIFY(ceph);
        QTRY_COMPARE(tab.shown(ceph), kCeph);

        // The menu, read and closed.
        QStringList entries;
        // Starts as true, so the test fails if the entry is missing from the menu and the flag is
        // never set.
        bool referenceLineEnabled = true;
        // An open menu runs its own event loop and holds up the emit below. The timer looks for a
        // popup every 10 milliseconds, reads its entries and closes it, which lets the emit
        // return.
        QTimer menuWatch;
        connect(&menuWatch, &QTimer::timeout, this, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                QCOMPARE(menu->objectName(), QStringLiteral("ContextMenu"));
                for (QAction* action : menu->actions()) {
                    entries << action->text();
                    if (action->text() == QLatin1String("Reference Line (Show/Hide)"))
                        referenceLineEnabled = action->isEnabled();
                }
                menu->close();
            }
        });
        menuWatch.start(10);
        emit tab.core()->viewWidget()->signalMouseEventOnView(
            ceph, viewdeck::SMouseEventData {QEvent::MouseButtonPress, Qt::RightButton, 10, 10, 0});
        menuWatch.stop();
        QCOMPARE(entries, (QStringList {"Edit Image", "Remove from Recordset", "Export Image", "Export Image with Overlay",
                                        "Copy to Clipboard", "Send E-mail", "File Information", "Presentation Mode On",
                                        "Reference Line (Show/Hide)", "Delete Overlay"}));
        QVERIFY(!referenceLineEnabled);

        // Space switches the overlays of the selected tile; Enter maximises it.
        CView* selected = tab.core()->viewWidget()->selectedView();
        QVERIFY(selected);
        // The starting state is read and not assumed. Pressing Space twice must lead back to it,
        // so the tile is left as it was found.
        const bool overlays = selected->getAllOverlayVisibleState();
        tab.core()->slotHandleShortCut(QKeySequence(Qt::Key_Space));
        QCOMPARE(selected->getAllOverlayVisibleState(), !overlays);
        tab.core()->slotHandleShortCut(QKeySequence(Qt::Key_Space));
        QCOMPARE(selected->getAllOverlayVisibleState(), overlays);
        tab.core()->slotHandleShortCut(QKeySequence(Qt::Key_Return));
        QVERIFY(tab.core()->isMaximized());
        tab.core()->slotHandleShortCut(QKeySequence(Qt::Key_Return));
        QVERIFY(!tab.core()->isMaximized());

        // Replacing the cephalogram's tile: the layout becomes the temporary one.
        // (Maximising and restoring rebuild the tiles: the view is looked up again.)
        ceph = tab.view(QStringLiteral("Cephalo_Lateral"));
        QVERIFY(ceph);
        tab.core()->slotViewToBeChanged(ceph);
        QCOMPARE(tab.core()->currentLayoutFileName(), CViewerUICore::kTemporaryLayout);
        // A temporary layout is tied to no modality, so the change clears all the tiles and not
        // only the one that was replaced.
        for (CView* view : tab.core()->viewWidget()->views())
            QVERIFY(view->dedicatedModality().isEmpty());
        QVERIFY(QFileInfo::exists(getCustomLayoutFolder() + QStringLiteral("/User_Temparovlak.lay")));
    }

    // K0002's model photo: a length, an angle, a multi-length, every annotation
    // kind and the patient box, left in the viewer and stored in the tag on
    // leaving the tab, are drawn as soon as the photo is shown again from a
    // fresh load, before any tool is picked.
    void storedOverlaysDrawnOnOpening()
    {
        const QString photo = QStringLiteral("20240618_0001.jpg");
        const QString job = openJob(photo, QStringLiteral("ModelPhoto"), QStringLiteral("K0002"), QStringLiteral("2024-06-18"));
        // In alphabetical order, as drawnOverlayKinds() returns them, with exactly one of each.
        // The patient box appears as the TextInfoOverlay and the line record as the
        // EditableLineOverlay.
        const QStringList expected {"AngleOverlay 1",     "EditableLineOverlay 1", "EllipseOverlay 1",
                                    "FreeDrawOverlay 1",  "MemoOverlay 1",         "MultiLengthOverlay 1",
                                    "RectangleOverlay 1", "SingleLengthOverlay 1", "TextInfoOverlay 1"};
        // Removed before the first session, before the check of the stored tag and before the
        // second session, so that each of the three starts from what the server has.
        QVERIFY(QDir(getImagesFolder()).removeRecursively());
        {
            STab tab(m_standin.baseUrl(), m_token, CViewerUICore::kDefaultLayout);
            tab.selectPatient(QStringLiteral("K0002"));
            tab.plugin.activate();
            QTest::qWait(200); // the hub's notices of the patient change come first
            tab.plugin.doJob(SJobItem(QStringLiteral("Viewer"), QStringLiteral("open_recordset_item"), job));
            QTRY_COMPARE(tab.shown(tab.core()->viewWidget()->views().value(0)), photo);
            auto* view = qobject_cast<CView2D*>(tab.core()->viewWidget()->views().value(0));
            QVERIFY(view);
            using namespace viewdeck;
            // The tag's patient box, moved and given a text, and one overlay of every other kind.
            QVector<SOverlayInfo> records = view->getOverlays(photo);
            // A single overlay at the start means that nothing but the patient box comes from the
            // tag. The eight records added below can therefore be counted exactly.
            QCOMPARE(records.size(), 1);
            QCOMPARE(records.first().type, OverlayTextInfo);
            records.first().points = {{10, 10}};
            records.first().texts = {QStringLiteral("Min-jun Kim")};
            // The texts fit the points at 0.2 mm per pixel: the length of 100 pixels is 20.0 mm,
            // and the two parts of the multi-length, 70.7 pixels each, are 14.1 mm each and 28.3
            // mm together. The legs of the angle go down to the left and to the right at 45
            // degrees, which makes 90.0.
            records +=
                {overlayRecord(OverlaySingleLength, {{100, 100}, {200, 100}}, {"20.0mm"}, {{150, 90}}),
                  overlayRecord(OverlayAngle, {{100, 200}, {150, 150}, {200, 200}}, {"90.0"}, {{150, 140}}),
                  overlayRecord(OverlayMultiLength, {{300, 100}, {350, 150}, {400, 100}}, {"14.1mm", "14.1mm", "28.3mm"},
                                {{320, 120}, {380, 120}, {400, 90}}),
                  overlayRecord(OverlayEllipse, {{500, 300}, {30, 20}}),
                  overlayRecord(OverlayMemo, {{80, 400}}, {"Check"}, {{120, 420}}),
                  overlayRecord(OverlayRectangle, {{250, 300}, {320, 360}}),
                  overlayRecord(OverlayLine, {{400, 400}, {500, 450}}),
                  overlayRecord(OverlayFreeDraw, {{50, 50}, {60, 70}, {80, 60}})};
            view->setOverlays(records, photo);
            // The patient box and the eight new records.
            QCOMPARE(view->getOverlays(photo).size(), 9);
            QTRY_COMPARE(drawnOverlayKinds(tab.core()->viewWidget()), expected);
            tab.plugin.deactivate();
        }
        // Stored on the server: the tag as a fresh read gives it.
        QVERIFY(QDir(getImagesFolder()).removeRecursively());
        {
            // A hub without a viewer reads the tag, so the result can't come from anything the
            // viewer still has in memory.
            CHubFixture hub(m_standin.baseUrl(), m_token);
            hub.recordsets()->setChartNo(QStringLiteral("K0002"));
            QCOMPARE(hub.recordsets()->loadRecordsetsFromServer(), 0);
            const SRecordsetKey key(QDate(2024, 6, 18), 1);
            QCOMPARE(hub.recordsets()->loadRecordsetImagesFromServer(key), 0);
            CRecordsetImage image = hub.recordsets()->getRecordsetImageByFileName(key, photo);
            const QSharedPointer<CTagInfo> tag = image.getKVATag(key, true);
            QVERIFY(tag);
            const CTagAnnotations* stored = tag->getAnnotations();
            QCOMPARE(stored->getLengths().size(), 1);
            QCOMPARE(stored->getAngles().size(), 1);
            QCOMPARE(stored->getMultiLengths().size(), 1);
            QCOMPARE(stored->getEllipses().size(), 1);
            QCOMPARE(stored->getMemos().size(), 1);
            QCOMPARE(stored->getRectangles().size(), 1);
            QCOMPARE(stored->getLines().size(), 1);
            QCOMPARE(stored->getFreeDraws().size(), 1);
            QCOMPARE(stored->getPatientInfo().getText(), QStringLiteral("Min-jun Kim"));
        }
        // A new start: the photo loaded afresh from the server.
        QVERIFY(QDir(getImagesFolder()).removeRecursively());
        STab tab(m_standin.baseUrl(), m_token, CViewerUICore::kDefaultLayout);
        tab.selectPatient(QStringLiteral("K0002"));
        tab.plugin.activate();
        QTest::qWait(200);
        tab.plugin.doJob(SJobItem(QStringLiteral("Viewer"), QStringLiteral("open_recordset_item"), job));
        // Downloaded afresh: on a loaded machine that takes longer than the default wait.
        QTRY_COMPARE_WITH_TIMEOUT(tab.shown(tab.core()->viewWidget()->views().value(0)), photo, 30000);
        // No tool of the tool bar has been touched in this session, so the overlays must have been
        // drawn by the loading alone.
        QTRY_COMPARE_WITH_TIMEOUT(drawnOverlayKinds(tab.core()->viewWidget()), expected, 30000);
    }

    // A length drawn on a photo that has no tag yet: the tag the viewer makes
    // and sends holds the length, and no patient box, simulation part or turn
    // that nobody made.
    void firstTagHoldsOnlyTheEdit()
    {
        const QString photo = QStringLiteral("20240820_0001.jpg");
        const QString tagName = QStringLiteral("20240820_0001_rs20240820_1.kavrtag");
        const auto storedTag = [this, &tagName]() {
            QDirIterator it(serverFileFolder(), {tagName}, QDir::Files, QDirIterator::Subdirectories);
            if (!it.hasNext())
                return QByteArray();
            QFile file(it.next());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        QVERIFY2(storedTag().isEmpty(), "the demo has no tag of this photo");
        QVERIFY(QDir(getImagesFolder()).removeRecursively());
        {
            STab tab(m_standin.baseUrl(), m_token, CViewerUICore::kDefaultLayout);
            tab.selectPatient(QStringLiteral("K0001"));
            tab.plugin.activate();
            QTest::qWait(200); // the hub's notices of the patient change come first
            tab.plugin.doJob(SJobItem(QStringLiteral("Viewer"), QStringLiteral("open_recordset_item"),
                                      openJob(photo, QStringLiteral("Photo_PA"), QStringLiteral("K0001"),
                                              QStringLiteral("2024-08-20"))));
            QTRY_COMPARE(tab.shown(tab.core()->viewWidget()->views().value(0)), photo);
            auto* view = qobject_cast<CView2D*>(tab.core()->viewWidget()->views().value(0));
            QVERIFY(view);
            QVector<viewdeck::SOverlayInfo> records = view->getOverlays(photo);
            // The length is added to whatever overlays the view already has for the photo, so the
            // viewer itself decides which of them belong in the new tag.
            records += overlayRecord(viewdeck::OverlaySingleLength, {{100, 100}, {200, 100}}, {"20.0mm"}, {{150, 90}});
            view->setOverlays(records, photo);
            // Leaving the tab makes the viewer create the tag and send it; the stored file is read
            // after the fixture is gone.
            tab.plugin.deactivate();
        }
        const QByteArray tag = storedTag();
        // The space after the name matters: it asks for a Length element with attributes and does
        // not accept a longer element name that begins the same way. This check also proves that
        // the tag isn't empty, without which the search below for unwanted parts would pass on no
        // data at all.
        QVERIFY2(tag.contains("<Length "), tag.constData());
        for (const char* made : {"<PatientInfo", "<Simulation", "Type=\"Rotate\""})
            QVERIFY2(!tag.contains(made), tag.constData());
    }

    // "Create 3D Photo" of the 3D PHOTO item: both photos needed; with a 3D
    // photo in the recordset the user chooses editing or a new one.
    void create3DPhotoEntry()
    {
        STab tab(m_standin.baseUrl(), m_token, CViewerUICore::kSingleLayout);
        tab.selectPatient();
        CModalDriver driver;
        // The visit has a lateral photo but no frontal one yet, so the button leads to a message
        // and opens no dialog.
        driver.expectMessage();
        tab.core()->createImageItem3D()->button()->click();
        QTRY_VERIFY(!driver.pending());
        QCOMPARE(driver.messageTexts(), QStringList {QStringLiteral("Creating a 3D Photo requires PA photo and lateral photo.")});

        // A frontal photo and a 3D photo join the visit.
        const SRecordsetKey key = tab.core()->currentRecordsetKey();
        QCOMPARE(key.createdDate, QDate(2024, 2, 1));
        QImage photo(64, 64, QImage::Format_RGB32);
        photo.fill(Qt::gray);
        const QString path = ktest::environment().root() + QStringLiteral("/front.png");
        QVERIFY(photo.save(path));
        // Both uploads use the same small grey picture, as only the modality in the record decides
        // what the viewer takes it for.
        for (const auto& kind : {qMakePair(1, QStringLiteral("Photo_PA")), qMakePair(1, QStringLiteral("Photo_3D"))}) {
            QString name;
            // The upload comes first, because the server chooses the file name and returns it in
            // "name". The record added to the recordset in the next step is made with that name.
            // Both calls report success with 0.
            QCOMPARE(CFileTransferHelper::uploadImageFileToServer(&tab.hub.client(), QStringLiteral("K0001"), kind.first,
                                                                  QString(), path, &name, QString(), QString()),
                     0);
            QCOMPARE(CRecordsetImage(kind.second, QDateTime::currentDateTime(), name, false, QDateTime(), QString())
                         .addToRecordset(key),
                     0);
        }
        // The new images were added past the hub, so it has to load the list again before the
        // viewer can find them.
        QCOMPARE(tab.hub.recordsets()->loadRecordsetImagesFromServer(key), 0);

        QStringList asked;
        QList<int> modes;
        // Queues the answer to one question: it notes the text and clicks the button with the
        // given label. The label is captured by value, since the function object outlives the
        // argument.
        auto answer = [&](const QString& button) {
            driver.expect([&asked, button](QWidget* widget) {
                auto* box = qobject_cast<CUIFXMessageDialog*>(widget);
                if (!box)
                    return false;
                asked << box->textLabel()->text();
                for (QAbstractButton* b : box->buttonBox()->buttons()) {
                    if (b->text() == button)
                        b->click();
                }
                return true;
            });
        };
        // Queues the handling of one creation dialog: its mode is noted and the dialog rejected,
        // so no 3D photo is made and the next round finds the same recordset.
        auto creationDialog = [&]() {
            driver.expect([&modes](QWidget* widget) {
                auto* dialog = qobject_cast<C3DPhotoCreateDialog*>(widget);
                if (!dialog)
                    return false;
                modes << dialog->mode();
                dialog->reject();
                return true;
            });
        };
        // Only the question is queued here. A creation dialog opened in spite of "Cancel" would
        // add its mode to no list and find no answer prepared.
        answer(QStringLiteral("Cancel"));
        tab.core()->createImageItem3D()->button()->click();
        QTRY_VERIFY(!driver.pending());
        // The two expectations are used in the order in which they were queued: first the
        // question, then the dialog it leads to.
        answer(QStringLiteral("Create New"));
        creationDialog();
        tab.core()->createImageItem3D()->button()->click();
        QTRY_VERIFY(!driver.pending());
        answer(QStringLiteral("Edit"));
        creationDialog();
        tab.core()->createImageItem3D()->button()->click();
        QTRY_VERIFY(!driver.pending());
        const QString question = QStringLiteral("Modify the current data or create a new one?");
        QCOMPARE(asked, (QStringList {question, question, question}));
        // Cancel opened no dialog; the others the new and the editing run.
        QCOMPARE(modes, (QList<int> {1, 2}));
    }
};

// The tests show widgets and menus, so they need a full QApplication. The moc file is included
// after the class because the Q_OBJECT class is defined in this source file and not in a header.
KALVORA_RELOCATED_TEST_MAIN(TestViewerTab, QApplication)
#include "test_viewertab.moc"
