/*
 * Converts one analysis, with the guidelines, measurements and landmarks it depends on, to and
 * from an XML exchange document. The small text converters at the top come in pairs, one for each
 * direction, and are shared by the writer and the reader. Writing goes through guidelines, then
 * measurements, then landmarks, because the earlier sections collect the names the later ones must
 * include. Reading walks the same elements in whatever order they come, fills the caller's
 * SExchangeFile and stops at the first refusal. For each object the reader also records which
 * fields the document contained, so that a missing field can be told from an empty one.
 */
#include "analysisexchange.h"

#include "boundedpicture.h"

#include "canalysisdata.h"
#include "realtext.h"
#include "xmlnesting.h"

#include <QBuffer>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <initializer_list>
#include <utility>

using kalvora::CAnalysis;
using kalvora::CAnalysisData;
using kalvora::CGuideline;
using kalvora::CLandmark;
using kalvora::CMeasurement;
using kalvora::CStandardData;
using kalvora::SFormulaParam;

namespace formulary {
namespace exchange {

namespace {

const int kHardTissueKind = 0;
const int kConstructedKind = 4;

// The kind is compared without regard to case, so "Measurement" counts as "measurement".
bool isKind(const SFormulaParam& param, const char* kind)
{
    return param.kind.compare(QLatin1String(kind), Qt::CaseInsensitive) == 0;
}

} // namespace

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Only "true", in any case, is true; "1", " true " and the empty text of a missing attribute are
// false.
bool readBool(const QString& text)
{
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QString floatText(float value)
{
    return kalvora::shortestRealText(value);
}

// Text that is no number, or is too large for a float, becomes 0: " 2.5 " gives 2.5, while "2,5"
// and "1e50" give 0. The caller can't tell such a 0 from a written one.
float readFloat(const QString& text)
{
    bool ok = false;
    const float value = text.trimmed().toFloat(&ok);
    return ok ? value : 0.0f;
}

// Encodes the picture as PNG in memory. A null image gives an empty text, so the element is still
// written but has no content.
QString imageToBase64(const QImage& image)
{
    if (image.isNull())
        return QString();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

// Checks the picture's header before decoding, so that an oversized picture is turned down without
// its pixels being unpacked. The result is a null image both for a refusal and for no picture;
// only a text in `refusal` tells them apart. `pixels` carries the running total across calls, and
// both pointers may be null.
QImage base64ToImage(const QString& text, QString* refusal, qint64* pixels)
{
    const QByteArray bytes = QByteArray::fromBase64(text.trimmed().toLatin1());
    const QString what = QStringLiteral("a description image");
    const kalvora::SPictureHeader header = kalvora::readPictureHeader(bytes, what);
    const auto refuse = [refusal](const QString& why) {
        if (refusal)
            *refusal = why;
        return QImage();
    };
    if (!header.refusal.isEmpty())
        return refuse(header.refusal);
    // Neither a refusal nor a known format: there is no picture here, and `refusal` stays
    // untouched, so readImage treats it as success.
    if (header.format.isEmpty())
        return QImage();
    if (pixels) {
        // The cast makes the product 64-bit: 50000 by 50000 is 2500000000, more than a 32-bit int
        // holds. The total is stored only when it is within the limit, and before the decoding, so
        // a picture that then fails to decode still counts.
        const qint64 total = *pixels + qint64(header.size.width()) * header.size.height();
        if (total > kMaxExchangeFilePixels)
            return refuse(QStringLiteral("description images of more than %1 pixels in all").arg(kMaxExchangeFilePixels));
        *pixels = total;
    }
    return kalvora::decodeCheckedPicture(bytes, header, what, refusal);
}

// Writes an array of objects with one key each, such as [{"measurement":"A"},{"measurement":"B"}].
// A single object could hold neither the order of the parameters nor the same kind twice. An empty
// list gives an empty text, which readParams turns back into an empty list.
QString paramsText(const QVector<SFormulaParam>& params)
{
    if (params.isEmpty())
        return QString();
    QJsonArray array;
    for (const SFormulaParam& param : params)
        array.append(QJsonObject {{param.kind, param.value}});
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// Text that is not a JSON array gives no parameters.
QVector<SFormulaParam> readParams(const QString& text)
{
    QVector<SFormulaParam> params;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    if (!document.isArray())
        return params;
    for (const QJsonValue& element : document.array()) {
        const QJsonObject object = element.toObject();
        // Elements that are not objects with exactly one key are dropped and the rest kept:
        // [{"measurement":"A"},5,{"x":"1","y":"2"}] gives one parameter. A value that is not a
        // string is kept as an empty text.
        if (!element.isObject() || object.size() != 1)
            continue;
        params.append(SFormulaParam {object.begin().key(), object.begin().value().toString()});
    }
    return params;
}

QString valueListText(const QVector<float>& values)
{
    QStringList pieces;
    for (float value : values)
        pieces << floatText(value);
    return pieces.join(QLatin1Char('|'));
}

// An unreadable piece becomes 0 and is not left out, so later values keep their position:
// "1.5|x|3" gives 1.5, 0, 3.
QVector<float> readValueList(const QString& text)
{
    QVector<float> values;
    for (const QString& piece : text.split(QLatin1Char('|')))
        values << readFloat(piece);
    return values;
}

QString dispInfoText(const QJsonObject& info)
{
    return QString::fromUtf8(QJsonDocument(info).toJson(QJsonDocument::Compact));
}

// Invalid JSON, or JSON that is not an object, gives an empty object.
QJsonObject readDispInfo(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

QString guidelineTypeCode(int type)
{
    return type == CGuideline::eLine ? QStringLiteral("L") : QStringLiteral("A");
}

// Anything but "L" reads as an arc, including the empty text of a missing attribute; readGuideline
// records separately whether the attribute was there.
int readGuidelineType(const QString& code)
{
    return code.compare(QLatin1String("L"), Qt::CaseInsensitive) == 0 ? CGuideline::eLine : CGuideline::eArc;
}

QString dentalAgeCode(kalvora::EDentalAgeType type)
{
    return type == kalvora::eChronologicAge ? QStringLiteral("C") : QStringLiteral("H");
}

// Anything but "C" reads as the Hellman age, a missing attribute included.
kalvora::EDentalAgeType readDentalAge(const QString& code)
{
    return code.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0 ? kalvora::eChronologicAge : kalvora::eHellmanAge;
}

QString genderCode(kalvora::EGender gender)
{
    switch (gender) {
    case kalvora::eMale:
        return QStringLiteral("M");
    case kalvora::eFemale:
        return QStringLiteral("F");
    default:
        return QStringLiteral("O");
    }
}

// Unknown and missing codes read as eOther, the counterpart of the default case in genderCode.
kalvora::EGender readGender(const QString& code)
{
    if (code.compare(QLatin1String("M"), Qt::CaseInsensitive) == 0)
        return kalvora::eMale;
    if (code.compare(QLatin1String("F"), Qt::CaseInsensitive) == 0)
        return kalvora::eFemale;
    return kalvora::eOther;
}

namespace {

// The single table for both directions. A new landmark type needs a row here, or it is written
// with an empty code and can't be read back.
const struct
{
    CLandmark::ELandmarkType type {};
    const char* code = nullptr;
} kLandmarkCodes[] = {{CLandmark::eHardTissue, "HL"},
                      {CLandmark::eSoftTissue, "SL"},
                      {CLandmark::eSkeletonOutline, "KO"},
                      {CLandmark::eSoftTissueOutline, "SO"},
                      {CLandmark::eConstructed, "CL"}};

} // namespace

QString landmarkTypeCode(CLandmark::ELandmarkType type)
{
    for (const auto& entry : kLandmarkCodes)
        if (entry.type == type)
            return QLatin1String(entry.code);
    return QString();
}

// Unlike the other code readers this one has no fallback: on an unknown code it returns false and
// leaves `*type` as it was, so the caller can preset a value.
bool readLandmarkType(const QString& code, CLandmark::ELandmarkType* type)
{
    for (const auto& entry : kLandmarkCodes) {
        if (code.compare(QLatin1String(entry.code), Qt::CaseInsensitive) == 0) {
            *type = entry.type;
            return true;
        }
    }
    return false;
}

// --- writing ---------------------------------------------------------------

namespace {

// Writes one analysis. The name lists below fill up during the writing and are not reset, so each
// document needs a new writer. The analysis data is held by reference and must outlive it.
class CWriter
{
public:
    CWriter(const CAnalysisData& data, const QString& modality, QIODevice* device)
        : m_data(data)
        , m_modality(modality)
        , m_xml(device)
    {
        m_xml.setAutoFormatting(true);
    }

    void write(const CAnalysis& analysis);

private:
    void gatherLandmarks(const SFormulaParam& param, QVector<QString>& hard, QVector<QString>& constructed) const;
    void writeGuideline(const CGuideline& guideline);
    bool writeMeasurement(const QString& name, const QJsonObject& dispInfo, bool member);
    void writeLandmark(const CLandmark& landmark);
    void textElement(const char* name, const QString& text) { m_xml.writeTextElement(QLatin1String(name), text); }
    // CDATA keeps the quotes of the JSON texts as they are, where an ordinary text element would
    // write them as entities.
    void cdataElement(const char* name, const QString& text)
    {
        m_xml.writeStartElement(QLatin1String(name));
        m_xml.writeCDATA(text);
        m_xml.writeEndElement();
    }
    void attribute(const char* name, const QString& value) { m_xml.writeAttribute(QLatin1String(name), value); }

    const CAnalysisData& m_data;
    QString m_modality;
    // Set at the start of write(); writeMeasurement uses it to choose the standard data that
    // belongs to this analysis.
    QString m_analysisName;
    QXmlStreamWriter m_xml;
    // Measurements named by guideline parameters. Members of the analysis are taken out as they
    // are written, and what remains goes into the extra group.
    QStringList m_referencedMeasurements;
    // Landmark names found in the parameters, kept apart by source and kind. They may contain
    // duplicates, which are removed when write() merges the lists.
    QVector<QString> m_guidelineHard, m_guidelineConstructed;
    QVector<QString> m_measurementHard, m_measurementConstructed;
    // The measurements being written, referrer first: a reference back to
    // one of them is a cycle and is not followed.
    QSet<QString> m_chain;
};

// Keeps the order of first appearance. The target grows during the loop, so a name that is
// repeated within the source is also added once: {A, B} with {B, C, C} becomes {A, B, C}.
void appendMissingNames(const QVector<QString>& source, QVector<QString>& target)
{
    for (const QString& name : source)
        if (!target.contains(name))
            target.append(name);
}

// Collects the landmarks behind one parameter, with one query for each of the two kinds. The names
// only reach the document when write() comes to the Landmarks section.
void CWriter::gatherLandmarks(const SFormulaParam& param, QVector<QString>& hard, QVector<QString>& constructed) const
{
    const int hardKind = kHardTissueKind;
    const int constructedKind = kConstructedKind;
    hard += m_data.getLandmarkListFromParams(m_modality, param, hardKind);
    constructed += m_data.getLandmarkListFromParams(m_modality, param, constructedKind);
}

// The order of the sections matters. Guidelines fill the list of referenced measurements,
// guidelines and measurements both fill the landmark lists, and the landmarks come last, when
// those lists are complete.
void CWriter::write(const CAnalysis& analysis)
{
    m_analysisName = analysis.getName();
    m_xml.writeStartDocument();
    m_xml.writeStartElement(QStringLiteral("Analysis"));
    attribute("Modality", m_modality);
    attribute("Name", analysis.getName());
    attribute("Label", analysis.getLabel());
    attribute("UserAdded", boolText(analysis.isUserAdded()));
    // The reader compares this text exactly and turns down any other version, so both places have
    // to change together.
    attribute("Version", QStringLiteral("2"));

    m_xml.writeStartElement(QStringLiteral("Guidelines"));
    // A guideline name the data doesn't know for this modality is skipped without a trace in the
    // document.
    for (const QString& name : analysis.getGuidelineNames())
        if (const CGuideline* guideline = m_data.getGuidelineByModalityAndName(m_modality, name))
            writeGuideline(*guideline);
    m_xml.writeEndElement();

    m_xml.writeStartElement(QStringLiteral("Measurements"));
    for (const kalvora::SMeasurementsGroup& group : analysis.getMeasurementGroups()) {
        m_xml.writeStartElement(QStringLiteral("Group"));
        attribute("Name", group.name);
        for (const kalvora::SMeasurementDisplayInfo& member : group.measurements) {
            writeMeasurement(member.name, member.displayInfo, true);
            // A measurement that is a member and is also used by a guideline is written here as a
            // member and must not come again in the extra group.
            m_referencedMeasurements.removeAll(member.name);
        }
        m_xml.writeEndElement();
    }
    if (!m_referencedMeasurements.isEmpty()) {
        // Measurements needed only by guidelines go into a group without a name and are marked as
        // non-members. When read back, the group has no members, but its measurements are still
        // among those of the file.
        m_xml.writeStartElement(QStringLiteral("Group"));
        attribute("Name", QString());
        for (const QString& name : QStringList(m_referencedMeasurements))
            writeMeasurement(name, QJsonObject(), false);
        m_xml.writeEndElement();
    }
    m_xml.writeEndElement();

    m_xml.writeStartElement(QStringLiteral("Landmarks"));
    // The analysis's own landmarks come first, then the additional ones from guidelines and
    // measurements; names without a landmark in the data are passed over.
    QVector<QString> names = analysis.getLandmarkList();
    appendMissingNames(m_guidelineHard, names);
    appendMissingNames(m_guidelineConstructed, names);
    appendMissingNames(m_measurementHard, names);
    appendMissingNames(m_measurementConstructed, names);
    for (const QString& name : names)
        if (const CLandmark* landmark = m_data.getLandmarkByModalityAndName(m_modality, name))
            writeLandmark(*landmark);
    m_xml.writeEndElement();

    m_xml.writeEndElement();
    m_xml.writeEndDocument();
}

void CWriter::writeGuideline(const CGuideline& guideline)
{
    m_xml.writeStartElement(QStringLiteral("Guideline"));
    attribute("Name", guideline.getName());
    attribute("Label", guideline.getLabel());
    attribute("Type", guidelineTypeCode(guideline.getType()));
    attribute("UserAdded", boolText(guideline.isUserAdded()));
    attribute("StartLineExtension", floatText(guideline.getStarting()));
    attribute("EndLineExtension", floatText(guideline.getEnding()));
    textElement("Description", guideline.getDescription());
    cdataElement("DescriptionImage", imageToBase64(guideline.getDescriptionImage()));
    const QVector<SFormulaParam> params = guideline.getParams();
    cdataElement("Params", paramsText(params));
    // Besides writing the parameters, notes what they refer to, so that the document also contains
    // the measurements and landmarks this guideline needs.
    for (const SFormulaParam& param : params) {
        if (isKind(param, "measurement"))
            m_referencedMeasurements.append(param.value);
        gatherLandmarks(param, m_guidelineHard, m_guidelineConstructed);
    }
    m_xml.writeEndElement();
}

// Writes the measurement and then, recursively, the measurements its formula refers to. Those
// follow as siblings in the same group, with no display info and marked as non-members. An unknown
// name writes nothing and returns false.
bool CWriter::writeMeasurement(const QString& name, const QJsonObject& dispInfo, bool member)
{
    const CMeasurement* measurement = m_data.getMeasurementsByModalityAndName(m_modality, name);
    if (!measurement)
        return false;
    m_xml.writeStartElement(QStringLiteral("Measurement"));
    attribute("Name", measurement->getName());
    attribute("Label", measurement->getLabel());
    attribute("UserAdded", boolText(measurement->isUserAdded()));
    attribute("AnalysisMeasurement", boolText(member));
    textElement("Description", measurement->getDescription());
    cdataElement("DescriptionImage", imageToBase64(measurement->getDescriptionImage()));
    m_xml.writeStartElement(QStringLiteral("Formula"));
    textElement("Name", measurement->getFormulaName());
    const QVector<SFormulaParam> params = measurement->getFormulaParams();
    cdataElement("Params", paramsText(params));
    // Held back until this element is closed, since writing them at once would nest them inside
    // the Formula element.
    QStringList referenced;
    for (const SFormulaParam& param : params) {
        if (isKind(param, "measurement"))
            referenced.append(param.value);
        gatherLandmarks(param, m_measurementHard, m_measurementConstructed);
    }
    m_xml.writeEndElement();
    for (const CStandardData& entry : measurement->getStandardData()) {
        const QString analysis = entry.getAnalysisName();
        // Standard data goes along when it names no analysis or this one, regardless of case. For
        // the analysis "Abc", entries for "" and "ABC" are written and one for "Xyz" is not.
        if (!analysis.isEmpty() && analysis.compare(m_analysisName, Qt::CaseInsensitive) != 0)
            continue;
        m_xml.writeStartElement(QStringLiteral("StandardData"));
        attribute("Name", entry.getMeasurementName());
        attribute("Race", entry.getRace());
        attribute("DentalAgeType", dentalAgeCode(entry.getDentalAgeType()));
        attribute("Gender", genderCode(entry.getGender()));
        attribute("UserAdded", boolText(entry.isUserUpdated()));
        attribute("Analysis", analysis);
        textElement("Mean", valueListText(entry.getMeanList()));
        textElement("SD", valueListText(entry.getSDList()));
        m_xml.writeEndElement();
    }
    cdataElement("DispInfo", dispInfoText(dispInfo));
    m_xml.writeEndElement();

    // The name joins the chain before its references are followed. If A refers to B and B back to
    // A, A is written, then B, and the way back to A is refused because A is still in the chain;
    // without it the recursion would not end.
    m_chain.insert(name);
    for (const QString& other : referenced)
        if (!m_chain.contains(other))
            writeMeasurement(other, QJsonObject(), false);
    // Taken out again on the way back, so the chain holds just the path being written and another
    // branch may still refer to this measurement.
    m_chain.remove(name);
    return true;
}

void CWriter::writeLandmark(const CLandmark& landmark)
{
    m_xml.writeStartElement(QStringLiteral("Landmark"));
    attribute("Name", landmark.getName());
    attribute("Label", landmark.getLabel());
    attribute("ShortName", landmark.getShortName());
    attribute("BitMask", QString::number(landmark.getBitmask()));
    attribute("Type", landmarkTypeCode(landmark.getType()));
    attribute("UserAdded", boolText(landmark.isUserAdded()));
    textElement("Description", landmark.getDescription());
    cdataElement("DescriptionImage", imageToBase64(landmark.getDescriptionImage()));
    // Only these two types get a Formula element. For the others the reader finds none and sets
    // neither the formula name bit nor the parameters bit.
    if (landmark.getType() == CLandmark::eSoftTissueOutline || landmark.getType() == CLandmark::eConstructed) {
        m_xml.writeStartElement(QStringLiteral("Formula"));
        textElement("Name", landmark.getFormulaName());
        cdataElement("Params", paramsText(landmark.getParams()));
        m_xml.writeEndElement();
    }
    m_xml.writeEndElement();
}

} // namespace

// Looks the analysis up before touching the device, so an unknown name returns false with nothing
// written. The device must be open for writing.
bool writeAnalysis(const CAnalysisData& data, const QString& modality, const QString& analysisName, QIODevice* device)
{
    const CAnalysis* analysis = data.getAnalysisByModalityAndName(modality, analysisName);
    if (!analysis)
        return false;
    CWriter writer(data, modality, device);
    writer.write(*analysis);
    return true;
}

// --- reading ---------------------------------------------------------------

namespace {

// Reads one document into the caller's SExchangeFile. Each read method starts on the start tag of
// its element and, on success, leaves the XML reader at its end tag, which the loops of the
// callers depend on. A refusal passes up as false, with its reason in m_reason.
class CReader
{
public:
    CReader(QIODevice* device, kprestclient::CHttpClient* client, SExchangeFile* file)
        : m_device(device)
        , m_client(client)
        , m_file(file)
    {
    }

    EReadResult read(QString* reason);

private:
    QString attribute(const char* name) const { return m_xml.attributes().value(QLatin1String(name)).toString(); }
    bool hasAttribute(const char* name) const { return m_xml.attributes().hasAttribute(QLatin1String(name)); }
    // The ECarriedField bits of the attributes of the current element that it has.
    unsigned carriedAttributes(std::initializer_list<std::pair<const char*, ECarriedField>> fields) const
    {
        unsigned carried = 0;
        for (const auto& field : fields)
            if (hasAttribute(field.first))
                carried |= field.second;
        return carried;
    }
    bool named(const char* name) const { return m_xml.name() == QLatin1String(name); }
    // Reads `Name` and `Params` of a `Formula` element; `carried` gets the bits of those present.
    void readFormula(QString* formulaName, QVector<SFormulaParam>* params, unsigned* carried);
    bool readLandmark();
    bool readGuideline();
    bool readMeasurement(SExchangeGroup* group);
    // The current DescriptionImage element's picture; false when it is refused.
    bool readImage(QImage* image)
    {
        // Passing the member total makes the pixel limit hold for all pictures of the file
        // together and not for each alone.
        QString refusal;
        *image = base64ToImage(m_xml.readElementText(), &refusal, &m_decodedPixels);
        return refusal.isEmpty() || fail(refusal);
    }
    // Keeps the first reason and returns false, so that a caller can refuse with a single return
    // statement.
    bool fail(const QString& why)
    {
        if (m_reason.isEmpty())
            m_reason = why;
        return false;
    }

    QIODevice* m_device;
    QXmlStreamReader m_xml;
    // Handed to each landmark, guideline and measurement that is created.
    kprestclient::CHttpClient* m_client;
    // Belongs to the caller and is filled step by step, so after a failure it may hold part of the
    // document.
    SExchangeFile* m_file;
    QString m_reason;
    // The pixels of the file's description images decoded so far.
    qint64 m_decodedPixels = 0;
};

// Adds bits to `carried` and clears none, since the caller has already set those of the
// attributes.
void CReader::readFormula(QString* formulaName, QVector<SFormulaParam>* params, unsigned* carried)
{
    while (m_xml.readNextStartElement()) {
        if (named("Name")) {
            *formulaName = m_xml.readElementText();
            *carried |= eCarriesFormulaName;
        } else if (named("Params")) {
            *params = readParams(m_xml.readElementText());
            *carried |= eCarriesParams;
        } else {
            // Skips the unknown element with all its content; otherwise its children would be
            // taken for children of Formula.
            m_xml.skipCurrentElement();
        }
    }
}

bool CReader::readLandmark()
{
    // The attributes are those of the current element, so they must all be read before the loop
    // below moves on to the children.
    auto landmark = std::make_unique<CLandmark>(m_client, m_file->modality, attribute("Name"), attribute("Label"),
                                                readBool(attribute("UserAdded")));
    unsigned carried = carriedAttributes({{"Label", eCarriesLabel},
                                          {"UserAdded", eCarriesUserAdded},
                                          {"ShortName", eCarriesShortName},
                                          {"BitMask", eCarriesBitmask}});
    landmark->setShortName(attribute("ShortName"));
    bool ok = false;
    const qint64 bitmask = attribute("BitMask").toLongLong(&ok);
    // An unreadable mask becomes 0, yet its bit stays set, because the attribute was present.
    landmark->setBitmask(ok ? bitmask : 0);
    // Preset with the type the new landmark has. An unknown code keeps that type and leaves
    // eCarriesType unset, so here the bit means a type that was understood and not just an
    // attribute.
    CLandmark::ELandmarkType type = landmark->getType();
    if (readLandmarkType(attribute("Type"), &type)) {
        landmark->setType(type);
        carried |= eCarriesType;
    }
    while (m_xml.readNextStartElement()) {
        if (named("Description")) {
            landmark->setDescription(m_xml.readElementText());
            carried |= eCarriesDescription;
        } else if (named("DescriptionImage")) {
            QImage image;
            if (!readImage(&image))
                return false;
            landmark->setDescriptionImage(image);
            carried |= eCarriesDescriptionImage;
        } else if (named("Formula")) {
            QString formula;
            QVector<SFormulaParam> params;
            readFormula(&formula, &params, &carried);
            landmark->setFormulaName(formula);
            landmark->setParams(params);
        } else {
            m_xml.skipCurrentElement();
        }
    }
    if (landmark->getName().isEmpty())
        return fail(QStringLiteral("a landmark without a name"));
    // The key is the object's address, so it is taken before the move, which empties the local
    // pointer. Moving doesn't relocate the object, and the key matches it for as long as the file
    // holds it.
    m_file->carried.insert(landmark.get(), carried);
    m_file->landmarks.push_back(std::move(landmark));
    return true;
}

bool CReader::readGuideline()
{
    auto guideline = std::make_unique<CGuideline>(m_client, m_file->modality, attribute("Name"), attribute("Label"),
                                                  readBool(attribute("UserAdded")));
    unsigned carried = carriedAttributes({{"Label", eCarriesLabel},
                                          {"UserAdded", eCarriesUserAdded},
                                          {"Type", eCarriesType},
                                          {"StartLineExtension", eCarriesStarting},
                                          {"EndLineExtension", eCarriesEnding}});
    // A missing Type gives an arc and missing extensions give 0; the bits set above tell these
    // defaults from values in the file.
    guideline->setType(CGuideline::EGuidelineType(readGuidelineType(attribute("Type"))));
    guideline->setStarting(readFloat(attribute("StartLineExtension")));
    guideline->setEnding(readFloat(attribute("EndLineExtension")));
    while (m_xml.readNextStartElement()) {
        if (named("Description")) {
            guideline->setDescription(m_xml.readElementText());
            carried |= eCarriesDescription;
        } else if (named("DescriptionImage")) {
            QImage image;
            if (!readImage(&image))
                return false;
            guideline->setDescriptionImage(image);
            carried |= eCarriesDescriptionImage;
        } else if (named("Params")) {
            guideline->setParams(readParams(m_xml.readElementText()));
            carried |= eCarriesParams;
        } else {
            m_xml.skipCurrentElement();
        }
    }
    if (guideline->getName().isEmpty())
        return fail(QStringLiteral("a guideline without a name"));
    m_file->carried.insert(guideline.get(), carried);
    m_file->guidelines.push_back(std::move(guideline));
    return true;
}

bool CReader::readMeasurement(SExchangeGroup* group)
{
    auto measurement = std::make_unique<CMeasurement>(m_client, m_file->modality, attribute("Name"), attribute("Label"),
                                                      readBool(attribute("UserAdded")));
    // The format has no short name for a measurement.
    unsigned carried = carriedAttributes({{"Label", eCarriesLabel}, {"UserAdded", eCarriesUserAdded}});
    // Decides at the end whether the measurement joins the group; it is read now because the loop
    // leaves this element.
    const bool member = readBool(attribute("AnalysisMeasurement"));
    QJsonObject dispInfo;
    while (m_xml.readNextStartElement()) {
        if (named("Description")) {
            measurement->setDescription(m_xml.readElementText());
            carried |= eCarriesDescription;
        } else if (named("DescriptionImage")) {
            QImage image;
            if (!readImage(&image))
                return false;
            measurement->setDescriptionImage(image);
            carried |= eCarriesDescriptionImage;
        } else if (named("Formula")) {
            QString formula;
            QVector<SFormulaParam> params;
            readFormula(&formula, &params, &carried);
            measurement->setFormulaName(formula);
            measurement->setFormulaParams(params);
        } else if (named("StandardData")) {
            // The reader now stands on the StandardData element, so attribute() gives its values
            // and no longer those of the measurement. They too must be read before the inner loop.
            CStandardData entry;
            entry.setMeasurementName(attribute("Name"));
            entry.setRace(attribute("Race"));
            entry.setDentalAgeType(readDentalAge(attribute("DentalAgeType")));
            entry.setGender(readGender(attribute("Gender")));
            entry.setUserUpdated(readBool(attribute("UserAdded")));
            entry.setAnalysisName(attribute("Analysis"));
            while (m_xml.readNextStartElement()) {
                if (named("Mean"))
                    entry.setMeanList(readValueList(m_xml.readElementText()));
                else if (named("SD"))
                    entry.setSDList(readValueList(m_xml.readElementText()));
                else
                    m_xml.skipCurrentElement();
            }
            measurement->storeStandardData(entry);
        } else if (named("DispInfo")) {
            // Display info belongs to the membership and not to the measurement, so it is kept
            // aside and, for a non-member, dropped.
            dispInfo = readDispInfo(m_xml.readElementText());
        } else {
            m_xml.skipCurrentElement();
        }
    }
    if (measurement->getName().isEmpty())
        return fail(QStringLiteral("a measurement without a name"));
    // A member leaves its name and display info in the group; the measurement itself goes into the
    // file's common list either way.
    if (member)
        group->members.append(SExchangeMember {measurement->getName(), dispInfo});
    m_file->carried.insert(measurement.get(), carried);
    m_file->measurements.push_back(std::move(measurement));
    return true;
}

// Gives one of three results. A different version is reported separately from a failure and before
// anything is stored in the file; `*reason` is set for both and left alone on success.
EReadResult CReader::read(QString* reason)
{
    const auto failed = [this, reason](const QString& why) {
        *reason = why;
        return eReadFailed;
    };
    if (!kalvora::startXmlReader(m_xml, m_device, "Formulary", QStringLiteral("The analysis exchange file")))
        return failed(m_xml.errorString());
    if (!m_xml.readNextStartElement())
        return failed(QStringLiteral("no start element"));
    if (!named("Analysis"))
        return failed(QStringLiteral("the root element is %1, not Analysis").arg(m_xml.name().toString()));
    // A missing attribute reads as an empty text and so counts as another version too.
    if (attribute("Version") != QLatin1String("2")) {
        *reason = QStringLiteral("format version \"%1\"").arg(attribute("Version"));
        return eReadOldVersion;
    }
    m_file->modality = attribute("Modality");
    m_file->name = attribute("Name");
    m_file->label = attribute("Label");
    m_file->userAdded = readBool(attribute("UserAdded"));
    // Turns false when one of the read methods refuses, which ends the loops at all levels.
    // Malformed XML ends the loops as well but leaves this true; it is found by the hasError()
    // check further down.
    bool ok = true;
    while (ok && m_xml.readNextStartElement()) {
        if (named("Landmarks")) {
            // The comma expression skips an unknown element and yields true, so that extra
            // elements don't fail the file.
            while (ok && m_xml.readNextStartElement())
                ok = named("Landmark") ? readLandmark() : (m_xml.skipCurrentElement(), true);
        } else if (named("Guidelines")) {
            while (ok && m_xml.readNextStartElement())
                ok = named("Guideline") ? readGuideline() : (m_xml.skipCurrentElement(), true);
        } else if (named("Measurements")) {
            while (ok && m_xml.readNextStartElement()) {
                if (!named("Group")) {
                    m_xml.skipCurrentElement();
                    continue;
                }
                SExchangeGroup group {attribute("Name"), {}};
                while (ok && m_xml.readNextStartElement())
                    ok = named("Measurement") ? readMeasurement(&group) : (m_xml.skipCurrentElement(), true);
                // Groups are added even without members, so the number and order of the groups
                // match the document.
                m_file->groups.append(group);
            }
        } else {
            m_xml.skipCurrentElement();
        }
    }
    // Comes before the XML check, so that the refusal is reported and not an effect of stopping in
    // the middle.
    if (!ok)
        return failed(m_reason);
    // Nothing may follow the root but the end of the document.
    while (!m_xml.atEnd() && !m_xml.hasError())
        m_xml.readNext();
    // Catches errors from the loops above as well as from the rest of the document, such as a file
    // that was cut off.
    if (m_xml.hasError())
        return failed(QStringLiteral("%1 at line %2").arg(m_xml.errorString()).arg(m_xml.lineNumber()));
    // Checked after the XML, so a damaged file is reported as damaged and not as lacking a name.
    if (m_file->name.isEmpty())
        return failed(QStringLiteral("the analysis has no name"));
    if (m_file->modality.isEmpty())
        return failed(QStringLiteral("the analysis has no modality"));
    return eReadDone;
}

} // namespace

// The device must be open for reading. Use the contents of `file` only after eReadDone, since a
// failure can leave it partly filled.
EReadResult readAnalysisFile(QIODevice* device, kprestclient::CHttpClient* client, SExchangeFile* file,
                             QString* reason)
{
    CReader reader(device, client, file);
    return reader.read(reason);
}

} // namespace exchange
} // namespace formulary
