// The image export dialog against the imaging server stand-in: its form and
// choices, renaming, the export steps (copies, conversion, information
// files, anonymisation checked with dcmdump, zip checked with unzip), the
// destinations (a folder, the disc writer as a recording stub) and the audit
// event, posted only after something was delivered.
#include "cimageexportdialog.h"
#include "dialoghub.h"
#include "dicomtextfixtures.h"
#include "modaldriver.h"
#include "spatientdisplayinfo.h"
#include "uifxtypes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QtTest>

using kalvora::CRecordsetImage;

namespace {

// Finds a widget by its object name, so the names used here must match those the dialog gives its
// children. When nothing matches it logs the missing name and returns null, which callers
// dereference without a further check.
template <typename T>
T* child(QWidget& dialog, const char* name)
{
    T* widget = dialog.findChild<T*>(QLatin1String(name));
    if (!widget)
        qWarning("no %s", name);
    return widget;
}

// Lists plain files only, sorted by name, so results can be compared with an exact list.
// Subfolders are left out: the "zip" folder inside the export folder does not appear. A folder
// that does not exist gives an empty list.
QStringList fileNames(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

// A file that cannot be opened gives "<missing>" rather than an empty string, so a comparison can
// tell an absent file from an empty one.
QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    return QString::fromUtf8(file.readAll());
}

QString exportFolder()
{
    return kalvora::getTempFolder() + QStringLiteral("/export");
}

// Returns unzip's exit code, or -1 when it could not be started or did not finish within 30
// seconds. Closing the write channel gives it end of input, so it cannot wait for an answer on
// standard input.
int runUnzip(const QStringList& arguments, QByteArray* out = nullptr)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), arguments);
    unzip.closeWriteChannel();
    if (!unzip.waitForFinished(30000))
        return -1;
    if (out)
        *out = unzip.readAllStandardOutput();
    return unzip.exitCode();
}

} // namespace

// The tests share one hub and follow one pattern: put files in the images folder, build the dialog
// over them, queue the answers to the expected modal windows, press OK, wait until the driver has
// nothing pending, then check the disk, the dialog and the audit counter. Answers are queued
// before OK is pressed because a modal window can open inside that click.
class TestImageExport : public QObject
{
    Q_OBJECT

    dialogtest::CDialogHub m_hub;
    int m_serial = 0;

    // The serial number keeps counting across tests and data rows, giving dest1, dest2 and so on.
    // Each call therefore returns a folder nobody has written to yet, which the exact file lists
    // depend on.
    QString newFolder()
    {
        const QString path = ktest::environment().root() + QStringLiteral("/dest%1").arg(++m_serial);
        QDir().mkpath(path);
        return path;
    }
    // The folder chooser is answered with `folder`, or cancelled when it is empty.
    void answerFolderChooser(CModalDriver& driver, const QString& folder, QString* startFolder = nullptr)
    {
        // The lambda copies the folder but keeps startFolder as a raw pointer, so the caller's
        // string must stay alive until waitUntilDone has returned. It returns false for a widget
        // that is not a file chooser and true once it has answered one.
        driver.expect([folder, startFolder](QWidget* widget) {
            auto* chooser = qobject_cast<QFileDialog*>(widget);
            if (!chooser)
                return false;
            // The start folder has to be read here, before setDirectory replaces it.
            if (startFolder)
                *startFolder = chooser->directory().absolutePath();
            if (folder.isEmpty()) {
                chooser->reject();
            } else {
                chooser->setDirectory(folder);
                // QFileDialog declares accept() as protected while QDialog has it public. The
                // virtual call through the base still reaches the override in QFileDialog.
                static_cast<QDialog*>(chooser)->accept(); // the chooser's own accept takes the folder
            }
            return true;
        });
    }
    void pressOk(QWidget& dialog)
    {
        child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok)->click();
    }
    void waitUntilDone(CModalDriver& driver)
    {
        // The macro keeps the event loop running while it polls, so queued calls and modal windows
        // can proceed. On a timeout it records the failure and returns from this helper only.
        QTRY_VERIFY_WITH_TIMEOUT(!driver.pending(), 20000);
    }

private slots:
    void initTestCase()
    {
        // Runs once before the tests. If the hub does not start, Qt Test skips the test functions
        // instead of running them without a server.
        kalvoraInitUifxResources();
        QVERIFY(m_hub.start());
    }
    void init()
    {
        // Runs before each test function and each data row, so a test may change the privacy
        // policy or withdraw the export right without affecting the next one. Nothing else is
        // reset here: a test that depends on the dose unit or the last used folder sets it itself.
        m_hub.setPrivacy(false, false);
        m_hub.setExportRight(true);
    }

    void form()
    {
        CImageExportDialog dialog({m_hub.addPicture("form.png", "Photo_Lateral")});
        QCOMPARE(dialog.objectName(), QStringLiteral("CImageExportDialog"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("EXPORT"));
        QCOMPARE(dialog.width(), 584);
        QVERIFY(child<QRadioButton>(dialog, "rdoExportImageLocal")->isChecked());
        QCOMPARE(child<QCheckBox>(dialog, "chkExportImagePatientInfo")->text(), QStringLiteral("Add Image Info File"));
        // The order of the entries matters beyond this test: the conversion tests select by index,
        // 2 for JPG and 3 for PNG.
        auto* formats = child<QComboBox>(dialog, "cmbExportImageFile");
        QStringList texts, data;
        for (int i = 0; i < formats->count(); ++i) {
            texts << formats->itemText(i);
            data << formats->itemData(i).toString();
        }
        QCOMPARE(texts, (QStringList{"Original", "BMP", "JPG", "PNG", "TIF"}));
        QCOMPARE(data, (QStringList{"", "bmp", "jpg", "png", "tif"}));
        QVERIFY(formats->isEnabled());

        auto* password = child<QLineEdit>(dialog, "edtExportImagePW");
        auto* show = child<QCheckBox>(dialog, "chkExportImagePWShow");
        QCOMPARE(password->maxLength(), 12);
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QVERIFY(!password->isEnabled() && !show->isEnabled());
        dialog.show();
        // click() emits clicked as well as toggled, as a user's click would. The password field
        // and its "show" box must follow the zip box in both directions.
        child<QCheckBox>(dialog, "chkExportZipFile")->click();
        QVERIFY(password->isEnabled() && show->isEnabled());
        show->click();
        QCOMPARE(password->echoMode(), QLineEdit::Normal);
        child<QCheckBox>(dialog, "chkExportZipFile")->click();
        QVERIFY(!password->isEnabled() && !show->isEnabled());

        auto* list = child<QListWidget>(dialog, "lstExportImage");
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QStringLiteral("form.png"));
        // The list item carries the path of a working copy in the temporary folder, not that of
        // the picture in the images folder. Renaming acts on this copy.
        QCOMPARE(list->item(0)->data(Qt::UserRole).toString(),
                 kalvora::getTempFolder() + QStringLiteral("/copyExportImages/form.png"));
    }

    // The choice is offered only when the policy is in use and also asks for anonymising. The
    // first row has the anonymise flag set under an unused policy, which must still hide it.
    void anonymizeChoice_data()
    {
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<bool>("anonymize");
        QTest::addColumn<bool>("shown");
        QTest::newRow("policy off") << false << true << false;
        QTest::newRow("policy without anonymising") << true << false << false;
        QTest::newRow("policy anonymising") << true << true << true;
    }
    void anonymizeChoice()
    {
        QFETCH(bool, inUse);
        QFETCH(bool, anonymize);
        QFETCH(bool, shown);
        m_hub.setPrivacy(inUse, anonymize);
        CImageExportDialog dialog({m_hub.addPicture("choice.png", "Photo_Lateral")});
        // isVisible() is false for children of a window that is not shown, so without this call
        // the rows expecting a hidden choice would prove nothing and the last row would fail.
        dialog.show();
        for (const char* name : {"lblExportAnonymizeTitle", "grbAnonymize", "rdoExportAnonymizeUse", "rdoExportAnonymizeNot"})
            QCOMPARE(child<QWidget>(dialog, name)->isVisible(), shown);
        // The checked state is compared as well as the visibility: a hidden "use" button that
        // stayed checked would be a choice the user cannot see.
        QCOMPARE(child<QRadioButton>(dialog, "rdoExportAnonymizeUse")->isChecked(), shown);
    }

    void photo3DKeepsTheOriginalFormat()
    {
        QFile package(kalvora::getImagesFolder() + QStringLiteral("/face.3dp"));
        QVERIFY(package.open(QIODevice::WriteOnly));
        package.write("PK");
        package.close();
        // One ordinary picture and one 3D photo: a single 3D photo in the selection is enough to
        // lock the format of the whole export at index 0, "Original".
        CImageExportDialog dialog({m_hub.addPicture("side.png", "Photo_Lateral"), m_hub.image("face.3dp", "Photo_3D")});
        auto* formats = child<QComboBox>(dialog, "cmbExportImageFile");
        QVERIFY(!formats->isEnabled());
        QCOMPARE(formats->currentIndex(), 0);
    }

    // The item starts as "a.b.png" and the editor offers "a.b", the part before the last dot; the
    // suffix is put back afterwards. So "c" becomes "c.png", "A.B" becomes "A.B.png" and counts as
    // the same name, and "taken" becomes "taken.png", which the second picture already has. An
    // empty entry restores the old name without a message.
    void rename_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        QTest::newRow("new name keeps the last suffix") << "c" << "c.png" << "";
        QTest::newRow("same name in other case") << "A.B" << "a.b.png" << "";
        QTest::newRow("existing name") << "taken" << "a.b.png" << "The file name already exists.";
        QTest::newRow("path refused") << "../out" << "a.b.png" << "The file name is not valid.";
        QTest::newRow("empty") << "" << "a.b.png" << "";
    }
    void rename()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        CImageExportDialog dialog({m_hub.addPicture("a.b.png", "Photo_Lateral"), m_hub.addPicture("taken.png", "Photo_Frontal")});
        dialog.show();
        // The item's rectangle and the mouse events below need a window that has been laid out and
        // exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* list = child<QListWidget>(dialog, "lstExportImage");
        QListWidgetItem* item = list->item(0);
        list->setCurrentItem(item);
        const QRect rect = list->visualItemRect(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        // The line edit is created by the list's delegate when editing starts and has no name to
        // search for, so it is looked up by type. A null result means the double click did not
        // open an editor.
        auto* editor = list->findChild<QLineEdit*>();
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("a.b"));
        CModalDriver driver;
        // Registered only for rows that expect a message, and before Return is sent, because the
        // message box can open while the edit is being committed.
        if (!message.isEmpty())
            driver.expectMessage();
        editor->setText(typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!(item->flags() & Qt::ItemIsEditable)); // the delegate closes the editor by a queued call
        waitUntilDone(driver);
        QCOMPARE(item->text(), shown);
        QCOMPARE(driver.messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        const QString copies = kalvora::getTempFolder() + QStringLiteral("/copyExportImages/");
        // Four things must agree after a rename, accepted or refused: the item's text, the path in
        // its user data, the working copy on disk and the file name in the dialog's image record.
        QCOMPARE(item->data(Qt::UserRole).toString(), copies + shown);
        QVERIFY(QFileInfo::exists(copies + shown));
        QVERIFY(!QFileInfo::exists(ktest::environment().root() + QStringLiteral("/out.png")));
        QCOMPARE(dialog.images().first().getFileName(), shown);
    }

    // Without conversion the files keep their content and get a lower-case
    // suffix; the information file describes the current patient; the chosen
    // folder is remembered; the audit event follows.
    void exportToFolder_startsInDocumentsWithoutAFolderToGoBy_data()
    {
        QTest::addColumn<QString>("last");
        QTest::newRow("fresh profile") << QString();
        QTest::newRow("last folder gone") << ktest::environment().root() + QStringLiteral("/gone");
    }
    void exportToFolder_startsInDocumentsWithoutAFolderToGoBy()
    {
        QFETCH(QString, last);
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // rmdir removes the folder only when it is empty. The check after the export attempt
        // expects the dialog to have created it before opening the chooser there.
        QDir().rmdir(documents); // a fresh profile has none yet
        m_hub.settings().getLocalSettingData()->setLastImageImportdPath(last);
        CImageExportDialog dialog({m_hub.addPicture("fresh.png", "Photo_Lateral")});
        dialog.show();
        CModalDriver driver;
        QString shownStart;
        // An empty answer cancels the chooser once its start folder has been noted, so this test
        // delivers nothing.
        answerFolderChooser(driver, QString(), &shownStart);
        pressOk(dialog);
        waitUntilDone(driver);
        QVERIFY(QFileInfo(documents).isDir());
        QCOMPARE(shownStart, QDir(documents).absolutePath());
    }

    void exportToFolder()
    {
        const QString start = newFolder();
        m_hub.settings().getLocalSettingData()->setLastImageImportdPath(start);
        const CRecordsetImage image = m_hub.addPicture("a.PNG", "Photo_Lateral");
        CImageExportDialog dialog({image});
        dialog.show();
        child<QCheckBox>(dialog, "chkExportImagePatientInfo")->setChecked(true);
        const QString dest = newFolder();
        CModalDriver driver;
        QString shownStart;
        answerFolderChooser(driver, dest, &shownStart);
        // The count is taken before OK is pressed so that the later comparison covers only events
        // caused by this export.
        const int posts = m_hub.settledAuditPosts();
        pressOk(dialog);
        waitUntilDone(driver);
        QCOMPARE(shownStart, start);
        // The exact list shows that "a.PNG" arrives as "a.png", that its information file takes
        // the same base name, and that nothing else lands in the folder.
        QCOMPARE(fileNames(dest), (QStringList{"a.png", "a.txt"}));
        QCOMPARE(readText(dest + "/a.png").toLatin1(), readText(kalvora::getImagesFolder() + "/a.PNG").toLatin1());
        const QString expected = QStringList{
            "Chart No : C100",
            "Name : " + kalvora::formatPatientName("John", "Doe"),
            "Birth : " + QDate(1980, 1, 2).toString(kalvora::getDateFormat()),
            "Gender : M",
            "Image Type : Photo_Lateral",
            "Acquisition Date : " + QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)).toString(kalvora::getDateTimeFormat(false))}
                                     .join('\n');
        // The expected lines are joined without a final line break, so this comparison also fixes
        // how the file ends.
        QCOMPARE(readText(dest + "/a.txt"), expected);
        QCOMPARE(m_hub.settings().getLocalSettingData()->getLastImageImportdPath(), dest);
        // The working copies are removed once the export is finished.
        QVERIFY(!QFileInfo::exists(kalvora::getTempFolder() + "/copyExportImages"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // The event arrives at the server some time after the dialog has closed, so the counter is
        // polled rather than read once.
        QTRY_COMPARE(m_hub.auditPosts(), posts + 1);
        QCOMPARE(m_hub.auditEvents().last(), QStringLiteral("DATA EXPORT|ChartNo: C100, Export 1 Images"));
    }

    void cancelledChooserDeliversNothing()
    {
        CImageExportDialog dialog({m_hub.addPicture("cancel.png", "Photo_Lateral")});
        dialog.show();
        CModalDriver driver;
        answerFolderChooser(driver, QString());
        const int posts = m_hub.settledAuditPosts();
        pressOk(dialog);
        waitUntilDone(driver);
        QVERIFY(!dialog.isDelivered());
        // An event that must not come cannot be waited for. The pause gives a late one time to
        // arrive before the counter is compared.
        QTest::qWait(200);
        QCOMPARE(m_hub.auditPosts(), posts);
    }

    // DICOM information files come from the unanonymised file but mask the
    // patient; the delivered DICOM file is anonymised; both go into the zip,
    // which opens only with its password.
    void anonymizedZipWithPassword()
    {
        m_hub.setPrivacy(true, true);
        // Sets the unit of the DAP line checked below. DICOM stores the dose area product of tag
        // (0018,115E) in dGy·cm², so the 1.5 written into the file must appear as 1.5 × 100 =
        // 150.000 mGycm^2.
        m_hub.settings().getSharingSettingData()->getEnvironment()->setDose(kalvora::eDoseMGycm2);
        // Named without the DICOM suffix: recognised by its content.
        const QString dicom = kalvora::getImagesFolder() + QStringLiteral("/ceph.img");
        QVERIFY(dicomtexttest::makeDicom(dicom, 16, 16,
                                         {"(0010,0010)=DOE^JOHN", "(0010,0020)=C123", "(0010,0030)=19800102",
                                          "(0010,0040)=M", "(0018,0060)=70", "(0018,1151)=10", "(0018,115E)=1.5",
                                          "(0008,0020)=20240102", "(0008,0030)=030405"}));
        CImageExportDialog dialog({m_hub.image("ceph.img", "Cephalo_Lateral"), m_hub.addPicture("photo.png", "Photo_Lateral")});
        dialog.show();
        QVERIFY(child<QRadioButton>(dialog, "rdoExportAnonymizeUse")->isChecked());
        child<QCheckBox>(dialog, "chkExportImagePatientInfo")->setChecked(true);
        child<QCheckBox>(dialog, "chkExportZipFile")->click();
        child<QLineEdit>(dialog, "edtExportImagePW")->setText(QStringLiteral("secret"));
        const QString dest = newFolder();
        CModalDriver driver;
        answerFolderChooser(driver, dest);
        pressOk(dialog);
        waitUntilDone(driver);

        // The archive is first built in the "zip" subfolder of the export folder and then
        // delivered under the same name. Its name is a date and time, so only the pattern can be
        // checked.
        const QStringList zips = fileNames(exportFolder() + "/zip");
        QCOMPARE(zips.size(), 1);
        QVERIFY2(QRegularExpression("^\\d{8}_\\d{6}\\.zip$").match(zips.first()).hasMatch(), qPrintable(zips.first()));
        QCOMPARE(fileNames(dest), zips);
        const QString zip = dest + "/" + zips.first();
        QByteArray listing;
        // -Z1 prints one entry name per line. It works without the password because ordinary zip
        // encryption covers the contents of the entries and not their names.
        QCOMPARE(runUnzip({"-Z1", zip}, &listing), 0);
        QCOMPARE(QString::fromLatin1(listing).split('\n', Qt::SkipEmptyParts),
                 (QStringList{"ceph.img", "ceph.txt", "photo.png", "photo.txt"}));
        // Testing the archive without a password must fail; the -P call below then shows that the
        // right password opens it.
        QVERIFY(runUnzip({"-t", zip}) != 0);
        const QString out = newFolder();
        QCOMPARE(runUnzip({"-P", "secret", "-q", zip, "-d", out}), 0);

        const QString info = readText(out + "/ceph.txt");
        // The values for the DICOM image come from its own tags: chart number C123 from
        // (0010,0020), and the acquisition time from 20240102 and 030405. Name, birth and gender
        // are masked here while the chart number stays readable; in the delivered DICOM file the
        // chart number is masked too.
        const QStringList lines = {"Chart No : C123", "Name : ****", "Birth : ****", "Gender : ****",
                                   "Image Type : Cephalo_Lateral", "kVp : 70", "mA : 10.00", "DAP : 150.000 mGycm^2",
                                   "Acquisition Date : "
                                       + QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)).toString(kalvora::getDateTimeFormat(false))};
        QCOMPARE(info, lines.join('\n'));
        QVERIFY(readText(out + "/photo.txt").contains("Name : ****\nBirth : ****\nGender : ****"));
        for (const char* tag : {"(0010,0010)", "(0010,0020)"})
            QCOMPARE(dicomtexttest::dumpValue(out + "/ceph.img", tag), QStringLiteral("****"));
        // No date or code holds the mask.
        for (const char* tag : {"(0010,0030)", "(0010,0040)"})
            QCOMPARE(dicomtexttest::dumpValue(out + "/ceph.img", tag), QStringLiteral("<empty>"));
        // The source file was made without this tag, so anonymising must not add it.
        QCOMPARE(dicomtexttest::dumpValue(out + "/ceph.img", "(0010,1010)"), QStringLiteral("<absent>"));
        // Anonymising works on the exported copy; the picture in the images folder keeps its
        // patient name.
        QCOMPARE(dicomtexttest::dumpValue(kalvora::getImagesFolder() + "/ceph.img", "(0010,0010)"), QStringLiteral("DOE^JOHN"));

    }

    // A zip of the same name in the chosen folder is kept, and the user told.
    void zipNameTakenKeepsTheOldFile()
    {
        CImageExportDialog dialog({m_hub.addPicture("again.png", "Photo_Lateral")});
        dialog.show();
        child<QCheckBox>(dialog, "chkExportZipFile")->click();
        const QString dest = newFolder();
        // The zip name holds the time to the second and is chosen only when the export runs. Five
        // files cover the present second and the next four: starting at 10:00:00, the names up to
        // 10:00:04 are taken. The export has to pick its name within that span for the clash to
        // occur.
        const QDateTime now = QDateTime::currentDateTime();
        for (int s = 0; s < 5; ++s) {
            QFile old(dest + now.addSecs(s).toString("/yyyyMMdd_HHmmss") + ".zip");
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        CModalDriver driver;
        answerFolderChooser(driver, dest);
        // Two windows are expected in this order: first the chooser, then the message about the
        // existing file.
        driver.expectMessage();
        const int posts = m_hub.settledAuditPosts();
        pressOk(dialog);
        waitUntilDone(driver);
        QVERIFY(driver.messageTexts().first().startsWith(QLatin1String("A file of this name already exists")));
        // Going through the whole folder catches both an overwritten file and an additional zip,
        // since neither would contain "old".
        for (const QString& name : fileNames(dest))
            QCOMPARE(readText(dest + "/" + name), QStringLiteral("old"));
        QVERIFY(!dialog.isDelivered());
        QTest::qWait(200);
        QCOMPARE(m_hub.auditPosts(), posts);
    }

    // The disc writer gets exactly its three arguments. The program folder of
    // this process is the build's, so the check runs in a copy of this test
    // placed in the isolated program tree, beside a recording stub.
    void burnToDisc_data()
    {
        QTest::addColumn<bool>("zip");
        QTest::newRow("folder") << false;
        QTest::newRow("zip") << true;
    }
    void burnToDisc()
    {
        QFETCH(bool, zip);
        const ktest::CTestEnvironment& env = ktest::environment();
        const QString stubFolder = env.runtimeFolder("tool") + "/Discwriter";
        QVERIFY(QDir().mkpath(stubFolder));
        const QString stub = stubFolder + "/Discwriter";
        QFile script(stub);
        QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The stub writes one argument per line to a ".part" file and then renames it. The log
        // therefore appears under its final name only when complete, which the wait for its
        // existence below relies on.
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$KALVORA_STUB_LOG.part\"\n"
                     "mv \"$KALVORA_STUB_LOG.part\" \"$KALVORA_STUB_LOG\"\n");
        script.close();
        QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        const QString self = env.programFolder() + "/" + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        // The first data row installs the copy and the second finds it already there.
        if (!QFileInfo::exists(self))
            QVERIFY(!env.installFile(QCoreApplication::applicationFilePath()).isEmpty());

        const QString log = env.root() + QStringLiteral("/stub-%1.txt").arg(QTest::currentDataTag());
        QProcess copy;
        QProcessEnvironment childEnv = QProcessEnvironment::systemEnvironment();
        childEnv.insert("KALVORA_STUB_LOG", log);
        childEnv.insert("KALVORA_BURN_CHILD", zip ? "zip" : "folder");
        // The copy runs from another folder, so the loader is told where the shared libraries of
        // the build are.
        childEnv.insert("LD_LIBRARY_PATH", ktest::CTestEnvironment::buildDir() + "/bin");
        copy.setProcessEnvironment(childEnv);
        // The argument makes Qt Test run only burnChild in the copy, after the usual initTestCase.
        copy.start(self, {"burnChild"});
        QVERIFY(copy.waitForFinished(120000));
        QVERIFY2(copy.exitCode() == 0, copy.readAllStandardOutput().constData());
        // The copy can exit before the stub has written its log, so the log gets its own wait.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(log), 10000);
        const QStringList arguments = readText(log).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(arguments.size(), 3);
        QCOMPARE(arguments.at(0), QStringLiteral("-Locale:de_DE"));
        QCOMPARE(arguments.at(1), "-LocalePath:" + env.runtimeFolder("locale"));
        // The copy has a temporary root of its own, so only the end of the path can be compared.
        // With the zip option the writer gets the "zip" subfolder, without it the export folder
        // itself.
        QVERIFY2(arguments.at(2).endsWith(zip ? "/Temp/export/zip" : "/Temp/export"), qPrintable(arguments.at(2)));
    }
    // Runs only inside the copy started by burnToDisc.
    void burnChild()
    {
        const QByteArray mode = qgetenv("KALVORA_BURN_CHILD");
        // An ordinary run of the whole test calls this slot too; without the variable set by
        // burnToDisc it skips.
        if (mode.isEmpty())
            QSKIP("runs in the copy started by burnToDisc");
        m_hub.settings().getSharingSettingData()->getEnvironment()->setLanguage(QStringLiteral("de_DE"));
        CImageExportDialog dialog({m_hub.addPicture("disc.png", "Photo_Lateral")});
        dialog.show();
        child<QRadioButton>(dialog, "rdoExportImageCD")->setChecked(true);
        if (mode == "zip")
            child<QCheckBox>(dialog, "chkExportZipFile")->click();
        const int posts = m_hub.settledAuditPosts();
        pressOk(dialog);
        // No folder chooser is involved for a disc, so the export is complete when the click
        // returns and no driver is needed.
        QVERIFY(dialog.isDelivered());
        QTRY_COMPARE(m_hub.auditPosts(), posts + 1);
        // The exported picture must still be in place after delivery, because the writer is handed
        // a folder path and not the data. This holds for the zip row as well.
        QVERIFY(QFileInfo::exists(exportFolder() + "/disc.png"));
    }

    void dicomThatCannotBeAnonymizedStopsTheExport()
    {
        m_hub.setPrivacy(true, true);
        const QString broken = kalvora::getImagesFolder() + QStringLiteral("/broken.dcm");
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A DICOM file starts with a 128-byte preamble and the letters "DICM". These are present,
        // so the file looks like DICOM, but the bytes after them do not form a readable data set.
        file.write(QByteArray(128, '\0') + "DICM" + QByteArray(9, '\x7f'));
        file.close();
        CImageExportDialog dialog({m_hub.image("broken.dcm", "Cephalo_Lateral"), m_hub.addPicture("fine.png", "Photo_Lateral")});
        dialog.show();
        CModalDriver driver;
        // Only a message is expected and no chooser: the export has to stop before it asks for a
        // destination.
        driver.expectMessage();
        const int posts = m_hub.settledAuditPosts();
        pressOk(dialog);
        waitUntilDone(driver);
        QVERIFY(driver.messageTexts().first().contains(QLatin1String("broken.dcm")));
        QVERIFY(!dialog.isDelivered());
        // The valid picture in the same selection must not be left behind either; one failure
        // stops the whole export.
        QVERIFY(fileNames(exportFolder()).isEmpty());
        QTest::qWait(200);
        QCOMPARE(m_hub.auditPosts(), posts);
    }

    // Conversion runs on a pool thread behind the progress dialog; the
    // images take the new names.
    void convertToPng()
    {
        CImageExportDialog dialog({m_hub.addPicture("one.png", "Photo_Lateral"),
                                   m_hub.addPicture("two.JPG", "Photo_Frontal", "JPG")});
        dialog.show();
        child<QComboBox>(dialog, "cmbExportImageFile")->setCurrentIndex(3);
        const QString dest = newFolder();
        CModalDriver driver;
        answerFolderChooser(driver, dest);
        pressOk(dialog);
        waitUntilDone(driver);
        // "two.JPG" is delivered only under its new name; the unconverted file must not lie beside
        // it.
        QCOMPARE(fileNames(dest), (QStringList{"one.png", "two.png"}));
        QImageReader reader(dest + "/two.png");
        // The reader detects the format from the data, so a JPEG that had merely been renamed to
        // ".png" would be reported as jpeg.
        QCOMPARE(reader.format(), QByteArray("png"));
        QCOMPARE(dialog.images().at(1).getFileName(), QStringLiteral("two.png"));
        // The progress dialog stays a child of the export dialog after the work is done, which is
        // why it can still be found here, hidden.
        auto* progress = dialog.findChild<QDialog*>(QStringLiteral("CUIProgressDialog"));
        QVERIFY(progress);
        QCOMPARE(progress->windowTitle(), QStringLiteral("EXPORT"));
        QVERIFY(!progress->isVisible());
    }

    void failedConversionDeliversNothing()
    {
        QFile bad(kalvora::getImagesFolder() + QStringLiteral("/bad.jpg"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a picture");
        bad.close();
        CImageExportDialog dialog({m_hub.addPicture("p1.png", "Photo_Lateral"), m_hub.addPicture("p2.png", "Photo_Frontal"),
                                   m_hub.image("bad.jpg", "Photo_Smile")});
        dialog.show();
        // Index 2 is JPG, the suffix the unreadable file already has. It must still be decoded and
        // reported rather than passed on because its suffix fits.
        child<QComboBox>(dialog, "cmbExportImageFile")->setCurrentIndex(2);
        CModalDriver driver;
        driver.expectMessage();
        const int posts = m_hub.settledAuditPosts();
        pressOk(dialog);
        waitUntilDone(driver);
        QVERIFY(driver.messageTexts().first().contains(QLatin1String("bad.jpg")));
        // Either outcome is accepted, no export folder or an empty one. The two good pictures must
        // not remain as a partial result.
        QVERIFY(!QFileInfo::exists(exportFolder()) || fileNames(exportFolder()).isEmpty());
        QTest::qWait(200);
        QCOMPARE(m_hub.auditPosts(), posts);
    }

    void withoutTheRightNothingShows()
    {
        m_hub.setExportRight(false);
        CImageExportDialog dialog({m_hub.addPicture("right.png", "Photo_Lateral")});
        CModalDriver driver;
        driver.expectMessage();
        // The right is checked by execExportDialog, not by the dialog's constructor, so the test
        // goes through that function. The caller gets -99 in place of a dialog result, after the
        // message has been shown.
        QCOMPARE(kalvora::execExportDialog(&dialog), -99);
        QCOMPARE(driver.messageTexts(), QStringList{"The function has not been enabled in clerk user account."});
    }
};

KALVORA_TEST_MAIN(TestImageExport)
#include "test_imageexport.moc"
