#pragma once
// The imaging family's tag file of one image: calibration, pixel spacing and
// initial orientation for callers; everything else is kept so that a read
// followed by a write preserves it.

#include "stagcontent.h"
#include "tagbridge_global.h"

#include <QDataStream>
#include <QFile>
#include <QPair>
#include <QString>

class QDomDocument;
class QDomElement;

class TAGBRIDGE_EXPORT CTagbridge
{
public:
    CTagbridge();
    ~CTagbridge();
    CTagbridge(const CTagbridge&) = delete;
    CTagbridge& operator=(const CTagbridge&) = delete;

    // 0 when read; -1 when the file is missing or cannot be read.
    int readTag(const QString& path);
    // 0 when written; -1 otherwise. Always writes the XML form, version 17.
    int writeTag(const QString& path);

    ECalibrationState getCalibrationState() const;
    void setCalibarationSate(ECalibrationState state);
    bool isCalibrated() const;
    void setCalibrated(bool calibrated);
    QPair<double, double> getPixelSpacing() const;
    void setPixelSpacing(QPair<double, double> spacing);
    bool getFlipHorizontal() const;
    bool getFlipVertical() const;
    int getRotation() const;

    static bool verifyCalibrationValue(double value);

private:
    void reset();
    void clearLists();
    void validateCalibration();

    int readTagFile(const QString& path);
    int readSectionedHeader();
    void readSections();
    int readCipheredTag(const QString& path, QDomDocument& document);
    int loadCipheredDocument(const QString& path, QDomDocument& document);
    int writeTagFile(const QString& path, int version);
    int writeCipheredTag(const QString& path);

    // XML form.
    int buildXmlDocument(QDomDocument& document);
    int readXmlContent(const QDomDocument& document);
    void readCommonElements(const QDomElement& root);
    void readOverlayElements(const QDomElement& root);
    void readGroupOverlays(const QDomElement& parent, int group);

    // Sections of the sectioned form; each returns false when it failed.
    bool readDrawingSection();
    bool readMeasureSection();
    bool readCalibrationSection();
    bool readCommentSection();
    bool readImplantsSection();
    bool readAdjustmentSection();
    bool readKvMaSection();
    bool readBodiesSection();
    bool readWhiteningSection();
    bool readNBodiesSection();
    bool readCommentsSection();
    bool readDapSection();
    bool readDrawingWidthSection();
    bool readMeasureWidthSection();
    bool readCanalWidthSection();
    bool readCanalOpacitySection();
    bool readMemoSection();
    bool readNImplantSection();
    bool readCrownSection();
    bool readInitialSection();
    bool readEndSection();
    bool readDoubleList(const char* marker, QVector<double>& target);
    bool localTextsAreUtf8() const;

    // Primitive reads of the sectioned form.
    bool readMarker(const char* marker);
    bool readFixed(char* buffer, int size);
    bool readInt32(qint32& value);
    bool readDouble(double& value);
    bool readCount(qint32& count, qint64 itemSize);
    bool readShape(STagShape& shape, QVector<STagPoint>& points);
    bool readCentre(STagPoint& centre);
    bool readText(QString& text, bool utf8, bool allowEmpty);
    bool skipBytes(qint64 count);
    qint64 bytesLeft() const;

    STagContent m_content;
    STagLegacy m_legacy;
    QFile m_file;
    QDataStream m_stream;
};
