/*
 * Fills a CTagInfo from its XML document in a single forward pass. The document is first copied
 * whole into a buffer, so that the parser, the text lookup for annotation identities and the text
 * kept for a later write all work on the same content. After the size and nesting checks, control
 * goes from the root to one method per section, and each hands its finished records to the tag.
 * The methods share one stream reader, whose position is their contract: a method starts on its
 * element's start tag, and that element must be at its end tag before the caller's loop asks for
 * the next one.
 */
#include "ctaginforeader.h"

#include "logsink.h"
#include "tag/ctaginfo.h"
#include "merge/xmlmerge.h"
#include "tag/ctaginfowriter.h"
#include "tag/annotationid.h"
#include "xmlnesting.h"

#include <QFile>
#include <QIODevice>

#include <cmath>
#include <functional>

namespace kalvora {

namespace {

// Accepts "true" in any case and with blanks around it, so " TRUE " is true; "1", "yes" and an
// empty text are false.
bool toBoolean(const QString& text)
{
    return text.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// Splits on single spaces and keeps empty parts, so positions in the list follow the text: "1  2"
// with two spaces gives three entries, and an empty text gives a list of one empty string, not an
// empty list.
QStringList toList(const QString& text) { return text.split(QLatin1Char(' '), Qt::KeepEmptyParts); }

} // namespace

CTagReader::CTagReader(CTagInfo* pTagInfo) : m_pTagInfo(pTagInfo) {}

// Returns true only when the whole root element was read without an error. Sections are stored in
// the tag as they are read, so after false the tag may be partly filled and is no valid result.
bool CTagReader::read(QIODevice* pDevice)
{
    LOGSINK_ASSERT(pDevice);
    LOGSINK_ASSERT(m_pTagInfo);
    if (!pDevice || !m_pTagInfo)
        return false;
    // QBuffer refuses setData while it is open, so a reader used a second time has to close the
    // buffer of the previous read first.
    m_document.close();
    const auto* file = qobject_cast<const QFile*>(pDevice);
    const QString source = file ? file->fileName() : QStringLiteral("The tag document");
    QByteArray content;
    const bool fits = readBoundedDocument(pDevice, &content, "TagManager", source);
    m_document.setData(content);
    // The stream reader counts its offsets in decoded characters, not bytes: "é" is two bytes in
    // UTF-8 but one character here. readElementText therefore cuts from this decoded copy instead
    // of from the buffer.
    m_documentText = QString::fromUtf8(content);
    m_document.open(QIODevice::ReadOnly);
    // setDevice resets the reader and with it any error, so it has to come before the raiseError
    // calls below; otherwise their message would be lost to whoever asks the reader for it.
    m_xmlReader.setDevice(&m_document);
    if (!fits) {
        m_xmlReader.raiseError(QStringLiteral("Kalvora Tag file too large"));
        return false;
    }
    if (!checkXmlNesting(m_document.data(), "TagManager", source)) {
        m_xmlReader.raiseError(QStringLiteral("Kalvora Tag file nested too deeply"));
        return false;
    }
    // A start-of-document token comes even when the XML declaration is absent; the version is then
    // empty.
    if (m_xmlReader.readNext() == QXmlStreamReader::StartDocument)
        m_pTagInfo->setXmlVersion(m_xmlReader.documentVersion().toString());
    // Skips comments and a document type before the root. atEnd is also true after a parse error,
    // so a broken or empty document ends the loop and is turned down by the hasError check below.
    while (!m_xmlReader.isStartElement() && !m_xmlReader.atEnd())
        m_xmlReader.readNext();
    if (m_xmlReader.isStartElement()) {
        if (m_xmlReader.name() == CTagInfo::ELE_KALVORATAG)
            readTagInfo();
        else
            m_xmlReader.raiseError(QStringLiteral("Invalid Kalvora Tag file format"));
    }
    // Whatever follows the root's end tag is not read.
    if (m_xmlReader.hasError())
        return false;
    // Stored only after success, and as the original bytes rather than the decoded text, since a
    // later write patches its changes onto this document.
    m_pTagInfo->setReadText(m_document.data());
    return true;
}

// Tests the element name only on a start tag; an end tag of the same name does not count.
bool CTagReader::atStart(const QString& name) const
{
    return m_xmlReader.isStartElement() && m_xmlReader.name() == name;
}

namespace {

// No image or setting of a tag has a real this large.
constexpr float kMaxReal = 1e7f;

// A real's text as read, or a null text (read as 0, written anew) when it is
// NaN, infinite or beyond any image: no view or measurement gets a coordinate
// it cannot draw.
QString finiteText(const QString& text)
{
    // The number serves only for the check; what is returned is the text itself, so a value's
    // spelling survives reading. The limit is inclusive: 10000000 keeps its text, while 20000000
    // or -20000000 becomes a null text.
    const float value = CTagItem::realFromText(text);
    return std::isfinite(value) && std::abs(value) <= kMaxReal ? text : QString();
}

} // namespace

// Reads the attribute of the start tag the reader stands on and stores it in the item under the
// same name, so the attribute's name is also the key under which the item holds the value.
void CTagReader::readReal(CTagItem& item, const QString& name) const
{
    item.setRealAsRead(name, finiteText(textAttribute(name)));
}

// A missing or malformed number gives 0, as does one with a fraction such as "2.5"; no error is
// raised.
int CTagReader::intAttribute(const QString& name) const { return textAttribute(name).toInt(); }

bool CTagReader::boolAttribute(const QString& name) const { return toBoolean(textAttribute(name)); }

// Attributes belong to the current start tag and are gone once the reader moves on, so each method
// must fetch them before it reads children or skips the element. A missing attribute gives an
// empty text, the same as one present but empty.
QString CTagReader::textAttribute(const QString& name) const
{
    return m_xmlReader.attributes().value(name).toString();
}

QStringList CTagReader::listAttribute(const QString& name) const { return toList(textAttribute(name)); }

// Sections may come in any order. An unknown one makes the document invalid: after raiseError the
// stream reader yields no further token, so readNextStartElement returns false in this loop and in
// each enclosing one, and read() returns false. The section methods below rely on the same effect
// and need no error result of their own.
void CTagReader::readTagInfo()
{
    LOGSINK_ASSERT(m_xmlReader.isStartElement() && m_xmlReader.name() == CTagInfo::ELE_KALVORATAG);
    m_pTagInfo->setName(textAttribute(CTagInfo::ATTR_NAME));
    m_pTagInfo->setVersion(textAttribute(CTagInfo::ATTR_VERSION));
    m_pTagInfo->setLocale(textAttribute(CTagInfo::ATTR_LOCALE));
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == CTagInfo::ELE_IMAGEEDIT) {
            readImageEdit();
        } else if (name == CTagInfo::ELE_WINDOWING) {
            readWindowing();
        } else if (name == CTagInfo::ELE_IMAGEFILTERING) {
            readImageFiltering();
        } else if (name == CTagInfo::ELE_TRANSFORMATIONS) {
            readTransformations();
        } else if (name == CTagInfo::ELE_ANNOTATIONS) {
            readAnnotations();
        } else if (name == CTagInfo::ELE_MODELANALYSIS) {
            readModeAnalysis();
        } else if (name == CTagInfo::ELE_LANDMARKS) {
            readLandmarksList();
        } else if (name == CTagInfo::ELE_SIMULATION) {
            readSimulation();
        } else {
            m_xmlReader.raiseError(QStringLiteral("Invalid Kalvora Tag file info"));
            m_xmlReader.skipCurrentElement();
        }
    }
}

void CTagReader::readImageEdit()
{
    LOGSINK_ASSERT(m_xmlReader.isStartElement() && m_xmlReader.name() == CTagInfo::ELE_IMAGEEDIT);
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() == CTagInfo::ELE_INITIAL)
            readImageInitial();
        else
            m_xmlReader.raiseError(QStringLiteral("Invalid Kalvora Tag file ImageEdit"));
    }
}

// Collects into a local record and stores it at the end, replacing the one held before; with two
// such elements the later one counts as a whole, without merging.
void CTagReader::readImageInitial()
{
    LOGSINK_ASSERT(m_xmlReader.isStartElement() && m_xmlReader.name() == CTagInfo::ELE_INITIAL);
    CTagImageInitial initial;
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == CTagInfo::ELE_TRANSFORM) {
            // Transforms are appended in document order, which is the order the record keeps them
            // in.
            initial.addTransform(readTransform());
            m_xmlReader.skipCurrentElement();
        } else if (name == CTagInfo::ELE_FLIP) {
            initial.setHorizontal(boolAttribute(CTagInfo::ATTR_HORIZONTAL));
            initial.setVertical(boolAttribute(CTagInfo::ATTR_VERTICAL));
            m_xmlReader.skipCurrentElement();
        } else if (name == CTagInfo::ELE_CROP) {
            // The crop has no record of its own: its box and angle become values of the initial
            // record itself.
            readReal(initial, CTagInfo::ATTR_X);
            readReal(initial, CTagInfo::ATTR_Y);
            readReal(initial, CTagInfo::ATTR_WIDTH);
            readReal(initial, CTagInfo::ATTR_HEIGHT);
            readReal(initial, CTagInfo::ATTR_CROPANGLE);
            m_xmlReader.skipCurrentElement();
        } else {
            m_xmlReader.raiseError(QStringLiteral("Invalid Kalvora Tag file ImageInitial"));
        }
    }
    m_pTagInfo->setImageInitial(initial);
}

// Reads attributes only and leaves the reader on the start tag, unlike readLandmark. The caller
// has to call skipCurrentElement afterwards; without it, the caller's next readNextStartElement
// would look inside the transform and, finding no child, return false and end the loop early.
CTagTransform CTagReader::readTransform()
{
    LOGSINK_ASSERT(m_xmlReader.isStartElement() && m_xmlReader.name() == CTagInfo::ELE_TRANSFORM);
    CTagTransform transform;
    transform.setType(textAttribute(CTagInfo::ATTR_TYPE));
    readReal(transform, CTagInfo::ATTR_X);
    readReal(transform, CTagInfo::ATTR_Y);
    readReal(transform, CTagInfo::ATTR_ANGLE);
    readReal(transform, CTagInfo::ATTR_XSCALE);
    readReal(transform, CTagInfo::ATTR_YSCALE);
    return transform;
}

// Brightness and contrast are child elements here, not attributes, but pass the same range check
// as other reals.
void CTagReader::readWindowing()
{
    LOGSINK_ASSERT(m_xmlReader.isStartElement() && m_xmlReader.name() == CTagInfo::ELE_WINDOWING);
    // Starts from the record already in the tag because readImageFiltering fills other values of
    // the same record. With a fresh record, whichever of the two sections came second would wipe
    // out what the first had read.
    CTagImageFiltering filtering = m_pTagInfo->getImageFiltering();
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == CTagInfo::ELE_BRIGHTNESS)
            filtering.setRealAsRead(CTagInfo::ELE_BRIGHTNESS, finiteText(m_xmlReader.readElementText()));
        else if (name == CTagInfo::ELE_CONTRAST)
            filtering.setRealAsRead(CTagInfo::ELE_CONTRAST, finiteText(m_xmlReader.readElementText()));
        else
            m_xmlReader.skipCurrentElement(); // an unknown child is passed over whole
    }
    m_pTagInfo->setImageFiltering(filtering);
}

// Adds the switches to the filtering record that readWindowing shares, so it too begins with the
// current one. Here an unknown child is an error, whereas readWindowing passes over it.
void CTagReader::readImageFiltering()
{
    LOGSINK_ASSERT(m_xmlReader.isStartElement() && m_xmlReader.name() == CTagInfo::ELE_IMAGEFILTERING);
    CTagImageFiltering filtering = m_pTagInfo->getImageFiltering();
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        // The stream reader's readElementText stops on the child's end tag, so no
        // skipCurrentElement is needed; a nested element inside the switch raises an error.
        if (name == CTagInfo::ELE_SHARPEN)
            filtering.setSharpen(toBoolean(m_xmlReader.readElementText()));
        else if (name == CTagInfo::ELE_MAXSHARPEN)
            filtering.setMaxSharpen(toBoolean(m_xmlReader.readElementText()));
        else if (name == CTagInfo::ELE_INVERSE)
            filtering.setInverse(toBoolean(m_xmlReader.readElementText()));
        else if (name == CTagInfo::ELE_FILMEFFECT)
            filtering.setFilmEffect(toBoolean(m_xmlReader.readElementText()));
        else
            m_xmlReader.raiseError(QStringLiteral("Invalid Kalvora Tag file filtering"));
    }
    m_pTagInfo->setImageFiltering(filtering);
}

// Layouts and tabs are named groups of transforms and are read alike, except that a layout also
// carries the size of its last view.
void CTagReader::readTransformations()
{
    LOGSINK_ASSERT(m_xmlReader.isStartElement() && m_xmlReader.name() == CTagInfo::ELE_TRANSFORMATIONS);
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == CTagInfo::ELE_LAYOUT) {
            CTagLayout layout;
            layout.setName(textAttribute(CTagInfo::ATTR_NAME));
            layout.setLastViewSize(textAttribute(CTagInfo::ATTR_LASTVIEWSIZE));
            while (m_xmlReader.readNextStartElement()) {
                if (m_xmlReader.name() == CTagInfo::ELE_TRANSFORM) {
                    layout.addTransform(readTransform());
                    m_xmlReader.skipCurrentElement();
                } else {
                    m_xmlReader.raiseError(QStringLiteral("Invalid Kalvora Tag file transform"));
                }
            }
            // Appended without looking at the name, so two layouts of one name are both kept;
            // CTagInfo::getItemByName then finds the first.
            m_pTagInfo->addLayoutTransform(layout);
        } else if (name == CTagInfo::ELE_TAB) {
            CTagTab tab;
            tab.setName(textAttribute(CTagInfo::ATTR_NAME));
            while (m_xmlReader.readNextStartElement()) {
                if (m_xmlReader.name() == CTagInfo::ELE_TRANSFORM) {
                    tab.addTransform(readTransform());
                    m_xmlReader.skipCurrentElement();
                } else {
                    m_xmlReader.raiseError(QStringLiteral("Invalid Kalvora Tag file transform"));
                }
            }
            // Runs even when the inner loop ended on an error, so an incomplete tab can be in the
            // tag when read() returns false.
            m_pTagInfo->addTabTransform(tab);
        } else {
            m_xmlReader.raiseError(QStringLiteral("Invalid Kalvora Tag file transformations"));
        }
    }
}

// Returns an element's own text, from its start tag to the reader's position. Call it once the
// reader is on the element's end tag, with the offset noted right after the start tag. In <a><b
// x="1">t</b> the tag of b ends at offset 12; the search backwards from 11 finds its '<' at 3, and
// with the reader at 17 the 14 characters <b x="1">t</b> are returned.
QString CTagReader::readElementText(qint64 tagEnd) const
{
    // The start tag's '<' is the last before its end: an attribute holds none.
    const int start = m_documentText.lastIndexOf(QLatin1Char('<'), int(tagEnd) - 1);
    const QString text = start < 0 ? QString() : m_documentText.mid(start, int(m_xmlReader.characterOffset()) - start);
    // Should the offsets not fit the decoded text, the cut would begin elsewhere. The test against
    // the name of the end tag then gives an empty text, and settleId falls back to the written
    // form.
    return text.startsWith(QLatin1Char('<') + m_xmlReader.name()) ? text : QString();
}

namespace {

// One read without an Id has the identity its content gives, as the file
// holds it (as this program writes it where the text cannot be told).
void settleId(CTagLineStyle& item, const QString& asRead, const QString& element, const std::function<QString()>& written)
{
    // An identity from the file is never replaced.
    if (!item.getId().isEmpty())
        return;
    // The text is parsed again on its own, and its element name must match exactly before it
    // counts. `written` is a function so that the item is only put into written form when this
    // fails; it refers to the item, which must be completely read by then.
    const SXmlElement read = asRead.isEmpty() ? SXmlElement() : xmlElementOf(asRead.toUtf8());
    item.setId(read.name == element ? annotationContentId(read) : written());
}

} // namespace

// Adds each annotation straight to the tag's own record through the pointer. Each item goes
// through the same steps: read it up to its end tag, settle its identity, then append. The
// identity has to come before the append, because the list receives the item as it is at that
// moment.
void CTagReader::readAnnotations()
{
    LOGSINK_ASSERT(m_xmlReader.isStartElement() && m_xmlReader.name() == CTagInfo::ELE_ANNOTATIONS);
    CTagAnnotations* annotations = m_pTagInfo->getAnnotations();
    // Annotations read without a patient box are written back without one.
    annotations->clearPatientInfo();
    while (m_xmlReader.readNextStartElement()) {
        // A real copy, not a QStringRef as in the other loops: the name is still needed after the
        // item's children were read, when the reader's own name has moved on to other elements.
        const QString name = m_xmlReader.name().toString();
        // Has to be noted before any child is read, as the offset moves on with the reader and
        // readElementText needs the end of this very start tag.
        const qint64 tagEnd = m_xmlReader.characterOffset();
        if (name == CTagInfo::ELE_LENGTH) {
            CTagLength item;
            readAnnoLineBase(item);
            settleId(item, readElementText(tagEnd), name, [&] { return CTagWriter::contentId(name, item); });
            annotations->addLength(item);
        } else if (name == CTagInfo::ELE_MULTILENGTH) {
            CTagMultiLength item;
            readAnnoLineBase(item);
            settleId(item, readElementText(tagEnd), name, [&] { return CTagWriter::contentId(name, item); });
            annotations->addMultiLength(item);
        } else if (name == CTagInfo::ELE_ANGLE) {
            CTagAngle item;
            readAnnoLineBase(item);
            settleId(item, readElementText(tagEnd), name, [&] { return CTagWriter::contentId(name, item); });
            annotations->addAngle(item);
        } else if (name == CTagInfo::ELE_MEMO) {
            CTagMemo item;
            readAnnoLineBase(item);
            settleId(item, readElementText(tagEnd), name, [&] { return CTagWriter::contentId(name, item); });
            annotations->addMemo(item);
        } else if (name == CTagInfo::ELE_FREEDRAW) {
            CTagFreeDraw item;
            readAnnoLineBase(item);
            settleId(item, readElementText(tagEnd), name, [&] { return CTagWriter::contentId(name, item); });
            annotations->addFreeDraw(item);
        } else if (name == CTagInfo::ELE_LINES) {
            CTagLines item;
            readAnnoLineBase(item);
            settleId(item, readElementText(tagEnd), name, [&] { return CTagWriter::contentId(name, item); });
            annotations->addLines(item);
        } else if (name == CTagInfo::ELE_ELLIPSE) {
            CTagEllipse ellipse = readAnnoEllipse();
            settleId(ellipse, readElementText(tagEnd), name, [&] { return CTagWriter::contentId(ellipse); });
            annotations->addEllipse(ellipse);
        } else if (name == CTagInfo::ELE_RECTANGLE) {
            CTagRectangle rectangle;
            rectangle.setId(textAttribute(CTagInfo::ATTR_ID));
            readLineStyle(rectangle);
            readRect(rectangle);
            // A rectangle has attributes only, so nothing has moved the reader yet. The skip takes
            // it to the end tag, without which readElementText would return just the start tag.
            m_xmlReader.skipCurrentElement();
            settleId(rectangle, readElementText(tagEnd), name, [&] { return CTagWriter::contentId(rectangle); });
            annotations->addRectangle(rectangle);
        } else if (name == CTagInfo::ELE_PATIENTINFO) {
            annotations->setPatientInfo(readTagText());
        } else {
            m_xmlReader.raiseError(QStringLiteral("Invalid Kalvora Tag file annotations"));
        }
    }
}

// Reads what the line-like annotations have in common and ends on the item's end tag. The identity
// is taken as found and may stay empty: readAnnotations settles it afterwards, while
// readModeAnalysis leaves the lengths of a measurement as they are.
void CTagReader::readAnnoLineBase(CTagLineItem& item)
{
    item.setId(textAttribute(CTagInfo::ATTR_ID));
    readLineStyle(item);
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == CTagInfo::ELE_POINTS)
            item.setPoints(toList(m_xmlReader.readElementText()));
        else if (name == CTagInfo::ELE_TEXT)
            item.addText(readTagText());
        else
            m_xmlReader.raiseError(QStringLiteral("Invalid Kalvora Tag file anno line base type"));
    }
}

// Takes points and radius as lists of texts. Unlike readAnnoLineBase it accepts no text child, so
// a text inside an ellipse makes the document invalid.
CTagEllipse CTagReader::readAnnoEllipse()
{
    CTagEllipse ellipse;
    ellipse.setId(textAttribute(CTagInfo::ATTR_ID));
    readLineStyle(ellipse);
    while (m_xmlReader.readNextStartElement()) {
        const QStringRef name = m_xmlReader.name();
        if (name == CTagInfo::ELE_POINTS)
            ellipse.setPoints(toList(m_xmlReader.readElementText()));
        else if (name == CTagInfo::ELE_RADIUS)
            ellipse.setRadius(toList(m_xmlReader.readElementText()));
        else
            m_xmlReader.raiseError(QStringLiteral("Invalid Kalvora Tag file anno ellipse"));
    }
    return ellipse;
}

// Serves annotations and text boxes alike. Absent attributes raise no error: the line style
// becomes 0 and the stroke an empty text.
void CTagReader::readLineStyle(CTagLineStyle& item)
{
    item.setLineStyle(intAttribute(CTagInfo::ATTR_LINESTYLE));
    item.setStroke(textAttribute(CTagInfo::ATTR_STROKE));
    readReal(item, CTagInfo::ATTR_STROKEOPACITY);
    readReal(item, CTagInfo::ATTR_STROKETHICKNESS);
}

// The reader stays on the start tag, so further attributes can be read after this call, as
// readTagText does.
void CTagReader::readRect(CTagBox& item)
{
    readReal(item, CTagInfo::ATTR_TOP);
    readReal(item, CTagInfo::ATTR_LEFT);
    readReal(item, CTagInfo::ATTR_WIDTH);
    readReal(item, CTagInfo::ATTR_HEIGHT);
}

// Used for the text of an annotation and for the patient box, which have the same form.
CTagText CTagReader::readTagText()
{
    LOGSINK_ASSERT(m_xmlReader.isStartElement()
                   && (m_xmlReader.name() == CTagInfo::ELE_TEXT || m_xmlReader.name() == CTagInfo::ELE_PATIENTINFO));
    CTagText text;
    readLineStyle(text);
    readRect(text);
    text.setFontSize(textAttribute(CTagInfo::ATTR_FONTSIZE));
    text.setFill(textAttribute(CTagInfo::ATTR_FILL));
    readReal(text, CTagInfo::ATTR_FILLOPACITY);
    // Must stay last: it moves the reader to the end tag, after which the attributes read above
    // are no longer available. Callers therefore need no skip.
    text.setText(m_xmlReader.readElementText());
    return text;
}

// A measurement carries its value as an attribute and the lines it was taken from as child
// lengths; an unknown element on either level ends the reading.
void CTagReader::readModeAnalysis()
{
    LOGSINK_ASSERT(m_xmlReader.isStartElement() && m_xmlReader.name() == CTagInfo::ELE_MODELANALYSIS);
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() != CTagInfo::ELE_MEASUREMENT) {
            m_xmlReader.raiseError(QStringLiteral("Invalid Kalvora Tag file ModeAnalysis"));
            continue;
        }
        CTagMeasurement measurement;
        measurement.setName(textAttribute(CTagInfo::ATTR_NAME));
        measurement.setPosition(textAttribute(CTagInfo::ATTR_POSITION));
        readReal(measurement, CTagInfo::ATTR_VALUE);
        while (m_xmlReader.readNextStartElement()) {
            if (m_xmlReader.name() == CTagInfo::ELE_LENGTH) {
                CTagLength length;
                readAnnoLineBase(length);
                measurement.addLength(length);
            } else {
                m_xmlReader.raiseError(QStringLiteral("Invalid Kalvora Tag file ModeAnalysis tag length"));
            }
        }
        m_pTagInfo->addMeasurement(measurement);
    }
}

// Ends on the landmark's end tag, so callers append the result and go on without a skip of their
// own. Used for the landmark lists and for the realigned landmarks of the simulation.
CTagLandmark CTagReader::readLandmark()
{
    CTagLandmark landmark;
    landmark.setName(textAttribute(CTagInfo::ATTR_NAME));
    landmark.setType(textAttribute(CTagInfo::ATTR_TYPE));
    readReal(landmark, CTagInfo::ATTR_X);
    readReal(landmark, CTagInfo::ATTR_Y);
    landmark.setSpline(boolAttribute(CTagInfo::ATTR_SPLINE));
    // A landmark without a path gets a list holding one empty string, not an empty list.
    landmark.setPath(listAttribute(CTagInfo::ATTR_PATH));
    m_xmlReader.skipCurrentElement();
    return landmark;
}

// Each section becomes a list of its own in the tag, with its own origin flag; a second section is
// added beside the first, not merged into it.
void CTagReader::readLandmarksList()
{
    LOGSINK_ASSERT(m_xmlReader.isStartElement() && m_xmlReader.name() == CTagInfo::ELE_LANDMARKS);
    CTagLandmarkList list;
    list.setFromNIMBREL(boolAttribute(CTagInfo::ATTR_FROMNIMBREL));
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() == CTagInfo::ELE_LANDMARK)
            list.addLandmark(readLandmark());
        else
            m_xmlReader.raiseError(QStringLiteral("Invalid Kalvora Tag file LandmarksList"));
    }
    m_pTagInfo->addLandmarks(list);
}

// Begins with an empty simulation, so of two simulation sections in a document only the later one
// remains.
void CTagReader::readSimulation()
{
    LOGSINK_ASSERT(m_xmlReader.isStartElement() && m_xmlReader.name() == CTagInfo::ELE_SIMULATION);
    m_pTagInfo->setSimulation(CTagSimulation());
    // The index holds positions in the simulation's lists and has to be emptied together with
    // them; an old entry would send a replacement to a position that no longer exists.
    m_historyListIndex.clear();
    // Makes hasSimulationPart true even if the section turns out empty, so saving does not drop it
    // from the file.
    m_pTagInfo->setSimulationRead(true);
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() != CTagInfo::ELE_VTOSTO) {
            m_xmlReader.raiseError(QStringLiteral("Invalid Kalvora Patient Tag file Simulation"));
            continue;
        }
        while (m_xmlReader.readNextStartElement()) {
            const QStringRef name = m_xmlReader.name();
            if (name == CTagInfo::ELE_REALIGNEDLANDMARKS)
                readSimuRealignedLandmarks();
            else if (name == CTagInfo::ELE_WARPINGHISTORYLIST)
                readSimuHistoryList();
            else
                m_xmlReader.raiseError(QStringLiteral("Invalid Kalvora Tag file Simulation element"));
        }
    }
}

// Gathers the landmarks first and hands them over in one call, unlike the warping lists, which are
// added one at a time.
void CTagReader::readSimuRealignedLandmarks()
{
    LOGSINK_ASSERT(m_xmlReader.isStartElement() && m_xmlReader.name() == CTagInfo::ELE_REALIGNEDLANDMARKS);
    QVector<CTagLandmark> landmarks;
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() == CTagInfo::ELE_LANDMARK)
            landmarks.append(readLandmark());
        else
            m_xmlReader.raiseError(QStringLiteral("Invalid Kalvora Tag file Simulation Realigned LandMarks"));
    }
    m_pTagInfo->getSimulation()->setRealignedLandmarks(landmarks);
}

// A list holds histories, each tied to a control point and holding its transforms in document
// order.
void CTagReader::readSimuHistoryList()
{
    LOGSINK_ASSERT(m_xmlReader.isStartElement() && m_xmlReader.name() == CTagInfo::ELE_WARPINGHISTORYLIST);
    CTagWarpingHistoryList list;
    list.setName(textAttribute(CTagInfo::ATTR_NAME));
    list.setCreated(textAttribute(CTagInfo::ATTR_CREATED));
    while (m_xmlReader.readNextStartElement()) {
        if (m_xmlReader.name() != CTagInfo::ELE_WARPINGHISTORY) {
            m_xmlReader.raiseError(QStringLiteral("Invalid Kalvora Tag file Simulation Warping history"));
            continue;
        }
        CTagWarpingHistory history;
        history.setControlPoint(textAttribute(CTagInfo::ATTR_CONTROLPOINT));
        while (m_xmlReader.readNextStartElement()) {
            if (m_xmlReader.name() == CTagInfo::ELE_TRANSFORM) {
                history.addTransform(readTransform());
                m_xmlReader.skipCurrentElement();
            } else {
                m_xmlReader.raiseError(QStringLiteral("Invalid Kalvora Tag file Simulation History Transform"));
            }
        }
        list.addWarpingHistory(history);
    }

    // A list of a name already held replaces the first such list in place;
    // names are looked up in the index, so reading stays linear in the lists.
    CTagSimulation* simulation = m_pTagInfo->getSimulation();
    // Lists without a name share the empty name as their key, so they also replace one another.
    const QString name = list.getName();
    const auto found = m_historyListIndex.constFind(name);
    if (found == m_historyListIndex.constEnd()) {
        // The size before the append is the position the new list will get. For lists named A, B,
        // A the index becomes A at 0 and B at 1; the third list replaces position 0, leaving two
        // lists with the newer A still ahead of B.
        m_historyListIndex.insert(name, simulation->getWarpingHistoryLists().size());
        simulation->addWarpingHistoryList(list);
    } else {
        simulation->replaceWarpingHistoryList(found.value(), list);
    }
}

} // namespace kalvora
