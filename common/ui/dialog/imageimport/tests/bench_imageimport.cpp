// The image import dialog with 100 images (camera-sized JPEG and PNG photos and
// DICOM radiographs with their pixel spacing) in four recordsets of 25 slots,
// under Xvfb, against the imaging server stand-in.
//   ImportDialog/IntoSlots   the drops into the slots: local copy, thumbnails, tags
//   PlainLoop/CopyDecodeScale the same files copied, decoded, scaled to a thumbnail and saved
//   ImportDialog/Save        Save: upload and register every pending image
//   Curl/Upload              one curl process posting the same files to the same
//                            upload endpoint, one transfer after the other
//   Curl/SaveRequests        one curl process sending the requests the Save sent,
//                            as the stand-in logged them: the limit for a client
//                            of this server
// The plain loop and curl take the files the dialog took (a slot that takes no
// drop adds none). Compare IntoSlots with PlainLoop (goal 1.5) and Save with
// the curl uploads (1.5) and with the replay of its requests (1.2). Save
// counts the requests it sent per image; a Save or a curl run after which the
// stand-in does not hold every file (for the replay: each request logged as
// sent, and each stored file under the name its own reply gives, byte-equal,
// written during the replay) reports no time; nor does a replay that cannot
// send each file part with bytes the Save sent (the stand-in parses a DICOM
// file it receives, so equal sizes are not equal work). The stand-in serves
// one request at a time: the replay sent again all at once (curl --parallel)
// over the replay one after the other is printed as "stand-in serial share"
// (1.0: overlapping gains nothing against it), and the stand-in's processor
// time for the Save's requests against the replay's, with the Save's requests
// on their way beside each one as it arrived.
// The curl runs are timed by the stand-in's own record, from their first
// request's arrival to their last answer; a curl run whose first request
// comes more than half a second after its start, or that ends more than half
// a second after the last answer, idled and is refused (the run fails, the
// smoke pass too). The Save is timed from its click to its end, the user's
// wait; its span at the stand-in is printed beside it.
// Each round runs all five in that order; the ratios are of the rounds'
// medians, with the lowest and highest of the rounds' own ratios.
//   bench_imageimport [--runs N]   (rounds, default 5)
// KALVORA_BENCH_SMOKE keeps one recordset of four small images and, without
// --runs, one round; the CTest pass runs two.
#include "benchratioreporter.h"
#include "cimageeditdialog.h"
#include "cimageimportdialog.h"
#include "cimagingserverstandin.h"
#include "cimportimagelistwidget.h"
#include "crecordsetimagelistwidgetitem.h"
#include "ctestenvironment.h"
#include "cuifxmessagedialog.h"
#include "imagefile/imagefileloading.h"
#include "patienttabfixture.h"
#include "timedrun.h"
#include "uifxtypes.h"

#include "appfolders.h"
#include "tag/ctagfilemanager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <time.h>
#include <unistd.h>

using namespace kalvora;

namespace {

const QString kChartNo = QStringLiteral("K0003"); // a demo patient without recordsets
const QStringList kRadiographs = {QStringLiteral("Cephalo_Lateral"), QStringLiteral("Cephalo_PA"),
                                  QStringLiteral("Cephalo_SMV"), QStringLiteral("Panorama"), QStringLiteral("TMJ"),
                                  QStringLiteral("Cephalo_Carpus")};

bool smoke()
{
    return !qEnvironmentVariableIsEmpty("KALVORA_BENCH_SMOKE");
}
int recordsetCount()
{
    return smoke() ? 1 : 4;
}
int slotsPerRecordset()
{
    return smoke() ? 4 : 25;
}

bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The source files: a camera-sized JPEG and PNG, and a DICOM radiograph with
// its pixel spacing (calibrated, so no calibration is asked).
struct SSources
{
    QString jpeg;
    QString png;
    QString dicom;
    bool ready = false;
};

const SSources& sources()
{
    static SSources s;
    if (s.ready)
        return s;
    const QString folder = ktest::environment().root() + QStringLiteral("/sources");
    QDir().mkpath(folder);
    const QSize size = smoke() ? QSize(640, 480) : QSize(4000, 3000);
    QImage photo(size, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(200, 150, 120));
    gradient.setColorAt(1, QColor(40, 60, 90));
    painter.fillRect(photo.rect(), gradient);
    for (int i = 0; i < 400; ++i)
        painter.fillRect(QRect((i * 7919) % size.width(), (i * 104729) % size.height(), 60, 40),
                         QColor::fromHsv(i % 360, 120, 200));
    painter.end();
    s.jpeg = folder + QStringLiteral("/photo.jpg");
    s.png = folder + QStringLiteral("/photo.png");
    photo.save(s.jpeg, "JPG", 90);
    photo.save(s.png, "PNG");
    const QString xray = folder + QStringLiteral("/xray.jpg");
    photo.convertToFormat(QImage::Format_Grayscale8).scaled(size / 2).save(xray, "JPG", 90);
    s.dicom = folder + QStringLiteral("/xray.dcm");
    s.ready = run(QStringLiteral("img2dcm"), {xray, s.dicom})
              && run(QStringLiteral("dcmodify"), {QStringLiteral("-nb"), QStringLiteral("-i"),
                                                  QStringLiteral("(0028,0030)=0.1\\0.1"), s.dicom});
    return s;
}

struct SServer
{
    ktest::CImagingServerStandin standin;
    QString requestLog;
    // The stand-in's own status of each answer, by the request log's "seq".
    QString statusLog;
    std::unique_ptr<CHubFixture> hub;
    bool ready = false;
};

SServer& server()
{
    static SServer s;
    if (!s.ready) {
        s.requestLog = ktest::environment().root() + QStringLiteral("/requests.jsonl");
        s.statusLog = ktest::environment().root() + QStringLiteral("/statuses.jsonl");
        s.ready = s.standin.start(ktest::environment().root() + QStringLiteral("/server"),
                                  {QStringLiteral("--request-log"), s.requestLog, QStringLiteral("--status-log"),
                                   s.statusLog});
        if (s.ready) {
            s.hub = std::make_unique<CHubFixture>(s.standin.baseUrl(), s.standin.requestUserToken());
            // The installation's 25 slots.
            s.hub->settings()->getSharingSettingData()->getView()->setImageModalityBox(
                {"Cephalo_Lateral", "Photo_Lateral", "Cephalo_PA", "Photo_PA", "ModelPhoto", "Cephalo_SMV",
                 "3D_Photo", "Panorama", "TMJ", "Photo_A45", "Photo_Smile", "Intraoral_Right", "Intraoral_Front",
                 "Intraoral_Left", "Intraoral_Upper", "Intraoral_Lower", "Intraoral_Bite", "ModelPhoto_Right",
                 "ModelPhoto_Front", "ModelPhoto_Left", "ModelPhoto_Upper", "ModelPhoto_Lower", "Cephalo_Carpus",
                 "Extra1", "Captured"});
        }
    }
    return s;
}

QString sourceFor(const QString& modality, int index)
{
    if (kRadiographs.contains(modality))
        return sources().dicom;
    return index % 2 ? sources().png : sources().jpeg;
}

// Answers the dialogs an import opens: the image edit dialog (a lateral photo
// beside its cephalogram) is rejected, the message boxes are accepted.
class CAnswerer : public QObject
{
public:
    CAnswerer()
    {
        connect(&m_timer, &QTimer::timeout, this, [] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (!widget->isVisible())
                    continue;
                if (auto* edit = qobject_cast<CImageEditDialog*>(widget))
                    edit->done(QDialog::Rejected);
                else if (auto* box = qobject_cast<CUIFXMessageDialog*>(widget))
                    box->done(1);
            }
        });
        m_timer.start(1);
    }

private:
    QTimer m_timer;
};

// The files the last dialog run took, in drop order, and the requests its
// Saves sent as the stand-in logged them.
QStringList g_droppedFiles;
QVector<QJsonObject> g_saveRequests;
// Where each Save's requests begin in g_saveRequests.
QVector<int> g_saveStarts;
// The stand-in's processor time (its own and its helpers') spent on the
// Saves and on the replay of their requests.
double g_standinSaveMs = -1.0;
double g_standinReplayMs = -1.0;

// What the Saves could send, as it stood before each of them (hard links to
// the images and tag folders' files), and the contents of the files the
// stand-in stored during them: the replay sends those bytes, no others.
QStringList g_sendable;
QSet<QByteArray> g_savedContents;
QMultiHash<qint64, QString> g_savedBySize;
QVector<SRecordsetKey> g_savedRecordsets;
// The images dropped into each of them.
QVector<int> g_savedRecordsetImages;

struct SDialogRun
{
    double importSeconds = 0;
    double saveSeconds = 0;
    int images = 0;
    int saveRequests = 0;
    bool ok = true;
    QString error;
};

// The stand-in's processor time so far in ms (user and system, with the
// helpers it waited for), -1 when it cannot be read.
double standinCpuMs()
{
    const qint64 pid = server().standin.processId();
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return -1.0;
    const QByteArray line = stat.readAll();
    // The fields after the command's closing parenthesis, from the state (3) on.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 15)
        return -1.0;
    double ticks = 0;
    for (int field = 14; field <= 17; ++field)
        ticks += fields.at(field - 3).toDouble();
    return ticks * 1000.0 / double(::sysconf(_SC_CLK_TCK));
}

int loggedRequests()
{
    return ktest::readJsonLines(server().requestLog).size();
}

// The stand-in's answers as its status log tells them, by request number.
QHash<int, QJsonObject> loggedStatuses()
{
    QHash<int, QJsonObject> statuses;
    for (const QJsonObject& line : ktest::readJsonLines(server().statusLog))
        statuses.insert(line.value(QStringLiteral("seq")).toInt(), line);
    return statuses;
}

// "200" for an answer the stand-in logged as done (HTTP 200 without an
// error code), else what it logged.
QString answerText(const QJsonObject& status)
{
    if (status.isEmpty())
        return QStringLiteral("no answer logged");
    const int http = status.value(QStringLiteral("status")).toInt();
    const QJsonValue error = status.value(QStringLiteral("errorCode"));
    if (http == 200 && (error.isNull() || error.toInt() == 0))
        return QStringLiteral("200");
    return QStringLiteral("HTTP %1, error code %2").arg(http).arg(error.isNull() ? QStringLiteral("none") : QString::number(error.toInt()));
}

// The stand-in's JSON answer to a request with the bearer token; empty when
// it gave none or its error code is not 0.
QJsonObject standinAnswer(const QByteArray& method, const QString& path, const QJsonObject& body = QJsonObject())
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(server().standin.baseUrl() + path));
    request.setRawHeader("Authorization", "Bearer " + server().standin.requestUserToken().toUtf8());
    QByteArray data;
    if (!body.isEmpty()) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        data = QJsonDocument(body).toJson(QJsonDocument::Compact);
    }
    QNetworkReply* reply = network.sendCustomRequest(request, method, data);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    const QJsonObject answer = reply->isFinished() && reply->error() == QNetworkReply::NoError
                                   ? QJsonDocument::fromJson(reply->readAll()).object()
                                   : QJsonObject();
    delete reply;
    return answer.value(QStringLiteral("errorCode")).toInt(-1) == 0 ? answer : QJsonObject();
}

// The file names the stand-in holds registered in a recordset, read back
// from it; false when it could not be read.
bool registeredImages(const SRecordsetKey& key, QStringList* names)
{
    const QJsonObject answer =
        standinAnswer("GET", QStringLiteral("/api/v1/zezedor/recordsetimages/chartno/%1/createddate/%2/seqno/%3")
                                 .arg(kChartNo, key.createdDate.toString(QStringLiteral("yyyy-MM-dd")))
                                 .arg(key.number));
    if (answer.isEmpty())
        return false;
    names->clear();
    for (const QJsonValue& image : answer.value(QStringLiteral("recordsetImages")).toArray())
        *names << image.toObject().value(QStringLiteral("fileName")).toString();
    return true;
}

// The patient's images the stand-in lists, page by page; false when a page
// could not be read.
bool patientImages(QSet<QString>* names)
{
    constexpr int kPage = 1000;
    names->clear();
    for (int page = 0;; ++page) {
        const QJsonObject answer = standinAnswer("POST", QStringLiteral("/api/v1/x9ds/imagesbychartno"),
                                                 {{QStringLiteral("strChartNo"), kChartNo},
                                                  {QStringLiteral("pageNum"), page},
                                                  {QStringLiteral("numItems"), kPage}});
        if (answer.isEmpty())
            return false;
        const QJsonArray images = answer.value(QStringLiteral("vecImageInfo")).toArray();
        for (const QJsonValue& image : images)
            names->insert(image.toObject().value(QStringLiteral("strImgFileName")).toString());
        if (images.size() < kPage)
            return true;
    }
}

// Removes the patient's images a curl run stored (those not in `before`),
// once the run is judged. A curl upload stores an image without its
// thumbnail, and the replay stores the Save's thumbnails and tags under the
// Save's image names beside images the stand-in names anew: left on the
// patient, they are images no client stored, whose thumbnails the next
// round's dialog asks for in one package and the stand-in cannot give
// (404 for the whole package, in that round's Save and in its replay).
// False when they could not be removed.
bool removeImagesSince(const QSet<QString>& before)
{
    QSet<QString> now;
    if (!patientImages(&now))
        return false;
    for (const QString& name : qAsConst(now))
        if (!before.contains(name)
            && standinAnswer("DELETE", QStringLiteral("/api/v1/x9ds/imagesbyfileandchartno/file/%1/chartno/%2")
                                           .arg(QString::fromLatin1(QUrl::toPercentEncoding(name)), kChartNo))
                   .isEmpty())
            return false;
    return true;
}

// Empty when the stand-in holds `expected` images registered in each
// recordset, else what it holds.
QString registrationsChecked(const QVector<SRecordsetKey>& keys, const QVector<int>& expected)
{
    for (int i = 0; i < keys.size(); ++i) {
        QStringList names;
        if (!registeredImages(keys.at(i), &names))
            return QStringLiteral("the recordset of %1 could not be read back").arg(keys.at(i).createdDate.toString(Qt::ISODate));
        if (names.size() != expected.value(i))
            return QStringLiteral("the recordset of %1 holds %2 registered images for the %3 saved")
                .arg(keys.at(i).createdDate.toString(Qt::ISODate))
                .arg(names.size())
                .arg(expected.value(i));
    }
    return QString();
}

// The image files the stand-in holds in its store.
int serverImageCount()
{
    return QDir(ktest::environment().root() + QStringLiteral("/server/files/IMG")).entryList(QDir::Files).size();
}

// The stand-in's stored files, by path, with the time each was last written.
QHash<QString, QDateTime> storedFiles()
{
    QHash<QString, QDateTime> files;
    QDirIterator it(ktest::environment().root() + QStringLiteral("/server/files"), QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        files.insert(it.filePath(), it.fileInfo().lastModified());
    }
    return files;
}

QByteArray contentHash(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    return file.open(QIODevice::ReadOnly) && hash.addData(&file) ? hash.result() : QByteArray();
}

// Hard links to every file of the images and tag folders, as they stand
// before a Save: a file the Save sends and then renames or replaces is still
// there to be sent again.
void keepSendable()
{
    static int saves = 0;
    const QString copy = ktest::environment().root() + QStringLiteral("/sendable/%1").arg(++saves);
    QDir().mkpath(copy);
    for (const QString& folder : {kalvora::getImagesFolder(), CTagFileManager::getTagFolder()}) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::Files)) {
            const QString to = copy + QLatin1Char('/') + name;
            if (!QFileInfo::exists(to))
                ::link(QFile::encodeName(dir.filePath(name)).constData(), QFile::encodeName(to).constData());
        }
    }
    g_sendable << copy;
}

// The files the stand-in stored since `before`: their contents, and a hard
// link to each by its size.
void keepSavedContents(const QHash<QString, QDateTime>& before)
{
    const QString copy = ktest::environment().root() + QStringLiteral("/saved");
    QDir().mkpath(copy);
    const QHash<QString, QDateTime> now = storedFiles();
    for (auto it = now.begin(); it != now.end(); ++it) {
        if (before.value(it.key()) == it.value())
            continue;
        const QByteArray hash = contentHash(it.key());
        const QString to = copy + QLatin1Char('/') + QString::fromLatin1(hash.toHex());
        // Named by its content: one kept by an earlier run is the same file.
        if (!g_savedContents.contains(hash)
            && (QFileInfo::exists(to)
                || ::link(QFile::encodeName(it.key()).constData(), QFile::encodeName(to).constData()) == 0))
            g_savedBySize.insert(QFileInfo(to).size(), to);
        g_savedContents.insert(hash);
    }
}

double monotonicSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

// The stand-in's own record of the requests it logged from `loggedBefore` on:
// the first one's arrival and the last answer, on its log's monotonic clock
// (the clock of monotonicSeconds); last is -1 when a request has no answer
// logged.
struct SStandinSpan
{
    double first = -1.0;
    double last = -1.0;
    int requests = 0;
};

SStandinSpan standinSpan(int loggedBefore)
{
    SStandinSpan span;
    const QHash<int, QJsonObject> statuses = loggedStatuses();
    bool answered = true;
    for (const QJsonObject& entry : ktest::readJsonLines(server().requestLog).mid(loggedBefore)) {
        const double in = entry.value(QStringLiteral("at")).toDouble(-1.0);
        const QJsonObject status = statuses.value(entry.value(QStringLiteral("seq")).toInt());
        const double out = status.value(QStringLiteral("at")).toDouble(-1.0);
        ++span.requests;
        if (in >= 0 && (span.first < 0 || in < span.first))
            span.first = in;
        answered = answered && out >= 0;
        span.last = qMax(span.last, out);
    }
    if (!answered || span.first < 0)
        span.last = -1.0;
    return span;
}

// Adds the recordsets, opens the dialog on each, drops one file into each of
// its first slots and saves; only the drops and the Save are timed.
SDialogRun runDialog()
{
    static int visit = 0;
    SDialogRun result;
    SServer& s = server();
    CRecordsetData* recordsets = s.hub->recordsets();
    CAnswerer answerer;
    g_droppedFiles.clear();
    g_saveRequests.clear();
    g_saveStarts.clear();
    g_sendable.clear();
    g_standinSaveMs = -1.0;
    g_savedContents.clear();
    g_savedBySize.clear();
    g_savedRecordsets.clear();
    g_savedRecordsetImages.clear();
    for (int r = 0; r < recordsetCount(); ++r) {
        const SRecordsetKey key(QDate(2030, 1, 1).addDays(++visit), 1);
        g_savedRecordsets << key;
        recordsets->clear();
        s.hub->patients()->clear();
        s.hub->patients()->loadPatientFromServer(kChartNo);
        recordsets->setChartNo(kChartNo);
        if (recordsets->addRecordsetToServer(CRecordset(QStringLiteral("Progress"), key, 12, QString(), QString())) != 0) {
            result.ok = false;
            return result;
        }
        recordsets->loadRecordsetsFromServer();
        const QVector<CRecordset> list = recordsets->getRecordsets();
        for (int i = 0; i < list.size(); ++i) {
            if (list.at(i).getRecordsetKey().createdDate == key.createdDate) {
                recordsets->loadRecordsetImagesFromServer(list.at(i).getRecordsetKey());
                recordsets->setSelectedRecordsetIdx(i);
            }
        }
        CImageImportDialog dialog;
        dialog.show();
        // The slot list is rebuilt as images arrive: its items are taken by row each time.
        auto* slotList = dialog.findChild<CImportImageListWidget*>();
        const int slotCount = qMin(slotList->count(), slotsPerRecordset());
        int dropped = 0;
        QElapsedTimer timer;
        timer.start();
        for (int row = 0; row < slotCount; ++row) {
            QListWidgetItem* slotItem = slotList->item(row);
            auto* item = dynamic_cast<CRecordsetImageListWidgetItem*>(slotItem);
            const QString modality = item ? item->getRecordsetImage().getModality() : QString();
            QMimeData data;
            const QString source = sourceFor(modality, row);
            data.setUrls({QUrl::fromLocalFile(source)});
            if (slotItem && dialog.slotDrop(slotItem, &data)) {
                ++dropped;
                g_droppedFiles << source;
            }
        }
        result.images += dropped;
        g_savedRecordsetImages << dropped;
        result.importSeconds += timer.nsecsElapsed() / 1e9;
        auto* save = dialog.findChild<QPushButton*>(QStringLiteral("btnRSSave"));
        const int imagesBefore = serverImageCount();
        const int requestsBefore = loggedRequests();
        keepSendable();
        const QHash<QString, QDateTime> storedBefore = storedFiles();
        const double cpuBefore = standinCpuMs();
        timer.restart();
        const double saveFrom = monotonicSeconds();
        save->click();
        result.saveSeconds += timer.nsecsElapsed() / 1e9;
        // On the clock a profile takes (perf record -k mono), to take the Save alone.
        const double saveTo = monotonicSeconds();
        const SStandinSpan span = standinSpan(requestsBefore);
        std::fprintf(stderr, "Save %d: monotonic %.4f to %.4f s, the stand-in busy %.4f to %.4f s (%d requests)\n",
                     r + 1, saveFrom, saveTo, span.first, span.last, span.requests);
        const double cpuAfter = standinCpuMs();
        if (cpuBefore >= 0 && cpuAfter >= 0)
            g_standinSaveMs = qMax(0.0, g_standinSaveMs) + cpuAfter - cpuBefore;
        const QVector<QJsonObject> logged = ktest::readJsonLines(server().requestLog);
        result.saveRequests += logged.size() - requestsBefore;
        g_saveStarts << g_saveRequests.size();
        g_saveRequests += logged.mid(requestsBefore);
        keepSavedContents(storedBefore);
        if (save->isEnabled()) {
            result.ok = false;
            result.error = QStringLiteral("the Save left images pending");
        } else if (serverImageCount() != imagesBefore + dropped) {
            // Every dropped file reached the stand-in.
            result.ok = false;
            result.error = QStringLiteral("the stand-in does not hold every saved image");
        } else {
            // Every saved image is registered in its recordset, as the stand-in reads it back.
            const QString registered = registrationsChecked({key}, {dropped});
            if (!registered.isEmpty()) {
                result.ok = false;
                result.error = registered;
            }
        }
        if (!result.ok)
            return result;
    }
    return result;
}

// The files the dialog took, in the same order; before a dialog ran, one
// for each slot.
QStringList plainFiles()
{
    if (!g_droppedFiles.isEmpty())
        return g_droppedFiles;
    QStringList files;
    for (int r = 0; r < recordsetCount(); ++r) {
        const QStringList box = server().hub->settings()->getSharingSettingData()->getView()->getImageModalityBox();
        for (int i = 0; i < slotsPerRecordset() && i < box.size(); ++i)
            files << sourceFor(box.at(i), i);
    }
    return files;
}

// Runs the whole import and reports one of its two timed parts.
void dialogBenchmark(benchmark::State& state, double SDialogRun::*part)
{
    if (!server().ready || !sources().ready) {
        state.SkipWithError("stand-in or fixtures missing");
        return;
    }
    for (auto _ : state) {
        const SDialogRun run = runDialog();
        if (!run.ok) {
            state.SkipWithError(run.error.isEmpty() ? "the import did not save" : qPrintable(run.error));
            return;
        }
        if (run.images == 0) {
            state.SkipWithError("no image was imported");
            return;
        }
        state.SetIterationTime(run.*part);
        state.counters["images"] = run.images;
        if (part == &SDialogRun::saveSeconds)
            state.counters["requests/image"] = double(run.saveRequests) / run.images;
    }
}

void ImportIntoSlots(benchmark::State& state)
{
    dialogBenchmark(state, &SDialogRun::importSeconds);
}

void ImportSave(benchmark::State& state)
{
    dialogBenchmark(state, &SDialogRun::saveSeconds);
}

void PlainCopyDecodeScale(benchmark::State& state)
{
    if (!sources().ready) {
        state.SkipWithError("fixtures missing");
        return;
    }
    const QString folder = ktest::environment().root() + QStringLiteral("/plain");
    const QStringList files = plainFiles();
    for (auto _ : state) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        QElapsedTimer timer;
        timer.start();
        int n = 0;
        for (const QString& file : files) {
            const QString copy = QStringLiteral("%1/%2_%3").arg(folder).arg(++n).arg(QFileInfo(file).fileName());
            QFile::copy(file, copy);
            const QImage image = kalvora::loadImageFile(copy);
            image.scaled(180, 180, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                .save(copy + QStringLiteral(".thumb.jpg"), "JPG");
        }
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
}

// A peer may take this long from its start to its first request at the
// stand-in, and from the last answer to its end (a process starting, a
// connection closing); longer, it idled and its figure is refused.
constexpr double kPeerIdleSeconds = 0.5;

// Empty when the peer, run from `started` to `ended`, kept the stand-in busy
// for all of it but its start and end (kPeerIdleSeconds), else why it is
// refused.
QString peerIdled(const SStandinSpan& span, double started, double ended)
{
    if (span.requests == 0 || span.last < 0)
        return QStringLiteral("the stand-in logged no answered request of it");
    const double lead = span.first - started;
    const double tail = ended - span.last;
    if (lead > kPeerIdleSeconds)
        return QStringLiteral("its first request arrived %1 s after its start").arg(lead, 0, 'f', 3);
    if (tail > kPeerIdleSeconds)
        return QStringLiteral("it ended %1 s after the stand-in's last answer").arg(tail, 0, 'f', 3);
    return QString();
}

// One curl run of `arguments`, timed by the stand-in's own record: from its
// first request's arrival to its last answer. The HTTP status of each
// transfer; false when curl did not end well. `idled` says why a run that
// idled beside the stand-in's busy span is refused, empty when it did not.
bool timedCurl(benchmark::State& state, const QStringList& arguments, QStringList* codes, QString* idled)
{
    const int loggedBefore = loggedRequests();
    QProcess curl;
    const double started = monotonicSeconds();
    curl.start(QStringLiteral("curl"), arguments);
    const bool finished = curl.waitForFinished(600000);
    const double ended = monotonicSeconds();
    *codes = QString::fromLatin1(curl.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const SStandinSpan span = standinSpan(loggedBefore);
    *idled = peerIdled(span, started, ended);
    std::fprintf(stderr, "curl: %.3f s, the stand-in busy %.3f s of it (%d requests)\n", ended - started,
                 span.last >= 0 ? span.last - span.first : -1.0, span.requests);
    state.SetIterationTime(idled->isEmpty() ? span.last - span.first : ended - started);
    return finished && curl.exitStatus() == QProcess::NormalExit && curl.exitCode() == 0;
}

// Skips the benchmark as refused when the peer idled; true then.
bool refusedIdle(benchmark::State& state, const char* peer, const QString& idled)
{
    if (idled.isEmpty())
        return false;
    std::fprintf(stderr, "%s refused: %s\n", peer, qPrintable(idled));
    state.SkipWithError("refused: the peer idled beside the stand-in's busy span");
    return true;
}

// Empty when the stand-in logged one upload per file, in order: with the
// bearer token, the file whole (its size and SHA-1) and answered as done by
// the stand-in itself. Else the first faults, with their count.
QString uploadsChecked(const QStringList& files, int loggedBefore)
{
    const QVector<QJsonObject> logged = ktest::readJsonLines(server().requestLog).mid(loggedBefore);
    const QHash<int, QJsonObject> statuses = loggedStatuses();
    QStringList faults;
    if (logged.size() != files.size())
        faults << QStringLiteral("the stand-in logged %1 requests for %2 uploads").arg(logged.size()).arg(files.size());
    for (int i = 0; i < files.size() && i < logged.size(); ++i) {
        const QJsonObject& got = logged.at(i);
        const QString what = QStringLiteral("upload %1 (%2)").arg(i + 1).arg(QFileInfo(files.at(i)).fileName());
        const QJsonObject part = got.value(QStringLiteral("fileParts")).toObject().value(QStringLiteral("attachedFile")).toObject();
        if (!got.value(QStringLiteral("bearer")).toBool())
            faults << what + QStringLiteral(": sent without the bearer token");
        if (part.value(QStringLiteral("bytes")).toVariant().toLongLong() != QFileInfo(files.at(i)).size()
            || part.value(QStringLiteral("sha1")).toString() != QString::fromLatin1(contentHash(files.at(i)).toHex()))
            faults << what + QStringLiteral(": %1 bytes arrived for the file's %2")
                                 .arg(part.value(QStringLiteral("bytes")).toVariant().toLongLong())
                                 .arg(QFileInfo(files.at(i)).size());
        const QString answer = answerText(statuses.value(got.value(QStringLiteral("seq")).toInt()));
        if (answer != QLatin1String("200"))
            faults << what + QStringLiteral(": the stand-in answered ") + answer;
    }
    if (faults.isEmpty())
        return QString();
    const int count = faults.size();
    if (count > 3)
        faults = faults.mid(0, 3) << QStringLiteral("...");
    return QStringLiteral("%1 faults: %2").arg(count).arg(faults.join(QStringLiteral("; ")));
}

// One curl process sends the same files one after the other (its --next
// starts each transfer afresh), so the figure is the uploads, not curl's
// start-up per file.
void CurlUpload(benchmark::State& state)
{
    if (!server().ready || !sources().ready) {
        state.SkipWithError("stand-in or fixtures missing");
        return;
    }
    const QString url = server().standin.baseUrl() + QStringLiteral("/api/v1/fs/filesbychartnor2");
    const QString header = QStringLiteral("Authorization: Bearer ") + server().standin.requestUserToken();
    const QStringList files = plainFiles();
    QStringList arguments;
    for (const QString& file : files) {
        const QFileInfo info(file);
        if (!arguments.isEmpty())
            arguments << QStringLiteral("--next");
        arguments << QStringLiteral("-s") << QStringLiteral("-o") << QStringLiteral("/dev/null") << QStringLiteral("-w")
                  << QStringLiteral("%{http_code}\n") << QStringLiteral("-H") << header << QStringLiteral("-F")
                  << QStringLiteral("chartNo=") + kChartNo << QStringLiteral("-F") << QStringLiteral("attachedFile=@") + file
                  << QStringLiteral("-F") << QStringLiteral("attachedFileName=") + info.fileName() << QStringLiteral("-F")
                  << QStringLiteral("fileType=IMG") << QStringLiteral("-F") << QStringLiteral("fileExt=") + info.suffix()
                  << url;
    }
    // The files are the dialog's own sources, camera-sized pictures: a
    // figure for tiny files would time nothing of an upload.
    for (const QString& file : files)
        if (QFileInfo(file).size() < 1024) {
            std::fprintf(stderr, "upload: %s is %lld bytes, no picture of a real size\n", qPrintable(file),
                         static_cast<long long>(QFileInfo(file).size()));
            state.SkipWithError("the upload's files are not of a real size");
            return;
        }
    QSet<QString> patientBefore;
    if (!patientImages(&patientBefore)) {
        state.SkipWithError("the patient's images could not be listed");
        return;
    }
    for (auto _ : state) {
        const int imagesBefore = serverImageCount();
        const int loggedBefore = loggedRequests();
        QStringList codes;
        QString idled;
        if (!timedCurl(state, arguments, &codes, &idled) || codes.size() != files.size()
            || codes.count(QStringLiteral("200")) != files.size()) {
            state.SkipWithError("curl upload failed");
            return;
        }
        if (refusedIdle(state, "curl upload", idled)) {
            // What it stored goes, so the next rounds run on what they expect.
            removeImagesSince(patientBefore);
            return;
        }
        if (serverImageCount() != imagesBefore + files.size()) {
            state.SkipWithError("the stand-in does not hold every uploaded file");
            return;
        }
        const QString faults = uploadsChecked(files, loggedBefore);
        if (!faults.isEmpty()) {
            std::fprintf(stderr, "upload: %s\n", qPrintable(faults));
            state.SkipWithError("the stand-in did not take each upload as sent");
            return;
        }
    }
    if (!removeImagesSince(patientBefore))
        state.SkipWithError("the curl upload's images could not be removed");
}

// The file a logged part sent: by its name in the images or tag folder, as
// they are now or were before a Save, else a file of its size the stand-in
// stored during the Saves (a thumbnail sent under a name it no longer has).
// Empty when none is found: the replay then refuses to run.
QString replayFile(const QString& name, qint64 bytes)
{
    QStringList folders {kalvora::getImagesFolder(), CTagFileManager::getTagFolder()};
    for (int i = g_sendable.size() - 1; i >= 0; --i)
        folders << g_sendable.at(i);
    for (const QString& folder : qAsConst(folders)) {
        const QString path = folder + QLatin1Char('/') + name;
        if (!name.isEmpty() && QFileInfo(path).isFile() && QFileInfo(path).size() == bytes)
            return path;
    }
    return g_savedBySize.value(bytes);
}

// The replay registers the images in recordsets of their own, as the Save did
// in new ones: each saved recordset's date moved by 1000 days, in every form
// the requests carry it ("2030-01-02", "20300102").
QString moved(QString text)
{
    for (const SRecordsetKey& key : qAsConst(g_savedRecordsets)) {
        const QDate to = key.createdDate.addDays(1000);
        for (const QString& format : {QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyyMMdd")})
            text.replace(key.createdDate.toString(format), to.toString(format));
    }
    return text;
}

// The JSON body a logged request is sent again with, in the moved recordsets;
// null when it had none.
QByteArray replayBody(const QJsonObject& entry)
{
    const QJsonValue body = entry.value(QStringLiteral("body"));
    if (!body.isObject() && !body.isArray())
        return QByteArray();
    const QJsonDocument document = body.isObject() ? QJsonDocument(body.toObject()) : QJsonDocument(body.toArray());
    return moved(QString::fromUtf8(document.toJson(QJsonDocument::Compact))).toUtf8();
}

// The curl arguments that send a logged request again, with its method, path,
// token and body, into the moved recordsets.
QStringList replayArguments(const QJsonObject& entry, const QString& replyFile)
{
    const QString token = server().standin.requestUserToken();
    QStringList arguments {QStringLiteral("-s"), QStringLiteral("-o"), replyFile,
                           QStringLiteral("-w"), QStringLiteral("%{http_code}\n"), QStringLiteral("-X"),
                           entry.value(QStringLiteral("method")).toString()};
    if (entry.value(QStringLiteral("bearer")).toBool())
        arguments << QStringLiteral("-H") << QStringLiteral("Authorization: Bearer ") + token;
    const QByteArray body = replayBody(entry);
    if (!body.isNull())
        arguments << QStringLiteral("-H") << QStringLiteral("Content-Type: application/json") << QStringLiteral("--data-binary")
                  << QString::fromUtf8(body);
    const QJsonObject fields = entry.value(QStringLiteral("fields")).toObject();
    for (auto it = fields.begin(); it != fields.end(); ++it)
        arguments << QStringLiteral("--form-string") << it.key() + QLatin1Char('=') + moved(it.value().toString());
    const QJsonObject parts = entry.value(QStringLiteral("fileParts")).toObject();
    for (auto it = parts.begin(); it != parts.end(); ++it) {
        const QJsonObject part = it.value().toObject();
        const QString name = part.value(QStringLiteral("file")).toString();
        arguments << QStringLiteral("-F")
                  << QStringLiteral("%1=@%2;filename=%3")
                         .arg(it.key(), replayFile(name, part.value(QStringLiteral("bytes")).toVariant().toLongLong()), moved(name));
    }
    arguments << server().standin.baseUrl() + moved(entry.value(QStringLiteral("path")).toString());
    return arguments;
}

// The file part a request sends, and the stored file it names.
struct SSentPart
{
    QString part;
    QString local;
    QString name; // the file name as sent
    qint64 bytes = 0;
};

QVector<SSentPart> sentParts(const QJsonObject& entry)
{
    QVector<SSentPart> parts;
    const QJsonObject fileParts = entry.value(QStringLiteral("fileParts")).toObject();
    for (auto it = fileParts.begin(); it != fileParts.end(); ++it) {
        const QJsonObject part = it.value().toObject();
        const QString name = part.value(QStringLiteral("file")).toString();
        const QString local = replayFile(name, part.value(QStringLiteral("bytes")).toVariant().toLongLong());
        parts.append({it.key(), local, moved(name), QFileInfo(local).size()});
    }
    return parts;
}

// Empty when each request of the replay is in the stand-in's request log,
// one entry per request in order, with its method, path and file parts as
// sent, and when each request that stores a file ("attachedFile") has it
// stored, as sent, under the name its own reply gives (or the name it
// sends, for a file updated in place), written during the replay. One
// stored copy never stands for another request's: a client that leaves out
// a request, or sends only the first of equal files, fails here. Else the
// first faults, with their count.
QString replayChecked(const QVector<QJsonObject>& requests, const QStringList& replies, int loggedBefore,
                      const QHash<QString, QDateTime>& before)
{
    const QVector<QJsonObject> logged = ktest::readJsonLines(server().requestLog).mid(loggedBefore);
    const QHash<int, QJsonObject> statuses = loggedStatuses();
    QStringList faults;
    if (logged.size() != requests.size())
        faults << QStringLiteral("the stand-in logged %1 requests for the %2 sent").arg(logged.size()).arg(requests.size());
    const QString files = ktest::environment().root() + QStringLiteral("/server/files");
    for (int i = 0; i < requests.size() && i < logged.size(); ++i) {
        const QJsonObject& entry = requests.at(i);
        const QJsonObject& got = logged.at(i);
        const QString what = QStringLiteral("request %1 (%2 %3)")
                                 .arg(i + 1)
                                 .arg(entry.value(QStringLiteral("method")).toString(),
                                      entry.value(QStringLiteral("path")).toString());
        if (got.value(QStringLiteral("method")) != entry.value(QStringLiteral("method"))
            || got.value(QStringLiteral("path")).toString() != moved(entry.value(QStringLiteral("path")).toString())) {
            faults << what + QStringLiteral(": logged as %1 %2")
                                 .arg(got.value(QStringLiteral("method")).toString(),
                                      got.value(QStringLiteral("path")).toString());
            continue;
        }
        if (got.value(QStringLiteral("bearer")).toBool() != entry.value(QStringLiteral("bearer")).toBool())
            faults << what + (entry.value(QStringLiteral("bearer")).toBool() ? QStringLiteral(": sent without its bearer token")
                                                                             : QStringLiteral(": sent with a bearer token the Save did not send"));
        // The body as the replay means it: a JSON body byte for byte; a
        // multipart one by its parts (below) and its fields; none else.
        const QByteArray body = replayBody(entry);
        const qint64 gotBytes = got.value(QStringLiteral("bodyBytes")).toVariant().toLongLong();
        const QJsonObject fields = entry.value(QStringLiteral("fields")).toObject();
        const bool multipart = entry.contains(QStringLiteral("fileParts")) || entry.contains(QStringLiteral("files"));
        if (!body.isNull()) {
            if (gotBytes != body.size()
                || got.value(QStringLiteral("bodySha1")).toString()
                       != QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Sha1).toHex()))
                faults << what + QStringLiteral(": a body of %1 bytes arrived for the %2 sent").arg(gotBytes).arg(body.size());
        } else if (multipart) {
            const QJsonObject gotFields = got.value(QStringLiteral("fields")).toObject();
            for (auto it = fields.begin(); it != fields.end(); ++it)
                if (gotFields.value(it.key()).toString() != moved(it.value().toString()))
                    faults << what + QStringLiteral(": field %1 not logged as sent").arg(it.key());
        } else if (gotBytes != 0 || entry.value(QStringLiteral("bodyBytes")).toVariant().toLongLong() != 0) {
            faults << what + QStringLiteral(": a body of %1 bytes arrived, the Save sent one of %2 the replay cannot send")
                                 .arg(gotBytes)
                                 .arg(entry.value(QStringLiteral("bodyBytes")).toVariant().toLongLong());
        }
        // Done as the stand-in itself tells it, and as it told the Save's.
        const QString answer = answerText(statuses.value(got.value(QStringLiteral("seq")).toInt()));
        const QString saveAnswer = answerText(statuses.value(entry.value(QStringLiteral("seq")).toInt()));
        if (answer != QLatin1String("200"))
            faults << what + QStringLiteral(": the stand-in answered ") + answer;
        else if (saveAnswer != answer)
            faults << what + QStringLiteral(": the stand-in answered the Save's with ") + saveAnswer;
        const QJsonObject gotParts = got.value(QStringLiteral("fileParts")).toObject();
        const QVector<SSentPart> parts = sentParts(entry);
        if (gotParts.size() != parts.size())
            faults << what + QStringLiteral(": %1 file parts logged for %2 sent").arg(gotParts.size()).arg(parts.size());
        for (const SSentPart& part : parts) {
            const QJsonObject logPart = gotParts.value(part.part).toObject();
            if (logPart.value(QStringLiteral("file")).toString() != part.name
                || logPart.value(QStringLiteral("bytes")).toVariant().toLongLong() != part.bytes
                || logPart.value(QStringLiteral("sha1")).toString() != QString::fromLatin1(contentHash(part.local).toHex()))
                faults << what + QStringLiteral(": part %1 not logged as sent").arg(part.part);
        }
        const auto attached = std::find_if(parts.begin(), parts.end(),
                                           [](const SSentPart& p) { return p.part == QLatin1String("attachedFile"); });
        if (attached == parts.end())
            continue;
        // The stored name: the reply's, else the one the request updates.
        QFile replyFile(replies.at(i));
        const QJsonObject reply = replyFile.open(QIODevice::ReadOnly)
                                      ? QJsonDocument::fromJson(replyFile.readAll()).object()
                                      : QJsonObject();
        QString type = reply.value(QStringLiteral("updatedFileType")).toString();
        QString name = reply.value(QStringLiteral("updatedFileName")).toString();
        if (name.isEmpty()) {
            type = fields.value(QStringLiteral("fileType")).toString();
            if (type.isEmpty())
                type = fields.value(QStringLiteral("type")).toString();
            name = moved(fields.value(QStringLiteral("attachedFileName")).toString());
        }
        const QString stored = files + QLatin1Char('/') + type + QLatin1Char('/') + name;
        const auto was = before.find(stored);
        if (type.isEmpty() || name.isEmpty() || !QFileInfo(stored).isFile())
            faults << what + QStringLiteral(": no stored file named (%1/%2)").arg(type, name);
        else if (was != before.end() && was.value() == QFileInfo(stored).lastModified())
            faults << what + QStringLiteral(": %1/%2 not written by it").arg(type, name);
        else if (contentHash(stored) != contentHash(attached->local))
            faults << what + QStringLiteral(": %1/%2 not stored as sent").arg(type, name);
    }
    if (faults.isEmpty())
        return QString();
    const int count = faults.size();
    if (count > 3)
        faults = faults.mid(0, 3) << QStringLiteral("...");
    return QStringLiteral("%1 faults: %2").arg(count).arg(faults.join(QStringLiteral("; ")));
}

QString requestKind(const QJsonObject& entry);
// The stand-in's time per request kind in the checked replay (one request
// after the other, so no request waits for another there).
QHash<QString, double> g_replayKindMs;

// The stand-in's serial share: the time the Save's requests take sent
// overlapped (curl --parallel) over their time one after the other. The
// stand-in serves one request at a time, so 1.0 means overlapping them gains
// nothing against it; negative when it was not measured.
double g_serialShare = -1.0;
double g_overlappedMs = 0.0;
double g_serialMs = 0.0;
// The rounds the run makes; the overlapped replay follows the last one's.
int g_rounds = 1;
int g_replays = 0;

// One curl process sends the requests the last Save sent, one after the
// other. The figure counts only when the stand-in took each request as sent.
// Then once more overlapped, for the stand-in's serial share (untimed), in
// the last round.
void CurlSaveRequests(benchmark::State& state)
{
    if (!server().ready || g_saveRequests.isEmpty()) {
        state.SkipWithError("no Save ran before");
        return;
    }
    // The moved recordsets, as the dialog's were made before its Save.
    CRecordsetData* recordsets = server().hub->recordsets();
    recordsets->setChartNo(kChartNo);
    for (const SRecordsetKey& key : qAsConst(g_savedRecordsets)) {
        const SRecordsetKey to(key.createdDate.addDays(1000), key.number);
        if (recordsets->addRecordsetToServer(CRecordset(QStringLiteral("Progress"), to, 12, QString(), QString())) != 0) {
            state.SkipWithError("the replay's recordsets were not made");
            return;
        }
    }
    QStringList arguments;
    QStringList replies;
    int sent = 0;
    const QString replyFolder = ktest::environment().root() + QStringLiteral("/replies");
    QDir().mkpath(replyFolder);
    for (const QJsonObject& entry : qAsConst(g_saveRequests)) {
        if (!arguments.isEmpty())
            arguments << QStringLiteral("--next");
        replies << replyFolder + QStringLiteral("/%1.json").arg(replies.size() + 1);
        arguments << replayArguments(entry, replies.last());
        sent += sentParts(entry).size();
    }
    if (sent == 0) {
        state.SkipWithError("the Save sent no file to replay");
        return;
    }
    // Each part goes out with bytes the Save sent, so the stand-in does the same work.
    QStringList unknown;
    for (const QJsonObject& entry : qAsConst(g_saveRequests))
        for (const SSentPart& part : sentParts(entry))
            if (part.local.isEmpty() || !g_savedContents.contains(contentHash(part.local)))
                unknown << part.name;
    if (!unknown.isEmpty()) {
        std::fprintf(stderr, "replay: %d parts are no file the Save sent, first %s\n", int(unknown.size()),
                     qPrintable(unknown.first()));
        state.SkipWithError("the replay cannot send what the Save sent");
        return;
    }
    const int requests = g_saveRequests.size();
    const int images = g_droppedFiles.size();
    QSet<QString> patientBefore;
    if (!patientImages(&patientBefore)) {
        state.SkipWithError("the patient's images could not be listed");
        return;
    }
    for (auto _ : state) {
        const QHash<QString, QDateTime> before = storedFiles();
        const int loggedBefore = loggedRequests();
        for (const QString& reply : qAsConst(replies))
            QFile::remove(reply);
        QStringList codes;
        QElapsedTimer serial;
        serial.start();
        const double cpuBefore = standinCpuMs();
        QString idled;
        const bool curled = timedCurl(state, arguments, &codes, &idled);
        g_serialMs = serial.nsecsElapsed() / 1e6;
        const double cpuAfter = standinCpuMs();
        g_standinReplayMs = cpuBefore >= 0 && cpuAfter >= 0 ? cpuAfter - cpuBefore : -1.0;
        if (!curled || codes.size() != requests || codes.count(QStringLiteral("200")) != requests) {
            std::fprintf(stderr, "curl: %d of %d requests answered 200\n", int(codes.count(QStringLiteral("200"))),
                         requests);
            for (int i = 0; i < codes.size() && i < requests; ++i)
                if (codes.at(i) != QLatin1String("200")) {
                    QFile reply(replies.at(i));
                    const QByteArray answer = reply.open(QIODevice::ReadOnly) ? reply.read(400) : QByteArray();
                    std::fprintf(stderr, "  %s %s: %s %s\n  sent %s\n",
                                 qPrintable(g_saveRequests.at(i).value(QStringLiteral("method")).toString()),
                                 qPrintable(g_saveRequests.at(i).value(QStringLiteral("path")).toString()),
                                 qPrintable(codes.at(i)), answer.constData(),
                                 QJsonDocument(g_saveRequests.at(i)).toJson(QJsonDocument::Compact).left(600).constData());
                }
            state.SkipWithError("curl did not send every request of the Save");
            return;
        }
        if (refusedIdle(state, "curl sending the Save's requests", idled)) {
            // What it stored goes, so the next rounds run on what they expect.
            removeImagesSince(patientBefore);
            return;
        }
        const QString faults = replayChecked(g_saveRequests, replies, loggedBefore, before);
        if (!faults.isEmpty()) {
            std::fprintf(stderr, "replay: %s\n", qPrintable(faults));
            state.SkipWithError("the stand-in did not take each request of the replay as sent");
            return;
        }
        {
            const QHash<int, QJsonObject> answered = loggedStatuses();
            g_replayKindMs.clear();
            const QVector<QJsonObject> replayed = ktest::readJsonLines(server().requestLog).mid(loggedBefore);
            for (int i = 0; i < replayed.size() && i < g_saveRequests.size(); ++i) {
                const QJsonObject status = answered.value(replayed.at(i).value(QStringLiteral("seq")).toInt());
                if (status.contains(QStringLiteral("at")))
                    g_replayKindMs[requestKind(g_saveRequests.at(i))] +=
                        (status.value(QStringLiteral("at")).toDouble() - replayed.at(i).value(QStringLiteral("at")).toDouble()) * 1000.0;
            }
        }
        QVector<SRecordsetKey> movedKeys;
        for (const SRecordsetKey& key : qAsConst(g_savedRecordsets))
            movedKeys << SRecordsetKey(key.createdDate.addDays(1000), key.number);
        const QString registered = registrationsChecked(movedKeys, g_savedRecordsetImages);
        if (!registered.isEmpty()) {
            std::fprintf(stderr, "replay: %s\n", qPrintable(registered));
            state.SkipWithError("the stand-in does not hold the replay's registrations");
            return;
        }
        state.counters["files"] = sent;
        state.counters["requests/image"] = images > 0 ? double(requests) / images : 0.0;
    }
    if (!removeImagesSince(patientBefore)) {
        state.SkipWithError("the replay's images could not be removed");
        return;
    }
    // The same requests again, all on their way at once (the checked replay
    // is done; their answers are not judged, only their time), after the
    // last round's.
    if (++g_replays < g_rounds)
        return;
    QProcess overlapped;
    QElapsedTimer timer;
    timer.start();
    overlapped.start(QStringLiteral("curl"), QStringList {QStringLiteral("--parallel"), QStringLiteral("--parallel-max"),
                                                          QStringLiteral("8")}
                                                 + arguments);
    if (overlapped.waitForFinished(600000) && overlapped.exitStatus() == QProcess::NormalExit && g_serialMs > 0) {
        g_overlappedMs = timer.nsecsElapsed() / 1e6;
        g_serialShare = g_overlappedMs / g_serialMs;
    }
}

// A request's kind: its method and path with the chart number, names,
// dates and numbers left out, and the type of the file it stores.
QString requestKind(const QJsonObject& entry)
{
    QStringList segments = entry.value(QStringLiteral("path")).toString().section(QLatin1Char('?'), 0, 0).split(QLatin1Char('/'));
    for (QString& segment : segments)
        if (segment == kChartNo || segment.contains(QLatin1Char('.')) || segment.contains(QLatin1Char('%'))
            || (!segment.isEmpty()
                && std::all_of(segment.begin(), segment.end(), [](QChar c) { return c.isDigit() || c == QLatin1Char('-'); })))
            segment = QStringLiteral("*");
    QString kind = entry.value(QStringLiteral("method")).toString() + QLatin1Char(' ') + segments.join(QLatin1Char('/'));
    const QJsonObject fields = entry.value(QStringLiteral("fields")).toObject();
    const QString type = fields.value(QStringLiteral("fileType")).toString(fields.value(QStringLiteral("type")).toString());
    if (!type.isEmpty())
        kind += QStringLiteral(" [%1]").arg(type);
    return kind;
}

// The Save's requests by kind, per image, most first.
void printSaveRequestKinds()
{
    const int images = g_droppedFiles.size();
    if (g_saveRequests.isEmpty() || images == 0)
        return;
    // Each kind's count and the stand-in's time from its arrival to its answer.
    const QHash<int, QJsonObject> statuses = loggedStatuses();
    QHash<QString, int> counts;
    QHash<QString, double> kindMs;
    for (const QJsonObject& entry : qAsConst(g_saveRequests)) {
        const QString kind = requestKind(entry);
        ++counts[kind];
        const QJsonObject status = statuses.value(entry.value(QStringLiteral("seq")).toInt());
        if (status.contains(QStringLiteral("at")))
            kindMs[kind] += (status.value(QStringLiteral("at")).toDouble() - entry.value(QStringLiteral("at")).toDouble()) * 1000.0;
    }
    QVector<QPair<int, QString>> kinds;
    for (auto it = counts.begin(); it != counts.end(); ++it)
        kinds.append({it.value(), it.key()});
    std::sort(kinds.begin(), kinds.end(), [](const auto& a, const auto& b) { return a.first > b.first || (a.first == b.first && a.second < b.second); });
    std::printf("the Save's requests: %d for %d images (%.2f per image)\n", int(g_saveRequests.size()), images,
                double(g_saveRequests.size()) / images);
    for (const auto& kind : qAsConst(kinds))
        std::printf("  %5d  %.2f per image  %6.0f ms at the stand-in (replayed: %4.0f ms)  %s\n", kind.first,
                    double(kind.first) / images, kindMs.value(kind.second), g_replayKindMs.value(kind.second),
                    qPrintable(kind.second));
    // Each Save from its first request's arrival to its last answer: the
    // time the stand-in served one of them at least, and the time none was
    // at the stand-in (the program between two requests, or a body on its way).
    double spanMs = 0;
    double servedMs = 0;
    int alone = 0;
    for (int save = 0; save < g_saveStarts.size(); ++save) {
        const int from = g_saveStarts.at(save);
        const int to = save + 1 < g_saveStarts.size() ? g_saveStarts.at(save + 1) : g_saveRequests.size();
        QVector<QPair<double, double>> served;
        for (int i = from; i < to; ++i) {
            const QJsonObject& entry = g_saveRequests.at(i);
            const QJsonObject status = statuses.value(entry.value(QStringLiteral("seq")).toInt());
            if (!status.contains(QStringLiteral("at")))
                return;
            served.append({entry.value(QStringLiteral("at")).toDouble(), status.value(QStringLiteral("at")).toDouble()});
            alone += entry.value(QStringLiteral("inFlight")).toInt() <= 1;
        }
        if (served.isEmpty())
            continue;
        std::sort(served.begin(), served.end());
        double end = served.first().first;
        double first = end;
        for (const auto& interval : qAsConst(served)) {
            if (interval.second > end) {
                servedMs += (interval.second - qMax(end, interval.first)) * 1000.0;
                end = interval.second;
            }
        }
        spanMs += (end - first) * 1000.0;
    }
    std::printf("the Saves' requests from the first to the last answer: %.0f ms; the stand-in serving one %.0f ms, "
                "none at the stand-in %.0f ms; %d of %d requests arrived with no other of the Save on its way\n",
                spanMs, servedMs, spanMs - servedMs, alone, int(g_saveRequests.size()));
}

} // namespace

int main(int argc, char** argv)
{
    ktest::environment().apply();
    QApplication app(argc, argv);
    kalvoraInitUifxResources();
    // Rounds of all five, one after the other in each (a replay sends the
    // requests of its own round's Save), so a change of the machine's load
    // falls on both sides of a ratio: --runs N, one for the smoke pass.
    const QStringList args = QCoreApplication::arguments();
    const int rounds = ktest::runCount(args, smoke() ? 1 : 5);
    std::vector<char*> arguments(argv, argv + argc);
    const auto runs = std::find_if(arguments.begin(), arguments.end(),
                                   [](const char* a) { return std::strcmp(a, "--runs") == 0; });
    if (runs != arguments.end())
        arguments.erase(runs, std::min(runs + 2, arguments.end()));
    int benchmarkArgc = int(arguments.size());
    const std::pair<const char*, void (*)(benchmark::State&)> kRound[] = {
        {"ImportDialog/IntoSlots", ImportIntoSlots}, {"PlainLoop/CopyDecodeScale", PlainCopyDecodeScale},
        {"ImportDialog/Save", ImportSave},           {"Curl/Upload", CurlUpload},
        {"Curl/SaveRequests", CurlSaveRequests},
    };
    for (int round = 0; round < rounds; ++round)
        for (const auto& [name, function] : kRound)
            benchmark::RegisterBenchmark(name, function)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    g_rounds = rounds;
    benchmark::Initialize(&benchmarkArgc, arguments.data());
    ktest::CBenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio("import into slots / plain copy, decode and scale", "ImportDialog/IntoSlots/iterations:1/manual_time",
                        "PlainLoop/CopyDecodeScale/iterations:1/manual_time", 1.5);
    reporter.printRatio("save / curl uploads", "ImportDialog/Save/iterations:1/manual_time",
                        "Curl/Upload/iterations:1/manual_time", 1.5);
    reporter.printRatio("save / curl sending the Save's requests", "ImportDialog/Save/iterations:1/manual_time",
                        "Curl/SaveRequests/iterations:1/manual_time", 1.2);
    printSaveRequestKinds();
    if (g_serialShare >= 0)
        std::printf("stand-in serial share: %.2f (the Save's requests overlapped %.0f ms, one after the other %.0f ms)\n",
                    g_serialShare, g_overlappedMs, g_serialMs);
    else
        std::printf("stand-in serial share: not measured\n");
    // The same requests cost the stand-in more when they come overlapped
    // (its request threads take turns at one interpreter lock).
    if (g_standinSaveMs >= 0 && g_standinReplayMs > 0 && !g_saveRequests.isEmpty()) {
        double inFlight = 0;
        for (const QJsonObject& entry : qAsConst(g_saveRequests))
            inFlight += entry.value(QStringLiteral("inFlight")).toDouble() - 1.0;
        std::printf("stand-in processor time: the Save's requests %.0f ms, their replay %.0f ms (%.2f); "
                    "%.2f other requests of the Save on their way at each arrival\n",
                    g_standinSaveMs, g_standinReplayMs, g_standinSaveMs / g_standinReplayMs,
                    inFlight / g_saveRequests.size());
    } else {
        std::printf("stand-in processor time: not measured\n");
    }
    benchmark::Shutdown();
    server().hub.reset();
    server().standin.stop();
    // A benchmark that gave up fails the run (its smoke entry).
    return reporter.exitCode();
}
