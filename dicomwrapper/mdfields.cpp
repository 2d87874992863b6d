#include "mdfields.h"

#include <cstdio>

namespace NSDICOMWRAPPER {

CFieldVisitor::~CFieldVisitor() = default;

namespace fieldtext {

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
        std::snprintf(buffer, sizeof(buffer), "(%04x,%04x)", static_cast<unsigned int>(values[i] & 0xFFFFu),
                      static_cast<unsigned int>(values[i] >> 16));
        text += buffer;
    }
    return text;
}

} // namespace fieldtext

namespace fieldstep {

int readVRNumber(KpDICOMFile* file, const STagDescriptor& tag, Sint32* vr, std::string* text)
{
    if (!file->tagExists(tag, true))
        return eResultSuccess;
    *vr = file->getVR(tag);
    if (*vr == eVRSS)
        return readNumberText<Sint16>(file, tag, text, &KpDICOMFile::getSint16);
    if (*vr == eVRUS || *vr == eVRxs)
        return readNumberText<Uint16>(file, tag, text, &KpDICOMFile::getUint16);
    return eResultUnsupportedValue;
}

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
    tags->clear();
    // A damaged value with an odd count loses its last number, never reads past it.
    for (size_t i = 0; i + 1 < numbers.size(); i += 2)
        tags->push_back(Uint32(numbers[i]) | (Uint32(numbers[i + 1]) << 16));
    return eResultSuccess;
}

} // namespace fieldstep

} // namespace NSDICOMWRAPPER
