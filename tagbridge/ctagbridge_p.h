#pragma once
// The tag file's content and its readers and writers, behind CTagbridge.

#include "stagcontent.h"

#include <QDataStream>
#include <QFile>
#include <QString>
#include <QVector>

class QDomDocument;
class QDomElement;

class CTagbridgePrivate
{
public:
    void reset();
    void clearLists();
    void validateCalibration();

    int readTagFile(const QString& path);
    int readSectionedHeader();
    void readSections();
    int readCipheredTag(const QString& path, QDomDocument& document);
    int loadCipheredDocument(const QString& path, QDomDocument& document);
    bool decipherTag(const QString& cipherText, QString& plainText);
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
    // The box of those edges (right and bottom belong to it), each clamped to
    // a range where QRect's sizes cannot overflow; a clamp is logged. Every
    // form's box reader goes through it.
    static QRect clampedBox(qint64 left, qint64 top, qint64 right, qint64 bottom);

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
