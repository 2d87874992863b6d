#pragma once
// The tag file on the three-way merge: the identity its elements are matched
// by, their changes in words, and the patch of a tag onto the text it was
// read from.

#include "commonstore_global.h"
#include "merge/xmlmerge.h"
#include "tag/annotationid.h"

#include <QByteArray>

namespace kalvora {

class CTagInfo;

// A landmark, layout, tab, measurement and simulation plan by its Name (a
// plan merged as one: its movements mean something only in their order); an
// annotation by its Id, one without by annotationContentId, merged as one;
// every other element by its name and place.
COMMONSTORE_EXPORT QString tagElementIdentity(const SXmlElement& element);

// "added a rectangle", "moved PNS", "changed the image adjustments".
COMMONSTORE_EXPORT QString tagChangeWords(const SXmlElement& element, EXmlChange change);

// The tag's content as the writer writes it, patched onto the text it was
// read from (CTagInfo::readText()): what the content did not change stays as
// read, byte for byte, elements this program does not know included. The
// writer's text alone when there is no read text or it cannot be merged.
COMMONSTORE_EXPORT QByteArray patchedTagText(const CTagInfo& tag);

// The writer's text of a tag, as is.
COMMONSTORE_EXPORT QByteArray writerTagText(const CTagInfo& tag);

// The tag read from a document (its read text that document); false when it does not read.
COMMONSTORE_EXPORT bool tagFromText(const QByteArray& text, CTagInfo* tag);

} // namespace kalvora
