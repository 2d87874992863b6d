// The patient tab's workspace against the demo clinic of the imaging server
// stand-in: what the information frame shows, the thumbnail size steps and
// their setting, the recordset and timeline panes, the item menus, and the
// chart list's order against the recording server.
#include "appfolders.h"
#include "ccreatebase.h"
#include "chttpclient.h"
#include "ccontrolitempatientlist.h"
#include "cimagingserverstandin.h"
#include "cpatientchartlistframe.h"
#include "cpatientinfoframe.h"
#include "cpatientinformationdialog.h"
#include "cpatientrecordsetguide.h"
#include "cpatientthumbnailframe.h"
#include "cpatientthumbnailrecordset.h"
#include "cpatientthumbnailtimeline.h"
#include "crecordinghttpserver.h"
#include "ctestenvironment.h"
#include "cthumbnaillistwidget.h"
#include "cthumbnaillistwidgetitem.h"
#include "cthumbnailwidget.h"
#include "cthumbpane.h"
#include "cthumbset.h"
#include "datetimetext.h"
#include "hostilepictures.h"
#include "keywatch.h"
#include "logcapture.h"
#include "modaldriver.h"
#include "patienttabfixture.h"
#include "settings/clocalsettingdata.h"
#include "thumbnail/crecordsethelper.h"
#include "thumbnail/cthumbnailmanager.h"
#include "thumbnailloading.h"
#include "uifxtypes.h"
#include "vtosto/crecordsetvtosto.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTableWidget>
#include <QWheelEvent>
#include <QTcpServer>
#include <QTimer>
#include <QtTest>

using namespace kalvora;

namespace {

// Titles come in pane index order, so comparing them with a literal list checks where the panes
// stand as well as what they are called. An empty set gives an empty list.
QStringList paneTitles(CThumbSet* set)
{
    QStringList titles;
    for (int i = 0; i < set->paneCount(); ++i)
        titles << set->getPane(i)->getName();
    return titles;
}

// Titles of the pane's thumbnail widgets in the order they stand.
QStringList groupTitles(CThumbPane* pane)
{
    QStringList titles;
    QList<CThumbnailWidget*> widgets = pane->findChildren<CThumbnailWidget*>();
    // findChildren follows the object tree, not the layout, so the widgets are sorted by height on
    // screen. Both positions are mapped to the window first, because widgets under different
    // parents have y values that cannot be compared directly. The result means something only once
    // the layout has placed the widgets, so the frame has to be shown before.
    std::sort(widgets.begin(), widgets.end(), [](CThumbnailWidget* a, CThumbnailWidget* b) {
        return a->mapTo(a->window(), QPoint()).y() < b->mapTo(b->window(), QPoint()).y();
    });
    // isVisibleTo(pane) asks whether the widget would show if the pane did. A group hidden inside
    // its pane is left out, while a pane that is itself off screen still gives its titles.
    for (CThumbnailWidget* w : widgets)
        if (w->parentWidget() && w->isVisibleTo(pane))
            titles << w->title();
    return titles;
}

// The loop condition also tests the pointer, so a null widget gives an empty list and the caller's
// comparison fails with a readable difference. Every row must hold a CThumbnailListWidgetItem,
// since the result of the cast is used unchecked.
QStringList itemTexts(CThumbnailWidget* widget)
{
    QStringList texts;
    for (int row = 0; widget && row < widget->listWidget()->count(); ++row)
        texts << dynamic_cast<CThumbnailListWidgetItem*>(widget->listWidget()->item(row))->itemData().text;
    return texts;
}

// Entries come in menu order, disabled ones included, so a test that cares about the enabled state
// asks the action itself. A plain separator would appear as an empty text.
QStringList menuTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << action->text();
    return texts;
}

// Signals are joined to signals: the frame sends on what the recordset data reports, and whatever
// listens to the frame's signals reacts. Tests call this before updateRecordsets(), so that
// reports sent during the first fill arrive too. Qt ends the connections when either object goes.
void connectHub(CRecordsetData* data, CPatientThumbnailFrame* frame)
{
    QObject::connect(data, &CRecordsetData::signalRecordsetImageListUpdated, frame,
                     &CPatientThumbnailFrame::signalRecordsetImageListUpdated);
    QObject::connect(data, &CRecordsetData::signalRecordsetImageUpdated, frame,
                     &CPatientThumbnailFrame::signalRecordsetImageUpdated);
    QObject::connect(data, &CRecordsetData::signalVTOSTODataListUpdated, frame,
                     &CPatientThumbnailFrame::signalRecordsetVTOSTOUpdated);
}

// Every file the stand-in keeps under `root`, with its size.
QStringList storedFiles(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // Path and size share one string, as in "a/b.dcm 1024", so comparing two lists notices a
        // file added, removed, renamed or changed in length.
        files << QDir(root).relativeFilePath(it.filePath()) + QLatin1Char(' ') + QString::number(it.fileInfo().size());
    }
    // QDirIterator promises no order, so without sorting two snapshots of the same folder could
    // differ.
    files.sort();
    return files;
}

// Gives the size exactly as it is written in the settings file, so tests can check the text form
// too. An empty result means that the file cannot be opened or that the element is not in it,
// which the tests read as "nothing stored yet".
QString storedZoom()
{
    QFile file(getSettingFolder() + QStringLiteral("/KalvoraLocalSetting.xml"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QString text = QString::fromUtf8(file.readAll());
    const int start = text.indexOf(QStringLiteral("<PatientThumbnailZoomValue>"));
    if (start < 0)
        return QString();
    // Skips the opening tag and takes the text up to the next '<'. With the tag found at 100 and
    // 27 characters long, from is 127; for "1.4" the next '<' is at 130, so three characters are
    // taken.
    const int from = start + int(qstrlen("<PatientThumbnailZoomValue>"));
    return text.mid(from, text.indexOf(QLatin1Char('<'), from) - from);
}

// The frame stores the size in the program's setting folder, which is the
// build tree's for a test: the file there is put back as it was afterwards,
// so that the run command does not copy a test's local settings.
class CLocalSettingFileGuard
{
public:
    // Keeps the present file in memory and then deletes it, so the test begins with no stored
    // size. The guard has to be made before the first thumbnail frame, because a frame takes its
    // starting step from this file.
    CLocalSettingFileGuard()
        : m_path(getSettingFolder() + QStringLiteral("/KalvoraLocalSetting.xml"))
    {
        QFile file(m_path);
        m_existed = file.open(QIODevice::ReadOnly);
        if (m_existed)
            m_content = file.readAll();
        // Closed before the removal, since Windows does not delete a file that is still open.
        file.close();
        QFile::remove(m_path);
    }
    // Deletes what the test wrote and brings the old content back only if there was a file, so a
    // folder without one stays without one. Locals are destroyed in reverse order: with the guard
    // declared before the frame, this runs after the frame is gone and undoes its last write too.
    ~CLocalSettingFileGuard()
    {
        QFile::remove(m_path);
        if (m_existed) {
            QFile file(m_path);
            if (file.open(QIODevice::WriteOnly))
                file.write(m_content);
        }
    }

private:
    QString m_path;
    // Tells a file that was absent from one that was empty; the content alone would be an empty
    // array in both cases.
    bool m_existed = false;
    QByteArray m_content;
};

// The requests of a stand-in's request log that change what it keeps: every
// one but a GET and the two reads sent as POST.
QStringList writesIn(const QString& requestLog)
{
    QStringList writes;
    // A log that cannot be opened gives one entry instead of an empty list. A test that expects no
    // writes then fails, where an empty list would have passed without anything having been
    // checked.
    QFile file(requestLog);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("no request log")};
    // The log holds one JSON object per line. The empty piece after the last line break parses to
    // an empty object, whose method is empty, so the next condition drops it.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QJsonObject request = QJsonDocument::fromJson(line).object();
        const QString method = request.value(QStringLiteral("method")).toString();
        const QString path = request.value(QStringLiteral("path")).toString();
        if (method.isEmpty() || method == QLatin1String("GET") || !path.startsWith(QLatin1String("/api/")))
            continue;
        // The paths are compared whole, so a POST to a longer path below one of these two still
        // counts as a write.
        if (method == QLatin1String("POST")
            && (path == QLatin1String("/api/v1/x9ds/imagesbychartno")
                || path == QLatin1String("/api/v1/settings/settingvalues")))
            continue;
        writes << method + QLatin1Char(' ') + path;
    }
    return writes;
}

// Whether a label under `root` shows `words`.
bool showsWords(QWidget* root, const QString& words)
{
    // The text has to match in full, not in part. Visibility is asked relative to root, so the
    // function also works for a frame that was never shown, such as the chart list in
    // unreadableListsAreTold().
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (label->text() == words && label->isVisibleTo(root))
            return true;
    }
    return false;
}

// Closes every modal window: a message box with its first button, keeping
// its text; any other by rejecting it, keeping its class.
class CModalCloser : public QObject
{
public:
    QStringList texts;
    QStringList others;
    // A modal dialog run with exec() holds up its caller but runs an event loop of its own, in
    // which this timer still fires. The closer therefore has to exist before the click that may
    // open a window; a line after the click would be reached too late.
    CModalCloser()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // The message box is tried before the general dialog, so its text lands in texts and
            // others keeps only different windows. A test can then demand that others is empty,
            // meaning no editor or import window opened. Without a modal window both casts give
            // null and the tick does nothing.
            if (auto* box = qobject_cast<CUIFXMessageDialog*>(modal)) {
                texts << box->textLabel()->text();
                box->done(1);
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                others << QLatin1String(dialog->metaObject()->className());
                dialog->reject();
            }
        });
        // Each tick closes at most the topmost modal window, so windows opened on top of each
        // other or one after another go in successive ticks.
        m_timer.start(20);
    }

private:
    QTimer m_timer;
};

} // namespace

// Qt Test runs the private slots in the order they are declared and feeds each test from the slot
// of the same name ending in _data. The order matters: raceUnreadableIsTold() has to come before
// the tests that read the races. Tests on the undisturbed demo clinic share m_standin; those that
// need a refused, lost or broken reply start their own server in a folder of their own.
class TestPatientWorkspace : public QObject
{
    Q_OBJECT
    ktest::CImagingServerStandin m_standin;
    // Asked for once in initTestCase() and handed to each hub that talks to m_standin. A test with
    // its own server asks that one for a token.
    QString m_token;

    // The demo patient K0001 current, with its recordsets loaded.
    void selectDemoPatient(CHubFixture& hub)
    {
        // The chart number has to be set before the recordsets are loaded, as the load call takes
        // none itself. A failing QCOMPARE returns only from this helper: the test is marked as
        // failed, but the calling function goes on.
        QCOMPARE(hub.patients()->loadPatientFromServer(QStringLiteral("K0001")), 0);
        hub.recordsets()->setChartNo(QStringLiteral("K0001"));
        QCOMPARE(hub.recordsets()->loadRecordsetsFromServer(), 0);
    }

private slots:
    void initTestCase()
    {
        kalvoraInitUifxResources();
        // When a check fails in initTestCase(), Qt Test skips the test functions, so none of them
        // runs against a server that did not start or gave no token.
        QVERIFY2(m_standin.start(ktest::environment().root() + QStringLiteral("/server")),
                 qPrintable(m_standin.errorText()));
        m_token = m_standin.requestClientToken();
        QVERIFY(!m_token.isEmpty());
    }
    void cleanupTestCase() { m_standin.stop(); }

    // The placeholder column says whether the modality has a picture of its own. The last three
    // rows mark the limits: "Cephalo_SMV" shows that the "Cephalo_" beginning is not enough, and
    // "cephalo_lateral" that the case has to match. Both fall back to "Analysis" and the default
    // picture, as does an empty modality.
    void analysisPlaceholders_data()
    {
        QTest::addColumn<QString>("modality");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("placeholder");
        QTest::newRow("lateral") << "Cephalo_Lateral" << "Analysis_Lateral" << true;
        QTest::newRow("pa") << "Cephalo_PA" << "Analysis_Frontal" << true;
        QTest::newRow("model") << "ModelPhoto" << "Analysis_Model" << true;
        QTest::newRow("smv") << "Cephalo_SMV" << "Analysis" << false;
        QTest::newRow("empty") << "" << "Analysis" << false;
        QTest::newRow("lower case") << "cephalo_lateral" << "Analysis" << false;
    }
    void analysisPlaceholders()
    {
        QFETCH(QString, modality);
        QFETCH(QString, text);
        QFETCH(bool, placeholder);
        QString typeText;
        const QImage image = analysisThumbnail(modality, &typeText);
        QCOMPARE(typeText, text);
        QVERIFY(!image.isNull());
        // Checks both directions at once: a row with its own picture must differ from the default
        // picture, and a row without one must equal it pixel for pixel.
        QCOMPARE(image == QImage(QStringLiteral(":/images/img/img_default.png")), !placeholder);
    }

    // While the server's races cannot be read, a patient's race does not show
    // as "None": the field says that it could not be read. (Before any read
    // of the races fills the process's list.)
    void raceUnreadableIsTold()
    {
        ktest::CRecordingHttpServer server;
        QVERIFY(server.start());
        // Every request gets status 200 with an empty object. The server is thus reachable and
        // only the content is unusable, which is a different case from a failed connection.
        server.setDefaultReply({200, "{}", "application/json", {}, 0, false});
        CHubFixture hub(server.baseUrl());
        CPatientInfo patient;
        patient.setChartNo(QStringLiteral("T1"));
        patient.setRace(QStringLiteral("Caucasian"));
        hub.patients()->setPatientInfo(patient);
        CPatientInfoFrame frame;
        frame.updatePatientInfo();
        auto* race = frame.findChild<QLineEdit*>(QStringLiteral("edtPatientInfoRace"));
        QCOMPARE(race->text(), QStringLiteral("Could not be read"));
        QCOMPARE(race->toolTip(), QStringLiteral("The races could not be read from the server."));
        bool asked = false;
        // Looks for the request itself, so the test cannot pass with a frame that shows the error
        // words without ever having asked for the races.
        for (const ktest::SRecordedRequest& r : server.requests())
            asked = asked || r.path.startsWith("/api/v1/zezedor/races");
        QVERIFY(asked);
    }

    // One frame goes through the whole test: first with no patient, where the chart field is empty
    // and the details button disabled, then with the demo patient. This also shows that
    // updatePatientInfo() replaces the empty state when it is called again.
    void informationOfTheDemoPatient()
    {
        CHubFixture hub(m_standin.baseUrl(), m_token);
        CPatientInfoFrame frame;
        auto* chart = frame.findChild<QLineEdit*>(QStringLiteral("edtPatientInfoChart"));
        auto* details = frame.findChild<QPushButton*>(QStringLiteral("pushButton"));
        frame.updatePatientInfo();
        QVERIFY(chart->text().isEmpty());
        QVERIFY(!details->isEnabled());

        selectDemoPatient(hub);
        // An earlier run may have left the photo in the images folder. With it removed, the file
        // found further down must have been fetched by this update.
        QFile::remove(getImagesFolder() + QStringLiteral("/K0001_photo.jpg"));
        frame.updatePatientInfo();
        QCOMPARE(chart->text(), QStringLiteral("K0001"));
        QCOMPARE(frame.findChild<QLineEdit*>(QStringLiteral("edtPatientInfoName"))->text(), QStringLiteral("Doe Jane"));
        // Only the beginning is compared, because the age after the slash grows with today's date.
        QVERIFY(frame.findChild<QLineEdit*>(QStringLiteral("edtPatientInfoGender"))->text().startsWith(QStringLiteral("Female / ")));
        QCOMPARE(frame.findChild<QLineEdit*>(QStringLiteral("edtPatientInfoBirth"))->text(), QStringLiteral("1990-04-12"));
        QCOMPARE(frame.findChild<QLineEdit*>(QStringLiteral("edtPatientInfoDoctor1"))->text(), QStringLiteral("Dr. Alvarez"));
        QCOMPARE(frame.findChild<QLineEdit*>(QStringLiteral("edtPatientInfoRace"))->text(), QStringLiteral("Caucasian"));
        {
            // With the server away the doctor read with the patient stays.
            QTcpServer closed;
            // Listening on port 0 makes the system pick a free port. Once the socket is closed
            // nothing listens there, so a request to that port is refused without touching the
            // running server.
            QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
            const quint16 port = closed.serverPort();
            closed.close();
            kprestclient::CHttpClient* client = CCommonstore::getInstance().getHttpClient();
            const QString base = client->baseUrl();
            client->setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
            frame.updatePatientInfo();
            // The address is put back before the check, not after it: a failing QCOMPARE leaves
            // the function at once, and the client, reached through the common store, would keep
            // pointing at the closed port.
            client->setBaseUrl(base);
            QCOMPARE(frame.findChild<QLineEdit*>(QStringLiteral("edtPatientInfoDoctor1"))->text(), QStringLiteral("Dr. Alvarez"));
        }
        // The photo came once into the images folder and is shown instead of the default picture.
        QVERIFY(QFile::exists(getImagesFolder() + QStringLiteral("/K0001_photo.jpg")));
        const QPixmap photo = frame.findChild<QLabel*>(QStringLiteral("lblPatientInfoPhoto"))->pixmap(Qt::ReturnByValue);
        QVERIFY(!photo.isNull());
        QVERIFY(photo.toImage() != QPixmap(QStringLiteral(":/images/img/img_patient.png")).toImage());
        // "View Details" shows the patient read-only.
        QVERIFY(details->isEnabled());
        CModalDriver driver;
        QString shownChartNo;
        // The expectation is set before the click, because the dialog holds up click() until it is
        // closed. The chart number is copied out before reject(), since the dialog need not exist
        // any more when click() returns.
        driver.expect([&shownChartNo](QWidget* w) {
            auto* d = qobject_cast<CPatientInformationDialog*>(w);
            if (!d || d->getMode() != CPatientInformationDialog::eView)
                return false;
            shownChartNo = d->chartNoEdit()->text();
            d->reject();
            return true;
        });
        details->click();
        QCOMPARE(shownChartNo, QStringLiteral("K0001"));
    }

    // The date mask counts only together with the privacy policy: row "m" has it switched on
    // without the policy and still shows 2012-01-15, while the last row has both and shows
    // asterisks. The gender is matched without regard to case or surrounding blanks, and an
    // unknown letter is shown as it is. An empty race reads "None", or "*" under the policy.
    void genderAndMasks_data()
    {
        QTest::addColumn<QString>("gender");
        QTest::addColumn<bool>("privacy");
        QTest::addColumn<bool>("maskBirth");
        QTest::addColumn<QString>("genderText");
        QTest::addColumn<QString>("birthText");
        QTest::addColumn<QString>("raceText");
        QTest::newRow("m") << "m" << false << true << "Male / 12Y" << "2012-01-15" << "None";
        QTest::newRow("F with blanks") << " F " << false << false << "Female / 12Y" << "2012-01-15" << "None";
        QTest::newRow("o") << "o" << false << false << "Other / 12Y" << "2012-01-15" << "None";
        QTest::newRow("X unchanged") << "X" << false << false << "X / 12Y" << "2012-01-15" << "None";
        QTest::newRow("privacy without date mask") << "F" << true << false << "* / *Y" << "2012-01-15" << "*";
        QTest::newRow("privacy and date mask") << "F" << true << true << "* / *Y" << "********" << "*";
    }
    void genderAndMasks()
    {
        QFETCH(QString, gender);
        QFETCH(bool, privacy);
        QFETCH(bool, maskBirth);
        QFETCH(QString, genderText);
        QFETCH(QString, birthText);
        QFETCH(QString, raceText);
        // A recording server that answers nothing: without doctors and race no request is needed.
        ktest::CRecordingHttpServer server;
        QVERIFY(server.start());
        CHubFixture hub(server.baseUrl());
        auto* policy = hub.settings()->getSharingSettingData()->getPrivacyPolicy();
        policy->setUsePrivacyPolicySetting(privacy);
        policy->setUseAnonymizeDateOfBirth(maskBirth);
        CPatientInfo patient;
        patient.setChartNo(QStringLiteral("T1"));
        patient.setGender(gender);
        // The age is set apart from the date of birth, and the field shows this value. The
        // expected "12Y" therefore stays right whatever today's date is.
        patient.setAge(12);
        patient.setDateOfBirth(QDate(2012, 1, 15));
        hub.patients()->setPatientInfo(patient);
        CPatientInfoFrame frame;
        frame.updatePatientInfo();
        QCOMPARE(frame.findChild<QLineEdit*>(QStringLiteral("edtPatientInfoGender"))->text(), genderText);
        QCOMPARE(frame.findChild<QLineEdit*>(QStringLiteral("edtPatientInfoBirth"))->text(), birthText);
        QCOMPARE(frame.findChild<QLineEdit*>(QStringLiteral("edtPatientInfoDoctor1"))->text(), QString());
        QCOMPARE(frame.findChild<QLineEdit*>(QStringLiteral("edtPatientInfoRace"))->text(), raceText);
        QVERIFY(server.requests().isEmpty());
    }

    // A name longer than its field shows its start: the field draws what it
    // draws of the name's first words alone.
    void longNameShowsItsStart()
    {
        ktest::CRecordingHttpServer server;
        QVERIFY(server.start());
        CHubFixture hub(server.baseUrl());
        CPatientInfo patient;
        patient.setChartNo(QStringLiteral("T2"));
        patient.setFirstName(QStringLiteral("Maximiliano Alejandro"));
        patient.setLastName(QStringLiteral("Vandenberghe-Oosterhuis de la Croix-Castellano-Vandermeulen"));
        hub.patients()->setPatientInfo(patient);
        CPatientInfoFrame frame;
        frame.show();
        // Before the window is exposed the layout may not have given the field its final width,
        // and the width comparison below depends on it.
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        frame.updatePatientInfo();
        auto* name = frame.findChild<QLineEdit*>(QStringLiteral("edtPatientInfoName"));
        // Guards the test itself: if the name fitted into the field, its start would show in any
        // case and the picture comparison would prove nothing.
        QVERIFY(name->fontMetrics().horizontalAdvance(name->text()) > name->width());
        const QImage shown = name->grab().toImage();
        const QString whole = name->text();
        name->setText(whole.left(12));
        // setText() leaves the cursor at the end, and a line edit scrolls to keep its cursor in
        // view. Position 0 makes sure that the picture compared against shows the start of the
        // text.
        name->setCursorPosition(0);
        const QImage start = name->grab().toImage();
        // Only the left quarter is compared. Further right the shortened text ends while the whole
        // name goes on, so the full pictures would differ even when both start correctly.
        const QRect firstWords(0, 0, name->width() / 4, name->height());
        QCOMPARE(shown.copy(firstWords), start.copy(firstWords));
    }

    // The slider has seven steps, 0 to 6, and step n stands for a scale of 0.4 + 0.2 × n: step 3
    // is 1, step 5 is 1.4. With no stored size the frame starts at step 3, and opening it writes
    // nothing; only a change of the slider does.
    void zoomSteps()
    {
        ktest::CRecordingHttpServer server;
        QVERIFY(server.start());
        CHubFixture hub(server.baseUrl());
        CLocalSettingFileGuard guard;
        CPatientThumbnailFrame frame;
        auto* slider = frame.findChild<QSlider*>(QStringLiteral("sldThumbnailSize"));
        QCOMPARE(slider->value(), 3);
        QCOMPARE(frame.recordsetView()->thumbnailRatio(), 1.0f);
        QVERIFY(storedZoom().isEmpty());

        const QStringList texts = {"0.4", "0.6", "0.8", "1", "1.2", "1.4", "1.6"};
        for (int step = 0; step <= 6; ++step) {
            slider->setValue(step);
            // The stored text is the shortest form, "1" and not "1.0". The next check reads it
            // back through stepOfScale(), which has to find the step although values such as 0.6
            // have no exact float form.
            QCOMPARE(storedZoom(), texts.at(step));
            QCOMPARE(CPatientThumbnailFrame::stepOfScale(texts.at(step).toFloat()), step);
            QCOMPARE(frame.recordsetView()->thumbnailRatio(), CPatientThumbnailFrame::scaleOfStep(step));
        }
        // At the end the larger button moves nothing.
        frame.findChild<QPushButton*>(QStringLiteral("btnThumbnailSizeUp"))->click();
        QCOMPARE(slider->value(), 6);

        // Control and a wheel notch move one step; half a notch nothing; without Control it goes on.
        auto wheel = [&frame](int delta, Qt::KeyboardModifiers modifiers) {
            QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                              Qt::NoScrollPhase, false);
            // sendEvent() delivers at once, so the accepted flag can be read straight afterwards.
            // It tells whether the frame used the event; a wheel event left unaccepted is meant
            // for the parent. The delta counts eighths of a degree, 120 for one notch of a usual
            // wheel.
            QCoreApplication::sendEvent(&frame, &event);
            return event.isAccepted();
        };
        QVERIFY(wheel(-120, Qt::ControlModifier));
        QCOMPARE(slider->value(), 5);
        // Half a notch moves nothing but is still accepted: with Control held the event belongs to
        // the zoom and must not scroll something behind it.
        QVERIFY(wheel(-60, Qt::ControlModifier));
        QCOMPARE(slider->value(), 5);
        QVERIFY(!wheel(-120, Qt::NoModifier));
        QCOMPARE(slider->value(), 5);
        QCOMPARE(storedZoom(), QStringLiteral("1.4"));

        // A new frame starts at the stored step.
        CPatientThumbnailFrame again;
        // The file holds "1.4" from the wheel step above, which is step 5. Getting 5 and not the
        // default 3 shows that the new frame read the stored size.
        QCOMPARE(again.findChild<QSlider*>(QStringLiteral("sldThumbnailSize"))->value(), 5);
    }

    void recordsetAndTimelineViews()
    {
        CHubFixture hub(m_standin.baseUrl(), m_token);
        selectDemoPatient(hub);
        CLocalSettingFileGuard guard; // switching views stores the size
        CPatientThumbnailFrame frame;
        connectHub(hub.recordsets(), &frame);
        frame.resize(1000, 800);
        frame.show();
        // Set up before the first fill. The count of exactly 1 after the later click on the
        // timeline button therefore also shows that filling the recordset view does not announce a
        // change of view.
        QSignalSpy views(&frame, &CPatientThumbnailFrame::signalThumbnailViewChanged);
        frame.updateRecordsets();

        CThumbSet* set = frame.recordsetView()->thumbSet();
        // Panes follow the hub's recordset order (newest visit first).
        QCOMPARE(paneTitles(set), (QStringList {"Progress : 2024-08-20 (Class I/34Y 4M) - Progress check",
                                                "Initial : 2024-02-01 (Class I/33Y 9M) - First visit"}));
        // The newest visit stands first, so the first visit is pane 1 and the later one pane 0.
        // Within a pane the thumbnail widgets have fixed numbers whether or not they are filled:
        // in the checks below 0 holds the images, 1 the captured images and 3 the VTO/STO entries.
        CThumbPane* first = set->getPane(1);
        QCOMPARE(itemTexts(first->getThumbnailWidget(0)), (QStringList {"Cephalo_Lateral", "Photo_Lateral"}));
        QCOMPARE(itemTexts(first->getThumbnailWidget(3)), (QStringList {"VTO/STO_Plan A"}));
        CThumbPane* second = set->getPane(0);
        QCOMPARE(itemTexts(second->getThumbnailWidget(0)), (QStringList {"Photo_PA", "Model3D_Upper", "Model3D_Lower"}));
        QCOMPARE(itemTexts(second->getThumbnailWidget(1)), (QStringList {"Captured"}));
        // Only groups with content show: the first visit has no captured image and the second no
        // simulation, so each pane gives two titles.
        QCOMPARE(groupTitles(first), (QStringList {"Images", "User Generated"}));
        QCOMPARE(groupTitles(second), (QStringList {"Images", "Captured"}));

        // Menus: an image alone, the captured image, the simulation entry.
        auto itemOf = [](CThumbnailWidget* w, int row) { return w->listWidget()->item(row); };
        QListWidgetItem* ceph = itemOf(first->getThumbnailWidget(0), 0);
        ceph->setSelected(true);
        // The menu is built without being opened, so its entries can be read with no event loop in
        // between. The caller owns it, hence the unique_ptr.
        std::unique_ptr<QMenu> menu(frame.recordsetView()->createThumbnailContextMenu(ceph, false));
        QCOMPARE(menuTexts(menu.get()), (QStringList {"Edit Image", "Copy to Clipboard", "Remove from Recordset",
                                                     "Export Image", "Send E-mail", "File Information"}));
        QVERIFY(menu->actions().at(0)->isEnabled());
        QVERIFY(menu->actions().at(2)->isEnabled());
        QVERIFY(menu->actions().at(3)->isEnabled());  // Export Image
        QVERIFY(menu->actions().at(4)->isEnabled());  // Send E-mail
        QVERIFY(menu->actions().at(5)->isEnabled());  // File Information
        // Clears the cephalogram from the selection, so that the next menu is asked for with the
        // captured image as the only one selected. That menu offers to delete the captured image
        // where the other offers removal from the recordset.
        set->clearSelection();
        QListWidgetItem* captured = itemOf(second->getThumbnailWidget(1), 0);
        captured->setSelected(true);
        menu.reset(frame.recordsetView()->createThumbnailContextMenu(captured, false));
        QCOMPARE(menuTexts(menu.get()), (QStringList {"Edit Image", "Copy to Clipboard", "Export Image", "Send E-mail",
                                                     "File Information", "Delete Captured Image"}));
        // A simulation item pressed into a multiple selection stands alone.
        QListWidgetItem* plan = itemOf(first->getThumbnailWidget(3), 0);
        ceph->setSelected(true);
        plan->setSelected(true);
        // The slot is called directly in place of a mouse press. Of the two selected items only
        // one may remain afterwards, and the menu for the simulation then has the delete entry
        // alone.
        frame.recordsetView()->slotThumbWidgetItemPressed(plan);
        QCOMPARE(set->selectedItems().size(), 1);
        menu.reset(frame.recordsetView()->createThumbnailContextMenu(plan, false));
        QCOMPARE(menuTexts(menu.get()), (QStringList {"Delete VTO/STO Data"}));

        // Control with the wheel over a list that can scroll zooms and leaves the list where it was.
        {
            frame.resize(1000, 300);
            QScrollBar* bar = nullptr;
            // The lambda is called on the spot and again at every try, until the layout has
            // adapted to the low window and some visible area has a range to scroll. A single look
            // right after resize() could come before that.
            QTRY_VERIFY([&] {
                for (QAbstractScrollArea* area : frame.findChildren<QAbstractScrollArea*>()) {
                    if (area->isVisible() && area->verticalScrollBar()->maximum() > 0)
                        bar = area->verticalScrollBar();
                }
                return bar != nullptr;
            }());
            // Qt puts a scroll bar into a small container widget whose parent is the scroll area,
            // so the area is two levels up.
            auto* area = qobject_cast<QAbstractScrollArea*>(bar->parentWidget()->parentWidget());
            QVERIFY(area);
            auto* slider = frame.findChild<QSlider*>(QStringLiteral("sldThumbnailSize"));
            slider->setValue(3);
            const int scrolled = bar->value();
            QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::ControlModifier, Qt::NoScrollPhase, false);
            // Sent to the viewport, where a real wheel event over the list would arrive. Unhandled
            // by the zoom, a notch downwards would scroll a list standing at its top, so an
            // unchanged bar value together with step 2 shows that the event went to the zoom
            // alone.
            QCoreApplication::sendEvent(area->viewport(), &event);
            QCOMPARE(slider->value(), 2);
            QCOMPARE(bar->value(), scrolled);
            slider->setValue(3);
            frame.resize(1000, 800);
        }

        // A double click hands the image on with its recordset.
        QSignalSpy opened(&frame, &CPatientThumbnailFrame::signalOpenViewerTabImage);
        frame.recordsetView()->slotThumbWidgetItemDoubleClicked(ceph);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.at(0).at(0).value<SRecordsetKey>(), SRecordsetKey(QDate(2024, 2, 1), 1));
        const auto image = opened.at(0).at(1).value<CRecordsetImage>();
        QCOMPARE(image.getFileName(), QStringLiteral("20240201_0001.dcm"));
        // No photo is registered on the demo cephalogram.
        QCOMPARE(image.getRegisteredFileName(), QString());
        QVERIFY(!image.isTraced());

        // A notification about another patient is ignored with its line.
        CLogCapture log({QStringLiteral("Patient")});
        // Sent straight from the frame's signal with a chart number other than the current K0001.
        // The log capture has to be in place before, as it is what shows that the frame noticed
        // and dropped the report.
        emit frame.signalRecordsetImageListUpdated(QStringLiteral("K0002"), SRecordsetKey(QDate(2024, 3, 5), 1));
        QVERIFY(log.contains(QStringLiteral("Invalid chartNo of ImageListUpdated signal")));

        // The timeline: the appointment on top, then the days newest first.
        frame.findChild<QRadioButton*>(QStringLiteral("radioTimelineView"))->click();
        QCOMPARE(views.count(), 1);
        QCOMPARE(views.at(0).at(0).toInt(), 1);
        CThumbSet* days = frame.timelineView()->thumbSet();
        // The timeline is filled after the click returns. It is ready to be read once it is no
        // longer hidden and its updates are switched on again; before that the panes may be
        // incomplete.
        QTRY_VERIFY(!days->isHidden() && days->updatesEnabled());
        const QStringList titles = paneTitles(days);
        QCOMPARE(titles.size(), 3);
        // Only the ending is checked, leaving the date of the appointment open. The two visit days
        // after it are compared in full.
        QVERIFY2(titles.at(0).endsWith(QStringLiteral(" (Scheduled)")), qPrintable(titles.join('|')));
        QCOMPARE(titles.mid(1), (QStringList {"2024-08-20", "2024-02-01"}));
        QCOMPARE(itemTexts(days->getPane(2)->getThumbnailWidget(3)), (QStringList {"VTO/STO_Plan A"}));
    }

    // A patient's thumbnails show the loading placeholder while they decode
    // on the pictures' worker, the tab taking input meanwhile, and fill in as
    // each ends; panes cleared for another patient meanwhile drop them.
    void thumbnailsFillInTheBackground()
    {
        CHubFixture hub(m_standin.baseUrl(), m_token);
        selectDemoPatient(hub);
        const QString cephalogram = QStringLiteral("20240201_0001.dcm");
        // This is the name under which the program keeps the thumbnail of this image and visit. A
        // file placed there beforehand is what the frame decodes, so the test decides how long
        // that takes.
        const QString slow = getImagesFolder() + QLatin1Char('/')
            + CThumbnailManager::getThumbnailFileName(cephalogram, SRecordsetKey(QDate(2024, 2, 1), 1));
        QVERIFY(QDir().mkpath(getImagesFolder()));
        {
            QFile file(slow);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Noise of 4096 by 4096 pixels compresses badly and decodes slowly, which leaves time
            // to see the placeholder. The enclosing block closes the file, so its content is
            // written out before the frame reads it.
            QVERIFY(file.write(ktest::noiseJpeg(4096)) > 0);
        }
        // The destructor deletes the large file even when a failed check leaves the test early.
        // Being declared before the frame, it runs after the frame has gone.
        struct SRemove { QString path; ~SRemove() { QFile::remove(path); } } remove {slow};
        CLocalSettingFileGuard guard;
        CPatientThumbnailFrame frame;
        connectHub(hub.recordsets(), &frame);
        frame.resize(1000, 800);
        frame.show();
        frame.updateRecordsets();

        CThumbSet* set = frame.recordsetView()->thumbSet();
        // Looks the item up afresh on each call and gives null when its pane is not there.
        // updateRecordsets() fills the lists again, so an item pointer taken before it must not be
        // used afterwards.
        auto cephItem = [set]() {
            CThumbPane* pane = set->getPane(1);
            CThumbnailWidget* widget = pane ? pane->getThumbnailWidget(0) : nullptr;
            return widget ? dynamic_cast<CThumbnailListWidgetItem*>(widget->listWidget()->item(0)) : nullptr;
        };
        CThumbnailListWidgetItem* ceph = cephItem();
        QVERIFY(ceph);
        QCOMPARE(ceph->itemData().urlText(0), cephalogram);
        QVERIFY(isThumbnailPlaceholder(ceph->itemData().image));

        // A key posted now is handled while the thumbnail still decodes.
        ktest::CFirstKeyWatch<bool> keys;
        // Evaluated at the moment the key arrives and kept in keys.then. Asking after the wait
        // instead would say nothing about the state when the key was handled.
        keys.atPress = [&]() { return isThumbnailPlaceholder(ceph->itemData().image); };
        frame.installEventFilter(&keys);
        // Posted, not sent: the key waits in the queue until the event loop is free. If decoding
        // blocked the window's thread, the key would come only after the picture was ready, and
        // keys.then would be false.
        QCoreApplication::postEvent(&frame, new QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier));
        QTRY_VERIFY(keys.pressed);
        QVERIFY(keys.then);
        // The size of the file written above, so the picture shown is really that file and neither
        // the placeholder nor a thumbnail made elsewhere.
        QTRY_COMPARE_WITH_TIMEOUT(ceph->itemData().image.size(), QSize(4096, 4096), 30000);

        // Filled again, then cleared as for another patient while it decodes.
        frame.updateRecordsets();
        ceph = cephItem();
        QVERIFY(ceph && isThumbnailPlaceholder(ceph->itemData().image));
        CLogCapture log({QStringLiteral("Patient")});
        // Called with no event loop in between, so the refilled thumbnail is still being decoded.
        // Its result then finds its list left, and the log line is the visible proof that it was
        // dropped and not put into a widget of another patient.
        frame.resetPatientInfo();
        QTRY_VERIFY_WITH_TIMEOUT(
            log.contains(QStringLiteral("The thumbnail of %1 came after its list was left").arg(cephalogram)), 30000);
    }

    // Remove from Recordset refused by the server: the image, its tracing tag,
    // its thumbnail and the visit's simulation entries stay on the server, and
    // the user sees the server's code.
    void refusedRemovalKeepsEverything_data()
    {
        // Each row brings something that could be lost along with the image: the first a tracing
        // tag file, the second a simulation of the same visit. The test checks that it is there
        // before trying the removal.
        QTest::addColumn<QString>("chartNo");
        QTest::addColumn<QDate>("visit");
        QTest::addColumn<QString>("modality");
        QTest::newRow("traced cephalogram") << "K0002" << QDate(2025, 9, 16) << "Cephalo_Lateral";
        QTest::newRow("lateral photo with a simulation") << "K0001" << QDate(2024, 2, 1) << "Photo_Lateral";
    }
    void refusedRemovalKeepsEverything()
    {
        QFETCH(QString, chartNo);
        QFETCH(QDate, visit);
        QFETCH(QString, modality);
        // The chart number is part of the folder name, so the two rows do not share server data or
        // a request log.
        const QString root = ktest::environment().root() + QStringLiteral("/refusing-") + chartNo;
        const QString requestLog = root + QStringLiteral("-requests.jsonl");
        ktest::CImagingServerStandin standin;
        QVERIFY2(standin.start(root, {QStringLiteral("--request-log"), requestLog, QStringLiteral("--refuse-request"),
                                      QStringLiteral("DELETE"), QStringLiteral("/api/v1/zezedor/recordsetimages"),
                                      QStringLiteral("1")}),
                 qPrintable(standin.errorText()));
        const SRecordsetKey key(visit, 1);
        CHubFixture hub(standin.baseUrl(), standin.requestClientToken());
        // The server's image list and simulation entries of the visit, read afresh.
        auto stored = [&]() {
            CRecordsetData data(&hub.client());
            data.setChartNo(chartNo);
            data.loadRecordsetsFromServer();
            data.loadRecordsetImagesFromServer(key);
            data.loadRecordsetVTOSTODataListFromServer(key);
            QStringList names;
            for (const CRecordsetImage& image : data.getRecordsetImages(key))
                names << image.getModality() + QLatin1Char('=') + image.getFileName();
            for (const CRecordsetVTOSTO& entry : data.getRecordsetVTOSTODataList(key))
                names << QStringLiteral("VTO/STO=") + entry.getName();
            names.sort();
            return names;
        };
        QCOMPARE(hub.patients()->loadPatientFromServer(chartNo), 0);
        hub.recordsets()->setChartNo(chartNo);
        QCOMPARE(hub.recordsets()->loadRecordsetsFromServer(), 0);
        CLocalSettingFileGuard guard;
        CPatientThumbnailFrame frame;
        connectHub(hub.recordsets(), &frame);
        frame.resize(1000, 800);
        frame.show();
        frame.updateRecordsets();
        CThumbSet* set = frame.recordsetView()->thumbSet();
        CThumbPane* pane = nullptr;
        // The pane is searched by the visit's date in its title, because its index depends on how
        // many recordsets the patient has.
        for (int i = 0; i < set->paneCount(); ++i) {
            if (set->getPane(i)->getName().contains(visit.toString(Qt::ISODate)))
                pane = set->getPane(i);
        }
        QVERIFY(pane);
        QListWidget* images = pane->getThumbnailWidget(0)->listWidget();
        const int row = itemTexts(pane->getThumbnailWidget(0)).indexOf(modality);
        QVERIFY(row >= 0);
        const QStringList before = stored();
        const QStringList files = storedFiles(root + QStringLiteral("/files"));
        // Makes sure that the server holds what the row is about, a tag file with "_rs20250916" in
        // its name or a VTO/STO entry. Without it the final comparison would pass for something
        // that never existed.
        if (modality == QLatin1String("Cephalo_Lateral"))
            QVERIFY(!files.filter(QStringLiteral("OTG/")).filter(QStringLiteral("_rs") + visit.toString(QStringLiteral("yyyyMMdd"))).isEmpty());
        else
            QVERIFY(!before.filter(QStringLiteral("VTO/STO=")).isEmpty());
        // Taken after the readings above, which send requests too. Only entries beyond this count
        // belong to the removal.
        const int requests = ktest::readJsonLines(requestLog).size();

        QListWidgetItem* item = images->item(row);
        item->setSelected(true);
        std::unique_ptr<QMenu> menu(frame.recordsetView()->createThumbnailContextMenu(item, false));
        QAction* remove = nullptr;
        for (QAction* action : menu->actions())
            remove = action->text() == QLatin1String("Remove from Recordset") ? action : remove;
        QVERIFY(remove);
        CModalDriver driver;
        // Both messages are expected before the trigger, because each box holds up trigger() until
        // it is closed: first the question, then the report of the refusal.
        driver.expectMessage(); // "Are you sure …": OK
        driver.expectMessage();
        remove->trigger();
        QTRY_VERIFY(!driver.pending());
        // The second message ends with a line of its own for the server's code. value(1) gives an
        // empty text if no second message came, so the comparison fails instead of reading past
        // the end.
        QCOMPARE(driver.messageTexts().value(1).section(QLatin1Char('\n'), -1), QStringLiteral("(error code: 9001)"));

        QStringList sent;
        // Reads are left out and each path is cut after its fourth name:
        // "/api/v1/zezedor/recordsetimages/…" has an empty part before the first slash, so parts 0
        // to 4 keep "/api/v1/zezedor/recordsetimages".
        for (const QJsonObject& r : ktest::readJsonLines(requestLog).mid(requests)) {
            if (r.value(QStringLiteral("method")).toString() != QLatin1String("GET"))
                sent << r.value(QStringLiteral("method")).toString() + QLatin1Char(' ')
                            + r.value(QStringLiteral("path")).toString().section(QLatin1Char('/'), 0, 4);
        }
        // One DELETE and nothing more: after the refusal no further request may go out to remove
        // the tag, the thumbnail or the simulation entries.
        QCOMPARE(sent, QStringList {QStringLiteral("DELETE /api/v1/zezedor/recordsetimages")});
        QCOMPARE(storedFiles(root + QStringLiteral("/files")), files);
        QCOMPARE(stored(), before);
    }

    // datePane() makes a pane for a day and puts it at its place by date, however the calls are
    // ordered. Here the days come mixed and must stand newest first, with today marked.
    void dayPanesStandByDate()
    {
        ktest::CRecordingHttpServer server;
        QVERIFY(server.start());
        CHubFixture hub(server.baseUrl());
        // The date format follows the locale: day, month, year in German.
        const QByteArray before = qgetenv("LC_ALL");
        qputenv("LC_ALL", "de_DE.UTF-8");
        CPatientThumbnailTimeline view(nullptr);
        // The days are chosen so that sorting by title would show up: as texts "31.01.2024" comes
        // after "24.12.2023" and that after "01.02.2024", while by date 1 February is the newest
        // of the three.
        view.datePane(QDate(2024, 1, 31));
        view.datePane(QDate(2024, 2, 1));
        view.datePane(QDate(2023, 12, 24));
        view.datePane(currentDate());
        QCOMPARE(paneTitles(view.thumbSet()),
                 (QStringList {dateToString(currentDate(), QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" (Today)"),
                               "01.02.2024", "31.01.2024", "24.12.2023"}));
        // The environment belongs to the whole process, so the locale is put back for the tests
        // that follow.
        qputenv("LC_ALL", before);
    }

    // The patient's recordsets, charts or attending doctors answered with an
    // empty body, {} or wrong types: the list's place says it could not be
    // read, the others show as read, and nothing is written; the recordset
    // commands read the list again and, still unread, open nothing.
    // Add Recordset → OK, the answer and the check lost, the dialog closed:
    // the recordset is shown where it would be as "may have been stored —
    // being checked"; its "Check again" finds it on the server and lists it.
    // Add Patient → OK, the answer and the check lost, the program started
    // again: the patient list shows the patient as "may have been stored —
    // being checked"; its "Check again" finds it, and the server holds one.
    void unsettledPatientShownWithCheckAgain()
    {
        const QString root = ktest::environment().root() + QStringLiteral("/unsettled-patient");
        ktest::CImagingServerStandin standin;
        // The server carries out the create but its reply is dropped, and so is the reply to the
        // read that would have checked it. The client is left not knowing whether the patient
        // exists.
        QVERIFY2(standin.start(root, {QStringLiteral("--drop-reply"), QStringLiteral("POST"),
                                      QStringLiteral("/api/v1/x9ds/patientsr2"), QStringLiteral("1"),
                                      QStringLiteral("--drop-reply"), QStringLiteral("GET"),
                                      QStringLiteral("/api/v1/x9ds/patientsbychartnor2/chartno/K0977"), QStringLiteral("2")}),
                 qPrintable(standin.errorText()));
        QTemporaryDir kept;
        const QString file = kept.filePath(QStringLiteral("unsettled.json"));
        kpquellarclient::CCreateBase::keepUnsettledIn(file);
        // Ends the keeping of unsettled entries on every way out of the test, so later tests do
        // not see or write this list. Declared after the temporary folder, it runs before that
        // folder is deleted.
        const auto forget = qScopeGuard([] { kpquellarclient::CCreateBase::keepUnsettledIn(QString()); });
        CHubFixture hub(standin.baseUrl(), standin.requestClientToken());
        kalvora::CPatientInfo info;
        info.setChartNo(QStringLiteral("K0977"));
        info.setFirstName(QStringLiteral("Ada"));
        info.setLastName(QStringLiteral("Unsettled"));
        info.setDateOfBirth(QDate(2012, 5, 6));
        int outcome = -1;
        QVERIFY(hub.patients()->addPatientToServer(info, kpquellarclient::CCreateBase::newAttemptId(), &outcome) != 0);
        // The call reports a failure, but the outcome says "unchecked" and not "refused": the
        // patient may well be stored, so sending the same data as a new attempt could make a
        // second one.
        QCOMPARE(outcome, int(kpquellarclient::CCreateBase::eUnchecked));
        // Leaving the file and taking it up again acts as the restart of the program: what the
        // list shows below has to come from the file.
        kpquellarclient::CCreateBase::keepUnsettledIn(QString());
        kpquellarclient::CCreateBase::keepUnsettledIn(file);

        CLocalSettingFileGuard guard;
        CControlitemPatientList list;
        list.show();
        // Filled with no patients at all, so the strip has to appear on its own account and not as
        // part of a search result.
        list.fillPatientList(PatientList());
        auto* strip = list.findChild<QWidget*>(QStringLiteral("wdgUnsettledPatients"));
        QVERIFY(strip && strip->isVisible());
        QStringList rows; // rows taken away go later
        for (const QLabel* label : list.findChildren<QLabel*>(QStringLiteral("lblUnsettledPatient")))
            if (label->isVisible())
                rows << label->text();
        QCOMPARE(rows, QStringList {QStringLiteral("The patient with chart number K0977 may have been stored \u2014 being checked.")});

        CModalDriver driver;
        driver.expectMessage();
        QPushButton* check = nullptr;
        // As with the labels, rows already taken away may still exist as hidden children, so only
        // a visible button is taken.
        for (QPushButton* button : list.findChildren<QPushButton*>(QStringLiteral("btnCheckUnsettledPatient")))
            check = button->isVisible() ? button : check;
        QVERIFY(check);
        QTest::mouseClick(check, Qt::LeftButton);
        QTRY_VERIFY(!driver.pending());
        QCOMPARE(driver.messageTexts().size(), 1);
        QVERIFY2(driver.messageTexts().first().contains(QLatin1String("is stored")),
                 qPrintable(driver.messageTexts().first()));
        QTRY_VERIFY(!strip->isVisible());
        // A separate object reads the patient from the server, so the check does not rest on what
        // the hub or the patient list holds.
        kalvora::CPatientData stored(kalvora::CCommonstore::getInstance().getHttpClient());
        QCOMPARE(stored.loadPatientFromServer(QStringLiteral("K0977")), 0);
        QCOMPARE(stored.getPatientInfo().getLastName(), QStringLiteral("Unsettled"));
    }

    // An image of one visit placed in another's recordset, the row's answer
    // and the check lost: the recordset view shows it as "may have been
    // stored — being checked"; its "Check again" finds the row, and the
    // server holds it once.
    void unsettledRecordsetImageShownWithCheckAgain()
    {
        const QString root = ktest::environment().root() + QStringLiteral("/unsettled-image");
        ktest::CImagingServerStandin standin;
        // First started without lost replies, so the patient, the recordsets and both image lists
        // can be read normally.
        QVERIFY2(standin.start(root), qPrintable(standin.errorText()));
        QTemporaryDir kept;
        kpquellarclient::CCreateBase::keepUnsettledIn(kept.filePath(QStringLiteral("unsettled.json")));
        const auto forget = qScopeGuard([] { kpquellarclient::CCreateBase::keepUnsettledIn(QString()); });
        CHubFixture hub(standin.baseUrl(), standin.requestClientToken());
        QCOMPARE(hub.patients()->loadPatientFromServer(QStringLiteral("K0001")), 0);
        hub.recordsets()->setChartNo(QStringLiteral("K0001"));
        QCOMPARE(hub.recordsets()->loadRecordsetsFromServer(), 0);
        SRecordsetKey first;
        SRecordsetKey later;
        for (const CRecordset& recordset : hub.recordsets()->getRecordsets()) {
            if (recordset.getCreatedDate() == QDate(2024, 2, 1))
                first = recordset.getRecordsetKey();
            else if (recordset.getCreatedDate() == QDate(2024, 8, 20))
                later = recordset.getRecordsetKey();
        }
        // Both visits have to be found before going on; a key left at its default would send the
        // later calls to no recordset.
        QVERIFY(first.isValid() && later.isValid());
        QCOMPARE(hub.recordsets()->loadRecordsetImagesFromServer(first), 0);
        QCOMPARE(hub.recordsets()->loadRecordsetImagesFromServer(later), 0);
        QVERIFY(!hub.recordsets()->getRecordsetImages(first).isEmpty());
        CRecordsetImage image = hub.recordsets()->getRecordsetImages(first).first();
        const QString name = image.getFileName();

        // The row's create and its check lost (the snapshot is the first read of the list).
        standin.stop();
        // Started again on the same folder, so the data stays while the counting of replies begins
        // anew. The reads made above therefore do not use up the count, and the second read of the
        // list is the check after the create.
        QVERIFY2(standin.start(root, {QStringLiteral("--drop-reply"), QStringLiteral("POST"),
                                      QStringLiteral("/api/v1/zezedor/recordsetimages"), QStringLiteral("1"),
                                      QStringLiteral("--drop-reply"), QStringLiteral("GET"),
                                      QStringLiteral("/api/v1/zezedor/recordsetimages/chartno/"), QStringLiteral("2")}),
                 qPrintable(standin.errorText()));
        // The restarted server may listen at another address and hands out its own token, so the
        // hub's client is given both before the next request.
        hub.client().setBaseUrl(standin.baseUrl());
        hub.client().setBearerToken(standin.requestClientToken());
        // Non-zero because the create was not confirmed. The row is nevertheless on the server,
        // which the end of the test shows.
        QVERIFY(image.addToRecordset(later) != 0);

        CLocalSettingFileGuard guard;
        CPatientThumbnailFrame frame;
        connectHub(hub.recordsets(), &frame);
        frame.resize(1000, 800);
        frame.show();
        frame.updateRecordsets();
        auto* strip = frame.findChild<QWidget*>(QStringLiteral("wdgUnsettledRecordsetImages"));
        QVERIFY(strip && strip->isVisible());
        QStringList rows;
        for (const QLabel* label : frame.findChildren<QLabel*>(QStringLiteral("lblUnsettledRecordsetImage")))
            if (label->isVisible())
                rows << label->text();
        QCOMPARE(rows, QStringList {QStringLiteral("The image \"%1\" in the recordset of 2024-08-20 may have been "
                                                   "stored \u2014 being checked.")
                                        .arg(name)});

        CModalDriver driver;
        driver.expectMessage();
        QPushButton* check = nullptr;
        for (QPushButton* button : frame.findChildren<QPushButton*>(QStringLiteral("btnCheckUnsettledRecordsetImage")))
            check = button->isVisible() ? button : check;
        QVERIFY(check);
        QTest::mouseClick(check, Qt::LeftButton);
        QTRY_VERIFY(!driver.pending());
        QCOMPARE(driver.messageTexts().size(), 1);
        QVERIFY2(driver.messageTexts().first().contains(QLatin1String("is stored")),
                 qPrintable(driver.messageTexts().first()));
        QTRY_VERIFY(!strip->isVisible());
        kalvora::CRecordsetData reader(&hub.client());
        reader.setChartNo(QStringLiteral("K0001"));
        QCOMPARE(reader.loadRecordsetImagesFromServer(later), 0);
        // Counts matches instead of looking for one: 0 would mean that the image was never stored,
        // 2 that "Check again" had sent it a second time.
        int placed = 0;
        for (const CRecordsetImage& one : reader.getRecordsetImages(later))
            placed += one.getFileName().compare(name, Qt::CaseInsensitive) == 0 ? 1 : 0;
        QCOMPARE(placed, 1);
    }

    // The same course for a recordset: create, lose the reply and the check, show the entry, then
    // settle it with "Check again". Here the frame's recordset list has to take in the found
    // recordset as well, so both the strip and the hub's list are checked.
    void unsettledRecordsetShownWithCheckAgain()
    {
        const QString root = ktest::environment().root() + QStringLiteral("/unsettled-recordset");
        ktest::CImagingServerStandin standin;
        // The lost read is the third one here, as the server is not restarted: the first is the
        // load of the recordsets below, the second the snapshot before the create and the third
        // the check.
        QVERIFY2(standin.start(root, {QStringLiteral("--drop-reply"), QStringLiteral("POST"),
                                      QStringLiteral("/api/v1/zezedor/recordsets"), QStringLiteral("1"),
                                      QStringLiteral("--drop-reply"), QStringLiteral("GET"),
                                      QStringLiteral("/api/v1/zezedor/recordsets/chartno/"), QStringLiteral("3")}),
                 qPrintable(standin.errorText()));
        QTemporaryDir kept;
        kpquellarclient::CCreateBase::keepUnsettledIn(kept.filePath(QStringLiteral("unsettled.json")));
        const auto forget = qScopeGuard([] { kpquellarclient::CCreateBase::keepUnsettledIn(QString()); });
        CHubFixture hub(standin.baseUrl(), standin.requestClientToken());
        QCOMPARE(hub.patients()->loadPatientFromServer(QStringLiteral("K0001")), 0);
        hub.recordsets()->setChartNo(QStringLiteral("K0001"));
        QCOMPARE(hub.recordsets()->loadRecordsetsFromServer(), 0);
        const int before = hub.recordsets()->getRecordsets().size();
        int outcome = -1;
        // The description "L3REOPEN" serves as a mark by which this recordset can be counted at
        // the end, independent of the demo clinic's own recordsets.
        QVERIFY(hub.recordsets()->addRecordsetToServer(
                    CRecordset(QStringLiteral("Progress"), SRecordsetKey(QDate(2027, 1, 2), 1), 40,
                               QStringLiteral("Class I"), QStringLiteral("L3REOPEN")),
                    &outcome, kpquellarclient::CCreateBase::newAttemptId())
                != 0);
        QCOMPARE(outcome, int(kpquellarclient::CCreateBase::eUnchecked));

        CLocalSettingFileGuard guard;
        CPatientThumbnailFrame frame;
        connectHub(hub.recordsets(), &frame);
        frame.resize(1000, 800);
        frame.show();
        frame.updateRecordsets();
        auto* strip = frame.findChild<QWidget*>(QStringLiteral("wdgUnsettledRecordsets"));
        QVERIFY(strip && strip->isVisible());
        QCOMPARE(frame.findChildren<QLabel*>(QStringLiteral("lblUnsettledRecordset")).size(), 1);
        QCOMPARE(frame.findChild<QLabel*>(QStringLiteral("lblUnsettledRecordset"))->text(),
                 QStringLiteral("The recordset \"Progress, 2027-01-02\" may have been stored \u2014 being checked."));

        CModalDriver driver;
        driver.expectMessage();
        QTest::mouseClick(frame.findChild<QPushButton*>(QStringLiteral("btnCheckUnsettledRecordset")), Qt::LeftButton);
        QTRY_VERIFY(!driver.pending());
        QCOMPARE(driver.messageTexts().size(), 1);
        QVERIFY2(driver.messageTexts().first().contains(QLatin1String("is stored")),
                 qPrintable(driver.messageTexts().first()));
        QTRY_VERIFY(!strip->isVisible());
        // The hub was not loaded again by the test, so the additional recordset got into its list
        // through "Check again". The count by description then shows that it is listed once.
        QCOMPARE(hub.recordsets()->getRecordsets().size(), before + 1);
        int listed = 0;
        for (const CRecordset& recordset : hub.recordsets()->getRecordsets())
            listed += recordset.getDescription() == QLatin1String("L3REOPEN") ? 1 : 0;
        QCOMPARE(listed, 1);
    }

    // Three lists times three kinds of unusable answer give nine rows, named for example "charts
    // empty-body".
    void unreadableListsAreTold_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("kind");
        for (const char* list : {"recordsets", "charts", "doctors"}) {
            for (const char* kind : {"empty-body", "empty-object", "wrong-types"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(list), QLatin1String(kind))))
                    << QString::fromLatin1(list) << QString::fromLatin1(kind);
        }
    }
    void unreadableListsAreTold()
    {
        QFETCH(QString, list);
        QFETCH(QString, kind);
        // Each row spoils the answer for one list only. The other two are read normally, so every
        // check below runs in both directions: the words show for the spoilt list and do not show
        // for the others.
        const QHash<QString, QString> paths = {
            {QStringLiteral("recordsets"), QStringLiteral("zezedor/recordsets/chartno/K0001$")},
            {QStringLiteral("charts"), QStringLiteral("zezedor/patientcharts/chartno/K0001$")},
            {QStringLiteral("doctors"), QStringLiteral("x9ds/attendingdoctorsforchartno/chartno/K0001$")}};
        const QString root = ktest::environment().root() + QStringLiteral("/unread-") + list + QLatin1Char('-') + kind;
        const QString requestLog = root + QStringLiteral("-requests.jsonl");
        ktest::CImagingServerStandin standin;
        QVERIFY2(standin.start(root, {QStringLiteral("--request-log"), requestLog, QStringLiteral("--hostile-reply"), kind,
                                      QStringLiteral("GET"), paths.value(list)}),
                 qPrintable(standin.errorText()));
        CHubFixture hub(standin.baseUrl(), standin.requestClientToken());
        QCOMPARE(hub.patients()->loadPatientFromServer(QStringLiteral("K0001")), 0);
        hub.recordsets()->setChartNo(QStringLiteral("K0001"));
        const bool recordsetsUnread = list == QLatin1String("recordsets");
        QCOMPARE(hub.recordsets()->loadRecordsetsFromServer() != 0, recordsetsUnread);
        CLocalSettingFileGuard guard;

        // Recordsets: the words in the views' place, not the guide to a first recordset.
        CPatientThumbnailFrame thumbnails;
        connectHub(hub.recordsets(), &thumbnails);
        thumbnails.resize(1000, 800);
        thumbnails.show();
        thumbnails.updateRecordsets();
        QCOMPARE(showsWords(&thumbnails, QStringLiteral("The recordsets could not be read from the server.")),
                 recordsetsUnread);
        // Hidden in all rows: where the recordsets were read the patient has some, and where they
        // were not, an invitation to create the first one would be wrong.
        for (const CPatientRecordsetGuide* guide : thumbnails.findChildren<CPatientRecordsetGuide*>())
            QVERIFY(!guide->isVisibleTo(&thumbnails));
        QCOMPARE(thumbnails.recordsetView()->isVisibleTo(&thumbnails), !recordsetsUnread);
        if (recordsetsUnread) {
            // Has to exist before the click, which may open a window and wait for it. An empty
            // others afterwards shows that the import stopped at the message and opened no dialog.
            CModalCloser closer;
            thumbnails.setImportEnabled(true); // as while a patient is current
            thumbnails.findChild<QPushButton*>(QStringLiteral("btnPatientImageImport"))->click();
            QCOMPARE(closer.texts, QStringList {QStringLiteral("The recordsets could not be read from the server.")});
            QCOMPARE(closer.others, QStringList());
            QVERIFY(hub.recordsets()->isRecordsetListUnreadable());
        }

        // Charts: the words in the table's place, and no editor to start a new chart from.
        CPatientChartListFrame charts;
        const bool chartsUnread = list == QLatin1String("charts");
        QCOMPARE(showsWords(&charts, QStringLiteral("The charts could not be read from the server.")), chartsUnread);
        QCOMPARE(charts.findChild<QTableWidget*>(QStringLiteral("tbwPatientChartList"))->isVisibleTo(&charts), !chartsUnread);
        QCOMPARE(charts.findChild<QPushButton*>(QStringLiteral("btnOpenPatientChart"))->isEnabled(), !chartsUnread);
        if (chartsUnread) {
            CModalCloser closer;
            // Called directly, because the button is disabled in this case and a click would do
            // nothing. The slot has to hold back by itself as well.
            charts.slotOpenPatientChart();
            QCOMPARE(closer.others, QStringList());
        }

        // Attending doctors: the details say so, with the doctors read with the patient, unchangeable.
        CPatientInfoFrame info;
        info.updatePatientInfo();
        QCOMPARE(info.findChild<QLineEdit*>(QStringLiteral("edtPatientInfoDoctor1"))->text(), QStringLiteral("Dr. Alvarez"));
        const bool doctorsUnread = list == QLatin1String("doctors");
        bool shown = false;
        QString doctor;
        bool changeable = false;
        CModalDriver driver;
        // Everything needed from the dialog is copied into the outer variables before reject(),
        // and the comparisons follow after the click. The waits inside keep the event loop
        // running, so the doctors can arrive while the dialog is open.
        driver.expect([&](QWidget* w) {
            auto* d = qobject_cast<CPatientInformationDialog*>(w);
            if (!d)
                return false;
            auto* combo = d->findChild<QComboBox*>(QStringLiteral("cmbPatientInfoDoctor1"));
            if (!QTest::qWaitFor([combo] { return combo->count() > 1; }, 10000))
                qWarning("the doctors did not come");
            // The patient's doctor is chosen once the list is filled.
            (void)QTest::qWaitFor([combo] { return combo->currentText() == QLatin1String("Dr. Alvarez"); }, 10000);
            shown = showsWords(d, QStringLiteral("The attending doctors could not be read from the server."));
            doctor = combo->currentText();
            changeable = combo->isEnabled();
            d->reject();
            return true;
        });
        info.findChild<QPushButton*>(QStringLiteral("pushButton"))->click();
        QTRY_VERIFY(!driver.pending());
        QCOMPARE(shown, doctorsUnread);
        QCOMPARE(doctor, QStringLiteral("Dr. Alvarez"));
        QVERIFY(!changeable); // the details are read-only
        {
            // Editing: the doctors cannot be changed over a list that was not read.
            CPatientInformationDialog edit(CPatientInformationDialog::eEdit);
            edit.setPatientInfo(hub.patients()->getPatientInfo());
            QTRY_VERIFY_WITH_TIMEOUT(edit.doctor1Combo()->count() > 1, 10000);
            QCOMPARE(showsWords(&edit, QStringLiteral("The attending doctors could not be read from the server.")),
                     doctorsUnread);
            QCOMPARE(edit.doctor1Combo()->currentText(), QStringLiteral("Dr. Alvarez"));
            // Both doctor fields follow the state of the list: unreadable means locked, with the
            // patient's present doctor still shown, so saving cannot replace that doctor by
            // accident.
            QCOMPARE(edit.doctor1Combo()->isEnabled(), !doctorsUnread);
            QCOMPARE(edit.doctor2Combo()->isEnabled(), !doctorsUnread);
        }

        QCOMPARE(writesIn(requestLog), QStringList());
    }

    void chartListNewestFirst()
    {
        ktest::CRecordingHttpServer server;
        QVERIFY(server.start());
        CHubFixture hub(server.baseUrl());
        CPatientInfo patient;
        patient.setChartNo(QStringLiteral("T1"));
        hub.patients()->setPatientInfo(patient);
        // Queued before the frame is made, since its constructor already asks for the list. The
        // charts come as January, March, February, so neither the given order nor its reverse is
        // the expected one: March has to be in row 0 and January in row 2.
        server.enqueueBytes(200, QByteArray(R"({"errorCode":0,"patientCharts":[
            {"createdDateTime":"2024-01-10T09:00:00","updatedDateTime":"","chartType":0,"chartFileName":"t_old.xml"},
            {"createdDateTime":"2024-03-01T09:00:00","updatedDateTime":"","chartType":1,"chartFileName":"h_new.xml"},
            {"createdDateTime":"2024-02-01T09:00:00","updatedDateTime":"","chartType":1,"chartFileName":"h_mid.xml"}]})"), "application/json");
        CPatientChartListFrame frame;
        auto* table = frame.findChild<QTableWidget*>(QStringLiteral("tbwPatientChartList"));
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("History Chart"));
        QCOMPARE(table->item(2, 1)->text(), QStringLiteral("Treatment Chart"));
        // The result is the January chart, although both history charts are later. It is the only
        // one with chartType 0, so the date alone does not decide what findNewestChart() returns.
        QCOMPARE(frame.findNewestChart().chartFileName, QStringLiteral("t_old.xml"));

        // A refused list leaves the table empty with the log line.
        CLogCapture log({QStringLiteral("Patient")});
        // The refusal is in the body, with HTTP status 200, so the log line names network error 0
        // and error code -1. The rows of the earlier successful read must go, and
        // findNewestChart() then has nothing to return but an empty file name.
        server.enqueueBytes(200, QByteArray(R"({"errorCode":-1})"), "application/json");
        frame.reloadChartList();
        QCOMPARE(table->rowCount(), 0);
        QVERIFY(log.contains(QStringLiteral("API Error: QNetworkReply::NetworkError (0), Error Code (-1)")));
        QVERIFY(frame.findNewestChart().chartFileName.isEmpty());
    }
};

// The tests make widgets, which need a QApplication and not just a core application. The .moc file
// is included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
KALVORA_RELOCATED_TEST_MAIN(TestPatientWorkspace, QApplication)
#include "test_patientworkspace.moc"
