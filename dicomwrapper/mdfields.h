#pragma once
// Rule tables of the DICOM module records.
//
// Every module, macro and sequence item record has one table: a row per
// attribute with its tag, the record member it fills and how the value is
// kept. The readers walk their table once (readFields); the same rows give the
// record's values back to a visitor (visitFields), for printing and writing.
// Rows run in reading order. After each row 0, -50004 (absent) and -50005
// (empty) go on; any other code ends the walk with that code, the members read
// before keep their new values. The writers walk the same rows (writeFields):
// an empty text or list writes nothing, the first non-zero code ends the walk
// and what was written before stays. A value the record still holds as the
// row reads it from the values as read is not written again: the element keeps
// its exact value and text (a record's number text is rounded, see toString).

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
    VRWords,       // VR index and every 16-bit word of a US, SS or OW value (LUT data)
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
    EFieldKind kind {};
    std::function<int(KpDICOMFile*, R*)> read;
    std::function<void(const R&, CFieldVisitor&)> visit;
    std::function<int(const R&, KpDICOMFile*, int imageKind)> write;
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

// The VR (when the row keeps one) and value texts a row gives of a record.
class CFieldText : public CFieldVisitor
{
public:
    std::string vr;
    std::string text;
    void value(const STagDescriptor&, EFieldKind, const std::string& value) override { text = value; }
    void valueVR(const STagDescriptor&, Sint32 value) override { vr = NSDICOMWRAPPER::toString(value); }
    void beginSequence(const STagDescriptor&, size_t) override {}
    void beginItem(size_t) override {}
    void endItem() override {}
    void endSequence() override {}
};

// True when the row reads, from where the values as read are, what the record
// holds for it: the record does not change that attribute.
template <class R>
bool unchangedSinceRead(const SModuleField<R>& row, const R& record, KpDICOMFile* file)
{
    if (row.kind == EFieldKind::Sequence || row.kind == EFieldKind::Record || !row.read || !row.visit)
        return false;
    CFieldText mine;
    row.visit(record, mine);
    if (mine.text.empty())
        return false;
    R asRead{};
    if (file->readAsRead([&] { return row.read(file, &asRead); }) != eResultSuccess)
        return false;
    CFieldText theirs;
    row.visit(asRead, theirs);
    return mine.text == theirs.text && mine.vr == theirs.vr;
}

template <class R>
int writeFields(const R& record, KpDICOMFile* file, const FieldTable<R>& rows, int imageKind = kAnyImageKind)
{
    if (!file)
        return eResultBadArgument;
    for (const SModuleField<R>& row : rows) {
        if (row.onlyForKind != kAnyImageKind && row.onlyForKind != imageKind)
            continue;
        if (!row.write)
            continue;
        const int result = unchangedSinceRead(row, record, file) ? file->keepAsRead(row.tag)
                                                                 : row.write(record, file, imageKind);
        if (result != eResultSuccess)
            return result;
    }
    return eResultSuccess;
}

// Writes a record by its own table.
template <class R>
int writeRecord(const R& record, KpDICOMFile* file, int imageKind = kAnyImageKind)
{
    return writeFields(record, file, fieldTable(static_cast<const R*>(nullptr)), imageKind);
}

// The item writer handed to the sequence writer for items of type I.
template <class I>
int writeItem(const I& item, KpDICOMFile* file)
{
    return writeRecord(item, file);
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
// OW words in hexadecimal, US and SS values in decimal, as dcmdump prints them.
DICOMWRAPPER_EXPORT std::string vrWords(Sint32 vr, const std::vector<Uint16>& values);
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
// Words of a US, SS or OW value with the VR they were read with; other VRs give -50002.
DICOMWRAPPER_EXPORT int readVRWords(KpDICOMFile* file, const STagDescriptor& tag, Sint32* vr, std::vector<Uint16>* words);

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

// Steps of the row writers. Numbers go in binary by the descriptor's VR (FL, FD,
// SL, SS, UL, US; xs as US), every other VR as text.
namespace fieldwrite {
DICOMWRAPPER_EXPORT int text(KpDICOMFile* file, const STagDescriptor& tag, const std::string& text);
DICOMWRAPPER_EXPORT int number(KpDICOMFile* file, const STagDescriptor& tag, const std::string& text);
// A changed list: values whose text is still that of the value as read at the
// same place keep that value exactly, the others come from their text.
DICOMWRAPPER_EXPORT int numbers(KpDICOMFile* file, const STagDescriptor& tag, const std::vector<std::string>& texts);
// The VR code rule: 19 SS, 24 and 27 US, -1 or no text nothing, any other code -50002.
DICOMWRAPPER_EXPORT int vrNumber(KpDICOMFile* file, const STagDescriptor& tag, Sint32 vr, const std::string& text);
DICOMWRAPPER_EXPORT int vrNumbers(KpDICOMFile* file, const STagDescriptor& tag, Sint32 vr,
                                  const std::vector<std::string>& texts);
DICOMWRAPPER_EXPORT int tagList(KpDICOMFile* file, const STagDescriptor& tag, const std::vector<Uint32>& tags);
// Words back with the VR they were read with: 24 and 27 US, 19 SS, 14 OW.
DICOMWRAPPER_EXPORT int vrWords(KpDICOMFile* file, const STagDescriptor& tag, Sint32 vr, const std::vector<Uint16>& words);
DICOMWRAPPER_EXPORT int bytes(KpDICOMFile* file, const STagDescriptor& tag, const std::vector<Uint8>& values);
DICOMWRAPPER_EXPORT int words(KpDICOMFile* file, const STagDescriptor& tag, const std::vector<Uint16>& values);
} // namespace fieldwrite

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
                },
                [tag, member](const R& record, KpDICOMFile* file, int) {
                    return fieldwrite::text(file, tag, record.*member);
                }};
    }

    static Row bytes(const DcmTagKey& key, std::vector<Uint8> R::*member)
    {
        const STagDescriptor tag = describe(key);
        return {tag, EFieldKind::Bytes,
                [tag, member](KpDICOMFile* file, R* record) { return file->getUint8Array(tag, &(record->*member)); },
                [tag, member](const R& record, CFieldVisitor& visitor) {
                    visitor.value(tag, EFieldKind::Bytes, fieldtext::hexBytes(record.*member));
                },
                [tag, member](const R& record, KpDICOMFile* file, int) {
                    return fieldwrite::bytes(file, tag, record.*member);
                }};
    }

    static Row words(const DcmTagKey& key, std::vector<Uint16> R::*member)
    {
        const STagDescriptor tag = describe(key);
        return {tag, EFieldKind::Words,
                [tag, member](KpDICOMFile* file, R* record) { return file->getUint16Array(tag, &(record->*member)); },
                [tag, member](const R& record, CFieldVisitor& visitor) {
                    visitor.value(tag, EFieldKind::Words, fieldtext::hexWords(record.*member));
                },
                [tag, member](const R& record, KpDICOMFile* file, int) {
                    return fieldwrite::words(file, tag, record.*member);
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
                },
                [tag, member](const R& record, KpDICOMFile* file, int) {
                    return fieldwrite::tagList(file, tag, record.*member);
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
                },
                [tag, member](const R& record, KpDICOMFile* file, int) {
                    return fieldwrite::number(file, tag, record.*member);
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
                },
                [tag, member](const R& record, KpDICOMFile* file, int) {
                    return fieldwrite::numbers(file, tag, record.*member);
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
                },
                [tag, vrMember, member](const R& record, KpDICOMFile* file, int) {
                    return fieldwrite::vrNumber(file, tag, record.*vrMember, record.*member);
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
                },
                [tag, vrMember, member](const R& record, KpDICOMFile* file, int) {
                    return fieldwrite::vrNumbers(file, tag, record.*vrMember, record.*member);
                }};
    }

    static Row vrWords(const DcmTagKey& key, Sint32 R::*vrMember, std::vector<Uint16> R::*member)
    {
        const STagDescriptor tag = describe(key);
        return {tag, EFieldKind::VRWords,
                [tag, vrMember, member](KpDICOMFile* file, R* record) {
                    return fieldstep::readVRWords(file, tag, &(record->*vrMember), &(record->*member));
                },
                [tag, vrMember, member](const R& record, CFieldVisitor& visitor) {
                    visitor.valueVR(tag, record.*vrMember);
                    visitor.value(tag, EFieldKind::VRWords, fieldtext::vrWords(record.*vrMember, record.*member));
                },
                [tag, vrMember, member](const R& record, KpDICOMFile* file, int) {
                    return fieldwrite::vrWords(file, tag, record.*vrMember, record.*member);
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
                },
                [key, member](const R& record, KpDICOMFile* file, int) {
                    return KpDICOMFile::writeSequence(key, record.*member, file, &writeItem<I>);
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
                },
                // Item i goes into item i of the sequence already there (made when
                // missing), so what the records do not carry stays as read.
                [key, member](const R& record, KpDICOMFile* file, int) {
                    const std::vector<std::shared_ptr<I>>& items = record.*member;
                    for (size_t i = 0; i < items.size(); ++i) {
                        if (!items[i])
                            return int(eResultBadArgument);
                        const int result = KpDICOMFile::inSequenceItem(key, i, file, [&]() { return writeRecord(*items[i], file); });
                        if (result != eResultSuccess)
                            return result;
                    }
                    return int(eResultSuccess);
                }};
    }

    // A base record, read by its own reader on the same position.
    template <class B>
    static Row base(int (*reader)(KpDICOMFile*, B*))
    {
        return {STagDescriptor{0, 0, eVRNone}, EFieldKind::Record,
                [reader](KpDICOMFile* file, R* record) { return reader(file, static_cast<B*>(record)); },
                [](const R& record, CFieldVisitor& visitor) { visitFields(static_cast<const B&>(record), visitor); },
                [](const R& record, KpDICOMFile* file, int imageKind) {
                    return writeRecord(static_cast<const B&>(record), file, imageKind);
                }};
    }

    // A record member (the patient study of the study, the CR series of the series).
    template <class B, class C>
    static Row member(B C::*declared, int (*reader)(KpDICOMFile*, B*))
    {
        B R::*part = declared;
        return {STagDescriptor{0, 0, eVRNone}, EFieldKind::Record,
                [part, reader](KpDICOMFile* file, R* record) { return reader(file, &(record->*part)); },
                [part](const R& record, CFieldVisitor& visitor) { visitFields(record.*part, visitor); },
                [part](const R& record, KpDICOMFile* file, int imageKind) {
                    return writeRecord(record.*part, file, imageKind);
                }};
    }
};

} // namespace NSDICOMWRAPPER
