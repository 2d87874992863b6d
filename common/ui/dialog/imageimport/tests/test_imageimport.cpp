// The image import dialog against the imaging server stand-in (demo patient
// K0001 with its recordset of 2024-02-01: a lateral cephalogram and a lateral
// photo; K0003 without recordsets): slots, local imports with their copies,
// thumbnails and tags, DICOM dates and spacing, refused files and drops,
// Save in order with its request log, Restore, and the unsaved-changes question.
#include "analysis/imagetypes.h"
#include "ccontrolitemimagelist.h"
#include "cdicomimage.h"
#include "cimageeditdialog.h"
#include "cimageimportdialog.h"
#include "cimagingserverstandin.h"
#include "cimportimagelistwidget.h"
#include "cmanagerecordsetguide.h"
#include "cpatientsmartrecordset.h"
#include "cthumbnaillistwidgetitem.h"
#include "cthumbpane.h"
#include "cthumbset.h"
#include "crecordsetimagelistwidgetitem.h"
#include "ctagbridge.h"
#include "ctestenvironment.h"
#include "dicomfixtures.h"
#include "cthumbnailwidget.h"
#include "cuiprogressdialog.h"
#include "fulldisk.h"
#include "logcapture.h"
#include "imagefile/imagefileloading.h"
#include "modaldriver.h"
#include "mutations.h"
#include "patienttabfixture.h"
#include "hostilepictures.h"
#include "peakresident.h"
#include "phonephoto.h"
#include "sthumbnailinfo.h"
#include "tag/ctagfilemanager.h"
#include "thumbnail/cthumbnailmanager.h"
#include "thumbnail/thumbnailnames.h"
#include "transfer/cblockingcall.h"
#include "transfer/cfiletransferhelper.h"
#include "transfer/coutbox.h"
#include "x9ds/cpostimagesbychartno.h"

#include "appfolders.h"

#include <QBuffer>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QtTest>

using namespace kalvora;

namespace {

const SRecordsetKey kVisit(QDate(2024, 2, 1), 1);
const QString kCeph = QStringLiteral("20240201_0001.dcm");
const QString kPhoto = QStringLiteral("20240201_0002.jpg");
const QString kComponent = QStringLiteral("ImportTest");

bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A small picture in a test folder.
QString picture(const QString& folder, const QString& name, const char* format, QColor colour)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = folder + QLatin1Char('/') + name;
    return image.save(path, format) ? path : QString();
}

// A DICOM image made by img2dcm, with the attributes dcmodify then sets.
QString dicom(const QString& folder, const QString& name, const QStringList& attributes)
{
    const QString bmp = picture(folder, name + QStringLiteral(".bmp"), "BMP", Qt::gray);
    const QString path = folder + QLatin1Char('/') + name;
    if (bmp.isEmpty() || !run(QStringLiteral("img2dcm"), {QStringLiteral("-i"), QStringLiteral("BMP"), bmp, path}))
        return QString();
    QStringList arguments = {QStringLiteral("-nb")};
    for (const QString& attribute : attributes)
        arguments << QStringLiteral("-i") << attribute;
    arguments << path;
    return attributes.isEmpty() || run(QStringLiteral("dcmodify"), arguments) ? path : QString();
}

// A picture larger than a thumbnail, with edges that a smooth and a fast
// scaling draw differently, as a PNG, JPG or (through img2dcm) DICOM file;
// another `shift` makes another picture of the same size.
QString patternFile(const QString& folder, const QString& name, const QString& format, QSize size, int shift)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7 + shift) % 256, (y * 5 + 3 * shift) % 256, ((x ^ y) & 8) ? 230 : 20));
    const QString path = folder + QLatin1Char('/') + name + QLatin1Char('.') + format.toLower();
    if (format != QLatin1String("DCM"))
        return image.save(path, qPrintable(format)) ? path : QString();
    const QString bmp = path + QStringLiteral(".bmp");
    const bool made = image.save(bmp, "BMP")
                      && run(QStringLiteral("img2dcm"), {QStringLiteral("-i"), QStringLiteral("BMP"), bmp, path})
                      && run(QStringLiteral("dcmodify"),
                             {QStringLiteral("-nb"), QStringLiteral("-i"), QStringLiteral("(0028,0030)=0.1\\0.1"), path});
    return made ? path : QString();
}

// The thumbnail an import's upload sends, made as the dialog makes it from the
// source file's decode at preview size (360 pixels at most each way): scaled
// smoothly into 180x180, as JPEG.
QByteArray expectedUploadThumbnail(const QString& source)
{
    constexpr int kPreviewSide = 360;
    QImage decoded;
    if (source.endsWith(QLatin1String(".dcm"))) {
        decoded = readDicomPreview(source, kPreviewSide);
    } else {
        decoded = readPicturePreview(source, kPreviewSide);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (decoded.isNull() || !decoded.scaled(180, 180, Qt::KeepAspectRatio, Qt::SmoothTransformation).save(&buffer, "JPG"))
        return QByteArray();
    return bytes;
}

using ktest::phonePhoto;
using ktest::shownAsTaken;

QMimeData* urlDrop(const QStringList& paths)
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

QMimeData* thumbDrop(const char* format, const QString& fileName, const QString& modality)
{
    SThumbnailInfo info;
    info.setUrlText(0, fileName);
    info.setUrlText(1, modality);
    auto* data = new QMimeData;
    info.writeToMimeData(QLatin1String(format), data);
    return data;
}

QStringList imagesFolderFiles()
{
    return QDir(getImagesFolder()).entryList(QDir::Files, QDir::Name);
}

} // namespace

class TestImageImport : public QObject
{
    Q_OBJECT

    ktest::CImagingServerStandin m_server;
    QString m_token;
    std::unique_ptr<CHubFixture> m_hub;
    std::unique_ptr<CImageImportDialog> m_dialog;
    QTemporaryDir m_files;
    QString m_requestLog;
    // Edit dialogs opened by added images: answered with m_editAnswer, counted.
    QTimer m_editWatcher;
    int m_editAnswer = QDialog::Rejected;
    QStringList m_editedFiles;

    CImportImageListWidget* slotList() const { return m_dialog->findChild<CImportImageListWidget*>(); }
    QListWidgetItem* slotItem(const QString& modality) const
    {
        for (int row = 0; row < slotList()->count(); ++row) {
            auto* item = dynamic_cast<CRecordsetImageListWidgetItem*>(slotList()->item(row));
            if (item && item->getRecordsetImage().getModality() == modality)
                return item;
        }
        return nullptr;
    }
    CRecordsetImage slotImage(const QString& modality) const
    {
        auto* item = dynamic_cast<CRecordsetImageListWidgetItem*>(slotItem(modality));
        return item ? item->getRecordsetImage() : CRecordsetImage();
    }
    QPushButton* button(const char* name) const { return m_dialog->findChild<QPushButton*>(QLatin1String(name)); }
    bool drop(const QString& modality, QMimeData* data)
    {
        std::unique_ptr<QMimeData> owned(data);
        return m_dialog->slotDrop(slotItem(modality), owned.get());
    }

    // The changing requests since the last mark, as "METHOD path" (the image
    // list and the thumbnail package are read with POST).
    QStringList changes()
    {
        static const QStringList reads = {QStringLiteral("POST /api/v1/x9ds/imagesbychartno"),
                                          QStringLiteral("POST /api/v1/fs/multifilesinone")};
        QStringList lines;
        for (const QJsonObject& line : ktest::readJsonLines(m_requestLog)) {
            const QString request = line.value(QStringLiteral("method")).toString() + QLatin1Char(' ')
                                    + line.value(QStringLiteral("path")).toString();
            if (!request.startsWith(QLatin1String("GET ")) && !reads.contains(request))
                lines << request;
        }
        return lines;
    }
    // Every request since the last mark, as "METHOD path".
    QStringList requests()
    {
        QStringList lines;
        for (const QJsonObject& line : ktest::readJsonLines(m_requestLog))
            lines << line.value(QStringLiteral("method")).toString() + QLatin1Char(' ')
                         + line.value(QStringLiteral("path")).toString();
        return lines;
    }
    void markRequests() { QFile::remove(m_requestLog); }
    // How many images K0001 has on the server.
    int patientImages()
    {
        auto* request = new kpquellarclient::x9ds::CPostImagesByChartNo(&m_hub->client());
        request->chartNo = QStringLiteral("K0001");
        request->numItems = 1000;
        int count = -1;
        CBlockingCall::execute(request, QStringLiteral("CPostImagesByChartNo"), 10000,
                               [&](bool ok, int, int) { count = ok ? request->imageList.size() : -1; });
        return count;
    }
    // The stand-in again on its port and request log, with `extra` options.
    bool restartServer(const QStringList& extra)
    {
        m_server.stop();
        return m_server.start(ktest::environment().root() + QStringLiteral("/server"),
                              QStringList {QStringLiteral("--port"), QString::number(m_server.port()),
                                           QStringLiteral("--request-log"), m_requestLog}
                                  + extra);
    }
    // Clicks Save: the texts of the messages it shows.
    QStringList saveMessages()
    {
        CModalDriver driver;
        driver.expectMessage();
        button("btnRSSave")->click();
        return driver.messageTexts();
    }
    // Clicks Save: the text of the one message it shows when that is a
    // warning, else empty.
    QString saveWarning()
    {
        CModalDriver driver;
        driver.expectMessage();
        button("btnRSSave")->click();
        if (driver.messages().size() != 1 || driver.messages().first().title != QLatin1String("WARNING"))
            return QString();
        return driver.messages().first().text;
    }

    void openPatient(const QString& chartNo)
    {
        m_dialog.reset();
        m_hub->recordsets()->clear();
        m_hub->patients()->clear();
        QCOMPARE(m_hub->patients()->loadPatientFromServer(chartNo), 0);
        m_hub->recordsets()->setChartNo(chartNo);
        m_hub->recordsets()->loadRecordsetsFromServer();
        const QVector<CRecordset> recordsets = m_hub->recordsets()->getRecordsets();
        for (int i = 0; i < recordsets.size(); ++i) {
            m_hub->recordsets()->loadRecordsetImagesFromServer(recordsets.at(i).getRecordsetKey());
            if (recordsets.at(i).getRecordsetKey() == kVisit)
                m_hub->recordsets()->setSelectedRecordsetIdx(i);
        }
        m_dialog.reset(new CImageImportDialog);
        m_dialog->setOwner("ImportTest");
    }

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale::c());
        QFile::link(QStringLiteral("/usr/share/mime"), ktest::environment().xdgDataDir() + QStringLiteral("/mime"));
        m_requestLog = ktest::environment().root() + QStringLiteral("/requests.jsonl");
        QVERIFY2(m_server.start(ktest::environment().root() + QStringLiteral("/server"),
                                {QStringLiteral("--request-log"), m_requestLog}),
                 qPrintable(m_server.errorText()));
        m_token = m_server.requestUserToken();
        m_hub.reset(new CHubFixture(m_server.baseUrl(), m_token));
        m_hub->settings()->getSharingSettingData()->getView()->setImageModalityBox(
            {QStringLiteral("Cephalo_Lateral"), QStringLiteral("Photo_Lateral"), QStringLiteral("Cephalo_PA"),
             QStringLiteral("3D_Photo"), QStringLiteral("Panorama"), QStringLiteral("Model3D_Upper"),
             QStringLiteral("Intraoral_Front")});
        m_hub->settings()->getSharingSettingData()->getView()->setImportedImagesFromServer(
            {QStringLiteral("Panorama"), QStringLiteral("Cephalo"), QStringLiteral("DSLR")});
        connect(&m_editWatcher, &QTimer::timeout, this, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* edit = qobject_cast<CImageEditDialog*>(widget);
                if (edit && edit->isVisible()) {
                    m_editedFiles << edit->windowTitle();
                    edit->done(m_editAnswer);
                }
            }
        });
        m_editWatcher.start(20);
        // The compatibility correction takes the 3D model slots out of every box.
        QVERIFY(m_files.isValid());
    }
    void cleanup()
    {
        m_dialog.reset();
        // What a test left waiting (refused on purpose) would go out among the
        // next test's requests, whenever the outbox's pause ends.
        QDir(COutbox::folder()).removeRecursively();
        m_editAnswer = QDialog::Rejected;
        m_editedFiles.clear();
    }
    void cleanupTestCase()
    {
        m_dialog.reset();
        m_hub.reset();
        m_server.stop();
    }

    void slotsFollowTheModalityBox()
    {
        openPatient(QStringLiteral("K0001"));
        QStringList texts;
        for (int row = 0; row < slotList()->count(); ++row)
            texts << dynamic_cast<CRecordsetImageListWidgetItem*>(slotList()->item(row))->getRecordsetImage().getModality();
        QCOMPARE(texts, QStringList({"Cephalo_Lateral", "Photo_Lateral", "Cephalo_PA", "Photo_3D", "Panorama",
                                     "Intraoral_Front"}));
        QCOMPARE(slotImage(QStringLiteral("Cephalo_Lateral")).getFileName(), kCeph);
        QCOMPARE(slotImage(QStringLiteral("Photo_Lateral")).getFileName(), kPhoto);
        QVERIFY(slotImage(QStringLiteral("Panorama")).getFileName().isEmpty());
        QVERIFY(!m_dialog->findChild<CManageRecordsetGuide*>()->isVisibleTo(m_dialog.get()));
        QVERIFY(!button("btnRSSave")->isEnabled());
        QVERIFY(!button("btnRSRestore")->isEnabled());
        QCOMPARE(m_dialog->windowTitle(), QStringLiteral("MANAGE RECORDSETS"));

        // A patient without recordsets sees the guide; the slots are off.
        openPatient(QStringLiteral("K0003"));
        QVERIFY(m_dialog->findChild<CManageRecordsetGuide*>()->isVisibleTo(m_dialog.get()));
        QVERIFY(!m_dialog->findChild<CThumbnailWidget*>()->isEnabled());
    }

    void sliderStoresTheRatio()
    {
        openPatient(QStringLiteral("K0001"));
        auto* slider = m_dialog->findChild<QSlider*>(QStringLiteral("sldThumbnailSize"));
        QCOMPARE(slider->maximum(), 6);
        QCOMPARE(slider->value(), 3); // the default ratio 1.0
        slider->setValue(0);
        QCOMPARE(m_hub->settings()->getLocalSettingData()->getPatientThumbnailZoomValue(), QStringLiteral("0.4"));
        button("btnThumbnailSizeUp")->click();
        button("btnThumbnailSizeUp")->click();
        button("btnThumbnailSizeUp")->click();
        QCOMPARE(m_hub->settings()->getLocalSettingData()->getPatientThumbnailZoomValue(), QStringLiteral("1"));
    }

    void localImportIsCopiedAndSavedInOrder()
    {
        openPatient(QStringLiteral("K0001"));
        const QString first = picture(m_files.path(), QStringLiteral("first.PNG"), "PNG", Qt::red);
        const QString second = picture(m_files.path(), QStringLiteral("second.jpg"), "JPG", Qt::blue);
        CLogCapture log({kComponent, QStringLiteral("DICOMWrapper")});

        QVERIFY(drop(QStringLiteral("Cephalo_PA"), urlDrop({first})));
        const QString firstName = slotImage(QStringLiteral("Cephalo_PA")).getFileName();
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d_\\d{6}_(\\d{3})_\\1\\.PNG$")).match(firstName).hasMatch(),
                 qPrintable(firstName));
        QVERIFY(QFile::exists(getImagesFolder() + QLatin1Char('/') + firstName));
        for (const SRecordsetKey& key : {SRecordsetKey(), kVisit}) {
            const QImage thumbnail(getImagesFolder() + QLatin1Char('/')
                                   + CThumbnailManager::getThumbnailFileName(firstName, key));
            QVERIFY(!thumbnail.isNull());
            QVERIFY(thumbnail.width() <= 180 && thumbnail.height() <= 180);
        }
        QVERIFY(button("btnRSSave")->isEnabled());
        // An uncalibrated radiograph asks for calibration.
        QVERIFY(log.contains(QStringLiteral("Do calibration for recordset image 12:%1").arg(firstName)));

        // A second import into the same slot supersedes the first.
        QTest::qWait(2);
        QVERIFY(drop(QStringLiteral("Cephalo_PA"), urlDrop({second})));
        const QString secondName = slotImage(QStringLiteral("Cephalo_PA")).getFileName();
        QVERIFY(secondName.endsWith(QLatin1String(".jpg")));
        QVERIFY(secondName != firstName);
        // Pictures are not handed to the DICOM reader.
        for (const QString& line : log.lines())
            QVERIFY2(!line.contains(QLatin1String("[DICOMWrapper]")), qPrintable(line));

        markRequests();
        CModalDriver driver;
        driver.expectMessage();
        button("btnRSSave")->click();
        QCOMPARE(driver.messageTexts(), QStringList({"Image is saved in recordset."}));
        auto* progress = m_dialog->findChild<CUIProgressDialog*>();
        QVERIFY(progress);
        QCOMPARE(progress->windowTitle(), QStringLiteral("Saving..."));
        QVERIFY(!progress->isVisible());

        const QStringList sent = changes();
        const int upload = sent.indexOf(QStringLiteral("POST /api/v1/fs/filesbychartnor2"));
        QVERIFY2(upload >= 0, qPrintable(sent.join('\n')));
        QCOMPARE(sent.count(QStringLiteral("POST /api/v1/fs/filesbychartnor2")), 1);
        const int registered = sent.indexOf(QStringLiteral("POST /api/v1/zezedor/recordsetimages"));
        QVERIFY2(registered > upload, qPrintable(sent.join('\n')));
        QVERIFY2(sent.size() > registered + 1, qPrintable(sent.join('\n'))); // tag info and thumbnail follow

        // The slot now holds the server's name, and the server has it in the recordset.
        const QString serverName = slotImage(QStringLiteral("Cephalo_PA")).getFileName();
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{8}_\\d{4}\\.jpg$")).match(serverName).hasMatch(),
                 qPrintable(serverName));
        CRecordsetData reader(&m_hub->client());
        reader.setChartNo(QStringLiteral("K0001"));
        reader.loadRecordsetImagesFromServer(kVisit);
        QCOMPARE(reader.getRecordsetImageByFileName(kVisit, serverName).getModality(), QStringLiteral("Cephalo_PA"));
        // Registered to no other image, and never to itself.
        QVERIFY(reader.getRecordsetImageByFileName(kVisit, serverName).getRegisteredFileName().isEmpty());
        // The server keeps the image's own thumbnail, as its image lists show it.
        const QString fetched = m_files.path() + QStringLiteral("/fromserver");
        const QString thumbName = CThumbnailManager::getThumbnailFileNameFromImage(serverName);
        QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(&m_hub->client(), 1, thumbName, fetched), 0);
        const QImage serverThumb(fetched + QLatin1Char('/') + thumbName);
        QVERIFY(!serverThumb.isNull());
        QVERIFY(qMax(serverThumb.width(), serverThumb.height()) == 180);
        QVERIFY(!button("btnRSSave")->isEnabled());
        // Both local copies stay in the images folder.
        QVERIFY(QFile::exists(getImagesFolder() + QLatin1Char('/') + firstName));
        QVERIFY(QFile::exists(getImagesFolder() + QLatin1Char('/') + secondName));
    }

    void uploadThumbnailIsTheDropsOwn_data()
    {
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QSize>("size");
        QTest::newRow("PNG photo") << QStringLiteral("Intraoral_Front") << QStringLiteral("PNG") << QSize(640, 400);
        QTest::newRow("JPEG photo, portrait") << QStringLiteral("Intraoral_Front") << QStringLiteral("JPG")
                                              << QSize(300, 500);
        QTest::newRow("DICOM radiograph") << QStringLiteral("Panorama") << QStringLiteral("DCM") << QSize(720, 360);
    }
    void uploadThumbnailIsTheDropsOwn()
    {
        QFETCH(QString, slot);
        QFETCH(QString, format);
        QFETCH(QSize, size);
        openPatient(QStringLiteral("K0001"));
        const QString tag =
            QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression(QStringLiteral("\\W+")), QStringLiteral("_"));
        const QString source = patternFile(m_files.path(), tag + QStringLiteral("_source"), format, size, 0);
        const QString other = patternFile(m_files.path(), tag + QStringLiteral("_other"), format, size, 97);
        QVERIFY(!source.isEmpty() && !other.isEmpty());
        const QByteArray expected = expectedUploadThumbnail(source);
        QVERIFY(!expected.isEmpty());
        QVERIFY(expected != expectedUploadThumbnail(other));

        QVERIFY(drop(slot, urlDrop({source})));
        const QString local = getImagesFolder() + QLatin1Char('/') + slotImage(slot).getFileName();
        // The copy changes after the drop: Save sends the thumbnail made at the
        // drop, it does not decode the full-size file again.
        QVERIFY(QFile::remove(local));
        QVERIFY(QFile::copy(other, local));
        CModalDriver driver;
        driver.expectMessage();
        button("btnRSSave")->click();
        QCOMPARE(driver.messageTexts(), QStringList({"Image is saved in recordset."}));

        const QString serverName = slotImage(slot).getFileName();
        const QString thumbName = CThumbnailManager::getThumbnailFileNameFromImage(serverName);
        const QString fetched = m_files.path() + QStringLiteral("/fromserver_") + tag;
        QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(&m_hub->client(), 1, thumbName, fetched), 0);
        // The server's copy and the image cache's.
        for (const QString& path :
             {fetched + QLatin1Char('/') + thumbName, getImagesFolder() + QLatin1Char('/') + thumbName}) {
            QFile stored(path);
            QVERIFY2(stored.open(QIODevice::ReadOnly), qPrintable(path));
            const QByteArray bytes = stored.readAll();
            const QImage picture = QImage::fromData(bytes, "JPG");
            const QImage wanted = QImage::fromData(expected, "JPG");
            QCOMPARE(picture.size(), wanted.size());
            QVERIFY2(picture == wanted, qPrintable(path + QStringLiteral(": pixels differ")));
            QVERIFY2(bytes == expected, qPrintable(path + QStringLiteral(": bytes differ")));
        }
        // No upload thumbnail is left in the temporary folder.
        QCOMPARE(QDir(getTempFolder()).entryList({QStringLiteral("*_import_t.jpg")}, QDir::Files), QStringList());

        // The recordset's slot is free again for the cases that follow.
        m_dialog->slotDeleteServerImage(serverName);
        driver.expectMessage();
        button("btnRSSave")->click();
        QCOMPARE(driver.messageTexts().size(), 2);
        QVERIFY(slotImage(slot).getFileName().isEmpty());
    }

    // A phone photo turned by its Exif orientation: stored as the camera wrote
    // it, and shown, thumbnailed and sent upright.
    void phonePhotoAsTaken()
    {
        openPatient(QStringLiteral("K0001"));
        const QString source = phonePhoto(m_files.path(), QStringLiteral("phone.jpg"));
        QVERIFY(!source.isEmpty());
        QCOMPARE(QImage(source).size(), QSize(60, 40)); // stored sideways
        const QString slot = QStringLiteral("Intraoral_Front");
        QVERIFY(drop(slot, urlDrop({source})));
        CRecordsetImage image = slotImage(slot);
        QVERIFY(shownAsTaken(image.getImage(false), QSize(40, 60)));
        const QString thumbName = CThumbnailManager::getThumbnailFileNameFromImage(image.getFileName());
        QVERIFY(shownAsTaken(QImage(getImagesFolder() + QLatin1Char('/') + thumbName), QSize(120, 180)));
        QVERIFY(shownAsTaken(image.getThumbnailImage(), QSize(120, 180)));

        CModalDriver driver;
        driver.expectMessage();
        button("btnRSSave")->click();
        QCOMPARE(driver.messageTexts(), QStringList({"Image is saved in recordset."}));
        const QString serverName = slotImage(slot).getFileName();
        const QString serverThumb = CThumbnailManager::getThumbnailFileNameFromImage(serverName);
        const QString fetched = m_files.path() + QStringLiteral("/fromserver_phone");
        QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(&m_hub->client(), 1, serverThumb, fetched), 0);
        QVERIFY(shownAsTaken(QImage(fetched + QLatin1Char('/') + serverThumb), QSize(120, 180)));

        m_dialog->slotDeleteServerImage(serverName);
        driver.expectMessage();
        button("btnRSSave")->click();
        QVERIFY(slotImage(slot).getFileName().isEmpty());
    }

    void dicomTimeAndSpacing_data()
    {
        QTest::addColumn<QStringList>("attributes");
        QTest::addColumn<QDateTime>("acquired");
        QTest::addColumn<int>("state");
        QTest::newRow("spacing, acquisition time") << QStringList({"(0028,0030)=0.25\\0.5", "(0008,0022)=20230304",
                                                                   "(0008,0032)=101112.5"})
                                                   << QDateTime(QDate(2023, 3, 4), QTime(10, 11, 12, 500))
                                                   << int(DICOMTag);
        QTest::newRow("study time only") << QStringList({"(0008,0020)=20220102", "(0008,0030)=080910"})
                                         << QDateTime(QDate(2022, 1, 2), QTime(8, 9, 10)) << int(None);
        QTest::newRow("invalid creation pair, series pair")
            << QStringList({"(0008,0012)=20221399", "(0008,0013)=101010", "(0008,0021)=20210605", "(0008,0031)=1112"})
            << QDateTime(QDate(2021, 6, 5), QTime(11, 12)) << int(None);
        QTest::newRow("no dates") << QStringList() << QDateTime() << int(None);
    }
    void dicomTimeAndSpacing()
    {
        QFETCH(QStringList, attributes);
        QFETCH(QDateTime, acquired);
        QFETCH(int, state);
        openPatient(QStringLiteral("K0001"));
        const QString path = dicom(m_files.path(), QStringLiteral("%1.dcm").arg(QTest::currentDataTag()).replace(' ', '_'),
                                   attributes);
        QVERIFY(!path.isEmpty());
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        QVERIFY(drop(QStringLiteral("Panorama"), urlDrop({path})));
        CRecordsetImage image = slotImage(QStringLiteral("Panorama"));
        QVERIFY(image.getFileName().endsWith(QLatin1String(".dcm")));
        if (acquired.isValid())
            QCOMPARE(image.getImportedDateTime(), acquired);
        else
            QVERIFY(image.getImportedDateTime() >= before);
        const QSharedPointer<CTagbridge> tag = image.getX9Tag(false);
        QVERIFY(tag);
        QCOMPARE(int(tag->getCalibrationState()), state);
        if (state == int(DICOMTag)) {
            QCOMPARE(tag->getPixelSpacing().first, 0.5);
            QCOMPARE(tag->getPixelSpacing().second, 0.25);
        } else {
            QVERIFY(!tag->isCalibrated());
        }
        button("btnRSRestore")->click();
    }

    // A DICOM file saved into the recordset: its image row on the server holds
    // the tube voltage and current the file holds.
    void dicomAcquisitionValuesReachTheImageRow_data()
    {
        QTest::addColumn<QStringList>("attributes");
        QTest::addColumn<double>("kVp");
        QTest::addColumn<double>("mA");
        QTest::newRow("milliampere") << QStringList({"(0018,0060)=80", "(0018,1151)=10"}) << 80.0 << 10.0;
        QTest::newRow("microampere") << QStringList({"(0018,0060)=65.5", "(0018,8151)=2500", "(0018,1151)=9"})
                                     << 65.5 << 2.5;
        QTest::newRow("none in the file") << QStringList() << 0.0 << 0.0;
    }
    void dicomAcquisitionValuesReachTheImageRow()
    {
        QFETCH(QStringList, attributes);
        QFETCH(double, kVp);
        QFETCH(double, mA);
        openPatient(QStringLiteral("K0001"));
        const QString path = dicom(m_files.path(),
                                   QStringLiteral("tube_%1.dcm").arg(QTest::currentDataTag()).replace(' ', '_'), attributes);
        QVERIFY(!path.isEmpty());
        QVERIFY(drop(QStringLiteral("Panorama"), urlDrop({path})));
        CModalDriver driver;
        driver.expectMessage();
        button("btnRSSave")->click();
        QCOMPARE(driver.messageTexts(), QStringList({"Image is saved in recordset."}));
        const QString serverName = slotImage(QStringLiteral("Panorama")).getFileName();
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{8}_\\d{4}\\.dcm$")).match(serverName).hasMatch(),
                 qPrintable(serverName));
        QVector<kpquellarclient::x9ds::SImageInfo> images;
        QCOMPARE(CFileTransferHelper::getPatientImageList(&m_hub->client(), QStringLiteral("K0001"), &images), 0);
        const auto row = std::find_if(images.cbegin(), images.cend(), [&](const kpquellarclient::x9ds::SImageInfo& info) {
            return info.strImgFileName == serverName;
        });
        QVERIFY(row != images.cend());
        const double storedKVp = row->fKvp;
        const double storedMA = row->fMa;
        // The recordset's slot is empty again for the next test.
        QCOMPARE(CFileTransferHelper::deleteImageFromServer(&m_hub->client(), QStringLiteral("K0001"), serverName), 0);
        QCOMPARE(storedKVp, kVp);
        QCOMPARE(storedMA, mA);
    }

    // A Save of several images, radiographs among them, reads the patient's
    // image list once, after its uploads, not once per image; beside it each
    // upload's create takes its own snapshot of the list before it is sent.
    void saveReadsTheImageListOnce()
    {
        openPatient(QStringLiteral("K0001"));
        const QStringList spacing = {QStringLiteral("(0028,0030)=0.1\\0.1")};
        const QMap<QString, QString> drops = {
            {QStringLiteral("Cephalo_PA"), dicom(m_files.path(), QStringLiteral("once_pa.dcm"), spacing)},
            {QStringLiteral("Panorama"), dicom(m_files.path(), QStringLiteral("once_pano.dcm"), spacing)},
            {QStringLiteral("Intraoral_Front"), picture(m_files.path(), QStringLiteral("once_front.jpg"), "JPG", Qt::green)}};
        for (auto it = drops.cbegin(); it != drops.cend(); ++it) {
            QVERIFY(!it.value().isEmpty());
            QVERIFY2(drop(it.key(), urlDrop({it.value()})), qPrintable(it.key()));
        }
        markRequests();
        CModalDriver driver;
        driver.expectMessage();
        button("btnRSSave")->click();
        QCOMPARE(driver.messageTexts(), QStringList({"Image is saved in recordset."}));
        const QStringList sent = requests();
        QStringList stored;
        for (auto it = drops.cbegin(); it != drops.cend(); ++it)
            stored << slotImage(it.key()).getFileName();
        // The images leave the server again for the next test.
        for (const QString& name : qAsConst(stored))
            QCOMPARE(CFileTransferHelper::deleteImageFromServer(&m_hub->client(), QStringLiteral("K0001"), name), 0);
        QCOMPARE(sent.count(QStringLiteral("POST /api/v1/fs/filesbychartnor2")), drops.size());
        QCOMPARE(sent.count(QStringLiteral("POST /api/v1/zezedor/recordsetimages")), drops.size());
        QCOMPARE(sent.count(QStringLiteral("PUT /api/v1/x9ds/imagesbyfileforacqmode")), 2);
        QCOMPARE(sent.count(QStringLiteral("POST /api/v1/x9ds/imagesbychartno")), drops.size() + 1);
        QVERIFY2(sent.lastIndexOf(QStringLiteral("POST /api/v1/x9ds/imagesbychartno"))
                     > sent.lastIndexOf(QStringLiteral("POST /api/v1/zezedor/recordsetimages")),
                 qPrintable(sent.join('\n')));
    }

    // The times the server gave the registered images are read back with one
    // read of the recordset's images after the last registration, not one
    // read per image; each held image takes the server's time.
    void saveReadsTheRecordsetImagesOnce()
    {
        openPatient(QStringLiteral("K0001"));
        const QStringList drops = {QStringLiteral("Cephalo_PA"), QStringLiteral("Panorama"),
                                   QStringLiteral("Intraoral_Front")};
        for (const QString& slot : drops) {
            QTest::qWait(2);
            QVERIFY2(drop(slot, urlDrop({picture(m_files.path(), slot + QStringLiteral("_times.jpg"), "JPG", Qt::cyan)})),
                     qPrintable(slot));
        }
        markRequests();
        QCOMPARE(saveMessages(), QStringList({"Image is saved in recordset."}));
        const QStringList sent = requests();
        QStringList stored;
        for (const QString& slot : drops)
            stored << slotImage(slot).getFileName();
        CRecordsetData reader(&m_hub->client());
        reader.setChartNo(QStringLiteral("K0001"));
        QCOMPARE(reader.loadRecordsetImagesFromServer(kVisit), 0);
        QVector<QDateTime> times;
        QVector<QDateTime> held;
        for (const QString& name : qAsConst(stored)) {
            times << reader.getRecordsetImageByFileName(kVisit, name).getImportedDateTime();
            held << m_hub->recordsets()->getRecordsetImageByFileName(kVisit, name).getImportedDateTime();
        }
        for (const QString& name : qAsConst(stored))
            QCOMPARE(CFileTransferHelper::deleteImageFromServer(&m_hub->client(), QStringLiteral("K0001"), name), 0);
        const QString read = QStringLiteral("GET /api/v1/zezedor/recordsetimages/chartno/K0001/createddate/%1/seqno/%2")
                                 .arg(kVisit.createdDate.toString(QStringLiteral("yyyy-MM-dd")))
                                 .arg(kVisit.number);
        QCOMPARE(sent.count(QStringLiteral("POST /api/v1/zezedor/recordsetimages")), drops.size());
        // One snapshot before each registration, and the one read back.
        QCOMPARE(sent.count(read), drops.size() + 1);
        QVERIFY2(sent.lastIndexOf(read) > sent.lastIndexOf(QStringLiteral("POST /api/v1/zezedor/recordsetimages")),
                 qPrintable(sent.join('\n')));
        for (int i = 0; i < stored.size(); ++i) {
            QVERIFY2(times.at(i).isValid(), qPrintable(stored.at(i)));
            QCOMPARE(held.at(i), times.at(i));
        }
    }

    // On a slow server an image's recordset tag and recordset thumbnail go
    // out together, not one after the other, and the next image's
    // registration does not wait for them.
    void sideRequestsGoTogether()
    {
        const QString faultLog = m_files.filePath(QStringLiteral("together_faults.jsonl"));
        QVERIFY2(restartServer({QStringLiteral("--reply-delay"), QStringLiteral("0.5"), QStringLiteral("--fault-log"), faultLog}),
                 qPrintable(m_server.errorText()));
        openPatient(QStringLiteral("K0001"));
        QVERIFY(drop(QStringLiteral("Cephalo_PA"),
                     urlDrop({dicom(m_files.path(), QStringLiteral("together_pa.dcm"),
                                    {QStringLiteral("(0028,0030)=0.1\\0.1")})})));
        QTest::qWait(2);
        QVERIFY(drop(QStringLiteral("Intraoral_Front"),
                     urlDrop({picture(m_files.path(), QStringLiteral("together_front.jpg"), "JPG", Qt::yellow)})));
        markRequests();
        const int faultsBefore = ktest::readJsonLines(faultLog).size();
        QCOMPARE(saveMessages(), QStringList({"Image is saved in recordset."}));
        const QString pa = slotImage(QStringLiteral("Cephalo_PA")).getFileName();
        const QString front = slotImage(QStringLiteral("Intraoral_Front")).getFileName();
        // When each request reached the server and when the server answered
        // it (the delay's end): by the name it uploads, its first upload only
        // (a later update of the same file is another exchange), and the
        // registrations in their order.
        QStringList sent;
        QMap<QString, double> arrived;
        QMap<QString, double> answered;
        QVector<double> registrations;
        for (const QJsonObject& line : ktest::readJsonLines(m_requestLog)) {
            const QString request = line.value(QStringLiteral("method")).toString() + QLatin1Char(' ')
                                    + line.value(QStringLiteral("path")).toString();
            const QString name =
                line.value(QStringLiteral("fields")).toObject().value(QStringLiteral("attachedFileName")).toString();
            const double at = line.value(QStringLiteral("at")).toDouble();
            sent << QStringLiteral("%1 %2 %3").arg(at, 0, 'f', 3).arg(request, name);
            if (request == QLatin1String("POST /api/v1/zezedor/recordsetimages"))
                registrations << at;
            else if (!name.isEmpty() && !arrived.contains(name))
                arrived.insert(name, at);
        }
        for (const QJsonObject& line : ktest::readJsonLines(faultLog).mid(faultsBefore)) {
            const QString name =
                line.value(QStringLiteral("fields")).toObject().value(QStringLiteral("attachedFileName")).toString();
            if (line.value(QStringLiteral("fault")).toString() == QLatin1String("delayed") && !name.isEmpty()
                && !answered.contains(name))
                answered.insert(name, line.value(QStringLiteral("answered")).toDouble());
        }
        for (const QString& name : {pa, front})
            QCOMPARE(CFileTransferHelper::deleteImageFromServer(&m_hub->client(), QStringLiteral("K0001"), name), 0);
        QVERIFY2(restartServer({}), qPrintable(m_server.errorText()));
        QVector<double> pairEnds;
        for (const QString& name : {pa, front}) {
            const QString tag = CRecordsetImage::getKVATagFileName(kVisit, name);
            const QString thumbnail = CThumbnailManager::getThumbnailFileName(name, kVisit);
            QVERIFY2(arrived.contains(tag) && arrived.contains(thumbnail) && answered.contains(tag)
                         && answered.contains(thumbnail),
                     qPrintable(sent.join('\n')));
            // Together: the second arrived before the first was answered.
            const bool tagFirst = arrived.value(tag) <= arrived.value(thumbnail);
            const QString first = tagFirst ? tag : thumbnail;
            const QString second = tagFirst ? thumbnail : tag;
            QVERIFY2(arrived.value(second) < answered.value(first),
                     qPrintable(QStringLiteral("%1 answered at %2\n").arg(first).arg(answered.value(first), 0, 'f', 3)
                                + sent.join('\n')));
            pairEnds << qMax(answered.value(tag), answered.value(thumbnail));
        }
        // The first image's pair still on its way when the second is registered.
        QVERIFY2(registrations.size() == 2 && registrations.at(1) < pairEnds.at(0),
                 qPrintable(QStringLiteral("the first pair answered at %1\n").arg(pairEnds.value(0), 0, 'f', 3)
                            + sent.join('\n')));
    }

    // The server refuses the first upload of an image's imaging tag, recordset
    // tag or thumbnail (the last two go out together, in either order): the
    // Save sends it again and the server ends up holding all three.
    void refusedSideUploadSentAgain_data()
    {
        QTest::addColumn<int>("nth");
        // The switch counts the image's upload too (its path starts the
        // same): the imaging tag comes second, then the pair.
        QTest::newRow("imaging tag") << 2;
        QTest::newRow("first of the pair") << 3;
        QTest::newRow("second of the pair") << 4;
    }
    void refusedSideUploadSentAgain()
    {
        QFETCH(int, nth);
        QVERIFY2(restartServer({QStringLiteral("--refuse-request"), QStringLiteral("POST"),
                          QStringLiteral("/api/v1/fs/filesbychartno"), QString::number(nth)}),
                 qPrintable(m_server.errorText()));
        openPatient(QStringLiteral("K0001"));
        QVERIFY(drop(QStringLiteral("Intraoral_Front"),
                     urlDrop({picture(m_files.path(), QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_')
                                                          + QStringLiteral(".jpg"),
                                      "JPG", Qt::magenta)})));
        markRequests();
        QCOMPARE(saveMessages(), QStringList({"Image is saved in recordset."}));
        QVERIFY(!button("btnRSSave")->isEnabled());
        // The imaging tag, the pair and the refused one once more.
        const QStringList sent = requests();
        QVERIFY2(sent.count(QStringLiteral("POST /api/v1/fs/filesbychartno")) == 4, qPrintable(sent.join('\n')));
        const QString name = slotImage(QStringLiteral("Intraoral_Front")).getFileName();
        const QString fetched = m_files.path() + QStringLiteral("/refused_") + QString::number(nth);
        const QString tag = CRecordsetImage::getKVATagFileName(kVisit, name);
        const QString thumbnail = CThumbnailManager::getThumbnailFileName(name, kVisit);
        const QString x9Tag = CRecordsetImage::getX9TagFileName(name);
        QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(&m_hub->client(), CTagFileManager::kTagFileType, tag,
                                                                    fetched),
                 0);
        QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(&m_hub->client(), 1, thumbnail, fetched), 0);
        QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(&m_hub->client(), CTagFileManager::kX9TagFileType,
                                                                    x9Tag, fetched),
                 0);
        QCOMPARE(CFileTransferHelper::deleteImageFromServer(&m_hub->client(), QStringLiteral("K0001"), name), 0);
        QVERIFY2(restartServer({}), qPrintable(m_server.errorText()));
        // The server holds what the workstation wrote (its copies in the tag
        // folder), not an empty or earlier body.
        const auto bytes = [](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        for (const QString& file : {tag, x9Tag}) {
            const QByteArray local = bytes(CTagFileManager::getTagFolder() + QLatin1Char('/') + file);
            QVERIFY2(!local.isEmpty(), qPrintable(file));
            QVERIFY2(bytes(fetched + QLatin1Char('/') + file) == local, qPrintable(file));
        }
        // The recordset thumbnail is the dropped picture, scaled down.
        const QImage picture(fetched + QLatin1Char('/') + thumbnail);
        QVERIFY2(!picture.isNull(), qPrintable(thumbnail));
        const QColor middle = picture.pixelColor(picture.width() / 2, picture.height() / 2);
        QVERIFY2(middle.red() > 200 && middle.green() < 60 && middle.blue() > 200, qPrintable(middle.name()));
    }

    // The server refuses the pair and its resend: the image stays pending
    // with a warning naming it, its registration done, and the next Save
    // sends the pair again without registering it twice.
    void refusedPairStaysPending()
    {
        // After the upload, the imaging tag and the pair go out at once, in
        // any order, then each resend: all six refused.
        QStringList refusing;
        for (int nth = 2; nth <= 7; ++nth)
            refusing << QStringLiteral("--refuse-request") << QStringLiteral("POST")
                     << QStringLiteral("/api/v1/fs/filesbychartno") << QString::number(nth);
        QVERIFY2(restartServer(refusing), qPrintable(m_server.errorText()));
        openPatient(QStringLiteral("K0001"));
        QVERIFY(drop(QStringLiteral("Intraoral_Front"),
                     urlDrop({picture(m_files.path(), QStringLiteral("pair_refused.jpg"), "JPG", Qt::darkCyan)})));
        markRequests();
        const QString warning = saveWarning();
        const QString name = slotImage(QStringLiteral("Intraoral_Front")).getFileName();
        // Named as the user's file, not by the server's name.
        QVERIFY2(warning.contains(QStringLiteral("pair_refused.jpg")) && !warning.contains(name),
                 qPrintable(warning + QLatin1Char(' ') + requests().join('\n')));
        QVERIFY(button("btnRSSave")->isEnabled());
        QCOMPARE(saveMessages(), QStringList({"Image is saved in recordset."}));
        QVERIFY(!button("btnRSSave")->isEnabled());
        const QStringList sent = requests();
        QCOMPARE(sent.count(QStringLiteral("POST /api/v1/fs/filesbychartnor2")), 1);
        QCOMPARE(sent.count(QStringLiteral("POST /api/v1/zezedor/recordsetimages")), 1);
        const QString fetched = m_files.path() + QStringLiteral("/pair_refused_fetched");
        QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(
                     &m_hub->client(), CTagFileManager::kTagFileType, CRecordsetImage::getKVATagFileName(kVisit, name),
                     fetched),
                 0);
        QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(
                     &m_hub->client(), 1, CThumbnailManager::getThumbnailFileName(name, kVisit), fetched),
                 0);
        QCOMPARE(CFileTransferHelper::deleteImageFromServer(&m_hub->client(), QStringLiteral("K0001"), name), 0);
        QVERIFY2(restartServer({}), qPrintable(m_server.errorText()));
    }

    void refusedFiles()
    {
        openPatient(QStringLiteral("K0001"));
        const QString text = m_files.path() + QStringLiteral("/notes.png");
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture\n");
        file.close();
        const QString model = m_files.path() + QStringLiteral("/jaw.stl");
        QFile stl(model);
        QVERIFY(stl.open(QIODevice::WriteOnly));
        stl.write("solid jaw\nendsolid jaw\n");
        stl.close();
        const QString good = picture(m_files.path(), QStringLiteral("good.png"), "PNG", Qt::green);
        const QStringList before = imagesFolderFiles();
        markRequests();

        CModalDriver driver;
        for (int i = 0; i < 4; ++i)
            driver.expectMessage();
        QVERIFY(!drop(QStringLiteral("Panorama"), urlDrop({text})));
        QVERIFY(!drop(QStringLiteral("Panorama"), urlDrop({model})));
        QVERIFY(!drop(QStringLiteral("Panorama"), urlDrop({m_files.path() + QStringLiteral("/missing.png")})));
        QVERIFY(!drop(QStringLiteral("Photo_3D"), urlDrop({good})));
        CLogCapture log({kComponent});
        QVERIFY(!drop(QStringLiteral("Panorama"), urlDrop({good, good})));
        QVERIFY(log.contains(QStringLiteral("No support to import multiple files into image modality")));
        QCOMPARE(driver.messageTexts(),
                 QStringList({"This file format is not supported.", "This file format is not supported.",
                              "This file format is not supported.",
                              "3D Photo cannot be imported. Please use 'Create 3D Photo' to create a 3D Photo."}));
        QCOMPARE(imagesFolderFiles(), before);
        QVERIFY(slotImage(QStringLiteral("Panorama")).getFileName().isEmpty());
        QVERIFY(!button("btnRSSave")->isEnabled());
        QCOMPARE(changes(), QStringList());
    }

    // A picture whose decode hangs (a decoder planted in the helper for its
    // file alone): the "Reading" box opens, and its Cancel or Escape ends the
    // helper, not the wall's deadline. Nothing is imported, nothing is said
    // to be wrong with the file, and the same file imports once it decodes.
    void slowDecodeIsCancelled_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Escape") << true;
    }
    void slowDecodeIsCancelled()
    {
        QFETCH(bool, escape);
        openPatient(QStringLiteral("K0001"));
        const QString slow = picture(m_files.path(), QStringLiteral("slow.png"), "PNG", Qt::magenta);
        const QStringList before = imagesFolderFiles();
        markRequests();
        CLogCapture log({kComponent, QStringLiteral("Main")});
        qputenv("KALVORA_DECODER_PLANT", "wait:slow.png");
        CModalDriver driver;
        QString shown;
        driver.expect([&](QWidget* widget) {
            auto* box = qobject_cast<CUIProgressDialog*>(widget);
            if (!box || box->objectName() != QLatin1String("DecodeWaitBox"))
                return false;
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("lblText")))
                shown = label->text();
            if (escape)
                QTest::keyClick(box, Qt::Key_Escape);
            else if (auto* buttons = box->findChild<QDialogButtonBox*>())
                buttons->button(QDialogButtonBox::Cancel)->click();
            return true;
        });
        const bool dropped = drop(QStringLiteral("Panorama"), urlDrop({slow}));
        qunsetenv("KALVORA_DECODER_PLANT");
        QVERIFY(!dropped);
        QVERIFY(!driver.pending());
        QCOMPARE(shown, QStringLiteral("Reading slow.png..."));
        QVERIFY2(log.contains(QStringLiteral("The import of %1 was cancelled").arg(slow)),
                 qPrintable(log.lines().join(QLatin1Char('\n'))));
        QVERIFY(!log.contains(QStringLiteral("needs more memory or time than an image of its size should")));
        QCOMPARE(driver.messageTexts(), QStringList());
        QCOMPARE(imagesFolderFiles(), before);
        QVERIFY(slotImage(QStringLiteral("Panorama")).getFileName().isEmpty());
        QVERIFY(!button("btnRSSave")->isEnabled());
        QCOMPARE(changes(), QStringList());

        QVERIFY(drop(QStringLiteral("Panorama"), urlDrop({slow})));
        QVERIFY(!slotImage(QStringLiteral("Panorama")).getFileName().isEmpty());
        QVERIFY(button("btnRSSave")->isEnabled());
    }

    void refusedDrops()
    {
        openPatient(QStringLiteral("K0001"));
        CModalDriver driver;
        driver.expectMessage();
        // A server image the recordset already holds.
        QVERIFY(!drop(QStringLiteral("Panorama"), thumbDrop(kThumbListMimeType, kCeph, QString())));
        QCOMPARE(driver.messageTexts(), QStringList({"The same image already exists in the recordset."}));
        QVERIFY(!button("btnRSSave")->isEnabled());

        // A slot dragged onto another, answered with Cancel.
        QStringList asked;
        driver.expect([&asked](QWidget* widget) {
            auto* box = qobject_cast<CUIFXMessageDialog*>(widget);
            if (!box)
                return false;
            asked << box->textLabel()->text();
            box->done(0);
            return true;
        });
        QVERIFY(!drop(QStringLiteral("Panorama"),
                      thumbDrop(kImportImageMimeType, kPhoto, QStringLiteral("Photo_Lateral"))));
        QCOMPARE(asked, QStringList({"Change the modality?"}));
        QCOMPARE(slotImage(QStringLiteral("Photo_Lateral")).getFileName(), kPhoto);
        QVERIFY(slotImage(QStringLiteral("Panorama")).getFileName().isEmpty());
        QVERIFY(!button("btnRSSave")->isEnabled());
    }

    void restoreChangesNothing()
    {
        openPatient(QStringLiteral("K0001"));
        const QString path = picture(m_files.path(), QStringLiteral("restored.png"), "PNG", Qt::yellow);
        QVERIFY(drop(QStringLiteral("Intraoral_Front"), urlDrop({path})));
        const QString local = slotImage(QStringLiteral("Intraoral_Front")).getFileName();
        markRequests();
        button("btnRSRestore")->click();
        QCOMPARE(m_dialog->findChild<CUIProgressDialog*>()->windowTitle(), QStringLiteral("Restoring..."));
        QVERIFY(slotImage(QStringLiteral("Intraoral_Front")).getFileName().isEmpty());
        QVERIFY(!button("btnRSSave")->isEnabled());
        QCOMPARE(changes().join('\n'), QString());
        QVERIFY(QFile::exists(getImagesFolder() + QLatin1Char('/') + local));
    }

    // Several imports in one Save: the uploads go out in the order of the
    // drops (the server names them as they come), each image is registered
    // after its own upload, and one that cannot be sent leaves the others saved.
    void severalImportsInDropOrder()
    {
        openPatient(QStringLiteral("K0001"));
        const QStringList spacing = {QStringLiteral("(0028,0030)=0.1\\0.1")};
        const QList<QPair<QString, QString>> drops = {
            {QStringLiteral("Cephalo_PA"), dicom(m_files.path(), QStringLiteral("order_pa.dcm"), spacing)},
            {QStringLiteral("Panorama"), dicom(m_files.path(), QStringLiteral("order_pano.dcm"), spacing)},
            {QStringLiteral("Intraoral_Front"), picture(m_files.path(), QStringLiteral("order_front.jpg"), "JPG", Qt::yellow)}};
        QStringList locals;
        for (const auto& [slot, file] : drops) {
            QVERIFY(!file.isEmpty());
            QTest::qWait(2);
            QVERIFY2(drop(slot, urlDrop({file})), qPrintable(slot));
            locals << slotImage(slot).getFileName();
        }
        // The panorama's copy vanishes before Save: its upload cannot go out.
        QVERIFY(QFile::remove(getImagesFolder() + QLatin1Char('/') + locals.at(1)));
        markRequests();
        CModalDriver driver;
        driver.expectMessage();
        button("btnRSSave")->click();
        QCOMPARE(driver.messages().size(), 1);
        // Named as the user's file, not by its local copy.
        QVERIFY(driver.messages().first().text.contains(QStringLiteral("order_pano.dcm")));
        QVERIFY(!driver.messages().first().text.contains(locals.at(1)));
        QCOMPARE(slotImage(QStringLiteral("Panorama")).getFileName(), locals.at(1));
        const QString pa = slotImage(QStringLiteral("Cephalo_PA")).getFileName();
        const QString front = slotImage(QStringLiteral("Intraoral_Front")).getFileName();

        QStringList uploaded;
        QStringList order;
        for (const QJsonObject& line : ktest::readJsonLines(m_requestLog)) {
            const QString request = line.value(QStringLiteral("method")).toString() + QLatin1Char(' ')
                                    + line.value(QStringLiteral("path")).toString();
            if (request == QLatin1String("POST /api/v1/fs/filesbychartnor2")) {
                uploaded << line.value(QStringLiteral("fields")).toObject().value(QStringLiteral("attachedFileName")).toString();
                order << QStringLiteral("upload");
            } else if (request == QLatin1String("POST /api/v1/zezedor/recordsetimages")) {
                order << QStringLiteral("register");
            }
        }
        QCOMPARE(uploaded, (QStringList {locals.at(0), locals.at(2)}));
        QCOMPARE(order.count(QStringLiteral("register")), 2);
        // Each registration after the upload of its image.
        for (int i = 0, uploads = 0, registrations = 0; i < order.size(); ++i) {
            (order.at(i) == QLatin1String("register") ? registrations : uploads) += 1;
            QVERIFY2(registrations <= uploads, qPrintable(order.join(' ')));
        }
        // Named by the server in the drops' order.
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d{8}_\\d{4}\\.dcm$")).match(pa).hasMatch(), qPrintable(pa));
        QVERIFY2(pa < front, qPrintable(pa + QLatin1Char(' ') + front));
        CRecordsetData reader(&m_hub->client());
        reader.setChartNo(QStringLiteral("K0001"));
        reader.loadRecordsetImagesFromServer(kVisit);
        QCOMPARE(reader.getRecordsetImageByFileName(kVisit, pa).getModality(), QStringLiteral("Cephalo_PA"));
        QCOMPARE(reader.getRecordsetImageByFileName(kVisit, front).getModality(), QStringLiteral("Intraoral_Front"));

        // The images leave the server again for the next test; the panorama's import is dropped.
        for (const QString& name : {pa, front})
            QCOMPARE(CFileTransferHelper::deleteImageFromServer(&m_hub->client(), QStringLiteral("K0001"), name), 0);
        button("btnRSRestore")->click();
        QVERIFY(!button("btnRSSave")->isEnabled());
    }

    // Save, Restore and closing while a Save waits for the server change
    // nothing: every image is uploaded and registered once.
    void clicksDuringSaveIgnored()
    {
        openPatient(QStringLiteral("K0001"));
        const QStringList spacing = {QStringLiteral("(0028,0030)=0.1\\0.1")};
        QVERIFY(drop(QStringLiteral("Cephalo_PA"), urlDrop({dicom(m_files.path(), QStringLiteral("twice_pa.dcm"), spacing)})));
        QVERIFY(drop(QStringLiteral("Intraoral_Front"),
                     urlDrop({picture(m_files.path(), QStringLiteral("twice_front.jpg"), "JPG", Qt::magenta)})));
        markRequests();
        int clicks = 0;
        connect(m_dialog.get(), &CImageImportDialog::signalUpdateProgress, this, [&] {
            if (clicks++ == 0) {
                button("btnRSSave")->click();
                button("btnRSRestore")->click();
                m_dialog->reject();
                QVERIFY(!m_dialog->close());
            }
        });
        CModalDriver driver;
        driver.expectMessage();
        button("btnRSSave")->click();
        QCOMPARE(driver.messageTexts(), QStringList({"Image is saved in recordset."}));
        const QStringList sent = requests();
        const QString pa = slotImage(QStringLiteral("Cephalo_PA")).getFileName();
        const QString front = slotImage(QStringLiteral("Intraoral_Front")).getFileName();
        for (const QString& name : {pa, front})
            QCOMPARE(CFileTransferHelper::deleteImageFromServer(&m_hub->client(), QStringLiteral("K0001"), name), 0);
        QVERIFY(clicks > 0);
        QCOMPARE(sent.count(QStringLiteral("POST /api/v1/fs/filesbychartnor2")), 2);
        QCOMPARE(sent.count(QStringLiteral("POST /api/v1/zezedor/recordsetimages")), 2);
    }

    // A click and a key that reach the dialog while its Save waits for the
    // server are not handled, then or after it: the thumbnail size stays.
    void inputDuringSaveNotHandled()
    {
        QVERIFY2(restartServer({QStringLiteral("--reply-delay"), QStringLiteral("0.2")}),
                 qPrintable(m_server.errorText()));
        openPatient(QStringLiteral("K0001"));
        QVERIFY(drop(QStringLiteral("Intraoral_Front"),
                     urlDrop({picture(m_files.path(), QStringLiteral("held_front.jpg"), "JPG", Qt::cyan)})));
        auto* slider = m_dialog->findChild<QSlider*>(QStringLiteral("sldThumbnailSize"));
        const int before = slider->value();
        bool duringSave = false;
        // Inside the Save's first wait: its first request is answered after 0.2 s.
        QTimer::singleShot(100, this, [&] {
            auto* progress = m_dialog->findChild<CUIProgressDialog*>();
            duringSave = progress && progress->isVisible();
            QTest::mouseClick(button("btnThumbnailSizeUp"), Qt::LeftButton);
            QTest::keyClick(slider, Qt::Key_Right);
        });
        const QStringList messages = saveMessages();
        const int after = slider->value();
        const QString front = slotImage(QStringLiteral("Intraoral_Front")).getFileName();
        QCOMPARE(CFileTransferHelper::deleteImageFromServer(&m_hub->client(), QStringLiteral("K0001"), front), 0);
        QVERIFY2(restartServer({}), qPrintable(m_server.errorText()));
        QCOMPARE(messages, QStringList({"Image is saved in recordset."}));
        QVERIFY(duringSave);
        QCOMPARE(after, before);
        // Input is taken again once the Save has ended.
        QTest::mouseClick(button("btnThumbnailSizeUp"), Qt::LeftButton);
        QCOMPARE(slider->value(), before + 1);
        slider->setValue(before);
    }

    // The server refuses one step of a Save: the image it belongs to stays
    // pending with a warning naming it, the other is saved; the next Save
    // sends only what is missing and leaves each image registered once.
    void refusedStepStaysPending_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("nth");
        QTest::addColumn<int>("uploads");
        QTest::addColumn<int>("registrations");
        // The second image's upload: it goes again with the next Save.
        QTest::newRow("upload") << "POST" << "/api/v1/fs/filesbychartnor2" << 2 << 3 << 2;
        // The first image's registration: the next Save registers it, nothing is uploaded again.
        QTest::newRow("registration") << "POST" << "/api/v1/zezedor/recordsetimages" << 1 << 2 << 3;
    }
    void refusedStepStaysPending()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(int, nth);
        QFETCH(int, uploads);
        QFETCH(int, registrations);
        QVERIFY2(restartServer({QStringLiteral("--refuse-request"), method, path, QString::number(nth)}),
                 qPrintable(m_server.errorText()));
        openPatient(QStringLiteral("K0001"));
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        QVERIFY(drop(QStringLiteral("Cephalo_PA"),
                     urlDrop({dicom(m_files.path(), tag + QStringLiteral("_pa.dcm"),
                                    {QStringLiteral("(0028,0030)=0.1\\0.1")})})));
        QTest::qWait(2);
        QVERIFY(drop(QStringLiteral("Intraoral_Front"),
                     urlDrop({picture(m_files.path(), tag + QStringLiteral("_front.jpg"), "JPG", Qt::darkGreen)})));
        // Named as the user's own file, not by its local copy or the server's name.
        const QString refusedFile = tag + (nth == 2 ? QStringLiteral("_front.jpg") : QStringLiteral("_pa.dcm"));
        markRequests();
        const QString warning = saveWarning();
        QVERIFY2(warning.contains(refusedFile), qPrintable(warning));
        QVERIFY(button("btnRSSave")->isEnabled());
        QCOMPARE(saveMessages(), QStringList({"Image is saved in recordset."}));
        QVERIFY(!button("btnRSSave")->isEnabled());
        const QStringList sent = requests();
        const QString pa = slotImage(QStringLiteral("Cephalo_PA")).getFileName();
        const QString front = slotImage(QStringLiteral("Intraoral_Front")).getFileName();
        QCOMPARE(sent.count(QStringLiteral("POST /api/v1/fs/filesbychartnor2")), uploads);
        QCOMPARE(sent.count(QStringLiteral("POST /api/v1/zezedor/recordsetimages")), registrations);
        CRecordsetData reader(&m_hub->client());
        reader.setChartNo(QStringLiteral("K0001"));
        reader.loadRecordsetImagesFromServer(kVisit);
        QCOMPARE(reader.getRecordsetImageByFileName(kVisit, pa).getModality(), QStringLiteral("Cephalo_PA"));
        QCOMPARE(reader.getRecordsetImageByFileName(kVisit, front).getModality(), QStringLiteral("Intraoral_Front"));
        int held = 0;
        for (const CRecordsetImage& image : reader.getRecordsetImages(kVisit))
            held += image.getFileName() == pa || image.getFileName() == front;
        QCOMPARE(held, 2);

        for (const QString& name : {pa, front})
            QCOMPARE(CFileTransferHelper::deleteImageFromServer(&m_hub->client(), QStringLiteral("K0001"), name), 0);
        QVERIFY2(restartServer({}), qPrintable(m_server.errorText()));
    }

    // Save with the upload's answer lost (the server stored the image): the
    // upload is found by the import's time, registered, and said saved; with
    // the check lost too, the warning names the user's file and says it may
    // have been stored, and the next Save takes the stored image. The server
    // holds the image once, in the recordset, and no orphan beside it.
    void lostUploadAnswer_data()
    {
        QTest::addColumn<bool>("checkLost");
        QTest::newRow("one press after the loss") << false;
        QTest::newRow("check lost too, a second press") << true;
    }
    void lostUploadAnswer()
    {
        QFETCH(bool, checkLost);
        openPatient(QStringLiteral("K0001"));
        const QString file = checkLost ? QStringLiteral("smile_again.jpg") : QStringLiteral("smile.jpg");
        QVERIFY(drop(QStringLiteral("Intraoral_Front"),
                     urlDrop({picture(m_files.path(), file, "JPG", checkLost ? Qt::darkCyan : Qt::darkMagenta)})));
        const int before = patientImages();
        QStringList switches {QStringLiteral("--drop-reply"), QStringLiteral("POST"),
                              QStringLiteral("/api/v1/fs/filesbychartnor2"), QStringLiteral("1")};
        if (checkLost)
            // The second read of the list: the first is the create's snapshot.
            switches << QStringLiteral("--drop-reply") << QStringLiteral("POST")
                     << QStringLiteral("/api/v1/x9ds/imagesbychartno") << QStringLiteral("2");
        QVERIFY2(restartServer(switches), qPrintable(m_server.errorText()));
        markRequests();
        if (checkLost) {
            const QString warning = saveWarning();
            QVERIFY2(warning.contains(file) && warning.contains(QStringLiteral("may have been stored")),
                     qPrintable(warning));
            QVERIFY(button("btnRSSave")->isEnabled());
        }
        QCOMPARE(saveMessages(), QStringList({"Image is saved in recordset."}));
        QCOMPARE(requests().count(QStringLiteral("POST /api/v1/fs/filesbychartnor2")), 1);
        QCOMPARE(patientImages(), before + 1);
        const QString stored = slotImage(QStringLiteral("Intraoral_Front")).getFileName();
        CRecordsetData reader(&m_hub->client());
        reader.setChartNo(QStringLiteral("K0001"));
        reader.loadRecordsetImagesFromServer(kVisit);
        QCOMPARE(reader.getRecordsetImageByFileName(kVisit, stored).getModality(), QStringLiteral("Intraoral_Front"));
        QCOMPARE(CFileTransferHelper::deleteImageFromServer(&m_hub->client(), QStringLiteral("K0001"), stored), 0);
        QVERIFY2(restartServer({}), qPrintable(m_server.errorText()));
    }

    void failedUploadStaysPending()
    {
        openPatient(QStringLiteral("K0001"));
        const QString path = picture(m_files.path(), QStringLiteral("lost.png"), "PNG", Qt::cyan);
        QVERIFY(drop(QStringLiteral("Intraoral_Front"), urlDrop({path})));
        const QString local = slotImage(QStringLiteral("Intraoral_Front")).getFileName();
        // The copy vanishes before Save: the upload fails, the register waits with it.
        QVERIFY(QFile::remove(getImagesFolder() + QLatin1Char('/') + local));
        markRequests();
        const QString warning = saveWarning();
        QVERIFY2(warning.contains(QStringLiteral("lost.png")) && !warning.contains(local), qPrintable(warning));
        QVERIFY(button("btnRSSave")->isEnabled());
        QVERIFY(button("btnRSRestore")->isEnabled());
        QCOMPARE(slotImage(QStringLiteral("Intraoral_Front")).getFileName(), local);
        QVERIFY(!changes().contains(QStringLiteral("POST /api/v1/zezedor/recordsetimages")));
        button("btnRSRestore")->click();
        QVERIFY(!button("btnRSSave")->isEnabled());
    }

    // The first side file of the Save is held at the stand-in: by then the
    // files it and its image need are whole under their names, every outbox
    // mark names a file that is there, and no temporary name is left over.
    // The side files of both images are made durable in one commit: the
    // Save commits once for the drops, once for them and once at its end.
    void sideFilesKeptBeforeTheirSend()
    {
        const QString hold = m_files.filePath(QStringLiteral("hold_side_files"));
        const QString faults = m_files.filePath(QStringLiteral("hold_faults.jsonl"));
        {
            QFile file(hold);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY2(restartServer({QStringLiteral("--hold-request"), QStringLiteral("POST"),
                                QStringLiteral("/api/v1/fs/filesbychartno"), hold, QStringLiteral("--fault-log"), faults}),
                 qPrintable(m_server.errorText()));
        openPatient(QStringLiteral("K0001"));
        QVERIFY(drop(QStringLiteral("Intraoral_Front"),
                     urlDrop({picture(m_files.path(), QStringLiteral("held_front.jpg"), "JPG", Qt::darkBlue)})));
        QVERIFY(drop(QStringLiteral("Cephalo_PA"), urlDrop({dicom(m_files.path(), QStringLiteral("held_pa.dcm"),
                                                                  {QStringLiteral("(0028,0030)=0.1\\0.1")})})));
        QStringList found;
        bool looked = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            if (looked)
                return;
            // The stand-in makes its log before it writes the held request's line.
            QFile log(faults);
            const QByteArray line = log.open(QIODevice::ReadOnly) ? log.readLine() : QByteArray();
            if (!line.endsWith('\n'))
                return;
            looked = true;
            const QString outbox = QFileInfo(COutbox::markPath(COutbox::eTag, QStringLiteral("x"))).absolutePath()
                                   + QStringLiteral("/..");
            QDirIterator marks(outbox, {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
            while (marks.hasNext()) {
                QFile mark(marks.next());
                const QJsonObject item = mark.open(QIODevice::ReadOnly)
                                             ? QJsonDocument::fromJson(mark.readAll()).object() : QJsonObject();
                const QString path = item.value(QStringLiteral("path")).toString();
                if (path.isEmpty() || QFileInfo(path).size() <= 0)
                    found << QStringLiteral("mark %1 names no whole file").arg(mark.fileName());
            }
            // The held request's own files are whole in their folder.
            const QJsonObject held = QJsonDocument::fromJson(line).object();
            const QString file =
                held.value(QStringLiteral("fields")).toObject().value(QStringLiteral("attachedFileName")).toString();
            if (file.isEmpty())
                found << QStringLiteral("the held request names no file");
            else if (QFileInfo(CTagFileManager::getTagFolder() + QLatin1Char('/') + file).size() <= 0)
                found << QStringLiteral("%1 is not whole when it is sent").arg(file);
            for (const QString& folder : {getImagesFolder(), CTagFileManager::getTagFolder(), outbox}) {
                QDirIterator left(folder, {QStringLiteral("*.part")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
                while (left.hasNext())
                    found << QStringLiteral("left over: %1").arg(left.next());
            }
            QFile::remove(hold);
        });
        watch.start(20);
        markRequests();
        CLogCapture log({kComponent});
        QCOMPARE(saveMessages(), QStringList({"Image is saved in recordset."}));
        watch.stop();
        QFile::remove(hold);
        QVERIFY(looked);
        QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
        const QStringList syncs = log.lines().filter(QStringLiteral("Save made its files durable"));
        QCOMPARE(syncs.size(), 1);
        QVERIFY2(syncs.first().endsWith(QLatin1String("in 3 group commits")), qPrintable(syncs.first()));
        for (const char* slot : {"Intraoral_Front", "Cephalo_PA"})
            QCOMPARE(CFileTransferHelper::deleteImageFromServer(&m_hub->client(), QStringLiteral("K0001"),
                                                                slotImage(QLatin1String(slot)).getFileName()),
                     0);
        QVERIFY2(restartServer({}), qPrintable(m_server.errorText()));
    }

    // The next image's upload is made while the one before it is on its
    // way: its create's snapshot of the image list reaches the server while
    // that upload is still held there, so the uploads of a Save do not wait
    // for a list read between them; both images are saved.
    void nextUploadsSnapshotGoesBesideTheUpload()
    {
        const QString hold = m_files.filePath(QStringLiteral("hold_first_upload"));
        const QString faults = m_files.filePath(QStringLiteral("hold_upload_faults.jsonl"));
        {
            QFile file(hold);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY2(restartServer({QStringLiteral("--hold-request"), QStringLiteral("POST"),
                                QStringLiteral("/api/v1/fs/filesbychartnor2"), hold, QStringLiteral("--fault-log"), faults}),
                 qPrintable(m_server.errorText()));
        openPatient(QStringLiteral("K0001"));
        QVERIFY(drop(QStringLiteral("Intraoral_Front"),
                     urlDrop({picture(m_files.path(), QStringLiteral("beside_front.jpg"), "JPG", Qt::darkCyan)})));
        QVERIFY(drop(QStringLiteral("Cephalo_PA"), urlDrop({dicom(m_files.path(), QStringLiteral("beside_pa.dcm"),
                                                                  {QStringLiteral("(0028,0030)=0.1\\0.1")})})));
        markRequests();
        const QString list = QStringLiteral("POST /api/v1/x9ds/imagesbychartno");
        bool beside = false;
        QElapsedTimer held;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            if (!QFile::exists(hold) || !QFile::exists(faults))
                return;
            if (!held.isValid())
                held.start();
            // The first upload is held: the second one's snapshot comes beside it, or never.
            if (requests().count(list) >= 2)
                beside = true;
            if (beside || held.elapsed() > 3000)
                QFile::remove(hold);
        });
        watch.start(20);
        QCOMPARE(saveMessages(), QStringList({"Image is saved in recordset."}));
        watch.stop();
        QFile::remove(hold);
        const QStringList sent = requests();
        QVERIFY2(beside, qPrintable(sent.join('\n')));
        QCOMPARE(sent.count(QStringLiteral("POST /api/v1/fs/filesbychartnor2")), 2);
        for (const char* slot : {"Intraoral_Front", "Cephalo_PA"})
            QCOMPARE(CFileTransferHelper::deleteImageFromServer(&m_hub->client(), QStringLiteral("K0001"),
                                                                slotImage(QLatin1String(slot)).getFileName()),
                     0);
        QVERIFY2(restartServer({}), qPrintable(m_server.errorText()));
    }

    // The thumbnails' outbox folder cannot be written (a file stands in its
    // place): their marks are not kept, so the thumbnails go out unkept; the
    // images are saved whole, and the box says so and that they were not
    // kept on this computer first. No image is named as not saved.
    void refusedMarkFolderSendsUnkept()
    {
        openPatient(QStringLiteral("K0001"));
        QVERIFY(drop(QStringLiteral("Intraoral_Front"),
                     urlDrop({picture(m_files.path(), QStringLiteral("refused_front.jpg"), "JPG", Qt::darkRed)})));
        QVERIFY(drop(QStringLiteral("Cephalo_PA"), urlDrop({dicom(m_files.path(), QStringLiteral("refused_pa.dcm"),
                                                                  {QStringLiteral("(0028,0030)=0.1\\0.1")})})));
        const QString marks = QFileInfo(COutbox::markPath(COutbox::eThumbnail, QStringLiteral("x"))).absolutePath();
        QDir(marks).removeRecursively();
        QVERIFY(QDir().mkpath(QFileInfo(marks).absolutePath()));
        {
            QFile blocker(marks);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        markRequests();
        const QStringList told = saveMessages();
        QVERIFY(QFile::remove(marks));
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith(QStringLiteral("Image is saved in recordset."))
                     && told.first().contains(QStringLiteral("not kept across a restart"))
                     && !told.first().contains(QStringLiteral("refused_front.jpg")),
                 qPrintable(told.first()));
        QVERIFY(!button("btnRSSave")->isEnabled());
        QCOMPARE(COutbox::instance().sendAll(), 0);
        for (const char* slot : {"Intraoral_Front", "Cephalo_PA"}) {
            const QString name = slotImage(QLatin1String(slot)).getFileName();
            const QString fetched = m_files.path() + QStringLiteral("/refused_group");
            QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(
                         &m_hub->client(), 1, CThumbnailManager::getThumbnailFileName(name, kVisit), fetched),
                     0);
            QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(
                         &m_hub->client(), CTagFileManager::kTagFileType,
                         CRecordsetImage::getKVATagFileName(kVisit, name), fetched),
                     0);
            QVERIFY(!COutbox::holds(COutbox::eThumbnail, CThumbnailManager::getThumbnailFileName(name, kVisit)));
            QCOMPARE(CFileTransferHelper::deleteImageFromServer(&m_hub->client(), QStringLiteral("K0001"), name), 0);
        }
    }

    // The outbox folder on a full file system: the Save's side files go
    // out unkept, every file reaches the server, and the box says the image
    // was saved and that it was not kept on this computer first.
    void importOnAFullDisk()
    {
        openPatient(QStringLiteral("K0001"));
        QVERIFY(drop(QStringLiteral("Cephalo_PA"), urlDrop({dicom(m_files.path(), QStringLiteral("model2.dcm"),
                                                                  {QStringLiteral("(0028,0030)=0.1\\0.1")})})));
        const QString outbox = COutbox::folder();
        QVERIFY(QDir().mkpath(outbox));
        const ktest::CFullDisk disk(outbox);
        if (!disk.mounted())
            QSKIP("no tmpfs can be mounted here");
        QVERIFY(disk.filled());
        markRequests();
        const QStringList told = saveMessages();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith(QStringLiteral("Image is saved in recordset."))
                     && told.first().contains(QStringLiteral("not kept across a restart"))
                     && !told.first().contains(QStringLiteral("could not be saved")),
                 qPrintable(told.first()));
        QVERIFY(!button("btnRSSave")->isEnabled());
        const QString name = slotImage(QStringLiteral("Cephalo_PA")).getFileName();
        CRecordsetData reader(&m_hub->client());
        reader.setChartNo(QStringLiteral("K0001"));
        reader.loadRecordsetImagesFromServer(kVisit);
        QCOMPARE(reader.getRecordsetImageByFileName(kVisit, name).getModality(), QStringLiteral("Cephalo_PA"));
        const QString fetched = m_files.path() + QStringLiteral("/full_disk");
        // The image, its imaging tag, its tag info and its recordset thumbnail.
        QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(&m_hub->client(), 0, name, fetched), 0);
        QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(&m_hub->client(), CTagFileManager::kX9TagFileType,
                                                                    CTagFileManager::getX9TagFileName(name), fetched),
                 0);
        QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(&m_hub->client(), CTagFileManager::kTagFileType,
                                                                    CRecordsetImage::getKVATagFileName(kVisit, name),
                                                                    fetched),
                 0);
        QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(
                     &m_hub->client(), 1, CThumbnailManager::getThumbnailFileName(name, kVisit), fetched),
                 0);
        QCOMPARE(CFileTransferHelper::deleteImageFromServer(&m_hub->client(), QStringLiteral("K0001"), name), 0);
    }

    // A Save that ends before the image is in its slot (its upload's answer
    // lost and the server not to be asked; its registration refused), then
    // the program ends: the outbox finishes it after the restart, the image
    // in its slot once and not uploaded again.
    void importFinishedAfterARestart_data()
    {
        QTest::addColumn<QStringList>("switches");
        QTest::addColumn<QString>("file");
        QTest::newRow("upload answer lost")
            << QStringList {QStringLiteral("--drop-reply"), QStringLiteral("POST"), QStringLiteral("/api/v1/fs/filesbychartnor2"),
                            QStringLiteral("1"), QStringLiteral("--drop-reply"), QStringLiteral("POST"),
                            QStringLiteral("/api/v1/x9ds/imagesbychartno"), QStringLiteral("1")}
            << QStringLiteral("restart_lost.jpg");
        QTest::newRow("registration refused")
            << QStringList {QStringLiteral("--refuse-request"), QStringLiteral("POST"),
                            QStringLiteral("/api/v1/zezedor/recordsetimages"), QStringLiteral("1")}
            << QStringLiteral("restart_refused.jpg");
    }
    void importFinishedAfterARestart()
    {
        QFETCH(QStringList, switches);
        QFETCH(QString, file);
        openPatient(QStringLiteral("K0001"));
        const QString slot = QStringLiteral("Intraoral_Front");
        QVERIFY(drop(slot, urlDrop({picture(m_files.path(), file, "JPG", Qt::darkYellow)})));
        const QString local = slotImage(slot).getFileName();
        const int before = patientImages();
        QVERIFY2(restartServer(switches), qPrintable(m_server.errorText()));
        const QString warning = saveWarning();
        QVERIFY2(warning.contains(file), qPrintable(warning));
        // The program ends; it starts again with the server as it is.
        m_dialog.reset();
        QVERIFY2(restartServer({}), qPrintable(m_server.errorText()));
        markRequests();
        QVERIFY(COutbox::holds(COutbox::eImport, local));
        QCOMPARE(COutbox::instance().sendAll(), 0);
        QVERIFY(!COutbox::holds(COutbox::eImport, local));
        QCOMPARE(requests().count(QStringLiteral("POST /api/v1/fs/filesbychartnor2")), 0);
        QCOMPARE(patientImages(), before + 1);
        CRecordsetData reader(&m_hub->client());
        reader.setChartNo(QStringLiteral("K0001"));
        reader.loadRecordsetImagesFromServer(kVisit);
        QString placed;
        int inSlot = 0;
        for (const CRecordsetImage& image : reader.getRecordsetImages(kVisit))
            if (image.getModality() == slot) {
                ++inSlot;
                placed = image.getFileName();
            }
        QCOMPARE(inSlot, 1);
        const QString fetched = m_files.path() + QStringLiteral("/restart_") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
        QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(&m_hub->client(), 0, placed, fetched), 0);
        QFile sent(fetched + QLatin1Char('/') + placed);
        QFile copy(getImagesFolder() + QLatin1Char('/') + local);
        QVERIFY(sent.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
        QCOMPARE(sent.readAll(), copy.readAll());
        QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(&m_hub->client(), CTagFileManager::kTagFileType,
                                                                    CRecordsetImage::getKVATagFileName(kVisit, placed),
                                                                    fetched),
                 0);
        QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(
                     &m_hub->client(), 1, CThumbnailManager::getThumbnailFileName(placed, kVisit), fetched),
                 0);
        QCOMPARE(CFileTransferHelper::deleteImageFromServer(&m_hub->client(), QStringLiteral("K0001"), placed), 0);
    }

    void leavingAsksAboutUnsavedImages()
    {
        openPatient(QStringLiteral("K0001"));
        auto* recordsets = m_dialog->findChild<QListWidget*>(QStringLiteral("lstControlRecordset"));
        QVERIFY(recordsets->count() >= 2);
        const int visitRow = recordsets->currentRow();
        const int otherRow = visitRow == 0 ? 1 : 0;
        const QString path = picture(m_files.path(), QStringLiteral("kept.png"), "PNG", Qt::magenta);
        QVERIFY(drop(QStringLiteral("Intraoral_Front"), urlDrop({path})));

        // Cancel keeps the changes and selects the old recordset again.
        CModalDriver driver;
        QStringList asked;
        auto answer = [&asked](int result) {
            return [&asked, result](QWidget* widget) {
                auto* box = qobject_cast<CUIFXMessageDialog*>(widget);
                if (!box)
                    return false;
                asked << box->windowTitle() + QLatin1Char('|') + box->textLabel()->text();
                box->done(result);
                return true;
            };
        };
        driver.expect(answer(0));
        recordsets->setCurrentRow(otherRow);
        QTRY_COMPARE(recordsets->currentRow(), visitRow);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first(), QStringLiteral("Message|Unsaved images are in the recordset.\nDo you want to save the image?"));
        QVERIFY(button("btnRSSave")->isEnabled());
        QVERIFY(!slotImage(QStringLiteral("Intraoral_Front")).getFileName().isEmpty());

        // No drops them and shows the other recordset.
        markRequests();
        driver.expect(answer(3));
        recordsets->setCurrentRow(otherRow);
        QTRY_COMPARE(asked.size(), 2);
        QCOMPARE(recordsets->currentRow(), otherRow);
        QVERIFY(!button("btnRSSave")->isEnabled());
        QVERIFY(slotImage(QStringLiteral("Intraoral_Front")).getFileName().isEmpty());
        QCOMPARE(changes(), QStringList());
    }

    void deletingServerImages()
    {
        openPatient(QStringLiteral("K0001"));
        // An image outside every recordset goes at once.
        const QString path = picture(m_files.path(), QStringLiteral("loose.jpg"), "JPG", Qt::darkGreen);
        QString loose;
        QCOMPARE(CFileTransferHelper::uploadImageFileToServer(&m_hub->client(), QStringLiteral("K0001"), 5, QString(),
                                                              path, &loose, QString(), QString()),
                 0);
        openPatient(QStringLiteral("K0001"));
        markRequests();
        m_dialog->slotDeleteServerImage(loose);
        QCOMPARE(changes(), QStringList({QStringLiteral("DELETE /api/v1/x9ds/imagesbyfileandchartno/file/%1/chartno/K0001")
                                             .arg(loose)}));
        QVERIFY(!button("btnRSSave")->isEnabled());

        // The photo of the recordset waits for Save, which clears its
        // cephalogram's registered name, removes it and deletes it.
        markRequests();
        m_dialog->slotDeleteServerImage(kPhoto);
        QVERIFY(slotImage(QStringLiteral("Photo_Lateral")).getFileName().isEmpty());
        QVERIFY(button("btnRSSave")->isEnabled());
        QCOMPARE(changes(), QStringList());
        CModalDriver driver;
        driver.expectMessage();
        button("btnRSSave")->click();
        QCOMPARE(driver.messageTexts(), QStringList({"Image is saved in recordset."}));
        const QStringList sent = changes();
        const int cleared = sent.indexOf(QStringLiteral("PUT /api/v1/zezedor/recordsetimages"));
        const int removed = sent.lastIndexOf(QRegularExpression(QStringLiteral("^DELETE /api/v1/zezedor/recordsetimages/.*")));
        const int deleted = sent.indexOf(
            QStringLiteral("DELETE /api/v1/x9ds/imagesbyfileandchartno/file/%1/chartno/K0001").arg(kPhoto));
        QVERIFY2(cleared >= 0 && cleared < removed && removed < deleted, qPrintable(sent.join('\n')));
        QVector<kpquellarclient::x9ds::SImageInfo> images;
        QCOMPARE(CFileTransferHelper::getPatientImageList(&m_hub->client(), QStringLiteral("K0001"), &images), 0);
        for (const auto& image : images)
            QVERIFY(image.strImgFileName != kPhoto);
    }

    // A server image dropped into a slot sends its tag info and its
    // recordset thumbnail at once, each kept in the outbox before it goes:
    // one the server refuses, or whose answer is lost, waits there, and the
    // drop tells the user so in the outbox's words; the outbox sends it, and
    // the server holds the local file's bytes under its name.
    void placedServerImageSidesKept_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("nth");
        QTest::addColumn<bool>("thumbnail");
        QTest::newRow("tag info refused") << QStringLiteral("--refuse-request") << 1 << false;
        QTest::newRow("tag info answer lost") << QStringLiteral("--drop-reply") << 1 << false;
        QTest::newRow("thumbnail refused") << QStringLiteral("--refuse-request") << 2 << true;
        QTest::newRow("thumbnail answer lost") << QStringLiteral("--drop-reply") << 2 << true;
    }
    void placedServerImageSidesKept()
    {
        QFETCH(QString, fault);
        QFETCH(int, nth);
        QFETCH(bool, thumbnail);
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_'));
        const QString path = picture(m_files.path(), tag + QStringLiteral(".jpg"), "JPG", QColor(30, 90 + nth, 160));
        const QString small = picture(m_files.path(), tag + QStringLiteral("_thumb.jpg"), "JPG", QColor(200, 20, nth));
        QString placed;
        QCOMPARE(CFileTransferHelper::uploadImageFileToServer(&m_hub->client(), QStringLiteral("K0001"),
                                                              imageTypeFromString(QStringLiteral("Intraoral_Front")),
                                                              QString(), path, &placed, QString(), small),
                 0);
        QVERIFY2(restartServer({fault, QStringLiteral("POST"), QStringLiteral("/api/v1/fs/filesbychartno"),
                                QString::number(nth)}),
                 qPrintable(m_server.errorText()));
        openPatient(QStringLiteral("K0001"));
        markRequests();
        CModalDriver driver;
        driver.expectMessage();
        QVERIFY(drop(QStringLiteral("Intraoral_Front"), thumbDrop(kThumbListMimeType, placed, QString())));
        QCOMPARE(slotImage(QStringLiteral("Intraoral_Front")).getFileName(), placed);
        const COutbox::EKind kind = thumbnail ? COutbox::eThumbnail : COutbox::eTag;
        const QString name = thumbnail ? thumbnailnames::ofRecordset(placed, kVisit)
                                       : CRecordsetImage::getKVATagFileName(kVisit, placed);
        QVERIFY2(COutbox::holds(kind, name), qPrintable(name));
        const QString word = thumbnail ? QStringLiteral("Recordset picture") : QStringLiteral("Tracing");
        const QStringList told = driver.messageTexts();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told.first().startsWith(word + QLatin1Char(' ') + name + QStringLiteral(", waiting since "))
                     && told.first().contains(QLatin1String(" could not be saved to the server. It is kept on this computer")),
                 qPrintable(told.first()));

        QVERIFY2(restartServer({}), qPrintable(m_server.errorText()));
        COutbox::SItem item;
        QVERIFY(COutbox::find(kind, name, &item));
        QCOMPARE(COutbox::send(item), 0);
        QVERIFY(!COutbox::holds(kind, name));
        QTemporaryDir stored;
        QVERIFY(stored.isValid());
        QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(
                     &m_hub->client(), thumbnail ? 1 : CTagFileManager::kTagFileType, name, stored.path()),
                 0);
        QFile local(getImagesFolder() + QLatin1Char('/') + name);
        QFile server(stored.filePath(name));
        QVERIFY(local.open(QIODevice::ReadOnly) && server.open(QIODevice::ReadOnly));
        const QByteArray bytes = local.readAll();
        QVERIFY(!bytes.isEmpty());
        QCOMPARE(server.readAll(), bytes);
        m_dialog.reset();
        QCOMPARE(CFileTransferHelper::deleteImageFromServer(&m_hub->client(), QStringLiteral("K0001"), placed), 0);
    }

    void imageListShowsTheServerDays()
    {
        openPatient(QStringLiteral("K0001"));
        auto* list = m_dialog->findChild<CControlitemImageList*>();
        QVERIFY(list);
        const int index = list->thumbSet()->indexOfPane(QStringLiteral("2024-02-01"), nullptr);
        QVERIFY(index >= 0);
        QStringList names;
        CThumbnailWidget* widget = list->thumbSet()->getPane(index)->getThumbnailWidget(0);
        for (int row = 0; widget && row < widget->listWidget()->count(); ++row)
            names << dynamic_cast<CThumbnailListWidgetItem*>(widget->listWidget()->item(row))->itemData().urlText(0);
        QVERIFY2(names.contains(kCeph), qPrintable(names.join(',')));
    }

    void smartRecordsetFromADayPane()
    {
        // Two radiographs and a photograph of today, in no recordset of K0003.
        QString lateral, pa, photo;
        const QString cephFile = dicom(m_files.path(), QStringLiteral("smart_lat.dcm"), {});
        const QString paFile = dicom(m_files.path(), QStringLiteral("smart_pa.dcm"), {});
        const QString photoFile = picture(m_files.path(), QStringLiteral("smart_photo.jpg"), "JPG", Qt::yellow);
        const QString thumb = picture(m_files.path(), QStringLiteral("smart_thumb.jpg"), "JPG", Qt::gray);
        QCOMPARE(CFileTransferHelper::uploadImageFileToServer(&m_hub->client(), QStringLiteral("K0003"), 11, QString(),
                                                              cephFile, &lateral, QString(), thumb), 0);
        QCOMPARE(CFileTransferHelper::uploadImageFileToServer(&m_hub->client(), QStringLiteral("K0003"), 12, QString(),
                                                              paFile, &pa, QString(), thumb), 0);
        QCOMPARE(CFileTransferHelper::uploadImageFileToServer(&m_hub->client(), QStringLiteral("K0003"), 0, QString(),
                                                              photoFile, &photo, QString(), QString()), 0);
        openPatient(QStringLiteral("K0003"));
        auto* list = m_dialog->findChild<CControlitemImageList*>();
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        const int index = list->thumbSet()->indexOfPane(today, nullptr);
        QVERIFY(index >= 0);
        CThumbPane* pane = list->thumbSet()->getPane(index);
        QVERIFY(pane->getSmartRecordsetButton()->isEnabled());

        CModalDriver driver;
        QStringList offered;
        driver.expect([&offered](QWidget* widget) {
            auto* smart = qobject_cast<CPatientSmartRecordset*>(widget);
            if (!smart)
                return false;
            for (const CRecordsetImage& image : smart->getImages())
                if (!image.getFileName().isEmpty())
                    offered << image.getModality();
            auto* race = smart->findChild<QComboBox*>(QStringLiteral("cmbRecordsetRace"));
            race->setCurrentIndex(race->findData(QStringLiteral("Asian")));
            smart->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            return true;
        });
        markRequests();
        m_dialog->slotSmartRecordset(pane);
        QCOMPARE(offered, QStringList({"Cephalo_Lateral", "Cephalo_PA"}));
        QCOMPARE(changes().value(0), QStringLiteral("POST /api/v1/zezedor/recordsets"));
        QCOMPARE(m_hub->recordsets()->getRecordsets().size(), 1);
        QCOMPARE(m_hub->recordsets()->getRecordsets().first().getCreatedDate(), QDate::currentDate());
        QVERIFY(!m_dialog->findChild<CManageRecordsetGuide*>()->isVisibleTo(m_dialog.get()));
        QCOMPARE(slotImage(QStringLiteral("Cephalo_Lateral")).getFileName(), lateral);
        QCOMPARE(slotImage(QStringLiteral("Cephalo_PA")).getFileName(), pa);
        QVERIFY(slotImage(QStringLiteral("Photo_Lateral")).getFileName().isEmpty());
        CPatientData fresh(&m_hub->client());
        QCOMPARE(fresh.loadPatientFromServer(QStringLiteral("K0003")), 0);
        QCOMPARE(fresh.getPatientInfo().getRace(), QStringLiteral("Asian"));

        // Save registers both radiographs in the new recordset.
        driver.expectMessage();
        button("btnRSSave")->click();
        QTRY_VERIFY(!driver.pending());
        QCOMPARE(driver.messageTexts(), QStringList({"Image is saved in recordset."}));
        m_hub->recordsets()->clearRecordsetImages(m_hub->recordsets()->getRecordsets().first().getRecordsetKey());
        m_hub->recordsets()->loadRecordsetImagesFromServer(m_hub->recordsets()->getRecordsets().first().getRecordsetKey());
        QStringList stored;
        for (const CRecordsetImage& image :
             m_hub->recordsets()->getRecordsetImages(m_hub->recordsets()->getRecordsets().first().getRecordsetKey()))
            stored << image.getFileName();
        stored.sort();
        QStringList expected = {lateral, pa};
        expected.sort();
        QCOMPARE(stored, expected);
    }

    void smartRecordsetKeepsThePatientRecord()
    {
        // K0002's day of radiographs in no recordset; the race is changed on the way.
        openPatient(QStringLiteral("K0002"));
        const QJsonObject before = m_server.patientRecord(m_token, QStringLiteral("K0002"));
        QCOMPARE(before.value("strClassification").toString(), QStringLiteral("Class II Division 1"));
        auto* list = m_dialog->findChild<CControlitemImageList*>();
        CThumbPane* pane = list->thumbSet()->getPane(list->thumbSet()->indexOfPane(QStringLiteral("2024-06-10"), nullptr));
        QVERIFY(pane);
        QVERIFY(pane->getSmartRecordsetButton()->isEnabled());
        CModalDriver driver;
        driver.expect([](QWidget* widget) {
            auto* smart = qobject_cast<CPatientSmartRecordset*>(widget);
            if (!smart)
                return false;
            auto* race = smart->findChild<QComboBox*>(QStringLiteral("cmbRecordsetRace"));
            race->setCurrentIndex(race->findData(QStringLiteral("Caucasian")));
            smart->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            return true;
        });
        pane->getSmartRecordsetButton()->click();
        QVERIFY(!driver.pending());
        const QJsonObject after = m_server.patientRecord(m_token, QStringLiteral("K0002"));
        QCOMPARE(ktest::changedKeys(before, after).join(QLatin1Char(',')), QStringLiteral("strRace"));
        QCOMPARE(after.value("strRace").toString(), QStringLiteral("Caucasian"));
    }

    // A radiograph whose file carries its pixel spacing takes that spacing
    // and asks for no calibration; one without asks.
    void xrayCalibrationAskedOnlyWithoutSpacing_data()
    {
        QTest::addColumn<QStringList>("attributes");
        QTest::addColumn<bool>("asked");
        QTest::newRow("pixel spacing") << QStringList {QStringLiteral("(0028,0030)=0.1\\0.1")} << false;
        QTest::newRow("no spacing") << QStringList() << true;
    }
    void xrayCalibrationAskedOnlyWithoutSpacing()
    {
        QFETCH(QStringList, attributes);
        QFETCH(bool, asked);
        openPatient(QStringLiteral("K0001"));
        const QString path = dicom(m_files.path(), QStringLiteral("spacing_%1.dcm").arg(attributes.size()), attributes);
        QVERIFY(!path.isEmpty());
        CLogCapture log({kComponent});
        m_editAnswer = QDialog::Rejected;
        m_editedFiles.clear();
        QVERIFY(drop(QStringLiteral("Cephalo_PA"), urlDrop({path})));
        const CRecordsetImage image = slotImage(QStringLiteral("Cephalo_PA"));
        QTest::qWait(50);
        QCOMPARE(m_editedFiles.size(), asked ? 1 : 0);
        QCOMPARE(log.contains(QStringLiteral("Do calibration for recordset image 12:%1").arg(image.getFileName())), asked);
        if (!asked) {
            const QSharedPointer<CTagbridge> tag = CRecordsetImage(image).getX9Tag(false);
            QVERIFY(tag);
            QCOMPARE(int(tag->getCalibrationState()), int(DICOMTag));
            QCOMPARE(tag->getPixelSpacing(), qMakePair(0.1, 0.1));
        }
        button("btnRSRestore")->click();
    }

    void uncalibratedXrayOpensTheEditor()
    {
        openPatient(QStringLiteral("K0001"));
        // A DICOM without spacing into the PA slot: calibration asked for, the edit
        // accepted becomes a pending edit that Save carries out.
        const QString path = dicom(m_files.path(), QStringLiteral("uncal_pa.dcm"), {});
        QVERIFY(!path.isEmpty());
        m_editAnswer = QDialog::Accepted;
        QVERIFY(drop(QStringLiteral("Cephalo_PA"), urlDrop({path})));
        QTRY_COMPARE(m_editedFiles.size(), 1);
        QVERIFY(button("btnRSSave")->isEnabled());
        CModalDriver driver;
        driver.expectMessage();
        button("btnRSSave")->click();
        QTRY_VERIFY(!driver.pending());
        QCOMPARE(driver.messageTexts(), QStringList({"Image is saved in recordset."}));
        QVERIFY(!button("btnRSSave")->isEnabled());
        // The edit, kept under the copy's name before the upload, left nothing waiting.
        QVERIFY(COutbox::items(COutbox::eImageEdit).isEmpty());

        // A photo beside its cephalogram opens it for registration; a rejected edit changes nothing.
        m_editAnswer = QDialog::Rejected;
        m_editedFiles.clear();
        const QString photo = picture(m_files.path(), QStringLiteral("intra.png"), "PNG", Qt::darkYellow);
        QVERIFY(drop(QStringLiteral("Intraoral_Front"), urlDrop({photo})));
        QCOMPARE(m_editedFiles.size(), 0); // neither an X-ray nor a registered photo
        const QString lateralPhoto = picture(m_files.path(), QStringLiteral("lateral.png"), "PNG", Qt::darkMagenta);
        QVERIFY(drop(QStringLiteral("Photo_Lateral"), urlDrop({lateralPhoto})));
        QTRY_VERIFY(!m_editedFiles.isEmpty()); // registration with the lateral cephalogram
    }

    // A folder of hostile files taken one after another, as a user browsing
    // it does: code streams whose frame header claims 40000 x 40000 behind
    // 20000 comment segments (in DICOM, baseline and progressive, and as a
    // photo) or behind a marker without a length and a false frame header,
    // a deflated data set that inflates a thousandfold, a photo behind a
    // million comment segments, an RLE BMP whose data end before its rows,
    // a progressive photo repeating its last scan 1,000 and 10,000 times,
    // millions of items or elements in a few megabytes, a valid 14000
    // x 14000 16-bit PNG. Each is refused with a message; a large honest
    // photo, a small one behind 50 zTXt chunks of 8 MB and a DICOM image are
    // taken, previewed at preview size. The program's resident memory stays
    // within a few hundred megabytes of where it began.
    void hostileFolderHoldsLittle()
    {
        openPatient(QStringLiteral("K0001"));
        QVERIFY(!dicomtest::fixtureDir().isEmpty());
        const QString folder = m_files.path() + QStringLiteral("/hostile");
        QVERIFY(QDir().mkpath(folder));
        QStringList refused;
        for (const char* name : {"jpeg-comments-sof40000.dcm", "jpeg-comments-sof40000-progressive.dcm",
                                 "jpeg-rst0-sof40000.dcm", "jpeg-rst7-sof40000-progressive.dcm",
                                 "jpeg-tem-sof40000.dcm", "deflated-inflates-300mb.dcm"}) {
            refused << folder + QLatin1Char('/') + QLatin1String(name);
            QVERIFY(QFile::copy(dicomtest::fixture(QLatin1String(name)), refused.last()));
        }
        {
            // The progressive stream on its own, as a photo.
            QFile dicomFile(dicomtest::fixture(QStringLiteral("jpeg-comments-sof40000-progressive.dcm")));
            QVERIFY(dicomFile.open(QIODevice::ReadOnly));
            const QByteArray bytes = dicomFile.readAll();
            const int soi = bytes.indexOf(QByteArray("\xff\xd8\xff\xfe", 4));
            const int end = bytes.lastIndexOf(QByteArray("\xff\xd9", 2));
            QVERIFY(soi > 0 && end > soi);
            refused << folder + QStringLiteral("/progressive-40000.jpg");
            QFile photo(refused.last());
            QVERIFY(photo.open(QIODevice::WriteOnly) && photo.write(bytes.mid(soi, end + 2 - soi)) == end + 2 - soi);
        }
        // A small photo behind a million comment segments, and an RLE BMP of
        // 8000 x 8000 whose data end at once.
        const QList<QPair<QString, QByteArray>> pictures {
            {QStringLiteral("/comments-1000000.jpg"), ktest::jpegBehindComments(ktest::smallJpeg(), 1000000)},
            {QStringLiteral("/cut-rle-8000.bmp"), ktest::rleBmpWithoutRows(8000)},
            {QStringLiteral("/scans-1000.jpg"), ktest::jpegRepeatingLastScan(ktest::noiseJpeg(512), 1000)},
            {QStringLiteral("/scans-10000.jpg"), ktest::jpegRepeatingLastScan(ktest::noiseJpeg(512), 10000)}};
        for (const auto& [name, bytes] : pictures) {
            refused << folder + name;
            QFile file(refused.last());
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        }
        const QString tools = ktest::CTestEnvironment::testDataDir();
        for (const char* kind : {"items", "elements"}) {
            refused << folder + QStringLiteral("/%1.dcm").arg(QLatin1String(kind));
            QVERIFY(run(QStringLiteral("python3"), {tools + QStringLiteral("/dicom/make_counts.py"),
                                                    dicomtest::fixture(QStringLiteral("mono8.dcm")), refused.last(),
                                                    QLatin1String(kind), QStringLiteral("2000000")}));
        }
        refused << folder + QStringLiteral("/rgb16-14000.png");
        QVERIFY(run(QStringLiteral("python3"), {tools + QStringLiteral("/pictures/make_png.py"), refused.last(),
                                                QStringLiteral("14000"), QStringLiteral("14000"), QStringLiteral("16")}));
        const QString photo = patternFile(folder, QStringLiteral("camera"), QStringLiteral("JPG"), QSize(6000, 4000), 1);
        QVERIFY(!photo.isEmpty());
        const QString xray = folder + QStringLiteral("/mono8_2048_jpeg.dcm");
        QVERIFY(QFile::copy(dicomtest::fixture(QStringLiteral("mono8_2048_jpeg.dcm")), xray));

        QVERIFY(ktest::resetPeakResident());
        const qint64 start = ktest::peakResident();
        for (const QString& path : refused) {
            CModalDriver driver;
            driver.expectMessage();
            QVERIFY2(!drop(QStringLiteral("Panorama"), urlDrop({path})), qPrintable(path));
            QCOMPARE(driver.messageTexts(), QStringList({"This file format is not supported."}));
            QVERIFY(slotImage(QStringLiteral("Panorama")).getFileName().isEmpty());
        }
        QVERIFY(drop(QStringLiteral("Intraoral_Front"), urlDrop({photo})));
        // An honest small photo behind 50 compressed text chunks of 8 MB: taken, its text left out.
        const QString texts = folder + QStringLiteral("/ztxt-50.png");
        {
            QFile file(texts);
            const QByteArray bytes = ktest::pngWithTextFlood(ktest::smallPng(), 50, 8 << 20);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        }
        QVERIFY(drop(QStringLiteral("Intraoral_Front"), urlDrop({texts})));
        QVERIFY(drop(QStringLiteral("Panorama"), urlDrop({xray})));
        QVERIFY(!slotImage(QStringLiteral("Panorama")).getFileName().isEmpty());
        const qint64 grown = ktest::peakResident() - start;
        qInfo().noquote() << QStringLiteral("hostile folder: %1 KiB over the %2 KiB it began with")
                                 .arg(grown / 1024)
                                 .arg(start / 1024);
        QVERIFY2(grown <= qint64(300) * 1024 * 1024, qPrintable(QStringLiteral("%1 KiB").arg(grown / 1024)));
    }

    // Outside files as a damaged disk or a careless writer leaves them: 200
    // mutations of one cephalogram in five transfer syntaxes (native, JPEG
    // baseline, JPEG-LS, RLE, JPEG 2000), each dropped into the Panorama slot
    // and saved. Each is refused with a message, or saved and found in the
    // visit on the server, or its Save tells a failure and keeps it pending;
    // the program's peak memory stays within its bound. Each outcome is
    // printed as a row ("mutated DICOM:").
    void mutatedDicomFilesSaveOrAreRefused()
    {
        openPatient(QStringLiteral("K0001"));
        const QString native = dicom(m_files.path(), QStringLiteral("seed.dcm"), {QStringLiteral("(0028,0030)=0.1\\0.1")});
        QVERIFY(!native.isEmpty());
        QStringList seeds{native};
        const QList<QPair<QString, QStringList>> coders{
            {QStringLiteral("dcmcjpeg"), {QStringLiteral("+eb")}}, {QStringLiteral("dcmcjpls"), {}},
            {QStringLiteral("dcmcrle"), {}}, {QStringLiteral("gdcmconv"), {QStringLiteral("--j2k")}}};
        for (const auto& [coder, options] : coders) {
            const QString coded = m_files.path() + QStringLiteral("/seed_%1.dcm").arg(coder);
            QVERIFY2(run(coder, options + QStringList{native, coded}), qPrintable(coder));
            seeds << coded;
        }
        QList<QByteArray> seedBytes;
        for (const QString& seed : seeds) {
            QFile file(seed);
            QVERIFY(file.open(QIODevice::ReadOnly));
            seedBytes << file.readAll();
        }

        constexpr qint64 kPeak = qint64(1024) * 1024 * 1024;
        QMap<QString, int> counts;
        for (int i = 0; i < 200; ++i) {
            const int seed = i % seedBytes.size();
            ktest::CMutator mutator{quint32(i)};
            const ktest::SMutation mutation = mutator.mutate(seedBytes.at(seed), 132);
            const QString path = m_files.path() + QStringLiteral("/mutated_%1.dcm").arg(i, 3, 10, QLatin1Char('0'));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(mutation.bytes) == mutation.bytes.size());
            file.close();

            QString outcome;
            bool taken = false;
            {
                CMessageBoxWatcher dropTold;
                taken = drop(QStringLiteral("Panorama"), urlDrop({path}));
                outcome = QStringLiteral("refused: ") + dropTold.texts.join(QStringLiteral(" / "));
            }
            if (taken) {
                QVERIFY(button("btnRSSave")->isEnabled());
                CMessageBoxWatcher saveTold;
                button("btnRSSave")->click();
                QTRY_VERIFY(!saveTold.texts.isEmpty());
                const QString told = saveTold.texts.join(QStringLiteral(" / "));
                if (told == QLatin1String("Image is saved in recordset.")) {
                    outcome = QStringLiteral("saved");
                    const QString stored = slotImage(QStringLiteral("Panorama")).getFileName();
                    CRecordsetData reader(&m_hub->client());
                    reader.setChartNo(QStringLiteral("K0001"));
                    QCOMPARE(reader.loadRecordsetImagesFromServer(kVisit), 0);
                    QVERIFY2(reader.getRecordsetImageByFileName(kVisit, stored).getModality() == QLatin1String("Panorama"),
                             qPrintable(stored));
                    QVERIFY(!button("btnRSSave")->isEnabled());
                } else {
                    // A failure told keeps the image waiting for the next Save.
                    outcome = QStringLiteral("save told: ") + told;
                    QVERIFY2(button("btnRSSave")->isEnabled(), qPrintable(told));
                }
            }
            qInfo().noquote() << QStringLiteral("mutated DICOM: %1 | %2 | %3 | %4")
                                     .arg(i)
                                     .arg(QFileInfo(seeds.at(seed)).fileName(), mutation.how, outcome);
            ++counts[outcome.section(QLatin1Char(':'), 0, 0)];
            QVERIFY2(ktest::peakResident() <= kPeak,
                     qPrintable(QStringLiteral("peak %1 KiB").arg(ktest::peakResident() / 1024)));
        }
        QStringList summary;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            summary << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
        qInfo().noquote() << QStringLiteral("mutated DICOM: %1; peak %2 KiB")
                                 .arg(summary.join(QStringLiteral(", ")))
                                 .arg(ktest::peakResident() / 1024);
    }
};

KALVORA_TEST_MAIN(TestImageImport)
#include "test_imageimport.moc"
