/*
 * Supplies the file work around a patient export package: it derives the names of companion files,
 * checks and cleans names, composes the information text of an image and removes patient details
 * from files in place. The information text comes either from the tags of a DICOM file or from the
 * index record, under the same labels. Nothing is kept between calls. The functions that change
 * files log a failure under the caller's component name and return false.
 */
#include "patientexportfiles.h"

#include "cpatientexportdata.h"
#include "data/recordset/srecordsetkey.h"
#include "dicomtext.h"
#include "hub/ccommonstore.h"
#include "kpdicomfile.h"
#include "logsink.h"
#include "settings/csettingdata.h"
#include "settings/csharingsettingdata.h"
#include "spatientdisplayinfo.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QLocale>
#include "cdurablefile.h"
#include <QTime>

namespace kalvora {
namespace patientexport {

namespace {

// Cuts at the first dot and drops the folder: "a/scan.01.dcm" gives "scan".
QString baseName(const QString& fileName)
{
    return QFileInfo(fileName).baseName();
}

// The C locale keeps the digits plain ASCII whatever the user's language, so names match between
// machines.
QString keyDate(const SRecordsetKey& key)
{
    return QLocale::c().toString(key.createdDate, QStringLiteral("yyyyMMdd"));
}

QString line(const char* label, const QString& value)
{
    return QStringLiteral("%1 : %2\n").arg(QLatin1String(label), value);
}

} // namespace

QString indexFileName()
{
    return QStringLiteral("patientExport.xml");
}

// "scan.dcm" with 5 March 2024, number 2 and extension "xml" gives "scan_rs20240305_2.xml". All
// the parts go into one arg call, so a "%1" inside a file name is not taken for a placeholder.
QString recordsetKeyName(const QString& imageFileName, const SRecordsetKey& key, const QString& extension)
{
    return QStringLiteral("%1_rs%2_%3.%4").arg(baseName(imageFileName), keyDate(key), QString::number(key.number), extension);
}

QString bptName(const QString& imageFileName, const SRecordsetKey& key)
{
    return QStringLiteral("%1_%2_rs%3_%4.%5")
        .arg(baseName(imageFileName), QStringLiteral("photo3d"), keyDate(key), QString::number(key.number),
             QStringLiteral("bpt.xml"));
}

// Cuts at the last dot, unlike baseName: "scan.01.dcm" gives "scan.01.txt". A name without a dot
// gives an empty string, which the caller has to check for.
QString informationFileName(const QString& imageFileName)
{
    const QString name = QFileInfo(imageFileName).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QString();
    return name.left(dot) + QStringLiteral(".txt");
}

QString chartThumbnailName(const QString& chartFileName)
{
    return baseName(chartFileName) + QStringLiteral(".jpg");
}

// Accepts a single path component only. Both slash kinds and the colon are refused on every
// platform, so "a/b", "a\b" and "C:x" fail, while "a..b" passes.
bool isBareFileName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char(':'))
        || name.contains(QChar(0)))
        return false;
    return true;
}

// Replaces one UTF-16 unit by one underscore, so the length stays the same: "Scan 1/2" becomes
// "Scan_1_2" and ".." becomes "_.". Different texts can give the same name ("A B" and "A_B"), and
// empty text stays empty, so callers must deal with both.
QString safeFileName(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                           || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-')
                           || c == QLatin1Char('_') || c == QLatin1Char('.');
        out += plain ? c : QLatin1Char('_');
    }
    if (out.startsWith(QLatin1Char('.')))
        out[0] = QLatin1Char('_');
    return out;
}

QString doseText(const QString& attribute, int doseUnit)
{
    const QString trimmed = attribute.trimmed();
    if (trimmed.isEmpty())
        return QString();
    struct SUnit
    {
        float factor = 0.0f;
        bool divide = false;
        const char* name = nullptr;
    };
    // Multiplying by 0.1 and dividing by 10 differ in the last float bit; the
    // conversions divide where the unit is larger.
    static const SUnit kUnits[] = {{1.0f, false, "dGycm^2"}, {100.0f, false, "mGycm^2"}, {10.0f, true, "Gycm^2"},
                                   {10.0f, false, "uGym^2"}, {100.0f, true, "mGym^2"}};
    // An index outside 0 to 4 falls back to the first entry, the unit in which the attribute is
    // taken. With index 2, "1.5" is divided by 10 and gives 0.15 Gycm^2; with index 1 it gives 150
    // mGycm^2.
    const SUnit& unit = kUnits[doseUnit >= 0 && doseUnit <= 4 ? doseUnit : 0];
    const float value = trimmed.toFloat();
    const float converted = unit.divide ? value / unit.factor : value * unit.factor;
    return formatDecimal(double(converted), 3) + QLatin1Char(' ') + QLatin1String(unit.name);
}

// An empty result means that the file could not be loaded; otherwise all the labels are there,
// even when their values are empty.
QString dicomInformationText(const QString& dicomFilePath, bool anonymize)
{
    KpDICOMFile file;
    if (file.loadFile(QFile::encodeName(dicomFilePath).constData()) != NSDICOMWRAPPER::eResultSuccess)
        return QString();
    int unit = 0;
    // Without a settings object the unit stays 0, so the dose appears in dGycm^2.
    if (CSettingData* settings = CCommonstore::getInstance().getSettingData())
        unit = int(settings->refSharingSettingData().getEnvironment()->getDose());
    // DICOM pads text values to an even length, so the padding is trimmed before the exact format
    // is matched. A value that does not parse leaves its part of the acquisition line blank.
    const QDate date = QDate::fromString(getDicomTagText(file, dicomTag(0x0008, 0x0020)).trimmed(), QStringLiteral("yyyyMMdd"));
    const QTime time = QTime::fromString(getDicomTagText(file, dicomTag(0x0008, 0x0030)).trimmed(), QStringLiteral("hhmmss"));
    const QString dateText = date.isValid() ? QLocale::c().toString(date, getDateFormat()) : QString();
    const QString timeText = time.isValid() ? time.toString(QStringLiteral("hh:mm:ss")) : QString();
    QString text;
    text += line("Chart No", getDicomTagText(file, dicomTag(0x0010, 0x0020)));
    // Anonymising empties the values of Name and Birthday but keeps their labels, so the layout is
    // the same in both cases.
    text += line("Name", anonymize ? QString() : getDicomTagText(file, dicomTag(0x0010, 0x0010)));
    text += line("Birthday", anonymize ? QString() : getDicomTagText(file, dicomTag(0x0010, 0x0030)));
    text += line("Image Type", getDicomTagText(file, dicomTag(0x0008, 0x0060)));
    text += line("kVp", getDicomTagText(file, dicomTag(0x0018, 0x0060)));
    text += line("mA", getDicomTagText(file, dicomTag(0x0018, 0x1151)));
    text += line("DAP", doseText(getDicomTagText(file, dicomTag(0x0018, 0x115E)), unit));
    text += line("Acquisition Date", dateText + QLatin1Char(' ') + timeText);
    return text;
}

// Builds the text from the index record alone, so it has no kVp, mA or DAP lines. Birthday and
// acquisition date appear as the record stores them, not in the configured date format.
QString recordInformationText(const CPatientExportItem& patient, const CPatientExportImage& image, bool anonymize)
{
    QString text;
    text += line("Chart No", patient.getChartNo());
    text += line("Name", anonymize ? QString() : formatPatientName(patient.getFirstName(), patient.getLastName()));
    text += line("Birthday", anonymize ? QString() : patient.getDOB());
    text += line("Image Type", image.getModality());
    text += line("Acquisition Date", image.getImportedDatetime());
    return text;
}

bool writeInformationFile(const QString& path, const QString& text, const char* component)
{
    kalvora::CDurableFile file(path);
    // The steps run in this order and stop at the first failure, so commit is reached only after a
    // successful write. The text is stored in the system's 8-bit encoding, which may not hold
    // every character, and text mode turns line ends into the platform's form.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(text.toLocal8Bit()) < 0 || !file.commit()) {
        Logsink::GetInstance().Log(component, Logsink::Warning,
                                   QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

// True means that nothing failed, not that the file was changed: files of other kinds and tag
// files without patient text also return true. The suffix is tested first; other files are judged
// by their content, so a DICOM file needs no particular extension.
bool anonymizePackageFile(const QString& path, const char* component)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    QString error;
    if (suffix == QLatin1String("kavrtag") || suffix == QLatin1String("tag")) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            error = file.errorString();
        } else {
            const QString text = QString::fromUtf8(file.readAll());
            // Closed before writeWhole writes to the same path, since an open handle can block
            // replacing a file on Windows.
            file.close();
            // The patient box's text goes; its place and look stay.
            static const QRegularExpression box(QStringLiteral("(<PatientInfo\\b[^>]*>)[^<]+(</PatientInfo>)"));
            QString out = text;
            out.replace(box, QStringLiteral("\\1\\2"));
            // The pattern needs at least one character between the tags, so a box already emptied
            // no longer matches, and a second run leaves the file untouched.
            if (out == text)
                return true;
            if (CDurableFile::writeWhole(path, out.toUtf8(), &error))
                return true;
        }
    } else if (kalvora::isDicomFileContent(path)) {
        if (kalvora::anonymizeDicomFile(path, QStringLiteral("****"), &error))
            return true;
    } else {
        return true;
    }
    // Reached only when a step failed, with error holding that step's message.
    Logsink::GetInstance().Log(component, Logsink::Warning,
                               QStringLiteral("Cannot anonymise %1: %2").arg(path, error));
    return false;
}

} // namespace patientexport
} // namespace kalvora
