// 3D photos in the viewer tab on the demo clinic's 3D photo visit (K0002,
// 2025-09-16) of the imaging server stand-in: a stored "Photo_3D" dragged from
// the thumbnails onto a tile, and the reference-line mode over a 3D view,
// which holds the face still and hides its camera buttons until Exit.

#include "ccontrolitemrecordset.h"
#include "cimagingserverstandin.h"
#include "clightbox.h"
#include "controller/cviewcontroller3d.h"
#include "creferencetooldialog.h"
#include "crecordsetimagelistwidget.h"
#include "crecordsetimagelistwidgetitem.h"
#include "ctestenvironment.h"
#include "cuifxtoolbarex.h"
#include "cviewanalysistoolbar.h"
#include "cvieweruicore.h"
#include "folders/appfolders.h"
#include "layout/clayout.h"
#include "layout/tile.h"
#include "patient/cpatientinfo.h"
#include "patienttabfixture.h"
#include "photo3dpackage.h"
#include "photo3dstore.h"
#include "view/cview3d.h"
#include "widget/cwidget.h"

#include <QComboBox>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace kalvora;

namespace {

const QString kChartNo = QStringLiteral("K0002");
const QDate kVisit(2025, 9, 16);
const QColor kSkin(30, 180, 60);

bool near(const QColor& a, const QColor& b)
{
    return qAbs(a.red() - b.red()) <= 12 && qAbs(a.green() - b.green()) <= 12 && qAbs(a.blue() - b.blue()) <= 12;
}

// The face library's export in the Images folder, as the creation dialog
// leaves it: a square facing +z, skin-coloured.
bool writeExportedMesh()
{
    const QString folder = getImagesFolder();
    if (!QDir().mkpath(folder))
        return false;
    const QStringList names = photo3d::packageEntryNames();
    QFile obj(folder + QLatin1Char('/') + names.at(0));
    QFile mtl(folder + QLatin1Char('/') + names.at(1));
    if (!obj.open(QIODevice::WriteOnly) || !mtl.open(QIODevice::WriteOnly))
        return false;
    obj.write("mtllib photo3d.mtl\nv -50 -50 0\nv 50 -50 0\nv 50 50 0\nv -50 50 0\n"
              "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nusemtl skin\nf 1/1 2/2 3/3\nf 1/1 3/3 4/4\n");
    mtl.write("newmtl skin\nmap_Kd photo3d1.png\n");
    QImage texture(16, 16, QImage::Format_RGB32);
    texture.fill(kSkin);
    return texture.save(folder + QLatin1Char('/') + names.at(2), "PNG");
}

// The hub on the stand-in and the viewer plug-in with its tab page shown.
struct STab
{
    CHubFixture hub;
    CJobRecorder jobs;
    CLightbox plugin;
    QScopedPointer<QWidget> page;

    STab(const QString& url, const QString& token)
        : hub(url, token)
    {
        // One free tile: the drop and the pointer drags have a single target.
        hub.settings()->getSharingSettingData()->getEnvironment()->setDefaultLayoutViewer(CViewerUICore::kSingleLayout);
        plugin.setJobManager(&jobs);
        plugin.initialize();
        page.reset(plugin.getTabPage());
        page->resize(1200, 700);
        page->show();
    }
    ~STab()
    {
        plugin.uninitialize();
        page.reset();
    }
    CViewerUICore* core() const { return plugin.getUICore(); }
    viewdeck::CWidget* host() const { return core()->viewWidget(); }
    QWindow* window() const { return page->windowHandle(); }

    void loadPatient()
    {
        CPatientInfo patient;
        patient.setChartNo(kChartNo);
        hub.patients()->setPatientInfo(patient);
        hub.recordsets()->setChartNo(kChartNo);
        hub.recordsets()->loadRecordsetsFromServer();
        for (const CRecordset& r : hub.recordsets()->getRecordsets())
            hub.recordsets()->loadRecordsetImagesFromServer(r.getRecordsetKey());
    }
    CRecordset visit()
    {
        for (const CRecordset& r : hub.recordsets()->getRecordsets()) {
            if (r.getRecordsetKey().createdDate == kVisit)
                return r;
        }
        return CRecordset();
    }
    // The 3D photo stored into the visit the way the creation dialog's Save does.
    QString storePhoto3D()
    {
        CRecordset recordset = visit();
        QString stored;
        if (!writeExportedMesh() || photo3d::savePackage(recordset, 0, &stored) != 0)
            return QString();
        hub.recordsets()->loadRecordsetImagesFromServer(recordset.getRecordsetKey());
        return stored;
    }
    // As the user does it: the patient chosen elsewhere, the tab shown, the
    // visit picked in the recordset box; true once its thumbnails are shown.
    bool openVisit(const QString& photo)
    {
        loadPatient();
        plugin.activate();
        auto* combo = page->findChild<QComboBox*>(QStringLiteral("cmbControlRecordset"));
        if (!combo || !QTest::qWaitFor([combo] { return combo->count() > 0; }))
            return false;
        for (int i = 0; i < combo->count(); ++i) {
            if (combo->itemData(i).value<CRecordset>().getRecordsetKey().createdDate == kVisit)
                combo->setCurrentIndex(i);
        }
        return QTest::qWaitFor([this, photo] {
            const auto t = thumbnail(photo);
            return t.first && t.first->viewport()->rect().contains(t.first->visualItemRect(t.second))
                   && QApplication::widgetAt(page->mapToGlobal(itemPoint(t))) == t.first->viewport();
        });
    }
    // The thumbnail of a file name and its list.
    QPair<CRecordsetImageListWidget*, QListWidgetItem*> thumbnail(const QString& fileName) const
    {
        for (auto* list : core()->recordsetItem()->findChildren<CRecordsetImageListWidget*>()) {
            for (int i = 0; i < list->count(); ++i) {
                auto* item = dynamic_cast<CRecordsetImageListWidgetItem*>(list->item(i));
                if (item && item->getRecordsetImage().getFileName() == fileName)
                    return {list, item};
            }
        }
        return {nullptr, nullptr};
    }
    // A point of the list's item, or of the host, in the page window.
    QPoint inWindow(QWidget* widget, QPoint at) const { return widget->mapTo(page.data(), at); }
    QPoint itemPoint(const QPair<CRecordsetImageListWidget*, QListWidgetItem*>& t) const
    {
        return inWindow(t.first->viewport(), t.first->visualItemRect(t.second).center());
    }

    viewdeck::CView3D* view3D() const { return qobject_cast<viewdeck::CView3D*>(host()->views().value(0)); }
    viewdeck::CViewController3D* controller3D() const
    {
        viewdeck::CView3D* view = view3D();
        return view ? qobject_cast<viewdeck::CViewController3D*>(view->layoutTile()->controller()) : nullptr;
    }
    // By object name along the scene's item tree (tile scenes are no QObject children).
    QQuickItem* sceneItem(const QString& name) const
    {
        QList<QQuickItem*> pending {host()->rootObject()};
        while (!pending.isEmpty()) {
            QQuickItem* next = pending.takeFirst();
            if (!next)
                continue;
            if (next->objectName() == name)
                return next;
            pending << next->childItems();
        }
        return nullptr;
    }
    // Skin-coloured pixels on the row through the host's centre: the face's width on screen.
    int faceWidth() const
    {
        const QImage frame = host()->grabFramebuffer();
        int count = 0;
        for (int x = 0; x < frame.width(); ++x)
            count += near(frame.pixelColor(x, frame.height() / 2), kSkin) ? 1 : 0;
        return count;
    }
    // Pixels of the camera buttons' place that differ from the background beside the face.
    int buttonPixels() const
    {
        QQuickItem* bar = sceneItem(QStringLiteral("cameraControlToolbar"));
        if (!bar)
            return -1;
        const QImage frame = host()->grabFramebuffer();
        const QColor background = frame.pixelColor(20, frame.height() / 2);
        const QRect place = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height())).toRect() & frame.rect();
        int count = 0;
        for (int y = place.top(); y <= place.bottom(); ++y) {
            for (int x = place.left(); x <= place.right(); ++x)
                count += near(frame.pixelColor(x, y), background) ? 0 : 1;
        }
        return count;
    }
    // A left-button drag across the face, as the pointer does it.
    void dragAcrossFace()
    {
        const QPoint start = inWindow(host(), host()->rect().center());
        QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, start);
        for (int step = 1; step <= 12; ++step)
            QTest::mouseMove(window(), start + QPoint(10 * step, 0));
        QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, start + QPoint(120, 0));
    }
    double faceTurn() const
    {
        QQuickItem* meshView = sceneItem(QStringLiteral("meshView"));
        QObject* scene = meshView ? meshView->property("scene").value<QObject*>() : nullptr;
        return scene ? scene->property("rotateY").toDouble() : -1;
    }
};

QToolButton* toolButton(CUIFXToolBarContainer* container, int id)
{
    for (auto* bar : container->findChildren<CUIFXToolBarEx*>()) {
        if (QAction* action = bar->findAction(id))
            return qobject_cast<QToolButton*>(bar->widgetForAction(action));
    }
    return nullptr;
}

} // namespace

class TestViewer3D : public QObject
{
    Q_OBJECT
    ktest::CImagingServerStandin m_standin;
    QString m_token;
    QString m_photo;

private slots:
    void initTestCase()
    {
        QVERIFY2(m_standin.start(ktest::environment().root() + QStringLiteral("/server")),
                 qPrintable(m_standin.errorText()));
        m_token = m_standin.requestClientToken();
        QVERIFY(!m_token.isEmpty());
        STab tab(m_standin.baseUrl(), m_token);
        tab.loadPatient();
        QVERIFY(tab.visit().getRecordsetKey().isValid());
        m_photo = tab.storePhoto3D();
        QVERIFY(!m_photo.isEmpty());
    }
    void cleanupTestCase() { m_standin.stop(); }

    // Press on the thumbnail, move, and the drag runs until the release over the tile.
    void draggedPhoto3DShowsInTheTile()
    {
        STab tab(m_standin.baseUrl(), m_token);
        QVERIFY(QTest::qWaitForWindowExposed(tab.page.data()));
        QVERIFY2(tab.openVisit(m_photo), "the visit shows its 3D photo's thumbnail");
        const auto thumb = tab.thumbnail(m_photo);
        QCOMPARE(tab.host()->views().size(), 1);
        QVERIFY(!tab.view3D());
        QSignalSpy dragged(thumb.first, &CRecordsetImageListWidget::signalDragRecordsetImage);

        const QPoint from = tab.itemPoint(thumb);
        const QPoint onto = tab.inWindow(tab.host(), tab.host()->rect().center());
        bool dropped = false;
        QTest::mousePress(tab.window(), Qt::LeftButton, Qt::NoModifier, from);
        // Runs inside the drag's own event loop, which the first move starts.
        QTimer::singleShot(0, this, [&] {
            QTest::mouseMove(tab.window(), onto - QPoint(40, 0));
            QTest::mouseMove(tab.window(), onto);
            QTest::mouseRelease(tab.window(), Qt::LeftButton, Qt::NoModifier, onto);
            dropped = true;
        });
        QTest::mouseMove(tab.window(), from + QPoint(8, 8));
        QTRY_VERIFY(dropped);
        QCOMPARE(dragged.count(), 1);
        QCOMPARE(dragged.first().first().value<CRecordsetImage>().getFileName(), m_photo);

        QTRY_VERIFY(tab.view3D());
        viewdeck::CViewController3D* controller = tab.controller3D();
        QVERIFY(controller);
        const QString base = getImagesFolder() + QLatin1Char('/') + QFileInfo(m_photo).baseName();
        QTRY_COMPARE(controller->meshFile(), base + QStringLiteral(".obj"));
        QCOMPARE(controller->textureFile(), base + QStringLiteral(".png"));
        QCOMPARE(tab.core()->viewImage(tab.view3D()).getFileName(), m_photo);
        QTRY_VERIFY_WITH_TIMEOUT(tab.faceWidth() > 100, 10000);
    }

    // The visit's 3D photo package, here as one that unpacks past what a 3D
    // photo may (a model of 600 MB of zeros, 65 entries), dropped on the
    // tile: the view says which photo cannot be shown and why, and nothing
    // of the package is unpacked.
    void refusedPhoto3DIsTold_data()
    {
        QTest::addColumn<QStringList>("zip");
        QTest::addColumn<QString>("reason");
        QTest::newRow("too large") << QStringList {"m.mtl=100", "m.obj=600000000"}
                                   << QStringLiteral("The package is too large.");
        QTest::newRow("too many entries") << QStringList {"--many", "65"}
                                          << QStringLiteral("The package holds too many entries.");
    }
    void refusedPhoto3DIsTold()
    {
        QFETCH(QStringList, zip);
        QFETCH(QString, reason);
        const QString package = getImagesFolder() + QLatin1Char('/') + m_photo;
        QFile stored(package);
        QVERIFY(stored.open(QIODevice::ReadOnly));
        const QByteArray kept = stored.readAll();
        stored.close();
        const QString base = getImagesFolder() + QLatin1Char('/') + QFileInfo(m_photo).baseName();
        for (const char* suffix : {".obj", ".mtl", ".png", ".txt"})
            QFile::remove(base + QLatin1String(suffix));
        QProcess python;
        python.start(QStringLiteral("python3"),
                     QStringList {ktest::CTestEnvironment::testDataDir() + QStringLiteral("/uifx/bombzip.py"), package}
                         + zip);
        QVERIFY(python.waitForFinished(60000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0);
        const auto restore = qScopeGuard([&] {
            QFile file(package);
            if (file.open(QIODevice::WriteOnly))
                file.write(kept);
        });

        STab tab(m_standin.baseUrl(), m_token);
        QVERIFY(QTest::qWaitForWindowExposed(tab.page.data()));
        QVERIFY2(tab.openVisit(m_photo), "the visit shows its 3D photo's thumbnail");
        const auto thumb = tab.thumbnail(m_photo);
        const QPoint from = tab.itemPoint(thumb);
        const QPoint onto = tab.inWindow(tab.host(), tab.host()->rect().center());
        bool dropped = false;
        QTest::mousePress(tab.window(), Qt::LeftButton, Qt::NoModifier, from);
        QTimer::singleShot(0, this, [&] {
            QTest::mouseMove(tab.window(), onto - QPoint(40, 0));
            QTest::mouseMove(tab.window(), onto);
            QTest::mouseRelease(tab.window(), Qt::LeftButton, Qt::NoModifier, onto);
            dropped = true;
        });
        QTest::mouseMove(tab.window(), from + QPoint(8, 8));
        QTRY_VERIFY(dropped);
        const QString told = QStringLiteral("The 3D photo %1 cannot be shown. %2").arg(m_photo, reason);
        QTRY_VERIFY_WITH_TIMEOUT(tab.host()->views().value(0)
                                     && tab.host()->views().value(0)->getInfoText(viewdeck::CView::InfoTopCenter) == told,
                                 20000);
        QVERIFY(tab.host()->views().value(0)->getInfoTextVisible(viewdeck::CView::InfoTopCenter));
        for (const char* suffix : {".obj", ".mtl", ".png"})
            QVERIFY2(!QFile::exists(base + QLatin1String(suffix)), suffix);
    }

    // Reference Line on the tool bar freezes the face and hides its buttons
    // while the dialog is open; Escape leaves the mode and gives both back.
    void referenceLinesHoldThe3DViewStill()
    {
        STab tab(m_standin.baseUrl(), m_token);
        QVERIFY(QTest::qWaitForWindowExposed(tab.page.data()));
        QVERIFY2(tab.openVisit(m_photo), "the visit shows its 3D photo's thumbnail");
        const auto thumb = tab.thumbnail(m_photo);
        QTest::mouseDClick(tab.window(), Qt::LeftButton, Qt::NoModifier, tab.itemPoint(thumb));
        QTRY_VERIFY(tab.view3D());
        QTRY_VERIFY_WITH_TIMEOUT(tab.faceWidth() > 100, 10000);
        QTRY_VERIFY(tab.buttonPixels() > 0);
        const int width = tab.faceWidth();
        const double turn = tab.faceTurn();
        QCOMPARE(turn, 90.0);

        QToolButton* referenceLine = toolButton(tab.core()->toolBar(), CViewerUICore::eBtnReferenceLine);
        QVERIFY(referenceLine && referenceLine->isEnabled());
        QTest::mouseClick(referenceLine, Qt::LeftButton);
        auto* dialog = tab.page->findChild<CReferenceToolDialog*>();
        QVERIFY(dialog && dialog->isVisible());
        // Horizontal Line off: the lines let the pointer through to the views.
        QToolButton* horizontal = toolButton(dialog->toolBar(), CReferenceLineToolBar::eHorizontalLine);
        QVERIFY(horizontal && horizontal->isChecked());
        QTest::mouseClick(horizontal, Qt::LeftButton);
        QVERIFY(!horizontal->isChecked());
        QCOMPARE(tab.core()->findRefLinesItem()->property("interactionMode").toInt(), 3);

        viewdeck::CViewController3D* controller = tab.controller3D();
        QVERIFY(controller->freeze());
        QVERIFY(!controller->camButtonsEnabled() && !controller->camButtonsVisible());
        QQuickItem* bar = tab.sceneItem(QStringLiteral("cameraControlToolbar"));
        QVERIFY(bar && !bar->isVisible() && !bar->isEnabled());
        QTRY_COMPARE(tab.buttonPixels(), 0);
        tab.dragAcrossFace();
        QCOMPARE(tab.faceTurn(), turn);
        QVERIFY(qAbs(tab.faceWidth() - width) <= 4);

        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        QVERIFY(!controller->freeze());
        QVERIFY(controller->camButtonsEnabled() && controller->camButtonsVisible());
        QVERIFY(bar->isVisible() && bar->isEnabled());
        QTRY_VERIFY(tab.buttonPixels() > 0);
        tab.dragAcrossFace();
        QVERIFY(tab.faceTurn() > turn + 30);
        QTRY_VERIFY(tab.faceWidth() < width * 3 / 4);
    }
};

KALVORA_TEST_MAIN(TestViewer3D)
#include "test_viewer3d.moc"
