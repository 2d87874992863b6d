// Uploads, downloads, deletions and listings against the object storage
// stand-in, whose signature check is botocore's own signer.

#include "bucketlinkfixture.h"
#include "ctestenvironment.h"
#include "logcapture.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace bucketlinktest;

class TestBucketlinkTransfer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void upload_data();
    void upload();
    void emptyFileIsUploaded();
    void unreadableFileFailsBeforeSending_data();
    void unreadableFileFailsBeforeSending();
    void listDownloadDelete();
    void refusedRequestsAreLogged_data();
    void refusedRequestsAreLogged();
    void regionCountsUpToTheFirstOperation();
    void errorReplyFails();
    void untrustedServerIsRefused();
    void crossCheckWithS3cmd();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Declared first and so destroyed last: the certificates and the store's files lie in this
    // folder.
    QTemporaryDir m_dir;
    ktest::CTestPki m_pki;
    ktest::CObjectStoreStandin m_store;
    std::unique_ptr<CLogCapture> m_log;
};

void TestBucketlinkTransfer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(m_pki.create(path(QStringLiteral("pki"))), qPrintable(m_pki.errorText()));
    // Bucketlink builds its CA bundle from Qt's default configuration when it creates the client,
    // so the test CA must be in there before the first operation of a link.
    QVERIFY(m_pki.trustInDefaultConfiguration());
    QVERIFY2(m_store.start(path(QStringLiteral("store")), &m_pki), qPrintable(m_store.errorText()));
    QVERIFY(m_store.address().startsWith(QLatin1String("https://127.0.0.1:")));
}

void TestBucketlinkTransfer::init()
{
    // Limited to the component name that Bucketlink logs under. A fresh capture lets a case count
    // lines without those of earlier ones.
    m_log = std::make_unique<CLogCapture>(QStringList {QStringLiteral("AwsS3")});
}

// Runs after each data row, also after a failed one, so the check covers the error paths too.
void TestBucketlinkTransfer::cleanup()
{
    // The keys never reach the log, whatever the test did.
    for (const QString& line : m_log->lines()) {
        QVERIFY2(!line.contains(m_store.secretAccessKey()) && !line.contains(m_store.accessKeyId()),
                 qPrintable(line));
    }
    m_log.reset();
}

// The key column holds the plain key that Upload() returns; sentPath is the path on the wire, with
// the bucket "scans" in front and the key percent-encoded.
void TestBucketlinkTransfer::upload_data()
{
    QTest::addColumn<QString>("session");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("sentPath");

    QTest::newRow("session") << "s" << "p/" << "a.png" << "p/s_a.png" << "/scans/p/s_a.png";
    QTest::newRow("no session") << "" << "p/" << "a.png" << "p/_a.png" << "/scans/p/_a.png";
    // The slashes stay as separators, the space becomes %20 and the plus sign %2B. The letter ö is
    // two bytes in UTF-8, hence %C3%B6.
    QTest::newRow("escaped name") << "s 1" << "clinic/2026/" << QString::fromUtf8("Röntgen+bild.png")
                                  << QString::fromUtf8("clinic/2026/s 1_Röntgen+bild.png")
                                  << "/scans/clinic/2026/s%201_R%C3%B6ntgen%2Bbild.png";
}

void TestBucketlinkTransfer::upload()
{
    QFETCH(QString, session);
    QFETCH(QString, prefix);
    QFETCH(QString, name);
    QFETCH(QString, key);
    QFETCH(QString, sentPath);

    // 300 * 1024 + 7 = 307207 bytes, an odd size, so the data does not end on the edge of a
    // power-of-two block.
    const QByteArray data = randomBytes(300 * 1024 + 7);
    const QString local = path(QStringLiteral("upload.bin"));
    QVERIFY(writeFile(local, data));
    const int before = m_store.requests().size();

    auto link = makeLink(m_store, session);
    QSignalSpy progress(link.get(), &Bucketlink::SignalProgress);
    QCOMPARE(link->Upload(local, prefix, name, nullptr), key);

    QCOMPARE(readFile(QDir(m_store.bucketFolder()).filePath(key)), data);
    QVERIFY(m_log->contains(QStringLiteral("AWS S3 Uploaded : %1.").arg(key)));
    QVERIFY(!progress.isEmpty());
    // Percentages are rounded down, so a last value of 100 means that every byte was reported.
    QCOMPARE(progress.last().at(0).toInt(), 100);

    const QVector<QJsonObject> requests = m_store.requests();
    // One request for the whole upload: no bucket lookup before it and no retry.
    QCOMPARE(requests.size(), before + 1);
    const QJsonObject put = requests.last();
    QCOMPARE(put.value("method").toString(), QStringLiteral("PUT"));
    QCOMPARE(put.value("path").toString(), sentPath);
    // makeLink() sets an explicit address, and that selects path-style requests.
    QCOMPARE(put.value("style").toString(), QStringLiteral("path"));
    // The signature leaves the body out, so the file need not be read once for a hash and again
    // for sending.
    QCOMPARE(put.value("payloadHash").toString(), QStringLiteral("UNSIGNED-PAYLOAD"));
    QCOMPARE(put.value("status").toInt(), 200);
}

void TestBucketlinkTransfer::emptyFileIsUploaded()
{
    const QString local = path(QStringLiteral("empty.png"));
    QVERIFY(writeFile(local, QByteArray()));
    auto link = makeLink(m_store);
    QSignalSpy progress(link.get(), &Bucketlink::SignalProgress);
    QCOMPARE(link->Upload(local, QStringLiteral("p/"), QStringLiteral("empty.png"), nullptr),
             QStringLiteral("p/s_empty.png"));
    const QFileInfo stored(QDir(m_store.bucketFolder()).filePath(QStringLiteral("p/s_empty.png")));
    QVERIFY(stored.isFile());
    QCOMPARE(stored.size(), 0);
    // For size 0 the percentage is 100 at once. It differs from the starting 0, so it is emitted,
    // and a repeated report would be dropped as unchanged.
    QCOMPARE(progress.size(), 1);
    QCOMPARE(progress.first().at(0).toInt(), 100);
}

void TestBucketlinkTransfer::unreadableFileFailsBeforeSending_data()
{
    QTest::addColumn<QString>("local");
    QTest::newRow("missing") << path(QStringLiteral("no-such-file.png"));
    // initTestCase created this folder, so the path exists but is no regular file.
    QTest::newRow("folder") << path(QStringLiteral("pki"));
}

void TestBucketlinkTransfer::unreadableFileFailsBeforeSending()
{
    QFETCH(QString, local);
    const int before = m_store.requests().size();
    auto link = makeLink(m_store);
    QCOMPARE(link->Upload(local, QStringLiteral("p/"), QStringLiteral("gone.png"), nullptr), QString());
    // The check on the local file comes before putObject, so the server sees nothing.
    QCOMPARE(m_store.requests().size(), before);
    QVERIFY(!QFileInfo::exists(QDir(m_store.bucketFolder()).filePath(QStringLiteral("p/s_gone.png"))));
    const QStringList lines = m_log->lines();
    // The filter matches part of a line, which leaves the reason after the path open; exactly one
    // line shows that the failure is logged once.
    QVERIFY2(lines.filter(QStringLiteral("AWS S3 Error : FileNotReadable - Cannot read %1").arg(local)).size() == 1,
             qPrintable(lines.join('\n')));
}

void TestBucketlinkTransfer::listDownloadDelete()
{
    const QByteArray first = randomBytes(4096);
    const QByteArray second = randomBytes(100);
    QVERIFY(writeFile(path(QStringLiteral("one.png")), first));
    QVERIFY(writeFile(path(QStringLiteral("two.png")), second));
    auto link = makeLink(m_store, QStringLiteral("list"));
    const QString keyOne = link->Upload(path(QStringLiteral("one.png")), QStringLiteral("l/"), QStringLiteral("one.png"), nullptr);
    const QString keyTwo = link->Upload(path(QStringLiteral("two.png")), QStringLiteral("l/"), QStringLiteral("two.png"), nullptr);
    // Prefix "l/", session "list", an underscore and the name make up the key.
    QCOMPARE(keyOne, QStringLiteral("l/list_one.png"));

    // The entry put in beforehand shows that List() appends and does not replace.
    QStringList keys {QStringLiteral("kept")};
    QVERIFY(link->List(keys));
    QCOMPARE(keys.first(), QStringLiteral("kept"));
    // Objects of other cases lie in the same bucket, so the test looks for its keys and does not
    // compare the whole list.
    QVERIFY(keys.contains(keyOne));
    QVERIFY(keys.contains(keyTwo));

    const QString target = path(QStringLiteral("fetched/one.png"));
    // The target's folder is made here, before the download needs it.
    QVERIFY(QDir().mkpath(QFileInfo(target).path()));
    QVERIFY(link->Download(keyOne, target));
    QCOMPARE(readFile(target), first);
    QVERIFY(m_log->contains(QStringLiteral("AWS S3 Downloaded : %1.").arg(keyOne)));

    // A failed download leaves nothing under the target's name, also not over a good copy.
    const QString missing = path(QStringLiteral("fetched/missing.png"));
    QVERIFY(!link->Download(QStringLiteral("l/none.png"), missing));
    QVERIFY(!QFileInfo::exists(missing));
    QVERIFY(!link->Download(QStringLiteral("l/none.png"), target));
    QCOMPARE(readFile(target), first);
    // Hidden files are included so that a temporary file left by a failed download would show up.
    QCOMPARE(QDir(QFileInfo(target).path()).entryList(QDir::Files | QDir::Hidden), QStringList {"one.png"});
    // Two full stops: the server's message ends with one and LogError adds another.
    QVERIFY(m_log->contains(QStringLiteral("AWS S3 Error : NoSuchKey - The specified key does not exist..")));

    QVERIFY(link->Delete(keyOne));
    QVERIFY(m_log->contains(QStringLiteral("AWS S3 Deleted : %1.").arg(keyOne)));
    // Since List() appends, the deleted key would otherwise still be there from the first listing.
    keys.clear();
    QVERIFY(link->List(keys));
    QVERIFY(!keys.contains(keyOne));
    QVERIFY(keys.contains(keyTwo));
}

// An empty field keeps the valid setting from makeLink(), so each row spoils exactly one of them
// and the error code points to it.
void TestBucketlinkTransfer::refusedRequestsAreLogged_data()
{
    QTest::addColumn<QString>("accessKey");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<QString>("bucket");
    QTest::addColumn<QString>("logged");

    QTest::newRow("wrong secret") << "" << "not-the-secret" << "" << "AWS S3 Error : SignatureDoesNotMatch - ";
    QTest::newRow("unknown key") << "AKIAUNKNOWN" << "" << "" << "AWS S3 Error : InvalidAccessKeyId - ";
    QTest::newRow("no bucket") << "" << "" << "nosuchbucket" << "AWS S3 Error : NoSuchBucket - ";
}

void TestBucketlinkTransfer::refusedRequestsAreLogged()
{
    QFETCH(QString, accessKey);
    QFETCH(QString, secret);
    QFETCH(QString, bucket);
    QFETCH(QString, logged);
    QVERIFY(writeFile(path(QStringLiteral("refused.png")), "abc"));
    auto link = makeLink(m_store, QStringLiteral("refused"));
    // The changes come before the first operation; afterwards the client would keep the old keys.
    if (!accessKey.isEmpty())
        link->SetAccessKeyId(accessKey);
    if (!secret.isEmpty())
        link->SetSecretAccessKey(secret);
    if (!bucket.isEmpty())
        link->SetBucketName(bucket);
    QCOMPARE(link->Upload(path(QStringLiteral("refused.png")), QStringLiteral("p/"), QStringLiteral("x.png"), nullptr),
             QString());
    QVERIFY(!QFileInfo::exists(QDir(m_store.bucketFolder()).filePath(QStringLiteral("p/refused_x.png"))));
    QStringList keys;
    QVERIFY(!link->List(keys));
    // Two lines, one from the upload and one from the listing: both operations must report the
    // same cause.
    QCOMPARE(m_log->lines().filter(logged).size(), 2);
    // Looks for the secret actually used in this row: the false one if given, otherwise the
    // store's.
    for (const QString& line : m_log->lines())
        QVERIFY2(!line.contains(secret.isEmpty() ? m_store.secretAccessKey() : secret), qPrintable(line));
}

void TestBucketlinkTransfer::regionCountsUpToTheFirstOperation()
{
    QVERIFY(writeFile(path(QStringLiteral("region.png")), "region"));
    auto link = makeLink(m_store, QStringLiteral("region"));
    QStringList keys;
    // This listing builds the client, which fixes region and keys. The two setters below change
    // only the stored strings, so the upload is still signed with the valid values.
    QVERIFY(link->List(keys));
    link->SetRegion(QStringLiteral("us-west-2"));
    link->SetSecretAccessKey(QStringLiteral("changed"));
    QCOMPARE(link->Upload(path(QStringLiteral("region.png")), QStringLiteral("p/"), QStringLiteral("r.png"), nullptr),
             QStringLiteral("p/region_r.png"));

    auto wrong = makeLink(m_store, QStringLiteral("region"));
    wrong->SetRegion(QStringLiteral("us-west-2"));
    QVERIFY(!wrong->List(keys));
    QVERIFY(!m_log->lines().filter(QStringLiteral("AWS S3 Error : AuthorizationHeaderMalformed - ")).isEmpty());
}

void TestBucketlinkTransfer::errorReplyFails()
{
    ktest::CObjectStoreStandin failing;
    QVERIFY2(failing.start(path(QStringLiteral("failing")), &m_pki,
                           {QStringLiteral("--fail"), QStringLiteral("PUT=503:SlowDown")}),
             qPrintable(failing.errorText()));
    QVERIFY(writeFile(path(QStringLiteral("busy.png")), randomBytes(2000)));
    auto link = makeLink(failing);
    QCOMPARE(link->Upload(path(QStringLiteral("busy.png")), QStringLiteral("p/"), QStringLiteral("busy.png"), nullptr),
             QString());
    // Code and message come from the server's reply; the second full stop is LogError's.
    QVERIFY(m_log->contains(QStringLiteral("AWS S3 Error : SlowDown - Failure switched on for PUT..")));
    QVERIFY(!m_log->lines().filter(QStringLiteral("AWS S3 Uploaded")).size());
}

void TestBucketlinkTransfer::untrustedServerIsRefused()
{
    ktest::CTestPki other;
    // This CA is created but never added to Qt's default configuration, so the client has no
    // reason to accept the server's certificate.
    QVERIFY2(other.create(path(QStringLiteral("otherpki")), QStringLiteral("other")), qPrintable(other.errorText()));
    ktest::CObjectStoreStandin untrusted;
    QVERIFY2(untrusted.start(path(QStringLiteral("untrusted")), &other), qPrintable(untrusted.errorText()));
    QVERIFY(writeFile(path(QStringLiteral("secret.png")), "patient image"));
    auto link = makeLink(untrusted);
    QCOMPARE(link->Upload(path(QStringLiteral("secret.png")), QStringLiteral("p/"), QStringLiteral("x.png"), nullptr),
             QString());
    // No recorded request means that the connection ended before the key or the file's content was
    // sent.
    QVERIFY(untrusted.requests().isEmpty());
    // There is no S3 reply to take a code from, so the error carries the client's own name for a
    // failed connection.
    QVERIFY(!m_log->lines().filter(QStringLiteral("AWS S3 Error : NetworkConnection - ")).isEmpty());
}

void TestBucketlinkTransfer::crossCheckWithS3cmd()
{
    const QString config = path(QStringLiteral("s3cmd.cfg"));
    const QString hostPort = QStringLiteral("127.0.0.1:%1").arg(m_store.port());
    // host_bucket equals host_base, without a bucket placeholder, which makes s3cmd use path-style
    // addresses too. Signature version 4 is kept, and multipart is off so that a file goes up in
    // one request.
    const QString configText = QStringLiteral(
        "[default]\naccess_key = %1\nsecret_key = %2\nhost_base = %3\nhost_bucket = %3\n"
        "bucket_location = %4\nuse_https = True\nca_certs_file = %5\ncheck_ssl_certificate = True\n"
        "check_ssl_hostname = True\nsignature_v2 = False\nenable_multipart = False\n")
        .arg(m_store.accessKeyId(), m_store.secretAccessKey(), hostPort, m_store.region(), m_pki.caCertificatePath());
    QVERIFY(writeFile(config, configText.toUtf8()));
    // True only if s3cmd ended within 60 seconds, normally and with exit code 0. Error output is
    // merged into the normal output, so the warning shows why a call failed.
    auto s3cmd = [&](const QStringList& arguments, QByteArray* printed = nullptr) {
        QProcess process;
        process.setProcessEnvironment(ktest::environment().processEnvironment());
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("s3cmd"), QStringList {QStringLiteral("-c"), config} + arguments);
        const bool done = process.waitForFinished(60000);
        const QByteArray output = process.readAll();
        if (printed)
            *printed = output;
        if (!done || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            qWarning("s3cmd %s: %s", qPrintable(arguments.join(' ')), output.constData());
            return false;
        }
        return true;
    };

    // Put by s3cmd, listed and downloaded by us.
    const QByteArray theirs = randomBytes(70000);
    QVERIFY(writeFile(path(QStringLiteral("theirs.bin")), theirs));
    QVERIFY(s3cmd({QStringLiteral("put"), path(QStringLiteral("theirs.bin")), QStringLiteral("s3://scans/x/from-s3cmd.bin")}));
    auto link = makeLink(m_store, QStringLiteral("cross"));
    QStringList keys;
    QVERIFY(link->List(keys));
    QVERIFY(keys.contains(QStringLiteral("x/from-s3cmd.bin")));
    QVERIFY(link->Download(QStringLiteral("x/from-s3cmd.bin"), path(QStringLiteral("theirs-fetched.bin"))));
    QCOMPARE(readFile(path(QStringLiteral("theirs-fetched.bin"))), theirs);

    // Put by us, listed and downloaded by s3cmd.
    const QByteArray ours = randomBytes(90000);
    QVERIFY(writeFile(path(QStringLiteral("ours.bin")), ours));
    QCOMPARE(link->Upload(path(QStringLiteral("ours.bin")), QStringLiteral("x/"), QStringLiteral("ours.bin"), nullptr),
             QStringLiteral("x/cross_ours.bin"));
    QByteArray listing;
    QVERIFY(s3cmd({QStringLiteral("ls"), QStringLiteral("s3://scans/x/")}, &listing));
    QVERIFY2(listing.contains("s3://scans/x/cross_ours.bin"), listing.constData());
    // With --force s3cmd overwrites an existing local file instead of refusing.
    QVERIFY(s3cmd({QStringLiteral("get"), QStringLiteral("--force"), QStringLiteral("s3://scans/x/cross_ours.bin"),
                   path(QStringLiteral("ours-fetched.bin"))}));
    QCOMPARE(readFile(path(QStringLiteral("ours-fetched.bin"))), ours);
}

KALVORA_TEST_MAIN(TestBucketlinkTransfer)
#include "test_transfer.moc"
