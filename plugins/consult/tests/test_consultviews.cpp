// The Consult tab's views under Xvfb against the stand-in: videos repeating
// through the strip with the log-in refresh after each, 3D photos in 3D views
// with the recordset caption, patient images with their caption and the
// calibration check, maximising by the title, images deleted on the server
// and the layout change dialog.
#include "ccontentlistwidget.h"
#include "ccontentlistwidgetitem.h"
#include "clayoutchangedialog.h"
#include "clayoutlistwidgetitem.h"
#include "consultstandin.h"
#include "consulttabfixture.h"
#include "ccontrolitemrecordset.h"
#include "controller/cviewcontroller3d.h"
#include "controller/cviewtitle.h"
#include "controller/cviewcontrollervideo.h"
#include "crecordsetimagelistwidget.h"
#include "crecordsetimagelistwidgetitem.h"
#include "data/recordset/crecordsetdata.h"
#include "layout/clayout.h"
#include "logcapture.h"
#include "modaldriver.h"
#include "patient/cpatientinfo.h"
#include "programfolders.h"
#include "recordsetcaption.h"
#include "settings/csharingsettingdata.h"
#include "tag/ctagfilemanager.h"
#include "view/cview2d.h"
#include "view/cview3d.h"
#include "view/cviewvideo.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QListWidget>
#include <QProcess>
#include <QTimer>
#include <QtTest>

namespace {

// Must be the number given to slotRecordsetImageListUpdated as well: an update for another chart
// number is ignored.
const QString kChartNo = QStringLiteral("K0001");
const SRecordsetKey kFirstVisit(QDate(2024, 2, 1), 1);

// A clip of ffmpeg's test source; false when it could not be made.
bool makeClip(const QString& path)
{
    // One second at 10 frames each second, so a clip has 10 frames and reaches its end quickly,
    // which the repeat test waits for several times. The -y option overwrites a clip from an
    // earlier run.
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i",
                                            "testsrc=duration=1:size=160x120:rate=10", "-c:v", "libx264", "-pix_fmt",
                                            "yuv420p", path});
    // False also covers an ffmpeg that cannot be started or takes over a minute. The exit code
    // only means something after a normal exit, so that is tested first.
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}

// A zip written by Python's zipfile with the given entries.
bool makeZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries)
{
    // The entries travel as JSON pairs of name and data. JSON text cannot hold raw bytes such as a
    // PNG, so the data is sent in base64 and decoded by the script.
    QJsonArray list;
    for (const auto& entry : entries)
        list.append(QJsonArray {entry.first, QString::fromLatin1(entry.second.toBase64())});
    const QString script = QStringLiteral("import base64, json, sys, zipfile\n"
                                          "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                          "    for name, data in json.loads(sys.stdin.read()):\n"
                                          "        z.writestr(name, base64.b64decode(data))\n");
    QProcess python;
    // With -c, Python puts "-c" itself into sys.argv[0], so the path arrives as sys.argv[1].
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, path});
    python.write(QJsonDocument(list).toJson(QJsonDocument::Compact));
    // The script reads its input up to the end. Without closing the channel it would go on waiting
    // until the timeout.
    python.closeWriteChannel();
    return python.waitForFinished(30000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}

// A small plain picture, encoded in memory, that serves as the texture of the 3D photo.
QByteArray pngBytes()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Rewrites the horizontal pixel spacing of an imaging-family tag file's calibration.
bool setTagSpacing(const QString& path, double spacing)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    // Reading leaves the file position at the end, which is why the seek back to 0 is needed
    // before writing.
    QByteArray bytes = file.readAll();
    const QByteArray marker("[Calibration]");
    const int at = bytes.indexOf(marker);
    // A file without the marker is left untouched and reported as a failure.
    if (at < 0)
        return false;
    // The eight bytes of the double as they lie in memory, without any conversion.
    QByteArray value(reinterpret_cast<const char*>(&spacing), sizeof spacing);
    // The value starts 4 bytes after the 13 characters of the marker, so with the marker at 100 it
    // fills bytes 117 to 124. Eight bytes replace eight, so the rest of the file keeps its place
    // and the rewrite covers the old content exactly.
    bytes.replace(at + marker.size() + 4, int(sizeof spacing), value);
    file.seek(0);
    return file.write(bytes) == bytes.size();
}

// Name and file belong together: "Clip A" is played from "Clip A.mp4" in the consult folder. The
// type is set afterwards because it decides that a video view is used.
SConsultContent video(const QString& name)
{
    SConsultContent c = content(3, name + QStringLiteral(".mp4"), name);
    c.nContentType = SConsultContent::eVideo;
    return c;
}

QStringList namesOf(const QVector<SConsultContent>& list)
{
    QStringList names;
    for (const SConsultContent& c : list)
        names << c.strContentName;
    return names;
}

// Reads the content that the view carries as a dynamic property. It changes with every clip, which
// makes it the way to follow the playback.
QString contentName(viewdeck::CView* view) { return view->property("content").value<SConsultContent>().strContentName; }

} // namespace

class TestConsultViews : public QObject
{
    Q_OBJECT
    CConsultStandin m_standin;

    // Fills the hub only. A tab shows the patient after slotPatientChanged, which some tests leave
    // out because they just need the hub's data.
    void loadDemoPatient()
    {
        CHubFixture* hub = m_standin.hub();
        CPatientInfo patient;
        patient.setChartNo(kChartNo);
        hub->patients()->setPatientInfo(patient);
        hub->recordsets()->setChartNo(kChartNo);
        hub->recordsets()->loadRecordsetsFromServer();
    }
    void dropDemoPatient()
    {
        m_standin.hub()->patients()->clear();
        m_standin.hub()->recordsets()->clear();
    }
    // Finds an item by its exact file name, or gives null. The strip owns the item, so the pointer
    // is good only while the strip keeps its items; look it up after refreshing, not before.
    CRecordsetImageListWidgetItem* stripItem(STab& tab, const QString& fileName)
    {
        CRecordsetImageListWidget* strip = tab.core()->imageStrip();
        for (int i = 0; i < strip->count(); ++i) {
            auto* item = dynamic_cast<CRecordsetImageListWidgetItem*>(strip->item(i));
            if (item && item->getRecordsetImage().getFileName() == fileName)
                return item;
        }
        return nullptr;
    }

private slots:
    // A failure here makes Qt Test skip the remaining tests, so they never run without a server.
    void initTestCase() { QVERIFY2(m_standin.start(), qPrintable(m_standin.errorText())); }

    // Every visit chosen from the drop-down and each of its images shown by a
    // double click in the strip: nothing is stored on the server; images
    // without a tag there get none.
    void lookingAtPatientImagesStoresNothing()
    {
        // Without local tag files every image has to be opened as if for the first time, the case
        // in which a tag might be created and sent. A folder that does not exist counts as
        // removed.
        QVERIFY(QDir(CTagFileManager::getTagFolder()).removeRecursively());
        loadDemoPatient();
        {
            // The tab lives in a block of its own so that it is destroyed before the stored
            // requests are read. Anything stored while closing is caught too.
            STab tab;
            tab.core()->slotPatientChanged(kChartNo);
            m_standin.mark();
            auto* recordsets = tab.page->findChild<QComboBox*>(QStringLiteral("cmbControlRecordset"));
            // At least two visits are needed, or choosing from the list would never change the
            // recordset.
            QVERIFY(recordsets && recordsets->count() >= 2);
            CRecordsetImageListWidget* strip = tab.core()->imageStrip();
            int shown = 0;
            for (int row = 0; row < recordsets->count(); ++row) {
                recordsets->showPopup();
                QAbstractItemView* list = recordsets->view();
                QTRY_VERIFY(list->isVisible());
                const QModelIndex index = list->model()->index(row, recordsets->modelColumn());
                // Item views take mouse events in their viewport, and visualRect uses its
                // coordinates. The click goes through the real pop-up, so the same signals run as
                // for a user.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
                QTRY_VERIFY(!list->isVisible());
                QCOMPARE(recordsets->currentIndex(), row);
                // The count is read again for every visit, since choosing one refills the strip.
                for (int i = 0; i < strip->count(); ++i) {
                    // Every image goes into the same first view, so each one also replaces the
                    // image before it.
                    tab.selectFirstView();
                    const QPoint at = strip->visualItemRect(strip->item(i)).center();
                    QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, at);
                    QTest::mouseDClick(strip->viewport(), Qt::LeftButton, {}, at);
                    // Lets the event loop run for a moment, so that work put off by the opening
                    // can still send its requests.
                    QTest::qWait(50);
                    ++shown;
                }
            }
            // Guards against an empty pass: with no images in the strip nothing would be stored
            // either.
            QVERIFY(shown >= 4);
        }
        const QStringList storing = m_standin.storing();
        // The requests found are joined into the failure message, so a failing run names what was
        // stored.
        QVERIFY2(storing.isEmpty(), qPrintable(storing.join(QLatin1String("; "))));
        dropDemoPatient();
    }

    void videosRepeatThroughTheStrip()
    {
        const QString folder = getConsultFolder();
        QVERIFY(QDir().mkpath(folder));
        // Real files are needed because the player has to reach their ends; the repeat is driven
        // by that.
        for (const char* name : {"Clip A", "Clip B", "Clip C"})
            QVERIFY(makeClip(folder + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".mp4")));
        STab tab;
        CContentListWidget* strip = tab.core()->contentStrip();
        // Starts from an empty strip, as the order of its items decides the order of the playback.
        strip->clear();
        new CContentListWidgetItem(video(QStringLiteral("Clip A")), strip, false);
        // A picture between two videos shows that the repeat list leaves out everything that is
        // not a video.
        new CContentListWidgetItem(content(3, QStringLiteral("Metal_bracket.jpg"), QStringLiteral("Metal bracket")),
                                   strip, false);
        new CContentListWidgetItem(video(QStringLiteral("Clip B")), strip, false);
        new CContentListWidgetItem(video(QStringLiteral("Clip C")), strip, false);

        // The selected 2D view becomes a video view playing the list of the strip's videos.
        QVERIFY(qobject_cast<viewdeck::CView2D*>(tab.selectFirstView()));
        m_standin.mark();
        tab.core()->slotContentDoubleClicked(strip->item(0));
        // Opening a content also tells the server that it was used.
        QVERIFY(m_standin.requests().contains(QStringLiteral("PUT /api/v1/consultds/contentsbyidforlastaccess")));
        // The 2D view was exchanged for a video view, so a pointer from before the opening must
        // not be used; the selected view is fetched again.
        auto* view = qobject_cast<viewdeck::CViewVideo*>(tab.core()->viewWidget()->selectedView());
        QVERIFY(view);
        // The whole list is stored in the view at the opening. Later steps go by this copy, which
        // is why the test can change it below without touching the strip.
        QCOMPARE(namesOf(view->property("repeat_all_list").value<QVector<SConsultContent>>()),
                 QStringList({"Clip A", "Clip B", "Clip C"}));
        QCOMPARE(contentName(view), QStringLiteral("Clip A"));
        auto* controller = qobject_cast<viewdeck::CViewControllerVideo*>(view->layoutTile()->controller());
        QCOMPARE(controller->videoFile(), folder + QStringLiteral("/Clip A.mp4"));

        // Repeat-all goes through the list in strip order and starts again; each end refreshes the log-in.
        controller->setRepeatAllEnabled(true);
        QVERIFY(view->property("repeat_all").toBool());
        // Emptied so that the counts below begin with the first end of a clip.
        tab.jobs.actions.clear();
        // Clip A is already playing, so the first change is to Clip B, and the last one shows the
        // list starting over.
        for (const char* next : {"Clip B", "Clip C", "Clip A"}) {
            // A clip lasts a second; the long limit only allows for a slow start of the player.
            QTRY_COMPARE_WITH_TIMEOUT(contentName(view), QLatin1String(next), 30000);
            QCOMPARE(controller->videoFile(), folder + QLatin1Char('/') + QLatin1String(next) + QStringLiteral(".mp4"));
        }
        // Each end adds four entries, clear, add, execute and clear, so three ends give at least
        // 12. More are possible, as the playback goes on meanwhile.
        QVERIFY(tab.jobs.names().size() >= 12);
        QCOMPARE(tab.jobs.names().mid(0, 4), QStringList({"clear", "add:PluginManager:refresh_auth", "execute", "clear"}));

        // A video no longer listed plays itself again.
        view->setProperty("repeat_all_list", QVariant::fromValue(QVector<SConsultContent> {video("Clip B")}));
        // The count so far, taken because clips keep ending while the test runs.
        const int ends = tab.jobs.names().size();
        // Eight more entries are two more ends. After the first the clip has to start again by
        // itself, or the second would never come.
        QTRY_VERIFY_WITH_TIMEOUT(tab.jobs.names().size() >= ends + 8, 30000);
        // Clip A is playing but the list now holds only Clip B. The view must stay with its own
        // clip and not jump to the listed one.
        QCOMPARE(contentName(view), QStringLiteral("Clip A"));
        QCOMPARE(controller->videoFile(), folder + QStringLiteral("/Clip A.mp4"));
        // Without repeat-all an end only refreshes the log-in.
        controller->setRepeatAllEnabled(false);
        QVERIFY(!view->property("repeat_all").toBool());
    }

    void photo3DInA3DView()
    {
        loadDemoPatient();
        const QString images = getImagesFolder();
        QVERIFY(QDir().mkpath(images));
        // The smallest textured mesh, a single triangle. In "1/1 2/2 3/3" the numbers are vertex
        // and texture coordinate, counted from 1.
        const QByteArray obj("v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nf 1/1 2/2 3/3\n");
        QVERIFY(makeZip(images + QStringLiteral("/face.3dp"),
                        {{"mesh.obj", obj}, {"mesh.mtl", "newmtl skin\n"}, {"skin.png", pngBytes()}}));
        // A valid zip without a mesh, so the opening fails over its content and not over a damaged
        // archive.
        QVERIFY(makeZip(images + QStringLiteral("/broken.3dp"), {{"readme.txt", "no mesh"}}));
        STab tab;
        CRecordsetImageListWidget* strip = tab.core()->imageStrip();
        // Made by hand with a file name that no recordset of the patient contains, which is what
        // the caption check below depends on.
        auto* face = new CRecordsetImageListWidgetItem(
            CRecordsetImage(QStringLiteral("Photo_3D"), QDateTime(), QStringLiteral("face.3dp"), false, QDateTime(),
                            QString()));
        auto* broken = new CRecordsetImageListWidgetItem(
            CRecordsetImage(QStringLiteral("Photo_3D"), QDateTime(), QStringLiteral("broken.3dp"), false, QDateTime(),
                            QString()));
        // addItem hands the items over to the strip, which deletes them.
        strip->addItem(face);
        strip->addItem(broken);
        QVERIFY(tab.selectFirstView());
        tab.core()->slotRecordsetImageDoubleClicked(face);
        // As with a video, the selected 2D view is exchanged for one of the fitting type and has
        // to be fetched again.
        auto* view = qobject_cast<viewdeck::CView3D*>(tab.core()->viewWidget()->selectedView());
        QVERIFY(view);
        auto* controller = qobject_cast<viewdeck::CViewController3D*>(view->layoutTile()->controller());
        // The extracted files take the archive's name and not their own: mesh.obj from face.3dp
        // becomes face.obj, and skin.png becomes face.png. Archives with equal inner names
        // therefore do not overwrite one another.
        QCOMPARE(controller->meshFile(), images + QStringLiteral("/face.obj"));
        QCOMPARE(controller->textureFile(), images + QStringLiteral("/face.png"));
        // No recordset holds the file: the caption is cleared and hidden.
        QVERIFY(!view->getInfoTextVisible(viewdeck::CView::InfoTopRight));
        // The text is checked besides the visibility, since an old caption that is only hidden
        // could come back when the captions are switched on.
        QCOMPARE(view->getInfoText(viewdeck::CView::InfoTopRight), QString());
        // The 3D view is used again; an archive without mesh leaves it as it was.
        CLogCapture log({QStringLiteral("Consult")});
        tab.core()->slotRecordsetImageDoubleClicked(broken);
        // The same object as before: a view that is already 3D is not exchanged again.
        QCOMPARE(tab.core()->viewWidget()->selectedView(), view);
        // The failed archive must not clear the mesh that is shown, so the controller still names
        // the first one.
        QCOMPARE(controller->meshFile(), images + QStringLiteral("/face.obj"));
        QVERIFY(log.contains(QStringLiteral("Failed to unzip 3dp file: ") + images + QStringLiteral("/broken.3dp")));
        dropDemoPatient();
    }

    void recordsetCaptionByFileName()
    {
        loadDemoPatient();
        CRecordsetData* data = m_standin.hub()->recordsets();
        // The caption is found by searching the recordsets for the file name, so their images have
        // to be loaded first. No patient is selected in the tab here.
        for (const CRecordset& r : data->getRecordsets())
            data->loadRecordsetImagesFromServer(r.getRecordsetKey());
        STab tab;
        viewdeck::CView* view = tab.selectFirstView();
        QVERIFY(view);
        setViewRecordsetInfoByFileName(nullptr, QStringLiteral("20240201_0001.dcm")); // nothing to do
        struct SCase { QString fileName; bool shown = false; };
        // The first case puts a caption into the view, so the two after it also show that an old
        // caption is removed. The second differs only in the case of its ending, as names are
        // compared exactly.
        for (const SCase& c : {SCase {QStringLiteral("20240201_0001.dcm"), true},
                               SCase {QStringLiteral("20240201_0001.DCM"), false},
                               SCase {QStringLiteral("nowhere.jpg"), false}}) {
            setViewRecordsetInfoByFileName(view, c.fileName);
            QCOMPARE(view->getInfoTextVisible(viewdeck::CView::InfoTopRight), c.shown);
            // The expected text comes from the recordset itself, so the test does not depend on
            // how a visit is written out.
            QCOMPARE(view->getInfoText(viewdeck::CView::InfoTopRight),
                     c.shown ? data->getRecordset(kFirstVisit).toString(1) : QString());
        }
        dropDemoPatient();
    }

    void patientImagesInTheViews()
    {
        loadDemoPatient();
        STab tab;
        tab.core()->slotPatientChanged(kChartNo);
        QVERIFY(tab.core()->recordsetItem()->selectRecordset(m_standin.hub()->recordsets()->getRecordset(kFirstVisit)));
        tab.core()->refreshViews();
        // Looked up after refreshViews, when the strip holds the images of the selected visit.
        CRecordsetImageListWidgetItem* radiograph = stripItem(tab, QStringLiteral("20240201_0001.dcm"));
        CRecordsetImageListWidgetItem* photo = stripItem(tab, QStringLiteral("20240201_0002.jpg"));
        QVERIFY(radiograph && photo);

        // Zoom checked: a newly filled view zooms at once.
        tab.core()->toolBar()->getFirstToolBar()->findAction(CConsultToolBar::eZoom)->trigger();
        viewdeck::CView* first = tab.selectFirstView();
        tab.core()->slotRecordsetImageDoubleClicked(radiograph);
        auto* view = qobject_cast<viewdeck::CView2D*>(tab.core()->viewWidget()->selectedView());
        // An image that fits a 2D view keeps the view, so pointers to it stay good, unlike with
        // videos and 3D photos.
        QCOMPARE(view, first);
        QCOMPARE(view->property("recordsetimage").value<CRecordsetImage>().getFileName(),
                 QStringLiteral("20240201_0001.dcm"));
        // The tool was checked before the image came, so the view has to take it over while being
        // filled.
        QVERIFY(controllerOf(view)->zoomingEnabled());
        QCOMPARE(view->getInfoText(viewdeck::CView::InfoTopRight),
                 m_standin.hub()->recordsets()->getRecordset(kFirstVisit).toString(1));
        // The demo radiograph's tag has the header's spacing: no warning.
        QVERIFY(!view->getInfoTextVisible(viewdeck::CView::InfoTopCenter));
        // A value above zero means that the view really has a calibration; without one the missing
        // warning would say nothing.
        QVERIFY(view->calValue() > 0);
        // Another spacing in the tag than in the header: the view says so.
        QVERIFY(setTagSpacing(CTagFileManager::getTagFolder() + QLatin1Char('/')
                                  + CRecordsetImage::getX9TagFileName(QStringLiteral("20240201_0001.dcm")),
                              0.5));
        // Opening the image again reads the changed tag, as the comparison with the header is made
        // during the opening.
        tab.core()->slotRecordsetImageDoubleClicked(radiograph);
        QVERIFY(view->getInfoTextVisible(viewdeck::CView::InfoTopCenter));
        QCOMPARE(view->getInfoText(viewdeck::CView::InfoTopCenter),
                 QStringLiteral("The current calibration and DICOM header do not match."));

        // A content beside it; the photo in a third view.
        viewdeck::CView* second = tab.core()->viewWidget()->views().at(1);
        STab::select(second);
        QVERIFY(tab.core()->openContent(content(2, QStringLiteral("Metal_bracket.jpg"), QStringLiteral("Metal bracket"))));
        // Three views now hold a radiograph, a content and a photo, so the update below can be
        // seen to empty just one of them.
        viewdeck::CView* third = tab.core()->viewWidget()->views().at(2);
        STab::select(third);
        tab.core()->slotRecordsetImageDoubleClicked(photo);
        QVERIFY(!third->getInfoTextVisible(viewdeck::CView::InfoTopCenter));

        // The photo deleted on the server: its view is emptied at the next update, the others stay.
        QCOMPARE(m_standin.hub()->recordsets()->removeImageFromRecordsetByFileNameOnServer(
                     kFirstVisit, QStringLiteral("20240201_0002.jpg")),
                 0);
        // Called by hand to stand for the hub's signal. The deletion alone does not touch the
        // views; they are compared with the recordset at this point.
        tab.core()->slotRecordsetImageListUpdated(kChartNo, kFirstVisit);
        // An invalid value means that the property is gone, not just empty, so nothing later takes
        // the view for one with a patient image.
        QVERIFY(!third->property("recordsetimage").isValid());
        QVERIFY(qobject_cast<viewdeck::CView2D*>(third)->getImages().isEmpty());
        QCOMPARE(third->title()->text(), QString());
        // Goes through the information positions 0 to 6, so that no text of the deleted photo
        // stays in a corner.
        for (int pos = 0; pos <= 6; ++pos)
            QVERIFY(!third->getInfoTextVisible(static_cast<viewdeck::CView::EInformationPos>(pos)));
        QCOMPARE(view->property("recordsetimage").value<CRecordsetImage>().getFileName(),
                 QStringLiteral("20240201_0001.dcm"));
        // This view has a content and no patient image, so a change in the recordset must not
        // concern it.
        QCOMPARE(contentName(second), QStringLiteral("Metal bracket"));
        QVERIFY(!qobject_cast<viewdeck::CView2D*>(second)->getImages().isEmpty());

        // Another patient's update changes nothing.
        CLogCapture log({QStringLiteral("Consult")});
        // The visit's key is the same and only the chart number differs, so the number alone has
        // to stop the update.
        tab.core()->slotRecordsetImageListUpdated(QStringLiteral("K0002"), kFirstVisit);
        QVERIFY(log.contains(QStringLiteral("Invalid chartNo of ImageListUpdated signal")));
        dropDemoPatient();
    }

    void titleDoubleClickMaximisesAndRestores()
    {
        STab tab;
        viewdeck::CWidget* widget = tab.core()->viewWidget();
        viewdeck::CView* view = widget->views().at(1);
        // Kept to compare with after the restore, which has to bring back exactly this size.
        const QSizeF tile = view->size();
        CLogCapture log({QStringLiteral("Consult")});
        // The first event differs from the double click only in its first value and the second
        // only in its second one, so each shows that one condition alone is not enough.
        const viewdeck::SMouseEventData press {2, 1, 5, 5, 0};
        const viewdeck::SMouseEventData right {4, 2, 5, 5, 0};
        const viewdeck::SMouseEventData twice {4, 1, 5, 5, 0};
        emit widget->signalMouseEventOnTitle(view, press);
        emit widget->signalMouseEventOnTitle(view, right);
        QVERIFY(!tab.core()->isViewMaximized());
        emit widget->signalMouseEventOnTitle(view, twice);
        QVERIFY(tab.core()->isViewMaximized());
        // Half as wide again is enough to tell a maximised view from its tile; the exact width
        // depends on the borders.
        QTRY_VERIFY(view->size().width() > tile.width() * 1.5);
        // Only the view that is maximised is fitted to its new size, so the log has one line.
        QCOMPARE(log.lines().filter(QStringLiteral("fit to page")).size(), 1);
        emit widget->signalMouseEventOnTitle(view, twice);
        QVERIFY(!tab.core()->isViewMaximized());
        QTRY_COMPARE(view->size(), tile);
        // After the restore every view of the layout is fitted again. The first line is still in
        // the log, so four views give 1 + 4 = 5.
        QCOMPARE(log.lines().filter(QStringLiteral("fit to page")).size(), 1 + widget->views().size());
    }

    void changeLayoutThroughTheDialog()
    {
        STab tab;
        // The layout a new tab starts with. The test has to end on another one, or the change
        // could not be seen.
        QCOMPARE(tab.core()->currentLayoutFileName(), QStringLiteral("CST_Frame2x2.lay"));
        CModalDriver driver;
        // Cancelled: nothing changes.
        driver.expect([](QWidget* widget) {
            auto* dialog = qobject_cast<CLayoutChangeDialog*>(widget);
            if (!dialog)
                return false;
            // Queued, so that the dialog is closed from the event loop after this handler has
            // returned.
            QTimer::singleShot(0, dialog, &QDialog::reject);
            return true;
        });
        tab.core()->slotChangeLayout();
        // Shows that the dialog did come up; otherwise an unchanged layout would prove nothing
        // about cancelling.
        QVERIFY(!driver.pending());
        QCOMPARE(tab.core()->currentLayoutFileName(), QStringLiteral("CST_Frame2x2.lay"));
        QStringList offered;
        // The list is captured by reference and read after slotChangeLayout has returned, by which
        // time the handler has filled it.
        driver.expect([&offered](QWidget* widget) {
            auto* dialog = qobject_cast<CLayoutChangeDialog*>(widget);
            if (!dialog)
                return false;
            QListWidget* list = dialog->layoutList();
            for (int row = 0; row < list->count(); ++row) {
                auto* tile = dynamic_cast<CLayoutListWidgetItem*>(list->item(row));
                // An item of an unexpected type is noted as an empty name, so it shows up in the
                // failure message below.
                offered << (tile ? tile->getFileName() : QString());
                if (tile && tile->getFileName() == QLatin1String("CST_Frame2x1.lay"))
                    list->setCurrentRow(row);
            }
            // The row is chosen before the accept is queued, because the dialog takes the current
            // row when it is accepted.
            QTimer::singleShot(0, dialog, &CLayoutChangeDialog::slotAccept);
            return true;
        });
        tab.core()->slotChangeLayout();
        QVERIFY(!driver.pending());
        QVERIFY2(offered.size() >= 2, qPrintable(offered.join(QLatin1Char('|'))));
        QCOMPARE(tab.core()->currentLayoutFileName(), QStringLiteral("CST_Frame2x1.lay"));
        // The file name alone could change without the views, so their number is checked as well:
        // two for 2x1.
        QCOMPARE(tab.core()->viewWidget()->views().size(), 2);
    }
};

KALVORA_RELOCATED_TEST_MAIN(TestConsultViews, QApplication)
#include "test_consultviews.moc"
