/*
 * Serializes a tag so that a save alters only what was edited. patchedTagText writes the tag,
 * reads its original text back and writes that too, then merges the two written forms with the
 * original. The merge calls back into tagElementIdentity to pair elements across the texts and
 * into tagChangeWords to phrase each difference for the user. Whenever a step of the patch cannot
 * be done, the plain written text is the fallback.
 */
#include "tag/tagmerge.h"

#include "tag/ctaginfo.h"
#include "tag/ctaginforeader.h"
#include "tag/ctaginfowriter.h"
#include "translation.h"

#include <QBuffer>
#include <QStringList>

#include <algorithm>

namespace kalvora {

namespace {

// Elements keyed by their Name attribute.
bool isNamed(const QString& name)
{
    return name == CTagInfo::ELE_LANDMARK || name == CTagInfo::ELE_LAYOUT || name == CTagInfo::ELE_TAB
           || name == CTagInfo::ELE_MEASUREMENT || name == CTagInfo::ELE_WARPINGHISTORYLIST;
}

struct SAnnotationWords
{
    // A reference, so the string it is bound to has to outlive the static table below.
    const QString& element;
    const char* words = nullptr;
};

// The annotation kinds in words; an element under Annotations not named here is one too.
const char* annotationWords(const QString& name)
{
    // QT_TRANSLATE_NOOP only marks the literals for the translation tools and leaves them
    // untranslated, so the caller passes the result through msg().
    static const SAnnotationWords rows[] = {
        {CTagInfo::ELE_LENGTH, QT_TRANSLATE_NOOP("messages", "a length")},
        {CTagInfo::ELE_MULTILENGTH, QT_TRANSLATE_NOOP("messages", "a multi-length")},
        {CTagInfo::ELE_ANGLE, QT_TRANSLATE_NOOP("messages", "an angle")},
        {CTagInfo::ELE_MEMO, QT_TRANSLATE_NOOP("messages", "a text memo")},
        {CTagInfo::ELE_FREEDRAW, QT_TRANSLATE_NOOP("messages", "a free drawing")},
        {CTagInfo::ELE_LINES, QT_TRANSLATE_NOOP("messages", "a line")},
        {CTagInfo::ELE_ELLIPSE, QT_TRANSLATE_NOOP("messages", "an ellipse")},
        {CTagInfo::ELE_RECTANGLE, QT_TRANSLATE_NOOP("messages", "a rectangle")},
        {CTagInfo::ELE_PATIENTINFO, QT_TRANSLATE_NOOP("messages", "the patient box")},
    };
    for (const SAnnotationWords& row : rows)
        if (row.element == name)
            return row.words;
    // Null makes tagChangeWords fall back to the element's own name.
    return nullptr;
}

// The %1 is still open in the returned pattern and the caller fills it: "removed %1" with "an
// ellipse" gives "removed an ellipse".
QString verb(EXmlChange change)
{
    switch (change) {
    case EXmlChange::eAdded:
        return msg("added %1");
    case EXmlChange::eRemoved:
        return msg("removed %1");
    case EXmlChange::eChanged:
        break;
    }
    return msg("changed %1");
}

} // namespace

QString tagElementIdentity(const SXmlElement& element)
{
    // A simulation plan is its movements in their order: changed as one.
    if (element.name == CTagInfo::ELE_WARPINGHISTORYLIST)
        return wholeElementKey(element.attribute(CTagInfo::ATTR_NAME));
    // isNamed also accepts a simulation plan, so the plan test has to stay ahead of this one;
    // otherwise a plan would get its bare Name as key and not be merged as one.
    if (isNamed(element.name))
        return element.attribute(CTagInfo::ATTR_NAME);
    // An annotation by its Id; one without, by the identity its content
    // gives, which is the Id this program writes once it changes it. Its
    // points and labels go together: changed as one.
    if (isAnnotationElement(element)) {
        const QString id = element.attribute(CTagInfo::ATTR_ID);
        return wholeElementKey(id.isEmpty() ? annotationContentId(element) : id);
    }
    return QString();
}

// The first matching test decides, so the specific cases stand before the general ones and
// plainChangeWords takes what is left.
QString tagChangeWords(const SXmlElement& element, EXmlChange change)
{
    const QString& name = element.name;
    if (name == CTagInfo::ELE_LANDMARK) {
        const QString landmark = element.attribute(CTagInfo::ATTR_NAME);
        return change == EXmlChange::eChanged ? msg("moved %1").arg(landmark) : verb(change).arg(landmark);
    }
    if (element.parentName == CTagInfo::ELE_ANNOTATIONS) {
        const char* words = annotationWords(name);
        return verb(change).arg(words ? msg(words) : name);
    }
    if (name == CTagInfo::ELE_WARPINGHISTORYLIST)
        return verb(change).arg(msg("the simulation plan %1").arg(element.attribute(CTagInfo::ATTR_NAME)));
    // Inside a plan: a change of that plan.
    const QString planKey = CTagInfo::ELE_WARPINGHISTORYLIST + QLatin1Char('=');
    // The text after the '=' goes into the message. The kind of change is ignored here: a step
    // added to or removed from a plan is still a change of that plan.
    for (const QString& ancestor : element.ancestors)
        if (ancestor.startsWith(planKey))
            return msg("changed the simulation plan %1").arg(ancestor.mid(planKey.size()));
    if (name == CTagInfo::ELE_WINDOWING || name == CTagInfo::ELE_IMAGEFILTERING
        || element.parentName == CTagInfo::ELE_WINDOWING || element.parentName == CTagInfo::ELE_IMAGEFILTERING)
        return msg("changed the image adjustments");
    if (name == CTagInfo::ELE_IMAGEEDIT || element.parentName == CTagInfo::ELE_IMAGEEDIT
        || element.parentName == CTagInfo::ELE_INITIAL)
        return msg("changed the image edit");
    if (name == CTagInfo::ELE_LAYOUT || name == CTagInfo::ELE_TAB || element.parentName == CTagInfo::ELE_LAYOUT
        || element.parentName == CTagInfo::ELE_TAB)
        return msg("changed the image's position in a layout");
    if (name == CTagInfo::ELE_MEASUREMENT)
        return verb(change).arg(msg("the measurement %1").arg(element.attribute(CTagInfo::ATTR_NAME)));
    return plainChangeWords(element, change);
}

QByteArray writerTagText(const CTagInfo& tag)
{
    // The writer takes a non-const pointer, while the caller's tag is const.
    CTagInfo copy = tag;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CTagWriter writer(&copy);
    // Empty bytes stand for a failed write; patchedTagText tests for that.
    return writer.write(&buffer) ? buffer.data() : QByteArray();
}

bool tagFromText(const QByteArray& text, CTagInfo* tag)
{
    QBuffer buffer;
    buffer.setData(text);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    CTagReader reader(tag);
    return reader.read(&buffer);
}

QByteArray patchedTagText(const CTagInfo& tag)
{
    const QByteArray written = writerTagText(tag);
    const QByteArray read = tag.readText();
    // Without read text there is nothing to patch onto; after a failed write the result is empty.
    if (read.isEmpty() || written.isEmpty())
        return written;
    CTagInfo asRead;
    if (!tagFromText(read, &asRead))
        return written;
    // The read text goes through the same writer, so layout differences and unknown elements drop
    // out of the comparison: an element the reader ignores is missing from both base and written,
    // and so does not count as removed.
    const QByteArray base = writerTagText(asRead);
    if (base == written)
        return read;
    // The base is the common ancestor. If a landmark was read at 10 and moved to 12, base and read
    // hold 10 and written holds 12, so only that edit is carried into the read text.
    const SXmlMerge merged = mergeThreeWay(base, written, read, tagElementIdentity, EMergeWinner::eMine,
                                           tagChangeWords);
    return merged.ok ? merged.document : written;
}

} // namespace kalvora
