#pragma once
// Reads one image tag file into a tag information: one step per element, each
// called while the stream stands on that element's start tag. The tag
// information is filled as the steps go, also when the document later fails.

#include "commonstore_global.h"

#include <QBuffer>
#include <QHash>
#include <QString>
#include <QXmlStreamReader>

class QIODevice;

namespace kalvora {

class CTagInfo;
class CTagItem;
class CTagLineItem;
class CTagLineStyle;
class CTagBox;
class CTagEllipse;
class CTagText;
class CTagTransform;
class CTagLandmark;

class COMMONSTORE_EXPORT CTagReader
{
public:
    explicit CTagReader(CTagInfo* pTagInfo);
    CTagReader(const CTagReader&) = delete;
    CTagReader& operator=(const CTagReader&) = delete;

    // True when the document was read without any error.
    bool read(QIODevice* pDevice);
    // The stream reader's error text after a failed read.
    QString errorString() const { return m_xmlReader.errorString(); }

private:
    void readTagInfo();
    void readImageEdit();
    void readImageInitial();
    CTagTransform readTransform();
    void readWindowing();
    void readImageFiltering();
    void readTransformations();
    void readAnnotations();
    void readAnnoLineBase(CTagLineItem& item);
    CTagEllipse readAnnoEllipse();
    // The text of the element just read, whose start tag ended at `tagEnd`; empty when it cannot be told.
    QString readElementText(qint64 tagEnd) const;
    void readLineStyle(CTagLineStyle& item);
    void readRect(CTagBox& item);
    CTagText readTagText();
    void readModeAnalysis();
    void readLandmarksList();
    CTagLandmark readLandmark();
    void readSimulation();
    void readSimuRealignedLandmarks();
    void readSimuHistoryList();

    bool atStart(const QString& name) const;
    // The real attribute `name` into the item's property of that name, with its text as read.
    void readReal(CTagItem& item, const QString& name) const;
    int intAttribute(const QString& name) const;
    bool boolAttribute(const QString& name) const;
    QString textAttribute(const QString& name) const;
    QStringList listAttribute(const QString& name) const;

    CTagInfo* m_pTagInfo = nullptr;
    // The simulation's warping history lists read so far, by name.
    QHash<QString, int> m_historyListIndex;
    // The document as read from the caller's device, checked for nesting first.
    QBuffer m_document;
    QString m_documentText;
    QXmlStreamReader m_xmlReader;
};

} // namespace kalvora
