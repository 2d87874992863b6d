/*
 * Reads, formats and rewrites single attributes of DICOM files through KpDICOMFile. Reading goes
 * through getDicomTagText, which turns a failed read into an empty text, so the parsers and
 * formatters above it have one "nothing there" case to handle. Functions that take a path load a
 * KpDICOMFile of their own, while those that take a KpDICOMFile expect the caller to have loaded
 * it. The two that change a file run load, edit, save in that order and return at the first
 * failing step, so nothing is saved after a failed edit.
 */
#include "dicomtext.h"

#include "datetimetext.h"
#include "kpdicomfile.h"
#include "logsink.h"
#include "picturewalk.h"

#include <QFile>
#include <QRegularExpression>

namespace kalvora {

namespace {

const char* const kComponent = "CommonModule";

// Callers use constData() of the returned temporary inside the loadFile call itself; a pointer
// kept beyond that statement would dangle.
QByteArray localPath(const QString& path)
{
    return QFile::encodeName(path);
}

// "YYYYMMDD" (separators such as the old "YYYY.MM.DD" ignored).
QDate parseDicomDate(const QString& text)
{
    QString digits = text;
    digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    // "2024.03.01" leaves 8 digits and passes, while a range such as "20240101-20240131" leaves 16
    // and is rejected.
    if (digits.size() != 8)
        return QDate();
    // QDate does the calendar check: "20241301" yields an invalid date here, so callers have to
    // test isValid().
    return QDate(digits.left(4).toInt(), digits.mid(4, 2).toInt(), digits.mid(6, 2).toInt());
}

// "HH[MM[SS[.F...]]]" (colons of the old "HH:MM:SS" ignored); the fraction
// becomes milliseconds.
QTime parseDicomTime(const QString& text)
{
    QString value = text.trimmed();
    value.remove(QLatin1Char(':'));
    const int dot = value.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? value : value.left(dot);
    const QString fraction = dot < 0 ? QString() : value.mid(dot + 1);
    // Hours, minutes and seconds come as full digit pairs, so "0930" passes and "930" is refused
    // rather than guessed at.
    if (whole.size() < 2 || whole.size() > 6 || whole.size() % 2 != 0
        || whole.contains(QRegularExpression(QStringLiteral("[^0-9]")))
        || fraction.contains(QRegularExpression(QStringLiteral("[^0-9]"))))
        return QTime();
    const int hours = whole.left(2).toInt();
    const int minutes = whole.size() >= 4 ? whole.mid(2, 2).toInt() : 0;
    const int seconds = whole.size() >= 6 ? whole.mid(4, 2).toInt() : 0;
    // Padding before the cut gives the digits their place value: "5" becomes "500", thus 500 ms,
    // and "123456" is cut to 123 without rounding.
    const int milliseconds = fraction.isEmpty() ? 0 : (fraction + QStringLiteral("00")).left(3).toInt();
    return QTime(hours, minutes, seconds, milliseconds);
}

// The mask as a value of the representation `vr` may hold: cut to its
// length in text representations, with no value delimiter; empty for codes,
// dates, ages, numbers and every other representation.
QString maskedValue(int vr, const QString& mask)
{
    // In characters; `single` marks representations that hold one value, where a backslash is
    // ordinary text and may stay.
    int length = 0;
    bool single = true;
    switch (vr) {
    case NSDICOMWRAPPER::eVRSH:
        length = 16;
        single = false;
        break;
    case NSDICOMWRAPPER::eVRLO:
    case NSDICOMWRAPPER::eVRPN:
        length = 64;
        single = false;
        break;
    case NSDICOMWRAPPER::eVRST:
        length = 1024;
        break;
    case NSDICOMWRAPPER::eVRLT:
        length = 10240;
        break;
    case NSDICOMWRAPPER::eVRUT:
        length = mask.size();
        break;
    default:
        return QString();
    }
    // The delimiter goes before the cut, so a mask of 70 characters with one backslash shrinks to
    // 69 and still fills all 64 places.
    QString value = mask;
    if (!single)
        value.remove(QLatin1Char('\\'));
    return value.left(length);
}

} // namespace

// The -1 means "representation not chosen"; setDicomTagText fills it in on a copy before writing.
NSDICOMWRAPPER::STagDescriptor dicomTag(Uint16 group, Uint16 element)
{
    return NSDICOMWRAPPER::STagDescriptor{group, element, -1};
}

QString getDicomTagText(KpDICOMFile& file, const NSDICOMWRAPPER::STagDescriptor& tag)
{
    std::string value;
    if (file.getString(tag, &value) != NSDICOMWRAPPER::eResultSuccess)
        return QString();
    // Going through c_str() ends the text at the first NUL, so NUL padding does not reach the
    // dialogs.
    return QString::fromUtf8(value.c_str());
}

int setDicomTagText(KpDICOMFile& file, const NSDICOMWRAPPER::STagDescriptor& tag, const QString& value)
{
    NSDICOMWRAPPER::STagDescriptor typed = tag;
    // The representation found in the file wins over the dictionary's, so an existing attribute
    // keeps its type; a negative code means the file has none to offer.
    typed.nVR = file.getVR(tag);
    if (typed.nVR < 0)
        typed.nVR = KpDICOMFile::getDictionaryVR(tag.nGroup, tag.nElement);
    return file.putString(typed, value.toUtf8().toStdString());
}

QString formatDecimal(double value, int decimals)
{
    char buffer[400]; // %.8f of the largest double
    // The clamp comes before the cast because a negative count would turn into a huge unsigned
    // one. The upper limit of 8 is left to formatNumber.
    return QString::fromLatin1(formatNumber(value, buffer, 0, unsigned(qMax(0, decimals))));
}

QString tubeCurrentText(KpDICOMFile& file)
{
    QString microamperes = getDicomTagText(file, dicomTag(0x0018, 0x8151)).trimmed();
    if (microamperes.isEmpty()) {
        bool ok = false;
        const double milliamperes = getDicomTagText(file, dicomTag(0x0018, 0x1151)).trimmed().toDouble(&ok);
        if (!ok)
            return QString();
        microamperes = QString::number(milliamperes * 1000.0, 'g', 6);
    }
    bool ok = false;
    const double value = microamperes.toDouble(&ok);
    if (ok && value != 0.0)
        return formatDecimal(value / 1000.0, 2);
    // Zero and text that is no number are returned as they stand, so a stored 0 shows as "0" and
    // not "0.00".
    return microamperes;
}

void splitDicomPersonName(const QString& value, QString* firstName, QString* lastName)
{
    // Declared outside the loop because the group that ends the search is used after it; when no
    // group has a name, the last one stays here with empty parts.
    QStringList parts;
    for (const QString& group : value.split(QLatin1Char('='))) {
        parts = group.split(QLatin1Char('^'));
        for (QString& part : parts)
            part = part.trimmed();
        // Joining without a separator makes "^^" count as empty, so "=Doe^John" goes on to its
        // second group.
        if (!parts.join(QString()).isEmpty())
            break;
    }
    QStringList given;
    // Empty components are skipped to avoid stray blanks: "Doe^John^^Dr" gives the first name
    // "John".
    for (int i = 1; i <= 2 && i < parts.size(); ++i) {
        if (!parts.at(i).isEmpty())
            given << parts.at(i);
    }
    if (lastName)
        *lastName = parts.value(0);
    if (firstName)
        *firstName = given.join(QLatin1Char(' '));
}

QString doseAreaProductText(double dgycm2, int doseUnit)
{
    if (dgycm2 == 0.0)
        return QString();
    struct SUnit
    {
        double factor = 0.0;
        const char* name = nullptr;
    };
    // Indexed by doseUnit, so the order is part of the contract. The factors convert from dGycm^2:
    // 1.5 becomes 150 mGycm^2 or 0.015 mGym^2.
    static const SUnit kUnits[] = {
        {1.0, "dGycm^2"}, {100.0, "mGycm^2"}, {0.1, "Gycm^2"}, {10.0, "uGym^2"}, {0.01, "mGym^2"}};
    // An unknown unit number falls back to dGycm^2, the stored unit; the bound 4 has to follow the
    // table's size.
    const SUnit& unit = kUnits[doseUnit >= 0 && doseUnit <= 4 ? doseUnit : 0];
    return formatDecimal(dgycm2 * unit.factor, 3) + QLatin1Char(' ') + QLatin1String(unit.name);
}

bool isDicomFileContent(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // 128 bytes of preamble plus the 4 signature bytes; shorter files go straight on to the checks
    // below.
    if (file.size() >= 132) {
        file.seek(128);
        if (file.read(4) == "DICM")
            return true;
    }
    file.close();
    // A data set without the file preamble: only what no picture reader claims.
    if (!kalvora::pictureFormatOfFile(path).isEmpty())
        return false;
    KpDICOMFile dicom;
    return dicom.loadFile(localPath(path).constData()) == NSDICOMWRAPPER::eResultSuccess;
}

const QVector<NSDICOMWRAPPER::STagDescriptor>& anonymizedPatientTags()
{
    static const QVector<NSDICOMWRAPPER::STagDescriptor> tags = {
        dicomTag(0x0010, 0x0010), dicomTag(0x0010, 0x0020), dicomTag(0x0010, 0x0030),
        dicomTag(0x0010, 0x0040), dicomTag(0x0010, 0x1010), dicomTag(0x0010, 0x4000)};
    return tags;
}

bool anonymizeDicomFile(const QString& path, const QString& value, QString* error)
{
    // Logs the reason, hands it out if asked and returns false, so a failing step is a single
    // return statement. On success `error` is not touched.
    auto fail = [&](const QString& reason) {
        Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                   QStringLiteral("Cannot anonymize %1: %2").arg(path, reason));
        if (error)
            *error = reason;
        return false;
    };
    KpDICOMFile file;
    int result = file.loadFile(localPath(path).constData());
    if (result != NSDICOMWRAPPER::eResultSuccess)
        return fail(QStringLiteral("not loaded (%1)").arg(result));
    for (const NSDICOMWRAPPER::STagDescriptor& tag : anonymizedPatientTags()) {
        // Absent and empty attributes are passed over, so masking does not add patient attributes
        // to a file that lacked them.
        if (getDicomTagText(file, tag).isEmpty())
            continue;
        // The same look-up as in setDicomTagText; the two must agree, or the mask would be cut for
        // one representation and written as another.
        int vr = file.getVR(tag);
        if (vr < 0)
            vr = KpDICOMFile::getDictionaryVR(tag.nGroup, tag.nElement);
        result = setDicomTagText(file, tag, maskedValue(vr, value));
        if (result != NSDICOMWRAPPER::eResultSuccess)
            return fail(QStringLiteral("(%1,%2) not written (%3)")
                            .arg(tag.nGroup, 4, 16, QLatin1Char('0'))
                            .arg(tag.nElement, 4, 16, QLatin1Char('0'))
                            .arg(result));
    }
    // Saved once, after the whole loop: a write that fails midway leaves a half-masked object in
    // memory but not on disk.
    result = file.saveFile(nullptr, -1);
    if (result != NSDICOMWRAPPER::eResultSuccess)
        return fail(QStringLiteral("not saved (%1)").arg(result));
    return true;
}

bool setDicomPatientId(const QString& path, const QString& patientId, QString* error)
{
    auto fail = [&](const QString& reason) {
        Logsink::GetInstance().Log(kComponent, Logsink::Warning,
                                   QStringLiteral("Cannot set the patient ID of %1: %2").arg(path, reason));
        if (error)
            *error = reason;
        return false;
    };
    KpDICOMFile file;
    int result = file.loadFile(localPath(path).constData());
    if (result != NSDICOMWRAPPER::eResultSuccess)
        return fail(QStringLiteral("not loaded (%1)").arg(result));
    // An absent attribute reads as empty, so an empty patientId also ends here without a save.
    if (getDicomTagText(file, dicomTag(0x0010, 0x0020)) == patientId)
        return true;
    result = setDicomTagText(file, dicomTag(0x0010, 0x0020), patientId);
    if (result != NSDICOMWRAPPER::eResultSuccess)
        return fail(QStringLiteral("not written (%1)").arg(result));
    result = file.saveFile(nullptr, -1);
    if (result != NSDICOMWRAPPER::eResultSuccess)
        return fail(QStringLiteral("not saved (%1)").arg(result));
    return true;
}

bool readDicomDateTimePair(KpDICOMFile& file, const NSDICOMWRAPPER::STagDescriptor& dateTag,
                           const NSDICOMWRAPPER::STagDescriptor& timeTag, QDateTime* result)
{
    const QDate date = parseDicomDate(getDicomTagText(file, dateTag));
    const QTime time = parseDicomTime(getDicomTagText(file, timeTag));
    // A date without a time does not count, and `result` stays untouched on failure, which
    // findDicomDateTime relies on when it passes the same variable for several pairs.
    if (!date.isValid() || !time.isValid())
        return false;
    if (result)
        *result = QDateTime(date, time);
    return true;
}

QDateTime findDicomDateTime(const QString& path)
{
    QDateTime result;
    if (path.isEmpty())
        return result;
    KpDICOMFile file;
    if (file.loadFile(localPath(path).constData()) != NSDICOMWRAPPER::eResultSuccess)
        return result;
    // Element numbers within group 0008, date then time; the row order is the order of preference.
    static const Uint16 kPairs[][2] = {{0x0012, 0x0013}, {0x0022, 0x0032}, {0x0021, 0x0031}, {0x0020, 0x0030}};
    for (const auto& pair : kPairs) {
        if (readDicomDateTimePair(file, dicomTag(0x0008, pair[0]), dicomTag(0x0008, pair[1]), &result))
            return result;
    }
    return result;
}

// The result does not tell a stored time from the fallback; a caller that needs to know has to use
// findDicomDateTime.
QDateTime readDicomDateTime(const QString& path)
{
    const QDateTime found = findDicomDateTime(path);
    return found.isValid() ? found : QDateTime::currentDateTime();
}

} // namespace kalvora
