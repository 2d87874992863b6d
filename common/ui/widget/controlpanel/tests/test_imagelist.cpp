// The image import dialog's image list item: server entries from the imaging
// server stand-in (demo patient K0001) and made in the test, day panes and
// filters, the smart recordset, deleting a server image, the hide box, and
// the local page with its folder loader over folders made in the test.
#include "ccontrolitemimagelist.h"
#include "cdelbtnlistwidgetitem.h"
#include "cdirectorytreewidget.h"
#include "cimagingserverstandin.h"
#include "clocalimageupdater.h"
#include "cpatientsmartrecordset.h"
#include "ctestenvironment.h"
#include "cthumbnaillistwidget.h"
#include "cthumbnaillistwidgetitem.h"
#include "cthumbnailwidget.h"
#include "cthumbpane.h"
#include "cthumbset.h"
#include "logcapture.h"
#include "modaldriver.h"
#include "patienttabfixture.h"
#include "spatientdisplayinfo.h"
#include "thumbnail/cthumbnailmanager.h"
#include "transfer/cfiletransferhelper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QResource>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QtTest>

#include <cmath>

using kpquellarclient::x9ds::SImageInfo;
using namespace kalvora;

namespace {

// In these tests modality 0 is Panorama, 1 is Cephalo and 6 is DSLR. mode refines the modality, as
// in 1 with "Lateral", and when is an ISO date and time whose day decides the pane.
SImageInfo serverImage(const QString& name, int modality, const QString& mode, const QString& when)
{
    SImageInfo info;
    info.strImgFileName = name;
    info.modality = modality;
    info.strAcqMode = mode;
    info.dtAcqTime = when;
    return info;
}

bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // The order matters: the exit code has a meaning only after the process has finished normally.
    // A program that cannot be started makes waitForFinished return false, so a missing tool
    // counts as a failure too.
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Returns the path on success and an empty string on failure, so that callers can check the result
// with isEmpty(). format is passed on explicitly because the suffix of path need not name a
// picture type.
QString picture(const QString& path, const char* format, QSize size = QSize(64, 48))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image.save(path, format) ? path : QString();
}

// WCAG relative luminance and contrast ratio.
double luminance(QRgb rgb)
{
    // Turns an 8-bit sRGB channel into linear light. Values up to 10 take the straight part of the
    // curve (10 / 255 = 0.0392), and 11 and above take the power. White gives a luminance of 1 and
    // black 0.
    auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

// The program's skin, as the main window gives it to the control panel.
QString naturalSkin()
{
    const QString folder = ktest::CTestEnvironment::buildDir() + QStringLiteral("/resource/theme/natural");
    // Registered before the sheet is used, so that resource paths in it can be resolved. If the
    // sheet cannot be opened, the result is an empty string, which the caller checks.
    QResource::registerResource(folder + QStringLiteral("/skin.rcc"));
    QFile qss(folder + QStringLiteral("/skin.qss"));
    return qss.open(QIODevice::ReadOnly) ? QString::fromUtf8(qss.readAll()) : QString();
}

// Builds a DICOM file in two steps with the DCMTK tools: img2dcm wraps a bitmap, then dcmodify
// writes the attributes, given as "StudyDate=20240131". Both tools have to be on the path;
// otherwise the result is empty.
QString dicom(const QString& path, const QStringList& attributes)
{
    const QString bmp = picture(path + QStringLiteral(".bmp.tmp"), "BMP");
    if (bmp.isEmpty() || !run(QStringLiteral("img2dcm"), {QStringLiteral("-i"), QStringLiteral("BMP"), bmp, path}))
        return QString();
    // The bitmap was just a step on the way and must not stay in the folder that the test lists
    // later.
    QFile::remove(bmp);
    // Without -nb, dcmodify would leave a backup copy beside the file, in the listed folder.
    QStringList arguments = {QStringLiteral("-nb")};
    for (const QString& attribute : attributes)
        arguments << QStringLiteral("-i") << attribute;
    // dcmodify expects its options first and the file last.
    arguments << path;
    return run(QStringLiteral("dcmodify"), arguments) ? path : QString();
}

void writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
}

// A null widget gives an empty list. A row of another class would appear as a null pointer,
// because the cast is dynamic.
QList<CThumbnailListWidgetItem*> itemsOf(CThumbnailWidget* widget)
{
    QList<CThumbnailListWidgetItem*> items;
    for (int row = 0; widget && row < widget->listWidget()->count(); ++row)
        items << dynamic_cast<CThumbnailListWidgetItem*>(widget->listWidget()->item(row));
    return items;
}

// Chooses an entry of the next context menu that opens.
void chooseFromNextMenu(const QString& text)
{
    // A context menu runs its own event loop and blocks the caller. The choice therefore has to be
    // arranged before the menu opens, and a timer does it from inside that loop.
    auto* poll = new QTimer; // deletes itself once it chose
    QObject::connect(poll, &QTimer::timeout, poll, [poll, text] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // No menu is open yet, so the timer simply tries again 10 ms later.
        if (!menu)
            return;
        poll->deleteLater();
        for (QAction* action : menu->actions())
            if (action->text() == text)
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
    });
    poll->start(10);
}

} // namespace

class TestImageList : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_server;
    // Held by pointer because the hub needs the address and a token of the server, which exist
    // only once initTestCase() has started it.
    std::unique_ptr<CHubFixture> m_hub;
    QWidget m_host;
    QVBoxLayout* m_layout = nullptr;
    // Declared after m_host, so that it is destroyed before the widget it was built on.
    std::unique_ptr<CControlitemImageList> m_item;
    QTemporaryDir m_files;

    void makeItem()
    {
        // The old item has to be gone before the new one is built. The next line alone would
        // construct the new item while the old one still sat in the same layout.
        m_item.reset();
        m_item.reset(new CControlitemImageList(m_layout, &m_host));
        // serverEntries() captures the log under this same name, so the two strings have to agree.
        m_item->setOwner("ImageListTest");
    }
    QStringList paneNames() const
    {
        QStringList names;
        for (int i = 0; i < m_item->thumbSet()->paneCount(); ++i)
            names << m_item->thumbSet()->getPane(i)->getName();
        return names;
    }
    CThumbPane* pane(const QString& name) const
    {
        // A negative index means that no pane has this name. It becomes null, which tests can
        // check before they use the pane.
        const int index = m_item->thumbSet()->indexOfPane(name, nullptr);
        return index >= 0 ? m_item->thumbSet()->getPane(index) : nullptr;
    }
    QComboBox* combo(const char* name) const { return m_item->findChild<QComboBox*>(QLatin1String(name)); }
    QStringList comboTexts(const char* name) const
    {
        QStringList texts;
        for (int i = 0; i < combo(name)->count(); ++i)
            texts << combo(name)->itemText(i);
        return texts;
    }
    CLocalSettingData* local() { return m_hub->settings()->getLocalSettingData(); }
    QStringList localNames() const
    {
        QStringList names;
        for (CThumbnailListWidgetItem* item : itemsOf(m_item->localThumbnails()))
            names << item->itemData().urlText(0);
        return names;
    }
    // The further 50 ms let events that are still queued arrive after the loader reports its end.
    // If the wait fails, the macro leaves just this helper: the test is marked as failed but runs
    // on.
    void waitForLoader() { QTRY_VERIFY_WITH_TIMEOUT(!m_item->isLoadingLocalImages(), 60000); QTest::qWait(50); }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        QVERIFY(m_files.isValid());
        QVERIFY2(m_server.start(ktest::environment().root() + QStringLiteral("/server")), qPrintable(m_server.errorText()));
        // The server has to be running by now, as both its address and the user token come from
        // it.
        m_hub.reset(new CHubFixture(m_server.baseUrl(), m_server.requestUserToken()));
        // serverEntries() relies on these three: images of modality 0, 1 and 6 are expected in the
        // list, the others are not.
        m_hub->settings()->getSharingSettingData()->getView()->setImportedImagesFromServer(
            {QStringLiteral("Panorama"), QStringLiteral("Cephalo"), QStringLiteral("DSLR")});
        m_layout = new QVBoxLayout(&m_host);
        // The server page is the starting state that the tests count on.
        local()->setImportImageFromServer(true);
    }
    void cleanup()
    {
        m_item.reset();
        // daysNewestFirstByTheirDate() sets this variable. It is cleared here and not there, so
        // that a check failing halfway cannot pass the Austrian date format on to the next test.
        qunsetenv("LC_ALL");
    }
    void cleanupTestCase()
    {
        // Taken down from the user to the used: the item works with the hub, and the hub talks to
        // the server.
        m_item.reset();
        m_hub.reset();
        m_server.stop();
    }

    void serverEntries()
    {
        QVector<SImageInfo> images;
        QCOMPARE(CFileTransferHelper::getPatientImageList(&m_hub->client(), QStringLiteral("K0001"), &images), 0);
        // Fetched before the list is set, so that the entry for 20240201_0001.dcm can have a
        // picture.
        CThumbnailManager::downloadThumbnailsByChartNo(QStringLiteral("K0001"));
        int fromServer = 0; // Panorama, Cephalo and DSLR images; the demo's 3D model scans are never listed
        for (const SImageInfo& image : images)
            fromServer += image.modality == 0 || image.modality == 1 || image.modality == 6;
        QVERIFY(fromServer >= 2);
        // The first three have modalities outside the accepted ones and must not appear. The
        // fourth is accepted, has its mode in lower case and has no thumbnail on the server. That
        // explains the fromServer + 1 entries below.
        images << serverImage("ct.dcm", 2, "", "2024-02-01T10:00:00")
               << serverImage("scan.stl", 9, "Upper", "2024-02-01T10:00:00")
               << serverImage("impression.jpg", 8, "", "2024-02-01T10:00:00")
               << serverImage("lower-case.dcm", 1, "lateral", "2024-02-01T10:00:00");
        CLogCapture log({QStringLiteral("ImageListTest")});
        makeItem();
        m_item->setServerImageList(images, {});
        // Collected by file name across all panes, since the images fall on different days. Text 0
        // of an entry is the file name, 1 the image type and 2 the time of acquisition.
        QMap<QString, SThumbnailInfo> entries;
        for (int i = 0; i < m_item->thumbSet()->paneCount(); ++i)
            for (CThumbnailListWidgetItem* item : itemsOf(m_item->thumbSet()->getPane(i)->getThumbnailWidget(0)))
                entries.insert(item->itemData().urlText(0), item->itemData());
        QVERIFY(!entries.contains("ct.dcm") && !entries.contains("scan.stl") && !entries.contains("impression.jpg"));
        QCOMPARE(entries.size(), fromServer + 1);
        const SThumbnailInfo ceph = entries.value(QStringLiteral("20240201_0001.dcm"));
        QCOMPARE(ceph.urlText(1), QStringLiteral("Cephalo_Lateral"));
        QCOMPARE(ceph.urlText(2), QStringLiteral("2024-02-01T10:00:00"));
        QVERIFY(!ceph.image.isNull());
        QCOMPARE(entries.value(QStringLiteral("20240201_0002.jpg")).urlText(1), QStringLiteral("Photo_Lateral"));
        // The mode came as "lateral", yet the type has to read as the known name with a capital
        // letter.
        QCOMPARE(entries.value(QStringLiteral("lower-case.dcm")).urlText(1), QStringLiteral("Cephalo_Lateral"));
        // The missing thumbnail: one warning, the entry kept.
        QVERIFY(entries.value(QStringLiteral("lower-case.dcm")).image.isNull());
        QCOMPARE(log.lines().filter(QStringLiteral("imgThumbnail is null (lower-case.dcm)")).size(), 1);

        // The modality filter by the modality name still shows a typed cephalogram.
        auto* modality = combo("cmbControlModality");
        QCOMPARE(comboTexts("cmbControlModality").first(), QStringLiteral("Modality All"));
        // Looked up by the data behind the entry, not by its visible text. The filter value is
        // "Cephalo" while the images are typed Cephalo_Lateral, so comparing whole names would
        // hide them.
        modality->setCurrentIndex(modality->findData(QStringLiteral("Cephalo")));
        QStringList shown;
        for (int i = 0; i < m_item->thumbSet()->paneCount(); ++i)
            for (CThumbnailListWidgetItem* item : itemsOf(m_item->thumbSet()->getPane(i)->getThumbnailWidget(0)))
                shown << item->itemData().urlText(0);
        // Sorted because the order of the panes is not the subject here.
        shown.sort();
        QCOMPARE(shown, QStringList({"20240201_0001.dcm", "lower-case.dcm"}));
    }

    void daysNewestFirstByTheirDate()
    {
        // getDateFormat() has to follow the environment although the default QLocale is C. The
        // variable is set before the item is built, so its pane names use this format.
        qputenv("LC_ALL", "de_AT");
        QCOMPARE(getDateFormat(), QStringLiteral("dd.MM.yyyy"));
        makeItem();
        // The days are chosen so that sorting by text goes wrong: descending text would start with
        // 31.01.2024 and ascending text would put 24.12.2023 second. The last argument names the
        // images not assigned to a recordset, and "C.DCM" has to match c.dcm.
        m_item->setServerImageList({serverImage("a.jpg", 6, "Facial Lateral", "2024-01-31T09:00:00"),
                                    serverImage("b.jpg", 6, "Facial PA", "2024-02-01T09:00:00"),
                                    serverImage("c.dcm", 0, "", "2023-12-24T09:00:00"),
                                    serverImage("d.jpg", 6, "Facial Smile", "2024-01-31T11:00:00")},
                                   {QStringLiteral("C.DCM")});
        QCOMPARE(paneNames(), QStringList({"01.02.2024", "31.01.2024", "24.12.2023"}));
        QCOMPARE(comboTexts("cmbControlRecordset"), QStringList({"Date All", "01.02.2024", "31.01.2024", "24.12.2023"}));
        // a.jpg and d.jpg were taken at different hours of the same day and share one pane.
        QCOMPARE(itemsOf(pane("31.01.2024")->getThumbnailWidget(0)).size(), 2);

        // Photographs only: no smart recordset; one panoramic image enables it.
        QVERIFY(!pane("31.01.2024")->getSmartRecordsetButton()->isEnabled());
        QVERIFY(pane("24.12.2023")->getSmartRecordsetButton()->isEnabled());
        QCOMPARE(pane("24.12.2023")->getHelpButton()->toolTip(), m_item->smartRecordsetHelp());
        QVERIFY(m_item->smartRecordsetHelp().startsWith(
            QStringLiteral("<div style=\"max-width:300px;\"><h3>Create a Smart Recordset</h3><ol><li>Set the image list option to [Server].</li><li>")));
        QVERIFY(m_item->smartRecordsetHelp().endsWith(QStringLiteral("registered to the recordset.</li></div>")));

        // The date filter.
        combo("cmbControlRecordset")->setCurrentIndex(2);
        QCOMPARE(paneNames(), QStringList({"31.01.2024"}));
        combo("cmbControlRecordset")->setCurrentIndex(0);

        // While updates are off nothing changes.
        m_item->setServerListUpdatesEnabled(false);
        // This empty list would clear all panes if it were taken; the three days have to stay.
        m_item->setServerImageList({}, {});
        QCOMPARE(paneNames().size(), 3);
        // Updates are on again from here, which the next setServerImageList() call needs.
        m_item->setUpdatesAccepted(true);

        // The hide box: only unassigned images (names compared without case); none at all hides every pane.
        local()->setShowMessageBoxWhenUncheckShowAllImage(false);
        m_item->findChild<QCheckBox*>()->click();
        QCOMPARE(paneNames(), QStringList({"24.12.2023"}));
        QVERIFY(local()->isHideImageInRecordset());
        // The second list is empty, so a.jpg counts as assigned and its pane is hidden while the
        // box is ticked.
        m_item->setServerImageList({serverImage("a.jpg", 6, "Facial Lateral", "2024-01-31T09:00:00")}, {});
        QCOMPARE(paneNames(), QStringList());
        // The setting lives in the shared hub, so the box is unticked again for the tests that
        // follow.
        m_item->findChild<QCheckBox*>()->click();
        QVERIFY(!local()->isHideImageInRecordset());

        // removeServerImage drops the entry and its pane.
        m_item->removeServerImage(QStringLiteral("a.jpg"));
        QCOMPARE(paneNames(), QStringList());
    }

    void hideHintStopsOnlyWithTheBoxAndOk()
    {
        makeItem();
        local()->setShowMessageBoxWhenUncheckShowAllImage(true);
        auto* box = m_item->findChild<QCheckBox*>();
        CModalDriver driver;
        QStringList asked;
        // Builds a handler for the driver: tick sets the check box in the message, and result is
        // the code it closes with. The handler returns false for a widget that is not the message,
        // which leaves it unanswered.
        auto answer = [&asked](bool tick, int result) {
            return [&asked, tick, result](QWidget* widget) {
                auto* dialog = qobject_cast<CUIFXMessageDialog*>(widget);
                if (!dialog)
                    return false;
                asked << dialog->windowTitle() + QLatin1Char('|') + dialog->textLabel()->text();
                // Ticked before done(), since the state of the box is read when the message
                // closes.
                if (auto* check = dialog->findChild<QCheckBox*>())
                    check->setChecked(tick);
                dialog->done(result);
                return true;
            };
        };
        // Registered before the click, so that the answer is ready when the message appears.
        driver.expect(answer(false, 1));
        box->click(); // on, OK without the tick
        QTRY_COMPARE(asked.size(), 1);
        // OK without the tick leaves the hint on, which the third click needs in order to bring
        // the message up again.
        QVERIFY(local()->isShowMessageBoxWhenUncheckShowAllImage());
        // The clicks alternate: the first and third tick the box and ask, the second and fourth
        // untick it. asked therefore grows to two in all.
        box->click(); // off: no hint
        driver.expect(answer(true, 1));
        box->click();
        QTRY_COMPARE(asked.size(), 2);
        QVERIFY(!local()->isShowMessageBoxWhenUncheckShowAllImage());
        QCOMPARE(asked.first(),
                 QStringLiteral("Message|Enabling this option only shows images that have not been assigned to Recordsets."));
        box->click();
        // Leaves the shared setting as the later tests expect it, with no image hidden.
        local()->setHideImageInRecordset(false);
    }

    void smartRecordsetOfAPane()
    {
        makeItem();
        // No pane means no dialog: the call returns null and does not touch the pointer.
        QVERIFY(!m_item->createSmartRecordsetDialog(nullptr));
        // Three images fall on 2 April and one on 1 March. The dialog for April must take neither
        // other.dcm of the other day nor the photograph.
        m_item->setServerImageList({serverImage("lat.dcm", 1, "Lateral", "2024-04-02T09:00:00"),
                                    serverImage("photo.jpg", 6, "Facial Lateral", "2024-04-02T09:10:00"),
                                    serverImage("pano.dcm", 0, "", "2024-04-02T09:20:00"),
                                    serverImage("other.dcm", 1, "PA", "2024-03-01T09:00:00")},
                                   {});
        QList<CThumbPane*> asked;
        connect(m_item.get(), &CControlitemImageList::signalSmartRecordset, this, [&asked](CThumbPane* p) { asked << p; });
        CThumbPane* day = pane(QStringLiteral("2024-04-02"));
        QVERIFY(day);
        // The button only reports its pane through the signal. Building the dialog is a separate
        // call, made below.
        day->getSmartRecordsetButton()->click();
        QCOMPARE(asked, QList<CThumbPane*>({day}));
        // The dialog also has m_host as its parent. The pointer deletes it at the end of the test,
        // and a deleted QObject removes itself from its parent.
        std::unique_ptr<CPatientSmartRecordset> dialog(m_item->createSmartRecordset(day));
        QVERIFY(dialog);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->parentWidget(), &m_host);
        QStringList names;
        for (const CRecordsetImage& image : dialog->getImages())
            if (!image.getFileName().isEmpty())
                names << image.getModality() + QLatin1Char('=') + image.getFileName();
        QCOMPARE(names, QStringList({"Cephalo_Lateral=lat.dcm", "Panorama=pano.dcm"}));
        // The date is taken over from the day of the pane.
        QCOMPARE(dialog->findChild<QDateEdit*>()->date(), QDate(2024, 4, 2));
        // In the program's skin the button is as wide as its text.
        const QString skin = naturalSkin();
        QVERIFY(!skin.isEmpty());
        // Set on the host, from which the sheet reaches the buttons of the item inside it.
        m_host.setStyleSheet(skin);
        m_host.resize(400, 700);
        m_host.show();
        // Sizes are final only after the window has been laid out and exposed, so the button is
        // measured after this.
        QVERIFY(QTest::qWaitForWindowExposed(&m_host));
        QPushButton* smart = day->getSmartRecordsetButton();
        QTRY_VERIFY(smart->isVisible());
        // A button narrower than its size hint would cut off its text. The message gives both
        // widths if that happens.
        QVERIFY2(smart->width() >= smart->sizeHint().width(),
                 qPrintable(QStringLiteral("%1 < %2").arg(smart->width()).arg(smart->sizeHint().width())));
        // Being wide enough is not sufficient: the button must also lie wholly inside its parent,
        // or its edge would be clipped.
        QVERIFY(QRect(QPoint(0, 0), smart->parentWidget()->size()).contains(smart->geometry()));
        m_host.hide();
        // m_host is shared, so the sheet must not style the widgets of later tests.
        m_host.setStyleSheet(QString());
        // A pane without thumbnails.
        m_item->thumbSet()->addPane(QStringLiteral("empty"), false);
        QVERIFY(!m_item->createSmartRecordsetDialog(pane(QStringLiteral("empty"))));
    }

    void deletingAServerImage()
    {
        kpquellarclient::x9ds::SAccountInfo user;
        user.strAccountName = QStringLiteral("admin");
        // This flag is the right to delete. The last part of the test clears it and expects a
        // warning in place of the question.
        user.bDataDel = true;
        m_hub->account()->setLoginedUser(user);
        makeItem();
        m_host.show();
        m_item->setServerImageList({serverImage("doomed.jpg", 6, "Facial PA", "2024-04-02T09:00:00")}, {});
        QSignalSpy deleted(m_item.get(), &CControlitemImageList::signalDeleteServerImage);
        QVERIFY(pane(QStringLiteral("2024-04-02")));
        CThumbnailListWidgetItem* item = itemsOf(pane(QStringLiteral("2024-04-02"))->getThumbnailWidget(0)).value(0);
        QVERIFY(item);
        CModalDriver driver;
        QStringList asked;
        // Two answers are queued in order: 0 declines the first question and 1 confirms the
        // second. answer is captured by value because it changes with each round of the loop.
        for (int answer : {0, 1})
            driver.expect([&asked, answer](QWidget* widget) {
                auto* box = qobject_cast<CUIFXMessageDialog*>(widget);
                if (!box)
                    return false;
                asked << box->textLabel()->text();
                box->done(answer);
                return true;
            });
        // Has to come before the slot call, which does not return until the menu has been
        // answered.
        chooseFromNextMenu(QStringLiteral("Delete Image from Server"));
        m_item->slotServerImageContextMenu(QPoint(10, 10), item);
        // Declined, so nothing is emitted. The same steps with the second answer then emit the
        // signal once, with the file name.
        QCOMPARE(deleted.count(), 0);
        chooseFromNextMenu(QStringLiteral("Delete Image from Server"));
        m_item->slotServerImageContextMenu(QPoint(10, 10), item);
        QCOMPARE(deleted.count(), 1);
        QCOMPARE(deleted.at(0).at(0).toString(), QStringLiteral("doomed.jpg"));
        QCOMPARE(asked, QStringList({"Are you sure you want to delete the image from the server completely?",
                                     "Are you sure you want to delete the image from the server completely?"}));
        // No item, or one without a file name: no menu.
        m_item->slotServerImageContextMenu(QPoint(10, 10), nullptr);
        QVERIFY(!QApplication::activePopupWidget());

        // Without the right: its warning, and nothing emitted.
        user.bDataDel = false;
        // Handed over again after the change, because the account has to learn of the cleared
        // flag.
        m_hub->account()->setLoginedUser(user);
        driver.expectMessage();
        chooseFromNextMenu(QStringLiteral("Delete Image from Server"));
        m_item->slotServerImageContextMenu(QPoint(10, 10), item);
        QTRY_VERIFY(!driver.pending());
        QCOMPARE(driver.messageTexts(), QStringList({"The function has not been enabled in admin user account."}));
        // Still the one signal from the confirmed deletion above.
        QCOMPARE(deleted.count(), 1);
        m_host.hide();
    }

    void localFolder()
    {
        const QString folder = m_files.path() + QStringLiteral("/local");
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/sub")));
        // Wider than a thumbnail on purpose: 600 x 300 has to shrink to 256 x 128 with its
        // proportions kept. The upper-case suffix has to be recognised as well.
        QVERIFY(!picture(folder + QStringLiteral("/b.PNG"), "PNG", QSize(600, 300)).isEmpty());
        QVERIFY(!picture(folder + QStringLiteral("/A.jpg"), "JPG").isEmpty());
        QVERIFY(!picture(folder + QStringLiteral("/sub/inner.png"), "PNG").isEmpty());
        writeText(folder + QStringLiteral("/Model.StL"), "solid x\nendsolid x\n");
        // A file with a picture suffix that cannot be decoded stays in the list, with a null
        // image.
        writeText(folder + QStringLiteral("/broken.png"), "not a picture");
        writeText(folder + QStringLiteral("/notes.txt"), "text");
        // The link, the text file and the picture in the subfolder are all missing from the
        // expected names, so the listing skips links and other file types and does not descend.
        QVERIFY(QFile::link(folder + QStringLiteral("/A.jpg"), folder + QStringLiteral("/link.jpg")));
        QVERIFY(!dicom(folder + QStringLiteral("/study.dcm"), {"StudyDate=20240131", "StudyTime=102030"}).isEmpty());
        QVERIFY(!dicom(folder + QStringLiteral("/nostudytime.dcm"), {"StudyDate=20240131"}).isEmpty());
        // Erases StudyTime, tag (0008,0030), altogether, so this file has a study date but no
        // time.
        QVERIFY(run(QStringLiteral("dcmodify"), {QStringLiteral("-nb"), QStringLiteral("-ea"), QStringLiteral("(0008,0030)"),
                                                 folder + QStringLiteral("/nostudytime.dcm")}));

        // Both settings are in place before makeItem(), because the new item opens its page and
        // folder from them.
        local()->setImportImageFromServer(false);
        local()->getLocalSelectedPath()->setLastLocalPath(folder);
        makeItem();
        QVERIFY(m_item->findChild<QRadioButton*>(QStringLiteral("rdoControlImageLocal"))->isChecked());
        waitForLoader();
        QCOMPARE(m_item->findChild<QLineEdit*>()->text(), folder);
        // The order ignores case. By character code Model.StL would come right after A.jpg, ahead
        // of the lower-case names.
        QCOMPARE(localNames(), QStringList({"A.jpg", "b.PNG", "broken.png", "Model.StL", "nostudytime.dcm", "study.dcm"}));
        QMap<QString, SThumbnailInfo> items;
        for (CThumbnailListWidgetItem* item : itemsOf(m_item->localThumbnails()))
            items.insert(item->itemData().urlText(0), item->itemData());
        QCOMPARE(items.value("b.PNG").image.size(), QSize(256, 128));
        // For a local picture, text 7 holds the full path.
        QCOMPARE(items.value("b.PNG").urlText(7), folder + QStringLiteral("/b.PNG"));
        QVERIFY(items.value("broken.png").image.isNull());
        // A model file cannot be decoded as a picture, so it gets the fixed image from the
        // resources.
        QCOMPARE(items.value("Model.StL").image, QImage(QStringLiteral(":/images/img/scan_thumbnail.png")));
        // The caption is put together from StudyDate 20240131 and StudyTime 102030. Without a
        // time, as in nostudytime.dcm, the caption has to contain the file name.
        QCOMPARE(items.value("study.dcm").name, QStringLiteral("2024-01-31 10:20:30"));
        QVERIFY2(items.value("nostudytime.dcm").name.contains(QStringLiteral("nostudytime.dcm")),
                 qPrintable(items.value("nostudytime.dcm").name));

        // A typed path that is no folder is ignored; a vanished one falls back to its parent.
        auto* edit = m_item->findChild<QLineEdit*>();
        edit->setText(folder + QStringLiteral("/A.jpg"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(m_item->directoryTree()->currentPath(), folder);
        // Neither gone nor deeper exists, so the search climbs two levels to the folder that does.
        m_item->directoryTree()->selectPath(folder + QStringLiteral("/gone/deeper"));
        QCOMPARE(m_item->directoryTree()->currentPath(), folder);
        edit->setText(folder + QStringLiteral("/sub"));
        QTest::keyClick(edit, Qt::Key_Return);
        waitForLoader();
        QCOMPARE(localNames(), QStringList({"inner.png"}));
        // The accepted folder is also stored as the last path, from which the next item starts.
        QCOMPARE(local()->getLocalSelectedPath()->getLastLocalPath(), folder + QStringLiteral("/sub"));

        // An empty last path falls back to the pictures folder.
        local()->getLocalSelectedPath()->setLastLocalPath(QString());
        makeItem();
        waitForLoader();
        // Compared in canonical form, so that a link or a trailing slash in either path makes no
        // difference.
        QCOMPARE(QDir(m_item->directoryTree()->currentPath()).canonicalPath(),
                 QDir(QStandardPaths::locate(QStandardPaths::PicturesLocation, QString(), QStandardPaths::LocateDirectory))
                     .canonicalPath());
        local()->setImportImageFromServer(true);
    }

    // A local picture's name stands out over a light picture: the text
    // against the band under it has a contrast of 4.5 : 1 at least.
    void localCaptionOverALightPicture()
    {
        const QString folder = m_files.path() + QStringLiteral("/light");
        QVERIFY(QDir().mkpath(folder));
        // White is the hardest background for a light caption: if the band under the text let too
        // much of it through, the two would hardly differ.
        QImage white(300, 200, QImage::Format_RGB32);
        white.fill(Qt::white);
        QVERIFY(white.save(folder + QStringLiteral("/white.png"), "PNG"));
        local()->setImportImageFromServer(false);
        local()->getLocalSelectedPath()->setLastLocalPath(folder);
        makeItem();
        waitForLoader();
        QCOMPARE(localNames(), QStringList({"white.png"}));
        m_host.resize(400, 700);
        m_host.show();
        // The cell is grabbed from the screen layout, so the window has to be exposed first.
        QVERIFY(QTest::qWaitForWindowExposed(&m_host));
        QListWidget* list = m_item->localThumbnails()->listWidget();
        const QRect cell = list->visualItemRect(list->item(0));
        QVERIFY(!cell.isEmpty());
        // Converted to one fixed format, so that equal colours give equal pixel values when they
        // are counted.
        const QImage shown = list->viewport()->grab(cell).toImage().convertToFormat(QImage::Format_RGB32);
        // The caption lies across the middle of the cell: its brightest pixel
        // is the text, its most frequent one the band.
        QHash<QRgb, int> counts;
        double brightest = 0;
        const int middle = shown.height() / 2;
        // Samples 13 rows around the middle and the central half of the width, which keeps the
        // edges of the cell out of the count.
        for (int y = middle - 6; y <= middle + 6; ++y) {
            for (int x = shown.width() / 4; x < shown.width() * 3 / 4; ++x) {
                const QRgb pixel = shown.pixel(x, y);
                ++counts[pixel];
                brightest = qMax(brightest, luminance(pixel));
            }
        }
        // Zero is not among the counted pixels, as RGB32 pixels have their alpha byte set. Its
        // count is 0, so the first colour looked at replaces it.
        QRgb band = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.value() > counts.value(band))
                band = it.key();
        }
        // The 0.05 on both sides belongs to the WCAG formula. White text on black gives 1.05 /
        // 0.05 = 21; with white text the band may have a luminance of about 0.183 at most to reach
        // 4.5.
        const double ratio = (brightest + 0.05) / (luminance(band) + 0.05);
        QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 : 1 on %2").arg(ratio).arg(QColor(band).name())));
        m_host.hide();
        // Cleared so that no later item starts in this folder by itself.
        local()->getLocalSelectedPath()->setLastLocalPath(QString());
        local()->setImportImageFromServer(true);
    }

    void anotherFolderStopsTheListing()
    {
        const QString longFolder = m_files.path() + QStringLiteral("/long");
        const QString shortFolder = m_files.path() + QStringLiteral("/short");
        QVERIFY(QDir().mkpath(longFolder) && QDir().mkpath(shortFolder));
        // With 120 pictures of 1200 x 900 pixels to decode, the loader is meant to be still busy
        // when the folder changes.
        QImage big(1200, 900, QImage::Format_RGB32);
        big.fill(Qt::darkRed);
        for (int i = 0; i < 120; ++i)
            QVERIFY(big.save(longFolder + QStringLiteral("/img%1.png").arg(i, 3, 10, QLatin1Char('0')), "PNG", 0));
        QVERIFY(!picture(shortFolder + QStringLiteral("/only.png"), "PNG").isEmpty());
        local()->setImportImageFromServer(false);
        local()->getLocalSelectedPath()->setLastLocalPath(longFolder);
        makeItem();
        // Waits for the first entry, which proves that the long listing has begun before it is
        // interrupted.
        QTRY_VERIFY(m_item->localThumbnails()->listWidget()->count() > 0);
        m_item->directoryTree()->selectPath(shortFolder);
        waitForLoader();
        // Gives late results of the first folder time to arrive, so that one would show up in the
        // comparison below.
        QTest::qWait(100);
        // The list has to be exactly this one name: entries already shown from the long folder are
        // gone, and none was added after the change.
        QCOMPARE(localNames(), QStringList({"only.png"}));
        local()->setImportImageFromServer(true);
    }

    void deleteButtonRow()
    {
        QListWidget list;
        // Passing the list to the constructor appends the row, so no addItem() is needed.
        auto* row = new QListWidgetItem(&list);
        auto* widget = new CDelBtnListWidgetItem;
        // From here the list owns the widget, which is why it is created without a parent and
        // never deleted here.
        list.setItemWidget(row, widget);
        // The widget is told its row, because the signal of its button hands that same pointer
        // back to the receiver.
        widget->setListWidgetItem(row);
        QCOMPARE(widget->objectName(), QStringLiteral("CDelBtnListWidgetItem"));
        QList<QListWidgetItem*> clicked;
        connect(widget, &CDelBtnListWidgetItem::ClickedDelBtn, this, [&clicked](QListWidgetItem* item) { clicked << item; });
        auto* button = widget->findChild<QPushButton*>(QStringLiteral("btnDel"));
        QCOMPARE(button->text(), QStringLiteral("Del"));
        button->click();
        QCOMPARE(clicked, QList<QListWidgetItem*>({row}));
    }
};

// The test class is declared in this .cpp file, so its moc output has to be included here too,
// after the class.
KALVORA_TEST_MAIN(TestImageList)
#include "test_imagelist.moc"
