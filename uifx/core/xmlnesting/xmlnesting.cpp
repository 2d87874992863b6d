/*
 * Measures how deep an XML document nests by counting start and end tags, and logs what goes past
 * the bound. The isXmlNestingWithin overloads end in withinDepth, and the checkXmlNesting
 * overloads pass its verdict through logged. startXmlReader joins the size and depth checks for a
 * device: it measures first and gives the caller's reader its input afterwards, so a refused
 * document leaves the reader with an error instead of content. Sequential devices are read into
 * memory for this, others are walked in place and sought back.
 */
#include "xmlnesting.h"

#include "logsink.h"

#include <QFileDevice>
#include <QXmlStreamReader>

namespace kalvora {

namespace {

// atEnd() also turns true on a reader error, so a malformed document ends the loop and passes. The
// walk stops at the first element too deep: with a maxDepth of 256, at the 257th one open at once.
bool withinDepth(QXmlStreamReader& reader, int maxDepth)
{
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (++depth > maxDepth)
                return false;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return true;
}

// Returns the verdict unchanged, so a check can be wrapped in it. The message prints
// kMaxXmlNesting, so the verdict has to come from a check against that bound.
bool logged(bool within, const char* component, const QString& source)
{
    if (!within) {
        Logsink::GetInstance().Log(component, Logsink::Warning,
                                   QStringLiteral("%1 is nested deeper than %2 levels; it is not read.")
                                       .arg(source, QString::number(kMaxXmlNesting)));
    }
    return within;
}

} // namespace

bool isXmlNestingWithin(const QByteArray& document, int maxDepth)
{
    QXmlStreamReader reader(document);
    return withinDepth(reader, maxDepth);
}

bool isXmlNestingWithin(const QString& document, int maxDepth)
{
    QXmlStreamReader reader(document);
    return withinDepth(reader, maxDepth);
}

bool checkXmlNesting(const QByteArray& document, const char* component, const QString& source)
{
    return logged(isXmlNestingWithin(document), component, source);
}

bool checkXmlNesting(const QString& document, const char* component, const QString& source)
{
    return logged(isXmlNestingWithin(document), component, source);
}

// What counts is the rest from the current position: 20 MB with 10 MB already read passes. The
// device must not be null. A sequential one has no size to ask for and passes here;
// readBoundedDocument limits it by counting.
bool checkDocumentSize(QIODevice* device, const char* component, const QString& source)
{
    if (device->isSequential() || device->size() - device->pos() <= kMaxXmlDocumentBytes)
        return true;
    Logsink::GetInstance().Log(component, Logsink::Warning,
                               QStringLiteral("%1 holds %2 bytes, more than the %3 bytes a document may; it is not read.")
                                   .arg(source, QString::number(device->size() - device->pos()),
                                        QString::number(kMaxXmlDocumentBytes)));
    return false;
}

bool readBoundedDocument(QIODevice* device, QByteArray* document, const char* component, const QString& source)
{
    // Cleared before the checks, so a refusal never leaves the caller an earlier document.
    document->clear();
    if (!device || !checkDocumentSize(device, component, source))
        return false;
    *document = device->read(kMaxXmlDocumentBytes + 1);
    // One byte more than the limit was asked for: receiving it proves the document too large
    // without reading on, while exactly the limit is accepted.
    if (document->size() <= kMaxXmlDocumentBytes)
        return true;
    document->clear();
    Logsink::GetInstance().Log(component, Logsink::Warning,
                               QStringLiteral("%1 brings more than the %2 bytes a document may; it is not read.")
                                   .arg(source, QString::number(kMaxXmlDocumentBytes)));
    return false;
}

bool startXmlReader(QXmlStreamReader& reader, QIODevice* device, const char* component, const QString& source)
{
    // Drops an earlier device, data and error. With a null device the reader therefore stays empty
    // and has no error raised.
    reader.clear();
    if (!device)
        return false;
    const auto* file = qobject_cast<const QFileDevice*>(device);
    const QString named = file && !file->fileName().isEmpty() ? QStringLiteral("%1 %2").arg(source, file->fileName())
                                                              : source;
    bool within = false;
    if (device->isSequential()) {
        QByteArray document;
        if (!readBoundedDocument(device, &document, component, named)) {
            reader.raiseError(QStringLiteral("The document is larger than %1 bytes.").arg(kMaxXmlDocumentBytes));
            return false;
        }
        within = logged(isXmlNestingWithin(document), component, named);
        if (within)
            reader.addData(document);
    } else if (!checkDocumentSize(device, component, named)) {
        reader.raiseError(QStringLiteral("The document is larger than %1 bytes.").arg(kMaxXmlDocumentBytes));
        return false;
    } else {
        // The walk uses the device up, and it need not have begun at 0. The caller's reader has to
        // start at this same byte, hence the seek before setDevice.
        const qint64 start = device->pos();
        QXmlStreamReader walk(device);
        within = logged(withinDepth(walk, kMaxXmlNesting), component, named);
        if (within) {
            if (!device->seek(start)) {
                reader.raiseError(QStringLiteral("The document cannot be read from its start again."));
                return false;
            }
            reader.setDevice(device);
        }
    }
    // Size and seek failures have returned by now, so a false verdict here means depth.
    if (!within)
        reader.raiseError(QStringLiteral("The document is nested deeper than %1 levels.").arg(kMaxXmlNesting));
    return within;
}

} // namespace kalvora
