/*
 * Gathers the data hub's current patient, the practice and the two model paths into one ini text
 * and reports success through the returned path. writeLinkageFile leads: it makes the folder,
 * opens the file, asks for the practice, writes the entries and commits, and a failed folder,
 * open, write or commit gives an empty string. The other functions turn one value each into the
 * form the file or its name needs, without touching the file.
 */
#include "linkagefile.h"
#include "cdurablefile.h"

#include "hub/ccommonstore.h"
#include "patient/cpatientdata.h"
#include "patient/cpatientinfo.h"
#include "practice/cpracticeshelper.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTextStream>

namespace kalvora {

namespace {

CPatientInfo currentPatient()
{
    CPatientData* patients = CCommonstore::getInstance().getPatientData();
    return patients ? patients->getPatientInfo() : CPatientInfo();
}

// One value on one line.
QString lineValue(const QString& value)
{
    QString text = value;
    // Line and paragraph separators lie outside the control category, so they are tested
    // separately. Each hit is replaced one for one: a carriage return with a line feed becomes two
    // blanks.
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return text;
}

} // namespace

QString linkagePatientName()
{
    const CPatientInfo patient = currentPatient();
    // With both names empty this branch returns the empty first name.
    if (patient.getLastName().isEmpty())
        return patient.getFirstName();
    if (patient.getFirstName().isEmpty())
        return patient.getLastName();
    return QStringLiteral("%1 %2").arg(patient.getLastName(), patient.getFirstName());
}

QString linkageClassificationCode(const QString& classification)
{
    // The position in the table is the code. The whole text has to match: "ii div 1" gives "1",
    // "II" alone matches no row.
    static const char* const classes[] = {"I", "II div 1", "II div 2", "III"};
    for (int code = 0; code < 4; ++code)
        if (classification.compare(QLatin1String(classes[code]), Qt::CaseInsensitive) == 0)
            return QString::number(code);
    return QString();
}

QString linkageFileNamePart(const QString& chartNo)
{
    QString part = chartNo;
    for (QChar& c : part) {
        // isLetterOrNumber also accepts letters of other scripts, so the limit of 128 keeps the
        // name to ASCII.
        const bool kept = (c.unicode() < 128 && c.isLetterOrNumber()) || c == QLatin1Char('-') || c == QLatin1Char('_')
                          || c == QLatin1Char('.');
        if (!kept)
            c = QLatin1Char('_');
    }
    // On an empty part the test fails, so part[0] exists here. "../7" became ".._7" above and
    // leaves as "_._7".
    if (part.startsWith(QLatin1Char('.')))
        part[0] = QLatin1Char('_');
    return part;
}

QString writeLinkageFile(const QString& upperModelPath, const QString& lowerModelPath, const QString& classification,
                         const QString& scanDate)
{
    CCommonstore& hub = CCommonstore::getInstance();
    const QString folder = QStringLiteral("%1/linkage").arg(hub.getAppDataLocation());
    if (!QDir(folder).exists() && !QDir().mkpath(folder))
        return QString();
    const CPatientInfo patient = currentPatient();
    const QString path = QStringLiteral("%1/%2_%3.ini")
                             .arg(folder, QDate::currentDate().toString(QStringLiteral("yyyyMMdd")),
                                  linkageFileNamePart(patient.getChartNo()));
    kalvora::CDurableFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    kpquellarclient::zezedor::SPracticeInfo practice;
    // A failed query does not stop the file: the fresh object drops whatever the call may have
    // filled in.
    if (CPracticesHelper::getPractices(hub.getHttpClient(), &practice) != 0)
        practice = kpquellarclient::zezedor::SPracticeInfo();
    const QStringList doctors = patient.getDoctorList();
    const QDate birth = patient.getDateOfBirth();
    QTextStream out(&file);
    auto entry = [&out](const char* key, const QString& value) { out << key << '=' << lineValue(value) << '\n'; };
    out << "[PatientInfo]\n";
    entry("PID", patient.getChartNo());
    entry("Name", linkagePatientName());
    entry("Gender", patient.getGender().trimmed());
    entry("BirthDay", birth.isValid() ? birth.toString(QStringLiteral("yyyy-MM-dd")) : QString());
    entry("Classification", linkageClassificationCode(classification));
    entry("ClinicName", practice.name);
    entry("Doctor", doctors.isEmpty() ? QString() : doctors.first());
    entry("Address", patient.getAddress());
    entry("Mobile", patient.getMobile());
    entry("Phone", patient.getPhone());
    out << "[ScanInfo]\n";
    entry("Date", scanDate);
    entry("Mx", upperModelPath);
    entry("Md", lowerModelPath);
    // The stream buffers its text, so it has to reach the file before the status is read and the
    // file committed. A write error skips the commit.
    out.flush();
    return out.status() == QTextStream::Ok && file.commit() ? path : QString();
}

} // namespace kalvora
