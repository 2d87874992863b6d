/*
 * Writes the patient block and the measurement tables of one analysis through a durable file, so
 * the target name gets its content only at the final commit. The analysis decides which groups and
 * measurements appear and in what order; the value lists, one per compared result, are searched by
 * measurement name. Each text line except the blank ones is built from fields that pass through
 * csvField(), which keeps commas and quotes in names from shifting columns.
 */
#include "analysischartcsv.h"

#include "analysis/canalysis.h"
#include "datetimetext.h"
#include "hub/ccommonstore.h"
#include "patient/cpatientdata.h"
#include "patient/cpatientinfo.h"
#include "spatientdisplayinfo.h"
#include "translation.h"

#include "cdurablefile.h"
#include <QTextStream>

namespace kalvora {

namespace {

QString number(float value)
{
    return QString::number(double(value), 'f', 2);
}

QString normText(const SMeasurementValue& record, float number_)
{
    // A dash stands both for a measurement without a norm and for a norm whose number is not set,
    // so kNoValue does not appear as a figure.
    if (record.noNorm || number_ == kNoValue)
        return QStringLiteral("-");
    return number(number_);
}

QString valueText(const SMeasurementValue& record)
{
    if (record.name.isEmpty() || record.insufficient)
        return msg("Insufficient");
    return number(record.value);
}

// The result points into the given list and holds only while that list is neither changed nor
// destroyed.
const SMeasurementValue* findIn(const SMeasurementValueList& list, const QString& name)
{
    for (const SMeasurementValue& record : list) {
        if (record.name == name)
            return &record;
    }
    return nullptr;
}

QString line(const QStringList& fields)
{
    QStringList quoted;
    for (const QString& field : fields)
        quoted << csvField(field);
    return quoted.join(QLatin1Char(','));
}

} // namespace

QString csvField(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString inner = text;
    // The inner quotes are doubled before the outer ones are added, or the outer ones would be
    // doubled too. The text a"b,c becomes "a""b,c".
    inner.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

bool writeAnalysisChartCSV(const QString& fileName, const QString& dentalAge,
                           const QList<SMeasurementValueList>& valueLists, const QStringList& titles,
                           const CAnalysis* analysis, bool anonymize)
{
    // Without patient data the default record stays and the block is still written.
    CPatientInfo patient;
    if (CPatientData* data = CCommonstore::getInstance().getPatientData())
        patient = data->getPatientInfo();
    // A null analysis gives no groups: the file then holds the patient block alone and still
    // counts as written.
    const QVector<SMeasurementsGroup> groups = analysis ? analysis->getMeasurementGroups() : QVector<SMeasurementsGroup>();

    kalvora::CDurableFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;

    const QString name = maskText(formatPatientName(patient.getFirstName(), patient.getLastName()), anonymize, false);
    const QString gender = maskText(patient.getGender(), anonymize, false);
    const QString birth = maskText(dateToString(patient.getDateOfBirth(), getDateFormat()), anonymize, false);
    const QString age = maskText(dentalAge, anonymize, false);

    QTextStream out(&file);
    // Codec and byte order mark have to be set before the first output, since the mark goes out at
    // the start of the stream.
    out.setCodec("UTF-8");
    out.setGenerateByteOrderMark(true);
    out << line({msg("Analysis"), QString(), analysis ? analysis->getLabel() : QString()}) << '\n';
    out << '\n';
    out << line({msg("Chart No."), patient.getChartNo(), QString(), msg("Gender"), gender}) << '\n';
    out << line({msg("Patient Name"), name, QString(), msg("Date of Birth"), birth}) << '\n';
    out << line({msg("Recrodset Data"), titles.join(QLatin1Char('/')), QString(), msg("Dental Age"), age}) << '\n';
    out << '\n';

    for (const SMeasurementsGroup& group : groups) {
        out << csvField(group.name) << '\n';
        QStringList header {msg("Measurement Name"), msg("Mean"), msg("SD")};
        for (const QString& title : titles)
            header << title;
        out << line(header) << ',' << '\n';
        for (const SMeasurementDisplayInfo& entry : group.measurements) {
            const SMeasurementValue* record = nullptr;
            for (const SMeasurementValueList& list : valueLists) {
                record = findIn(list, entry.name);
                if (record)
                    break;
            }
            // A measurement that none of the compared results knows gets no row.
            if (!record)
                continue;
            QStringList row {record->name, normText(*record, record->mean), normText(*record, record->sd),
                             valueText(*record)};
            for (int i = 1; i < 3 && i < valueLists.size(); ++i) {
                if (const SMeasurementValue* other = findIn(valueLists.at(i), entry.name))
                    row << valueText(*other);
            }
            out << line(row) << '\n';
        }
        out << '\n';
    }
    // Text may still sit in the stream's buffer; only after the flush does the status cover all of
    // it. A failed write is cancelled, so that no half-written file is committed.
    out.flush();
    if (out.status() != QTextStream::Ok) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace kalvora
