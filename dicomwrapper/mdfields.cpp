/*
 * Converts field values between the DICOM file and the text or word form kept in records. The
 * functions in fieldtext format values for display, those in fieldstep read attributes whose VR is
 * known only from the file, or tag lists, and those in fieldwrite put record values back. Readers
 * of variable VR store the VR next to the value, and the matching writers need that VR to choose
 * the binary type. The writers treat empty input as nothing to do: they return success and leave
 * the file untouched.
 */
#include "mdfields.h"

#include <cstdio>

namespace NSDICOMWRAPPER {

CFieldVisitor::~CFieldVisitor() = default;

namespace fieldtext {

// Puts a backslash, the DICOM value separator, between values. Empty values keep their place, so
// "1", "", "3" gives two backslashes in a row; an empty list and a list of one empty string both
// give an empty text.
std::string join(const std::vector<std::string>& values)
{
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            text += '\\';
        text += values[i];
    }
    return text;
}

namespace {

// The format must take exactly one unsigned int, which is why each value is cast, and its output
// must fit 16 characters with the terminator. With "%02x" the bytes 10 and 255 become 0a\ff.
template <class T>
std::string hexList(const std::vector<T>& values, const char* format)
{
    std::string text;
    char buffer[16];
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            text += '\\';
        std::snprintf(buffer, sizeof(buffer), format, static_cast<unsigned int>(values[i]));
        text += buffer;
    }
    return text;
}

} // namespace

std::string hexBytes(const std::vector<Uint8>& values) { return hexList(values, "%02x"); }
std::string hexWords(const std::vector<Uint16>& values) { return hexList(values, "%04x"); }

std::string tags(const std::vector<Uint32>& values)
{
    std::string text;
    char buffer[16];
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            text += '\\';
        // The group sits in the low 16 bits and the element in the high 16 bits, as readTagList
        // packs them: 0x00100008 prints as (0008,0010).
        std::snprintf(buffer, sizeof(buffer), "(%04x,%04x)", static_cast<unsigned int>(values[i] & 0xFFFFu),
                      static_cast<unsigned int>(values[i] >> 16));
        text += buffer;
    }
    return text;
}

// The words hold raw bits, so the VR decides their meaning: 0xFFFF prints as ffff for OW, as -1
// for SS and as 65535 for any other VR.
std::string vrWords(Sint32 vr, const std::vector<Uint16>& values)
{
    if (vr == eVROW)
        return hexWords(values);
    std::vector<std::string> texts;
    texts.reserve(values.size());
    for (Uint16 value : values)
        texts.push_back(vr == eVRSS ? NSDICOMWRAPPER::toString(Sint16(value)) : NSDICOMWRAPPER::toString(value));
    return join(texts);
}

} // namespace fieldtext

namespace fieldstep {

// An absent attribute is a success that leaves vr and text as they were. With an unsupported VR
// the result is an error, but vr already holds the VR found.
int readVRNumber(KpDICOMFile* file, const STagDescriptor& tag, Sint32* vr, std::string* text)
{
    if (!file->tagExists(tag, true))
        return eResultSuccess;
    *vr = file->getVR(tag);
    if (*vr == eVRSS)
        return readNumberText<Sint16>(file, tag, text, &KpDICOMFile::getSint16);
    // An xs that was not resolved to US or SS is read as unsigned.
    if (*vr == eVRUS || *vr == eVRxs)
        return readNumberText<Uint16>(file, tag, text, &KpDICOMFile::getUint16);
    return eResultUnsupportedValue;
}

// The list form of readVRNumber, with the same rules for absent attributes and unsupported VRs.
int readVRNumbers(KpDICOMFile* file, const STagDescriptor& tag, Sint32* vr, std::vector<std::string>* texts)
{
    if (!file->tagExists(tag, true))
        return eResultSuccess;
    *vr = file->getVR(tag);
    if (*vr == eVRSS)
        return readNumberTexts<Sint16>(file, tag, texts, &KpDICOMFile::getSint16Array);
    if (*vr == eVRUS || *vr == eVRxs)
        return readNumberTexts<Uint16>(file, tag, texts, &KpDICOMFile::getUint16Array);
    return eResultUnsupportedValue;
}

int readTagList(KpDICOMFile* file, const STagDescriptor& tag, std::vector<Uint32>* tags)
{
    std::vector<Uint16> numbers;
    const int result = file->getUint16Array(tag, &numbers);
    if (result != eResultSuccess)
        return result;
    // Cleared only after a successful read, so a failure keeps the caller's old list. The words
    // 0x0008, 0x0010 then give 0x00100008.
    tags->clear();
    // A damaged value with an odd count loses its last number, never reads past it.
    for (size_t i = 0; i + 1 < numbers.size(); i += 2)
        tags->push_back(Uint32(numbers[i]) | (Uint32(numbers[i + 1]) << 16));
    return eResultSuccess;
}

int readVRWords(KpDICOMFile* file, const STagDescriptor& tag, Sint32* vr, std::vector<Uint16>* words)
{
    if (!file->tagExists(tag, true))
        return eResultSuccess;
    *vr = file->getVR(tag);
    // Signed values go through their own getter and are then stored as the same 16 bits, so -1
    // becomes 0xFFFF. vrWords turns them back when writing.
    if (*vr == eVRSS) {
        std::vector<Sint16> values;
        const int result = file->getSint16Array(tag, &values);
        if (result == eResultSuccess)
            words->assign(values.begin(), values.end());
        return result;
    }
    if (*vr == eVRUS || *vr == eVROW || *vr == eVRxs || *vr == eVRlt)
        return file->getUint16Array(tag, words);
    return eResultUnsupportedValue;
}

} // namespace fieldstep

namespace fieldwrite {

namespace {

template <class T>
std::vector<T> toNumbers(const std::vector<std::string>& texts)
{
    std::vector<T> values;
    values.reserve(texts.size());
    for (const std::string& text : texts)
        values.push_back(stringToNumber<T>(text));
    return values;
}

// Returns a copy of the tag with another VR, so that a value goes out under a definite VR when the
// descriptor holds an ambiguous one such as xs.
STagDescriptor withVR(const STagDescriptor& tag, int vr)
{
    return STagDescriptor{tag.nGroup, tag.nElement, vr};
}

// Protects precision when a list is written back. Record texts have six significant digits, so a
// stored 0.123456789 reads as 0.123457, and parsing that would change the value.
template <class T>
std::vector<T> keptNumbers(KpDICOMFile* file, const STagDescriptor& tag, const std::vector<std::string>& texts,
                           int (KpDICOMFile::*get)(const STagDescriptor&, std::vector<T>*))
{
    std::vector<T> values = toNumbers<T>(texts);
    std::vector<T> asRead;
    // If the values cannot be read from the file, the parsed texts are all there is to write.
    if (file->readAsRead([&] { return (file->*get)(tag, &asRead); }) != eResultSuccess)
        return values;
    // Compares position by position and only as far as both lists reach. An unchanged text takes
    // the stored binary value; an edited, shifted or added one keeps its parsed number.
    for (size_t i = 0; i < values.size() && i < asRead.size(); ++i) {
        if (NSDICOMWRAPPER::toString(asRead[i]) == texts[i])
            values[i] = asRead[i];
    }
    return values;
}

} // namespace

int text(KpDICOMFile* file, const STagDescriptor& tag, const std::string& text)
{
    return text.empty() ? int(eResultSuccess) : file->putString(tag, text);
}

int number(KpDICOMFile* file, const STagDescriptor& tag, const std::string& text)
{
    if (text.empty())
        return eResultSuccess;
    // The VR in the descriptor picks the binary type. VRs without a case, such as DS and IS, are
    // written as the text itself.
    switch (tag.nVR) {
    case eVRFL:
    case eVROF:
        return file->putFloat32(tag, stringToNumber<Float32>(text));
    case eVRFD:
        return file->putFloat64(tag, stringToNumber<Float64>(text));
    case eVRSL:
        return file->putSint32(tag, stringToNumber<Sint32>(text));
    case eVRSS:
        return file->putSint16(tag, stringToNumber<Sint16>(text));
    case eVRUL:
        return file->putUint32(tag, stringToNumber<Uint32>(text));
    case eVRUS:
    case eVRxs:
        return file->putUint16(withVR(tag, eVRUS), stringToNumber<Uint16>(text));
    default:
        return file->putString(tag, text);
    }
}

// Float lists go through keptNumbers because their texts are rounded; integer texts are simply
// parsed. Other VRs get one backslash-joined string.
int numbers(KpDICOMFile* file, const STagDescriptor& tag, const std::vector<std::string>& texts)
{
    if (texts.empty())
        return eResultSuccess;
    switch (tag.nVR) {
    case eVRFL:
    case eVROF:
        return file->putFloat32Array(tag, keptNumbers<Float32>(file, tag, texts, &KpDICOMFile::getFloat32Array));
    case eVRFD:
        return file->putFloat64Array(tag, keptNumbers<Float64>(file, tag, texts, &KpDICOMFile::getFloat64Array));
    case eVRSL:
        return file->putSint32Array(tag, toNumbers<Sint32>(texts));
    case eVRSS:
        return file->putSint16Array(tag, toNumbers<Sint16>(texts));
    case eVRUL:
        return file->putUint32Array(tag, toNumbers<Uint32>(texts));
    case eVRUS:
    case eVRxs:
        return file->putUint16Array(withVR(tag, eVRUS), toNumbers<Uint16>(texts));
    default:
        return file->putString(tag, fieldtext::join(texts));
    }
}

// Counterpart of readVRNumber: vr is the one stored by the read. A value without a VR is skipped
// with success, while a VR other than SS, US or xs is an error.
int vrNumber(KpDICOMFile* file, const STagDescriptor& tag, Sint32 vr, const std::string& text)
{
    if (text.empty() || vr == eVRNone)
        return eResultSuccess;
    if (vr == eVRSS)
        return file->putSint16(withVR(tag, eVRSS), stringToNumber<Sint16>(text));
    if (vr == eVRUS || vr == eVRxs)
        return file->putUint16(withVR(tag, eVRUS), stringToNumber<Uint16>(text));
    return eResultUnsupportedValue;
}

int vrNumbers(KpDICOMFile* file, const STagDescriptor& tag, Sint32 vr, const std::vector<std::string>& texts)
{
    if (texts.empty() || vr == eVRNone)
        return eResultSuccess;
    if (vr == eVRSS)
        return file->putSint16Array(withVR(tag, eVRSS), toNumbers<Sint16>(texts));
    if (vr == eVRUS || vr == eVRxs)
        return file->putUint16Array(withVR(tag, eVRUS), toNumbers<Uint16>(texts));
    return eResultUnsupportedValue;
}

int tagList(KpDICOMFile* file, const STagDescriptor& tag, const std::vector<Uint32>& tags)
{
    if (tags.empty())
        return eResultSuccess;
    std::vector<Uint16> words;
    words.reserve(tags.size() * 2);
    // Group word first, then element word, the reverse of readTagList: 0x00100008 is written as
    // 0x0008, 0x0010 with VR AT.
    for (Uint32 value : tags) {
        words.push_back(Uint16(value & 0xFFFFu));
        words.push_back(Uint16(value >> 16));
    }
    return file->putUint16Array(withVR(tag, eVRAT), words);
}

int vrWords(KpDICOMFile* file, const STagDescriptor& tag, Sint32 vr, const std::vector<Uint16>& words)
{
    if (words.empty() || vr == eVRNone)
        return eResultSuccess;
    if (vr == eVRSS)
        return file->putSint16Array(withVR(tag, eVRSS), std::vector<Sint16>(words.begin(), words.end()));
    // Both ambiguous VRs, xs and lt, are written as US; only words read as OW go back as OW.
    if (vr == eVRUS || vr == eVRxs || vr == eVRlt)
        return file->putUint16Array(withVR(tag, eVRUS), words);
    if (vr == eVROW)
        return file->putUint16Array(withVR(tag, eVROW), words);
    return eResultUnsupportedValue;
}

int bytes(KpDICOMFile* file, const STagDescriptor& tag, const std::vector<Uint8>& values)
{
    return values.empty() ? int(eResultSuccess) : file->putUint8Array(tag, values);
}

int words(KpDICOMFile* file, const STagDescriptor& tag, const std::vector<Uint16>& values)
{
    return values.empty() ? int(eResultSuccess) : file->putUint16Array(tag, values);
}

} // namespace fieldwrite

} // namespace NSDICOMWRAPPER
