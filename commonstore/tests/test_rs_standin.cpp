// Recordset data, images, tags and thumbnail packages against the imaging
// server stand-in and its demo clinic (patient K0001, one recordset of
// 2024-02-01 with a cephalogram and a lateral photo).
#include "standinclinic.h"

#include "data/recordset/crecordsetdata.h"
#include "data/recordset/crecordsetimage.h"
#include "hub/ccommonstore.h"
#include "settings/csettingdata.h"
#include "tag/ctagfilemanager.h"
#include "tag/ctaginfo.h"
#include "thumbnail/cthumbnailmanager.h"
#include "creadresult.h"
#include "transfer/cfiletransferhelper.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace kalvora;

namespace {
const QString kChart = QStringLiteral("K0001");
// The date and the number 1 come back in the file names made for this recordset, as in the suffix
// _rs20240201_1 of its thumbnails.
const SRecordsetKey kKey(QDate(2024, 2, 1), 1);
const QString kCeph = QStringLiteral("20240201_0001.dcm");
const QString kPhoto = QStringLiteral("20240201_0002.jpg");
} // namespace

// Qt Test runs the slots in the order they are declared, against one clinic that is not reset
// between them, so the order matters. The first test sets the chart number and loads the image
// list that later ones look images up in, the tag tests change what the server stores, and the
// last takes the photo out of the recordset and puts it back. A new test belongs where the state
// it needs exists and where what it leaves behind does not upset the tests after it.
class TestRsStandin : public QObject
{
    Q_OBJECT

    rstest::CStandinClinic m_clinic;
    // Members are initialised in declaration order, so m_clinic has to stay above the references
    // bound to its parts.
    ktest::CImagingServerStandin& m_server = m_clinic.server;
    kprestclient::CHttpClient& m_client = m_clinic.client;
    // Bound to the owning pointer and not to the object, so a test sees whichever object the
    // clinic holds at that moment.
    std::unique_ptr<CRecordsetData>& m_data = m_clinic.data;

private slots:
    void initTestCase()
    {
        // On failure QVERIFY2 returns from the function, so attach() runs only with a started
        // server; Qt Test then skips the tests.
        QVERIFY2(m_clinic.start(), qPrintable(m_server.errorText()));
        m_clinic.attach();
    }
    void cleanupTestCase() { m_clinic.detach(); }

    void recordsetAndItsImages()
    {
        QSignalSpy list(m_data.get(), &CRecordsetData::signalRecordsetListUpdated);
        // Connected before setChartNo, so the count of 1 below also shows that neither setChartNo
        // nor the recordset load announces an image list.
        QSignalSpy images(m_data.get(), &CRecordsetData::signalRecordsetImageListUpdated);
        QCOMPARE(m_data->setChartNo(kChart), 0);
        // The look-up ignores case and gives back the name as stored, not as asked.
        QCOMPARE(m_data->getPatientImageInfo(kCeph.toUpper()).strImgFileName, kCeph);
        QCOMPARE(m_data->loadRecordsetsFromServer(), 0);
        QCOMPARE(list.count(), 1);
        QCOMPARE(m_data->getRecordset(kKey).getRecordsetKey(), kKey);
        m_data->loadRecordsetImagesFromServer(kKey);
        QCOMPARE(images.count(), 1);
        QCOMPARE(m_data->getRecordsetImagesByModality(kKey, QStringLiteral("Cephalo_Lateral")).size(), 1);
        QCOMPARE(m_data->getRecordsetImages(kKey).size(), 2);
    }

    void thumbnailPackages()
    {
        // With an empty image list the download would succeed without fetching anything, so this
        // relies on the list loaded by the test before.
        CRecordset recordset = m_data->getRecordset(kKey);
        QCOMPARE(CThumbnailManager::downloadRecordsetThumbnails(recordset), 0);
        // 20240201_0001.dcm becomes 20240201t_0001_rs20240201_1.jpg: a t before the underscore,
        // the recordset's date and number at the end, and jpg as the extension. QImage is null for
        // a missing file as well as for an unreadable one.
        QVERIFY(!QImage(rstest::imagesPath(QStringLiteral("20240201t_0001_rs20240201_1.jpg"))).isNull());
        QVERIFY(!QImage(rstest::imagesPath(QStringLiteral("20240201t_0002_rs20240201_1.jpg"))).isNull());
        QCOMPARE(CThumbnailManager::downloadThumbnailsByChartNo(kChart), 0);
        // Thumbnails looked up by image name alone carry no recordset suffix, so these are other
        // files than the two above.
        QVERIFY(!CThumbnailManager::getThumbByImageFilename(kCeph).isNull());
        QVERIFY(!CThumbnailManager::getThumbByImageFilename(kPhoto).isNull());
        CRecordsetImage ceph = m_data->getRecordsetImageByFileName(kKey, kCeph);
        QVERIFY(!ceph.getThumbnailImage().isNull());
    }

    void pictures()
    {
        CRecordsetImage ceph = m_data->getRecordsetImageByFileName(kKey, kCeph);
        QVERIFY(!ceph.getImage(false).isNull());
        QVERIFY(QFile::exists(ceph.getLocalFileName()));
        CRecordsetImage photo = m_data->getRecordsetImageByFileName(kKey, kPhoto);
        QVERIFY(!photo.getImage(false).isNull());
    }

    void tagInfoMadeOnceThenShared()
    {
        // The server has no tag info yet: made, sent, and then found there by others.
        CRecordsetImage ceph = m_data->getRecordsetImageByFileName(kKey, kCeph);
        const QSharedPointer<CTagInfo> tagInfo = ceph.getKVATag(kKey, false);
        QVERIFY(tagInfo);
        const QString name = CRecordsetImage::getKVATagFileName(kKey, kCeph);
        // With the local file gone, the reader below cannot take the tag from this folder. The
        // removal would also fail if getKVATag had left no file here.
        QVERIFY(QFile::remove(rstest::imagesPath(name)));
        CRecordsetImage reader = m_data->getRecordsetImageByFileName(kKey, kCeph);
        QVERIFY(reader.getKVATag(kKey, false));
        QCOMPARE(reader.getKVATag(kKey, false)->getVersion(), QStringLiteral("1"));

        // A change goes up and reaches the list's copy and a fresh reader.
        QSignalSpy updated(m_data.get(), &CRecordsetData::signalRecordsetImageUpdated);
        // tagInfo and ceph share one object, so this name is what ceph uploads next.
        tagInfo->setName(QStringLiteral("traced on the workstation"));
        QVERIFY(ceph.uploadKVATag(true));
        QCOMPARE(updated.count(), 1);
        QCOMPARE(m_data->getRecordsetImageByFileName(kKey, kCeph).getKVATag(kKey, false)->getName(),
                 QStringLiteral("traced on the workstation"));
        CRecordsetImage fresh = m_data->getRecordsetImageByFileName(kKey, kCeph);
        // With true the tag is read from the server again, so this checks the stored file and not
        // only the copy kept in the list.
        QCOMPARE(fresh.getKVATag(kKey, true)->getName(), QStringLiteral("traced on the workstation"));
    }

    // The server's copy of a tag read or sent here is told apart from one
    // another workstation stored since.
    void tagStoredElsewhereSinceRead()
    {
        const QString name = CRecordsetImage::getKVATagFileName(kKey, kCeph);
        CRecordsetImage ceph = m_data->getRecordsetImageByFileName(kKey, kCeph);
        QVERIFY(ceph.getKVATag(kKey, true));
        // Starts as the opposite of the expected answer, so the check has to write it. Its result
        // of 0 only says that the comparison could be made.
        bool changed = true;
        QCOMPARE(CTagFileManager::checkServerCopy(name, &changed), 0);
        QVERIFY(!changed);

        // Another workstation's tag goes up under the same name.
        QTemporaryDir other;
        QVERIFY(other.isValid());
        // A copy by value: renaming it leaves the tag that ceph holds as it was.
        CTagInfo theirs = *ceph.getKVATag(kKey, false);
        theirs.setName(QStringLiteral("traced on the other workstation"));
        QCOMPARE(CTagFileManager::writeTagFile(QSharedPointer<CTagInfo>::create(theirs), name), 0);
        QVERIFY(QFile::copy(rstest::imagesPath(name), other.filePath(name)));
        // Its file is that workstation's, not an edit kept here.
        QVERIFY(QFile::remove(rstest::imagesPath(name)));
        // The file goes up straight through the transfer helper, past CTagFileManager, whose
        // record is still that of the copy read earlier.
        QCOMPARE(CFileTransferHelper::overwritePatientFile(&m_client, CTagFileManager::kTagFileType, name,
                                                           other.filePath(name)),
                 0);
        QCOMPARE(CTagFileManager::checkServerCopy(name, &changed), 0);
        QVERIFY(changed);

        // Read again, and then sent from here: the server has what was recorded.
        QCOMPARE(ceph.getKVATag(kKey, true)->getName(), QStringLiteral("traced on the other workstation"));
        QCOMPARE(CTagFileManager::checkServerCopy(name, &changed), 0);
        QVERIFY(!changed);
        ceph.getKVATag(kKey, false)->setName(QStringLiteral("traced here again"));
        // Changing the name is enough to make the tag one to send; the upload clears that again.
        QVERIFY(ceph.hasKVATagToSend());
        QVERIFY(ceph.uploadKVATag(false));
        QVERIFY(!ceph.hasKVATagToSend());
        QCOMPARE(CTagFileManager::checkServerCopy(name, &changed), 0);
        QVERIFY(!changed);
    }

    // A tag the server lacked when read here and another workstation stored
    // since is a change on the server as well.
    void tagStoredElsewhereSinceFoundAbsent()
    {
        const QString name = CRecordsetImage::getKVATagFileName(kKey, kPhoto);
        QTemporaryDir other;
        QVERIFY(other.isValid());
        kprestclient::CReadState read;
        QVERIFY(CFileTransferHelper::downloadPatientFileFromServer(&m_client, CTagFileManager::kTagFileType, name,
                                                                   other.path(), &read)
                != 0);
        // Tells a file the server does not have from a download that failed for another reason.
        QVERIFY(read.isNone());
        CRecordsetImage photo = m_data->getRecordsetImageByFileName(kKey, kPhoto);
        QVERIFY(photo.getKVATag(kKey, true));
        bool changed = true;
        QCOMPARE(CTagFileManager::checkServerCopy(name, &changed), 0);
        QVERIFY(!changed);

        CTagInfo theirs = *photo.getKVATag(kKey, false);
        theirs.setName(QStringLiteral("traced on the other workstation"));
        QCOMPARE(CTagFileManager::writeTagFile(QSharedPointer<CTagInfo>::create(theirs), name), 0);
        QVERIFY(QFile::copy(rstest::imagesPath(name), other.filePath(name)));
        QCOMPARE(CFileTransferHelper::uploadPatientFile(&m_client, CTagFileManager::kTagFileType, QString(),
                                                        other.filePath(name), name, nullptr),
                 0);
        QCOMPARE(CTagFileManager::checkServerCopy(name, &changed), 0);
        QVERIFY(changed);
    }

    void leavingAndJoining()
    {
        CRecordsetImage photo = m_data->getRecordsetImageByFileName(kKey, kPhoto);
        // Leaving the recordset also deletes the photo's local recordset thumbnail, which
        // thumbnailPackages had put there.
        QCOMPARE(photo.removeFromRecordset(kKey), 0);
        QCOMPARE(m_data->getRecordsetImages(kKey).size(), 1);
        QVERIFY(!QFile::exists(rstest::imagesPath(QStringLiteral("20240201t_0002_rs20240201_1.jpg"))));
        QCOMPARE(photo.addToRecordset(kKey), 0);
        // The photo is a member again by now, and adding it twice is refused.
        QCOMPARE(photo.addToRecordset(kKey), -1);
        // A fresh load sees it again.
        CRecordsetData reader(&m_client);
        reader.setChartNo(kChart);
        reader.loadRecordsetImagesFromServer(kKey);
        QCOMPARE(reader.getRecordsetImages(kKey).size(), 2);
    }
};

// A class with Q_OBJECT defined in a .cpp file needs its moc output included after it.
KALVORA_TEST_GUILESS_MAIN(TestRsStandin)
#include "test_rs_standin.moc"
