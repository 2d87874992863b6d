#pragma once
// The patient export package in memory: the patient, the patient's charts and
// recordsets, each recordset with its images and each image with its
// simulation entries. Every record keeps its fields in a property map whose
// keys are the element names of "patientExport.xml"; a key never set reads as
// its type's default (empty text, 0, false, an empty list).

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace kalvora {

class CPatientInfo;

// One accessor pair per key: the key text is the accessor's name.
#define KALVORA_PE_TEXT(Key)                                                                     \
    QString get##Key() const { return m_properties.value(QStringLiteral(#Key)).toString(); }     \
    void set##Key(const QString& value) { m_properties.insert(QStringLiteral(#Key), value); }
#define KALVORA_PE_INT(Key)                                                                      \
    int get##Key() const { return m_properties.value(QStringLiteral(#Key), 0).toInt(); }         \
    void set##Key(int value) { m_properties.insert(QStringLiteral(#Key), value); }
#define KALVORA_PE_BOOL(Key)                                                                     \
    bool get##Key() const { return m_properties.value(QStringLiteral(#Key), false).toBool(); }   \
    void set##Key(bool value) { m_properties.insert(QStringLiteral(#Key), value); }

class CPatientExportItem
{
public:
    // Patient.
    KALVORA_PE_TEXT(ChartNo)
    KALVORA_PE_TEXT(FirstName)
    KALVORA_PE_TEXT(LastName)
    KALVORA_PE_TEXT(Gender)
    KALVORA_PE_TEXT(DOB)
    KALVORA_PE_TEXT(Race)
    KALVORA_PE_TEXT(Job)
    KALVORA_PE_TEXT(SocialID)
    KALVORA_PE_TEXT(Phone)
    KALVORA_PE_TEXT(Mobile)
    KALVORA_PE_TEXT(Email)
    KALVORA_PE_TEXT(Address)
    KALVORA_PE_TEXT(Zip)
    KALVORA_PE_TEXT(PhotoId)
    // Attributes of the patient element, absent from older packages.
    KALVORA_PE_TEXT(MiddleName)
    KALVORA_PE_TEXT(RegisteredDateTime)
    // An anonymised package's fields left out on purpose: their keys, one
    // space between them ("FirstName LastName DOB"); absent otherwise.
    KALVORA_PE_TEXT(Withheld)
    bool isWithheld(const QString& key) const { return getWithheld().split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(key); }
    QStringList getDoctors() const { return m_properties.value(QStringLiteral("Doctors")).toStringList(); }
    void setDoctors(const QStringList& value) { m_properties.insert(QStringLiteral("Doctors"), value); }
    // Chart and simulation entry.
    KALVORA_PE_TEXT(CreatedDatetime)
    KALVORA_PE_TEXT(UpdatedDatetime)
    KALVORA_PE_INT(ChartType)
    KALVORA_PE_TEXT(FileName)
    // Recordset.
    KALVORA_PE_TEXT(CreatedDate)
    KALVORA_PE_INT(SeqNo)
    KALVORA_PE_TEXT(Description)
    KALVORA_PE_TEXT(Classification) // also the patient's, as an attribute
    KALVORA_PE_TEXT(Stage)
    KALVORA_PE_INT(DentalAge)
    // Image.
    KALVORA_PE_TEXT(Modality)
    KALVORA_PE_TEXT(RegisteredImageFileName)
    KALVORA_PE_TEXT(ImportedDatetime)
    KALVORA_PE_BOOL(IsAnalyzed)
    KALVORA_PE_TEXT(AnalyzedDateTime)
    // Simulation entry.
    KALVORA_PE_TEXT(Name)

    // The stored value of any key (invalid when never set), and its setter.
    QVariant value(const QString& key) const { return m_properties.value(key); }
    void setValue(const QString& key, const QVariant& value) { m_properties.insert(key, value); }
    bool contains(const QString& key) const { return m_properties.contains(key); }
    const QMap<QString, QVariant>& properties() const { return m_properties; }

    // A patient record with this record's fields; "DOB" is read as
    // "yyyy-MM-dd", "RegisteredDateTime" as ISO 8601 (another form gives an
    // invalid date).
    CPatientInfo toPatientInfo() const;

    bool operator==(const CPatientExportItem& other) const { return m_properties == other.m_properties; }
    bool operator!=(const CPatientExportItem& other) const { return !(*this == other); }

private:
    QMap<QString, QVariant> m_properties;
};

#undef KALVORA_PE_TEXT
#undef KALVORA_PE_INT
#undef KALVORA_PE_BOOL

class CPatientExportImage : public CPatientExportItem
{
public:
    static const QString ELE_IMAGE;
    static const QString ELE_VTOSTO;
    static const QString ELE_DATA;

    QVector<CPatientExportItem> getVTOSTO() const { return m_vtosto; }
    void addVTOSTO(const CPatientExportItem& entry) { m_vtosto.append(entry); }

    bool operator==(const CPatientExportImage& other) const
    {
        return CPatientExportItem::operator==(other) && m_vtosto == other.m_vtosto;
    }

private:
    QVector<CPatientExportItem> m_vtosto;
};

class CPatientExportRecordSet : public CPatientExportItem
{
public:
    static const QString ELE_IMAGES;

    QVector<CPatientExportImage> getImages() const { return m_images; }
    void addImage(const CPatientExportImage& image) { m_images.append(image); }

    bool operator==(const CPatientExportRecordSet& other) const
    {
        return CPatientExportItem::operator==(other) && m_images == other.m_images;
    }

private:
    QVector<CPatientExportImage> m_images;
};

class CPatientExportData
{
public:
    QString getName() const { return m_name; }
    void setName(const QString& value) { m_name = value; }
    QString getVersion() const { return m_version; }
    void setVersion(const QString& value) { m_version = value; }
    QString getLocale() const { return m_locale; }
    void setLocale(const QString& value) { m_locale = value; }

    CPatientExportItem getPatient() const { return m_patient; }
    void setPatient(const CPatientExportItem& patient) { m_patient = patient; }
    QVector<CPatientExportItem> getCharts() const { return m_charts; }
    void addChart(const CPatientExportItem& chart) { m_charts.append(chart); }
    QVector<CPatientExportRecordSet> getRecordSets() const { return m_recordSets; }
    void addRecordSet(const CPatientExportRecordSet& recordSet) { m_recordSets.append(recordSet); }

    bool operator==(const CPatientExportData& other) const
    {
        return m_name == other.m_name && m_version == other.m_version && m_locale == other.m_locale
               && m_patient == other.m_patient && m_charts == other.m_charts && m_recordSets == other.m_recordSets;
    }

private:
    QString m_name;
    QString m_version;
    QString m_locale;
    CPatientExportItem m_patient;
    QVector<CPatientExportItem> m_charts;
    QVector<CPatientExportRecordSet> m_recordSets;
};

} // namespace kalvora
