#pragma once
// Bounded nesting for XML from outside (tag files, setting files, server
// replies). Qt's DOM parser and our readers of kept unknown elements recurse
// once per level, so a document nested thousands of levels deep would overflow
// the stack. The guard walks the document with QXmlStreamReader, which does
// not recurse, and refuses it before any DOM or recursive reader sees it.

#include <QByteArray>
#include <QString>

class QIODevice;
class QXmlStreamReader;

namespace kalvora {

// The deepest element level a document from outside may have.
constexpr int kMaxXmlNesting = 256;
// The largest document from outside that is read: a tag, setting, chart,
// layout, template or exchange file is kilobytes, and its DOM takes some ten
// times its size. The server's downloads of these have the same bound.
constexpr qint64 kMaxXmlDocumentBytes = qint64(16) * 1024 * 1024;

// True when no element lies deeper than maxDepth levels (the root is level 1).
// Only the nesting is judged: a document that is not well-formed passes here and
// fails in its own reader with that reader's message.
bool isXmlNestingWithin(const QByteArray& document, int maxDepth = kMaxXmlNesting);
bool isXmlNestingWithin(const QString& document, int maxDepth = kMaxXmlNesting);

// As above; a refused document is logged for component, naming source.
bool checkXmlNesting(const QByteArray& document, const char* component, const QString& source);
bool checkXmlNesting(const QString& document, const char* component, const QString& source);

// False, logged for component naming source, when the rest of a device that
// is not sequential holds more than kMaxXmlDocumentBytes; nothing is read.
bool checkDocumentSize(QIODevice* device, const char* component, const QString& source);

// The rest of device into document when it holds no more than
// kMaxXmlDocumentBytes; a larger one is refused before it is read (a file by
// its size), logged for component naming source, and false is returned.
bool readBoundedDocument(QIODevice* device, QByteArray* document, const char* component, const QString& source);

// For stream readers of outside XML: sets reader to read device when the
// document's nesting is within the bound, and returns true. Otherwise logs
// for component (naming source and the device's file name, if any), raises
// the reader's error and returns false; so too for a document larger than
// kMaxXmlDocumentBytes. A file is walked twice; any other device is read
// into memory first.
bool startXmlReader(QXmlStreamReader& reader, QIODevice* device, const char* component, const QString& source);

} // namespace kalvora
