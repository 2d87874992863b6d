/*
 * Reads and writes one image's tag file and keeps its content in CTagbridgePrivate, which the
 * public getters and setters work on directly. Reading tries the sectioned binary form first and
 * then the enciphered XML form; writing produces only the XML form. Both paths pass through
 * validateCalibration(), so a spacing out of range is dropped together with the overlays that
 * depend on it. The clinic's key and its check are shared by the whole process, not held per
 * object, and the check has to run before a key is chosen for writing.
 */
#include "ctagbridge.h"
#include "ctagbridge_p.h"

#include "ctagfilekey.h"
#include "cstringcipherhandle.h"
#include "logsink.h"
#include "xmlnesting.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QMutex>
#include "cdurablefile.h"
#include <QThread>
#include <QVector>

#include <atomic>
#include <cmath>

namespace {

const char* const kComponent = "TagManager";
constexpr double kMinSpacing = 0.005;
constexpr double kMaxSpacing = 200.0;

// Each line goes out under the one component name, whatever the level.
void logLine(Logsink::Level level, const QString& message)
{
    Logsink::GetInstance().Log(kComponent, level, message);
}

// The clinic's key of this process; 0 when none.
std::atomic<quint64>& clinicTagKey()
{
    static std::atomic<quint64> key {0};
    return key;
}

QMutex& clinicKeyCheckMutex()
{
    static QMutex mutex;
    return mutex;
}

std::function<void()>& clinicKeyCheck()
{
    static std::function<void()> check;
    return check;
}

// The check reads the server through the main thread's network objects and
// may clear itself while it runs: run a copy, once at a time.
void runClinicKeyCheck()
{
    static bool running = false;
    const QCoreApplication* app = QCoreApplication::instance();
    if (running || !app || QThread::currentThread() != app->thread())
        return;
    // The copy is made under the lock, but the check runs after the lock is released. It may call
    // setClinicKeyCheck(), which takes the same non-recursive mutex and would otherwise deadlock.
    std::function<void()> check;
    {
        QMutexLocker locker(&clinicKeyCheckMutex());
        check = clinicKeyCheck();
    }
    if (!check)
        return;
    running = true;
    check();
    running = false;
}

} // namespace

QString calibrationStateText(ECalibrationState state)
{
    switch (state) {
    case UserCalibration:
        return QStringLiteral("UserCalibration");
    case DICOMTag:
        return QStringLiteral("DICOMTag");
    default:
        return QStringLiteral("None");
    }
}

// Case does not matter, and a text that is neither of the two names gives None, so an unknown
// state is not an error.
ECalibrationState calibrationStateFromText(const QString& text)
{
    if (text.compare(QLatin1String("UserCalibration"), Qt::CaseInsensitive) == 0)
        return UserCalibration;
    if (text.compare(QLatin1String("DICOMTag"), Qt::CaseInsensitive) == 0)
        return DICOMTag;
    return None;
}

CTagbridge::CTagbridge()
    : d(new CTagbridgePrivate)
{
    d->reset();
}

CTagbridge::~CTagbridge() = default;

int CTagbridge::readTag(const QString& path)
{
    // A missing file returns before readTagFile() runs, so the content held so far stays. When the
    // file exists but cannot be opened, the content has already been reset.
    if (!QFile::exists(path))
        return -1;
    return d->readTagFile(path);
}

int CTagbridge::writeTag(const QString& path)
{
    return d->writeTagFile(path, 17);
}

ECalibrationState CTagbridge::getCalibrationState() const
{
    return d->m_content.calibration.calibrationState;
}

void CTagbridge::setCalibarationSate(ECalibrationState state)
{
    d->m_content.calibration.calibrationState = state;
}

bool CTagbridge::isCalibrated() const
{
    return d->m_content.calibration.calibrated;
}

void CTagbridge::setCalibrated(bool calibrated)
{
    d->m_content.calibration.calibrated = calibrated;
}

QPair<double, double> CTagbridge::getPixelSpacing() const
{
    return qMakePair(d->m_content.calibration.calX, d->m_content.calibration.calY);
}

// Sets the calibrated flag as well, but not the calibration state, and does not check the range.
// An unusable value is found by validateCalibration() at the next write.
void CTagbridge::setPixelSpacing(QPair<double, double> spacing)
{
    d->m_content.calibration.calX = spacing.first;
    d->m_content.calibration.calY = spacing.second;
    d->m_content.calibration.calibrated = true;
}

bool CTagbridge::getFlipHorizontal() const
{
    return d->m_content.initial.horizontal != 0;
}

// Any value other than 0 counts as flipped; the stored number itself is kept as it was read.
bool CTagbridge::getFlipVertical() const
{
    return d->m_content.initial.vertical != 0;
}

int CTagbridge::getRotation() const
{
    return d->m_content.initial.rotation;
}

void CTagbridge::setClinicKey(quint64 key)
{
    clinicTagKey().store(key);
}

void CTagbridge::setClinicKeyCheck(std::function<void()> check)
{
    QMutexLocker locker(&clinicKeyCheckMutex());
    clinicKeyCheck() = std::move(check);
}

bool CTagbridge::clinicKey(quint64* key)
{
    // The key is loaded once into a local, so another thread that clears it between the test and
    // the copy cannot make this return true with 0. On false, *key is left untouched.
    const quint64 value = clinicTagKey().load();
    if (!key || value == 0)
        return false;
    *key = value;
    return true;
}

// Both limits belong to the range: 0.005 and 200.0 pass, 0.004 and 200.1 do not. The test for NaN
// has to come first, since both comparisons below are false for it and it would pass.
bool CTagbridge::verifyCalibrationValue(double value)
{
    // A value that is not a number is no spacing either.
    if (std::isnan(value))
        return false;
    return !(value < kMinSpacing || value > kMaxSpacing);
}

void CTagbridgePrivate::reset()
{
    m_content.version = 17;
    m_content.calibration = STagCalibration();
    m_content.dap = 0.0;
    m_content.initial = STagOrientation();
    m_content.preInitial = STagOrientation();
    m_legacy.kvMa = STagKvMa();
    m_content.detected = false;
    clearLists();
    m_content.extra.reset();
}

// Despite its name it also puts the picture adjustment back to its defaults and empties the older
// comment texts.
void CTagbridgePrivate::clearLists()
{
    m_content.adjustment = STagAdjustment();
    m_content.drawings.clear();
    m_content.measures.clear();
    m_content.whitenings.clear();
    m_content.measureWidths.clear();
    m_content.canalWidths.clear();
    m_content.canalOpacities.clear();
    m_content.memos.clear();
    m_content.infoBoxes.clear();
    m_content.implants.clear();
    m_content.crowns.clear();
    m_legacy.implants.clear();
    m_legacy.comment.clear();
    m_legacy.comments.clear();
}

// Runs after a read and before a write, and changes the content itself, so writing can remove
// overlays from the object in memory. Both axes must be in range: 0.1 by 0.0 clears the flag, both
// spacings and the length-bearing overlays. A tag that was not calibrated to begin with only has
// its spacings zeroed and keeps its overlays.
void CTagbridgePrivate::validateCalibration()
{
    STagCalibration& calibration = m_content.calibration;
    if (!calibration.calibrated) {
        calibration.calX = 0.0;
        calibration.calY = 0.0;
        return;
    }
    if (CTagbridge::verifyCalibrationValue(calibration.calX) && CTagbridge::verifyCalibrationValue(calibration.calY))
        return;

    calibration.calibrated = false;
    calibration.calX = 0.0;
    calibration.calY = 0.0;
    // Overlays that carry lengths mean nothing without a spacing.
    m_content.measures.clear();
    m_content.measureWidths.clear();
    m_content.implants.clear();
    m_content.crowns.clear();
    m_content.canalWidths.clear();
    m_content.canalOpacities.clear();
    m_legacy.implants.clear();
    // Goes from the end because remove() shifts the later items down; counting up would skip the
    // drawing after each removed one.
    for (int i = m_content.drawings.size() - 1; i >= 0; --i) {
        if (m_content.drawings.at(i).shape.type == eDrawingLength)
            m_content.drawings.remove(i);
    }
}

// Returns 0 for the sectioned form once its header is accepted, even if sections failed; those are
// only logged. The content is reset first, so nothing of an earlier file is mixed in.
int CTagbridgePrivate::readTagFile(const QString& path)
{
    reset();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly)) {
        logLine(Logsink::Warning, QStringLiteral("Failed to reading the tag file"));
        return -1;
    }
    // Both forms are read whole; a file larger than any tag is not read.
    if (!kalvora::checkDocumentSize(&m_file, kComponent, path)) {
        m_file.close();
        return -1;
    }
    m_stream.setDevice(&m_file);
    m_stream.setByteOrder(QDataStream::LittleEndian);
    m_stream.resetStatus();

    if (readSectionedHeader() == 0) {
        readSections();
        validateCalibration();
        m_stream.setDevice(nullptr);
        m_file.close();
        return 0;
    }
    // The header test has moved the read position, so the file is closed here and
    // loadCipheredDocument() opens it again from the start.
    m_stream.setDevice(nullptr);
    m_file.close();

    QDomDocument document(QStringLiteral("X9Tag"));
    const int result = readCipheredTag(path, document);
    validateCalibration();
    if (result != 0)
        logLine(Logsink::Warning, QStringLiteral("Failed to reading the version"));
    return result;
}

int CTagbridgePrivate::readCipheredTag(const QString& path, QDomDocument& document)
{
    const int loaded = loadCipheredDocument(path, document);
    if (loaded != 0)
        return loaded;
    logLine(Logsink::Warning, QStringLiteral("Get and decrypt contents of tag file."));
    if (readXmlContent(document) != 0)
        return -1;
    logLine(Logsink::Warning, QStringLiteral("Succeeded to read contents of 'X9Tag'."));
    return 0;
}

// The clinic's key first, then the installation's own key.
bool CTagbridgePrivate::decipherTag(const QString& cipherText, QString& plainText)
{
    QVector<quint64> keys;
    quint64 key = 0;
    if (CTagbridge::clinicKey(&key)) {
        keys.append(key);
        if (kalvora::existingTagFileKey(&key) && key != keys.first())
            keys.append(key);
    } else if (kalvora::tagFileKey(&key)) {
        keys.append(key);
    }
    for (const quint64 candidate : qAsConst(keys)) {
        kalvora::CStringCipherHandle handle;
        if (handle.setKey(candidate) == kalvora::CStringCipherHandle::eSuccess
            && handle.decipherText(cipherText, plainText) == kalvora::CStringCipherHandle::eSuccess)
            return true;
    }
    // A failed attempt may have left text behind, so it is cleared before the caller sees it.
    plainText.clear();
    return false;
}

int CTagbridgePrivate::loadCipheredDocument(const QString& path, QDomDocument& document)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        logLine(Logsink::Warning, QStringLiteral("Failed to open the tag file. > %1").arg(path));
        return -1;
    }
    QByteArray cipherBytes;
    if (!kalvora::readBoundedDocument(&file, &cipherBytes, kComponent, path))
        return -1;
    // Latin-1 maps each byte to one character, which matches the toLatin1() used for writing.
    const QString cipherText = QString::fromLatin1(cipherBytes);
    QString plainText;
    if (cipherText.isEmpty()) {
        logLine(Logsink::Debug, QStringLiteral("Tag file is empty."));
    } else if (!decipherTag(cipherText, plainText)) {
        logLine(Logsink::Warning, QStringLiteral("Failed to decrypt the tag file. > %1").arg(path));
        return -1;
    }
    file.close();

    // The DOM parser and the reader of kept unknown elements recurse once per level.
    if (!kalvora::checkXmlNesting(plainText, kComponent, path))
        return -1;
    // Namespace processing is off, so a prefix stays part of the element and attribute names.
    if (!document.setContent(plainText, false)) {
        logLine(Logsink::Warning, QStringLiteral("Failed to set the decrypted contents."));
        return -1;
    }
    return 0;
}

// Versions below 11 belong to the sectioned form, which has no writer here, so they return -1
// without touching the file.
int CTagbridgePrivate::writeTagFile(const QString& path, int version)
{
    m_content.version = version;
    validateCalibration();
    if (version < 11)
        return -1;
    return writeCipheredTag(path);
}

namespace {

// The enciphered XML form of the tag; false when it cannot be enciphered.
bool cipheredTag(CTagbridgePrivate& tag, const QString& path, QByteArray* bytes)
{
    // Must come before clinicKey() below: the check may replace the key, and the tag would
    // otherwise be enciphered with the old one.
    runClinicKeyCheck();
    QDomDocument document(QStringLiteral("X9Tag"));
    tag.buildXmlDocument(document);
    kalvora::CStringCipherHandle handle;
    quint64 key = 0;
    QString cipherText;
    int code = kalvora::CStringCipherHandle::eNoKey;
    // Only one key is used for writing, the clinic's if set and otherwise the installation's. The
    // code starts as eNoKey, so having no key, or one that setKey() refuses, ends in the failure
    // branch.
    if ((CTagbridge::clinicKey(&key) || kalvora::tagFileKey(&key))
        && handle.setKey(key) == kalvora::CStringCipherHandle::eSuccess)
        code = handle.encipherText(document.toString(1), cipherText);
    if (code != kalvora::CStringCipherHandle::eSuccess) {
        logLine(Logsink::Warning, QStringLiteral("Failed to encrypt the tag file. > %1").arg(path));
        return false;
    }
    *bytes = cipherText.toLatin1();
    return true;
}

} // namespace

int CTagbridgePrivate::writeCipheredTag(const QString& path)
{
    // Written under a temporary name, so a failed write keeps the old file.
    kalvora::CDurableFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        logLine(Logsink::Warning, QStringLiteral("Failed to write the tag file. - %1").arg(file.errorString()));
        return -1;
    }
    QByteArray bytes;
    if (!cipheredTag(*this, path, &bytes)) {
        file.cancelWriting();
        return -1;
    }
    // A short write counts as a failure, and commit() is then not reached.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        logLine(Logsink::Warning, QStringLiteral("Failed to write the tag file. - %1").arg(file.errorString()));
        return -1;
    }
    return 0;
}

// Takes the same steps as writeTag() up to the enciphered bytes, the change to the calibration
// included, but opens no file. On failure *bytes is left as it was.
int CTagbridge::tagBytes(QByteArray* bytes, const QString& path)
{
    d->m_content.version = 17;
    d->validateCalibration();
    return cipheredTag(*d, path, bytes) ? 0 : -1;
}
