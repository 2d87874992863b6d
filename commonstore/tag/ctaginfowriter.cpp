#include "ctaginfowriter.h"

#include "logsink.h"
#include "realtext.h"
#include "merge/xmlmerge.h"
#include "tag/ctaginfo.h"
#include "tag/annotationid.h"

#include <QBuffer>
#include <QIODevice>

namespace kalvora {

namespace {

QString boolToText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
QString listToText(const QStringList& list) { return list.join(QLatin1Char(' ')); }

} // namespace

CTagWriter::CTagWriter(CTagInfo* pTagInfo) : m_pTagInfo(pTagInfo) {}

QString CTagWriter::realToText(float value) { return shortestRealText(value); }

QString CTagWriter::realText(const CTagItem& item, const QString& key, float value)
{
    const QString read = item.textAsRead(key);
    if (!read.isNull() && CTagItem::realFromText(read) == value)
        return read;
    return realToText(value);
}

bool CTagWriter::write(QIODevice* pDevice)
{
    LOGSINK_ASSERT(pDevice);
    LOGSINK_ASSERT(m_pTagInfo);
    if (!pDevice || !m_pTagInfo)
        return false;
    m_xmlWriter.setAutoFormatting(true);
    m_xmlWriter.setAutoFormattingIndent(-1); // one tab per level
    m_xmlWriter.setDevice(pDevice);
    // A document read without a declaration has no version; "1.0" keeps it readable.
    const QString xmlVersion = m_pTagInfo->getXmlVersion();
    m_xmlWriter.writeStartDocument(xmlVersion.isEmpty() ? QStringLiteral("1.0") : xmlVersion);
    m_xmlWriter.writeStartElement(CTagInfo::ELE_KALVORATAG);
    m_xmlWriter.writeAttribute(CTagInfo::ATTR_NAME, m_pTagInfo->getName());
    m_xmlWriter.writeAttribute(CTagInfo::ATTR_VERSION, m_pTagInfo->getVersion());
    m_xmlWriter.writeAttribute(CTagInfo::ATTR_LOCALE, m_pTagInfo->getLocale());
    writeImageEdit();
    writeWindowing();
    writeImageFiltering();
    writeTransformations();
    writeAnnotations();
    writeModelAnalysis();
    writeLandmarksList();
    writeSimulation();
    // The document is not closed further: no line end follows the root.
    m_xmlWriter.writeEndElement();
    return !m_xmlWriter.hasError();
}

void CTagWriter::writeReal(const CTagItem& item, const QString& name, float value)
{
    m_xmlWriter.writeAttribute(name, realText(item, name, value));
}

void CTagWriter::writeBool(const QString& name, bool value) { m_xmlWriter.writeAttribute(name, boolToText(value)); }

void CTagWriter::writeImageEdit()
{
    const CTagImageInitial initial = m_pTagInfo->getImageInitial();
    m_xmlWriter.writeStartElement(CTagInfo::ELE_IMAGEEDIT);
    m_xmlWriter.writeStartElement(CTagInfo::ELE_INITIAL);
    writeTransforms(initial.getTransforms());
    m_xmlWriter.writeStartElement(CTagInfo::ELE_FLIP);
    writeBool(CTagInfo::ATTR_HORIZONTAL, initial.getHorizontal());
    writeBool(CTagInfo::ATTR_VERTICAL, initial.getVertical());
    m_xmlWriter.writeEndElement();
    m_xmlWriter.writeStartElement(CTagInfo::ELE_CROP);
    writeReal(initial, CTagInfo::ATTR_X, initial.getX());
    writeReal(initial, CTagInfo::ATTR_Y, initial.getY());
    writeReal(initial, CTagInfo::ATTR_WIDTH, initial.getWidth());
    writeReal(initial, CTagInfo::ATTR_HEIGHT, initial.getHeight());
    writeReal(initial, CTagInfo::ATTR_CROPANGLE, initial.getCropAngle());
    m_xmlWriter.writeEndElement();
    m_xmlWriter.writeEndElement();
    m_xmlWriter.writeEndElement();
}

void CTagWriter::writeTransforms(const QVector<CTagTransform>& transforms)
{
    for (const CTagTransform& transform : transforms) {
        m_xmlWriter.writeStartElement(CTagInfo::ELE_TRANSFORM);
        m_xmlWriter.writeAttribute(CTagInfo::ATTR_TYPE, transform.getType());
        writeReal(transform, CTagInfo::ATTR_X, transform.getX());
        writeReal(transform, CTagInfo::ATTR_Y, transform.getY());
        writeReal(transform, CTagInfo::ATTR_ANGLE, transform.getAngle());
        writeReal(transform, CTagInfo::ATTR_XSCALE, transform.getXScale());
        writeReal(transform, CTagInfo::ATTR_YSCALE, transform.getYScale());
        m_xmlWriter.writeEndElement();
    }
}

void CTagWriter::writeWindowing()
{
    const CTagImageFiltering filtering = m_pTagInfo->getImageFiltering();
    m_xmlWriter.writeStartElement(CTagInfo::ELE_WINDOWING);
    m_xmlWriter.writeTextElement(CTagInfo::ELE_BRIGHTNESS,
                                 realText(filtering, CTagInfo::ELE_BRIGHTNESS, filtering.getBrightness()));
    m_xmlWriter.writeTextElement(CTagInfo::ELE_CONTRAST,
                                 realText(filtering, CTagInfo::ELE_CONTRAST, filtering.getContrast()));
    m_xmlWriter.writeEndElement();
}

void CTagWriter::writeImageFiltering()
{
    const CTagImageFiltering filtering = m_pTagInfo->getImageFiltering();
    m_xmlWriter.writeStartElement(CTagInfo::ELE_IMAGEFILTERING);
    m_xmlWriter.writeTextElement(CTagInfo::ELE_SHARPEN, boolToText(filtering.getSharpen()));
    m_xmlWriter.writeTextElement(CTagInfo::ELE_MAXSHARPEN, boolToText(filtering.getMaxSharpen()));
    m_xmlWriter.writeTextElement(CTagInfo::ELE_INVERSE, boolToText(filtering.getInverse()));
    m_xmlWriter.writeTextElement(CTagInfo::ELE_FILMEFFECT, boolToText(filtering.getFilmEffect()));
    m_xmlWriter.writeEndElement();
}

void CTagWriter::writeTransformations()
{
    m_xmlWriter.writeStartElement(CTagInfo::ELE_TRANSFORMATIONS);
    const QVector<CTagLayout> layouts = m_pTagInfo->getLayoutTransforms();
    for (const CTagLayout& layout : layouts) {
        m_xmlWriter.writeStartElement(CTagInfo::ELE_LAYOUT);
        m_xmlWriter.writeAttribute(CTagInfo::ATTR_NAME, layout.getName());
        m_xmlWriter.writeAttribute(CTagInfo::ATTR_LASTVIEWSIZE, layout.getLastViewSize());
        writeTransforms(layout.getTransforms());
        m_xmlWriter.writeEndElement();
    }
    const QVector<CTagTab> tabs = m_pTagInfo->getTabTransforms();
    for (const CTagTab& tab : tabs) {
        m_xmlWriter.writeStartElement(CTagInfo::ELE_TAB);
        m_xmlWriter.writeAttribute(CTagInfo::ATTR_NAME, tab.getName());
        writeTransforms(tab.getTransforms());
        m_xmlWriter.writeEndElement();
    }
    m_xmlWriter.writeEndElement();
}

void CTagWriter::writeLineStyle(const CTagLineStyle& item)
{
    m_xmlWriter.writeAttribute(CTagInfo::ATTR_LINESTYLE, QString::number(item.getLineStyle()));
    m_xmlWriter.writeAttribute(CTagInfo::ATTR_STROKE, item.getStroke());
    writeReal(item, CTagInfo::ATTR_STROKEOPACITY, item.getStrokeOpacity());
    writeReal(item, CTagInfo::ATTR_STROKETHICKNESS, item.getStrokeThickness());
}

void CTagWriter::writeTextBox(const QString& element, const CTagText& text)
{
    m_xmlWriter.writeStartElement(element);
    writeReal(text, CTagInfo::ATTR_LEFT, text.getLeft());
    writeReal(text, CTagInfo::ATTR_TOP, text.getTop());
    writeReal(text, CTagInfo::ATTR_WIDTH, text.getWidth());
    writeReal(text, CTagInfo::ATTR_HEIGHT, text.getHeight());
    m_xmlWriter.writeAttribute(CTagInfo::ATTR_FONTSIZE, text.getFontSize());
    m_xmlWriter.writeAttribute(CTagInfo::ATTR_FILL, text.getFill());
    writeReal(text, CTagInfo::ATTR_FILLOPACITY, text.getFillOpacity());
    writeLineStyle(text);
    m_xmlWriter.writeCharacters(text.getText());
    m_xmlWriter.writeEndElement();
}

void CTagWriter::writeAnnoLineBase(const CTagLineItem& item)
{
    writeLineStyle(item);
    const QStringList points = item.getPoints();
    if (!points.isEmpty())
        m_xmlWriter.writeTextElement(CTagInfo::ELE_POINTS, listToText(points));
    const QVector<CTagText> texts = item.getTexts();
    for (const CTagText& text : texts)
        writeTextBox(CTagInfo::ELE_TEXT, text);
}

void CTagWriter::writeEllipseBody(const CTagEllipse& ellipse)
{
    writeLineStyle(ellipse);
    m_xmlWriter.writeTextElement(CTagInfo::ELE_POINTS, listToText(ellipse.getPoints()));
    m_xmlWriter.writeTextElement(CTagInfo::ELE_RADIUS, listToText(ellipse.getRadius()));
}

void CTagWriter::writeRectangleBody(const CTagRectangle& rectangle)
{
    writeReal(rectangle, CTagInfo::ATTR_LEFT, rectangle.getLeft());
    writeReal(rectangle, CTagInfo::ATTR_TOP, rectangle.getTop());
    writeReal(rectangle, CTagInfo::ATTR_WIDTH, rectangle.getWidth());
    writeReal(rectangle, CTagInfo::ATTR_HEIGHT, rectangle.getHeight());
    writeLineStyle(rectangle);
}

QString CTagWriter::contentIdOf(const QString& element, const FBody& body)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CTagWriter probe(nullptr);
    probe.m_xmlWriter.setDevice(&buffer);
    probe.m_xmlWriter.writeStartElement(element);
    body(probe);
    probe.m_xmlWriter.writeEndElement();
    return annotationContentId(xmlElementOf(buffer.data()));
}

void CTagWriter::writeAnnotation(const QString& element, const CTagLineStyle& item, const FBody& body)
{
    m_xmlWriter.writeStartElement(element);
    // The identity its content gives goes without saying: an annotation read
    // without an Id and not changed is written as it was read.
    const QString id = item.getId();
    if (!id.isEmpty() && id != contentIdOf(element, body))
        m_xmlWriter.writeAttribute(CTagInfo::ATTR_ID, id);
    body(*this);
    m_xmlWriter.writeEndElement();
}

QString CTagWriter::contentId(const QString& element, const CTagLineItem& item)
{
    return contentIdOf(element, [&item](CTagWriter& writer) { writer.writeAnnoLineBase(item); });
}

QString CTagWriter::contentId(const CTagEllipse& ellipse)
{
    return contentIdOf(CTagInfo::ELE_ELLIPSE, [&ellipse](CTagWriter& writer) { writer.writeEllipseBody(ellipse); });
}

QString CTagWriter::contentId(const CTagRectangle& rectangle)
{
    return contentIdOf(CTagInfo::ELE_RECTANGLE,
                       [&rectangle](CTagWriter& writer) { writer.writeRectangleBody(rectangle); });
}

void CTagWriter::writeAnnotations()
{
    const CTagAnnotations* annotations = m_pTagInfo->getAnnotations();
    m_xmlWriter.writeStartElement(CTagInfo::ELE_ANNOTATIONS);
    auto writeKind = [this](const QString& element, const auto& items) {
        for (const CTagLineItem& item : items)
            writeAnnotation(element, item, [&item](CTagWriter& writer) { writer.writeAnnoLineBase(item); });
    };
    writeKind(CTagInfo::ELE_LENGTH, annotations->getLengths());
    writeKind(CTagInfo::ELE_MULTILENGTH, annotations->getMultiLengths());
    writeKind(CTagInfo::ELE_ANGLE, annotations->getAngles());
    writeKind(CTagInfo::ELE_MEMO, annotations->getMemos());
    writeKind(CTagInfo::ELE_FREEDRAW, annotations->getFreeDraws());
    writeKind(CTagInfo::ELE_LINES, annotations->getLines());
    for (const CTagEllipse& ellipse : annotations->getEllipses())
        writeAnnotation(CTagInfo::ELE_ELLIPSE, ellipse,
                        [&ellipse](CTagWriter& writer) { writer.writeEllipseBody(ellipse); });
    for (const CTagRectangle& rectangle : annotations->getRectangles())
        writeAnnotation(CTagInfo::ELE_RECTANGLE, rectangle,
                        [&rectangle](CTagWriter& writer) { writer.writeRectangleBody(rectangle); });
    if (annotations->hasPatientInfo())
        writeTextBox(CTagInfo::ELE_PATIENTINFO, annotations->getPatientInfo());
    m_xmlWriter.writeEndElement();
}

void CTagWriter::writeModelAnalysis()
{
    m_xmlWriter.writeStartElement(CTagInfo::ELE_MODELANALYSIS);
    const QVector<CTagMeasurement> measurements = m_pTagInfo->getMeasurements();
    for (const CTagMeasurement& measurement : measurements) {
        m_xmlWriter.writeStartElement(CTagInfo::ELE_MEASUREMENT);
        m_xmlWriter.writeAttribute(CTagInfo::ATTR_NAME, measurement.getName());
        m_xmlWriter.writeAttribute(CTagInfo::ATTR_POSITION, measurement.getPosition());
        writeReal(measurement, CTagInfo::ATTR_VALUE, measurement.getValue());
        const QVector<CTagLength> lengths = measurement.getLengths();
        for (const CTagLength& length : lengths) {
            m_xmlWriter.writeStartElement(CTagInfo::ELE_LENGTH);
            writeAnnoLineBase(length);
            m_xmlWriter.writeEndElement();
        }
        m_xmlWriter.writeEndElement();
    }
    m_xmlWriter.writeEndElement();
}

void CTagWriter::writeLandmark(const CTagLandmark& landmark)
{
    m_xmlWriter.writeStartElement(CTagInfo::ELE_LANDMARK);
    m_xmlWriter.writeAttribute(CTagInfo::ATTR_NAME, landmark.getName());
    m_xmlWriter.writeAttribute(CTagInfo::ATTR_TYPE, landmark.getType());
    writeReal(landmark, CTagInfo::ATTR_X, landmark.getX());
    writeReal(landmark, CTagInfo::ATTR_Y, landmark.getY());
    const QStringList path = landmark.getPath();
    m_xmlWriter.writeAttribute(CTagInfo::ATTR_PATH, path.isEmpty() ? QString() : listToText(path));
    writeBool(CTagInfo::ATTR_SPLINE, landmark.getSpline());
    m_xmlWriter.writeEndElement();
}

void CTagWriter::writeLandmarksList()
{
    const QVector<CTagLandmarkList> lists = m_pTagInfo->getLandmarksList();
    for (const CTagLandmarkList& list : lists) {
        m_xmlWriter.writeStartElement(CTagInfo::ELE_LANDMARKS);
        writeBool(CTagInfo::ATTR_FROMNIMBREL, list.getFromNIMBREL());
        const QVector<CTagLandmark> landmarks = list.getLandmarks();
        for (const CTagLandmark& landmark : landmarks)
            writeLandmark(landmark);
        m_xmlWriter.writeEndElement();
    }
}

void CTagWriter::writeSimulation()
{
    if (!m_pTagInfo->hasSimulationPart())
        return;
    const CTagSimulation* simulation = m_pTagInfo->getSimulation();
    m_xmlWriter.writeStartElement(CTagInfo::ELE_SIMULATION);
    m_xmlWriter.writeStartElement(CTagInfo::ELE_VTOSTO);
    m_xmlWriter.writeStartElement(CTagInfo::ELE_REALIGNEDLANDMARKS);
    const QVector<CTagLandmark> realigned = simulation->getRealignedLandmarks();
    for (const CTagLandmark& landmark : realigned)
        writeLandmark(landmark);
    m_xmlWriter.writeEndElement();
    const QVector<CTagWarpingHistoryList> lists = simulation->getWarpingHistoryLists();
    for (const CTagWarpingHistoryList& list : lists) {
        m_xmlWriter.writeStartElement(CTagInfo::ELE_WARPINGHISTORYLIST);
        m_xmlWriter.writeAttribute(CTagInfo::ATTR_NAME, list.getName());
        m_xmlWriter.writeAttribute(CTagInfo::ATTR_CREATED, list.getCreated());
        const QVector<CTagWarpingHistory> histories = list.getWarpingHistories();
        for (const CTagWarpingHistory& history : histories) {
            m_xmlWriter.writeStartElement(CTagInfo::ELE_WARPINGHISTORY);
            m_xmlWriter.writeAttribute(CTagInfo::ATTR_CONTROLPOINT, history.getControlPoint());
            writeTransforms(history.getTransforms());
            m_xmlWriter.writeEndElement();
        }
        m_xmlWriter.writeEndElement();
    }
    m_xmlWriter.writeEndElement();
    m_xmlWriter.writeEndElement();
}

} // namespace kalvora
