// The patient import: opening a package (suffix, index, password), the
// chart-number check, and a package made by the export coming back as a new
// patient with its recordsets, images, side files, simulation entries and
// charts, read back through the requests; hostile entry and index names.
#include "otherwindow.h"
#include "chttpclient.h"
#include "cimagingserverstandin.h"
#include "ckilledsave.h"
#include "cpatientexportdata.h"
#include "cpatientexportdialog.h"
#include "cpatientimportdialog.h"
#include "cpatientimportenterpassworddialog.h"
#include "cpatientinformationdialog.h"
#include "ccreatebase.h"
#include "cdpushbutton.h"
#include "cthumbheaderframe.h"
#include "cuiprogressdialog.h"
#include "cthumbnaillistwidget.h"
#include "cthumbnaillistwidgetitem.h"
#include "cthumbnailwidget.h"
#include "cthumbpane.h"
#include "cthumbset.h"
#include "ctestenvironment.h"
#include "transfer/cblockingcall.h"
#include "data/recordset/crecordset.h"
#include "data/recordset/crecordsetdata.h"
#include "hub/ccommonstore.h"
#include "hostilepictures.h"
#include "layoutcheck.h"
#include "logcapture.h"
#include "modaldriver.h"
#include "mutations.h"
#include "patient/cpatientinfo.h"
#include "programfolders.h"
#include "patienttabfixture.h"
#include "peakresident.h"
#include "settings/clocalsettingdata.h"
#include "transfer/cfiletransferhelper.h"
#include "transfer/coutbox.h"
#include "x9ds/simageinfo.h"
#include "vtosto/crecordsetvtosto.h"
#include "x9ds/saccountinfo.h"
#include "zezedor/cgetpatientcharts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

#include <csignal>
#include <cstdio>

#include <signal.h>
#include <sys/stat.h>

using namespace kalvora;

namespace {

// Hands the bar of each progress window to `onShown` when the window shows.
class CProgressWatch : public QObject
{
public:
    explicit CProgressWatch(std::function<void(QProgressBar*)> onShown)
        : m_onShown(std::move(onShown))
    {
    }

protected:
    // Meant to be installed on the application object, as unzipProgressMoves does, because the
    // progress window is created inside openZipFile and no test holds a pointer to it beforehand.
    // The filter therefore sees the events of the whole program and has to pick out the window it
    // wants itself.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* progress = qobject_cast<CUIProgressDialog*>(watched);
        // A window can be shown more than once; the list of windows already met keeps `onShown`
        // from being called twice for one of them, which would connect the same bar again and
        // record its values double.
        if (event->type() == QEvent::Show && progress && !m_seen.contains(progress)) {
            m_seen << progress;
            if (auto* bar = progress->findChild<QProgressBar*>())
                m_onShown(bar);
        }
        // False lets the event go on to its receiver. Returning true for a Show event would
        // swallow it and change the very window the test observes.
        return false;
    }

private:
    std::function<void(QProgressBar*)> m_onShown;
    // QPointer entries turn null when their window is destroyed. A later progress window that
    // happens to get the same address is then still counted as new, which a list of plain pointers
    // would miss.
    QList<QPointer<QObject>> m_seen;
};

// Runs the script with "python3 -c" and returns its exit code, or -1 when the process did not
// start or did not end within 60 seconds. With -c the interpreter puts "-c" into sys.argv[0], so
// the first of `arguments` is sys.argv[1] in the scripts of this file. A failed assert in a script
// ends it with a code other than 0, and the callers take that as failure.
int python(const QString& script, const QStringList& arguments)
{
    QProcess process;
    // Python writes its traceback to the error channel; merged, it is part of readAll() below and
    // reaches the warning.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + arguments);
    // waitForFinished also returns false when the interpreter could not be started, so that case
    // ends here too and exitCode() is read just for a process that ran to its end.
    if (!process.waitForFinished(60000)) {
        qWarning("python did not finish");
        return -1;
    }
    if (process.exitCode() != 0)
        qWarning("python: %s", process.readAll().constData());
    return process.exitCode();
}

// Copies a flat zip, replacing texts in its index, optionally with a password (zip -P).
bool repack(const QString& from, const QString& to, const QString& chartNo, const QString& password = QString(),
            const QStringList& replacements = {})
{
    // The entries are unpacked into a folder named after the target, for example "locked.zip.d"
    // beside "locked.zip". The script empties it first; otherwise files of an earlier call with
    // the same target would be zipped along.
    const QString work = to + QStringLiteral(".d");
    // The index alone is changed; the other entries are copied byte for byte. `replacements` is
    // read as pairs, old text then new text, so four strings make two replacements. The assert
    // stops the script when an old text is not in the index: without it a changed export format
    // would leave the package as it was and the test would check the wrong thing. The chart number
    // replacement has no such assert, and with the chart number of the export itself it changes
    // nothing.
    const QString script = QStringLiteral(
        "import zipfile,sys,os,shutil\n"
        "src,dst,chart,work=sys.argv[1:5]\n"
        "pairs=sys.argv[5:]\n"
        "shutil.rmtree(work,ignore_errors=True)\n"
        "os.makedirs(work,exist_ok=True)\n"
        "with zipfile.ZipFile(src) as z:\n"
        "    for n in z.namelist():\n"
        "        data=z.read(n)\n"
        "        if n=='patientExport.xml':\n"
        "            data=data.replace(b'<ChartNo>K0001</ChartNo>',('<ChartNo>%s</ChartNo>'%chart).encode())\n"
        "            for a,b in zip(pairs[0::2],pairs[1::2]):\n"
        "                assert a.encode() in data, a\n"
        "                data=data.replace(a.encode(),b.encode())\n"
        "        open(os.path.join(work,n),'wb').write(data)\n");
    if (python(script, QStringList{from, to, chartNo, work} + replacements) != 0)
        return false;
    QProcess zip;
    // -j stores the files without their folder. The entries then sit at the top of the zip as they
    // did in the export, and the index is again named plain "patientExport.xml" and not by the
    // path of the work folder.
    QStringList arguments = {QStringLiteral("-q"), QStringLiteral("-j")};
    // The password becomes part of the shell text below without quotes, so it has to be one plain
    // word, as the one the callers use is.
    if (!password.isEmpty())
        arguments << QStringLiteral("-P") << password;
    // The zip program updates an archive that exists and keeps the entries it already has.
    // Removing the target first makes the result hold exactly what is in the work folder.
    QFile::remove(to);
    zip.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("zip %1 \"$0\" \"$1\"/*").arg(arguments.join(QLatin1Char(' '))), to, work});
    return zip.waitForFinished(60000) && zip.exitCode() == 0;
}

// Rewrites a zip with the file `bytes` in place of each recordset thumbnail
// ("<image>_rs<date>_<number>.jpg"); the count replaced, -1 on failure.
int replaceThumbnails(const QString& package, const QString& bytes)
{
    // All entries are read before the new zip is written, and the new one replaces the old in a
    // single step at the end, so the package is never half old and half new. An entry keeps its
    // name ending in .jpg whatever `bytes` holds, which lets a test put a picture of another
    // format behind it. Exit code 3 stands for no thumbnail found, so a package without one counts
    // as failure and not as zero replaced.
    const QString script = QStringLiteral(
        "import zipfile,sys,re,os\n"
        "src,data=sys.argv[1:3]\n"
        "new=open(data,'rb').read()\n"
        "with zipfile.ZipFile(src) as z:\n"
        "    entries=[(i,z.read(i.filename)) for i in z.infolist()]\n"
        "count=0\n"
        "with zipfile.ZipFile(src+'.new','w',zipfile.ZIP_DEFLATED) as z:\n"
        "    for i,d in entries:\n"
        "        if re.search(r'_rs[0-9]{8}_[0-9]+[.]jpg$',i.filename):\n"
        "            d=new\n"
        "            count+=1\n"
        "        z.writestr(i.filename,d)\n"
        "os.replace(src+'.new',src)\n"
        "sys.exit(0 if count else 3)\n");
    if (python(script, {package, bytes}) != 0)
        return -1;
    // python() hands back an exit code and nothing else, so the number of thumbnails is taken from
    // the finished zip. "unzip -Z1" prints one entry name per line.
    QProcess list;
    list.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), package});
    if (!list.waitForFinished(60000) || list.exitCode() != 0)
        return -1;
    // The pattern must stay the same as the one in the script above: the script decides with it
    // what to replace, this line counts with it. If the two differ, the returned number says
    // nothing about the replacement.
    return QString::fromUtf8(list.readAllStandardOutput()).split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("_rs[0-9]{8}_[0-9]+[.]jpg$"))).size();
}

// Mutates the bytes of one entry of a package in place, the zip otherwise
// whole: entry `index` (modulo their count; the index file for -1), its name
// and what was done in `how`.
bool mutateEntry(const QString& package, int index, quint32 seed, QString* how)
{
    // One script serves both halves of the work. "get" writes the chosen entry's bytes to a file
    // and prints its name; "put" writes the zip anew with that file's bytes in the entry's place.
    // The entry is chosen again in each call, which works because nothing changes the package in
    // between. The modulo keeps any index in range: with 10 entries, index 12 picks number 2.
    // Without an index file, -1 falls through to the modulo and picks the last entry.
    const QString script = QStringLiteral(
        "import zipfile,sys\n"
        "pkg,index,path,mode=sys.argv[1:5]\n"
        "with zipfile.ZipFile(pkg) as z:\n"
        "    infos=z.infolist()\n"
        "    names=[i.filename for i in infos]\n"
        "    name='patientExport.xml' if int(index)<0 and 'patientExport.xml' in names else names[int(index)%len(names)]\n"
        "    items=[(i.filename,z.read(i.filename)) for i in infos]\n"
        "if mode=='get':\n"
        "    open(path,'wb').write(dict(items)[name])\n"
        "    sys.stdout.write(name)\n"
        "    sys.exit(0)\n"
        "with zipfile.ZipFile(pkg,'w',zipfile.ZIP_DEFLATED) as z:\n"
        "    for n,d in items:\n"
        "        z.writestr(n,open(path,'rb').read() if n==name else d)\n");
    // Carries the entry's bytes between the two Python runs and the mutator, which works on bytes
    // in this process.
    const QString entryPath = package + QStringLiteral(".entry");
    // Runs the script in one mode. `out` may be null for "put", which has nothing to print. The
    // channels stay apart here, unlike in python(), since the printed name is used and a Python
    // warning mixed into it would spoil it.
    const auto step = [&](const char* mode, QByteArray* out) {
        QProcess process;
        process.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, package, QString::number(index),
                                                          entryPath, QLatin1String(mode)});
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            qWarning("entry mutation: %s", process.readAllStandardError().constData());
            return false;
        }
        if (out)
            *out = process.readAllStandardOutput();
        return true;
    };
    QByteArray name;
    if (!step("get", &name))
        return false;
    QFile entry(entryPath);
    if (!entry.open(QIODevice::ReadOnly))
        return false;
    // The file is read to its end before it is opened again for writing, as that opening cuts it
    // to nothing.
    const ktest::SMutation mutation = ktest::CMutator{seed}.mutate(entry.readAll());
    entry.close();
    // Comparing the written length catches a short write, for example on a full disk, which would
    // otherwise pass as a further, unrecorded mutation.
    if (!entry.open(QIODevice::WriteOnly | QIODevice::Truncate) || entry.write(mutation.bytes) != mutation.bytes.size())
        return false;
    // Closing flushes what QFile still buffers. The "put" run is another process and would else
    // read a file that lacks its last bytes.
    entry.close();
    *how = QStringLiteral("%1: %2").arg(QString::fromUtf8(name), mutation.how);
    // The result is kept until the scratch file is gone, so the file is removed whether or not the
    // zip could be written.
    const bool put = step("put", nullptr);
    QFile::remove(entryPath);
    return put;
}

// Makes a package hostile in place (testdata/uifx/hostilezip.py: "shared",
// "inflating", "entries", "duplicate" or "none") and returns the sum of the sizes its entries then
// declare, -1 on failure.
qint64 makeHostile(const QString& package, const QString& how)
{
    // The script changes the package where it lies and prints one number, the total of the
    // declared sizes. hostilePackagesAreRefusedWhole uses that number to place a bound exactly one
    // byte under it.
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"),
                  {ktest::CTestEnvironment::testDataDir() + QStringLiteral("/uifx/hostilezip.py"), package, how});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        qWarning("hostilezip.py: %s", process.readAllStandardError().constData());
        return -1;
    }
    // Output that is no number must not pass as a size of 0, which toLongLong returns for it; `ok`
    // turns it into the -1 of a failed run.
    bool ok = false;
    const qint64 total = process.readAllStandardOutput().trimmed().toLongLong(&ok);
    return ok ? total : -1;
}

// Adds entries named by these bytes, text or not, to a zip (mode "a") or
// writes a new one ("w"), with testdata/uifx/rawnames.py.
bool addRawNames(const QString& package, const QString& mode, const QByteArrayList& names)
{
    // The names travel as hex digits because they need not be valid text: the bytes C3 28 are no
    // UTF-8 and would be altered on the way through a QString argument. As "c328" they arrive
    // unchanged, and the script is left to turn them back.
    QStringList arguments {ktest::CTestEnvironment::testDataDir() + QStringLiteral("/uifx/rawnames.py"), package, mode};
    for (const QByteArray& name : names)
        arguments << QString::fromLatin1(name.toHex());
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        qWarning("rawnames.py: %s", process.readAllStandardError().constData());
        return false;
    }
    return true;
}

// Records the next modal window and closes it: a message box's text, or any
// other dialog's class name. The unzipping progress, modal while it lasts, is
// left alone.
void recordNextWindow(CModalDriver& driver, QStringList* seen)
{
    // The handler runs later, when a window appears, so `seen` has to outlive the driver's use of
    // it; the callers keep it as a local of the test around openZipFile.
    driver.expect([seen](QWidget* widget) {
        if (qobject_cast<CUIProgressDialog*>(widget))
            return false;
        // A message box is a QDialog as well, so it is asked for first. In the other order its
        // class name would be recorded in place of its text, and a comparison with the expected
        // message could not succeed.
        if (auto* box = qobject_cast<CUIFXMessageDialog*>(widget)) {
            seen->append(box->textLabel()->text());
            // The zero timer closes the box after this handler has returned, from the box's own
            // event loop. With the box as the timer's context the call is dropped if the box is
            // gone by then.
            QTimer::singleShot(0, box, &QDialog::accept);
            return true;
        }
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (!dialog)
            return false;
        // The class name comes with its namespace. A test that expects the password dialog
        // therefore compares with "kalvora::CPatientImportEnterPasswordDialog".
        seen->append(QString::fromLatin1(dialog->metaObject()->className()));
        QTimer::singleShot(0, dialog, &QDialog::reject);
        return true;
    });
}

// Answers the next file chooser with `path`. `save` tells a save chooser from an open one, so an
// answer meant for the export is not spent on the import's chooser, nor the other way round.
void answerFile(CModalDriver& driver, const QString& path, bool save)
{
    // Path and flag are captured by value, since this function has long returned when the chooser
    // appears.
    driver.expect([path, save](QWidget* widget) {
        auto* chooser = qobject_cast<QFileDialog*>(widget);
        if (!chooser || (chooser->acceptMode() == QFileDialog::AcceptSave) != save)
            return false;
        if (!save) // a name the zip filter would hide is still chosen, as a user may type it
            chooser->setNameFilter(QStringLiteral("*"));
        // The chooser lists its folder in the background and may refuse an
        // accept before; the full path is typed and accepted until it closes.
        QPointer<QFileDialog> guard(chooser);
        // The timer is a child of the chooser and ends with it. If it outlived the chooser, its
        // ticks would go to a window that no longer exists.
        auto* retry = new QTimer(chooser); // goes with the chooser
        QObject::connect(retry, &QTimer::timeout, chooser, [guard, path] {
            // An accept that succeeded hides the chooser, though the object may live on for a
            // while. Ticks after that must do nothing, or the file would be accepted a second
            // time.
            if (!guard || !guard->isVisible())
                return;
            // "fileNameEdit" is the name line of Qt's own chooser. A chooser without that line
            // gets the path through selectFile instead.
            if (auto* edit = guard->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                edit->setText(path);
            else
                guard->selectFile(path);
            QMetaObject::invokeMethod(guard, "accept"); // the chooser's own accept takes the typed name
        });
        // Tries again every 50 ms. An early accept that the chooser refuses costs one tick, and no
        // fixed waiting time has to be guessed for the folder listing.
        retry->start(50);
        return true;
    });
}

// Clicks a button of a dialog after the current handler has returned. A direct click could close
// the dialog, or open the next one, while the driver is still inside the handler. `box` is the
// timer's context, so a box destroyed meanwhile is not touched.
void clickLater(QDialogButtonBox* box, QDialogButtonBox::StandardButton which)
{
    QTimer::singleShot(0, box, [box, which] { box->button(which)->click(); });
}

// Confirms the add-patient dialog with the pre-filled form; with shownDoctor,
// once the clinic's doctors are listed, as a user sees them.
void answerAddPatient(CModalDriver& driver, QString* shownChartNo = nullptr, QString* shownDoctor = nullptr)
{
    // Both pointers may be null, and each is written only when given. Whoever passes them must
    // keep the strings alive until the dialog has been answered.
    driver.expect([shownChartNo, shownDoctor](QWidget* widget) {
        auto* dialog = qobject_cast<CPatientInformationDialog*>(widget);
        // With `shownDoctor` the handler turns the dialog down while the combo box has fewer than
        // two entries, that is, before the clinic's doctors are listed. Answering sooner would
        // read the text of a box still being filled. Without `shownDoctor` the form is confirmed
        // as soon as it is offered.
        if (!dialog || (shownDoctor && dialog->doctor1Combo()->count() < 2))
            return false;
        if (shownChartNo)
            *shownChartNo = dialog->chartNoEdit()->text();
        if (shownDoctor)
            *shownDoctor = dialog->doctor1Combo()->currentText();
        clickLater(dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")), QDialogButtonBox::Ok);
        return true;
    });
}

// Closes the next message box with the button of that text, keeping its text.
void answerMessage(CModalDriver& driver, QStringList* texts, const QString& button = QString())
{
    // With an empty `button` the first visible button is clicked; otherwise the one with exactly
    // that text. `texts` must outlive the wait for the box, and as each call appends to it,
    // several expected boxes can share one list in the order they came.
    driver.expect([texts, button](QWidget* widget) {
        auto* box = qobject_cast<CUIFXMessageDialog*>(widget);
        if (!box)
            return false;
        texts->append(box->textLabel()->text());
        for (QAbstractButton* b : box->findChildren<QAbstractButton*>()) {
            // Hidden buttons are passed over: the user could not click them, so the test does not
            // either.
            if (b->isVisible() && (button.isEmpty() || b->text() == button)) {
                QTimer::singleShot(0, b, &QAbstractButton::click);
                return true;
            }
        }
        // Without a fitting button the box is accepted all the same. The run then goes on to the
        // test's checks and fails there with a text, where an open modal box would block it.
        QTimer::singleShot(0, box, &QDialog::accept);
        return true;
    });
}

// Ticks a recordset pane of the merge view by its header, as a click does.
void tickPane(CThumbSet* set, const QString& name, bool ticked)
{
    // The name is the pane's full title, such as "Initial : " with the date behind it. A name that
    // is not there gives a warning and no tick, and the checks on the merge's result then show the
    // difference.
    CThumbPane* pane = set->getPane(set->indexOfPane(name, nullptr));
    if (!pane) {
        qWarning("no pane %s", qPrintable(name));
        return;
    }
    // The header's state is set before the slot is called, the same two things in the order a
    // click on the header brings them.
    pane->header()->setTitleChecked(ticked);
    pane->slotHeaderLabelClicked();
}

// Clicks the first chart of the package, which ticks or unticks the chart pane.
void clickChart(CPatientImportDialog& dialog)
{
    // Toggles the first item's selection, so two calls bring back the state before;
    // mergeViewShowsTheChoiceAndReverts relies on that. The package must hold at least one chart,
    // as item(0) is used without a test for null.
    QListWidget* list = dialog.importChartPane()->getThumbnailWidget(2)->listWidget();
    list->item(0)->setSelected(!list->item(0)->isSelected());
}

// The names are sorted so that a comparison does not depend on the order of the panes. A pane
// without a name sorts to the front, which is why an expected list may begin with an empty string.
QStringList paneNames(CThumbSet* set)
{
    QStringList names;
    for (int i = 0; i < set->paneCount(); ++i)
        names << set->getPane(i)->getName();
    names.sort();
    return names;
}

// Gives the first url text of each chart item in the order of the rows. A null pane gives an empty
// list. A chart that comes from the package and is not on the server yet has an empty text here,
// and the merge test uses that to tell it from a server chart.
QStringList chartItemFiles(CThumbPane* pane)
{
    QStringList files;
    QListWidget* list = pane ? pane->getThumbnailWidget(2)->listWidget() : nullptr;
    for (int row = 0; list && row < list->count(); ++row)
        files << static_cast<CThumbnailListWidgetItem*>(list->item(row))->itemData().urlText(0);
    return files;
}

// Lists a recordset's images as "modality=file name". Both halves matter to the merge tests: the
// part before "=" must stay the same when an image is replaced, the part after it must change.
// Sorting puts equal modalities at equal places of two lists, so they can be compared place by
// place.
QStringList recordsetFiles(CRecordsetData& recordsets, const SRecordsetKey& key)
{
    // Dropping the images already held makes the list what the server returns now. Without it the
    // images of an earlier call could be mistaken for the state after a merge.
    recordsets.clearRecordsetImages(key);
    recordsets.loadRecordsetImagesFromServer(key);
    QStringList files;
    for (const CRecordsetImage& image : recordsets.getRecordsetImages(key))
        files << image.getModality() + QLatin1Char('=') + image.getFileName();
    files.sort();
    return files;
}

// Asks the server for the chart files of a patient and returns their names in the order it sent
// them.
QStringList serverCharts(kprestclient::CHttpClient* client, const QString& chartNo)
{
    auto* charts = new kpquellarclient::zezedor::CGetPatientCharts(client); // the wait disposes of it
    charts->chartNo = chartNo;
    QStringList names;
    // The names are copied inside the finishing call because the wait disposes of the request:
    // reading `charts` after this statement would read a deleted object.
    CBlockingCall::wait(charts, 10000, [] {}, [&](bool, int, int) {
        for (const auto& chart : charts->patientCharts)
            names << chart.chartFileName;
    });
    return names;
}

// The two visits of the demo patient, which the exported package holds as well. A key is the
// visit's date and a number. The panes titled "Initial" and "Progress" of the merge view belong to
// them, so the dates here must match those in the pane names the tests tick.
const SRecordsetKey kInitial(QDate(2024, 2, 1), 1);
const SRecordsetKey kProgress(QDate(2024, 8, 20), 1);

} // namespace

// Brings a fresh hub into the state the tests start from: the app data under the test's own root,
// a login that may export and may add or change patients, and an import folder already remembered.
// The child process of the kill test calls it too, so parent and child look for kept imports under
// the same folder.
void prepareHub(CHubFixture& hub)
{
    CCommonstore::getInstance().setAppDataLocation(ktest::environment().root() + QStringLiteral("/appdata"));
    kpquellarclient::x9ds::SAccountInfo user;
    user.bDataExport = true;
    user.bPatientAddModify = true;
    user.strAccountName = QStringLiteral("clerk");
    hub.account()->setLoginedUser(user);
    CLocalSettingData* local = hub.settings()->getLocalSettingData();
    // Marked as having imported before, the dialog starts its chooser in the folder set on the
    // next line. firstImportStartsInTheSampleFolder sets the mark back to false to see the other
    // case.
    local->setImportedPatient(true);
    local->getLocalSelectedPath()->setLastPatientImportPath(ktest::environment().root());
}

// main() reads this variable: when it is set, the program is a child and runs runKilledImport with
// the value as its mode ("import", "merge", "mergecharts" or "restart") instead of the tests.
const char* const kKilledVariable = "KALVORA_KILLED_IMPORT";

// A child of the kill test: the import through the dialog, killed in its
// held step, or the program's restart on the same folders ("restart"),
// which writes the first pass's words.
int runKilledImport(const QString& mode)
{
    CHubFixture hub(qEnvironmentVariable("KALVORA_KILLED_URL"), qEnvironmentVariable("KALVORA_KILLED_TOKEN"));
    prepareHub(hub);
    // Where the program keeps its unsettled creates (as its start does).
    kpquellarclient::CCreateBase::keepUnsettledIn(COutbox::folder() + QStringLiteral("/creates/unsettled.json"));
    // The restart opens no window. It sends what the killed child left in the outbox and reports
    // the finished and the waiting entries through tell(), whose result becomes the exit code: the
    // test expects 0 when everything was finished and 10 when the server refused a step.
    if (mode == QLatin1String("restart")) {
        const COutbox::SPass pass = COutbox::instance().sendKeptFromBefore();
        return ktest::CKilledSave::tell(pass.finished, pass.waiting);
    }
    CModalDriver driver;
    CPatientImportDialog dialog;
    QStringList texts;
    answerFile(driver, qEnvironmentVariable("KALVORA_KILLED_PACKAGE"), false);
    // Matches "merge" and "mergecharts". The two differ in one thing, whether the Initial
    // recordset is ticked, so a kill during the merge of charts alone can be tested without image
    // uploads before it.
    if (mode.startsWith(QLatin1String("merge"))) {
        // Merge: the name, the Initial recordset ("merge" only) and the charts ticked.
        answerMessage(driver, &texts, QStringLiteral("Merge"));
        // The merge view is the import dialog itself, so it is recognised by its address. Windows
        // opened over it are turned down here and left to the other expectations.
        driver.expect([&dialog, mode](QWidget* widget) {
            if (widget != &dialog)
                return false;
            dialog.fieldCheckBox(CPatientImportDialog::eName)->click();
            if (mode == QLatin1String("merge"))
                tickPane(dialog.importThumbSet(), QStringLiteral("Initial : 2024-02-01"), true);
            clickChart(dialog);
            clickLater(dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")), QDialogButtonBox::Ok);
            return true;
        });
        answerMessage(driver, &texts, QStringLiteral("OK"));
    } else {
        // Any other mode, in practice "import", brings a new patient: the add-patient form is
        // confirmed as the package filled it.
        answerAddPatient(driver);
    }
    answerMessage(driver, &texts);
    dialog.openZipFile();
    return 1; // the held step never returns
}

// The clinic's privacy policy with anonymised export on while it lives.
class CPrivacyPolicyGuard
{
public:
    // Finds the policy in the hub's settings and switches it on in two steps: the policy as a
    // whole and the anonymised export within it. The guard keeps a pointer into those settings, so
    // it has to be declared after the hub and go before it.
    explicit CPrivacyPolicyGuard(CHubFixture& hub)
        : m_policy(hub.settings()->getSharingSettingData()->getPrivacyPolicy())
    {
        m_policy->setUsePrivacyPolicySetting(true);
        m_policy->setUseAnonymizeExport(true);
    }
    // Both switches go to false, not to what they were before. The guard therefore suits a hub
    // whose policy was off, as a newly prepared one in the tests is. Being a destructor, it also
    // runs when a failed check leaves the test early.
    ~CPrivacyPolicyGuard()
    {
        m_policy->setUsePrivacyPolicySetting(false);
        m_policy->setUseAnonymizeExport(false);
    }

private:
    // Not owned; it belongs to the hub's sharing settings.
    CSharingSettingData::CPrivacyPolicy* m_policy;
};

class TestPatientImport : public QObject
{
    Q_OBJECT
    ktest::CImagingServerStandin m_standin;
    QString m_token;
    // The package as the export wrote it. Tests do not change it; they work on copies that
    // repack() makes, so each starts from the same content.
    QString m_plainPackage;
    QJsonObject m_exportedRecord; // K0001 as the server kept it when the package was made

    void prepare(CHubFixture& hub) { prepareHub(hub); }

    // The lines of a stand-in's JSON log whose method and path start so.
    static int logged(const QString& log, const QString& method, const QString& prefix)
    {
        return ktest::countLoggedRequests(log, method, prefix);
    }

    // The ID photos (file type "PHI") a request log shows uploaded.
    static int photoUploads(const QString& log)
    {
        // An unreadable log gives -1, which cannot be taken for "no photo was sent". A test that
        // expects a number then fails with a value that shows the cause.
        QFile file(log);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        int count = 0;
        // The log holds one JSON object per line. The empty piece after the last line break parses
        // to an empty object and adds nothing.
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QJsonObject entry = QJsonDocument::fromJson(line).object();
            // The comparison counts as 0 or 1. The path alone would not do: the images' upload
            // path begins with the same text and goes on with "r2", so it passes startsWith too.
            // The file type separates the photo from them, which is also the reason for counting
            // photos here and not by path and method.
            count += entry.value(QStringLiteral("method")).toString() == QLatin1String("POST")
                     && entry.value(QStringLiteral("path")).toString().startsWith(QLatin1String("/api/v1/fs/filesbychartno"))
                     && entry.value(QStringLiteral("fields")).toObject().value(QStringLiteral("fileType")).toString()
                            == QLatin1String("PHI");
        }
        return count;
    }

private slots:
    // When a check fails here, QtTest runs none of the test functions, so they can rely on the
    // server, the token and the package being there.
    void initTestCase()
    {
        QVERIFY2(m_standin.start(ktest::environment().root() + QStringLiteral("/server")), qPrintable(m_standin.errorText()));
        m_token = m_standin.requestUserToken();
        QVERIFY(!m_token.isEmpty());
        // One package of the demo patient K0001, made by the export.
        CHubFixture hub(m_standin.baseUrl(), m_token);
        prepare(hub);
        // The export dialog works on the patient and the recordsets the hub holds, so both are
        // loaded before the dialog is made.
        QCOMPARE(hub.patients()->loadPatientFromServer(QStringLiteral("K0001")), 0);
        // Taken from the server at the time of the export, so a later import can be compared field
        // by field with what went into the package.
        m_exportedRecord = m_standin.patientRecord(m_token, QStringLiteral("K0001"));
        // The doctor is checked here as well because the import test compares against it: if the
        // demo data lost it, the test that stores the doctor could pass with two empty lists.
        QCOMPARE(m_exportedRecord.value("strlDoctor").toArray(), QJsonArray{QStringLiteral("Dr. Alvarez")});
        hub.recordsets()->setChartNo(QStringLiteral("K0001"));
        QCOMPARE(hub.recordsets()->loadRecordsetsFromServer(), 0);
        m_plainPackage = ktest::environment().root() + QStringLiteral("/k0001.zip");
        CModalDriver driver;
        CPatientExportDialog dialog;
        answerFile(driver, m_plainPackage, true);
        // exec() does not return until the dialog closes, so the click on OK is queued before it
        // and is carried out by the dialog's own event loop. The file chooser that follows is
        // answered by the expectation set above.
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click(); });
        dialog.exec();
        QVERIFY(QFileInfo::exists(m_plainPackage));
    }
    void cleanupTestCase() { m_standin.stop(); }

    void passwordDialog()
    {
        // The dialog alone, without a package: it hides what is typed, shows the file name as
        // fixed text, and leaves the decision about the password to the import.
        CPatientImportEnterPasswordDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("UNLOCK"));
        auto* password = dialog.findChild<QLineEdit*>(QStringLiteral("edtPassword"));
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QVERIFY(!dialog.findChild<QLineEdit*>(QStringLiteral("edtFileName"))->isEnabled());
        // 300 characters typed and 255 kept shows the length limit of the line. keyClicks is used
        // and not setText because it goes the way a user's typing goes.
        QTest::keyClicks(password, QString(300, QLatin1Char('a')));
        QCOMPARE(password->text().size(), 255);
        QSignalSpy entered(&dialog, &CPatientImportEnterPasswordDialog::signalPasswordEntered);
        dialog.show();
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        QCOMPARE(entered.size(), 1);
        QVERIFY(dialog.isVisible()); // OK leaves it open for the import to decide
        // The import calls this slot once the password has opened the package; it is what closes
        // the dialog after a right entry.
        dialog.slotPasswordEnteredCorrect();
        QVERIFY(!dialog.isVisible());
    }

    // Both rows get the same kind of file, a real zip with a text file in it. In the first the
    // name alone is wrong, as it ends in ".bak"; in the second the suffix is right and the index
    // is missing. The two messages show that the suffix is judged apart from the content.
    void refusedFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("suffix") << "x.zip.bak" << "INFORMATION" << "Invalid file format. Please check again and try.";
        QTest::newRow("no index") << "other.zip" << "WARNING"
                                  << "The selected file is not exported using the 'Export Patient' function.";
    }
    void refusedFiles()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QString, text);
        const QString path = ktest::environment().root() + QLatin1Char('/') + name;
        // The content is the same for both rows, so a difference in the answer can come from the
        // name alone.
        QVERIFY(python(QStringLiteral("import zipfile,sys\nwith zipfile.ZipFile(sys.argv[1],'w') as z: z.writestr('notes.txt','hello')\n"),
                       {path}) == 0);
        CHubFixture hub(m_standin.baseUrl(), m_token);
        prepare(hub);
        CModalDriver driver;
        CPatientImportDialog dialog;
        // answerFile opens the chooser's name filter, which would else hide the ".bak" file. That
        // is how a name the import has to refuse reaches it at all.
        answerFile(driver, path, false);
        driver.expectMessage();
        dialog.openZipFile();
        QCOMPARE(driver.messages().size(), 1);
        QCOMPARE(driver.messages().at(0).title, title);
        QCOMPARE(driver.messages().at(0).text, text);
    }

    // The package is read away from the windows: its progress shows and moves
    // to the end, and a click on another window meanwhile is not handled.
    void unzipProgressMoves()
    {
        // Forty small entries give the progress several steps to show. There is no index among
        // them, so the import ends with a message right after the unpacking, and nothing is sent
        // to the server.
        const QString path = ktest::environment().root() + QStringLiteral("/many.zip");
        QVERIFY(python(QStringLiteral("import zipfile,sys\nwith zipfile.ZipFile(sys.argv[1],'w') as z:\n"
                                      "    for i in range(40): z.writestr('f%02d.txt' % i, 'x' * 1000)\n"),
                       {path}) == 0);
        CHubFixture hub(m_standin.baseUrl(), m_token);
        prepare(hub);
        // A second window of the program, shown before the import starts. It stands for the
        // windows a user could click while the package is being read.
        ktest::COtherWindow other;
        QVERIFY(other.exposed());
        const auto clickOther = [&other] { other.click(); };
        QList<int> values;
        // The bar exists only once openZipFile has opened its progress window, so it is caught
        // there and its values are collected from the first one after the window shows.
        CProgressWatch watch([&](QProgressBar* bar) {
            connect(bar, &QProgressBar::valueChanged, this, [&values, &clickOther](int value) {
                // Kept before the click: the click's own event pass may bring later values.
                values << value;
                // One click is enough, and it is made at the first value, while the unpacking is
                // certain to be under way.
                if (values.size() == 1)
                    clickOther();
            });
        });
        qApp->installEventFilter(&watch);
        CModalDriver driver;
        CPatientImportDialog dialog;
        answerFile(driver, path, false);
        driver.expectMessage();
        dialog.openZipFile();
        // The filter is taken off before the checks: a check that fails returns from the test at
        // once, and windows shown later are none of this test's concern.
        qApp->removeEventFilter(&watch);
        QCOMPARE(driver.messageTexts(),
                 QStringList {"The selected file is not exported using the 'Export Patient' function."});
        QVERIFY2(values.size() >= 2, qPrintable(QString::number(values.size())));
        QCOMPARE(values.last(), 100);
        // The values may repeat or grow but must not fall, as a bar that runs back would.
        QVERIFY2(std::is_sorted(values.cbegin(), values.cend()), qPrintable(QString::number(values.first())));
        QCOMPARE(other.clicks(), 0);
        // The same click after the import is counted. That proves the click does reach the window
        // in general, and that the 0 above came from the import holding it back.
        clickOther();
        QCOMPARE(other.clicks(), 1);
    }

    // The sample packages while they are there, else the documents folder
    // (made for it), never the program's own folder.
    void firstImportStartsInTheSampleFolder_data()
    {
        // Two rows, as the start folder depends on whether the folder of sample packages exists.
        QTest::addColumn<bool>("samples");
        QTest::newRow("samples installed") << true;
        QTest::newRow("no samples") << false;
    }
    void firstImportStartsInTheSampleFolder()
    {
        QFETCH(bool, samples);
        CHubFixture hub(m_standin.baseUrl(), m_token);
        prepare(hub);
        // prepare() marks the user as having imported before; this test needs the opposite, or the
        // remembered folder would be used.
        hub.settings()->getLocalSettingData()->setImportedPatient(false);
        if (samples)
            QVERIFY(QDir().mkpath(getSampleDataFolder()));
        else
            QVERIFY(QDir(getSampleDataFolder()).removeRecursively());
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // rmdir removes the folder if it is empty, and does nothing to one with content. With it
        // gone, the row without samples also sees that the dialog makes the documents folder for
        // its chooser.
        QDir().rmdir(documents);
        QString start;
        CModalDriver driver;
        driver.expect([&start](QWidget* widget) {
            auto* chooser = qobject_cast<QFileDialog*>(widget);
            if (!chooser)
                return false;
            // The folder is read while the chooser is open, since the chooser is gone when
            // openZipFile returns.
            start = chooser->directory().absolutePath();
            // Queued, so that the chooser is closed after this handler has returned. Rejecting it
            // ends the import before any file is read.
            QMetaObject::invokeMethod(chooser, "reject", Qt::QueuedConnection);
            return true;
        });
        CPatientImportDialog dialog;
        dialog.openZipFile();
        QCOMPARE(start, QDir(samples ? getSampleDataFolder() : documents).absolutePath());
    }

    // A locked package goes through three windows: the password dialog with a wrong password, the
    // message about it, and, after the right password, the question about the chart number that
    // exists already. That question is cancelled, so the demo patient on the shared server stays
    // as it is.
    void protectedPackageOfAnExistingPatient()
    {
        const QString package = ktest::environment().root() + QStringLiteral("/locked.zip");
        QVERIFY(repack(m_plainPackage, package, QStringLiteral("K0001"), QStringLiteral("opensesame")));
        CHubFixture hub(m_standin.baseUrl(), m_token);
        prepare(hub);
        // The capture has to begin before the import, as the check further down is that neither
        // password was written to these logs at any time.
        CLogCapture log({QStringLiteral("Patient"), QStringLiteral("CommonModule"), QStringLiteral("Main")});
        CModalDriver driver;
        CPatientImportDialog dialog;
        QStringList texts;
        QPointer<CPatientImportEnterPasswordDialog> unlock;
        QString shownName;
        answerFile(driver, package, false);
        driver.expect([&unlock, &shownName](QWidget* widget) {
            // The pointer is kept beyond this handler because the next one types into the same
            // dialog. The import leaves the dialog open after a wrong password, and the QPointer
            // would show it if it did not.
            unlock = qobject_cast<CPatientImportEnterPasswordDialog*>(widget);
            if (!unlock)
                return false;
            shownName = unlock->findChild<QLineEdit*>(QStringLiteral("edtFileName"))->text();
            unlock->findChild<QLineEdit*>(QStringLiteral("edtPassword"))->setText(QStringLiteral("wrongpass"));
            clickLater(unlock->findChild<QDialogButtonBox*>(), QDialogButtonBox::Ok);
            return true;
        });
        // The wrong password is told and the dialog stays for another try.
        driver.expect([&unlock, &texts](QWidget* widget) {
            auto* box = qobject_cast<CUIFXMessageDialog*>(widget);
            if (!box)
                return false;
            texts << box->textLabel()->text();
            box->accept();
            // The second try is queued with the password dialog as its context. It runs after the
            // message box has closed, when the dialog can take input again, and not at all if the
            // dialog is gone.
            QTimer::singleShot(0, unlock, [&unlock] {
                unlock->findChild<QLineEdit*>(QStringLiteral("edtPassword"))->setText(QStringLiteral("opensesame"));
                unlock->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
            });
            return true;
        });
        answerMessage(driver, &texts, QStringLiteral("Cancel"));
        dialog.openZipFile();
        // The dialog names the file without its folder.
        QCOMPARE(shownName, QStringLiteral("locked.zip"));
        // Two texts in this order: the wrong password first, the chart number question second. A
        // third would mean that a password had been refused once more.
        QCOMPARE(texts.size(), 2);
        QCOMPARE(texts.at(0), QStringLiteral("The password is incorrect."));
        QVERIFY2(texts.at(1).contains(QLatin1String("A patient with the same chart number already exists.")), qPrintable(texts.at(1)));
        QVERIFY(texts.at(1).contains(QLatin1String("Patient ID : K0001")));
        // The package was read in full before the question was put: the dialog already holds the
        // patient of the package although the import was cancelled.
        QCOMPARE(dialog.exportData()->getPatient().getChartNo(), QStringLiteral("K0001"));
        QVERIFY(!log.contains(QStringLiteral("opensesame")));
        QVERIFY(!log.contains(QStringLiteral("wrongpass")));
        // The unpacked package does not outlive the import.
        QVERIFY(!QFileInfo::exists(dialog.importFolder()));
    }

    void chartNumberCheckOffersWhatTheLoginAllows_data()
    {
        // The questions depend on two things, the kind of login and whether the server knows the
        // chart number. A partner login is not offered a new patient: for a known number it can
        // merge or cancel, for an unknown one it can do no more than close.
        QTest::addColumn<bool>("partner");
        QTest::addColumn<QString>("chartNo");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("clinic, existing") << false << "K0001" << "Merge the patient data or add a new patient with another chart number."
                                          << QStringList{"Merge", "New Patient", "Cancel"};
        QTest::newRow("partner, existing") << true << "K0001" << "Please note that the existing patient may not be the same patient."
                                           << QStringList{"Merge", "Cancel"};
        QTest::newRow("partner, unknown") << true << "K9404" << "Retry after adding a patient in Luminor."
                                          << QStringList{"Close"};
    }
    void chartNumberCheckOffersWhatTheLoginAllows()
    {
        QFETCH(bool, partner);
        QFETCH(QString, chartNo);
        QFETCH(QString, text);
        QFETCH(QStringList, buttons);
        const QString package = ktest::environment().root() + QStringLiteral("/check-") + chartNo + QStringLiteral(".zip");
        QVERIFY(repack(m_plainPackage, package, chartNo));
        CHubFixture hub(m_standin.baseUrl(), m_token);
        prepare(hub);
        // Set after prepare(), which logs the user in, and before the dialog is made.
        hub.account()->setLoginLuminor(partner);
        CModalDriver driver;
        CPatientImportDialog dialog;
        QStringList texts;
        QStringList shown;
        QStringList clipped;
        answerFile(driver, package, false);
        driver.expect([&](QWidget* widget) {
            auto* box = qobject_cast<CUIFXMessageDialog*>(widget);
            if (!box)
                return false;
            texts << box->textLabel()->text();
            // The whole question can be read: the label holds its wrapped
            // text and lies inside the window.
            const QLabel* label = box->textLabel();
            // heightForWidth tells how high the wrapped text is at the label's present width. A
            // label 300 wide that needs 80 but is 60 high would cut off its last line. The second
            // half of the test maps the label into the window, as a label of the right height
            // could still reach past the window's edge.
            if (label->height() < label->heightForWidth(label->width())
                || !box->rect().contains(QRect(label->mapTo(box, QPoint(0, 0)), label->size())))
                clipped << QStringLiteral("%1x%2 for %3 in %4x%5")
                               .arg(label->width())
                               .arg(label->height())
                               .arg(label->heightForWidth(label->width()))
                               .arg(box->width())
                               .arg(box->height());
            // Visible buttons are collected in the order they are found, and the comparison below
            // is exact in that order. The last of them is kept, since in each of the three rows it
            // is the one that leaves the server unchanged.
            QAbstractButton* last = nullptr;
            for (QAbstractButton* b : box->findChildren<QAbstractButton*>()) {
                if (b->isVisible()) {
                    shown << b->text();
                    last = b;
                }
            }
            if (last) // the last one stops: Cancel or Close
                QTimer::singleShot(0, last, &QAbstractButton::click);
            return true;
        });
        dialog.openZipFile();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.at(0).contains(text), qPrintable(texts.at(0)));
        // The text begins with the chart number of the package, so the user sees which patient the
        // question is about.
        QVERIFY(texts.at(0).startsWith(QStringLiteral("Patient ID : ") + chartNo));
        QCOMPARE(shown, buttons);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char(' '))));
    }

    // The whole way round: the export's package comes in under a new chart number, and what the
    // server then holds is read back through requests and compared with the original. The suffix
    // is in capitals on purpose, as the check of the file name must not depend on the case.
    void exportedPackageComesBackAsANewPatient()
    {
        const QString package = ktest::environment().root() + QStringLiteral("/K9001.ZIP");
        QVERIFY(repack(m_plainPackage, package, QStringLiteral("K9001")));
        CHubFixture hub(m_standin.baseUrl(), m_token);
        prepare(hub);
        CModalDriver driver;
        CPatientImportDialog dialog;
        QSignalSpy done(&dialog, &CPatientImportDialog::signalImportPatientDone);
        QString shownChartNo;
        QString shownDoctor;
        QStringList unexpected;
        answerFile(driver, package, false);
        answerAddPatient(driver, &shownChartNo, &shownDoctor);
        // No message is expected. This waits for one all the same, so an error text ends up in
        // `unexpected` and fails the test with its words, where an unanswered box would block the
        // run.
        answerMessage(driver, &unexpected);
        dialog.openZipFile();
        QCOMPARE(unexpected, QStringList());
        QCOMPARE(shownChartNo, QStringLiteral("K9001"));
        QCOMPARE(shownDoctor, QStringLiteral("Dr. Alvarez"));
        // Every field of the package was stored, the doctor too, and those the
        // form does not show: middle name, classification and registration.
        const QJsonObject record = m_standin.patientRecord(m_token, QStringLiteral("K9001"));
        // The two fields must have a value at the source. If they were empty there, the comparison
        // below would also pass for an import that loses them.
        QVERIFY(!m_exportedRecord.value("strMiddleName").toString().isEmpty());
        QVERIFY(!m_exportedRecord.value("strClassification").toString().isEmpty());
        // Compared as raw JSON of the server, not through the program's patient class, so a field
        // the class does not carry cannot be missed. The chart number is left out, being the one
        // thing that has to differ.
        for (const char* key : {"strFirstName", "strLastName", "strGender", "dtBirthdate", "strRace", "strlDoctor",
                                "strJob", "strSocialID", "strPhone", "strMobile", "strEmail", "strZipCode", "strAddress",
                                "strMiddleName", "strClassification", "dtRegisteredDateTime"})
            QVERIFY2(record.value(QLatin1String(key)) == m_exportedRecord.value(QLatin1String(key)), key);
        QCOMPARE(done.size(), 1);
        QCOMPARE(done.at(0).at(0).toString(), QStringLiteral("K9001"));
        QVERIFY(!QFileInfo::exists(dialog.importFolder()));

        // Read back through the requests.
        CPatientData patients(&hub.client());
        // A new CPatientData is used, so the values come from the server and not from what the
        // import left in the hub.
        QCOMPARE(patients.loadPatientFromServer(QStringLiteral("K9001")), 0);
        QCOMPARE(patients.getPatientInfo().getLastName(), QStringLiteral("Doe"));
        QCOMPARE(patients.getPatientInfo().getDateOfBirth(), QDate(1990, 4, 12));
        QVERIFY(!patients.getPatientInfo().getPhotoIDName().isEmpty());
        CRecordsetData recordsets(&hub.client());
        recordsets.setChartNo(QStringLiteral("K9001"));
        QCOMPARE(recordsets.loadRecordsetsFromServer(), 0);
        const QVector<CRecordset> list = recordsets.getRecordsets();
        QCOMPARE(list.size(), 2);
        int cephs = 0;
        int imported = 0;
        for (const CRecordset& recordset : list) {
            const SRecordsetKey key = recordset.getRecordsetKey();
            QCOMPARE(recordsets.loadRecordsetImagesFromServer(key), 0);
            const QVector<CRecordsetImage> images = recordsets.getRecordsetImages(key);
            imported += images.size();
            for (const CRecordsetImage& image : images) {
                const QString folder = ktest::environment().root() + QStringLiteral("/readback");
                // Being listed is not enough: each image file and its thumbnail is fetched as
                // well. The thumbnail is asked for under the name that thumbnailFileName() builds
                // from the image name and the recordset's key, so an import that stored it under
                // another name fails here.
                QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(&hub.client(), 0, image.getFileName(), folder), 0);
                QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(&hub.client(), 1,
                                                                            CPatientImportDialog::thumbnailFileName(image.getFileName(), key),
                                                                            folder),
                         0);
                if (image.getModality() == QLatin1String("Cephalo_Lateral")) {
                    ++cephs;
                    // The copied DICOM file names the new patient.
                    QFile dicom(folder + QLatin1Char('/') + image.getFileName());
                    QVERIFY(dicom.open(QIODevice::ReadOnly));
                    // The bytes are searched for both chart numbers. The new one must be in the
                    // file and the old one must be gone, as a file that named both would still
                    // point to another patient.
                    const QByteArray bytes = dicom.readAll();
                    QVERIFY(bytes.contains("K9001"));
                    QVERIFY(!bytes.contains("K0001"));
                    QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(&hub.client(), 2,
                                                                                CRecordsetImage::getX9TagFileName(image.getFileName()), folder),
                             0);
                    QCOMPARE(recordsets.loadRecordsetVTOSTODataListFromServer(key), 0);
                    // The simulation entry belongs to the visit with the lateral image, so it is
                    // looked up under that visit's key. Exactly one entry shows that it was
                    // neither lost nor stored twice.
                    const QVector<CRecordsetVTOSTO> entries = recordsets.getRecordsetVTOSTODataList(key);
                    QCOMPARE(entries.size(), 1);
                    QCOMPARE(entries.at(0).getName(), QStringLiteral("Plan A"));
                }
            }
        }
        // 2 images in each of 2 visits make 4, and the 2 models of the second visit make 6. The
        // other tests that count images of a full import expect the same 6.
        QCOMPARE(imported, 6); // two per visit, and the second visit's two 3D models
        QCOMPARE(cephs, 1);
        // The request is made here and not through serverCharts(), since the chart's kind and
        // creation time are checked too and that helper returns names alone.
        auto* charts = new kpquellarclient::zezedor::CGetPatientCharts(&hub.client()); // the wait disposes of it
        charts->chartNo = QStringLiteral("K9001");
        QVector<kpquellarclient::zezedor::SPatientChartInfo> stored;
        QCOMPARE(CBlockingCall::wait(charts, 10000, [] {}, [&](bool, int, int) { stored = charts->patientCharts; }).result(), 0);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.at(0).chartType, 0);
        // The chart keeps the creation time it had in the export and does not get the time of the
        // import.
        QCOMPARE(stored.at(0).createdDateTime, QStringLiteral("2024-02-01T12:00:00"));
        QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(&hub.client(), 7, stored.at(0).chartFileName,
                                                                    ktest::environment().root() + QStringLiteral("/readback")),
                 0);
    }

    // The server refuses the new patient's add; the user reads why and
    // cancels the add dialog: no patient, and nothing of the import is kept
    // for a later start to finish.
    void aRefusedAddThenCancelledKeepsNothing()
    {
        const QString root = ktest::environment().root();
        const QString package = root + QStringLiteral("/refused-add.zip");
        QVERIFY(repack(m_plainPackage, package, QStringLiteral("K9109")));
        // A server of its own, told to refuse the first request that adds a patient. The shared
        // one has to stay free of refusals for the other tests.
        ktest::CImagingServerStandin server;
        QVERIFY2(server.start(root + QStringLiteral("/refused-add"),
                              {QStringLiteral("--refuse-request"), QStringLiteral("POST"),
                               QStringLiteral("/api/v1/x9ds/patientsr2"), QStringLiteral("1")}),
                 qPrintable(server.errorText()));
        CHubFixture hub(server.baseUrl(), server.requestUserToken());
        prepare(hub);
        CModalDriver driver;
        CPatientImportDialog dialog;
        QStringList texts;
        answerFile(driver, package, false);
        answerAddPatient(driver);
        // The refusal read, the add dialog cancelled.
        driver.expect([&texts](QWidget* widget) {
            auto* box = qobject_cast<CUIFXMessageDialog*>(widget);
            if (!box)
                return false;
            texts << box->textLabel()->text();
            QTimer::singleShot(0, box, &QDialog::accept);
            // The refusal leaves the add dialog open. It is looked for among the top-level windows
            // 100 ms later, when the message box on top of it has closed, and then cancelled.
            QTimer::singleShot(100, [] {
                for (QWidget* top : QApplication::topLevelWidgets())
                    if (auto* add = qobject_cast<CPatientInformationDialog*>(top))
                        clickLater(add->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")), QDialogButtonBox::Cancel);
            });
            return true;
        });
        // Catches a second message, should there be one. The count of one text below would then
        // fail, as a cancelled add must not be reported again at the end.
        answerMessage(driver, &texts);
        dialog.openZipFile();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.first().contains(QStringLiteral("Failed to add the patient.")), qPrintable(texts.first()));
        CPatientData patients(&hub.client());
        // The load fails because the server has no patient of this number. A 0 would mean that the
        // refused add had got through after all.
        QCOMPARE(patients.loadPatientFromServer(QStringLiteral("K9109")), -1);
        // Two places are checked: the list of imports waiting to be sent, and the folder on disk
        // where their files are kept. Something left in either would be taken up at the next start
        // and create the patient the user had cancelled.
        QCOMPARE(COutbox::items(COutbox::ePatientImport).size(), 0);
        QVERIFY(QDir(COutbox::folder() + QStringLiteral("/patientimport")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        server.stop();
    }

    // One refused upload must not stop the import. The rest is stored, the user is told once at
    // the end, and the refused image is kept and sent later.
    void failedUploadsAreToldOnceAtTheEnd()
    {
        // A server that refuses the first image upload.
        ktest::CImagingServerStandin refusing;
        QVERIFY2(refusing.start(ktest::environment().root() + QStringLiteral("/refusing"),
                                {QStringLiteral("--refuse-request"), QStringLiteral("POST"),
                                 QStringLiteral("/api/v1/fs/filesbychartnor2"), QStringLiteral("1")}),
                 qPrintable(refusing.errorText()));
        const QString package = ktest::environment().root() + QStringLiteral("/K9003.zip");
        QVERIFY(repack(m_plainPackage, package, QStringLiteral("K9003")));
        CHubFixture hub(refusing.baseUrl(), refusing.requestUserToken());
        prepare(hub);
        CModalDriver driver;
        CPatientImportDialog dialog;
        QSignalSpy done(&dialog, &CPatientImportDialog::signalImportPatientDone);
        QStringList texts;
        answerFile(driver, package, false);
        answerAddPatient(driver);
        answerMessage(driver, &texts);
        dialog.openZipFile();
        QCOMPARE(done.size(), 1);
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.at(0).startsWith(QLatin1String("The patient was imported, but these could not be stored:")),
                 qPrintable(texts.at(0)));
        // The message has two parts with an empty line between them. The first is a heading
        // followed by one line for each thing not stored, so one line break in it means one entry.
        const QStringList told = texts.at(0).split(QStringLiteral("\n\n"));
        QCOMPARE(told.value(0).count(QLatin1Char('\n')), 1); // the one refused image
        QCOMPARE(told.value(1),
                 QStringLiteral("What the server did not take is kept on this computer and stored when the server takes it."));
        // The other images went on.
        CRecordsetData recordsets(&hub.client());
        recordsets.setChartNo(QStringLiteral("K9003"));
        // Counts the images the server lists for the patient over its recordsets. The store is
        // cleared at each call, as it is asked before and after the second send. A request that
        // fails gives -1, which matches neither expected number.
        const auto placed = [&recordsets] {
            int images = 0;
            recordsets.clear();
            recordsets.setChartNo(QStringLiteral("K9003"));
            if (recordsets.loadRecordsetsFromServer() != 0)
                return -1;
            for (const CRecordset& recordset : recordsets.getRecordsets()) {
                if (recordsets.loadRecordsetImagesFromServer(recordset.getRecordsetKey()) != 0)
                    return -1;
                images += recordsets.getRecordsetImages(recordset.getRecordsetKey()).size();
            }
            return images;
        };
        // Six images in the package less the refused one.
        QCOMPARE(placed(), 5);
        // The refused image waits in the outbox, which stores it once the
        // server takes it; the rest is not stored again.
        const QList<COutbox::SItem> waiting = COutbox::items(COutbox::ePatientImport);
        QCOMPARE(waiting.size(), 1);
        QCOMPARE(waiting.first().chartNo, QStringLiteral("K9003"));
        QCOMPARE(COutbox::send(waiting.first()), 0);
        QCOMPARE(placed(), 6);
        QVector<kpquellarclient::x9ds::SImageInfo> uploaded;
        QCOMPARE(CFileTransferHelper::getPatientImageList(&hub.client(), QStringLiteral("K9003"), &uploaded), 0);
        // The list of uploaded files is checked besides the list of placed images: an image sent
        // twice but placed once would show here as a seventh file.
        QCOMPARE(uploaded.size(), 6);
        QCOMPARE(COutbox::items(COutbox::ePatientImport).size(), 0);
        refusing.stop();
    }

    // Looks at the merge view without merging: what ticking a field, a recordset or the chart
    // shows on the server's side, and that unticking brings the former state back. At the end the
    // view is closed, and the server must be unchanged.
    void mergeViewShowsTheChoiceAndReverts()
    {
        const QString package = ktest::environment().root() + QStringLiteral("/merge-view.zip");
        // The changes give the view something to show. Name and e-mail differ from the server's,
        // and the second visit is moved by one day, so its key is one the server does not have and
        // ticking it must add a pane.
        QVERIFY(repack(m_plainPackage, package, QStringLiteral("K0001"), QString(),
                       {QStringLiteral("<LastName>Doe</LastName>"), QStringLiteral("<LastName>Dough</LastName>"),
                        QStringLiteral("jane.doe@example.invalid"), QStringLiteral("jane@new.invalid"),
                        QStringLiteral("<CreatedDate>2024-08-20</CreatedDate>"), QStringLiteral("<CreatedDate>2024-08-21</CreatedDate>")}));
        CHubFixture hub(m_standin.baseUrl(), m_token);
        prepare(hub);
        CModalDriver driver;
        CPatientImportDialog dialog;
        QStringList texts;
        // The values are collected while the view is open and compared after openZipFile has
        // returned. QCOMPARE leaves its function with a plain return, which a handler that returns
        // a bool cannot have in it.
        QMap<QString, QString> seen;
        QStringList panesBefore, panesTicked, panesUnticked, chartsBefore, chartsTicked, chartsUnticked, chartsByHeader;
        QStringList chartLayout;
        answerFile(driver, package, false);
        answerMessage(driver, &texts, QStringLiteral("Merge"));
        driver.expect([&](QWidget* widget) {
            if (widget != &dialog)
                return false;
            using F = CPatientImportDialog;
            seen[QStringLiteral("title")] = dialog.windowTitle();
            seen[QStringLiteral("name")] = dialog.serverFieldEdit(F::eName)->text();
            // The edit on the server's side is read before and after this click, so both the old
            // and the new name are seen.
            dialog.fieldCheckBox(F::eName)->click();
            seen[QStringLiteral("name ticked")] = dialog.serverFieldEdit(F::eName)->text();
            seen[QStringLiteral("email")] = dialog.serverFieldEdit(F::eEmail)->text();
            // "Select All" comes after a single tick and before a single untick. The name must
            // stay ticked through it, and the photo must be free to be unticked by itself
            // afterwards.
            dialog.selectAllCheckBox()->click();
            dialog.fieldCheckBox(F::ePhoto)->click();
            seen[QStringLiteral("email all")] = dialog.serverFieldEdit(F::eEmail)->text();
            seen[QStringLiteral("doctor2 all")] = dialog.serverFieldEdit(F::eDoctor2)->text();
            seen[QStringLiteral("photo box")] = dialog.fieldCheckBox(F::ePhoto)->isChecked() ? "ticked" : "not ticked";
            seen[QStringLiteral("name box")] = dialog.fieldCheckBox(F::eName)->isChecked() ? "ticked" : "not ticked";
            // A recordset the server lacks comes and goes on the right.
            panesBefore = paneNames(dialog.serverThumbSet());
            tickPane(dialog.importThumbSet(), QStringLiteral("Progress : 2024-08-21"), true);
            panesTicked = paneNames(dialog.serverThumbSet());
            tickPane(dialog.importThumbSet(), QStringLiteral("Progress : 2024-08-21"), false);
            panesUnticked = paneNames(dialog.serverThumbSet());
            // The chart pane replaces the server's charts and reverts from the hidden copy.
            chartsBefore = chartItemFiles(dialog.serverChartPane());
            clickChart(dialog);
            chartsTicked = chartItemFiles(dialog.serverChartPane());
            clickChart(dialog);
            chartsUnticked = chartItemFiles(dialog.serverChartPane());
            // The tick shows in the chart pane's header, and a click there ticks it too.
            CThumbPane* chartPane = dialog.importChartPane();
            QPushButton* tick = chartPane->header()->titleButton();
            chartLayout = ktest::layoutFindings(dialog.findChild<QWidget*>(QStringLiteral("wdgImportChart")));
            seen[QStringLiteral("chart header")] = tick->isVisible() ? chartPane->header()->getTitle() : QStringLiteral("hidden");
            // A picture of the unticked header button is taken before the click. Comparing it with
            // one taken after shows that the tick is really painted and not just set in the
            // button's state.
            const QImage unticked = tick->grab().toImage();
            QTest::mouseClick(tick, Qt::LeftButton);
            seen[QStringLiteral("header click")] = chartPane->isHeaderSelected() && tick->isChecked() ? "ticked" : "not ticked";
            seen[QStringLiteral("tick drawn")] = tick->grab().toImage() != unticked ? "yes" : "no";
            chartsByHeader = chartItemFiles(dialog.serverChartPane());
            // clickChart() toggles the selection of the list, and the header was ticked by the
            // mouse just before. This unticks the pane only if the click on the header had also
            // selected the item in the list, so the two have to be kept in step.
            clickChart(dialog);
            seen[QStringLiteral("list click")] = chartPane->isHeaderSelected() || tick->isChecked() ? "ticked" : "not ticked";
            QTimer::singleShot(0, &dialog, &QDialog::reject);
            return true;
        });
        dialog.openZipFile();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.at(0).contains(QLatin1String("Merge the patient data or add a new patient with another chart number.")),
                 qPrintable(texts.at(0)));
        QCOMPARE(seen.value("title"), QStringLiteral("IMPORT"));
        QCOMPARE(seen.value("name"), formatPatientName(QStringLiteral("Jane"), QStringLiteral("Doe")));
        QCOMPARE(seen.value("name ticked"), formatPatientName(QStringLiteral("Jane"), QStringLiteral("Dough")));
        QCOMPARE(seen.value("email"), QStringLiteral("jane.doe@example.invalid"));
        QCOMPARE(seen.value("email all"), QStringLiteral("jane@new.invalid"));
        QCOMPARE(seen.value("doctor2 all"), QStringLiteral("None"));
        QCOMPARE(seen.value("photo box"), QStringLiteral("not ticked"));
        QCOMPARE(seen.value("name box"), QStringLiteral("ticked"));
        // The server's side starts with three panes; the one without a name comes first through
        // the sorting in paneNames().
        QCOMPARE(panesBefore, (QStringList{QString(), QStringLiteral("Initial : 2024-02-01"), QStringLiteral("Progress : 2024-08-20")}));
        // The added pane belongs at the end of the sorted list, so appending it keeps the expected
        // list in order.
        QCOMPARE(panesTicked, panesBefore + QStringList{QStringLiteral("Progress : 2024-08-21")});
        QCOMPARE(panesUnticked, panesBefore);
        QCOMPARE(chartsBefore.size(), 1);
        QVERIFY(!chartsBefore.at(0).isEmpty());
        QCOMPARE(chartsTicked, QStringList{QString()}); // the package's chart, not yet on the server
        QCOMPARE(chartsUnticked, chartsBefore);
        QCOMPARE(seen.value("chart header"), QStringLiteral("Patient Chart"));
        QCOMPARE(chartLayout, QStringList());
        QCOMPARE(seen.value("header click"), QStringLiteral("ticked"));
        QCOMPARE(seen.value("tick drawn"), QStringLiteral("yes"));
        QCOMPARE(chartsByHeader, chartsTicked);
        QCOMPARE(seen.value("list click"), QStringLiteral("not ticked"));
        // Nothing was written.
        CPatientData patients(&hub.client());
        // Read anew from the server. The last name and the chart must be the old ones, although
        // both had been ticked in the view.
        QCOMPARE(patients.loadPatientFromServer(QStringLiteral("K0001")), 0);
        QCOMPARE(patients.getPatientInfo().getLastName(), QStringLiteral("Doe"));
        QCOMPARE(serverCharts(&hub.client(), QStringLiteral("K0001")), chartsBefore);
    }

    // A package's thumbnails are read by the walker before they are shown: a
    // run-length coded one whose rows are cut is not shown as a whole black
    // picture.
    void packageThumbnailsAreWalked()
    {
        const QString package = ktest::environment().root() + QStringLiteral("/walked-thumbnails.zip");
        QVERIFY(repack(m_plainPackage, package, QStringLiteral("K0001")));
        // Despite the entry's name ending in .jpg, the picture put there is a bitmap, so it must
        // be judged by its content.
        const QString cut = ktest::environment().root() + QStringLiteral("/cut-rle.bmp");
        {
            QFile file(cut);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The block around these lines closes the file before the Python script reads it; the
            // last bytes could otherwise still be in QFile's buffer.
            QVERIFY(file.write(ktest::rleBmpWithoutRows(2000)) > 0);
        }
        // Both -1 and 0 fail here. Without a replaced thumbnail the test would look at good
        // pictures and pass without having tested anything.
        QVERIFY(replaceThumbnails(package, cut) > 0);
        CHubFixture hub(m_standin.baseUrl(), m_token);
        prepare(hub);
        CModalDriver driver;
        CPatientImportDialog dialog;
        QStringList texts;
        int images = 0;
        QStringList shown;
        answerFile(driver, package, false);
        answerMessage(driver, &texts, QStringLiteral("Merge"));
        driver.expect([&](QWidget* widget) {
            if (widget != &dialog)
                return false;
            // The lists of the package's side are walked while the view is open. For each image
            // item that has a picture, its name and size are noted, so a failure names the item.
            for (CThumbnailListWidget* list : dialog.importThumbSet()->findChildren<CThumbnailListWidget*>()) {
                for (int row = 0; row < list->count(); ++row) {
                    const SThumbnailInfo info = static_cast<CThumbnailListWidgetItem*>(list->item(row))->itemData();
                    if (info.text != info.urlText(1))
                        continue; // an analysis or simulation item shows its own picture
                    ++images;
                    if (!info.image.isNull())
                        shown << QStringLiteral("%1: %2 x %3").arg(info.text).arg(info.image.width()).arg(info.image.height());
                }
            }
            QTimer::singleShot(0, &dialog, &QDialog::reject);
            return true;
        });
        dialog.openZipFile();
        QCOMPARE(texts.size(), 1);
        // Guards the check after it: with no image item found, "no picture of 2000 x 2000" would
        // be true without meaning anything.
        QVERIFY(images > 0);
        // An item without its package thumbnail shows the server's, if any.
        QVERIFY2(shown.filter(QStringLiteral(": 2000 x 2000")).isEmpty(), qPrintable(shown.join(QLatin1String(", "))));
    }

private:
    // The merge against a server of its own; `refusal` makes it refuse one request.
    struct SMergeRun {
        // The message boxes after the first question, in their order: the confirmation of the
        // merge, then, if something went wrong, the text about it.
        QStringList messages;
        // How often the dialog reported a finished import: 1 after a merge that was carried out,
        // even with a refused step, and 0 after one that was stopped.
        int done = 0;
        // The image lists hold "modality=file name" as recordsetFiles() gives them; the entry
        // names in the vtosto lists belong to the Initial recordset. "Before" is read before the
        // dialog opens, "After" when it has closed and before anything waiting is sent.
        QStringList initialBefore, progressBefore, chartsBefore, vtostoBefore;
        QStringList initialAfter, progressAfter, chartsAfter, vtostoAfter;
        CPatientInfo patient;
        QJsonObject recordBefore, recordAfter; // the server's K0001
        QStringList chartUploads; // "attachedFileName" of each chart sent
        QStringList shown; // "field: text, ticked or not, enabled or not" of the merge view after the clicks
        // Another workstation's change while the merge view is shown, on its own client.
        std::function<void(kprestclient::CHttpClient*)> meanwhile;
        CRecordset initialAfter_; // the server's Initial recordset after the merge
        // The outbox's items of the merge left waiting, each one's send, those left after.
        int waiting = 0, left = 0;
        // The result of each send in turn, 0 for one the server took.
        QList<int> sent;
        QStringList initialFinished, progressFinished, chartsFinished, vtostoFinished; // after the sends
    };
    // `source`: a package to merge as it is (else the plain package with a
    // changed name and e-mail); `selectAll`: "Select All" clicked after the fields.
    void runMerge(const QString& folder, const QStringList& refusal, bool recordset, bool charts, SMergeRun* run,
                  const QList<int>& fields = {CPatientImportDialog::eName}, const QString& source = QString(),
                  bool selectAll = false)
    {
        // Runs one whole merge into the demo patient and leaves the state of the server in `run`
        // at three points: before, after the dialog, and after the outbox has sent what was left.
        // A check that fails in here returns from this helper alone; the test goes on with a run
        // that is not filled, and its own first checks then fail.
        ktest::CImagingServerStandin server;
        // The request log shows what was sent, not just what the server ended up with. The chart
        // uploads are read from it at the end.
        const QString requestLog = ktest::environment().root() + QLatin1Char('/') + folder + QStringLiteral("-requests.jsonl");
        QVERIFY2(server.start(ktest::environment().root() + QLatin1Char('/') + folder,
                              QStringList{QStringLiteral("--request-log"), requestLog}
                                  + (refusal.isEmpty() ? QStringList() : QStringList{QStringLiteral("--refuse-request")} + refusal)),
                 qPrintable(server.errorText()));
        const QString package = ktest::environment().root() + QLatin1Char('/') + folder + QStringLiteral(".zip");
        // The chart number is that of the existing patient, so the import asks what to do and can
        // be told to merge. A `source` given by the caller is copied without replacements, because
        // in an anonymised package the old texts need not be there and repack() would stop on
        // them.
        QVERIFY(repack(source.isEmpty() ? m_plainPackage : source, package, QStringLiteral("K0001"), QString(),
                       source.isEmpty() ? QStringList {QStringLiteral("<LastName>Doe</LastName>"),
                                                       QStringLiteral("<LastName>Dough</LastName>"),
                                                       QStringLiteral("jane.doe@example.invalid"),
                                                       QStringLiteral("jane@new.invalid")}
                                        : QStringList()));
        const QString token = server.requestUserToken();
        CHubFixture hub(server.baseUrl(), token);
        prepare(hub);
        run->recordBefore = server.patientRecord(token, QStringLiteral("K0001"));
        CRecordsetData recordsets(&hub.client());
        recordsets.setChartNo(QStringLiteral("K0001"));
        QCOMPARE(recordsets.loadRecordsetsFromServer(), 0);
        // Loads the entries anew at each call, so the same function serves for before, after and
        // finished.
        auto vtosto = [&recordsets] {
            recordsets.loadRecordsetVTOSTODataListFromServer(kInitial);
            QStringList names;
            for (const CRecordsetVTOSTO& entry : recordsets.getRecordsetVTOSTODataList(kInitial))
                names << entry.getName();
            return names;
        };
        run->initialBefore = recordsetFiles(recordsets, kInitial);
        run->progressBefore = recordsetFiles(recordsets, kProgress);
        run->chartsBefore = serverCharts(&hub.client(), QStringLiteral("K0001"));
        run->vtostoBefore = vtosto();
        {
            CModalDriver driver;
            CPatientImportDialog dialog;
            QSignalSpy done(&dialog, &CPatientImportDialog::signalImportPatientDone);
            QStringList boxes;
            answerFile(driver, package, false);
            answerMessage(driver, &boxes, QStringLiteral("Merge"));
            driver.expect([&](QWidget* widget) {
                if (widget != &dialog)
                    return false;
                // click() toggles a box. A field that is listed once and was unticked when the
                // view opened is ticked afterwards.
                for (int field : fields)
                    dialog.fieldCheckBox(CPatientImportDialog::EField(field))->click();
                if (selectAll)
                    dialog.selectAllCheckBox()->click();
                for (int f = 0; f < CPatientImportDialog::eFieldCount; ++f) {
                    QCheckBox* box = dialog.fieldCheckBox(CPatientImportDialog::EField(f));
                    // Box and line belong together by name: "chk" is exchanged for "edt", so a box
                    // named chkX finds the line edtX. A field without such a line, for instance
                    // one that is shown as a picture, is noted with an empty text.
                    auto* edit = dialog.findChild<QLineEdit*>(box->objectName().replace(QLatin1String("chk"), QLatin1String("edt")));
                    run->shown << QStringLiteral("%1: %2, %3, %4")
                                      .arg(box->text(), edit ? edit->text() : QString(),
                                           box->isChecked() ? QStringLiteral("ticked") : QStringLiteral("unticked"),
                                           box->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"));
                }
                if (recordset)
                    tickPane(dialog.importThumbSet(), QStringLiteral("Initial : 2024-02-01"), true);
                // Runs after the view has loaded the server's data and before OK, which is the
                // moment in which a change from elsewhere could be overwritten by a merge working
                // from the older copy.
                if (run->meanwhile)
                    run->meanwhile(&hub.client());
                if (charts)
                    clickChart(dialog);
                clickLater(dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")), QDialogButtonBox::Ok);
                return true;
            });
            answerMessage(driver, &run->messages, QStringLiteral("OK"));
            // Just waits for a further message after the confirmation. In a run without failure
            // none comes, and `messages` stays at one text.
            answerMessage(driver, &run->messages);
            dialog.openZipFile();
            run->done = done.size();
            if (!done.isEmpty())
                QCOMPARE(done.at(0).at(0).toString(), QStringLiteral("K0001"));
            // No progress window may remain as a child of the dialog, whether the merge went
            // through or was refused.
            QVERIFY(!dialog.findChild<CUIProgressDialog*>());
        }
        CPatientData patients(&hub.client());
        QCOMPARE(patients.loadPatientFromServer(QStringLiteral("K0001")), 0);
        run->patient = patients.getPatientInfo();
        run->recordAfter = server.patientRecord(token, QStringLiteral("K0001"));
        run->initialAfter = recordsetFiles(recordsets, kInitial);
        run->progressAfter = recordsetFiles(recordsets, kProgress);
        run->chartsAfter = serverCharts(&hub.client(), QStringLiteral("K0001"));
        // recordsetFiles() reloads images, but the recordsets themselves are still those loaded
        // before the merge. They are cleared and read again so that initialAfter_ has the fields
        // the server now holds.
        recordsets.clear();
        recordsets.setChartNo(QStringLiteral("K0001"));
        recordsets.loadRecordsetsFromServer();
        run->initialAfter_ = recordsets.getRecordset(kInitial);
        run->vtostoAfter = vtosto();
        // A step the server refused waits in the outbox; its next send, which
        // the server takes, finishes the merge.
        const QList<COutbox::SItem> waiting = COutbox::items(COutbox::ePatientImport);
        run->waiting = waiting.size();
        // The refusal was for one request, so this send is taken. The states read after it show
        // whether finishing a merge repeats a step that had already been carried out.
        for (const COutbox::SItem& item : waiting)
            run->sent << COutbox::send(item);
        run->left = COutbox::items(COutbox::ePatientImport).size();
        run->initialFinished = recordsetFiles(recordsets, kInitial);
        run->progressFinished = recordsetFiles(recordsets, kProgress);
        run->chartsFinished = serverCharts(&hub.client(), QStringLiteral("K0001"));
        run->vtostoFinished = vtosto();
        // The log is read last, so chart uploads made by the outbox are in the list as well as
        // those of the dialog.
        for (const QJsonObject& r : ktest::readJsonLines(requestLog)) {
            if (r.value(QStringLiteral("path")).toString() == QLatin1String("/api/v1/fs/filesbychartnor2")) {
                const QJsonObject fields = r.value(QStringLiteral("fields")).toObject();
                if (fields.value(QStringLiteral("fileType")).toString() == QLatin1String("CHT"))
                    run->chartUploads << fields.value(QStringLiteral("attachedFileName")).toString();
            }
        }
        server.stop();
    }

private slots:
    // The plain case with nothing refused: the name, the Initial recordset and the chart are
    // ticked, and the rest of the patient must come out as it went in. The e-mail differs in the
    // package but is not ticked, so the server's must stay.
    void mergeReplacesOnlyWhatWasTicked()
    {
        SMergeRun run;
        runMerge(QStringLiteral("merge"), {}, true, true, &run);
        QCOMPARE(run.done, 1);
        QCOMPARE(run.messages.size(), 1); // the confirmation only
        QVERIFY2(run.messages.at(0).startsWith(QLatin1String("The existing patient data will be replaced")), qPrintable(run.messages.at(0)));
        QCOMPARE(run.patient.getLastName(), QStringLiteral("Dough"));
        QCOMPARE(run.patient.getEmail(), QStringLiteral("jane.doe@example.invalid"));
        QCOMPARE(run.patient.getDoctorList(), QStringList{QStringLiteral("Dr. Alvarez")});
        // The ticked recordset's images were replaced modality for modality.
        QCOMPARE(run.initialAfter.size(), run.initialBefore.size());
        // Both lists are sorted by modality first, so the entries at place i belong together. The
        // modality must be equal and the file must be a new one; a file found in the old list
        // would mean that the image was not replaced.
        for (int i = 0; i < run.initialAfter.size(); ++i) {
            QCOMPARE(run.initialAfter.at(i).section(QLatin1Char('='), 0, 0), run.initialBefore.at(i).section(QLatin1Char('='), 0, 0));
            QVERIFY(!run.initialBefore.contains(run.initialAfter.at(i)));
        }
        QCOMPARE(run.vtostoAfter, run.vtostoBefore);
        QCOMPARE(run.progressAfter, run.progressBefore);
        // The server's chart gave way to the package's, sent as its local path with the chart's kind.
        QCOMPARE(run.chartsAfter.size(), 1);
        // One chart before and one after: a different name shows that it was replaced, the count
        // of one that the old chart did not stay beside the new.
        QVERIFY(run.chartsAfter != run.chartsBefore);
        QCOMPARE(run.chartUploads.size(), 1);
        QCOMPARE(run.waiting, 0);
        QVERIFY2(run.chartUploads.at(0).endsWith(QLatin1String(".xml|Treatment"))
                     || run.chartUploads.at(0).endsWith(QLatin1String(".xml|History")),
                 qPrintable(run.chartUploads.join('|')));
    }

    // Another workstation changes the Initial recordset's description while
    // the merge view is shown: the merge brings only the package's changed
    // fields onto the server's recordset, and that description stays.
    void mergeKeepsAnotherWorkstationsRecordsetChange()
    {
        SMergeRun run;
        CRecordset shown;
        // Stands for the other workstation. It loads the recordset into a store of its own, keeps
        // that state in `shown`, and writes back a copy with a changed description.
        run.meanwhile = [&shown](kprestclient::CHttpClient* client) {
            CRecordsetData other(client);
            other.setChartNo(QStringLiteral("K0001"));
            QCOMPARE(other.loadRecordsetsFromServer(), 0);
            shown = other.getRecordset(kInitial);
            CRecordset changed = shown;
            changed.setDescription(QStringLiteral("Changed elsewhere"));
            QCOMPARE(other.updateRecordsetOnServer(kInitial, changed), 0);
        };
        runMerge(QStringLiteral("merge-elsewhere"), {}, true, false, &run);
        QCOMPARE(run.done, 1);
        QCOMPARE(run.messages.size(), 1); // the confirmation only
        // The description written in between must survive. A merge that sent back the whole
        // recordset as it was when the view opened would set it back.
        QCOMPARE(run.initialAfter_.getDescription(), QStringLiteral("Changed elsewhere"));
        // Stage and date are compared with the state before, to see that the update in between and
        // the merge left the other fields alone.
        QCOMPARE(run.initialAfter_.getStage(), shown.getStage());
        QCOMPARE(run.initialAfter_.getCreatedDate(), kInitial.createdDate);
    }

    // Export Patient of K0001 with "Anonymize Patient Information: Use",
    // then Import Patient of that package into the clinic that holds K0001 →
    // Merge → "Select All" → OK: the merge view shows the withheld fields as
    // such, unticked; the stored name, birth date, gender and race stay.
    void mergeOfAnAnonymisedPackageKeepsTheIdentity()
    {
        const QString anonymous = ktest::environment().root() + QStringLiteral("/k0001-anonymous.zip");
        {
            // The block ends the hub, the policy and the export dialog before the merge starts.
            // The merge then runs with a hub of its own and without the anonymising policy, like
            // another clinic's program would.
            CHubFixture hub(m_standin.baseUrl(), m_token);
            prepare(hub);
            QCOMPARE(hub.patients()->loadPatientFromServer(QStringLiteral("K0001")), 0);
            hub.recordsets()->setChartNo(QStringLiteral("K0001"));
            QCOMPARE(hub.recordsets()->loadRecordsetsFromServer(), 0);
            // Declared after the hub, whose settings it points into, and before the export dialog,
            // so the policy is on for the whole export.
            CPrivacyPolicyGuard policy(hub);
            CModalDriver driver;
            CPatientExportDialog dialog;
            answerFile(driver, anonymous, true);
            QTimer::singleShot(0, &dialog, [&dialog] {
                dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Ok)->click();
            });
            dialog.exec();
            QVERIFY(QFileInfo::exists(anonymous));
        }
        SMergeRun run;
        // No field is ticked singly; "Select All" is the one click that could bring the withheld
        // values in. The package is passed as `source`, so it is merged as the export wrote it.
        runMerge(QStringLiteral("anonymous"), {}, false, false, &run, {}, anonymous, true);
        QCOMPARE(run.done, 1);
        // The texts have the form that runMerge() builds: title, shown text, ticked or not,
        // enabled or not. "Disabled" is what keeps "Select All", and the user, from ticking the
        // field.
        for (const char* field : {"Name", "Date of Birth", "Gender", "Race"})
            QVERIFY2(run.shown.contains(QStringLiteral("%1: withheld, unticked, disabled").arg(QLatin1String(field))),
                     qPrintable(run.shown.join(QStringLiteral(" | "))));
        QCOMPARE(run.patient.getFirstName(), QStringLiteral("Jane"));
        QCOMPARE(run.patient.getLastName(), QStringLiteral("Doe"));
        QCOMPARE(run.patient.getDateOfBirth(), QDate(1990, 4, 12));
        QCOMPARE(run.patient.getGender(), QStringLiteral("F"));
        QCOMPARE(run.patient.getRace(), QStringLiteral("Caucasian"));
        // The middle name is compared here too, which the view does not list as a field of its
        // own. Raw values are compared, so a name replaced by an empty text is noticed.
        for (const char* key : {"strFirstName", "strLastName", "strMiddleName", "dtBirthdate", "strGender", "strRace"})
            QCOMPARE(run.recordAfter.value(QLatin1String(key)), run.recordBefore.value(QLatin1String(key)));
    }

    void mergeKeepsEveryFieldNotTicked_data()
    {
        QTest::addColumn<QList<int>>("fields");
        QTest::addColumn<QStringList>("changed");
        QTest::newRow("no field") << QList<int>{} << QStringList{};
        // The name field covers more than the last name, but the package differs from the server
        // in the last name alone. One changed key is therefore the whole expected effect.
        QTest::newRow("name") << QList<int>{CPatientImportDialog::eName} << QStringList{"strLastName"};
    }
    void mergeKeepsEveryFieldNotTicked()
    {
        QFETCH(QList<int>, fields);
        QFETCH(QStringList, changed);
        SMergeRun run;
        // The tag becomes part of a folder name, with "-" for the spaces: the row "no field" works
        // in "keep-no-field". Each row so gets a server folder and a package of its own.
        runMerge(QStringLiteral("keep-") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')),
                 {}, true, false, &run, fields);
        QCOMPARE(run.done, 1);
        // Classification is a field the merge view does not offer. It must have a value
        // beforehand, or losing it in the merge would not show as a change.
        QCOMPARE(run.recordBefore.value("strClassification").toString(), QStringLiteral("Class I"));
        // The keys are joined to one text, so that a failure prints which fields changed and not
        // merely how many.
        QCOMPARE(ktest::changedKeys(run.recordBefore, run.recordAfter).join(QLatin1Char(',')), changed.join(QLatin1Char(',')));
    }

    void aMergeFailingPartWayLosesNothing_data()
    {
        QTest::addColumn<QStringList>("refusal");
        QTest::addColumn<bool>("recordset");
        QTest::addColumn<bool>("charts");
        QTest::addColumn<QString>("message");
        // The charts go up by the same request path as the images. The recordset is left unticked
        // in this row so that the first upload, the one refused, is certain to be the chart's.
        QTest::newRow("chart upload") << QStringList{"POST", "/api/v1/fs/filesbychartnor2", "1"} << false << true
                                      << "The patient was imported, but these could not be stored:";
        QTest::newRow("image record") << QStringList{"POST", "/api/v1/zezedor/recordsetimages", "1"} << true << false
                                      << "The patient was imported, but these could not be stored:";
        QTest::newRow("simulation entry") << QStringList{"PUT", "/api/v1/zezedor/vtostodata", "1"} << true << false
                                          << "The patient was imported, but these could not be stored:";
        // The number 3 lets the earlier reads of the patient through. The refused one comes after
        // the user has confirmed, when the merge reads the patient once more before it writes
        // anything.
        QTest::newRow("server patient") << QStringList{"GET", "/api/v1/x9ds/patientsbychartnor2", "3"} << true << true
                                        << "The patient of this chart number could not be read from the server, so nothing was merged.";
    }
    void aMergeFailingPartWayLosesNothing()
    {
        QFETCH(QStringList, refusal);
        QFETCH(bool, recordset);
        QFETCH(bool, charts);
        QFETCH(QString, message);
        SMergeRun run;
        runMerge(QStringLiteral("refuse-") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')),
                 refusal, recordset, charts, &run);
        // The confirmation and the report of the failure, and nothing more.
        QCOMPARE(run.messages.size(), 2);
        QVERIFY2(run.messages.at(1).startsWith(message), qPrintable(run.messages.at(1)));
        // A refused GET is the patient that could not be read: that merge must not begin. The
        // three other rows refuse a writing request, and there the merge goes on with what the
        // server takes.
        const bool stopped = refusal.at(0) == QLatin1String("GET");
        QCOMPARE(run.done, stopped ? 0 : 1);
        QCOMPARE(run.patient.getLastName(), stopped ? QStringLiteral("Doe") : QStringLiteral("Dough"));
        // What the server had is still there.
        QCOMPARE(run.vtostoAfter, run.vtostoBefore);
        for (const QString& chart : run.chartsBefore)
            QVERIFY2(run.chartsAfter.contains(chart), qPrintable(chart));
        auto modalities = [](const QStringList& files) {
            QStringList list;
            for (const QString& file : files)
                list << file.section(QLatin1Char('='), 0, 0);
            return list;
        };
        // The images may have been exchanged, but no modality may be missing in between: an old
        // image must not be removed before its replacement is in place.
        QCOMPARE(modalities(run.initialAfter), modalities(run.initialBefore));
        if (refusal.at(1).endsWith(QLatin1String("recordsetimages"))) {
            // One registration was refused, so exactly one old image is still in the recordset;
            // the others have been replaced.
            int kept = 0;
            for (const QString& file : run.initialBefore)
                kept += run.initialAfter.contains(file) ? 1 : 0;
            QCOMPARE(kept, 1); // the image whose replacement was refused
        }
        if (stopped) {
            QCOMPARE(run.initialAfter, run.initialBefore);
            QCOMPARE(run.chartsAfter, run.chartsBefore);
        }
        QCOMPARE(run.progressAfter, run.progressBefore);
        // Nothing is kept of a merge that never began; the refused step of one
        // that did waits, and its next send stores the rest once: each image
        // of the ticked recordset replaced, the server's chart replaced.
        QCOMPARE(run.waiting, stopped ? 0 : 1);
        QCOMPARE(run.sent, stopped ? QList<int>() : QList<int>{0});
        QCOMPARE(run.left, 0);
        QCOMPARE(run.vtostoFinished, run.vtostoBefore);
        QCOMPARE(run.progressFinished, run.progressBefore);
        QCOMPARE(modalities(run.initialFinished), modalities(run.initialBefore));
        // After the send, an old image may still be there in two cases: the merge was stopped, or
        // the recordset was not ticked. In the others each old file must be gone, so both sides of
        // the comparison have to agree for each file.
        for (const QString& file : run.initialBefore)
            QVERIFY2(run.initialFinished.contains(file) == (stopped || !recordset), qPrintable(file));
        if (charts && !stopped) {
            QCOMPARE(run.chartsFinished.size(), 1);
            QVERIFY(run.chartsFinished != run.chartsBefore);
        } else {
            QCOMPARE(run.chartsFinished, run.chartsBefore);
        }
    }

    void aPackageOfManyEntriesOpens()
    {
        // 20,000 entries: walked once, as the zip stores them. Looked up again
        // by name from the first for each entry, they took many minutes.
        const QString package = ktest::environment().root() + QStringLiteral("/K9011.zip");
        QVERIFY(repack(m_plainPackage, package, QStringLiteral("K9011")));
        // The package keeps its real content and gets a great many entries besides, so the import
        // must still find the index and bring in the patient.
        QVERIFY(makeHostile(package, QStringLiteral("entries")) > 0);
        CHubFixture hub(m_standin.baseUrl(), m_token);
        prepare(hub);
        CModalDriver driver;
        CPatientImportDialog dialog;
        QSignalSpy done(&dialog, &CPatientImportDialog::signalImportPatientDone);
        QStringList unexpected;
        answerFile(driver, package, false);
        answerAddPatient(driver);
        answerMessage(driver, &unexpected);
        dialog.openZipFile();
        // No message at all: the number of entries lies within what a package may hold, so it must
        // not be refused as too many.
        QCOMPARE(unexpected, QStringList());
        QCOMPARE(done.size(), 1);
        QCOMPARE(m_standin.patientRecord(m_token, QStringLiteral("K9011")).value("strLastName").toString(),
                 QStringLiteral("Doe"));
        QVERIFY(!QFileInfo::exists(dialog.importFolder()));
    }

    void hostilePackagesAreRefusedWhole_data()
    {
        // Each row has a chart number of its own. The last check of the test asks the server for
        // that number, and a patient left by another row would spoil it.
        QTest::addColumn<QString>("how"); // hostilezip.py's, "bound" (a lowered bound) or "deep" (the index)
        QTest::addColumn<QString>("chartNo");
        QTest::addColumn<QString>("text"); // %1: the bound
        const QString damaged = QStringLiteral("The package is damaged; it is not unpacked.");
        QTest::newRow("entries sharing one record") << "shared" << "K9012" << damaged;
        QTest::newRow("an entry inflating past its size") << "inflating" << "K9013" << damaged;
        // Not enciphered: a read error is damage, never a wrong password.
        QTest::newRow("an entry whose data are damaged") << "corrupt" << "K9026" << damaged;
        QTest::newRow("two entries of one name")
            << "duplicate" << "K9025" << "The package holds two entries of one name; it is not unpacked.";
        QTest::newRow("more than the bound")
            << "bound" << "K9014" << "The package holds more data than a patient package may (%1); it is not unpacked.";
        QTest::newRow("an index nested past the bound")
            << "deep" << "K9015" << "The patient information of the package could not be read.";
    }
    void hostilePackagesAreRefusedWhole()
    {
        QFETCH(QString, how);
        QFETCH(QString, chartNo);
        QFETCH(QString, text);
        const QString package = ktest::environment().root() + QLatin1Char('/') + chartNo + QStringLiteral(".zip");
        // 2000 elements, each inside the one before. The text is well-formed XML, so what the
        // import refuses is the depth and not a syntax error.
        const QString deep = QStringLiteral("<n>").repeated(2000) + QStringLiteral("</n>").repeated(2000);
        QVERIFY(how == QLatin1String("deep")
                    ? repack(m_plainPackage, package, chartNo, QString(), {QStringLiteral("</Charts>"), deep + QStringLiteral("</Charts>")})
                    : repack(m_plainPackage, package, chartNo));
        // In these two rows the zip itself is in order: one is refused for a bound that is set
        // lower, the other for its index. "none" leaves the package as it is and just returns the
        // declared size.
        const bool kept = how == QLatin1String("bound") || how == QLatin1String("deep");
        const qint64 declared = makeHostile(package, kept ? QStringLiteral("none") : how);
        QVERIFY(declared > 0);
        // No package past the program's own bound (20 GiB) can be made here:
        // the bound is lowered to one byte less than this package declares.
        struct SBound
        {
            // The bound is set through the environment for as long as the object lives. The
            // destructor takes it away even when a failed check leaves the test early; a bound
            // left behind would make the following imports fail.
            explicit SBound(qint64 bytes) { qputenv("KALVORA_UNZIP_MAX_BYTES", QByteArray::number(bytes)); }
            ~SBound() { qunsetenv("KALVORA_UNZIP_MAX_BYTES"); }
        };
        // Null in the other rows, so they run with the program's own bound. As an example, a
        // package that declares 5000 bytes gets a bound of 4999 and is over it by a single byte.
        std::unique_ptr<SBound> bound(how == QLatin1String("bound") ? new SBound(declared - 1) : nullptr);
        // The text of this row alone has a place for the number, written the way the message
        // writes it, as a size in the user's locale.
        if (bound)
            text = text.arg(QLocale().formattedDataSize(declared - 1));

        CHubFixture hub(m_standin.baseUrl(), m_token);
        prepare(hub);
        CModalDriver driver;
        CPatientImportDialog dialog;
        QSignalSpy done(&dialog, &CPatientImportDialog::signalImportPatientDone);
        QStringList seen;
        answerFile(driver, package, false);
        // Whatever window comes next is recorded. If a damaged package led to the password dialog,
        // the class name of that dialog would stand here in place of the message and the
        // comparison would fail.
        recordNextWindow(driver, &seen);
        dialog.openZipFile();
        QCOMPARE(seen, QStringList{text});
        QCOMPARE(done.size(), 0);
        QVERIFY(!QFileInfo::exists(dialog.importFolder()));
        QVERIFY(m_standin.patientRecord(m_token, chartNo).isEmpty());
    }

    // Packages refused for what their entries declare or where they lead,
    // told before any password is asked for and before a byte is unpacked:
    // honest entries of zeros (testdata/uifx/bombzip.py) that add up past
    // the bound, a zip64 entry of 10 GiB and one of 2.9 GiB (refused as too
    // large, not as damaged), more entries than a package may list, and entries that all
    // lead out of the package's folder. Each row's peak is printed ("package bomb:").
    void oversizedPackagesAreToldBeforeUnpacking_data()
    {
        QTest::addColumn<QStringList>("made"); // bombzip.py's arguments, or "escaping"
        QTest::addColumn<QString>("text");
        // The expected texts are built from the program's own bounds, so a changed bound does not
        // need new texts here. The sizes in the rows are fixed, though, and have to stay on the
        // side of the bound that the row is meant for.
        const auto bound = CPatientImportDialog::kPatientZipBound;
        QTest::newRow("a zip64 entry of 10 GiB")
            << QStringList {"patientExport.xml=100", "K9031.dcm=10737418240"}
            << QStringLiteral("The package holds a file larger than a patient package may (%1); it is not unpacked.")
                   .arg(QLocale().formattedDataSize(qint64(bound.entryBytes)));
        // A file is at most a 3D photo package; the entry is refused before a byte is written.
        QTest::newRow("an entry of 2.9 GiB")
            << QStringList {"patientExport.xml=100", "K9036.dcm=3113851289"}
            << QStringLiteral("The package holds a file larger than a patient package may (%1); it is not unpacked.")
                   .arg(QLocale().formattedDataSize(qint64(bound.entryBytes)));
        // 22 entries of 1,000,000,000 bytes make 22,000,000,000, which is about 20.5 GiB. Each is
        // small enough by itself, so it is the sum that must be refused.
        QStringList many {"patientExport.xml=100"};
        for (int i = 0; i < 22; ++i)
            many << QStringLiteral("K9032_%1.dcm=1000000000").arg(i); // 0.93 GiB each
        QTest::newRow("entries of 20.5 GiB in all")
            << many
            << QStringLiteral("The package holds more data than a patient package may (%1); it is not unpacked.")
                   .arg(QLocale().formattedDataSize(qint64(bound.totalBytes)));
        // One more than the bound is the smallest number that has to be refused.
        QTest::newRow("more entries than a package may")
            << QStringList {"--many", QString::number(bound.entries + 1)}
            << QStringLiteral("The package holds more files than a patient package may (%1); it is not unpacked.")
                   .arg(QLocale().toString(bound.entries));
        QTest::newRow("every entry leads out")
            << QStringList {"escaping"}
            << "The package holds files that lead out of its folder (../patientExport.xml); it is not imported.";
    }
    void oversizedPackagesAreToldBeforeUnpacking()
    {
        QFETCH(QStringList, made);
        QFETCH(QString, text);
        constexpr qint64 kPeak = qint64(1024) * 1024 * 1024;
        const QString package = ktest::environment().root() + QStringLiteral("/bomb_%1.zip").arg(QTest::currentDataTag());
        QFile::remove(package);
        // Compared with the whole list because this row is no argument list for bombzip.py; its
        // two entries, both with names that climb out, are written right here. The message names
        // the first of them.
        if (made == QStringList {QStringLiteral("escaping")}) {
            QVERIFY(python(QStringLiteral("import zipfile,sys\n"
                                          "with zipfile.ZipFile(sys.argv[1],'w') as z:\n"
                                          "    z.writestr('../patientExport.xml','<PatientInfo/>')\n"
                                          "    z.writestr('../../K9034.dcm','x')\n"),
                           {package})
                    == 0);
        } else {
            QProcess process;
            process.start(QStringLiteral("/usr/bin/python3"),
                          QStringList {ktest::CTestEnvironment::testDataDir() + QStringLiteral("/uifx/bombzip.py"), package}
                              + made);
            QVERIFY(process.waitForFinished(120000) && process.exitCode() == 0);
        }
        CHubFixture hub(m_standin.baseUrl(), m_token);
        prepare(hub);
        CModalDriver driver;
        CPatientImportDialog dialog;
        QSignalSpy done(&dialog, &CPatientImportDialog::signalImportPatientDone);
        QStringList seen;
        answerFile(driver, package, false);
        // The first window after the chooser must already be the refusal. A password dialog in its
        // place would be recorded by its class name.
        recordNextWindow(driver, &seen);
        dialog.openZipFile();
        // Printed before the checks, so the row's figures are in the output even when the row
        // fails.
        qInfo().noquote() << QStringLiteral("package bomb: %1 | package %2 bytes | peak %3 KiB | %4")
                                 .arg(QString::fromLatin1(QTest::currentDataTag()))
                                 .arg(QFileInfo(package).size())
                                 .arg(ktest::peakResident() / 1024)
                                 .arg(seen.join(QStringLiteral(" / ")));
        QCOMPARE(seen, QStringList {text});
        QCOMPARE(done.size(), 0);
        // The folder's name may be empty, as these packages are refused before anything is
        // unpacked and a folder need not have been named by then. If there is a name, nothing may
        // be left under it.
        QVERIFY(dialog.importFolder().isEmpty() || !QFileInfo::exists(dialog.importFolder()));
        QVERIFY2(ktest::peakResident() <= kPeak,
                 qPrintable(QStringLiteral("peak %1 KiB").arg(ktest::peakResident() / 1024)));
        QFile::remove(package);
    }

    // Names that are no text, at the top or in a folder, go with the import
    // folder, whether the package was imported or refused.
    void nothingOfAPackageOutlivesItsImport_data()
    {
        QTest::addColumn<QString>("chartNo");
        QTest::addColumn<bool>("onPackage"); // added to a package of the export, or alone in a zip
        QTest::addColumn<QByteArrayList>("names");
        QTest::addColumn<QString>("text"); // what is told; none when imported
        // Neither name is valid UTF-8: the byte FF occurs in no UTF-8 text, and C3 must be
        // followed by a byte from 80 to BF, which 28 is not. The second name puts such bytes into
        // a folder's name, as a folder has to be emptied before it can be removed.
        const QByteArrayList odd {"\xff\xfe-left.bin", "hidden/\xc3\x28/left.bin"};
        QTest::newRow("imported") << "K9016" << true << odd << QString();
        QTest::newRow("not a package") << "K9017" << false << QByteArrayList {"notes.txt"} + odd
                                       << "The selected file is not exported using the 'Export Patient' function.";
        // Nothing at the top is told as a walk that failed, which a password may mend.
        QTest::newRow("nothing at the top (104)") << "K9018" << false << QByteArrayList {"\xff\xfe/a.bin", "sub/\xc3\x28.bin"}
                                                  << "kalvora::CPatientImportEnterPasswordDialog";
        // One folder and 40 more inside it make 41 levels, past the 32 the message names.
        QTest::newRow("folders deeper than the bound")
            << "K9019" << true << QByteArrayList {"\xff/" + QByteArray("d/").repeated(40) + "x.bin"}
            << "The package nests folders deeper than a patient package may (32 levels); it is not unpacked.";
    }
    void nothingOfAPackageOutlivesItsImport()
    {
        QFETCH(QString, chartNo);
        QFETCH(bool, onPackage);
        QFETCH(QByteArrayList, names);
        QFETCH(QString, text);
        const QString package = ktest::environment().root() + QLatin1Char('/') + chartNo + QStringLiteral(".zip");
        if (onPackage)
            QVERIFY(repack(m_plainPackage, package, chartNo));
        // Mode "a" adds to the package that repack() has just written; "w" makes a zip that holds
        // these names and nothing else.
        QVERIFY(addRawNames(package, QLatin1String(onPackage ? "a" : "w"), names));
        CHubFixture hub(m_standin.baseUrl(), m_token);
        prepare(hub);
        CModalDriver driver;
        CPatientImportDialog dialog;
        QSignalSpy done(&dialog, &CPatientImportDialog::signalImportPatientDone);
        QStringList seen;
        answerFile(driver, package, false);
        // An empty text stands for the row that is imported: there the form is confirmed, and any
        // message is caught as unexpected. In the other rows the first window is recorded and
        // closed.
        if (text.isEmpty()) {
            answerAddPatient(driver);
            answerMessage(driver, &seen);
        } else {
            recordNextWindow(driver, &seen);
        }
        dialog.openZipFile();
        QCOMPARE(seen, text.isEmpty() ? QStringList() : QStringList {text});
        QCOMPARE(done.size(), text.isEmpty() ? 1 : 0);
        struct stat st {};
        // Checked first, because lstat of an empty path fails too and the next check would then
        // pass without having looked at any folder.
        QVERIFY(!dialog.importFolder().isEmpty());
        // lstat asks the file system directly and does not follow a link, so a leftover is noticed
        // whatever it is, including a link that points nowhere.
        QVERIFY(::lstat(QFile::encodeName(dialog.importFolder()).constData(), &st) != 0);
    }

    void hostileNamesNeverLeaveTheFolder()
    {
        // Entries that climb out or are absolute, and index names that do.
        const QString package = ktest::environment().root() + QStringLiteral("/hostile.zip");
        // Where the test looks for "../evil.txt" after the import: in the app data folder, outside
        // the folder the package is unpacked into.
        const QString outside = ktest::environment().root() + QStringLiteral("/appdata/evil.txt");
        const QString secret = ktest::environment().root() + QStringLiteral("/secret.jpg");
        QFile file(secret);
        // A real file has to lie at the place the index points to. Without it a missing upload
        // would prove nothing, since there would be nothing to upload.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not for the server") > 0);
        file.close();
        // Three kinds of file are named in the index with a path that leads out: the photo and an
        // image by climbing up, the chart by an absolute path. The patient's own data are in
        // order, so the import can go on without those files.
        const QString index = QStringLiteral(
            "<PatientInfo Name=\"Test\" Version=\"1\" Locale=\"ko_KR\"><Patient><ChartNo>K9002</ChartNo>"
            "<PhotoId>../../secret.jpg</PhotoId><LastName>Roe</LastName><FirstName>Ann</FirstName></Patient>"
            "<Charts><Chart><FileName>/etc/hostname</FileName><ChartType>0</ChartType></Chart></Charts>"
            "<Recordsets><Recordset><Stage>S</Stage><CreatedDate>2024-01-01</CreatedDate><SeqNo>1</SeqNo><Images>"
            "<Image Modality=\"Photo_PA\"><FileName>../../secret.jpg</FileName><VTOSTO/></Image>"
            "</Images></Recordset></Recordsets></PatientInfo>");
        QVERIFY(python(QStringLiteral("import zipfile,sys\n"
                                      "with zipfile.ZipFile(sys.argv[1],'w') as z:\n"
                                      "    z.writestr('patientExport.xml',sys.argv[2])\n"
                                      "    z.writestr('../evil.txt','x')\n"
                                      "    z.writestr('/abs.txt','x')\n"),
                       {package, index})
                == 0);
        CHubFixture hub(m_standin.baseUrl(), m_token);
        prepare(hub);
        CModalDriver driver;
        CPatientImportDialog dialog;
        QSignalSpy done(&dialog, &CPatientImportDialog::signalImportPatientDone);
        QStringList texts;
        answerFile(driver, package, false);
        answerAddPatient(driver);
        answerMessage(driver, &texts);
        dialog.openZipFile();
        QVERIFY(!QFileInfo::exists(outside));
        QVERIFY(!QFileInfo::exists(QStringLiteral("/abs.txt")));
        // The patient is imported all the same. Names that lead out cost the files they stand for,
        // while the index itself lies properly in the package.
        QCOMPARE(done.size(), 1);
        // What was skipped is told once, at the end.
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.at(0).contains(QLatin1String("../../secret.jpg")), qPrintable(texts.at(0)));
        QVERIFY(texts.at(0).contains(QLatin1String("/etc/hostname")));
        CRecordsetData recordsets(&hub.client());
        recordsets.setChartNo(QStringLiteral("K9002"));
        QCOMPARE(recordsets.loadRecordsetsFromServer(), 0);
        // The recordset was made, and the image that led out was left away from it. So it is the
        // single file that is skipped and not the visit.
        QCOMPARE(recordsets.getRecordsets().size(), 1);
        const SRecordsetKey key = recordsets.getRecordsets().at(0).getRecordsetKey();
        QCOMPARE(recordsets.loadRecordsetImagesFromServer(key), 0);
        QVERIFY(recordsets.getRecordsetImages(key).isEmpty()); // nothing outside the package was uploaded
    }

    // Packages as a damaged disk or a cut transfer leaves them: 50 mutations
    // of the export's package, of its bytes (local headers, central directory,
    // compressed data) or of one entry's (the index, pictures, DICOM images,
    // tags, charts) in a whole zip, each opened by the patient import under a chart
    // number of its own, every window answered as a user would (the form
    // confirmed, a password asked for cancelled, messages closed). Each is
    // refused with a message or imported as a patient the server then holds;
    // nothing of the package outlives its import; the peak memory stays
    // within its bound. Each outcome is printed as a row ("mutated package:").
    void mutatedPackagesImportOrAreRefused()
    {
        constexpr qint64 kPeak = qint64(1024) * 1024 * 1024;
        QMap<QString, int> counts;
        for (int i = 0; i < 50; ++i) {
            // Two digits with a leading zero give K9600 to K9649, one number for each case.
            const QString chartNo = QStringLiteral("K96%1").arg(i, 2, 10, QLatin1Char('0'));
            const QString package = ktest::environment().root() + QStringLiteral("/mutated_%1.zip").arg(chartNo);
            QVERIFY(repack(m_plainPackage, package, chartNo));
            // Even cases: the package's bytes; odd ones: one entry's, the zip whole.
            QString how;
            if (i % 2 == 0) {
                QFile file(package);
                QVERIFY(file.open(QIODevice::ReadOnly));
                const QByteArray plain = file.readAll();
                file.close();
                // The seed is 1000 plus the number of the case, so a case named in the output can
                // be matched to the seed it was made with.
                const ktest::SMutation mutation = ktest::CMutator{quint32(1000 + i)}.mutate(plain);
                QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(mutation.bytes) == mutation.bytes.size());
                file.close();
                how = QStringLiteral("package: ") + mutation.how;
            } else {
                // The odd cases take turns. 1, 5, 9 and so on pass -1 and change the index; 3, 7,
                // 11 and so on pass i / 4, that is 0, 1, 2, and walk through the entries in their
                // order in the zip. Beyond the last entry mutateEntry() starts again from the
                // front.
                QVERIFY(mutateEntry(package, i % 4 == 1 ? -1 : i / 4, quint32(1000 + i), &how));
            }

            CHubFixture hub(m_standin.baseUrl(), m_token);
            prepare(hub);
            CPatientImportDialog dialog;
            QSignalSpy done(&dialog, &CPatientImportDialog::signalImportPatientDone);
            QStringList seen;
            QPointer<QFileDialog> chooserShown;
            QPointer<QWidget> last;
            // A timer answers the windows here, not a list of expectations, because a damaged
            // package may lead to any of several windows and in any number.
            QTimer answers;
            connect(&answers, &QTimer::timeout, this, [&] {
                QWidget* modal = QApplication::activeModalWidget();
                // The progress window is modal as well but closes by itself. Answering it would
                // interfere with the unpacking.
                if (!modal || qobject_cast<CUIProgressDialog*>(modal))
                    return;
                if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
                    // The chooser may refuse an accept while it lists its
                    // folder: the path is typed again until it closes.
                    if (!chooserShown) {
                        chooserShown = chooser;
                        chooser->setNameFilter(QStringLiteral("*"));
                    }
                    // The chooser seen first gets the package, at each tick until it closes.
                    // Another one is not expected: it is noted once and closed, so that the run
                    // goes on and the outcome shows it.
                    if (chooser == chooserShown) {
                        acceptFileDialog(chooser, package);
                    } else if (modal != last) {
                        seen << QStringLiteral("a second file dialog");
                        QTimer::singleShot(0, chooser, &QDialog::reject);
                    }
                    last = modal;
                    return;
                }
                // A window takes a moment to close, and the timer may find it again; it must not
                // be recorded or clicked twice. `last` is a QPointer, so it turns null when the
                // window is destroyed, and a new window at the same address is still answered.
                if (modal == last)
                    return;
                last = modal;
                if (auto* form = qobject_cast<CPatientInformationDialog*>(modal)) {
                    seen << QStringLiteral("the new patient's form");
                    clickLater(form->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")), QDialogButtonBox::Ok);
                    return;
                }
                if (auto* box = qobject_cast<CUIFXMessageDialog*>(modal)) {
                    seen << box->textLabel()->text();
                    QTimer::singleShot(0, box, &QDialog::accept);
                    return;
                }
                // Reached by dialogs of other kinds, such as the one that asks for a password.
                // They are cancelled, and their class name goes into the outcome.
                if (auto* other = qobject_cast<QDialog*>(modal)) {
                    seen << QString::fromLatin1(other->metaObject()->className());
                    QTimer::singleShot(0, other, &QDialog::reject);
                }
            });
            answers.start(20);
            dialog.openZipFile();
            answers.stop();
            const bool imported = !done.isEmpty();
            const QString outcome = (imported ? QStringLiteral("imported") : QStringLiteral("refused")) + QStringLiteral(": ")
                                    + seen.join(QStringLiteral(" / "));
            qInfo().noquote() << QStringLiteral("mutated package: %1 | %2 | %3").arg(i).arg(how, outcome.left(300));
            ++counts[outcome.section(QLatin1Char(':'), 0, 0)];
            // Checked in both directions: an import reported as done must have its patient on the
            // server, and a refused package must not have left one there.
            QVERIFY2(imported == !m_standin.patientRecord(m_token, chartNo).isEmpty(), qPrintable(outcome));
            // The name is required here, unlike in the test of the oversized packages, so that an
            // empty path cannot pass for a folder that was removed.
            QVERIFY2(!dialog.importFolder().isEmpty() && !QFileInfo::exists(dialog.importFolder()), qPrintable(outcome));
            QVERIFY2(ktest::peakResident() <= kPeak,
                     qPrintable(QStringLiteral("peak %1 KiB").arg(ktest::peakResident() / 1024)));
        }
        QStringList summary;
        // The keys of the map are the words before the colon, "imported" and "refused", each with
        // the number of its cases.
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            summary << QStringLiteral("%1 %2").arg(it.value()).arg(it.key());
        qInfo().noquote() << QStringLiteral("mutated package: %1; peak %2 KiB")
                                 .arg(summary.join(QStringLiteral(", ")))
                                 .arg(ktest::peakResident() / 1024);
    }

    // The import into a new patient, or the merge into the existing K0001 (its
    // name, its Initial recordset or not, and its charts ticked), killed (SIGKILL)
    // while the stand-in holds one of its steps (a new patient's own add the
    // first), that step carried out after the kill (the server got it) or
    // never (the server went down with it);
    // started again on the same folders, the first pass finishes it and names
    // it: the patient, each recordset, image, simulation entry and chart
    // once; a merge's images and chart each replaced once, what they replace
    // gone. Where the server refuses a step of that pass, the pass names the
    // import as waiting, and the next start finishes it.
    void importKilledBetweenItsStepsIsFinishedAfterRestart_data()
    {
        // A row names the request that is held when the child is killed, and whether the server
        // still carries it out. The two outcomes look the same to the killed program, so the
        // restart has to find out which one happened.
        QTest::addColumn<QString>("chartNo");
        QTest::addColumn<QString>("merge"); // the child's way: empty for a new patient, "merge", "mergecharts"
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("held");
        QTest::addColumn<bool>("carriedOut");
        QTest::addColumn<QString>("refusedOnRestart"); // a request of this prefix refused once after the restart
        QTest::newRow("the new patient's add carried out")
            << "K9107" << QString() << "POST" << "/api/v1/x9ds/patientsr2" << true << QString();
        QTest::newRow("the new patient's add never carried out")
            << "K9108" << QString() << "POST" << "/api/v1/x9ds/patientsr2" << false << QString();
        // The package's ID photo goes with the add, at its OK: the first step.
        QTest::newRow("the new patient's photo upload carried out")
            << "K9109" << QString() << "POST" << "/api/v1/fs/filesbychartno" << true << QString();
        QTest::newRow("the new patient's photo upload never carried out")
            << "K9110" << QString() << "POST" << "/api/v1/fs/filesbychartno" << false << QString();
        QTest::newRow("first recordset's add carried out")
            << "K9101" << QString() << "POST" << "/api/v1/zezedor/recordsets" << true << QString();
        QTest::newRow("first recordset's add never carried out")
            << "K9102" << QString() << "POST" << "/api/v1/zezedor/recordsets" << false << QString();
        QTest::newRow("an image's upload carried out")
            << "K9103" << QString() << "POST" << "/api/v1/fs/filesbychartnor2" << true << QString();
        QTest::newRow("an image's registration carried out")
            << "K9104" << QString() << "POST" << "/api/v1/zezedor/recordsetimages" << true << QString();
        QTest::newRow("a chart's registration carried out")
            << "K9105" << QString() << "PUT" << "/api/v1/zezedor/patientchartsp2" << true << QString();
        // The first pass after the restart meets a refusal as well. That pass must report the
        // import as waiting, and the one after it must finish without repeating what is done.
        QTest::newRow("an image's registration carried out, the next refused after the restart")
            << "K9106" << QString() << "POST" << "/api/v1/zezedor/recordsetimages" << true << "/api/v1/zezedor/recordsetimages";
        QTest::newRow("merge: the patient's update carried out")
            << "K0001" << "merge" << "PUT" << "/api/v1/x9ds/patientsbychartnor2" << true << QString();
        QTest::newRow("merge: the patient's update never carried out")
            << "K0001" << "merge" << "PUT" << "/api/v1/x9ds/patientsbychartnor2" << false << QString();
        QTest::newRow("merge: a replacing image's upload carried out")
            << "K0001" << "merge" << "POST" << "/api/v1/fs/filesbychartnor2" << true << QString();
        QTest::newRow("merge: a replacing image's registration carried out")
            << "K0001" << "merge" << "POST" << "/api/v1/zezedor/recordsetimages" << true << QString();
        QTest::newRow("merge: a replaced image's removal carried out")
            << "K0001" << "merge" << "DELETE" << "/api/v1/zezedor/recordsetimages" << true << QString();
        QTest::newRow("merge: the replacing chart's registration carried out")
            << "K0001" << "merge" << "PUT" << "/api/v1/zezedor/patientchartsp2" << true << QString();
        QTest::newRow("merge: the replaced chart's removal carried out")
            << "K0001" << "merge" << "DELETE" << "/api/v1/fs/filesbytypeandpath" << true << QString();
        QTest::newRow("merge of the charts alone: the replacing chart's upload carried out")
            << "K0001" << "mergecharts" << "POST" << "/api/v1/fs/filesbychartnor2" << true << QString();
        QTest::newRow("merge: a replacing image's registration carried out, the next refused after the restart")
            << "K0001" << "merge" << "POST" << "/api/v1/zezedor/recordsetimages" << true << "/api/v1/zezedor/recordsetimages";
    }
    void importKilledBetweenItsStepsIsFinishedAfterRestart()
    {
        QFETCH(QString, chartNo);
        QFETCH(QString, merge);
        QFETCH(QString, method);
        QFETCH(QString, held);
        QFETCH(bool, carriedOut);
        QFETCH(QString, refusedOnRestart);
        const QString root = ktest::environment().root();
        // The tag is used in file names, so each run of other characters becomes one "-": "merge:
        // the patient's update" turns into "merge-the-patient-s-update".
        const QString row = QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
        const QString package = root + QStringLiteral("/killed-%1.zip").arg(row);
        // A merge brings a changed name.
        QVERIFY(repack(m_plainPackage, package, chartNo, QString(),
                       !merge.isEmpty() ? QStringList {QStringLiteral("<LastName>Doe</LastName>"), QStringLiteral("<LastName>Dough</LastName>")}
                             : QStringList()));
        const QString data = root + QStringLiteral("/killed-") + row;
        ktest::CImagingServerStandin server;
        // Controls both sides of the scene: it starts the server on a data folder that stays the
        // same through the restarts, and it starts and kills the child, which it reaches through
        // the variable that main() looks at.
        ktest::CKilledSave killed(server, kKilledVariable);
        killed.setServerData(QStringLiteral("killed-") + row);
        killed.setVariable(QStringLiteral("KALVORA_KILLED_PACKAGE"), package);
        QVERIFY2(killed.startServer(), qPrintable(killed.errorText()));
        // What K0001 holds before a merge.
        QStringList initialBefore, progressBefore, chartsBefore, vtostoBefore, imagesBefore;
        const auto vtosto = [](CRecordsetData& recordsets) {
            recordsets.loadRecordsetVTOSTODataListFromServer(kInitial);
            QStringList names;
            for (const CRecordsetVTOSTO& entry : recordsets.getRecordsetVTOSTODataList(kInitial))
                names << entry.getName();
            return names;
        };
        // Gives the uploaded image files, sorted, whether or not a recordset holds them. A list
        // that cannot be read gives the word "unreadable" in place of an empty list, which would
        // look like a patient without images.
        const auto imageFiles = [&chartNo](kprestclient::CHttpClient* client) {
            QVector<kpquellarclient::x9ds::SImageInfo> images;
            QStringList names;
            if (CFileTransferHelper::getPatientImageList(client, chartNo, &images) != 0)
                names << QStringLiteral("unreadable");
            for (const auto& image : images)
                names << image.strImgFileName;
            names.sort();
            return names;
        };
        // Read before the child starts, as the killed merge may already have replaced part of it.
        // A new patient has no earlier state to compare with.
        if (!merge.isEmpty()) {
            CHubFixture hub(server.baseUrl(), server.requestUserToken());
            CRecordsetData recordsets(&hub.client());
            recordsets.setChartNo(chartNo);
            QCOMPARE(recordsets.loadRecordsetsFromServer(), 0);
            initialBefore = recordsetFiles(recordsets, kInitial);
            progressBefore = recordsetFiles(recordsets, kProgress);
            chartsBefore = serverCharts(&hub.client(), chartNo);
            vtostoBefore = vtosto(recordsets);
            imagesBefore = imageFiles(&hub.client());
            // Without images and exactly one chart at the start, the checks on replacing them
            // would have nothing to compare.
            QVERIFY(!initialBefore.isEmpty() && chartsBefore.size() == 1);
        }
        // Returns an empty text when the child was killed at the wanted step, else the reason why
        // not. A child that never sent the held request therefore fails here and not in the later
        // checks.
        const QString kill = killed.killWhileHeld(merge.isEmpty() ? QStringLiteral("import") : merge, method, held, carriedOut);
        QVERIFY2(kill.isEmpty(), qPrintable(kill));

        // Started again on the same folders; the pass names what it finished or not so.
        const QString words = (!merge.isEmpty() ? QStringLiteral("Merge of a package into patient %1 (Dough Jane)")
                                     : QStringLiteral("Import of patient %1")).arg(chartNo);
        if (!refusedOnRestart.isEmpty()) {
            QVERIFY2(killed.startServer({QStringLiteral("--refuse-request"), QStringLiteral("POST"), refusedOnRestart,
                                         QStringLiteral("1")}),
                     qPrintable(killed.errorText()));
            // The first of two restarts in these rows. The server refuses one request, so the
            // import is reported as waiting and nothing as finished, with exit code 10.
            const ktest::CKilledSave::SEnd refused = killed.run(QStringLiteral("restart"), 120000);
            QCOMPARE(refused.exitCode, 10);
            QCOMPARE(refused.finished().size(), 0);
            const QStringList waiting = refused.waiting();
            QCOMPARE(waiting.size(), 1);
            QVERIFY2(waiting.first().startsWith(words), qPrintable(waiting.first()));
        }
        // The server is started again, now without a refusal and on the same data, so it knows
        // what was carried out before the kill.
        QVERIFY2(killed.startServer(), qPrintable(killed.errorText()));
        const ktest::CKilledSave::SEnd restart = killed.run(QStringLiteral("restart"), 120000);
        const QByteArray said = restart.said;
        QVERIFY(restart.normal);
        QVERIFY2(restart.exitCode == 0, said.constData());
        const QStringList named = restart.finished();
        // The import once; a kill before the new patient's add was settled
        // leaves that add's own save (with the photo) too, named by itself.
        const bool addUnsettled = merge.isEmpty()
                                  && (held == QLatin1String("/api/v1/x9ds/patientsr2")
                                      || held == QLatin1String("/api/v1/fs/filesbychartno"));
        // The import's name comes last because the patient has to exist before its recordsets can
        // be stored: the add that was left open is finished and named first.
        QVERIFY2(named.size() == (addUnsettled ? 2 : 1) && named.last().startsWith(words), said.constData());
        if (addUnsettled)
            QVERIFY2(named.first().startsWith(QStringLiteral("New patient with chart number %1,").arg(chartNo)),
                     said.constData());
        // A held create the server carried out is found, not sent again.
        // The photo goes once after the restart. The server names a photo's
        // file itself and lists none, so one carried out before the kill
        // stays there unreferenced: a file, never a second patient.
        const QString photoUpload = QStringLiteral("/api/v1/fs/filesbychartno");
        // For the held creates that were carried out, the number is what remains to be sent after
        // the restart: no further add of the patient, 1 of the 2 recordsets, 5 of the 6 image
        // registrations. One more would mean that the held request was sent a second time. The
        // plain image upload is left out of this count, and the photo is counted by its file type.
        if (held == photoUpload)
            QCOMPARE(photoUploads(killed.requestLog()), 1);
        else if (merge.isEmpty() && carriedOut && refusedOnRestart.isEmpty() && method == QLatin1String("POST")
                 && held != QLatin1String("/api/v1/fs/filesbychartnor2"))
            QCOMPARE(killed.requests(method, held),
                     held == QLatin1String("/api/v1/x9ds/patientsr2") ? 0
                     : held == QLatin1String("/api/v1/zezedor/recordsets") ? 1 : 5);
        // The new patient's add never carried out goes once after the restart.
        if (held == QLatin1String("/api/v1/x9ds/patientsr2") && !carriedOut)
            QCOMPARE(killed.requests(method, held), 1);

        // Judged by what the stand-in holds.
        CHubFixture hub(server.baseUrl(), server.requestUserToken());
        CPatientData patients(&hub.client());
        QCOMPARE(patients.loadPatientFromServer(chartNo), 0);
        CRecordsetData recordsets(&hub.client());
        recordsets.setChartNo(chartNo);
        QCOMPARE(recordsets.loadRecordsetsFromServer(), 0);
        QStringList keys;
        QStringList placed;
        QStringList entries;
        for (const CRecordset& recordset : recordsets.getRecordsets()) {
            const SRecordsetKey key = recordset.getRecordsetKey();
            // Date and number in one text, such as a date followed by "_1". A recordset created
            // twice would get a key of its own and make the list longer than two.
            keys << key.createdDate.toString(Qt::ISODate) + QLatin1Char('_') + QString::number(key.number);
            QCOMPARE(recordsets.loadRecordsetImagesFromServer(key), 0);
            for (const CRecordsetImage& image : recordsets.getRecordsetImages(key))
                placed << image.getFileName();
            QCOMPARE(recordsets.loadRecordsetVTOSTODataListFromServer(key), 0);
            for (const CRecordsetVTOSTO& entry : recordsets.getRecordsetVTOSTODataList(key))
                entries << entry.getName();
        }
        keys.sort();
        QCOMPARE(keys, (QStringList {QStringLiteral("2024-02-01_1"), QStringLiteral("2024-08-20_1")}));
        if (!merge.isEmpty()) {
            QCOMPARE(patients.getPatientInfo().getLastName(), QStringLiteral("Dough"));
            // Each image of Initial replaced once by one uploaded once, what
            // they replace gone from it, where it was ticked; Progress and
            // the entries as they were.
            const QStringList initial = recordsetFiles(recordsets, kInitial);
            // When the charts alone were merged, neither the recordset nor the list of uploaded
            // images may have changed. The loop below is then left at once, and both lists
            // compared after it are empty.
            if (merge == QLatin1String("mergecharts")) {
                QCOMPARE(initial, initialBefore);
                QCOMPARE(imageFiles(&hub.client()), imagesBefore);
            }
            const auto modalities = [](const QStringList& files) {
                QStringList list;
                for (const QString& file : files)
                    list << file.section(QLatin1Char('='), 0, 0);
                return list;
            };
            QCOMPARE(modalities(initial), modalities(initialBefore));
            QStringList replacing;
            for (const QString& file : initial) {
                if (merge == QLatin1String("mergecharts"))
                    break;
                QVERIFY2(!initialBefore.contains(file), qPrintable(file));
                // The part after "=" is the file name, the form in which the uploaded images are
                // listed too.
                replacing << file.section(QLatin1Char('='), 1);
            }
            replacing.sort();
            // What is on the server now and was not there before the merge. It has to be exactly
            // the set of the replacing images: a further file would be an image that was uploaded
            // twice, once before and once after the kill.
            QStringList uploadedNow;
            for (const QString& file : imageFiles(&hub.client()))
                if (!imagesBefore.contains(file))
                    uploadedNow << file;
            QCOMPARE(uploadedNow, replacing);
            // The visit that was not ticked keeps its images, file for file, through kill and
            // restart.
            QCOMPARE(recordsetFiles(recordsets, kProgress), progressBefore);
            QCOMPARE(vtosto(recordsets), vtostoBefore);
            // The chart replaced once.
            const QStringList charts = serverCharts(&hub.client(), chartNo);
            // One chart, and another than before: neither both side by side nor none, whichever of
            // the two steps the kill fell into.
            QCOMPARE(charts.size(), 1);
            QVERIFY(charts != chartsBefore);
        } else {
            // The patient as the add dialog sent it, with the package's ID photo.
            QCOMPARE(patients.getPatientInfo().getFirstName(), QStringLiteral("Jane"));
            QCOMPARE(patients.getPatientInfo().getLastName(), QStringLiteral("Doe"));
            const QString photo = patients.getPatientInfo().getPhotoIDName();
            QVERIFY(!photo.isEmpty());
            // The photo's name in the patient's record must lead to a file that can be fetched; a
            // name without its file would look right in the record alone.
            QCOMPARE(CFileTransferHelper::downloadPatientFileFromServer(&hub.client(), 10, photo,
                                                                        data + QStringLiteral("-readback")),
                     0);
            QVector<kpquellarclient::x9ds::SImageInfo> images;
            QCOMPARE(CFileTransferHelper::getPatientImageList(&hub.client(), chartNo, &images), 0);
            QStringList uploaded;
            for (const auto& image : images)
                uploaded << image.strImgFileName;
            uploaded.sort();
            placed.sort();
            // Six images, each uploaded once and placed once.
            QCOMPARE(uploaded.size(), 6);
            // Equal lists, both sorted, mean that each uploaded image is placed in a recordset
            // exactly once and that no placed one lacks its file.
            QCOMPARE(placed, uploaded);
            // One entry over all recordsets. An entry stored before the kill and again after it
            // would appear twice.
            QCOMPARE(entries, QStringList {QStringLiteral("Plan A")});
            QCOMPARE(serverCharts(&hub.client(), chartNo).size(), 1);
        }
        // Nothing of the import is left waiting or on this computer.
        QCOMPARE(COutbox::items(COutbox::ePatientImport).size(), 0);
        QVERIFY(QDir(COutbox::folder() + QStringLiteral("/patientimport")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        server.stop();
    }
};

// One program in two roles: the test run, and the child that the kill test starts from the same
// file. Which one it is depends on the environment variable, not on the arguments.
int main(int argc, char** argv)
{
    // A result of 0 or more means that the work was done in a run from the program folder, and its
    // exit code is passed on. A negative one means that this process is to go on itself.
    const int relocated = ktest::runFromProgramFolder(argc, argv);
    if (relocated >= 0)
        return relocated;
    const QString killed = qEnvironmentVariable(kKilledVariable);
    if (!killed.isEmpty()) {
        // Applied before the QApplication is made, so that the child's application starts with the
        // test's folders already in place and finds what an earlier child left there.
        ktest::environment().apply();
        QApplication app(argc, argv);
        // Returns before the test macro, so a child runs its one import or restart and none of the
        // tests.
        return runKilledImport(killed);
    }
    KALVORA_TEST_RUN(TestPatientImport, QApplication)
}
#include "test_patientimport.moc"
