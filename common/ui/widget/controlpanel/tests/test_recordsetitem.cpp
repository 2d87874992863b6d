// The recordset selector against a patient served by the recording loopback
// server: refills, the hub's selection, thumbnail groups, filter and order.
#include "buttonpicture.h"
#include "ctestenvironment.h"
#include "keywatch.h"
#include <QListWidget>
#include "ccontrolitemrecordset.h"
#include "crecordsetimagelistwidgetitem.h"
#include "hostilepictures.h"
#include "cthumbnaillistwidget.h"
#include "cthumbnailwidget.h"
#include "cthumbpane.h"
#include "itemfixture.h"
#include "thumbnail/cthumbnailmanager.h"
#include "thumbnailloading.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QtTest>

using namespace kalvora;
using itemtest::SVisit;

namespace {

// Three visits on different dates. The third is left out of the first list in some tests, to
// arrive later or to stay unknown.
const SRecordsetKey kFirst(QDate(2024, 2, 1), 1);
const SRecordsetKey kSecond(QDate(2024, 3, 5), 1);
const SRecordsetKey kThird(QDate(2024, 4, 9), 1);

// Reads the modalities in row order. A null widget gives an empty list, so a group that was never
// built compares equal to one without images.
QStringList modalitiesOf(CThumbnailWidget* widget)
{
    QStringList result;
    for (int row = 0; widget && row < widget->listWidget()->count(); ++row)
        result << static_cast<CRecordsetImageListWidgetItem*>(widget->listWidget()->item(row))
                      ->getRecordsetImage().getModality();
    return result;
}

// The file name is passed in two places, so tests can recognise an image by it; the time is fixed
// and the same for all of them.
CRecordsetImage image(const QString& modality, const QString& fileName)
{
    return CRecordsetImage(modality, QDateTime(QDate(2024, 2, 1), QTime(10, 0)), fileName, false, QDateTime(), fileName);
}

} // namespace

// Each test opens its own patient on the scripted server and builds the selector with newItem().
// m_events then records the selector's signals in the order they arrive.
class TestRecordsetItem : public QObject, itemtest::CPatientFixture
{
    Q_OBJECT

    std::unique_ptr<CControlitemRecordset> m_item;
    // One list for both signals, so that a comparison checks their order and number as well as
    // their content.
    QStringList m_events;

    QComboBox* combo() const { return m_item->findChild<QComboBox*>(QStringLiteral("cmbControlRecordset")); }

    // With show set to false the thumbnail area stays hidden and no thumbnails are built, so tests
    // that look at images need show set to true.
    void newItem(bool show, bool compact = false)
    {
        m_item.reset(new CControlitemRecordset(nullptr, 1));
        // Set straight after construction, before any thumbnail group is made, because the grid
        // and title of a group depend on it.
        m_item->m_bCompactThumbnail = compact;
        m_events.clear();
        // Connected before the widget is shown, so nothing emitted from then on is missed. The
        // connections end with the item, and a new item starts with a cleared log.
        connect(m_item.get(), &CControlitemRecordset::signalCurrentIndexChanged, this,
                [this](int index) { m_events << QStringLiteral("index %1").arg(index); });
        connect(m_item.get(), &CControlitemRecordset::signalRecordsetSelected, this,
                [this] { m_events << QStringLiteral("selected"); });
        if (show) {
            m_item->show();
            QVERIFY(QTest::qWaitForWindowExposed(m_item.get()));
        }
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        QVERIFY(startPatientFixture({QStringLiteral("CommonModule")}));
    }
    void cleanupTestCase() { stopPatientFixture(); }
    void cleanup()
    {
        // The selector is destroyed before the patient is closed, so it does not live on beside an
        // emptied hub.
        m_item.reset();
        closePatient();
    }

    void form()
    {
        openPatient({});
        newItem(false);
        QCOMPARE(m_item->objectName(), QStringLiteral("CControlitemRecordset"));
        QCOMPARE(m_item->minimumWidth(), 282);
        QCOMPARE(m_item->maximumWidth(), 282);
        // A combo box's own default delegate is not a QStyledItemDelegate, so the cast gives null
        // unless the form has set one.
        QVERIFY(qobject_cast<QStyledItemDelegate*>(combo()->itemDelegate()));
        QCOMPARE(m_item->findChild<QWidget*>(QStringLiteral("wdgCtrlRecordsetThumbnail"))->height(), 240);
        QCOMPARE(m_item->thumbPane()->objectName(), QStringLiteral("wdgThumbPaneRecordset"));
        QVERIFY(!m_item->thumbPane()->isShowHeader());
        auto* button = m_item->findChild<QPushButton*>(QStringLiteral("btnControlRecordsetImport"));
        QCOMPARE(button->text(), QStringLiteral("Manage Recordsets"));
        QSignalSpy import(m_item.get(), &CControlitemRecordset::signalImportRecordset);
        button->click();
        QCOMPARE(import.count(), 1);
    }

    // The choice has to survive a refill by its key, not by its position.
    void refillKeepsTheCurrentRecordset()
    {
        openPatient({{kFirst, "Pre", {}, {}}, {kSecond, "Pre", {}, {}}});
        newItem(false);
        m_item->updateRecordsetList();
        QCOMPARE(combo()->count(), 2);
        QVERIFY(m_item->selectRecordset(m_data->getRecordset(kSecond)));
        // Remembered so that the test can prove below that the position really changed.
        const int before = combo()->currentIndex();
        QCOMPARE(m_data->getSelectedRecordsetIdx(), before);

        // A third visit arrives; the second visit's position moves.
        scriptVisits({{kThird, "Pre", {}, {}}, {kFirst, "Pre", {}, {}}, {kSecond, "Pre", {}, {}}});
        // The hub is emptied and read again without the combo being told; the refill two lines
        // down is what brings the two together.
        m_data->clearRecordsets();
        m_data->loadRecordsetsFromServer();
        m_item->updateRecordsetList();
        QCOMPARE(combo()->count(), 3);
        // Without this check the test would also pass if the selector merely kept its old row
        // number.
        QVERIFY(combo()->currentIndex() != before);
        QCOMPARE(combo()->currentData().value<CRecordset>().getRecordsetKey(), kSecond);
        // Hub and combo must agree on the new position, and the line after it checks that this
        // position holds the chosen visit in the hub's list too.
        QCOMPARE(m_data->getSelectedRecordsetIdx(), combo()->currentIndex());
        QCOMPARE(m_data->getRecordsets().at(combo()->currentIndex()).getRecordsetKey(), kSecond);
        // The entries carry the recordset itself under this type name, which code reading the data
        // through QVariant depends on.
        QCOMPARE(QByteArray(combo()->currentData().typeName()), QByteArray("CRecordset"));
    }

    void comboAndHubStayInStep()
    {
        openPatient({{kFirst, "Pre", {}, {}}, {kSecond, "Pre", {}, {}}});
        newItem(false);
        m_item->updateRecordsetList();
        // The fill above has already emitted its own signals; they are dropped so that only those
        // of the choice are compared.
        m_events.clear();
        combo()->setCurrentIndex(1);
        QCOMPARE(m_data->getSelectedRecordsetIdx(), 1);
        // The combo goes to row 1, yet the signal carries 0. Its number is therefore not the row
        // of the combo, and a receiver that wants the recordset has to ask for it.
        QCOMPARE(m_events, QStringList({"index 0", "selected"}));

        m_data->setSelectedRecordsetIdx(0);
        // The other direction: a change made in the hub reaches the combo only through this call.
        m_item->syncWithSelectedRecordset();
        QCOMPARE(combo()->currentIndex(), 0);
        QCOMPARE(m_item->getSelectedRecordset().getRecordsetKey(), m_data->getRecordsets().at(0).getRecordsetKey());

        // A recordset the combo does not know is looked up once more, then refused.
        QVERIFY(!m_item->selectRecordset(CRecordset(QStringLiteral("Pre"), kThird, 0, QString(), QString())));
        // A refused recordset leaves the earlier choice as it was instead of clearing it.
        QCOMPARE(combo()->currentIndex(), 0);
    }

    void emptyList()
    {
        openPatient({});
        newItem(true);
        m_item->updateRecordsetList();
        // A fill without any recordset still emits both signals, so receivers are also told when a
        // patient has nothing to show.
        QCOMPARE(m_events, QStringList({"index 0", "selected"}));
        m_events.clear();
        m_item->syncWithSelectedRecordset();
        // Syncing with no recordset reports -1 and does not emit the selection signal, unlike the
        // fill before it.
        QCOMPARE(m_events, QStringList({"index -1"}));
    }

    void thumbnailGroupsAndFilter_data()
    {
        QTest::addColumn<QStringList>("filter");
        QTest::addColumn<QStringList>("images");
        QTest::addColumn<QStringList>("captured");
        // An empty filter lets everything through. "Captured" images go to the second group, the
        // rest stay in the first in their given order.
        QTest::newRow("all") << QStringList() << QStringList({"Cephalo_Lateral", "Photo_Lateral"})
                             << QStringList({"Captured"});
        // Only the listed modalities pass: the photograph drops out of the first group, and
        // "Captured", which is not listed, leaves the second one empty.
        QTest::newRow("cephalograms") << QStringList({"Cephalo_Lateral", "Cephalo_PA"})
                                      << QStringList({"Cephalo_Lateral"}) << QStringList();
    }
    void thumbnailGroupsAndFilter()
    {
        QFETCH(QStringList, filter);
        QFETCH(QStringList, images);
        QFETCH(QStringList, captured);
        openPatient({{kFirst, "Pre", {"Cephalo_Lateral", "Captured", "Photo_Lateral"}, {}}});
        newItem(true);
        // Set before the list is filled, so the first and only fill already uses it and one pair
        // of signals is enough.
        m_item->setModalityFilter(filter);
        m_item->updateRecordsetList();
        QCOMPARE(m_events, QStringList({"index 0", "selected"}));
        QCOMPARE(modalitiesOf(m_item->thumbPane()->getThumbnailWidget(0)), images);
        QCOMPARE(modalitiesOf(m_item->thumbPane()->getThumbnailWidget(1)), captured);
    }

    // The image names across the thumbnails' middles read at 4.5:1.
    void thumbnailNamesReadable()
    {
        openPatient({{kFirst, "Pre", {"Cephalo_Lateral", "Photo_Lateral"}, {}}});
        newItem(true);
        m_item->updateRecordsetList();
        QVERIFY(m_item->thumbPane()->getThumbnailWidget(0));
        auto* list = m_item->thumbPane()->getThumbnailWidget(0)->findChild<QListWidget*>();
        // A list without items would skip the loop below and pass without having measured
        // anything.
        QVERIFY(list && list->count() > 0);
        // The items get their positions when the view lays itself out, which can be after the
        // fill, so the test waits for a real rectangle.
        QTRY_VERIFY(!list->visualItemRect(list->item(0)).isEmpty());
        // Converted to a format without transparency, so the pixels compare as plain colours.
        const QImage shown = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int i = 0; i < list->count(); ++i) {
            // For a cell 76 wide starting at 0, the band begins at 12 and is 50 wide, which leaves
            // 14 on the right. It is cut to the grabbed picture, since a cell may reach past the
            // viewport and no pixel can be read there.
            const QRect cell = list->visualItemRect(list->item(i));
            // The name's band across the middle, inside the frame.
            const QRect band = QRect(cell.left() + cell.width() / 6, cell.center().y() - 5, cell.width() * 2 / 3, 10) & shown.rect();
            const QRgb ground = ktest::commonestColour(shown, band);
            // Starts from the contrast of equal colours, so a band without a readable name cannot
            // reach 4.5. The best pixel counts because the smoothed letter edges are always
            // weaker.
            double best = 1;
            for (int y = band.top(); y <= band.bottom(); ++y) {
                for (int x = band.left(); x <= band.right(); ++x)
                    best = qMax(best, ktest::contrastRatio(shown.pixel(x, y), ground));
            }
            QVERIFY2(best >= 4.5, qPrintable(QStringLiteral("%1 at %2:1 on %3")
                                                 .arg(list->item(i)->data(Qt::ToolTipRole).toString())
                                                 .arg(best, 0, 'f', 1)
                                                 .arg(QColor(ground).name())));
        }
    }

    void hiddenAreaBuildsNoThumbnails()
    {
        openPatient({{kFirst, "Pre", {"Cephalo_Lateral"}, {}}});
        newItem(false);
        m_item->updateRecordsetList();
        // The selection signals do not depend on the area being visible; only the building of the
        // thumbnails does.
        QCOMPARE(m_events, QStringList({"index 0", "selected"}));
        QCOMPARE(m_item->thumbPane()->thumbnailWidgetCount(), 0);
    }

    void modalityOrder_data()
    {
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("expected");   // modality and file name
        // Each image goes in front of those already there with the same modality. added0 gives
        // "added0, present0, present1", then added1 goes before added0, so the later photograph
        // comes first.
        QTest::newRow("photographs before cephalograms")
            << QStringList({"Photo_Lateral", "Cephalo_Lateral"}) << QStringList({"Cephalo_Lateral", "Cephalo_Lateral"})
            << QStringList({"Photo_Lateral", "Photo_Lateral"})
            << QStringList({"Photo_Lateral added1", "Photo_Lateral added0", "Cephalo_Lateral present0",
                            "Cephalo_Lateral present1"});
        // The order says "3D_Photo" while the image says "Photo_3D". Both count as the same entry,
        // so the image lands between the cephalogram and the lateral photograph and not at the
        // end.
        QTest::newRow("3D photograph by its old name")
            << QStringList({"Cephalo_Lateral", "3D_Photo", "Photo_Lateral"})
            << QStringList({"Cephalo_Lateral", "Photo_Lateral"}) << QStringList({"Photo_3D"})
            << QStringList({"Cephalo_Lateral present0", "Photo_3D added0", "Photo_Lateral present1"});
        // "Panorama" has no place in the order, so it goes behind the modalities that do.
        QTest::newRow("not in the order goes last")
            << QStringList({"Cephalo_Lateral"}) << QStringList({"Cephalo_Lateral"}) << QStringList({"Panorama"})
            << QStringList({"Cephalo_Lateral present0", "Panorama added0"});
    }
    void modalityOrder()
    {
        QFETCH(QStringList, order);
        QFETCH(QStringList, present);
        QFETCH(QStringList, added);
        QFETCH(QStringList, expected);
        // Stored in the shared settings before the selector is built, so the selector works with
        // this order from the start.
        m_settings.getSharingSettingData()->getView()->setImageModalityBox(order);
        openPatient({});
        newItem(true);
        // The patient has no visits, so the group holds only what this test puts into it.
        CThumbnailWidget* widget = m_item->getThumbWidget(0);
        // These are added plainly and keep their sequence; they are the rows among which the
        // ordered insertion has to find its place.
        for (int i = 0; i < present.size(); ++i)
            widget->addRecordsetImage(image(present.at(i), QStringLiteral("present%1").arg(i)));
        for (int i = 0; i < added.size(); ++i)
            m_item->addThumbnailWithOrder(widget, image(added.at(i), QStringLiteral("added%1").arg(i)));
        QStringList shown;
        for (int row = 0; row < widget->listWidget()->count(); ++row) {
            const CRecordsetImage at =
                static_cast<CRecordsetImageListWidgetItem*>(widget->listWidget()->item(row))->getRecordsetImage();
            shown << at.getModality() + QLatin1Char(' ') + at.getFileName();
        }
        QCOMPARE(shown, expected);
        // The settings outlive this test, so the order is emptied again for the tests and data
        // rows that follow.
        m_settings.getSharingSettingData()->getView()->setImageModalityBox({});
    }

    void imageUpdateOfAnotherPatient()
    {
        openPatient({{kFirst, "Pre", {"Cephalo_Lateral"}, {}}});
        newItem(true);
        m_item->updateRecordsetList();
        CThumbnailWidget* widget = m_item->thumbPane()->getThumbnailWidget(0);
        QVERIFY(widget);
        auto* item = static_cast<CRecordsetImageListWidgetItem*>(widget->listWidget()->item(0));
        // The shown image gets a name the hub does not have. If the update were accepted, the item
        // would be refreshed and this name would be lost.
        item->setRecordsetImage(image(QStringLiteral("Cephalo_Lateral"), QStringLiteral("renamed")));
        // Cleared so that the message searched for below can only come from this one call.
        m_log->clear();
        // The key is that of the visit being shown, and only the chart number C2 is foreign to the
        // open patient C1. A check of the key alone would let the update through.
        m_item->onRecordsetImageListUpdated(QStringLiteral("C2"), kFirst, itemtest::imageName({kFirst, {}, {}, {}}, 0));
        QVERIFY(m_log->contains(QStringLiteral("Invalid chartNo of ImageListUpdated signal")));
        QCOMPARE(item->getRecordsetImage().getFileName(), QStringLiteral("renamed"));
    }

    // A thumbnail a started package brings shows once it has come, without
    // a request of its own; one that came for another patient is not drawn.
    void arrivedThumbnailShown()
    {
        const SVisit visit {kFirst, "Pre", {"Cephalo_Lateral"}, {}};
        // With no thumbnail left on disk from an earlier test, the picture can come only from the
        // package.
        rstest::clearImagesFolder();
        openPatient({visit});
        const QString name = CThumbnailManager::getThumbnailFileName(itemtest::imageName(visit, 0), kFirst);
        // The reply is held back by the delay set on the next line. That leaves time to build the
        // list and see its item still empty before the package is there.
        ktest::SScriptedReply package = rstest::file(rstest::zipBytes({{name, rstest::jpeg(6, 6)}}));
        package.delayMs = 400;
        m_routes->set("POST", "/api/v1/fs/multifilesinone", package);
        // Created before the start, so that the end of the package cannot be missed.
        QSignalSpy ended(CThumbnailArrivals::instance(), &CThumbnailArrivals::signalThumbnailsEnded);
        // The request is under way before the selector exists, so the selector meets a thumbnail
        // that is already on its way.
        QVERIFY(CThumbnailManager::startThumbnailsOfRecordsets(itemtest::kChart, {{kFirst, {itemtest::imageName(visit, 0)}}}));
        newItem(true);
        m_item->updateRecordsetList();
        CThumbnailWidget* widget = m_item->thumbPane()->getThumbnailWidget(0);
        QVERIFY(widget && widget->listWidget()->count() == 1);
        QListWidgetItem* item = widget->listWidget()->item(0);
        QVERIFY(item->data(Qt::DecorationRole).value<QPixmap>().isNull());
        QVERIFY(ended.wait(10000));
        // Tried repeatedly, as the picture may reach the item some time after the arrival was
        // signalled.
        QTRY_COMPARE(item->data(Qt::DecorationRole).value<QPixmap>().size(), QSize(6, 6));
        // Exactly one file request in the whole test: the item waited for the package and did not
        // ask for its thumbnail separately.
        QCOMPARE(m_routes->calls().filter(QStringLiteral("/fs/")), QStringList {QStringLiteral("POST /api/v1/fs/multifilesinone")});

        // The same thumbnail told of for another patient: the item shows what it showed.
        item->setData(Qt::DecorationRole, QPixmap());
        // The file name is the item's own and the file has arrived by now, so only the foreign
        // chart number can keep the picture out. The item was emptied just before, so that a
        // wrongly drawn picture would be noticed.
        emit CThumbnailArrivals::instance()->signalThumbnailsEnded(QStringLiteral("C2"), {name});
        QVERIFY(item->data(Qt::DecorationRole).value<QPixmap>().isNull());
    }

    // A visit's thumbnails show the loading placeholder while they decode on
    // the pictures' worker, the list taking input meanwhile, and fill in as
    // each decode ends; a visit chosen meanwhile drops the older visit's.
    void thumbnailsFillInTheBackground()
    {
        const SVisit first {kFirst, "Pre", {"Cephalo_Lateral"}, {}};
        const SVisit second {kSecond, "Pre", {"Cephalo_Lateral"}, {}};
        rstest::clearImagesFolder();
        openPatient({first, second});
        const QString slow = CThumbnailManager::getThumbnailFileName(itemtest::imageName(first, 0), kFirst);
        const QString quick = CThumbnailManager::getThumbnailFileName(itemtest::imageName(second, 0), kSecond);
        // Noise of 4096 x 4096 takes long to decode, which gives the checks below time to see the
        // loading state. Both files are put in the images folder in advance, so no download plays
        // a part.
        QVERIFY(rstest::writeImagesFile(slow, ktest::noiseJpeg(4096)));
        QVERIFY(rstest::writeImagesFile(quick, rstest::jpeg(6, 6)));
        newItem(true);
        m_item->updateRecordsetList();
        // Chosen explicitly, because the visit the fill selects by itself need not be the one with
        // the slow picture.
        QVERIFY(m_item->selectRecordset(m_data->getRecordset(kFirst)));
        QCOMPARE(m_item->getSelectedRecordset().getRecordsetKey(), kFirst);
        CThumbnailWidget* widget = m_item->thumbPane()->getThumbnailWidget(0);
        QVERIFY(widget && widget->listWidget()->count() == 1);
        auto* item = static_cast<CRecordsetImageListWidgetItem*>(widget->listWidget()->item(0));
        // No event loop has run since the choice, so the end of the decode cannot have been
        // delivered yet, however fast the worker is.
        QVERIFY(item->isLoading());
        QCOMPARE(item->data(Qt::DecorationRole).value<QPixmap>().size(), thumbnailPlaceholder().size());

        // A key posted now is handled while the thumbnail still decodes.
        ktest::CFirstKeyWatch<bool> keys;
        // Evaluated at the moment the key arrives, not afterwards: by the time the test looks
        // again the decode could have ended.
        keys.atPress = [&]() { return item->isLoading(); };
        m_item->installEventFilter(&keys);
        // The event queue takes ownership of a posted event, hence the new. Shift alone changes
        // nothing in the selector.
        QCoreApplication::postEvent(m_item.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier));
        QTRY_VERIFY(keys.pressed);
        // Holds what was noted at the key press: true means that the key got through while the
        // decode was still running. A decode on the main thread would have held the key back until
        // it was done.
        QVERIFY(keys.then);
        // A large picture can take longer than the usual five seconds of QTRY_VERIFY on a slow
        // machine.
        QTRY_VERIFY_WITH_TIMEOUT(!item->isLoading(), 30000);
        QCOMPARE(item->data(Qt::DecorationRole).value<QPixmap>().size(), QSize(4096, 4096));
        // The decoded picture is kept in the image's own data as well as in the item's decoration.
        QCOMPARE(item->getRecordsetImage().cachedThumbnailImage().size(), QSize(4096, 4096));

        // The first visit again, and the second chosen while its thumbnail decodes.
        QVERIFY(m_item->selectRecordset(m_data->getRecordset(kSecond)));
        QVERIFY(m_item->selectRecordset(m_data->getRecordset(kFirst)));
        // Fetched again after each choice, since the group and its items may have been rebuilt and
        // the old pointers must not be used.
        widget = m_item->thumbPane()->getThumbnailWidget(0);
        QVERIFY(widget && widget->listWidget()->count() == 1);
        QVERIFY(static_cast<CRecordsetImageListWidgetItem*>(widget->listWidget()->item(0))->isLoading());
        // The slow decode has been started and its result is no longer wanted; it may still end
        // after this visit's thumbnail is in place.
        QVERIFY(m_item->selectRecordset(m_data->getRecordset(kSecond)));
        widget = m_item->thumbPane()->getThumbnailWidget(0);
        QVERIFY(widget && widget->listWidget()->count() == 1);
        item = static_cast<CRecordsetImageListWidgetItem*>(widget->listWidget()->item(0));
        QCOMPARE(item->getRecordsetImage().getFileName(), itemtest::imageName(second, 0));
        QTRY_VERIFY_WITH_TIMEOUT(!item->isLoading(), 30000);
        // 6 x 6 is the second visit's picture. 4096 x 4096 here would mean that the late result of
        // the first visit had landed in the new item.
        QCOMPARE(item->data(Qt::DecorationRole).value<QPixmap>().size(), QSize(6, 6));
        // The dropped visit must not have added a row of its own either.
        QCOMPARE(widget->listWidget()->count(), 1);
    }

    void layouts_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<QSize>("cell");
        QTest::addColumn<QString>("title");
        // The compact form has large cells and no title; the other has small cells and names its
        // group.
        QTest::newRow("compact") << true << QSize(133, 122) << QString();
        QTest::newRow("titled") << false << QSize(76, 76) << QStringLiteral("Captured");
    }
    void layouts()
    {
        QFETCH(bool, compact);
        QFETCH(QSize, cell);
        QFETCH(QString, title);
        openPatient({});
        newItem(true, compact);
        // Group 1 is the one for captured images, as the expected title shows. The patient has no
        // visits, so the call itself must create the group.
        CThumbnailWidget* widget = m_item->getThumbWidget(1);
        // Asking again returns the same widget instead of building a second one.
        QCOMPARE(m_item->getThumbWidget(1), widget);
        QCOMPARE(widget->listWidget()->gridSize(), cell);
        QCOMPARE(widget->title(), title);
        QVERIFY(!m_item->thumbPane()->isShowHeader());
        // Only the compact form has a fixed list width to check, so the titled row leaves it out.
        if (compact)
            QCOMPARE(widget->listWidget()->width(), 333);
    }
};

KALVORA_TEST_MAIN(TestRecordsetItem)
#include "test_recordsetitem.moc"
