/*
 * Turns each object operation into one blocking libcurl transfer. The public methods fill an
 * SRequest and pass it to perform(), which sets up a fresh curl handle, runs it and translates the
 * outcome into an SS3Error. During the transfer curl calls readBody, writeBody and transferInfo
 * with that SRequest as user data, and the flags they set tell perform() why curl gave up. After
 * construction m_disabled is the one member that changes; once set it stays set, so a running
 * transfer ends and later requests are refused.
 */
#include "cs3client.h"

#include "cwaits.h"
#include "xmlnesting.h"

#include <QIODevice>
#include "cdurablefile.h"
#include <QUrl>
#include <QXmlStreamReader>

#include <curl/curl.h>

#include <mutex>

namespace objectstore {

namespace {

// Error replies and listings are small; anything larger is not one.
constexpr int kMaxReplyBody = 32 * 1024 * 1024;

// Used both for a request refused at the start and for one stopped midway, so callers see one
// error name for either case.
const QString kCancelledName = QStringLiteral("RequestCancelled");
const QString kCancelledMessage = QStringLiteral("Request processing has been disabled");

// The text is encoded as UTF-8 first: "p/a b.png" becomes "p/a%20b.png", and a letter such as "ä"
// becomes "%C3%A4".
QByteArray encodePath(const QString& text)
{
    // S3 signs the path as sent: every byte but the unreserved ones and '/' escaped.
    return QUrl::toPercentEncoding(text, "/");
}

} // namespace

// The defaults describe a GET. The upload and download pointers are borrowed, and perform() fills
// in the handle and the disabled flag, so the struct and what it points to have to live until
// perform() returns.
struct CS3Client::SRequest
{
    const char* method = "GET";
    QByteArray url;
    QIODevice* upload = nullptr;
    qint64 uploadSize = 0;
    qint64 uploadRead = 0;
    DataSentHandler dataSent;
    kalvora::CDurableFile* download = nullptr;
    QByteArray body;            // reply body that does not go to `download`
    long status = 0;
    CURL* handle = nullptr;
    const std::atomic<bool>* disabled = nullptr;
    // The upload count curl gave last; uploadRead runs ahead of it, as it counts bytes taken from
    // the device.
    curl_off_t lastUploaded = 0;
    bool reportedEmpty = false;
    // curl reports a failed callback only by a general code, so these flags keep the actual reason
    // for perform().
    bool readFailed = false;
    bool writeFailed = false;
    bool bodyTooLarge = false;
};

namespace {

size_t readBody(char* buffer, size_t size, size_t count, void* user)
{
    auto* request = static_cast<CS3Client::SRequest*>(user);
    if (request->disabled->load())
        return CURL_READFUNC_ABORT;
    // Caps the body at the announced length, even if the file has grown since. With a size of
    // 100000 and a 65536 byte buffer the calls yield 65536, 34464 and then 0, which ends the body.
    const qint64 wanted = qMin<qint64>(qint64(size * count), request->uploadSize - request->uploadRead);
    if (wanted <= 0)
        return 0;
    const qint64 got = request->upload->read(buffer, wanted);
    if (got <= 0) {
        // An error, or the file became shorter than the length already announced.
        request->readFailed = true;
        return CURL_READFUNC_ABORT;
    }
    request->uploadRead += got;
    return size_t(got);
}

// Only the body of a 2xx reply goes to the download file; an error reply is collected in memory,
// so its XML cannot end up in the target.
size_t writeBody(char* data, size_t size, size_t count, void* user)
{
    auto* request = static_cast<CS3Client::SRequest*>(user);
    const size_t length = size * count;
    long status = 0;
    curl_easy_getinfo(request->handle, CURLINFO_RESPONSE_CODE, &status);
    if (request->download && status >= 200 && status < 300) {
        // A short write counts as a failure. Returning a count other than the one offered makes
        // curl stop with a write error.
        if (request->download->write(data, qint64(length)) != qint64(length)) {
            request->writeFailed = true;
            return 0;
        }
        return length;
    }
    // Tested before appending and added up in 64 bits, so the stored body stays within the limit
    // and the sum cannot overflow an int.
    if (request->body.size() + qint64(length) > kMaxReplyBody) {
        request->bodyTooLarge = true;
        return 0;
    }
    request->body.append(data, int(length));
    return length;
}

// A result other than 0 makes curl abort the transfer.
int transferInfo(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded)
{
    auto* request = static_cast<CS3Client::SRequest*>(user);
    // curl calls this at least once a second (the low-speed check), also while
    // no byte moves, so a stop is seen promptly.
    if (request->disabled->load())
        return 1;
    if (request->dataSent) {
        // curl passes a running total while the handler expects the increase: totals of 65536 and
        // 163840 are reported as 65536 and 98304. A total that has not grown reports nothing.
        if (uploaded > request->lastUploaded) {
            const qint64 bytes = qint64(uploaded - request->lastUploaded);
            request->lastUploaded = uploaded;
            request->dataSent(bytes);
        } else if (request->uploadSize == 0 && !request->reportedEmpty) {
            // The total of an empty object never grows, so a single report of 0 bytes is made in
            // its place.
            request->reportedEmpty = true;
            request->dataSent(0);
        }
    }
    return 0;
}

// Releases both on every way out of perform(). The header list has to outlive the transfer,
// because curl keeps the pointer and does not copy the list.
struct SCurlHandle
{
    CURL* handle = curl_easy_init();
    curl_slist* headers = nullptr;
    ~SCurlHandle()
    {
        curl_slist_free_all(headers);
        if (handle)
            curl_easy_cleanup(handle);
    }
};

} // namespace

CS3Client::CS3Client(SS3Config config)
    : m_config(std::move(config))
{
    // Has to come before the signing string is built; url() relies on the filled-in region too.
    if (m_config.region.isEmpty())
        m_config.region = QStringLiteral("us-east-1");
    m_signing = "aws:amz:" + m_config.region.toUtf8() + ":s3";
}

CS3Client::~CS3Client() = default;

void CS3Client::initializeTransport()
{
    static std::once_flag once;
    // call_once allows repeated and concurrent calls: one runs the setup, the others wait for it.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Just sets the flag: perform() tests it before starting, and the callbacks test it during a
// transfer.
void CS3Client::disableRequestProcessing()
{
    m_disabled.store(true);
}

// Without an address the bucket becomes part of the host name; with one it becomes the first path
// segment after the address.
QByteArray CS3Client::url(const QString& bucket, const QString& key) const
{
    const QByteArray path = encodePath(key);
    if (m_config.address.isEmpty()) {
        return "https://" + encodePath(bucket) + ".s3." + encodePath(m_config.region)
            + ".amazonaws.com/" + path;
    }
    QString base = m_config.address.trimmed();
    // An address without a scheme gets https; one that names http keeps it.
    if (!base.contains(QLatin1String("://")))
        base.prepend(QLatin1String("https://"));
    // A slash left here would double the one added below, and the path is sent and signed without
    // being tidied.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QByteArray url = base.toUtf8() + '/' + encodePath(bucket);
    if (!key.isEmpty())
        url += '/' + path;
    return url;
}

// Succeeds only if curl finished without an error and the status is 2xx. The error is reset first,
// so it describes this request alone.
bool CS3Client::perform(SRequest& request, SS3Error* error)
{
    *error = SS3Error();
    if (m_disabled.load()) {
        error->name = kCancelledName;
        error->message = kCancelledMessage;
        return false;
    }
    SCurlHandle curl;
    if (!curl.handle) {
        error->name = QStringLiteral("NetworkConnection");
        error->message = QStringLiteral("The transport could not be set up");
        return false;
    }
    CURL* h = curl.handle;
    request.handle = h;
    // The callbacks are free functions without access to the client, so they watch its flag
    // through this pointer.
    request.disabled = &m_disabled;
    char errorText[CURL_ERROR_SIZE] = {};
    const QByteArray user = m_config.accessKeyId.toUtf8();
    const QByteArray secret = m_config.secretAccessKey.toUtf8();

    curl_easy_setopt(h, CURLOPT_URL, request.url.constData());
    curl_easy_setopt(h, CURLOPT_PATH_AS_IS, 1L); // the path is signed as sent
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(h, CURLOPT_AWS_SIGV4, m_signing.constData());
    // For this kind of signature curl takes the access key id and the secret from the user name
    // and password options.
    curl_easy_setopt(h, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(h, CURLOPT_PASSWORD, secret.constData());
    // Declares that the signature does not cover the body, so a file can be streamed without being
    // read once beforehand for its hash.
    curl.headers = curl_slist_append(curl.headers, "x-amz-content-sha256: UNSIGNED-PAYLOAD");
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, curl.headers);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_blob ca {const_cast<char*>(m_config.caBundle.constData()), size_t(m_config.caBundle.size()),
                  CURL_BLOB_COPY};
    // With an empty bundle curl keeps its default certificates. CURL_BLOB_COPY makes curl take its
    // own copy of the data.
    if (!m_config.caBundle.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO_BLOB, &ca);
    // Limits the connection phase alone. No total time is set, so a large transfer may last as
    // long as bytes keep moving.
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(kalvora::CWaits::request()));
    // Without a watchdog a dead peer still ends: no byte for the transfer wait.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // curl wants whole seconds, and 0 would switch the check off: 2500 ms gives 2, and 400 ms is
    // raised to 1.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(qMax(1, kalvora::CWaits::transfer() / 1000)));
    // curl leaves the progress callback uncalled by default; without this line transferInfo would
    // not run, and neither stops nor progress would get through.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &transferInfo);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &request);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &writeBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &request);
    if (request.upload) {
        // The upload option already makes the request a PUT, so the method is not set separately.
        // The size below becomes the announced content length.
        curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(h, CURLOPT_READFUNCTION, &readBody);
        curl_easy_setopt(h, CURLOPT_READDATA, &request);
        curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(request.uploadSize));
    } else if (qstrcmp(request.method, "GET") != 0) {
        curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.method);
    }

    const CURLcode result = curl_easy_perform(h);
    // Also read after a failure; it stays 0 if no reply arrived.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &request.status);
    error->httpStatus = request.status;

    if (result != CURLE_OK) {
        // Tested first, because a stop also surfaces as a failed callback. A transfer that
        // completed before the stop took effect keeps its own result.
        if (m_disabled.load()) {
            error->name = kCancelledName;
            error->message = kCancelledMessage;
        } else if (request.readFailed) {
            error->name = QStringLiteral("FileReadFailed");
            error->message = QStringLiteral("The local file could not be read: %1").arg(request.upload->errorString());
        } else if (request.writeFailed) {
            error->name = QStringLiteral("FileWriteFailed");
            error->message = QStringLiteral("The target file could not be written: %1").arg(request.download->errorString());
        } else if (request.bodyTooLarge) {
            error->name = QStringLiteral("InvalidReply");
            error->message = QStringLiteral("The reply is too large");
        } else {
            error->name = QStringLiteral("NetworkConnection");
            error->message = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(result)).trimmed();
        }
        return false;
    }
    if (request.status >= 200 && request.status < 300)
        return true;
    // A body that is not an S3 error, such as a proxy's HTML page with status 503, is named "HTTP
    // 503". Redirects end here too, as curl does not follow them by default.
    if (!parseErrorReply(request.body, error)) {
        error->name = QStringLiteral("HTTP %1").arg(request.status);
        error->message = QStringLiteral("The service answered with HTTP status %1").arg(request.status);
    }
    return false;
}

// The body is read from its current position and stays the caller's; fewer than `size` readable
// bytes make the request fail.
bool CS3Client::putObject(const QString& bucket, const QString& key, QIODevice* body, qint64 size,
                          const DataSentHandler& dataSent, SS3Error* error)
{
    SRequest request;
    request.method = "PUT";
    request.url = url(bucket, key);
    request.upload = body;
    request.uploadSize = size;
    request.dataSent = dataSent;
    return perform(request, error);
}

// S3 also answers with success for a key that does not exist, so true does not prove that there
// was an object.
bool CS3Client::deleteObject(const QString& bucket, const QString& key, SS3Error* error)
{
    SRequest request;
    request.method = "DELETE";
    request.url = url(bucket, key);
    return perform(request, error);
}

bool CS3Client::getObject(const QString& bucket, const QString& key, const QString& target, SS3Error* error)
{
    kalvora::CDurableFile file(target);
    // Opened before the request, so a target that cannot be written fails without any network
    // traffic.
    if (!file.open(QIODevice::WriteOnly)) {
        *error = SS3Error();
        error->name = QStringLiteral("FileWriteFailed");
        error->message = QStringLiteral("Cannot write %1: %2").arg(target, file.errorString());
        return false;
    }
    SRequest request;
    request.url = url(bucket, key);
    request.download = &file;
    if (!perform(request, error))
        return false; // the temporary file goes with `file`
    // The transfer has succeeded at this point, so on a failed commit httpStatus still holds the
    // 2xx status.
    if (!file.commit()) {
        error->name = QStringLiteral("FileWriteFailed");
        error->message = QStringLiteral("Cannot write %1: %2").arg(target, file.errorString());
        return false;
    }
    return true;
}

bool CS3Client::listObjects(const QString& bucket, QStringList* keys, SS3Error* error)
{
    SRequest request;
    request.url = url(bucket, QString());
    if (!perform(request, error))
        return false;
    // Parsed into a local list, so the caller's keys stay untouched if the reply breaks off
    // halfway.
    QStringList found;
    if (!parseListReply(request.body, &found)) {
        error->name = QStringLiteral("InvalidReply");
        error->message = QStringLiteral("The object list could not be read");
        return false;
    }
    keys->append(found);
    return true;
}

// On false the error is left as it was, so perform() can fill in its own text. A reply that breaks
// off after a complete Code still counts.
bool parseErrorReply(const QByteArray& body, SS3Error* error)
{
    if (!kalvora::isXmlNestingWithin(body))
        return false;
    QXmlStreamReader xml(body);
    // name() is the local name, so a namespace on the reply makes no difference.
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("Error"))
        return false;
    QString code;
    QString message;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("Code"))
            code = xml.readElementText();
        else if (xml.name() == QLatin1String("Message"))
            message = xml.readElementText();
        else
            xml.skipCurrentElement();
    }
    if (code.isEmpty())
        return false;
    error->name = code;
    error->message = message;
    return true;
}

bool parseListReply(const QByteArray& body, QStringList* keys)
{
    if (!kalvora::isXmlNestingWithin(body))
        return false;
    QXmlStreamReader xml(body);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("ListBucketResult"))
        return false;
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("Contents")) {
            xml.skipCurrentElement();
            continue;
        }
        // Consumes one Contents element up to its end tag. Elements other than Key have to be
        // skipped, or their children would be read as if they were siblings.
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("Key"))
                keys->append(xml.readElementText());
            else
                xml.skipCurrentElement();
        }
    }
    // The loops stop in the same way at the end of the list and at broken XML; this tells the two
    // apart.
    return !xml.hasError();
}

} // namespace objectstore
