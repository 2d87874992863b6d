// Scenarios: a new patient's records (the patient, a recordset, a JPEG and a
// DICOM file imported into two slots) and a recordset written to a disc by
// the disc writer on its pseudo drive.

#include "clinicday.h"
#include "appfolders.h"
#include "crecordsetimagelistwidgetitem.h"
#include "cthumbnaillistwidgetitem.h"
#include "discwriterdialog.h"
#include "hub/ccommonstore.h"
#include "idiscwriter.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "runtool.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QtTest>

#include <clocale>
#include <libintl.h>
#include <signal.h>
#include <utility>

using namespace clinicday;

namespace {

// A picture of two halves, the left one in `left`, the right one in `right`.
QImage halves(const QColor& left, const QColor& right)
{
    // The image has no alpha channel and its halves split at x = 160: columns 0 to 159 keep
    // `left`, columns 160 to 319 are overwritten with `right`.
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(left);
    for (int y = 0; y < image.height(); ++y)
        for (int x = image.width() / 2; x < image.width(); ++x)
            image.setPixelColor(x, y, right);
    return image;
}

// The share of the pixels within `rect` that are near `colour`.
double shareNear(const QImage& image, const QRect& rect, const QColor& colour)
{
    // Clipping to the image keeps pixelColor within range when an item is partly scrolled out. The
    // share then refers to the visible part alone.
    const QRect inside = rect.intersected(image.rect());
    // An empty intersection counts as "colour not found", and returning here also avoids a
    // division by zero below.
    if (inside.isEmpty())
        return 0.0;
    int near = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Each channel may be off by up to 39, which leaves room for JPEG loss and scaling.
            // For (220, 30, 30) that accepts red from 181 up and green and blue up to 69, so the
            // blue half (30, 30, 220) cannot match.
            if (qAbs(pixel.red() - colour.red()) < 40 && qAbs(pixel.green() - colour.green()) < 40
                && qAbs(pixel.blue() - colour.blue()) < 40)
                ++near;
        }
    return double(near) / double(inside.width() * inside.height());
}

// Drops local files on a widget as a file manager does.
void dropFiles(QWidget* target, const QPoint& at, const QStringList& paths)
{
    // The three events below only point at this object, so it has to outlive them. sendEvent
    // delivers synchronously, which makes a local enough.
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    mime.setUrls(urls);
    // Enter, move and drop arrive in the order of a real drag, because a widget may decide in the
    // first two whether and where it takes the drop. All three use the same point, in the
    // coordinates of `target`.
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

// The patient tab's thumbnail of that server file, with its list.
CThumbnailListWidgetItem* thumbnailOf(QWidget* page, const QString& fileName, QListWidget** list)
{
    for (QListWidget* each : page->findChildren<QListWidget*>())
        for (int row = 0; row < each->count(); ++row) {
            // The search covers every list below the page, including lists with other kinds of
            // items. For those the cast gives null, which is tested before itemData is used.
            auto* item = dynamic_cast<CThumbnailListWidgetItem*>(each->item(row));
            // Lists that are hidden are passed over, since the callers click on the item or grab
            // its picture. `list` is written only on a match and otherwise keeps the caller's
            // value.
            if (item && each->isVisible() && item->itemData().urlText(0) == fileName) {
                *list = each;
                return item;
            }
        }
    // Null means "not there yet" to the callers, which ask again until their timeout.
    return nullptr;
}

// One blank disc, enough for laying the disc writer's window out here.
class CBlankDiscDrive final : public IDiscwriter
{
public:
    void SetEventHandler(IDiscwriterEventHandler*) override {}
    void Release() override {}
    // There is a single device, so the index arguments of the other methods are ignored.
    int GetDeviceCount() override { return 1; }
    const char16_t* GetDeviceId(int) override { return u"layout"; }
    const char16_t* GetDeviceName(int) override { return u"layout,Image file"; }
    int ReservedSlot5() override { return 0; }
    int ReservedSlot6() override { return 0; }
    // Reports 4294967296 bytes, which is 2097152 blocks of 2048. The cast comes before the shift
    // because 1 << 32 does not fit a 32-bit int.
    bool GetFreeSpace(int, std::int64_t* bytes, int* blockSize) override
    {
        *bytes = std::int64_t(1) << 32;
        *blockSize = 2048;
        return true;
    }
    const char16_t* GetMediaTypeName(int) override { return u"DVD+R"; }
    // With a count of zero there is no valid speed index, so the value of GetSpeed carries no
    // meaning.
    int GetSpeedCount(int) override { return 0; }
    int GetSpeed(int, int) override { return 0; }
    int GetMediaType(int) override { return kMediaDvdPlusR; }
    int GetMediaState(int) override { return kMediaStateBlank; }
    int ReservedSlot13() override { return 0; }
    // Nothing is burnt through this class. The burning happens in the separate disc writer
    // process, and here the dialog is only measured.
    void Burn(SBurnJob*) override {}
    void Stop() override {}
};

// Where the disc writer draws its Burn button: the same dialog, laid out in
// this process off screen. Its constructor sets the language of the process
// as the program does; what the program had is put back.
QPoint burnButtonCentre(const QString& folder)
{
    // A null locale only queries. The returned text belongs to the C library and may be
    // overwritten by the next setlocale call, so it is copied before the dialog is built.
    const QByteArray cLocale = std::setlocale(LC_ALL, nullptr);
    const QByteArray domain = textdomain(nullptr);
    // Null is returned when no codeset was bound. It is kept as an empty array, and the restore
    // step below then leaves the codeset alone.
    const char* codeset = bind_textdomain_codeset("messages", nullptr);
    const QByteArray keptCodeset = codeset ? QByteArray(codeset) : QByteArray();
    const QByteArray lcAll = qgetenv("LC_ALL");
    const QByteArray language = qgetenv("LANGUAGE");
    // The language matters because the length of the texts can move the button. The one from the
    // program's settings is used, with en_US only if there are no setting data.
    QString locale = QStringLiteral("en_US");
    if (kalvora::CSettingData* settings = kalvora::CCommonstore::getInstance().getSettingData())
        locale = settings->refSharingSettingData().getEnvironment()->getLanguage();
    // Stays a null point if the button is not found, which the caller tests with isNull.
    QPoint centre;
    {
        // The dialog gets a pointer to the drive, so the drive is declared first and destroyed
        // last. The inner block ends the dialog before the language of the process is put back.
        CBlankDiscDrive drive;
        DiscwriterDialog dialog({folder}, {}, &drive, locale, kalvora::getLocaleFolder());
        // Must be set before show(): the dialog is then laid out as if shown, but no window
        // appears over the program under test.
        dialog.setAttribute(Qt::WA_DontShowOnScreen);
        dialog.show();
        // Lets queued layout and show events run, so that the geometry read next is the final one.
        QCoreApplication::processEvents();
        // The centre is mapped from the button to the dialog's top left corner, because the later
        // click is given relative to the disc writer's window.
        if (auto* burn = dialog.findChild<QPushButton*>(QStringLiteral("_btnBurn")))
            centre = burn->mapTo(&dialog, burn->rect().center());
        dialog.hide();
    }
    qputenv("LC_ALL", lcAll);
    // qgetenv gives an empty array both for an unset and for an empty variable, so an empty
    // LANGUAGE is removed again rather than set to nothing.
    if (language.isEmpty())
        qunsetenv("LANGUAGE");
    else
        qputenv("LANGUAGE", language);
    std::setlocale(LC_ALL, cLocale.constData());
    textdomain(domain.constData());
    if (!keptCodeset.isEmpty())
        bind_textdomain_codeset("messages", keptCodeset.constData());
    return centre;
}

// The disc writer processes started from this run's program folder.
QList<qint64> discWriters()
{
    QList<qint64> found;
    const QString program = runFolder() + QStringLiteral("/program/");
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        // Entries of /proc that are not processes, such as "self", convert to 0 and are skipped.
        if (pid.toLongLong() <= 0)
            continue;
        // The arguments in cmdline are separated by zero bytes, so the folder is searched in the
        // raw bytes instead of comparing the whole text.
        const QByteArray command = fileBytes(QStringLiteral("/proc/%1/cmdline").arg(pid));
        const QString executable = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
        // Both tests are needed: the executable's path tells a disc writer from other processes,
        // and the program folder in its arguments tells this run's writer from one of another run.
        // A process that ended meanwhile has no link target and drops out.
        if (executable.endsWith(QLatin1String("/Discwriter/Discwriter")) && command.contains(program.toLocal8Bit()))
            found << pid.toLongLong();
    }
    return found;
}

// Both scenarios drive the real widgets and then check the result outside them, on the server's
// files or on the disc. A handler for a dialog is registered before the click that opens it, and
// the test waits until no handler is pending before it reads what the handler stored.
class TestDayRecords : public CClinicDay
{
    Q_OBJECT

    // Manage Recordsets: a new recordset, the photo chosen for an empty slot,
    // the DICOM file dropped on another, Save; the dialog closed. An empty
    // text when every step went as a user sees it, else what went wrong.
    QString fillNewRecordset(QWidget* dialog, const QString& photo, const QString& dicom, QStringList* messages)
    {
        // A second driver is used because this method itself runs inside the handler that m_modals
        // called for the import dialog.
        CModalDriver nested; // the dialogs this one opens
        QListWidget* list = nullptr;
        QString failed = addImportRecordset(dialog, nested, QStringLiteral("First records"),
                                            {QStringLiteral("Photo_Smile"), QStringLiteral("Cephalo_Lateral")}, &list);
        if (!failed.isEmpty())
            return failed;

        // A click on the empty slot offers the file chooser.
        failed = chooseSlotFile(nested, list, QStringLiteral("Photo_Smile"), photo);
        if (!failed.isEmpty())
            return failed;

        // The cephalogram dropped from outside; its calibration is left for later.
        bool calibration = false;
        // The handler turns down any other dialog by returning false. The reject is queued with a
        // zero timer, so it runs after the handler has returned and not in the middle of it.
        nested.expect([&](QWidget* widget) {
            if (!widget->inherits("CImageEditDialog"))
                return false;
            calibration = true;
            QTimer::singleShot(0, widget, [widget] { static_cast<QDialog*>(widget)->reject(); });
            return true;
        });
        // One the modal driver cannot see (not modal) is closed after a while, so the scenario reports it.
        bool notModal = false;
        // Should the drop open a dialog with its own event loop, dropFiles does not return until
        // that dialog closes. This timer still fires in that loop: it looks every 500 ms but acts
        // only after 20 seconds, and not at all once the calibration was seen. Being local, it
        // ends together with the variables it refers to.
        QTimer stray;
        QElapsedTimer since;
        since.start();
        connect(&stray, &QTimer::timeout, this, [&] {
            if (calibration || since.elapsed() < 20000)
                return;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (widget->isVisible() && widget->inherits("CImageEditDialog")) {
                    notModal = true;
                    static_cast<QDialog*>(widget)->reject();
                }
        });
        stray.start(500);
        QListWidgetItem* ceph = importSlotOf(list, QStringLiteral("Cephalo_Lateral"));
        // The slot has to be scrolled into view first, otherwise the centre of its rectangle may
        // lie outside the viewport and the drop would miss it.
        list->scrollToItem(ceph);
        dropFiles(list->viewport(), list->visualItemRect(ceph).center(), {dicom});
        if (notModal)
            return QStringLiteral("the calibration dialog was not the active modal dialog");
        // Waiting runs the event loop, so a calibration dialog that opens only after the drop
        // event has returned is still caught.
        if (!QTest::qWaitFor([&] { return calibration; }, 20000))
            return QStringLiteral("the dropped cephalogram was not offered for calibration");

        const std::pair<const char*, const char*> filled[] = {{"Photo_Smile", ".jpg"}, {"Cephalo_Lateral", ".dcm"}};
        for (const auto& [modality, suffix] : filled) {
            // A missing slot and an item of another type both end as null here and are reported
            // like a slot without an image. The suffix shows that each slot took the kind of file
            // meant for it.
            auto* slot = dynamic_cast<CRecordsetImageListWidgetItem*>(importSlotOf(list, QLatin1String(modality)));
            if (!slot || !slot->getRecordsetImage().getFileName().endsWith(QLatin1String(suffix)))
                return QStringLiteral("the %1 slot holds no new image").arg(QLatin1String(modality));
        }

        return saveImport(dialog, nested, messages);
    }

private slots:
    // A new patient with a new recordset: a JPEG photo chosen for one slot
    // and a DICOM cephalogram dropped on another, saved. The patient tab
    // shows both pictures and the server holds both files byte for byte.
    void newPatientRecordsetTwoImages()
    {
        const QString folder = runFolder() + QStringLiteral("/home/day-records");
        QVERIFY(QDir().mkpath(folder));
        const QString photo = folder + QStringLiteral("/smile.jpg");
        QVERIFY(halves(QColor(220, 30, 30), QColor(30, 30, 220)).save(photo, "JPG", 95));
        const QString bitmap = folder + QStringLiteral("/ceph.bmp");
        // The colours differ from the photo's so that one thumbnail cannot pass for the other:
        // orange (240, 160, 0) and red (220, 30, 30) are 130 apart in green, far beyond the
        // tolerance of shareNear.
        QVERIFY(halves(QColor(240, 160, 0), QColor(0, 200, 200)).save(bitmap, "BMP"));
        const QString dicom = folder + QStringLiteral("/ceph.dcm");
        bool made = false;
        // The bitmap is wrapped into a DICOM file. In a DICOM person name the family name stands
        // before the caret, so Holm is the last name, and the ID equals the chart number of the
        // patient created below.
        const QString converted = ktest::runTool(QStringLiteral("img2dcm"),
                                         {QStringLiteral("-i"), QStringLiteral("BMP"), bitmap, dicom,
                                          QStringLiteral("-k"), QStringLiteral("PatientName=Holm^Mira"),
                                          QStringLiteral("-k"), QStringLiteral("PatientID=K0100")},
                                         &made, 60000);
        QVERIFY2(made, qPrintable(converted));

        const QString chartNo = QStringLiteral("K0100");
        QVERIFY(m_tabs->openTab(QStringLiteral("Patient")));
        answerOk(*m_modals, QStringLiteral("CPatientInformationDialog"), [&](QWidget* dialog) {
            dialog->findChild<QLineEdit*>(QStringLiteral("edtPatientInfoChart"))->setText(chartNo);
            // Each name into the field its label names.
            const bool firstNameFirst = dialog->findChild<QLabel*>(QStringLiteral("lblPatientInfoNameFirst"))->text()
                                        == QLatin1String("First Name");
            dialog->findChild<QLineEdit*>(QStringLiteral("edtPatientInfoNameFirst"))
                ->setText(firstNameFirst ? QStringLiteral("Mira") : QStringLiteral("Holm"));
            dialog->findChild<QLineEdit*>(QStringLiteral("edtPatientInfoNameLast"))
                ->setText(firstNameFirst ? QStringLiteral("Holm") : QStringLiteral("Mira"));
            dialog->findChild<QDateEdit*>(QStringLiteral("dtePatientInfoBirth"))->setDate(QDate(2012, 5, 4));
        });
        QVERIFY(clickTool(QStringLiteral("Add Patient")));
        QTRY_VERIFY_WITH_TIMEOUT(!m_modals->pending(), 30000);
        // Asks the server until the record is there. Expecting Holm as the last name also shows
        // that the two names were not swapped on the way.
        QTRY_COMPARE_WITH_TIMEOUT(m_server.patientRecord(m_token, chartNo).value(QStringLiteral("strLastName")).toString(),
                                  QStringLiteral("Holm"), 30000);
        QVERIFY(m_tabs->clickPatientRow(chartNo));
        m_tabs->settled(QStringLiteral("Patient"));
        // Taken after the patient is stored and before the import starts, so that the later
        // difference holds only what the import added.
        const QMap<QString, QByteArray> stored = serverFiles();

        // Preset to a failure, so a dialog that never reaches the handler is not mistaken for
        // success. fillNewRecordset replaces it with an empty text when every step worked.
        QString failure = QStringLiteral("the dialog did not open");
        QStringList messages;
        // The handler refers to local variables of this test, so it has to be finished before they
        // are read. The wait for pending() after the click sees to that.
        m_modals->expect([&](QWidget* dialog) {
            if (dialog->objectName() != QLatin1String("CImageImportDialog"))
                return false;
            failure = fillNewRecordset(dialog, photo, dicom, &messages);
            if (!failure.isEmpty()) // the dialog ends anyway, so the scenario reports instead of waiting
                static_cast<QDialog*>(dialog)->done(QDialog::Rejected);
            return true;
        });
        auto* manage = m_tabs->page(QStringLiteral("Patient"))->findChild<QPushButton*>(QStringLiteral("btnPatientImageImport"));
        QVERIFY(manage);
        // A click on a disabled button would be swallowed without any sign, and the wait for the
        // dialog would then run out for no visible reason.
        QTRY_VERIFY_WITH_TIMEOUT(manage->isEnabled(), 10000);
        QTest::mouseClick(manage, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!m_modals->pending(), 60000);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // The whole list is compared, so an additional message, such as a warning during the save,
        // fails the test too.
        QCOMPARE(messages, QStringList {QStringLiteral("Image is saved in recordset.")});
        m_tabs->settled(QStringLiteral("Patient"));

        // The server: one recordset holding both images, stored as they were.
        const QJsonArray recordsets = m_server.getJson(m_token, QStringLiteral("/api/v1/zezedor/recordsets/chartno/") + chartNo)
                                          .value(QStringLiteral("recordsets")).toArray();
        QCOMPARE(recordsets.size(), 1);
        const QJsonObject recordset = recordsets.first().toObject();
        const QJsonArray images =
            m_server.getJson(m_token, QStringLiteral("/api/v1/zezedor/recordsetimages/chartno/%1/createddate/%2/seqno/%3")
                                          .arg(chartNo, recordset.value(QStringLiteral("createdDate")).toString())
                                          .arg(recordset.value(QStringLiteral("seqNo")).toInt()))
                .value(QStringLiteral("recordsetImages")).toArray();
        // The map sorts by modality, which makes the comparison below independent of the order in
        // which the server lists the images.
        QMap<QString, QString> byModality;
        for (const QJsonValue& image : images)
            byModality.insert(image.toObject().value(QStringLiteral("modality")).toString(),
                              image.toObject().value(QStringLiteral("fileName")).toString());
        QCOMPARE(byModality.keys(), (QStringList {QStringLiteral("Cephalo_Lateral"), QStringLiteral("Photo_Smile")}));
        const QString serverFolder = runFolder() + QStringLiteral("/server/files/IMG/");
        // The server chooses its own file names, so the stored file is found through the name it
        // reported for the modality.
        QVERIFY(fileBytes(serverFolder + byModality.value(QStringLiteral("Photo_Smile"))) == fileBytes(photo));
        QVERIFY(fileBytes(serverFolder + byModality.value(QStringLiteral("Cephalo_Lateral"))) == fileBytes(dicom));
        // Only changes below IMG/ count, as the server may touch other files during an import.
        // Comparing with exactly two names also catches a picture stored twice or an older one
        // altered.
        QStringList newImages = differingFiles(stored, serverFiles()).filter(QRegularExpression(QStringLiteral("^IMG/")));
        newImages.sort();
        QStringList expected {QStringLiteral("IMG/") + byModality.value(QStringLiteral("Cephalo_Lateral")),
                              QStringLiteral("IMG/") + byModality.value(QStringLiteral("Photo_Smile"))};
        expected.sort();
        QCOMPARE(newImages, expected);

        // The patient tab: each thumbnail shows its picture, not the placeholder.
        QWidget* patients = m_tabs->page(QStringLiteral("Patient"));
        const struct
        {
            const char* modality = nullptr;
            QColor left;
            QColor right;
        } shown[] = {{"Photo_Smile", QColor(220, 30, 30), QColor(30, 30, 220)},
                     {"Cephalo_Lateral", QColor(240, 160, 0), QColor(0, 200, 200)}};
        for (const auto& each : shown) {
            QListWidget* list = nullptr;
            CThumbnailListWidgetItem* item = nullptr;
            // The assignment is part of the polled condition, so the item is looked up anew each
            // time until the tab has filled its lists.
            QTRY_VERIFY2_WITH_TIMEOUT((item = thumbnailOf(patients, byModality.value(QLatin1String(each.modality)), &list)),
                                      each.modality, 20000);
            list->scrollToItem(item);
            QRect rect;
            QImage picture;
            // The rectangle and the picture are stored outside the lambda, so the failure text
            // below reports the last measurement. Both are taken again on each try because the
            // layout can still change while thumbnails load.
            const auto showsPicture = [&] {
                rect = list->visualItemRect(item);
                picture = list->viewport()->grab().toImage();
                // Each colour must cover more than 5 percent of the item, for example over 500
                // pixels of a 100 by 100 rectangle. The low bar leaves room for margins and text,
                // and asking for both colours rules out a plain placeholder.
                return shareNear(picture, rect, each.left) > 0.05 && shareNear(picture, rect, each.right) > 0.05;
            };
            QTRY_VERIFY2_WITH_TIMEOUT(showsPicture(),
                                      qPrintable(QStringLiteral("%1 at %2,%3 %4x%5: %6 %7")
                                                     .arg(QLatin1String(each.modality))
                                                     .arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height())
                                                     .arg(shareNear(picture, rect, each.left))
                                                     .arg(shareNear(picture, rect, each.right))),
                                      20000);
        }
    }

    // A recordset exported to "CD/DVD" from the patient tab: the disc writer
    // burns it on its pseudo drive, and the disc, read by xorriso, holds the
    // recordset's images byte for byte as the server keeps them.
    void recordsetToDisc()
    {
        QVERIFY(m_tabs->choosePatient(QStringLiteral("K0001")));
        m_tabs->settled(QStringLiteral("Patient"));
        QWidget* patients = m_tabs->page(QStringLiteral("Patient"));
        // Written in sorted order, because the names read from the export dialog are sorted before
        // they are compared with this list.
        const QStringList files {QStringLiteral("20240201_0001.dcm"), QStringLiteral("20240201_0002.jpg")};

        // Both images of the first visit selected, the second with Ctrl.
        QList<QPair<QListWidget*, CThumbnailListWidgetItem*>> picked;
        for (const QString& file : files) {
            QListWidget* list = nullptr;
            CThumbnailListWidgetItem* item = nullptr;
            QTRY_VERIFY2_WITH_TIMEOUT((item = thumbnailOf(patients, file, &list)), qPrintable(file), 20000);
            picked.append({list, item});
        }
        for (int i = 0; i < picked.size(); ++i) {
            QListWidget* list = picked.at(i).first;
            list->scrollToItem(picked.at(i).second);
            // The plain first click drops any earlier selection, and the Ctrl click adds to it.
            // Without the modifier the second click would replace the first image.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                              list->visualItemRect(picked.at(i).second).center());
        }
        // Checked before the menu opens, so a lost selection is reported here and not later as a
        // wrong export list.
        for (const auto& each : picked)
            QVERIFY2(each.second->isSelected(), qPrintable(each.second->itemData().urlText(0)));

        QStringList listed;
        m_modals->expect([&](QWidget* dialog) {
            if (dialog->objectName() != QLatin1String("CImageExportDialog"))
                return false;
            auto* images = dialog->findChild<QListWidget*>(QStringLiteral("lstExportImage"));
            for (int row = 0; images && row < images->count(); ++row)
                listed << images->item(row)->text();
            dialog->findChild<QRadioButton*>(QStringLiteral("rdoExportImageCD"))->click();
            // The export without anonymizing is picked where that choice is offered, since the
            // files on the disc are later compared byte for byte with the server's.
            if (auto* plain = dialog->findChild<QRadioButton*>(QStringLiteral("rdoExportAnonymizeNot")))
                if (plain->isVisible())
                    plain->click();
            dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
            return true;
        });
        // The menu chooser and the message box watcher exist before the right click is sent,
        // because a menu may run its own event loop and hold up sendEvent until something is
        // chosen.
        CMenuChooser menu(QStringLiteral("Export Image"));
        CMessageBoxWatcher answers;
        QListWidget* list = picked.first().first;
        const QPoint at = list->visualItemRect(picked.first().second).center();
        // The event carries the same point twice, once relative to the viewport and once on the
        // screen, where a menu is placed.
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &rightClick);
        QTRY_VERIFY_WITH_TIMEOUT(menu.chosen(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_modals->pending(), 30000);
        // The export is expected to finish without a message box. If one appeared, its text
        // becomes the failure message.
        QVERIFY2(answers.texts.isEmpty(), qPrintable(answers.texts.join(QLatin1Char('\n'))));
        listed.sort();
        QCOMPARE(listed, files);

        // The disc writer's window; its Burn button, clicked as a user does.
        QList<qint64> writers;
        QTRY_VERIFY_WITH_TIMEOUT(!(writers = discWriters()).isEmpty(), 30000);
        // A failed check returns from the method at once, so stopping the writers is tied to
        // leaving the scope. The processes are looked up again at that moment, which includes one
        // started after the first search.
        const auto stopWriters = qScopeGuard([] {
            for (qint64 pid : discWriters())
                ::kill(pid_t(pid), SIGTERM);
        });
        bool ok = false;
        // The search waits for a visible window whose whole title matches. The first line of the
        // output is its id, and value(0) gives an empty text instead of failing when there is no
        // output.
        const QString window = ktest::runTool(QStringLiteral("xdotool"),
                                       {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                        QStringLiteral("--pid"), QString::number(writers.first()), QStringLiteral("--name"),
                                        QStringLiteral("^DISK BURNER$")},
                                       &ok, 60000)
                                   .split(QLatin1Char('\n'))
                                   .value(0);
        QVERIFY2(ok && !window.isEmpty(), "the disc writer's window did not show");
        // The widgets of another process cannot be reached with findChild, so the position comes
        // from the same dialog built here for the export folder.
        const QPoint burn = burnButtonCentre(kalvora::getTempFolder() + QStringLiteral("/export"));
        QVERIFY(!burn.isNull());
        const QString drive = qEnvironmentVariable("KALVORA_DISCWRITER_DRIVES");
        QVERIFY(!drive.isEmpty());
        int attempt = 0;
        // Returns false instead of failing the test, because the image may be non-empty long
        // before it is complete; the caller simply tries again. Each try extracts into its own
        // folder: disc1, disc2 and so on.
        const auto discHolds = [&] {
            // A fresh folder each time: xorriso gives the extracted folders the disc's read-only modes.
            const QString extracted = runFolder() + QStringLiteral("/home/disc%1").arg(++attempt);
            // Runs on each way out of the lambda, including the early returns. Files cannot be
            // deleted from a folder without write permission, so the owner gets it back on the
            // extracted folder and all folders below it. The other permission bits stay as they
            // are.
            const auto writable = qScopeGuard([&] {
                QDirIterator it(extracted, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
                QStringList folders {extracted};
                while (it.hasNext())
                    folders << it.next();
                for (const QString& folder : folders)
                    QFile::setPermissions(folder, QFile::permissions(folder) | QFileDevice::WriteOwner);
            });
            bool read = false;
            ktest::runTool(QStringLiteral("xorriso"),
                    {QStringLiteral("-osirrox"), QStringLiteral("on"), QStringLiteral("-indev"), drive,
                     QStringLiteral("-extract"), QStringLiteral("/"), extracted},
                    &read, 60000);
            // The full sorted list is compared, so an additional file on the disc fails as much as
            // a missing one. Sorting is needed because the iterator promises no order.
            QStringList onDisc;
            QDirIterator it(extracted, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                onDisc << QDir(extracted).relativeFilePath(it.next());
            onDisc.sort();
            if (!read || onDisc != QStringList {QStringLiteral("export/20240201_0001.dcm"), QStringLiteral("export/20240201_0002.jpg")})
                return false;
            for (const QString& file : files)
                if (fileBytes(extracted + QStringLiteral("/export/") + file)
                    != fileBytes(runFolder() + QStringLiteral("/server/files/IMG/") + file))
                    return false;
            return true;
        };
        // The writer lists its drives as it shows; the button is pressed once it is ready.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // Tested before every click: once the image has content the burn has begun, and
                // the button must not be pressed again.
                if (QFileInfo(drive).size() > 0)
                    return true;
                // A click that comes too early has no effect, so each round moves the pointer to
                // the button, clicks, waits half a second and looks at the image again, for up to
                // 30 seconds.
                ktest::runTool(QStringLiteral("xdotool"),
                        {QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"), window,
                         QString::number(burn.x()), QString::number(burn.y()), QStringLiteral("click"), QStringLiteral("1")},
                        &ok, 60000);
                QTest::qWait(500);
                return QFileInfo(drive).size() > 0;
            }(),
            30000);
        // Content in the image only shows that burning started. This waits until the disc can be
        // read and both files match.
        QTRY_VERIFY_WITH_TIMEOUT(discHolds(), 60000);
    }
};

} // namespace

CLINICDAY_SCENARIOS(TestDayRecords)

#include "day_records.moc"
