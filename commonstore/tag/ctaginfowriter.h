#pragma once
// Writes one tag information as an image tag file to an open device, indented
// by one tab per level. Reports failure when the device or the stream writer
// failed, so a caller never takes a broken file for a saved one.

#include "commonstore_global.h"

#include <QString>
#include <QVector>
#include <QXmlStreamWriter>

#include <functional>

class QIODevice;

namespace kalvora {

class CTagInfo;
class CTagItem;
class CTagEllipse;
class CTagLineItem;
class CTagLineStyle;
class CTagRectangle;
class CTagText;
class CTagTransform;
class CTagLandmark;

class COMMONSTORE_EXPORT CTagWriter
{
public:
    explicit CTagWriter(CTagInfo* pTagInfo);
    CTagWriter(const CTagWriter&) = delete;
    CTagWriter& operator=(const CTagWriter&) = delete;

    // True when the whole document reached the device.
    bool write(QIODevice* pDevice);

    // Text form of a real: the shortest general-format text that reads back as the same value.
    static QString realToText(float value);
    // The real at `key` of `item`, now `value`: the text it was read with while it
    // still reads as `value`, else the shortest text.
    static QString realText(const CTagItem& item, const QString& key, float value);
    // The identity an annotation's content gives (annotationContentId of the
    // element this writer writes for it); `element` names a line item's kind.
    static QString contentId(const QString& element, const CTagLineItem& item);
    static QString contentId(const CTagEllipse& ellipse);
    static QString contentId(const CTagRectangle& rectangle);

private:
    void writeImageEdit();
    void writeWindowing();
    void writeImageFiltering();
    void writeTransformations();
    void writeAnnotations();
    // An element's attributes and children, between its tags.
    using FBody = std::function<void(CTagWriter& writer)>;
    static QString contentIdOf(const QString& element, const FBody& body);
    void writeAnnotation(const QString& element, const CTagLineStyle& item, const FBody& body);
    void writeAnnoLineBase(const CTagLineItem& item);
    void writeEllipseBody(const CTagEllipse& ellipse);
    void writeRectangleBody(const CTagRectangle& rectangle);
    void writeModelAnalysis();
    void writeLandmarksList();
    void writeSimulation();
    void writeTransforms(const QVector<CTagTransform>& transforms);

    void writeLineStyle(const CTagLineStyle& item);
    void writeTextBox(const QString& element, const CTagText& text);
    void writeLandmark(const CTagLandmark& landmark);
    void writeReal(const CTagItem& item, const QString& name, float value);
    void writeBool(const QString& name, bool value);

    CTagInfo* m_pTagInfo = nullptr;
    QXmlStreamWriter m_xmlWriter;
};

} // namespace kalvora
