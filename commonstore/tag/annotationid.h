#pragma once
// The identity of an annotation in a tag file, read, written and merged by it.

#include "commonstore_global.h"
#include "merge/xmlmerge.h"

#include <QString>

namespace kalvora {

// An element under Annotations that has an identity of its own (not the patient box).
COMMONSTORE_EXPORT bool isAnnotationElement(const SXmlElement& element);

// The identity an annotation's content gives, its Id aside: the same for the
// same content on every workstation. An annotation read without an Id has it
// (the reader sets it), and the writer writes an Id only when it differs from
// it, so an annotation nobody changed stays as it was read.
COMMONSTORE_EXPORT QString annotationContentId(const SXmlElement& element);

} // namespace kalvora
