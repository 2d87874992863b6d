#pragma once
// Records of an image's tag information. Each record keeps all its values in
// one property map; the facets of an annotation item inherit the map's holder
// virtually, so an item made of several facets still has exactly one map.
// Absent keys read as their defaults.

#include "commonstore_global.h"
#include "ctaginfokeys.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

namespace kalvora {

class COMMONSTORE_EXPORT CTagItem
{
public:
    // Copy only: a moving assignment would reach the shared virtual base once
    // per facet and empty the map on the second pass.
    CTagItem() = default;
    CTagItem(const CTagItem&) = default;
    CTagItem& operator=(const CTagItem&) = default;
    ~CTagItem() = default;

    // The whole property map (implicitly shared).
    QVariantMap properties() const { return m_properties; }
    bool hasProperty(const QString& key) const { return m_properties.contains(key); }

    // A real as a file gave it: the value it reads as, and the text itself,
    // kept for writing back while the value stays the same. A null text (an
    // absent attribute) keeps no text.
    void setRealAsRead(const QString& key, const QString& text)
    {
        setPropertyValue(key, QVariant(realFromText(text)));
        if (text.isNull())
            m_readTexts.remove(key);
        else
            m_readTexts.insert(key, text);
    }
    // The text the real at `key` was read with; a null text when none was read.
    QString textAsRead(const QString& key) const { return m_readTexts.value(key); }
    // C-locale conversion to single precision; an empty or malformed text gives 0.
    static float realFromText(const QString& text)
    {
        bool ok = false;
        const float value = text.toFloat(&ok);
        return ok ? value : 0.0f;
    }

protected:
    float floatProperty(const QString& key, float fallback = 0.0f) const
    {
        return m_properties.value(key, QVariant(fallback)).toFloat();
    }
    bool boolProperty(const QString& key) const { return m_properties.value(key, QVariant(false)).toBool(); }
    int intProperty(const QString& key) const { return m_properties.value(key, QVariant(0)).toInt(); }
    QString textProperty(const QString& key) const { return m_properties.value(key, QVariant(QString())).toString(); }
    QStringList listProperty(const QString& key) const
    {
        return m_properties.value(key, QVariant(QStringList())).toStringList();
    }
    void setPropertyValue(const QString& key, const QVariant& value) { m_properties.insert(key, value); }

private:
    QVariantMap m_properties;
    QHash<QString, QString> m_readTexts;
};

// Name under which the UI cores know the map's holder.
using CTagItemProperties = CTagItem;

#define KALVORA_TAG_FLOAT(Name, Key)                                    \
    float get##Name() const { return floatProperty(Key); }              \
    void set##Name(float value) { setPropertyValue(Key, QVariant(value)); }
#define KALVORA_TAG_BOOL(Name, Key)                                     \
    bool get##Name() const { return boolProperty(Key); }                \
    void set##Name(bool value) { setPropertyValue(Key, QVariant(value)); }
#define KALVORA_TAG_INT(Name, Key)                                      \
    int get##Name() const { return intProperty(Key); }                  \
    void set##Name(int value) { setPropertyValue(Key, QVariant(value)); }
#define KALVORA_TAG_TEXT(Name, Key)                                     \
    QString get##Name() const { return textProperty(Key); }             \
    void set##Name(const QString& value) { setPropertyValue(Key, QVariant(value)); }
#define KALVORA_TAG_LIST(Name, Key)                                     \
    QStringList get##Name() const { return listProperty(Key); }         \
    void set##Name(const QStringList& value) { setPropertyValue(Key, QVariant(value)); }

class COMMONSTORE_EXPORT CTagTransform : public CTagItem
{
public:
    KALVORA_TAG_TEXT(Type, CTagInfoKeys::ATTR_TYPE)
    KALVORA_TAG_FLOAT(X, CTagInfoKeys::ATTR_X)
    KALVORA_TAG_FLOAT(Y, CTagInfoKeys::ATTR_Y)
    KALVORA_TAG_FLOAT(Angle, CTagInfoKeys::ATTR_ANGLE)
    KALVORA_TAG_FLOAT(XScale, CTagInfoKeys::ATTR_XSCALE)
    KALVORA_TAG_FLOAT(YScale, CTagInfoKeys::ATTR_YSCALE)
};

// A record with its own list of transforms.
class COMMONSTORE_EXPORT CTagTransformList : public CTagItem
{
public:
    QVector<CTagTransform> getTransforms() const { return m_transforms; }
    void addTransform(const CTagTransform& transform) { m_transforms.append(transform); }
    void setTransforms(const QVector<CTagTransform>& transforms) { m_transforms = transforms; }

private:
    QVector<CTagTransform> m_transforms;
};

// The edit applied when the image is opened: transforms, flip and crop.
class COMMONSTORE_EXPORT CTagImageInitial : public CTagTransformList
{
public:
    KALVORA_TAG_BOOL(Horizontal, CTagInfoKeys::ATTR_HORIZONTAL)
    KALVORA_TAG_BOOL(Vertical, CTagInfoKeys::ATTR_VERTICAL)
    KALVORA_TAG_FLOAT(X, CTagInfoKeys::ATTR_X)
    KALVORA_TAG_FLOAT(Y, CTagInfoKeys::ATTR_Y)
    KALVORA_TAG_FLOAT(Width, CTagInfoKeys::ATTR_WIDTH)
    KALVORA_TAG_FLOAT(Height, CTagInfoKeys::ATTR_HEIGHT)
    KALVORA_TAG_FLOAT(CropAngle, CTagInfoKeys::ATTR_CROPANGLE)
};

// Brightness, contrast and the filter switches.
class COMMONSTORE_EXPORT CTagImageFiltering : public CTagItem
{
public:
    KALVORA_TAG_FLOAT(Brightness, CTagInfoKeys::ELE_BRIGHTNESS)
    // Without a stored value the contrast is unchanged (1).
    float getContrast() const { return floatProperty(CTagInfoKeys::ELE_CONTRAST, 1.0f); }
    void setContrast(float value) { setPropertyValue(CTagInfoKeys::ELE_CONTRAST, QVariant(value)); }
    KALVORA_TAG_BOOL(Sharpen, CTagInfoKeys::ELE_SHARPEN)
    KALVORA_TAG_BOOL(MaxSharpen, CTagInfoKeys::ELE_MAXSHARPEN)
    KALVORA_TAG_BOOL(Inverse, CTagInfoKeys::ELE_INVERSE)
    KALVORA_TAG_BOOL(FilmEffect, CTagInfoKeys::ELE_FILMEFFECT)
};

class COMMONSTORE_EXPORT CTagLayout : public CTagTransformList
{
public:
    KALVORA_TAG_TEXT(Name, CTagInfoKeys::ATTR_NAME)
    KALVORA_TAG_TEXT(LastViewSize, CTagInfoKeys::ATTR_LASTVIEWSIZE)
};

class COMMONSTORE_EXPORT CTagTab : public CTagTransformList
{
public:
    KALVORA_TAG_TEXT(Name, CTagInfoKeys::ATTR_NAME)
};

// ---- annotation facets ----

class COMMONSTORE_EXPORT CTagLineStyle : public virtual CTagItem
{
public:
    // An annotation's identity (the "Id" attribute); one read without it
    // has the identity its content gives (CTagWriter::contentId).
    KALVORA_TAG_TEXT(Id, CTagInfoKeys::ATTR_ID)
    KALVORA_TAG_INT(LineStyle, CTagInfoKeys::ATTR_LINESTYLE)
    KALVORA_TAG_TEXT(Stroke, CTagInfoKeys::ATTR_STROKE)
    KALVORA_TAG_FLOAT(StrokeOpacity, CTagInfoKeys::ATTR_STROKEOPACITY)
    KALVORA_TAG_FLOAT(StrokeThickness, CTagInfoKeys::ATTR_STROKETHICKNESS)
};

class COMMONSTORE_EXPORT CTagBox : public virtual CTagItem
{
public:
    KALVORA_TAG_FLOAT(Left, CTagInfoKeys::ATTR_LEFT)
    KALVORA_TAG_FLOAT(Top, CTagInfoKeys::ATTR_TOP)
    KALVORA_TAG_FLOAT(Width, CTagInfoKeys::ATTR_WIDTH)
    KALVORA_TAG_FLOAT(Height, CTagInfoKeys::ATTR_HEIGHT)
};

class COMMONSTORE_EXPORT CTagTextStyle : public CTagLineStyle
{
public:
    KALVORA_TAG_TEXT(FontSize, CTagInfoKeys::ATTR_FONTSIZE)
    KALVORA_TAG_TEXT(Fill, CTagInfoKeys::ATTR_FILL)
    KALVORA_TAG_FLOAT(FillOpacity, CTagInfoKeys::ATTR_FILLOPACITY)
    KALVORA_TAG_TEXT(Text, CTagInfoKeys::ELE_TEXT)
};

// ---- annotation items ----

// A text box: a label of a line annotation or the patient-information box.
class COMMONSTORE_EXPORT CTagText : public CTagTextStyle, public CTagBox
{
};

class COMMONSTORE_EXPORT CTagLineItem : public CTagLineStyle
{
public:
    KALVORA_TAG_LIST(Points, CTagInfoKeys::ELE_POINTS)
    QVector<CTagText> getTexts() const { return m_texts; }
    void addText(const CTagText& text) { m_texts.append(text); }

private:
    QVector<CTagText> m_texts;
};

class COMMONSTORE_EXPORT CTagLength : public CTagLineItem
{
};
class COMMONSTORE_EXPORT CTagMultiLength : public CTagLineItem
{
};
class COMMONSTORE_EXPORT CTagAngle : public CTagLineItem
{
};
class COMMONSTORE_EXPORT CTagMemo : public CTagLineItem
{
};
class COMMONSTORE_EXPORT CTagFreeDraw : public CTagLineItem
{
};
class COMMONSTORE_EXPORT CTagLines : public CTagLineItem
{
};

class COMMONSTORE_EXPORT CTagRectangle : public CTagLineStyle, public CTagBox
{
};

class COMMONSTORE_EXPORT CTagEllipse : public CTagLineStyle
{
public:
    KALVORA_TAG_LIST(Points, CTagInfoKeys::ELE_POINTS)
    KALVORA_TAG_LIST(Radius, CTagInfoKeys::ELE_RADIUS)
};

class COMMONSTORE_EXPORT CTagAnnotations
{
public:
    QVector<CTagLength> getLengths() const { return m_lengths; }
    void addLength(const CTagLength& item) { m_lengths.append(item); }
    QVector<CTagMultiLength> getMultiLengths() const { return m_multiLengths; }
    void addMultiLength(const CTagMultiLength& item) { m_multiLengths.append(item); }
    QVector<CTagAngle> getAngles() const { return m_angles; }
    void addAngle(const CTagAngle& item) { m_angles.append(item); }
    QVector<CTagMemo> getMemos() const { return m_memos; }
    void addMemo(const CTagMemo& item) { m_memos.append(item); }
    QVector<CTagFreeDraw> getFreeDraws() const { return m_freeDraws; }
    void addFreeDraw(const CTagFreeDraw& item) { m_freeDraws.append(item); }
    QVector<CTagLines> getLines() const { return m_lines; }
    void addLines(const CTagLines& item) { m_lines.append(item); }
    QVector<CTagRectangle> getRectangles() const { return m_rectangles; }
    void addRectangle(const CTagRectangle& item) { m_rectangles.append(item); }
    QVector<CTagEllipse> getEllipses() const { return m_ellipses; }
    void addEllipse(const CTagEllipse& item) { m_ellipses.append(item); }
    CTagText getPatientInfo() const { return m_patientInfo; }
    void setPatientInfo(const CTagText& text)
    {
        m_patientInfo = text;
        m_hasPatientInfo = true;
    }
    // Only a box that was read or made is held: a new tag has none.
    bool hasPatientInfo() const { return m_hasPatientInfo; }
    void clearPatientInfo()
    {
        m_patientInfo = CTagText();
        m_hasPatientInfo = false;
    }

private:
    QVector<CTagLength> m_lengths;
    QVector<CTagMultiLength> m_multiLengths;
    QVector<CTagAngle> m_angles;
    QVector<CTagMemo> m_memos;
    QVector<CTagFreeDraw> m_freeDraws;
    QVector<CTagLines> m_lines;
    QVector<CTagRectangle> m_rectangles;
    QVector<CTagEllipse> m_ellipses;
    CTagText m_patientInfo;
    bool m_hasPatientInfo = false;
};

// ---- analysis and tracing ----

class COMMONSTORE_EXPORT CTagMeasurement : public CTagItem
{
public:
    KALVORA_TAG_TEXT(Name, CTagInfoKeys::ATTR_NAME)
    KALVORA_TAG_TEXT(Position, CTagInfoKeys::ATTR_POSITION)
    KALVORA_TAG_FLOAT(Value, CTagInfoKeys::ATTR_VALUE)
    QVector<CTagLength> getLengths() const { return m_lengths; }
    void addLength(const CTagLength& length) { m_lengths.append(length); }

private:
    QVector<CTagLength> m_lengths;
};

class COMMONSTORE_EXPORT CTagLandmark : public CTagItem
{
public:
    KALVORA_TAG_TEXT(Name, CTagInfoKeys::ATTR_NAME)
    KALVORA_TAG_TEXT(Type, CTagInfoKeys::ATTR_TYPE)
    KALVORA_TAG_FLOAT(X, CTagInfoKeys::ATTR_X)
    KALVORA_TAG_FLOAT(Y, CTagInfoKeys::ATTR_Y)
    KALVORA_TAG_LIST(Path, CTagInfoKeys::ATTR_PATH)
    KALVORA_TAG_BOOL(Spline, CTagInfoKeys::ATTR_SPLINE)
};

class COMMONSTORE_EXPORT CTagLandmarkList : public CTagItem
{
public:
    // Set when the cloud tracing service produced the list.
    KALVORA_TAG_BOOL(FromNIMBREL, CTagInfoKeys::ATTR_FROMNIMBREL)
    QVector<CTagLandmark> getLandmarks() const { return m_landmarks; }
    void addLandmark(const CTagLandmark& landmark) { m_landmarks.append(landmark); }

private:
    QVector<CTagLandmark> m_landmarks;
};

// ---- simulation ----

class COMMONSTORE_EXPORT CTagWarpingHistory : public CTagTransformList
{
public:
    KALVORA_TAG_TEXT(ControlPoint, CTagInfoKeys::ATTR_CONTROLPOINT)
};

class COMMONSTORE_EXPORT CTagWarpingHistoryList : public CTagItem
{
public:
    KALVORA_TAG_TEXT(Name, CTagInfoKeys::ATTR_NAME)
    KALVORA_TAG_TEXT(Created, CTagInfoKeys::ATTR_CREATED)
    QVector<CTagWarpingHistory> getWarpingHistories() const { return m_histories; }
    void addWarpingHistory(const CTagWarpingHistory& history) { m_histories.append(history); }

private:
    QVector<CTagWarpingHistory> m_histories;
};

class COMMONSTORE_EXPORT CTagSimulation
{
public:
    QVector<CTagLandmark> getRealignedLandmarks() const { return m_realignedLandmarks; }
    void setRealignedLandmarks(const QVector<CTagLandmark>& landmarks) { m_realignedLandmarks = landmarks; }
    QVector<CTagWarpingHistoryList> getWarpingHistoryLists() const { return m_warpingHistoryLists; }
    void addWarpingHistoryList(const CTagWarpingHistoryList& list) { m_warpingHistoryLists.append(list); }
    void setWarpingHistoryLists(const QVector<CTagWarpingHistoryList>& lists) { m_warpingHistoryLists = lists; }
    void replaceWarpingHistoryList(int index, const CTagWarpingHistoryList& list) { m_warpingHistoryLists[index] = list; }
    // The first list of that name (exact match); an empty list when none has it.
    CTagWarpingHistoryList getWarpingHistoryList(const QString& name) const;
    // Removes the first list of that name; nothing when none has it.
    void removeWarpingHistoryList(const QString& name);

private:
    QVector<CTagLandmark> m_realignedLandmarks;
    QVector<CTagWarpingHistoryList> m_warpingHistoryLists;
};

} // namespace kalvora
