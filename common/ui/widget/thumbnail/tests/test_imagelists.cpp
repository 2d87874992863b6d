// Recordset and import image lists, the recordset item and the colour button.
#include "ccolorbutton.h"
#include "cimportimagelistwidget.h"
#include "controller/cviewcontroller2d.h"
#include "controller/cviewcontroller3d.h"
#include "crecordsetimagelistwidget.h"
#include "crecordsetimagelistwidgetitem.h"
#include "crecordsetlistwidgetitem.h"
#include "ctestenvironment.h"
#include "cthumbnailwidget.h"
#include "dragdrop/objectmimedata.h"
#include "folders/appfolders.h"
#include "modaldriver.h"
#include "sthumbnailinfo.h"

#include <QColorDialog>
#include <QMimeData>
#include <QtTest>

namespace {

// Builds an image of the given modality with fixed times, so that texts made from them can be
// compared exactly. An empty file name gives no thumbnail and stands for an unfilled slot in the
// tests below.
kalvora::CRecordsetImage recordsetImage(const QString& modality, const QString& fileName)
{
    kalvora::CRecordsetImage image(modality, QDateTime(QDate(2024, 3, 5), QTime(9, 30)), fileName, true,
                                   QDateTime(QDate(2024, 3, 6), QTime(10, 0)), QString());
    if (!fileName.isEmpty())
        image.setThumbnailImage(QImage(32, 32, QImage::Format_RGB32));
    return image;
}

// Chooses the payload of a drop row: a thumbnail under the thumbnail list's format, another import
// slot under the import format, or plain file URLs with no list format.
enum EData { eThumbnail, eSlot, eFiles };

// Drag events cannot be sent from outside a drag; the test calls the handler.
class CProbeImportList : public CImportImageListWidget
{
public:
    using CImportImageListWidget::dropEvent;
};

} // namespace

// Needed for QTest columns and QFETCH of this enum, which pass the value through QVariant.
Q_DECLARE_METATYPE(EData)
Q_DECLARE_METATYPE(QListWidgetItem*)
Q_DECLARE_METATYPE(const QMimeData*)

class TestImageLists : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Texts formatted through the default QLocale then do not depend on the machine's
        // settings.
        QLocale::setDefault(QLocale::c());
        // QSignalSpy can record a signal's arguments only if their types are registered;
        // signalDrop's item pointer is read back from the spy.
        qRegisterMetaType<QListWidgetItem*>();
        qRegisterMetaType<const QMimeData*>();
    }

    // Each row names the modality of the target slot, the kind of payload and the expected
    // verdict. A thumbnail with a path counts as a local file, one without as a server image.
    void importDropRules_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<EData>("data");
        QTest::addColumn<QString>("source");   // modality of a thumbnail or slot
        QTest::addColumn<QStringList>("paths"); // local path (thumbnail) or dropped files
        QTest::addColumn<bool>("accepted");
        const QStringList none;
        const QStringList twoFiles {"/in/a.png", "/in/b.png"};
        // Thumbnails from an image list.
        QTest::newRow("3D photo <- local thumbnail") << "Photo_3D" << eThumbnail << "Photo_3D" << QStringList{"/in/face.3dp"} << false;
        QTest::newRow("3D photo <- server 3D photo") << "Photo_3D" << eThumbnail << "Photo_3D" << none << true;
        QTest::newRow("3D photo <- server 2D image") << "Photo_3D" << eThumbnail << "Panorama" << none << false;
        // The source modality is empty here, so the extension has to decide. This row and the next
        // show that its case does not matter.
        QTest::newRow("upper model <- local STL") << "Model3D_Upper" << eThumbnail << "" << QStringList{"/in/UPPER.STL"} << true;
        QTest::newRow("upper model <- local stl") << "Model3D_Upper" << eThumbnail << "" << QStringList{"/in/upper.stl"} << true;
        QTest::newRow("upper model <- local png") << "Model3D_Upper" << eThumbnail << "" << QStringList{"/in/upper.png"} << false;
        QTest::newRow("upper model <- server upper") << "Model3D_Upper" << eThumbnail << "Model3D_Upper" << none << true;
        QTest::newRow("upper model <- server lower") << "Model3D_Upper" << eThumbnail << "Model3D_Lower" << none << false;
        QTest::newRow("2D <- server 3D model") << "Cephalo_Lateral" << eThumbnail << "Model3D_Lower" << none << false;
        // For two 2D kinds the modalities may differ, Panorama onto Cephalo_Lateral, while the
        // upper model above refuses a lower one from the server.
        QTest::newRow("2D <- server 2D image") << "Cephalo_Lateral" << eThumbnail << "Panorama" << none << true;
        QTest::newRow("2D <- local stl") << "Cephalo_Lateral" << eThumbnail << "" << QStringList{"/in/jaw.Stl"} << false;
        QTest::newRow("2D <- local png") << "Cephalo_Lateral" << eThumbnail << "" << QStringList{"/in/ceph.png"} << true;
        // Another slot of the import list.
        QTest::newRow("swap two 2D slots") << "Cephalo_Lateral" << eSlot << "Panorama" << none << true;
        // Swapping a slot with its own kind is refused, although both sides are 2D.
        QTest::newRow("slot of the same kind") << "Panorama" << eSlot << "Panorama" << none << false;
        QTest::newRow("3D photo slot onto 2D") << "Panorama" << eSlot << "Photo_3D" << none << false;
        QTest::newRow("2D slot onto 3D photo") << "Photo_3D" << eSlot << "Panorama" << none << false;
        QTest::newRow("2D slot onto model") << "Model3D_Upper" << eSlot << "Panorama" << none << false;
        QTest::newRow("model slot onto model") << "Model3D_Upper" << eSlot << "Model3D_Lower" << none << false;
        // Files from the desktop.
        QTest::newRow("one file onto 2D") << "Panorama" << eFiles << "" << QStringList{"/in/a.png"} << true;
        QTest::newRow("two files onto 2D") << "Panorama" << eFiles << "" << twoFiles << false;
        // The limit on the number of files depends on the target: two are refused by a 2D slot
        // above but accepted by the 3D photo.
        QTest::newRow("two files onto 3D photo") << "Photo_3D" << eFiles << "" << twoFiles << true;
        QTest::newRow("nothing dropped") << "Panorama" << eFiles << "" << none << false;
    }
    void importDropRules()
    {
        QFETCH(QString, target);
        QFETCH(EData, data);
        QFETCH(QString, source);
        QFETCH(QStringList, paths);
        QFETCH(bool, accepted);

        auto* list = new CProbeImportList;
        CThumbnailWidget widget(SThumbnailStyle(), nullptr, list);
        widget.setDragDropMode(QAbstractItemView::DragDrop);
        widget.resize(700, 300);
        widget.addRecordsetImage(recordsetImage(target, QStringLiteral("target.dcm")));
        // A second, empty slot makes the later count check show that the drop neither adds nor
        // removes an item.
        widget.addRecordsetImage(recordsetImage(QStringLiteral("Extra1"), QString()));
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // The layout may settle only after the window is exposed, and the drop position below is
        // taken from the item's rectangle, so the list must have its height first.
        QTRY_VERIFY(list->height() > 10);

        QMimeData mime;
        SThumbnailInfo info;
        info.setUrlText(0, QStringLiteral("source.dcm"));
        info.setUrlText(1, source);
        if (data == eThumbnail) {
            if (!paths.isEmpty())
                info.setUrlText(7, paths.first());
            info.writeToMimeData(QStringLiteral("KALVORA_THUMB_LIST_DATA"), &mime);
        } else if (data == eSlot) {
            info.writeToMimeData(QStringLiteral("KALVORA_IMPORTIMAGE_LIST_DATA"), &mime);
        } else {
            // A desktop drop carries real file URLs and no slots, so the texts set in info above
            // go unused.
            QList<QUrl> urls;
            for (const QString& path : paths)
                urls << QUrl::fromLocalFile(path);
            mime.setUrls(urls);
        }
        // The rule is checked by itself first and then through the event handler, which must
        // signal exactly when the rule accepts.
        QCOMPARE(CImportImageListWidget::acceptsDrop(list->item(0), &mime), accepted);
        QVERIFY(!CImportImageListWidget::acceptsDrop(nullptr, &mime)); // no slot under the drop

        QSignalSpy drops(list, &CThumbnailListWidget::signalDrop);
        // The position picks the target: the centre of item 0 in viewport coordinates. The event
        // keeps just a pointer to the MIME data, which therefore has to outlive the call.
        QDropEvent drop(list->visualItemRect(list->item(0)).center(), Qt::MoveAction, &mime, Qt::LeftButton,
                        Qt::NoModifier);
        list->dropEvent(&drop);
        QCOMPARE(drops.count(), accepted ? 1 : 0);
        if (accepted)
            QCOMPARE(drops.first().at(0).value<QListWidgetItem*>(), list->item(0));
        QCOMPARE(list->count(), 2); // the list itself changes nothing
        QCOMPARE(list->item(0)->data(CRecordsetImageListWidgetItem::kFileNameRole).toString(),
                 QStringLiteral("target.dcm"));
    }

    void importSlotDrag()
    {
        CImportImageListWidget list;
        list.addItem(new CRecordsetImageListWidgetItem(recordsetImage(QStringLiteral("Panorama"), QStringLiteral("p 1.dcm"))));
        list.addItem(new CRecordsetImageListWidgetItem(recordsetImage(QStringLiteral("TMJ"), QString())));
        QVERIFY(!list.createDragMimeData()); // no current item
        list.setCurrentRow(1);
        QVERIFY(!list.createDragMimeData()); // an empty slot
        list.setCurrentRow(0);
        // Held in a smart pointer, as no QDrag takes the data over in this test.
        std::unique_ptr<QMimeData> mime(list.createDragMimeData());
        QVERIFY(mime->hasFormat(QStringLiteral("KALVORA_IMPORTIMAGE_LIST_DATA")));
        SThumbnailInfo info;
        info.readFromMimeData(QStringLiteral("KALVORA_IMPORTIMAGE_LIST_DATA"), mime.get());
        // The space in the name shows that the percent-encoding of slot 0 is undone on reading.
        QCOMPARE(info.urlText(0), QStringLiteral("p 1.dcm"));
        QCOMPARE(info.urlText(1), QStringLiteral("Panorama"));
        // Two URLs mean that a slot drag sends file name and modality but no local path in slot 7,
        // unlike a local thumbnail.
        QCOMPARE(info.urls.size(), 2);
    }

    // The item's text is the raw modality, while the first line of the tool tip shows "3D_Photo"
    // for "Photo_3D"; the second line is the first time given by recordsetImage.
    void recordsetImageItem()
    {
        CRecordsetImageListWidgetItem item(recordsetImage(QStringLiteral("Photo_3D"), QStringLiteral("face.3dp")));
        QCOMPARE(item.text(), QStringLiteral("Photo_3D"));
        QCOMPARE(item.data(5).toInt(), 2);
        QCOMPARE(item.data(CRecordsetImageListWidgetItem::kFileNameRole).toString(), QStringLiteral("face.3dp"));
        QCOMPARE(item.data(CRecordsetImageListWidgetItem::kTracedRole).toUInt(), 1u);
        // Without the hub's image list the imported time stands in for the acquisition.
        QCOMPARE(item.toolTip(), QStringLiteral("3D_Photo\n2024-03-05 09:30:00"));
        // A decoration is expected because the helper adds a 32 by 32 picture when the file name
        // is not empty.
        QVERIFY(!item.data(Qt::DecorationRole).value<QPixmap>().isNull());
    }

    // A 3D photo carries a 3D controller of its file name, any other image a 2D
    // controller with its local path in the images folder.
    void recordsetDragData_data()
    {
        QTest::addColumn<QString>("modality");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("cephalogram") << "Cephalo_Lateral" << "ceph 1.dcm";
        QTest::newRow("photo") << "Photo_Lateral" << "face.jpg";
        QTest::newRow("3D photo") << "Photo_3D" << "face 2.3dp";
    }
    void recordsetDragData()
    {
        QFETCH(QString, modality);
        QFETCH(QString, fileName);
        CRecordsetImageListWidget list(nullptr, CRecordsetImageListWidget::kDragSourceMode);
        list.addItem(new CRecordsetImageListWidgetItem(recordsetImage(modality, fileName)));
        QVERIFY(!list.createRecordsetImageMimeData(nullptr));
        std::unique_ptr<DragDrop::ObjectMimeData> mime(list.createRecordsetImageMimeData(list.item(0)));
        QVERIFY(mime);
        if (modality == QLatin1String("Photo_3D")) {
            // qobject_cast yields null for the other controller type, so the check after it also
            // proves which class was made.
            auto* controller = qobject_cast<viewdeck::CViewController3D*>(mime->object());
            QVERIFY(controller);
            const viewdeck::SMeshFileInfo info = controller->meshInfo();
            QCOMPARE(info.strModality, modality);
            QCOMPARE(info.strFileName, fileName);
            QVERIFY(info.strExtra1.isEmpty() && info.strExtra2.isEmpty());
            // The mesh controller carries modality and file name; its file path is still empty at
            // this point, unlike the 2D case below, which has a full path.
            QVERIFY(controller->meshFile().isEmpty());
        } else {
            auto* controller = qobject_cast<viewdeck::CViewController2D*>(mime->object());
            QVERIFY(controller);
            QCOMPARE(controller->imageFileInfo().strModality, modality);
            QCOMPARE(controller->imageFileInfo().strFileName, fileName);
            QCOMPARE(controller->imageFileInfo().strFilePath, kalvora::getImagesFolder() + QLatin1Char('/') + fileName);
        }

        // The same image in a list of mode 0 gives no data, so the mode and not the item decides.
        CRecordsetImageListWidget other(nullptr, 0);
        other.addItem(new CRecordsetImageListWidgetItem(recordsetImage(modality, fileName)));
        QVERIFY(!other.createRecordsetImageMimeData(other.item(0)));
    }

    void onlyModeOneDrags_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("drags");
        QTest::newRow("mode 0") << 0 << 0;
        QTest::newRow("mode 1") << 1 << 1;
        QTest::newRow("mode 2") << 2 << 0;
    }
    void onlyModeOneDrags()
    {
        QFETCH(int, mode);
        QFETCH(int, drags);
        auto* list = new CRecordsetImageListWidget(nullptr, mode);
        CThumbnailWidget widget(SThumbnailStyle(), nullptr, list);
        widget.resize(600, 300);
        widget.addRecordsetImage(recordsetImage(QStringLiteral("Panorama"), QStringLiteral("pano.dcm")));
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QTRY_VERIFY(list->height() > 10);
        QSignalSpy spy(list, &CRecordsetImageListWidget::signalDragRecordsetImage);
        const QPoint at = list->visualItemRect(list->item(0)).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        // Built by hand with the left button in the held-buttons argument, since a move without a
        // held button would not count as a drag. The offset of 6 and 6 has a Manhattan length of
        // 12, above Qt's default start distance of 10.
        QMouseEvent move(QEvent::MouseMove, at + QPoint(6, 6), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &move); // the drag, if any, runs here
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, at + QPoint(6, 6));
        QCOMPARE(spy.count(), drags);
        if (drags)
            QCOMPARE(spy.first().at(0).value<kalvora::CRecordsetImage>().getFileName(), QStringLiteral("pano.dcm"));
        QCOMPARE(list->count(), 1);
    }

    // A drag carries the thumbnail pressed, and starts only past the start
    // distance: a quick drag's first move may already lie on the neighbour.
    void dragCarriesThePressedItem_data()
    {
        QTest::addColumn<bool>("far");
        QTest::addColumn<int>("drags");
        QTest::newRow("first move on the neighbour") << true << 1;
        QTest::newRow("within the start distance") << false << 0;
    }
    void dragCarriesThePressedItem()
    {
        QFETCH(bool, far);
        QFETCH(int, drags);
        auto* list = new CRecordsetImageListWidget(nullptr, CRecordsetImageListWidget::kDragSourceMode);
        CThumbnailWidget widget(SThumbnailStyle(), nullptr, list);
        widget.resize(600, 300);
        widget.addRecordsetImage(recordsetImage(QStringLiteral("Photo_PA"), QStringLiteral("pa.jpg")));
        widget.addRecordsetImage(recordsetImage(QStringLiteral("Model3D_Upper"), QStringLiteral("upper.stl")));
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QTRY_VERIFY(list->height() > 10);
        QCOMPARE(list->count(), 2);
        QSignalSpy spy(list, &CRecordsetImageListWidget::signalDragRecordsetImage);
        const QPoint at = list->visualItemRect(list->item(0)).center();
        // The near position lies one pixel short of the start distance, at 9 pixels for a distance
        // of 10; the far one lies on the second item.
        const QPoint to = far ? list->visualItemRect(list->item(1)).center()
                              : at + QPoint(QApplication::startDragDistance() - 1, 0);
        // Makes sure the far point really hits the second item; otherwise the name check below
        // would not tell the pressed item from the one under the cursor.
        QVERIFY(!far || list->itemAt(to) == list->item(1));
        QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &move); // the drag, if any, runs here
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, to);
        QCOMPARE(spy.count(), drags);
        if (drags)
            QCOMPARE(spy.first().at(0).value<kalvora::CRecordsetImage>().getFileName(), QStringLiteral("pa.jpg"));
    }

    void recordsetItemText()
    {
        const kalvora::SRecordsetKey key(QDate(2024, 3, 5), 1);
        CRecordsetListWidgetItem item(kalvora::CRecordset(QStringLiteral("Pre-treatment"), key, 0, QString(), QString()));
        QCOMPARE(item.text(), QStringLiteral("Pre-treatment (2024-03-05)"));
        // An empty name leaves the space before the bracket, so the text starts with a blank.
        item.setRecordset(kalvora::CRecordset(QString(), key, 0, QString(), QString()));
        QCOMPARE(item.recordsetText(), QStringLiteral(" (2024-03-05)"));
    }

    void colourButton_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("picked");
        // The trailing underscore avoids the word signals, which Qt defines as a macro.
        QTest::addColumn<int>("signals_");
        QTest::addColumn<QString>("after");
        // Accepting signals once even when the colour stays the same, so listeners cannot take the
        // signal as proof of a change.
        QTest::newRow("accepted unchanged") << true << "#ffffff" << 1 << "#ffffff";
        QTest::newRow("accepted new colour") << true << "#26805c" << 1 << "#26805c";
        // The dialog is given a new colour before it is rejected, which shows that cancelling
        // discards the choice.
        QTest::newRow("cancelled") << false << "#26805c" << 0 << "#ffffff";
    }
    void colourButton()
    {
        QFETCH(bool, accept);
        QFETCH(QString, picked);
        QFETCH(int, signals_);
        QFETCH(QString, after);
        CColorButton button;
        QCOMPARE(button.getColorName(), QStringLiteral("#ffffff"));
        QSignalSpy spy(&button, &CColorButton::signalColorChanged);
        CModalDriver driver;
        // Registered before the click, because the dialog opens and closes inside it. A widget
        // that is not a colour dialog is turned down with false.
        driver.expect([&](QWidget* widget) {
            auto* dialog = qobject_cast<QColorDialog*>(widget);
            if (!dialog)
                return false;
            dialog->setCurrentColor(QColor(picked));
            accept ? dialog->accept() : dialog->reject();
            return true;
        });
        button.click();
        // Shows that a dialog did appear; in the cancelled row the count and the colour would look
        // right even without one.
        QVERIFY(!driver.pending());
        QCOMPARE(spy.count(), signals_);
        QCOMPARE(button.getColorName(), after);
    }
};

KALVORA_TEST_MAIN(TestImageLists)
#include "test_imagelists.moc"
