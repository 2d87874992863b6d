/*
 * Carries patient files and system files between local folders and the server, told apart by a
 * numeric type code. A call typically checks its type, opens the local file, fills a request and
 * gives it to CBlockingCall, which waits for the answer, or to a CRequestGroup, where it runs
 * beside others. A finish handler logs the outcome and copies results out of the request.
 * Downloads run through a CDownloadSink into a CDurableFile, which is committed only after the
 * reply has proved not to be an error body. kRefused comes from checks made before a request is
 * sent. The follower told of a newly set acqMode is the one piece of changeable state that calls
 * share.
 */
#include "cfiletransferhelper.h"
#include "cdurablefile.h"

#include "ccreatebase.h"
#include "creadresult.h"

#include "dicom/dicomimagefile.h"

#include "cblockingcall.h"
#include "cdurablegroup.h"
#include "crequestgroup.h"
#include "cwaits.h"
#include "logsink.h"
#include "settings/settingwords.h"

#include "chttpclient.h"
#include "fs/cdeletefilesbytypeandpath.h"
#include "fs/cdeletesysfiles.h"
#include "fs/cgetfilesbytypeandpath.h"
#include "fs/cgetsysfilesbytype.h"
#include "fs/cgetsysfilesforthumbnailbytypeandname.h"
#include "fs/cgetsysfilesnoconversionbytypeandpath.h"
#include "fs/cpostfilesbychartno.h"
#include "fs/cpostfilesbychartnor2.h"
#include "fs/cpostfilesforupdate.h"
#include "fs/cpostmultifilesinone.h"
#include "fs/cpostpdffilebychartno.h"
#include "fs/cpostsysfiles.h"
#include "fs/cpostsysfilesforupdate.h"
#include "x9ds/cdeleteimagesbyfileandchartno.h"
#include "x9ds/cpostimagesbychartno.h"
#include "x9ds/cputimagesbyfileforacqmode.h"
#include "zezedor/cputpatientcharts.h"

#include "boundedpicture.h"
#include "xmlnesting.h"

#include <QXmlStreamReader>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kalvora {

namespace {

using kpquellarclient::CApiBase;

// Patient types run from 0 to kPatientFileTypeCount - 1. isSystemType() starts at that same
// constant, so moving it shifts both ranges together and no type can be in both.
bool isPatientType(int type) { return type >= 0 && type < CFileTransferHelper::kPatientFileTypeCount; }
constexpr int kTagFileType = 2;          // "TAG"
constexpr int kHistoryChartFileType = 8; // "CHT", the history chart (7 is the treatment chart)
constexpr int kPhotoFileType = 10;       // "PHI"
constexpr int kLastSystemFileType = 24;  // "UTH", the consultation contents' thumbnails
// Both ends count: 24 is accepted, 25 is neither a patient nor a system type. A type added after
// 24 has to raise kLastSystemFileType, or downloads, overwrites and deletions of it are refused.
bool isSystemType(int type)
{
    return type >= CFileTransferHelper::kPatientFileTypeCount && type <= kLastSystemFileType;
}
bool isListableType(int type)
{
    // The types that may be listed or fetched in an archive. This is not the same set as
    // isSystemType(): the patient thumbnails 1 and 9 are in it, while system types such as 11, 18,
    // 19, 21 and 23 are not.
    static const QVector<int> accepted = {1, 9, 12, 13, 14, 15, 16, 17, 20, 22, 24};
    return accepted.contains(type);
}
bool isUploadableSystemType(int type)
{
    // Overlaps the listable types only in 14, 15, 20 and 24. Type 23 is missing because user
    // contents go through uploadUserContentFile(), which fills in further fields that
    // uploadSystemFileToServer() does not set.
    static const QVector<int> accepted = {11, 14, 15, 18, 19, 20, 24};
    return accepted.contains(type);
}

// The most a download of a file type may bring: its reader takes the file
// whole. Pictures as the decoders allow; 3D models (4 "FFG", 6 "OBJ") and
// consultation contents (21 "SCP", 23 "SCU") as any download; every other
// type is a tag, thumbnail, chart, setting file, layout or template.
qint64 downloadBound(int type)
{
    using kprestclient::CReplyBound;
    // A type without a case of its own falls to the document bound, so a new type with large files
    // needs a case here before it can be downloaded whole.
    switch (type) {
    case 0:  // "IMG"
    case 10: // "PHI"
        return CReplyBound::kImageBytes;
    case 4:
    case 6:
    case 21:
    case 23:
        return CReplyBound::kDownloadBytes;
    default:
        return CReplyBound::kDocumentBytes;
    }
}

void logDebug(const QString& text) { Logsink::GetInstance().Log("Main", Logsink::Debug, text); }
void logInfo(const QString& text) { Logsink::GetInstance().Log("Main", Logsink::Info, text); }

void logOpenFailure(const char* operation, const QString& path)
{
    logInfo(QStringLiteral("CFileTransferHelper::%1 : Faild to open file (%2)").arg(QLatin1String(operation), path));
}

// How most requests here end: on success `onSuccess` runs and "<name><done>"
// goes to the debug log; a failure is logged with its codes (and the file,
// when one is given).
CBlockingCall::FinishHandler logOutcomeOf(const QString& name, const QString& done,
                                          const std::optional<QString>& file,
                                          const std::function<void()>& onSuccess)
{
    // Captures by value, because the handler may run long after the function that built it has
    // returned, as with the started uploads. `onSuccess` runs before the success line is logged.
    return [=](bool ok, int net, int errorCode) {
        if (ok) {
            if (onSuccess)
                onSuccess();
            logDebug(name + done);
        } else if (file) {
            CBlockingCall::logFailure(name, net, errorCode, *file);
        } else {
            CBlockingCall::logFailure(name, net, errorCode);
        }
    };
}

CBlockingCall::FinishHandler logOutcome(const QString& name, const QString& done,
                                        const std::function<void()>& onSuccess = {})
{
    return logOutcomeOf(name, done, std::nullopt, onSuccess);
}

// The file is named in the failure log even when the string is empty: logOutcomeOf() tests whether
// a file was given, not what it holds. logOutcome() passes nullopt to leave it out.
CBlockingCall::FinishHandler logFileOutcome(const QString& name, const QString& done, const QString& file,
                                            const std::function<void()>& onSuccess = {})
{
    return logOutcomeOf(name, done, file, onSuccess);
}

// A name from outside must stay inside its folder: no absolute path, drive
// letter or parent step, and the cleaned target must lie below the folder.
bool targetInsideFolder(const QString& folder, const QString& name, QString* target)
{
    // An empty name would mean the folder itself. The pattern also catches a drive-relative name
    // such as "C:x.png", which has a drive letter but is not an absolute path.
    if (name.isEmpty() || QDir::isAbsolutePath(name) || name.startsWith(QLatin1Char('\\'))
        || QRegularExpression(QStringLiteral("^[A-Za-z]:")).match(name).hasMatch())
        return false;
    // Splits at both kinds of slash, so "a\..\b" is refused also where a backslash is an ordinary
    // character. Whole segments are compared: "a..b.png" passes, while "a/../b.png" is refused
    // although it would end up inside the folder.
    const QStringList segments = name.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    if (segments.contains(QStringLiteral("..")))
        return false;
    // The cleaned base has no slash at its end, so the test below adds one. Without it, a base
    // "/data/ab" would also accept "/data/abc/x.png". A name such as "." cleans to the base itself
    // and fails the same test.
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    const QString path = QDir::cleanPath(QDir(base).filePath(name));
    if (!path.startsWith(base + QLatin1Char('/')))
        return false;
    // A link inside the folder must not lead out of it either.
    const QString canonicalBase = QFileInfo(base).canonicalFilePath();
    // The parent folder is resolved and not the file, since the target usually does not exist
    // before its first download. canonicalFilePath() gives an empty string for a missing path, so
    // the two are compared only when both folders exist.
    const QString canonicalParent = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    if (!canonicalBase.isEmpty() && !canonicalParent.isEmpty() && canonicalParent != canonicalBase
        && !canonicalParent.startsWith(canonicalBase + QLatin1Char('/')))
        return false;
    *target = path;
    // `*target` is written only on this path; after a false return it still holds what the caller
    // put there.
    return true;
}

// Opens the download target under a temporary name; it replaces the real file
// only when the download succeeded.
std::unique_ptr<CDurableFile> openDownloadTarget(const char* operation, const QString& folder, const QString& name)
{
    const QString absoluteFolder = QDir(folder).absolutePath();
    // Made before the name is checked, so that the link test in targetInsideFolder() has an
    // existing folder to resolve. A folder that could not be made shows up as a failed open()
    // below.
    if (!QDir(absoluteFolder).exists())
        QDir().mkpath(absoluteFolder);
    QString target;
    if (!targetInsideFolder(absoluteFolder, name, &target)) {
        logOpenFailure(operation, QDir(absoluteFolder).filePath(name));
        return nullptr;
    }
    // Returned open and not committed. The caller has to end it with commit() after a good
    // download or cancelWriting() after a bad one; nullptr means the name was refused or the file
    // did not open, and is already logged.
    auto file = std::make_unique<CDurableFile>(target);
    if (!file->open(QIODevice::WriteOnly)) {
        logOpenFailure(operation, target);
        return nullptr;
    }
    return file;
}

// Passes a download on to its file and keeps the head of the body, so that an
// error reply of the server ({"errorCode": n} with n not 0) is told from a file.
class CDownloadSink : public QIODevice
{
    Q_OBJECT
public:
    // Opens itself at once, since a request can only write to an open device. The target is not
    // owned: it has to be open already and must outlive the sink.
    explicit CDownloadSink(QIODevice* target) : m_target(target) { open(QIODevice::WriteOnly); }

    // The reply's "errorCode" when the whole body is a small JSON object, else 0.
    int errorCode() const
    {
        // Up to 4096 bytes `m_head` holds the whole body and can be parsed. A longer body is taken
        // for a file without parsing, because its head alone would be cut-off JSON.
        if (m_size > kHeadLimit)
            return 0;
        QJsonParseError error {};
        const QJsonDocument document = QJsonDocument::fromJson(m_head, &error);
        if (error.error != QJsonParseError::NoError || !document.isObject())
            return 0;
        const QJsonValue code = document.object().value(QStringLiteral("errorCode"));
        // {"errorCode": 12} gives 12. A missing code, a code sent as a string ("12") and a number
        // that is not whole all give 0, so the body is then kept as a file.
        return code.isDouble() ? code.toInt() : 0;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        // Counts the full length even after the head is full. errorCode() needs the true size to
        // tell a short reply from the first 4096 bytes of a long one.
        m_size += length;
        // Takes only what still fits: with 4000 bytes in the head and 500 arriving, 96 are
        // appended and the head stays at 4096, while `m_size` goes to 4500.
        if (m_head.size() < kHeadLimit)
            m_head.append(data, int(qMin<qint64>(length, kHeadLimit - m_head.size())));
        // The target's own result goes back to whoever writes, so a short or refused write on the
        // disk is not hidden by the sink.
        return m_target->write(data, length);
    }

private:
    static constexpr int kHeadLimit = 4096;
    QIODevice* m_target;
    QByteArray m_head;
    qint64 m_size = 0;
};

// Runs a download into `file`, committing it on success. `onFinished` hears
// of a success only once the file was kept: a download whose file the disk
// refused is a failed download.
int runDownload(CApiBase* request, const QString& name, CDurableFile* file, const CBlockingCall::FinishHandler& onFinished)
{
    // Lives on this stack frame and the request holds a bare pointer to it, so the request must be
    // done writing when execute() returns.
    CDownloadSink sink(file);
    request->setOutputDevice(&sink);
    request->setTimeout(CWaits::transfer());
    // Passes on failures only. A success of the request is not yet a success of the download, so
    // it is reported further down, once the file has been committed.
    int result = CBlockingCall::execute(request, name, CWaits::transfer(), [&onFinished](bool ok, int net, int errorCode) {
        if (!ok && onFinished)
            onFinished(ok, net, errorCode);
    });
    // The request itself may succeed and still bring an error reply as its body. Without this test
    // that JSON would be committed over the real file. This failure and a failed commit are only
    // logged here; `onFinished` does not hear of them.
    if (result == 0 && sink.errorCode() != 0) {
        CBlockingCall::logFailure(name, 0, sink.errorCode(), QFileInfo(file->fileName()).fileName());
        result = -1;
    }
    // The commit is tried only while the result is still 0, so an error body or a failed request
    // never reaches the real file name.
    if (result == 0 && !file->commit()) {
        logInfo(name + QStringLiteral(" : Failed to write file, the download is not kept (%1): %2")
                           .arg(file->fileName(), file->errorString()));
        result = -1;
    }
    // Each way out ends the file: a failure drops the temporary one, a success has committed it.
    // `onFinished` comes last, when the file is in place and may be opened by the handler.
    if (result != 0)
        file->cancelWriting();
    else if (onFinished)
        onFinished(true, 0, 0);
    return result;
}

// A local file opened for reading, handed to a multipart body that then owns it.
class CUploadFile
{
public:
    explicit CUploadFile(const QString& path) : m_file(new QFile(path)) {}
    // Three cases: the body was deleted and took the file along (the pointer is null, nothing to
    // do), the file was never handed over (deleted here), or the body still exists (only closed,
    // so the local file is not held open after the call).
    ~CUploadFile()
    {
        // Owned by a multipart body once handed over; otherwise ours.
        if (m_file && !m_file->parent())
            delete m_file.data();
        else if (m_file)
            m_file->close();
    }
    bool open() { return m_file->open(QIODevice::ReadOnly); }
    QFile* get() const { return m_file.data(); }

private:
    // Turns null by itself when a body that took the file deletes it. A plain pointer would dangle
    // by the time the destructor looks at it.
    QPointer<QFile> m_file;
};

} // namespace

// Decides by the file's suffix how closely to look: XML kinds are parsed to their end, pictures
// must have a readable header with a real size, and other kinds only have to open and not be
// empty.
bool CFileTransferHelper::isCacheUsable(const QString& path)
{
    static const QStringList xmlKinds {QStringLiteral("xml"), QStringLiteral("lay"), QStringLiteral("tpl"),
                                       QStringLiteral("kavrtag")};
    static const QStringList pictureKinds {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                           QStringLiteral("bmp")};
    QFile file(path);
    // An empty file fails for all kinds, so a cache entry left at zero bytes is not used.
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 0)
        return false;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (xmlKinds.contains(suffix)) {
        QXmlStreamReader reader;
        if (!startXmlReader(reader, &file, "Main", QStringLiteral("cached file")))
            return false;
        // Reads to the end because a document cut short is well formed up to the cut: for
        // "<a><b/>" the reader reports the error only where the closing tag of "a" is missing.
        while (!reader.atEnd())
            reader.readNext();
        return !reader.hasError();
    }
    if (pictureKinds.contains(suffix)) {
        // The header as our own walker reads it: a picture cut short or
        // left empty gives no size.
        constexpr qint64 kHead = qint64(4) << 20;
        // At most 4 MiB are read (4 << 20 = 4194304 bytes), so a large picture is not loaded whole
        // just to be checked. An unknown format, or a width or height of 0, makes the cached file
        // unusable.
        const SPictureHeader header = readPictureHeader(file.read(kHead), QFileInfo(path).fileName());
        return !header.format.isEmpty() && header.size.isValid() && !header.size.isEmpty();
    }
    // Other suffixes have no check of their own: being readable and longer than 0 bytes is enough.
    return true;
}

QString CFileTransferHelper::fileTypeCode(int fileType)
{
    const QStringList& codes = fileKindCodes();
    // An unknown type gives an empty string rather than an error, so callers check the type first;
    // otherwise a request would go out with an empty type.
    return fileType >= 0 && fileType < codes.size() ? codes.at(fileType) : QString();
}

int CFileTransferHelper::deleteImageFromServer(kprestclient::CHttpClient* client, const QString& chartNo,
                                               const QString& imageFileName)
{
    const QString name = QStringLiteral("CDeleteImagesByFileAndChartNo");
    auto* request = new kpquellarclient::x9ds::CDeleteImagesByFileAndChartNo(client);
    request->fileName = imageFileName;
    request->chartNo = chartNo;
    const QString done =
        QStringLiteral(" : A patient image has been deleted. (ChartNo : %1) (File Name : %2).")
            .arg(chartNo, imageFileName);
    return CBlockingCall::execute(request, name, CWaits::list(), logFileOutcome(name, done, imageFileName));
}

int CFileTransferHelper::downloadMultiFilesFromServer(kprestclient::CHttpClient* client, const QVector<int>& fileTypes,
                                                      const QVector<QString>& fileNames, const QString& folder,
                                                      const QString& archiveFileName)
{
    // Runs as a package list of one, so single and multiple archives share their checks, logging
    // and commit. The fields not given here keep their defaults.
    QVector<SFilePackage> package {{fileTypes, fileNames, archiveFileName}};
    downloadMultiFilePackagesFromServer(client, &package, folder);
    return package.first().result;
}

// Sends the packages side by side and then settles them in order. Each package gets its own
// result: kRefused when it failed a check before sending, -1 when the request or the file failed,
// 0 when the archive is in place. One failure does not stop the others.
void CFileTransferHelper::downloadMultiFilePackagesFromServer(kprestclient::CHttpClient* client,
                                                              QVector<SFilePackage>* packages, const QString& folder)
{
    const QString name = QStringLiteral("CPostMultiFilesInOne");
    struct SPending
    {
        std::unique_ptr<CDurableFile> file;
        std::unique_ptr<CDownloadSink> sink;
        int member = -1;
    };
    // Slot i belongs to package i in both loops. A slot whose `member` stays -1 has nothing to
    // collect, whether it was refused or could not be sent.
    std::vector<SPending> pending(size_t(packages->size()));
    // Declared after the sinks: the group goes first and aborts a reply still
    // running before its sink goes.
    CRequestGroup group;
    for (int i = 0; i < packages->size(); ++i) {
        // Set before the checks, so that each `continue` below leaves the right result without
        // setting it again. It also overwrites a result left from an earlier run of the same list.
        SFilePackage& package = (*packages)[i];
        package.result = kRefused;
        // One type that is not listable refuses the whole package. A package with no types passes,
        // since all_of is true for an empty list.
        if (!client || !std::all_of(package.fileTypes.cbegin(), package.fileTypes.cend(), isListableType))
            continue;
        SPending& one = pending[size_t(i)];
        // Opened before the request is made, so a target that cannot be written costs no request
        // and leaves none to clean up.
        one.file = openDownloadTarget("downloadMultiFilePackagesFromServer", folder, package.archiveFileName);
        if (!one.file)
            continue;
        auto* request = new kpquellarclient::fs::CPostMultiFilesInOne(client);
        for (int type : qAsConst(package.fileTypes))
            request->fileType.append(fileTypeCode(type));
        request->fileName = package.fileNames;
        request->skipOnError = package.skipMissing;
        one.sink = std::make_unique<CDownloadSink>(one.file.get());
        request->setOutputDevice(one.sink.get());
        request->setTimeout(CWaits::transfer());
        package.result = -1;
        // From here the result is -1 until the second loop proves the download good. A request
        // that was not sent keeps that -1 and its slot is passed over.
        const int member = group.add(request, name);
        if (group.outcome(member).state != CRequestGroup::eNotSent)
            one.member = member;
    }
    // Waits once, after all requests were added, so that they run at the same time. Waiting inside
    // the loop would fetch the archives one after another.
    group.wait(CWaits::transfer());
    for (int i = 0; i < packages->size(); ++i) {
        SPending& one = pending[size_t(i)];
        if (one.member < 0)
            continue;
        SFilePackage& package = (*packages)[i];
        const CRequestGroup::SOutcome& outcome = group.outcome(one.member);
        // The order matters: a timeout is logged without codes, then a failed request, then an
        // error body inside a successful reply. The commit is the last test, so it is reached only
        // by a reply that holds a file.
        if (outcome.state == CRequestGroup::eTimedOut)
            logDebug(name + QStringLiteral(" : Not responding"));
        else if (!outcome.succeeded())
            CBlockingCall::logFailure(name, outcome.networkError, outcome.errorCode, package.archiveFileName);
        else if (one.sink->errorCode() != 0)
            CBlockingCall::logFailure(name, 0, one.sink->errorCode(), package.archiveFileName);
        else if (!one.file->commit())
            logInfo(name + QStringLiteral(" : Failed to write file, the download is not kept (%1): %2")
                        .arg(one.file->fileName(), one.file->errorString()));
        else
            package.result = 0;
        // Reached by each package that was sent. Whatever the reason for the failure, the
        // temporary file is dropped and an earlier archive of that name stays.
        if (package.result != 0)
            one.file->cancelWriting();
        else
            logDebug(name + QStringLiteral(" : A zip file has been downloaded. (File Name : %1).").arg(package.archiveFileName));
    }
}

// The counterpart of downloadMultiFilePackagesFromServer() for one package, without waiting. False
// means that nothing is running; after true the result, 0 or -1, comes through `done`.
bool CFileTransferHelper::startMultiFilePackageDownload(kprestclient::CHttpClient* client, const SFilePackage& package,
                                                        const QString& folder, std::function<void(int result)> done)
{
    const QString name = QStringLiteral("CPostMultiFilesInOne");
    if (!client || !std::all_of(package.fileTypes.cbegin(), package.fileTypes.cend(), isListableType))
        return false;
    // What the download needs while it runs; it goes when the download ended.
    struct SFetch : QObject
    {
        // Members are destroyed in reverse order. The sink keeps a bare pointer to this file, so
        // the file is declared first and goes last.
        std::unique_ptr<CDurableFile> file;
        std::unique_ptr<CDownloadSink> sink;
        // Declared after the sink: the group goes first and aborts a reply still running.
        CRequestGroup group;
    };
    auto* fetch = new SFetch; // deletes itself once the download ended
    // The application object as parent ends a download that is still running when the program
    // closes; otherwise the fetch is deleted through its own handler below.
    fetch->setParent(QCoreApplication::instance());
    fetch->file = openDownloadTarget("startMultiFilePackageDownload", folder, package.archiveFileName);
    if (!fetch->file) {
        delete fetch;
        return false;
    }
    auto* request = new kpquellarclient::fs::CPostMultiFilesInOne(client);
    for (int type : package.fileTypes)
        request->fileType.append(fileTypeCode(type));
    request->fileName = package.fileNames;
    request->skipOnError = package.skipMissing;
    fetch->sink = std::make_unique<CDownloadSink>(fetch->file.get());
    request->setOutputDevice(fetch->sink.get());
    request->setTimeout(CWaits::transfer());
    // Copied, because `package` belongs to the caller and may be gone when the handler runs.
    const QString archive = package.archiveFileName;
    // Captures by value only, since this function has returned by then. The file and the sink are
    // reached through `fetch`, which lives until the handler has finished.
    const int member = fetch->group.add(request, name, [fetch, name, archive, done](bool ok, int networkError, int errorCode) {
        int result = -1;
        if (!ok)
            CBlockingCall::logFailure(name, networkError, errorCode, archive);
        else if (fetch->sink->errorCode() != 0)
            CBlockingCall::logFailure(name, 0, fetch->sink->errorCode(), archive);
        else if (!fetch->file->commit())
            logInfo(name + QStringLiteral(" : Failed to write file, the download is not kept (%1): %2")
                        .arg(fetch->file->fileName(), fetch->file->errorString()));
        else
            result = 0;
        if (result != 0)
            fetch->file->cancelWriting();
        else
            logDebug(name + QStringLiteral(" : A zip file has been downloaded. (File Name : %1).").arg(archive));
        // Not a plain delete: the handler is called for a request of `fetch->group`, and deleting
        // here would destroy that group in the middle of its own call. `fetch` goes on the next
        // turn of the event loop, so `done` may still run below.
        fetch->deleteLater();
        if (done)
            done(result);
    });
    // A request that was not sent is cleaned up right here and told to the caller by false, so no
    // fetch stays behind without a running download.
    if (fetch->group.outcome(member).state == CRequestGroup::eNotSent) {
        delete fetch;
        return false;
    }
    return true;
}

int CFileTransferHelper::downloadSystemFileFromServer(kprestclient::CHttpClient* client, int fileType,
                                                      const QString& fileName, const QString& folder)
{
    // Checked before the target is opened, so a wrong type creates neither the folder nor a
    // temporary file.
    if (!isSystemType(fileType))
        return kRefused;
    std::unique_ptr<CDurableFile> file = openDownloadTarget("downloadSystemFileFromServer", folder, fileName);
    if (!file)
        return kRefused;
    const QString name = QStringLiteral("CGetSysFilesNoConversionByTypeAndPath");
    const QString code = fileTypeCode(fileType);
    auto* request = new kpquellarclient::fs::CGetSysFilesNoConversionByTypeAndPath(client);
    request->fileType = code;
    // The same name is the path on the server and the name below the local folder, so the checks
    // of openDownloadTarget() have been passed by the name that is sent.
    request->filePath = fileName;
    request->conversion = false;
    // The bound follows the type: 21 and 23 may bring up to kDownloadBytes, while 11, for example,
    // is held to kDocumentBytes.
    request->setDownloadBound(downloadBound(fileType));
    const QString done =
        QStringLiteral(" : A system file has been downloaded. (File Type : %1) (File Name : %2).").arg(code, fileName);
    return runDownload(request, name, file.get(), logFileOutcome(name, done, fileName));
}

int CFileTransferHelper::getPatientImageList(kprestclient::CHttpClient* client, const QString& chartNo,
                                             QVector<kpquellarclient::x9ds::SImageInfo>* imageList)
{
    const QString name = QStringLiteral("CPostImagesByChartNo");
    auto* request = patientImageListRequest(client, chartNo);
    const QString done = QStringLiteral(" : A patient image file list has been retrieved.");
    // The list is copied inside the handler, where the request is in use; nothing reads the
    // request after execute(). On a failure `*imageList` stays as it was, and a null pointer is
    // allowed.
    return CBlockingCall::execute(request, name, CWaits::list(),
        logOutcome(name, done, [&] { if (imageList) *imageList = request->imageList; }));
}

kpquellarclient::x9ds::CPostImagesByChartNo* CFileTransferHelper::patientImageListRequest(
    kprestclient::CHttpClient* client, const QString& chartNo)
{
    auto* request = new kpquellarclient::x9ds::CPostImagesByChartNo(client);
    request->chartNo = chartNo;
    // One page of up to 1000 images, counted from page 0. Nothing here asks for a second page, so
    // a caller that needs more has to set these fields itself before sending.
    request->pageNum = 0;
    request->numItems = 1000;
    return request;
}

int CFileTransferHelper::getSystemFileList(kprestclient::CHttpClient* client, int fileType, QVector<QString>* fileList)
{
    // Tests for listable and not for system types: the thumbnails 1 and 9 are accepted here, while
    // a system type such as 11 is refused.
    if (!isListableType(fileType))
        return kRefused;
    const QString name = QStringLiteral("CGetSysFilesByType");
    const QString code = fileTypeCode(fileType);
    auto* request = new kpquellarclient::fs::CGetSysFilesByType(client);
    request->fileType = code;
    const QString done = QStringLiteral(" : A system file list has been retrieved. (File Type : %1).").arg(code);
    return CBlockingCall::execute(request, name, CWaits::list(),
        logOutcome(name, done, [&] { if (fileList) *fileList = request->fileList; }));
}

int CFileTransferHelper::overwriteSystemFileOnServer(kprestclient::CHttpClient* client, int fileType,
                                                     const QString& serverFileName, const QString& localFilePath)
{
    if (!isSystemType(fileType))
        return kRefused;
    // Stays on the stack until execute() has returned, so the file is open for the whole transfer
    // and is cleaned up on each way out.
    CUploadFile file(localFilePath);
    if (!file.open()) {
        logOpenFailure("overwriteSystemFileOnServer", localFilePath);
        return kRefused;
    }
    const QString name = QStringLiteral("CPostSysFilesForUpdate");
    const QString code = fileTypeCode(fileType);
    auto* request = new kpquellarclient::fs::CPostSysFilesForUpdate(client);
    request->fileType = code;
    // The name sent is the server's, not the local file's: it tells which stored file the new
    // content replaces. The local name may be quite different.
    request->attachedFileName = serverFileName;
    request->attachedFile = file.get();
    request->setTimeout(CWaits::transfer());
    const QString done =
        QStringLiteral(" : A file has been overwritten on server. (File Type : %1) (File Name : %2).")
            .arg(code, serverFileName);
    return CBlockingCall::execute(request, name, CWaits::transfer(), logFileOutcome(name, done, serverFileName));
}

namespace {

const QString kAcqModeRequest = QStringLiteral("CPutImagesByFileForAcqmode");

kpquellarclient::x9ds::CPutImagesByFileForAcqmode* makeAcqModeRequest(kprestclient::CHttpClient* client,
                                                                     const QString& imageFileName,
                                                                     const QString& acqMode)
{
    auto* request = new kpquellarclient::x9ds::CPutImagesByFileForAcqmode(client);
    request->imgFileName = imageFileName;
    request->acqMode = acqMode;
    return request;
}

CBlockingCall::FinishHandler logAcqModeOutcome(const QString& imageFileName, const QString& acqMode)
{
    const QString done =
        QStringLiteral(" : A image AcqMode has been deleted. (AcqMode : %1) (File Name : %2).")
            .arg(acqMode, imageFileName);
    return logFileOutcome(kAcqModeRequest, done, imageFileName);
}

std::function<void()>& acqModeFollower()
{
    // Built on first use, so a static initializer in another source file can set the follower
    // before the globals of this one exist. The reference lets the setter replace it in place.
    static std::function<void()> follower;
    return follower;
}

// The patient's image list now holds the new mode.
void acqModeSet(int result)
{
    // Runs only after a success and only when a follower was set. Calling an empty std::function
    // would throw.
    if (result == 0 && acqModeFollower())
        acqModeFollower()();
}

} // namespace

int CFileTransferHelper::setImageAcqModeOnServer(kprestclient::CHttpClient* client, const QString& imageFileName,
                                                 const QString& acqMode)
{
    const int result = CBlockingCall::execute(makeAcqModeRequest(client, imageFileName, acqMode), kAcqModeRequest,
                                              CWaits::list(), logAcqModeOutcome(imageFileName, acqMode));
    // The follower is told before the caller gets the result, so whatever it refreshes is up to
    // date when this returns.
    acqModeSet(result);
    return result;
}

int CFileTransferHelper::startImageAcqMode(kprestclient::CHttpClient* client, const QString& imageFileName,
                                           const QString& acqMode, CRequestGroup* group, std::function<void(int)> done)
{
    auto* request = makeAcqModeRequest(client, imageFileName, acqMode);
    // Ended by the same wait as the blocking form.
    request->setTimeout(CWaits::list());
    // Returns without waiting, so the handlers hold copies: the first logs the outcome, the second
    // gets the final result.
    return CBlockingCall::start(request, kAcqModeRequest, group, logAcqModeOutcome(imageFileName, acqMode),
                                [done](int result) {
                                    // Same order as in the blocking form: first the follower, then
                                    // the caller's `done`, which may be empty.
                                    acqModeSet(result);
                                    if (done)
                                        done(result);
                                });
}

bool CFileTransferHelper::setAcqModeFollower(std::function<void()> follower)
{
    // There is one follower for the whole program: setting another replaces it, and an empty
    // function switches it off.
    acqModeFollower() = std::move(follower);
    return true;
}

void CFileTransferHelper::getPhotoTypeName(int imageKind, int* modality, QString* acqMode)
{
    struct SKind
    {
        int modality = 0;
        const char* acqMode = nullptr;
    };
    // The position in the table is the image kind, from 0 to 24, so entries must not be moved or
    // inserted in between. For example 6 gives modality 6 with "Front", 11 gives 1 with "Lateral",
    // and 24 gives 6 with "Model Lower".
    static const SKind kinds[] = {
        {6, "Facial Lateral"}, {6, "Facial PA"}, {6, "Facial A45"}, {6, "Facial Smile"}, {7, ""},
        {6, "Right"}, {6, "Front"}, {6, "Left"}, {6, "Upper"}, {6, "Lower"}, {6, "Bite"},
        {1, "Lateral"}, {1, "PA"}, {1, "SMV"}, {0, ""}, {0, "TMJ"}, {1, "Carpus"},
        {9, "Upper"}, {9, "Lower"}, {6, "Model"}, {6, "Model Right"}, {6, "Model Front"}, {6, "Model Left"},
        {6, "Model Upper"}, {6, "Model Lower"}};
    // The modality for a kind that is not known: -1 or 30 give 11 with an empty mode. Kind 40,
    // outside the table, gives 10 and an empty mode as well.
    int value = 11;
    QString mode;
    // The limit is counted from the table itself, so it stays right when entries are added at the
    // end.
    if (imageKind >= 0 && imageKind < int(sizeof(kinds) / sizeof(kinds[0]))) {
        value = kinds[imageKind].modality;
        mode = QLatin1String(kinds[imageKind].acqMode);
    } else if (imageKind == 40) {
        value = 10;
    }
    // Either pointer may be null when the caller wants only the other value.
    if (modality)
        *modality = value;
    if (acqMode)
        *acqMode = mode;
}

namespace {

// The local file of an upload, opened; owned by the request (then its body).
QFile* openUploadFile(const QString& path, QObject* owner, const char* operation = "uploadImageFileToServer")
{
    // The owner is set as the parent, so the file goes with the request on each path, also when
    // the request is dropped before it is sent.
    auto* file = new QFile(path, owner);
    if (file->open(QIODevice::ReadOnly))
        return file;
    logOpenFailure(operation, path);
    // Taken from the owner again at once. The caller then sees nullptr and decides whether the
    // file was needed or can be left out.
    delete file;
    return nullptr;
}

// The upload request of an image with its tag and thumbnail (left out when
// they do not open), or nullptr when the image itself does not open.
kpquellarclient::fs::CPostFilesByChartNoR2* makeImageUpload(kprestclient::CHttpClient* client, const QString& chartNo,
                                                           int imageKind, const QString& acqModeOverride,
                                                           const QString& imagePath, const QString& tagFilePath,
                                                           const QString& thumbnailFilePath, const QString& acqTime)
{
    int modality = 11;
    QString acqMode;
    CFileTransferHelper::getPhotoTypeName(imageKind, &modality, &acqMode);
    // Replaces the mode only; the modality still comes from the kind. Kind 12 with the override
    // "X" is sent as modality 1 with the mode "X".
    if (!acqModeOverride.isEmpty())
        acqMode = acqModeOverride;
    // Held by a unique_ptr so that the early return below frees the request together with the
    // files it already owns.
    auto request = std::make_unique<kpquellarclient::fs::CPostFilesByChartNoR2>(client);
    request->attachedFile = openUploadFile(imagePath, request.get());
    if (!request->attachedFile)
        return nullptr;
    // An empty path means that there is no tag file, so nothing is logged for it. A path that does
    // not open is logged and the upload goes on without it.
    request->tagFile = tagFilePath.isEmpty() ? nullptr : openUploadFile(tagFilePath, request.get());
    request->thmFile = thumbnailFilePath.isEmpty() ? nullptr : openUploadFile(thumbnailFilePath, request.get());
    request->chartNo = chartNo;
    request->fileType = CFileTransferHelper::fileTypeCode(0);
    request->modality = modality;
    request->acqMode = acqMode;
    // The server keeps the acquisition time: chosen here, it is how an
    // upload whose answer was lost is found among the patient's images.
    request->acqTime = acqTime.isEmpty() ? QDateTime::currentDateTime().toString(Qt::ISODateWithMs) : acqTime;
    request->isImported = true;
    request->fileExt = QFileInfo(imagePath).suffix();
    request->eGroupingMode = 2;
    request->eSourceType = kpquellarclient::eKalvoraSourceType;
    // Only the file's name goes out, without the local folder.
    request->attachedFileName = QFileInfo(imagePath).fileName();
    request->setTimeout(CWaits::transfer());
    // From here the caller owns the request, which has not been sent yet.
    return request.release();
}

QString imageUploadDone(const QString& imagePath)
{
    return QStringLiteral(" : A patient file has been uploaded to server. (File Type : %1) (File Name : %2).")
        .arg(CFileTransferHelper::fileTypeCode(0), imagePath);
}

} // namespace

// Tells whether an uploaded image needs a second request that sets its mode. True for modality 1
// and for DICOM files: kind 11 gives true with "Lateral" for any file, while kind 6 gives true
// with "Front" for a DICOM file and false for a JPEG.
bool CFileTransferHelper::acqModeToSet(int imageKind, const QString& imagePath, QString* acqMode,
                                       const QString& acqModeOverride)
{
    int modality = 11;
    QString mode;
    getPhotoTypeName(imageKind, &modality, &mode);
    // The file is asked about only when the modality is not 1.
    if (modality != 1 && !isDicomImageFile(imagePath))
        return false;
    // Filled only when the answer is true. An override wins over the mode of the kind, as it does
    // in the upload request.
    if (acqMode)
        *acqMode = acqModeOverride.isEmpty() ? mode : acqModeOverride;
    return true;
}

int CFileTransferHelper::uploadImageFileToServer(kprestclient::CHttpClient* client, const QString& chartNo,
                                                 int imageKind, const QString& acqModeOverride,
                                                 const QString& imagePath, QString* serverFileName,
                                                 const QString& tagFilePath, const QString& thumbnailFilePath,
                                                 const QString& acqTime, EUploadForgotten forgotten)
{
    auto* request =
        makeImageUpload(client, chartNo, imageKind, acqModeOverride, imagePath, tagFilePath, thumbnailFilePath, acqTime);
    if (!request)
        return kRefused;
    // With eOnCallersNote, imageUploadNoted() is the matching later call. It needs the same
    // `acqTime`, so the caller should pass one: a time chosen inside makeImageUpload() is not
    // handed back.
    request->setKeptUntilNoted(forgotten == EUploadForgotten::eOnCallersNote);
    const QString name = QStringLiteral("CPostFilesByChartNoR2");
    // Kept in a local, because the mode request below needs the stored name even when the caller
    // passed no `serverFileName`.
    QString storedName;
    const int result = CBlockingCall::execute(request, name, CWaits::transfer(),
        logFileOutcome(name, imageUploadDone(imagePath), imagePath, [&] { storedName = request->updatedFileName; }));
    if (result != 0)
        return result;
    if (serverFileName)
        *serverFileName = storedName;
    QString acqMode;
    // A separate request, sent only once the server has named the image. Its result does not
    // change the return value: the image is stored by now, and reporting a failure would invite a
    // second upload of it.
    if (acqModeToSet(imageKind, imagePath, &acqMode, acqModeOverride))
        setImageAcqModeOnServer(client, storedName, acqMode);
    return 0;
}

void CFileTransferHelper::imageUploadNoted(const QString& chartNo, const QString& acqTime)
{
    // Both values make up the key of the upload. With one of them empty the key could not name a
    // particular upload, so nothing is noted.
    if (chartNo.isEmpty() || acqTime.isEmpty())
        return;
    // Has to name the same create as the upload did: the method, the path and the key of chart
    // number and acquisition time, in this order.
    kpquellarclient::CCreateBase::noted(kpquellarclient::CApiBase::ePost, QStringLiteral("/api/v1/fs/filesbychartnor2"),
                                        kpquellarclient::CCreateOwner::keyOf({chartNo, acqTime}));
}

int CFileTransferHelper::startImageUpload(kprestclient::CHttpClient* client, const QString& chartNo, int imageKind,
                                          const QString& imagePath, const QString& thumbnailFilePath,
                                          const QString& acqTime, CRequestGroup* group,
                                          std::function<void(int, const QString&)> done)
{
    // An image that does not open makes the request null, which startPreparedImageUpload() answers
    // with -1. Unlike the blocking form, this one does not set the mode afterwards; acqModeToSet()
    // and startImageAcqMode() are there for that.
    return startPreparedImageUpload(
        makeImageUpload(client, chartNo, imageKind, QString(), imagePath, QString(), thumbnailFilePath, acqTime),
        imagePath, group, std::move(done));
}

kpquellarclient::CApiBase* CFileTransferHelper::prepareImageUpload(kprestclient::CHttpClient* client,
                                                                   const QString& chartNo, int imageKind,
                                                                   const QString& imagePath,
                                                                   const QString& thumbnailFilePath,
                                                                   const QString& acqTime, EUploadForgotten forgotten)
{
    auto* request = makeImageUpload(client, chartNo, imageKind, QString(), imagePath, QString(), thumbnailFilePath,
                                    acqTime);
    // Null when the image did not open, and then the caller gets that null.
    if (request) {
        request->setKeptUntilNoted(forgotten == EUploadForgotten::eOnCallersNote);
        request->takeSnapshotAhead();
    }
    // Not sent yet and owned by the caller, who gives it up by passing it to
    // startPreparedImageUpload().
    return request;
}

int CFileTransferHelper::startPreparedImageUpload(kpquellarclient::CApiBase* prepared, const QString& imagePath,
                                                  CRequestGroup* group,
                                                  std::function<void(int, const QString&)> done)
{
    // Null both for a null `prepared` and for a request of another kind.
    auto* request = qobject_cast<kpquellarclient::fs::CPostFilesByChartNoR2*>(prepared);
    if (!request) {
        // The request is taken over on this path too, so the caller must not use or delete it
        // after the call, whatever is returned. Deleting a null pointer does nothing. `done` is
        // not called when -1 is returned here.
        delete prepared;
        return -1;
    }
    const QString name = QStringLiteral("CPostFilesByChartNoR2");
    // Shared by the two handlers below, which outlive this call: the first writes the values while
    // it can still read the request, the second only reads them.
    auto storedName = std::make_shared<QString>();
    auto unchecked = std::make_shared<bool>(false);
    return CBlockingCall::start(
        request, name, group,
        [request, storedName, unchecked, log = logFileOutcome(name, imageUploadDone(imagePath), imagePath,
                                                              [request, storedName] {
                                                                  *storedName = request->updatedFileName;
                                                              })](bool ok, int networkError, int errorCode) {
            *unchecked = kpquellarclient::CCreateBase::inDoubt(request->outcome());
            // Comes after the outcome was taken from the request. On a success it also copies the
            // stored name, which the second handler hands on.
            log(ok, networkError, errorCode);
        },
        [done, storedName, unchecked](int result) {
            // A failure after which the image may be on the server all the same becomes
            // kMayBeStored, so that the caller can look for it by its acquisition time instead of
            // sending it again.
            if (result != 0 && *unchecked)
                result = kpquellarclient::CCreateBase::kMayBeStored;
            // Called without a test, so `done` must not be empty here. The name is given only with
            // the result 0.
            done(result, result == 0 ? *storedName : QString());
        });
}

int CFileTransferHelper::uploadPDFFileToServer(kprestclient::CHttpClient* client, const QString& chartNo,
                                               const QString& pdfFilePath)
{
    CUploadFile file(pdfFilePath);
    if (!file.open()) {
        logOpenFailure("uploadPDFFileToServer", pdfFilePath);
        return kRefused;
    }
    const QString name = QStringLiteral("CPostPDFFileByChartNo");
    auto* request = new kpquellarclient::fs::CPostPDFFileByChartNo(client);
    request->chartNumber = chartNo;
    request->attachedFile = file.get();
    // The server gets the bare file name; the full path is used only in the local log.
    request->attachedFileName = QFileInfo(pdfFilePath).fileName();
    request->setTimeout(CWaits::transfer());
    const QString done =
        QStringLiteral(" : A PDF document file has been uploaded to server. (File Name : %1).").arg(pdfFilePath);
    const int result = CBlockingCall::execute(request, name, CWaits::transfer(),
        logFileOutcome(name, done, pdfFilePath));
    if (result == 0)
        logDebug(name + QStringLiteral(" : Uploaded PDF to PMS Server"));
    return result;
}

int CFileTransferHelper::uploadSystemFileToServer(kprestclient::CHttpClient* client, int fileType,
                                                  const QString& localFilePath, QString* serverFileName)
{
    // Narrower than the test for overwriting: a type such as 21 may replace a stored file but
    // cannot add a new one here.
    if (!isUploadableSystemType(fileType))
        return kRefused;
    CUploadFile file(localFilePath);
    if (!file.open()) {
        logOpenFailure("uploadSystemFileToServer", localFilePath);
        return kRefused;
    }
    const QString name = QStringLiteral("CPostSysFiles");
    const QString code = fileTypeCode(fileType);
    auto* request = new kpquellarclient::fs::CPostSysFiles(client);
    request->fileType = code;
    request->attachedFile = file.get();
    request->attachedFileName = QFileInfo(localFilePath).fileName();
    request->setTimeout(CWaits::transfer());
    const QString done =
        QStringLiteral(" : A system file has been uploaded on server. (File Type : %1) (File Name : %2).")
            .arg(code, localFilePath);
    // `*serverFileName` is set only on a success and may be null. The name comes from the reply,
    // since the server may store the file under another name than the local one.
    return CBlockingCall::execute(request, name, CWaits::transfer(),
        logFileOutcome(name, done, localFilePath,
            [&] { if (serverFileName) *serverFileName = request->updatedFileName; }));
}

// ---- user contents ----

int CFileTransferHelper::uploadUserContentFile(kprestclient::CHttpClient* client, const QString& localFilePath,
                                               int categoryId, const QString& attachedFileName,
                                               const QString& contentFilePath, const QString& contentExt,
                                               int contentType, bool favorite, QString* updatedFileName,
                                               int* outcome)
{
    // Set before the first check, so that a file that does not open is reported as not sent and
    // not with a value from an earlier call.
    if (outcome)
        *outcome = kpquellarclient::CCreateBase::eNotSent;
    CUploadFile file(localFilePath);
    if (!file.open()) {
        logOpenFailure("uploadUserContentFile", localFilePath);
        return kRefused;
    }
    const QString name = QStringLiteral("CPostSysFiles");
    const QString code = fileTypeCode(23);
    auto* request = new kpquellarclient::fs::CPostSysFiles(client);
    request->fileType = code;
    request->attachedFileName = attachedFileName;
    request->attachedFile = file.get();
    request->categoryId = categoryId;
    request->contentFilePath = contentFilePath;
    request->contentExt = contentExt;
    request->contentType = contentType;
    request->favorite = favorite;
    request->setTimeout(CWaits::transfer());
    // Kept outside the request, because it is read after execute() has returned, when the request
    // is no longer used.
    auto made = std::make_shared<int>(kpquellarclient::CCreateBase::eNotSent);
    // The request is also the context of the connection, so the handler cannot be called once the
    // request is gone.
    QObject::connect(request, &kpquellarclient::CApiBase::signalFinished, request,
                     [request, made](bool) { *made = request->outcome(); });
    const QString done =
        QStringLiteral(" : A user content file has been uploaded on server. (File Type : %1) (File Name : %2).")
            .arg(code, localFilePath);
    // Needed here even when the caller passes no `updatedFileName`, because the overwrite below
    // has to name the stored file.
    QString stored;
    int result = CBlockingCall::execute(request, name, CWaits::transfer(),
        logFileOutcome(name, done, localFilePath, [&] { stored = request->updatedFileName; }));
    // An earlier add of this name that had no answer was stored with its own
    // file: this add's file goes onto it, so the content holds the last one.
    if (result == 0 && *made == kpquellarclient::CCreateBase::eFoundEarlier)
        result = stored.isEmpty() ? int(kpquellarclient::CCreateBase::kMayBeStored)
                                  : overwriteSystemFileOnServer(client, 23, stored, localFilePath);
    // Tells how the add itself ended. When the overwrite after it fails, `result` shows that
    // failure while this still says eFoundEarlier.
    if (outcome)
        *outcome = *made;
    // The name is handed out only when the add and, where one was needed, the overwrite both
    // succeeded.
    if (result == 0 && updatedFileName)
        *updatedFileName = stored;
    return result;
}

// Nothing is downloaded: no output device is set, and the caller learns only whether the server
// accepted the request for the named content.
int CFileTransferHelper::createUserContentThumbnail(kprestclient::CHttpClient* client, const QString& fileName)
{
    const QString name = QStringLiteral("CGetSysfilesForThumbnailByTypeAndName");
    auto* request = new kpquellarclient::fs::CGetSysfilesForThumbnailByTypeAndName(client);
    request->fileType = fileTypeCode(23);
    request->fileName = fileName;
    request->setTimeout(CWaits::transfer());
    const QString done =
        QStringLiteral(" : A user content thumbnail file has been created on server. (File Name : %1).").arg(fileName);
    return CBlockingCall::execute(request, name, CWaits::transfer(), logFileOutcome(name, done, fileName));
}

int CFileTransferHelper::deleteSystemFileFromServer(kprestclient::CHttpClient* client, int fileType,
                                                    const QString& fileName)
{
    if (!isSystemType(fileType))
        return kRefused;
    const QString name = QStringLiteral("CDeleteSysFiles");
    const QString code = fileTypeCode(fileType);
    auto* request = new kpquellarclient::fs::CDeleteSysFiles(client);
    request->type = code;
    request->name = fileName;
    request->setTimeout(CWaits::list());
    const QString done =
        QStringLiteral(" : A system file has been deleted. (File Type : %1) (File Name : %2).").arg(code, fileName);
    return CBlockingCall::execute(request, name, CWaits::list(), logFileOutcome(name, done, fileName));
}

// ---- patient files ----

int CFileTransferHelper::downloadPatientFileFromServer(kprestclient::CHttpClient* client, int fileType,
                                                       const QString& serverFileName, const QString& localFolder)
{
    // The typed null selects the overload with a read state and stands for a caller that does not
    // ask how the reading failed.
    return downloadPatientFileFromServer(client, fileType, serverFileName, localFolder, static_cast<kprestclient::CReadState*>(nullptr));
}

int CFileTransferHelper::downloadPatientFileFromServer(kprestclient::CHttpClient* client, int fileType,
                                                       const QString& serverFileName, const QString& localFolder,
                                                       kprestclient::CReadState* read)
{
    // Cleared first, so that a refusal below leaves a default state and not one from an earlier
    // download.
    if (read)
        *read = kprestclient::CReadState();
    if (!isPatientType(fileType))
        return kRefused;
    std::unique_ptr<CDurableFile> file = openDownloadTarget("downloadPatientFileFromServer", localFolder, serverFileName);
    if (!file)
        return kRefused;
    const QString name = QStringLiteral("CGetFilesByTypeAndPath");
    const QString code = fileTypeCode(fileType);
    auto* request = new kpquellarclient::fs::CGetFilesByTypeAndPath(client);
    request->type = code;
    request->path = serverFileName;
    request->setDownloadBound(downloadBound(fileType));
    return runDownload(request, name, file.get(), [&](bool ok, int net, int errorCode) {
        if (ok) {
            logDebug(name + QStringLiteral(" : A patient file has been downloaded. (File Type : %1) (File Name : %2).")
                                .arg(code, serverFileName));
        } else {
            // Taken while the request is in use. This handler hears only of failures of the
            // request: an error body or a failed commit, which runDownload() finds later, leave
            // `*read` at its default.
            if (read)
                *read = request->readState();
            CBlockingCall::logFailure(name, net, errorCode, serverFileName);
        }
    });
}

int CFileTransferHelper::deletePatientFileFromServer(kprestclient::CHttpClient* client, int fileType,
                                                     const QString& serverFileName)
{
    if (!isPatientType(fileType))
        return kRefused;
    const QString name = QStringLiteral("CDeleteFilesByTypeAndPath");
    const QString code = fileTypeCode(fileType);
    auto* request = new kpquellarclient::fs::CDeleteFilesByTypeAndPath(client);
    request->type = code;
    request->path = serverFileName;
    const QString done =
        QStringLiteral(" : A patient file has been deleted. (File Type : %1) (File Name : %2).")
            .arg(code, serverFileName);
    return CBlockingCall::execute(request, name, CWaits::list(), logFileOutcome(name, done, serverFileName));
}

int CFileTransferHelper::overwritePatientFile(kprestclient::CHttpClient* client, int fileType,
                                              const QString& serverFileName, const QString& localFile)
{
    // Empty thumbnail names mean that the stored file is replaced without a thumbnail.
    return overwritePatientFile(client, fileType, serverFileName, localFile, QString(), QString());
}

int CFileTransferHelper::overwritePatientFile(kprestclient::CHttpClient* client, int fileType,
                                              const QString& serverFileName, const QString& localFile,
                                              const QString& thumbnailName, const QString& localThumbnailFile)
{
    // The type is tested first, so a refused call does not sync anything. The commit comes before
    // the local file is opened, since that file may be one the group has just written; when the
    // group failed, nothing is sent.
    if (!isPatientType(fileType) || !CDurableGroup::commitBeforeSend())
        return kRefused;
    CUploadFile file(localFile);
    if (!file.open()) {
        logOpenFailure("overwritePatientFile", localFile);
        return kRefused;
    }
    CUploadFile thumbnail(localThumbnailFile);
    // A thumbnail that was asked for has to open, or the whole overwrite is refused, so a new file
    // is not sent beside its old thumbnail. With no thumbnail name the unopened file object is
    // simply deleted at the end.
    if (!thumbnailName.isEmpty() && !thumbnail.open()) {
        logOpenFailure("overwritePatientFile", localThumbnailFile);
        return kRefused;
    }
    const QString name = QStringLiteral("CPostFilesForUpdate");
    const QString code = fileTypeCode(fileType);
    auto* request = new kpquellarclient::fs::CPostFilesForUpdate(client);
    request->fileType = code;
    request->attachedFile = file.get();
    // As with system files, this is the name of the stored file to replace; the local name is not
    // sent.
    request->attachedFileName = serverFileName;
    if (!thumbnailName.isEmpty()) {
        request->thumbnailFile = thumbnail.get();
        request->thumbnailFileName = thumbnailName;
    }
    request->setTimeout(CWaits::transfer());
    return CBlockingCall::execute(request, name, CWaits::transfer(), [&](bool ok, int net, int errorCode) {
        if (ok)
            logDebug(name + QStringLiteral(" : A file has been overwritten on server. (File Type : %1) (File Name : %2).")
                                .arg(code, serverFileName));
        else
            logDebug(CBlockingCall::failureText(name, net, errorCode)
                     + QStringLiteral(", File Name (%1)").arg(serverFileName));
    });
}

int CFileTransferHelper::updatePatientChart(kprestclient::CHttpClient* client, const QString& chartNo,
                                            const QString& chartFileName, const QString& updatedDateTime)
{
    const QString name = QStringLiteral("CPutPatientCharts");
    auto* request = new kpquellarclient::zezedor::CPutPatientCharts(client);
    request->chartNo = chartNo;
    request->chartFileName = chartFileName;
    // Without a time from the caller, the local time of now is sent, in ISO form to the second.
    request->updatedDateTime = updatedDateTime.isEmpty()
                                   ? QDateTime::currentDateTime().toString(Qt::ISODate)
                                   : updatedDateTime;
    request->setTimeout(CWaits::transfer());
    return CBlockingCall::execute(request, name, CWaits::transfer(), [&](bool ok, int net, int errorCode) {
        if (ok)
            logDebug(name + QStringLiteral(" : A patient chart has been updated. (Chart no : %1) (File : %2).")
                                .arg(chartNo, chartFileName));
        else
            logInfo(CBlockingCall::failureText(name, net, errorCode)
                    + QStringLiteral(", Chart no (%1) File (%2)").arg(chartNo, chartFileName));
    });
}

int CFileTransferHelper::uploadChartFileToServer(kprestclient::CHttpClient* client, int fileType,
                                                 const QString& chartNo, const QString& localChartFile,
                                                 const QString& localThumbnailFile, QString* storedFileName)
{
    // Only the two charts, 7 and 8, are taken, although the request could carry other patient
    // types, as it does for images.
    if (fileType != 7 && fileType != 8)
        return kRefused;
    CUploadFile chart(localChartFile);
    if (!chart.open()) {
        logOpenFailure("uploadChartFileToServer", localChartFile);
        return kRefused;
    }
    CUploadFile thumbnail(localThumbnailFile);
    bool hasThumbnail = false;
    if (!localThumbnailFile.isEmpty()) {
        // Unlike in overwritePatientFile(), a thumbnail that does not open is only logged and the
        // chart goes out without it.
        hasThumbnail = thumbnail.open();
        if (!hasThumbnail)
            logOpenFailure("uploadChartFileToServer", localThumbnailFile);
    }
    const QString name = QStringLiteral("CPostFilesByChartNoR2");
    const QString code = fileTypeCode(fileType);
    auto* request = new kpquellarclient::fs::CPostFilesByChartNoR2(client);
    request->chartNo = chartNo;
    request->attachedFile = chart.get();
    // The local path goes out with the kind of chart after a bar: type 8 with "/tmp/a.xml" gives
    // "/tmp/a.xml|History", type 7 gives "/tmp/a.xml|Treatment".
    request->attachedFileName = localChartFile
                                + (fileType == kHistoryChartFileType ? QStringLiteral("|History")
                                                                     : QStringLiteral("|Treatment"));
    request->fileType = code;
    request->thmFile = hasThumbnail ? thumbnail.get() : nullptr;
    request->setTimeout(CWaits::transfer());
    const QString done =
        QStringLiteral(" : A patient file has been uploaded to server. (File Type : %1) (File Name : %2).")
            .arg(code, localChartFile);
    return CBlockingCall::execute(request, name, CWaits::transfer(),
        logFileOutcome(name, done, localChartFile,
            [&] { if (storedFileName) *storedFileName = request->updatedFileName; }));
}

namespace {

const QString kPatientFileUpload = QStringLiteral("CPostFilesByChartNo");

// uploadPatientFile's request, not sent yet; nullptr when the type is not a
// patient type or the file does not open.
kpquellarclient::fs::CPostFilesByChartNo* makePatientFileUpload(kprestclient::CHttpClient* client, int fileType,
                                                               const QString& chartNo, const QString& localFile,
                                                               const QString& serverName)
{
    // Nothing goes out before the files of the current durable group are kept.
    if (!isPatientType(fileType) || !CDurableGroup::commitBeforeSend())
        return nullptr;
    // Freed by the early return together with the file it owns; released to the caller only when
    // complete.
    auto request = std::make_unique<kpquellarclient::fs::CPostFilesByChartNo>(client);
    request->attachedFile = openUploadFile(localFile, request.get(), "uploadPatientFile");
    if (!request->attachedFile)
        return nullptr;
    const QString code = CFileTransferHelper::fileTypeCode(fileType);
    request->chartNo = chartNo;
    // A photo (10) is sent without a file name; other types carry the bare name of the local file.
    request->attachedFileName = fileType == 10 ? QString() : QFileInfo(localFile).fileName();
    request->fileType = code;
    // The type decides which field takes the server's name: 2 to 5 use `tagFile`, 1, 7, 8 and 9
    // use `thmFile`, and for 0, 6 and 10 the name is not sent. In this request both fields are
    // names, while in CPostFilesByChartNoR2 they are opened files.
    if (fileType >= 2 && fileType <= 5)
        request->tagFile = serverName;
    else if (fileType == 1 || fileType == 7 || fileType == 8 || fileType == 9)
        request->thmFile = serverName;
    request->fileExt = QFileInfo(localFile).suffix();
    request->setTimeout(CWaits::transfer());
    return request.release();
}

QString patientFileUploadDone(int fileType, const QString& localFile)
{
    return QStringLiteral(" : A patient file has been uploaded to server. (File Type : %1) (File Name : %2).")
        .arg(CFileTransferHelper::fileTypeCode(fileType), localFile);
}

} // namespace

int CFileTransferHelper::uploadPatientFile(kprestclient::CHttpClient* client, int fileType, const QString& chartNo,
                                           const QString& localFile, const QString& serverName,
                                           QString* storedFileName)
{
    auto* request = makePatientFileUpload(client, fileType, chartNo, localFile, serverName);
    // A wrong type, a failed durable group and a file that does not open all end here; nothing was
    // sent in any of these cases.
    if (!request)
        return kRefused;
    return CBlockingCall::execute(request, kPatientFileUpload, CWaits::transfer(),
        logFileOutcome(kPatientFileUpload, patientFileUploadDone(fileType, localFile), localFile,
                       [&] { if (storedFileName) *storedFileName = request->updatedFileName; }));
}

int CFileTransferHelper::startPatientFileUpload(kprestclient::CHttpClient* client, int fileType,
                                                const QString& chartNo, const QString& localFile,
                                                const QString& serverName, CRequestGroup* group,
                                                std::function<void(int)> done)
{
    auto* request = makePatientFileUpload(client, fileType, chartNo, localFile, serverName);
    // Here the same refusals give -1 in place of kRefused, and `done` is not called, so the caller
    // has to act on the return value.
    if (!request)
        return -1;
    const QString doneText = patientFileUploadDone(fileType, localFile);
    return CBlockingCall::start(request, kPatientFileUpload, group,
                                logFileOutcome(kPatientFileUpload, doneText, localFile), std::move(done));
}

int CFileTransferHelper::uploadPatientPhoto(kprestclient::CHttpClient* client, const QString& localFile,
                                            QString* storedFileName)
{
    // Sent with an empty chart number and server name, so the photo is known afterwards only by
    // the name returned in `*storedFileName`.
    return uploadPatientFile(client, kPhotoFileType, QString(), localFile, QString(), storedFileName);
}

int CFileTransferHelper::uploadTagFile(kprestclient::CHttpClient* client, const QString& localFile,
                                       const QString& serverName, QString* storedFileName)
{
    // As type 2, `serverName` goes into the request's `tagFile`; no chart number is sent along.
    return uploadPatientFile(client, kTagFileType, QString(), localFile, serverName, storedFileName);
}

int CFileTransferHelper::uploadThumbnailFile(kprestclient::CHttpClient* client, int fileType, const QString& localFile,
                                             const QString& serverName, QString* storedFileName)
{
    // Tested here because uploadPatientFile() would accept any patient type and, for 2 to 5, send
    // the name as a tag file.
    if (fileType != 1 && fileType != 9)
        return kRefused;
    return uploadPatientFile(client, fileType, QString(), localFile, serverName, storedFileName);
}

// This overload takes no chart number and serves thumbnails: types other than 1 and 9 are refused.
// The stored name is not reported to the caller.
int CFileTransferHelper::uploadPatientFile(kprestclient::CHttpClient* client, int fileType, const QString& localFile,
                                           const QString& serverName, const QString& thumbnailName)
{
    Q_UNUSED(thumbnailName)
    return uploadThumbnailFile(client, fileType, localFile, serverName, nullptr);
}

// The overload without a type sends a tag file, with `imageFileName` as the server name that goes
// along with it.
int CFileTransferHelper::uploadPatientFile(kprestclient::CHttpClient* client, const QString& localFile,
                                           const QString& imageFileName, QString* storedFileName)
{
    return uploadTagFile(client, localFile, imageFileName, storedFileName);
}

} // namespace kalvora

#include "cfiletransferhelper.moc"
