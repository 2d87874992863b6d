#pragma once
// Rule tables of the DICOM module records.
//
// Every module, macro and sequence item record has one table: a row per
// attribute with its tag, the record member it fills and how the value is
// kept. The readers walk their table once (readFields); the same rows give the
// record's values back to a visitor (visitFields), for printing and writing.
// Rows run in reading order. After each row 0, -50004 (absent) and -50005
// (empty) go on; any other code ends the walk with that code, the members read
// before keep their new values.

#include "kpdicomfile.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace NSDICOMWRAPPER {

// How a row keeps its attribute.
enum class EFieldKind {
    Text,          // std::string, the whole value as the string getter gives it
    Bytes,         // std::vector<Uint8>, every byte
    Words,         // std::vector<Uint16>, every 16-bit word
    TagList,       // std::vector<Uint32>, an AT value per entry: group low, element high
    NumberText,    // std::string, the first binary value as decimal text
    NumberTexts,   // std::vector<std::string>, every binary value as decimal text
    VRNumberText,  // VR index and the first US/SS value as text
    VRNumberTexts, // VR index and every US/SS value as text
    Sequence,      // std::vector of item records
    Record         // an embedded macro record (a base or a member), read by its own reader
};

class CFieldVisitor;

// One row of a table. `onlyForKind` limits a row to one image kind (-2: every kind);
// `member` is the record member's name, the attribute's keyword.
template <class R>
struct SModuleField
{
    STagDescriptor tag;
    EFieldKind kind;
    std::function<int(KpDICOMFile*, R*)> read;
    std::function<void(const R&, CFieldVisitor&)> visit;
    int onlyForKind = -2;
    const char* member = "";

    SModuleField named(const char* name) const
    {
        SModuleField row = *this;
        row.member = name;
        return row;
    }

    SModuleField onlyFor(int imageKind) const
    {
        SModuleField row = *this;
        row.onlyForKind = imageKind;
        return row;
    }
};

template <class R>
using FieldTable = std::vector<SModuleField<R>>;

constexpr int kAnyImageKind = -2;

inline bool isToleratedResult(int result)
{
    return result == eResultSuccess || result == eResultAbsent || result == eResultEmpty;
}

// Receives a record's values row by row, items of sequences nested.
class DICOMWRAPPER_EXPORT CFieldVisitor
{
public:
    virtual ~CFieldVisitor();
    // Value rows: the kept value as one text, several values separated by
    // backslashes (bytes and words in hexadecimal, tags as (gggg,eeee)).
    virtual void value(const STagDescriptor& tag, EFieldKind kind, const std::string& text) = 0;
    // The VR index kept beside a US/SS value (0 when the value was never read).
    virtual void valueVR(const STagDescriptor& tag, Sint32 vr) = 0;
    virtual void beginSequence(const STagDescriptor& tag, size_t items) = 0;
    virtual void beginItem(size_t index) = 0;
    virtual void endItem() = 0;
    virtual void endSequence() = 0;
};

// Table walks. A record type's table is found by `fieldTable(const R*)`.
template <class R>
int readFields(KpDICOMFile* file, R* record, const FieldTable<R>& rows, int imageKind = kAnyImageKind)
{
    if (!file || !record)
        return eResultBadArgument;
    for (const SModuleField<R>& row : rows) {
        if (row.onlyForKind != kAnyImageKind && row.onlyForKind != imageKind)
            continue;
        const int result = row.read(file, record);
        if (!isToleratedResult(result))
            return result;
    }
    return eResultSuccess;
}

template <class R>
void visitFields(const R& record, CFieldVisitor& visitor)
{
    for (const SModuleField<R>& row : fieldTable(static_cast<const R*>(nullptr)))
        row.visit(record, visitor);
}

namespace fieldtext {
DICOMWRAPPER_EXPORT std::string join(const std::vector<std::string>& values);
DICOMWRAPPER_EXPORT std::string hexBytes(const std::vector<Uint8>& values);
DICOMWRAPPER_EXPORT std::string hexWords(const std::vector<Uint16>& values);
DICOMWRAPPER_EXPORT std::string tags(const std::vector<Uint32>& values);
} // namespace fieldtext

// Steps shared by the row builders.
namespace fieldstep {
// VR-dependent values: absent or empty leaves both members; US, SS or xs read
// as the VR says; any other VR gives -50002 with the VR already kept.
DICOMWRAPPER_EXPORT int readVRNumber(KpDICOMFile* file, const STagDescriptor& tag, Sint32* vr, std::string* text);
DICOMWRAPPER_EXPORT int readVRNumbers(KpDICOMFile* file, const STagDescriptor& tag, Sint32* vr,
                                      std::vector<std::string>* texts);
// AT values delivered as 16-bit pairs, group first; an odd last number is dropped.
DICOMWRAPPER_EXPORT int readTagList(KpDICOMFile* file, const STagDescriptor& tag, std::vector<Uint32>* tags);

template <class T>
int readNumberTexts(KpDICOMFile* file, const STagDescriptor& tag, std::vector<std::string>* texts,
                    int (KpDICOMFile::*get)(const STagDescriptor&, std::vector<T>*))
{
    std::vector<T> values;
    const int result = (file->*get)(tag, &values);
    if (result != eResultSuccess)
        return result;
    texts->clear();
    texts->reserve(values.size());
    for (T value : values)
        texts->push_back(NSDICOMWRAPPER::toString(value));
    return eResultSuccess;
}

template <class T>
int readNumberText(KpDICOMFile* file, const STagDescriptor& tag, std::string* text,
                   int (KpDICOMFile::*get)(const STagDescriptor&, T*, unsigned long))
{
    T value = 0;
    const int result = (file->*get)(tag, &value, 0);
    if (result == eResultSuccess)
        *text = NSDICOMWRAPPER::toString(value);
    return result;
}
} // namespace fieldstep

// Row builders of one record type: `using F = Fields<SMDPatient>;` then
// `F::text(DCM_PatientName, &SMDPatient::PatientName)`. Tags take the
// dictionary's VR unless one is given.
template <class R>
struct Fields
{
    using Row = SModuleField<R>;

    static STagDescriptor describe(const DcmTagKey& key, int vr = -2)
    {
        STagDescriptor tag = tagDescriptor(key);
        if (vr != -2)
            tag.nVR = vr;
        return tag;
    }

    static Row text(const DcmTagKey& key, std::string R::*member, int vr = -2)
    {
        const STagDescriptor tag = describe(key, vr);
        return {tag, EFieldKind::Text,
                [tag, member](KpDICOMFile* file, R* record) { return file->getString(tag, &(record->*member), false); },
                [tag, member](const R& record, CFieldVisitor& visitor) {
                    visitor.value(tag, EFieldKind::Text, record.*member);
                }};
    }

    static Row bytes(const DcmTagKey& key, std::vector<Uint8> R::*member)
    {
        const STagDescriptor tag = describe(key);
        return {tag, EFieldKind::Bytes,
                [tag, member](KpDICOMFile* file, R* record) { return file->getUint8Array(tag, &(record->*member)); },
                [tag, member](const R& record, CFieldVisitor& visitor) {
                    visitor.value(tag, EFieldKind::Bytes, fieldtext::hexBytes(record.*member));
                }};
    }

    static Row words(const DcmTagKey& key, std::vector<Uint16> R::*member)
    {
        const STagDescriptor tag = describe(key);
        return {tag, EFieldKind::Words,
                [tag, member](KpDICOMFile* file, R* record) { return file->getUint16Array(tag, &(record->*member)); },
                [tag, member](const R& record, CFieldVisitor& visitor) {
                    visitor.value(tag, EFieldKind::Words, fieldtext::hexWords(record.*member));
                }};
    }

    static Row tagList(const DcmTagKey& key, std::vector<Uint32> R::*member)
    {
        const STagDescriptor tag = describe(key);
        return {tag, EFieldKind::TagList,
                [tag, member](KpDICOMFile* file, R* record) {
                    return fieldstep::readTagList(file, tag, &(record->*member));
                },
                [tag, member](const R& record, CFieldVisitor& visitor) {
                    visitor.value(tag, EFieldKind::TagList, fieldtext::tags(record.*member));
                }};
    }

    // The first value by a single-value getter (getUint16, getFloat32, getFloat64, ...).
    template <class T>
    static Row number(const DcmTagKey& key, std::string R::*member,
                      int (KpDICOMFile::*get)(const STagDescriptor&, T*, unsigned long))
    {
        const STagDescriptor tag = describe(key);
        return {tag, EFieldKind::NumberText,
                [tag, member, get](KpDICOMFile* file, R* record) {
                    return fieldstep::readNumberText(file, tag, &(record->*member), get);
                },
                [tag, member](const R& record, CFieldVisitor& visitor) {
                    visitor.value(tag, EFieldKind::NumberText, record.*member);
                }};
    }

    // Every value by an array getter (getFloat64Array, getSint32Array, ...).
    template <class T>
    static Row numbers(const DcmTagKey& key, std::vector<std::string> R::*member,
                       int (KpDICOMFile::*get)(const STagDescriptor&, std::vector<T>*), int vr = -2)
    {
        const STagDescriptor tag = describe(key, vr);
        return {tag, EFieldKind::NumberTexts,
                [tag, member, get](KpDICOMFile* file, R* record) {
                    return fieldstep::readNumberTexts(file, tag, &(record->*member), get);
                },
                [tag, member](const R& record, CFieldVisitor& visitor) {
                    visitor.value(tag, EFieldKind::NumberTexts, fieldtext::join(record.*member));
                }};
    }

    static Row vrNumber(const DcmTagKey& key, Sint32 R::*vrMember, std::string R::*member)
    {
        const STagDescriptor tag = describe(key);
        return {tag, EFieldKind::VRNumberText,
                [tag, vrMember, member](KpDICOMFile* file, R* record) {
                    return fieldstep::readVRNumber(file, tag, &(record->*vrMember), &(record->*member));
                },
                [tag, vrMember, member](const R& record, CFieldVisitor& visitor) {
                    visitor.valueVR(tag, record.*vrMember);
                    visitor.value(tag, EFieldKind::VRNumberText, record.*member);
                }};
    }

    static Row vrNumbers(const DcmTagKey& key, Sint32 R::*vrMember, std::vector<std::string> R::*member)
    {
        const STagDescriptor tag = describe(key);
        return {tag, EFieldKind::VRNumberTexts,
                [tag, vrMember, member](KpDICOMFile* file, R* record) {
                    return fieldstep::readVRNumbers(file, tag, &(record->*vrMember), &(record->*member));
                },
                [tag, vrMember, member](const R& record, CFieldVisitor& visitor) {
                    visitor.valueVR(tag, record.*vrMember);
                    visitor.value(tag, EFieldKind::VRNumberTexts, fieldtext::join(record.*member));
                }};
    }

    // C is R or one of its bases.
    template <class I, class C>
    static Row sequence(const DcmTagKey& key, std::vector<I> C::*declared, int (*reader)(KpDICOMFile*, I*))
    {
        std::vector<I> R::*member = declared;
        const STagDescriptor tag = describe(key, eVRSQ);
        return {tag, EFieldKind::Sequence,
                [key, member, reader](KpDICOMFile* file, R* record) {
                    return KpDICOMFile::readSequence(key, file, &(record->*member), reader);
                },
                [tag, member](const R& record, CFieldVisitor& visitor) {
                    const std::vector<I>& items = record.*member;
                    visitor.beginSequence(tag, items.size());
                    for (size_t i = 0; i < items.size(); ++i) {
                        visitor.beginItem(i);
                        visitFields(items[i], visitor);
                        visitor.endItem();
                    }
                    visitor.endSequence();
                }};
    }

    // Items held by shared pointers (the functional groups).
    template <class I, class C>
    static Row sharedSequence(const DcmTagKey& key, std::vector<std::shared_ptr<I>> C::*declared,
                              int (*reader)(KpDICOMFile*, I*))
    {
        std::vector<std::shared_ptr<I>> R::*member = declared;
        const STagDescriptor tag = describe(key, eVRSQ);
        return {tag, EFieldKind::Sequence,
                [key, member, reader](KpDICOMFile* file, R* record) {
                    return KpDICOMFile::readSequenceShared(key, file, &(record->*member), reader);
                },
                [tag, member](const R& record, CFieldVisitor& visitor) {
                    const std::vector<std::shared_ptr<I>>& items = record.*member;
                    visitor.beginSequence(tag, items.size());
                    for (size_t i = 0; i < items.size(); ++i) {
                        visitor.beginItem(i);
                        if (items[i])
                            visitFields(*items[i], visitor);
                        visitor.endItem();
                    }
                    visitor.endSequence();
                }};
    }

    // A base record, read by its own reader on the same position.
    template <class B>
    static Row base(int (*reader)(KpDICOMFile*, B*))
    {
        return {STagDescriptor{0, 0, eVRNone}, EFieldKind::Record,
                [reader](KpDICOMFile* file, R* record) { return reader(file, static_cast<B*>(record)); },
                [](const R& record, CFieldVisitor& visitor) { visitFields(static_cast<const B&>(record), visitor); }};
    }

    // A record member (the patient study of the study, the CR series of the series).
    template <class B, class C>
    static Row member(B C::*declared, int (*reader)(KpDICOMFile*, B*))
    {
        B R::*part = declared;
        return {STagDescriptor{0, 0, eVRNone}, EFieldKind::Record,
                [part, reader](KpDICOMFile* file, R* record) { return reader(file, &(record->*part)); },
                [part](const R& record, CFieldVisitor& visitor) { visitFields(record.*part, visitor); }};
    }
};

} // namespace NSDICOMWRAPPER
