// Typed attribute writers and readers of KpDICOMFile, the container operations
// and the sequence writer beneath the module writers.
#include "kpdicomfile.h"

#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcdicent.h>
#include <dcmtk/dcmdata/dcdict.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcsequen.h>
#include <dcmtk/dcmdata/dctag.h>
#include <dcmtk/dcmdata/dcuid.h>
#include <dcmtk/dcmdata/dcvrdt.h>
#include <dcmtk/ofstd/ofdatime.h>

#include "logsink.h"

#include <algorithm>
#include <cstring>
#include <new>

using namespace NSDICOMWRAPPER;

namespace {

const char* const kLogComponent = "DICOMWrapper";

const STagDescriptor kPixelDataTag{0x7FE0, 0x0010, eVRox};

DcmTag toolkitTag(const STagDescriptor& tag)
{
    if (tag.nVR == eVRNone)
        return DcmTag(tagKey(tag));
    return DcmTag(tagKey(tag), DcmVR(toToolkitVR(tag.nVR)));
}

bool accepts(std::initializer_list<int> accepted, int vr)
{
    return std::find(accepted.begin(), accepted.end(), vr) != accepted.end();
}

int fromCondition(const OFCondition& status)
{
    return status.good() ? int(eResultSuccess) : int(eResultToolkitFailure);
}

} // namespace

// ---- write frame -------------------------------------------------------------

int KpDICOMFile::writeTarget(const STagDescriptor& tag, DcmItem** item)
{
    if (!m_pFileFormat) {
        m_pFileFormat = new (std::nothrow) DcmFileFormat();
        m_pCurrentItem = nullptr;
    }
    return findTagContainer(tagKey(tag), m_pFileFormat, m_pCurrentItem, item, false, false);
}

template <typename Put>
int KpDICOMFile::putChecked(const STagDescriptor& tag, std::initializer_list<int> accepted, Put put)
{
    DcmItem* item = nullptr;
    const int result = writeTarget(tag, &item);
    if (result != eResultSuccess)
        return result;
    if (!accepts(accepted, tag.nVR))
        return eResultUnsupportedValue;
    return fromCondition(put(item, toolkitTag(tag)));
}

template <typename T, typename Fill>
int KpDICOMFile::fillEmpty(const STagDescriptor& tag, std::initializer_list<int> accepted,
                           const std::vector<T>& values, Fill fill)
{
    DcmItem* item = nullptr;
    const int result = writeTarget(tag, &item);
    if (result != eResultSuccess)
        return result;
    if (!accepts(accepted, tag.nVR))
        return eResultUnsupportedValue;
    if (item->insertEmptyElement(toolkitTag(tag), OFTrue).bad())
        return eResultToolkitFailure;
    DcmElement* element = nullptr;
    if (item->findAndGetElement(tagKey(tag), element, OFFalse, OFFalse).bad() || !element)
        return eResultToolkitFailure;
    return fromCondition(fill(element, values.data(), static_cast<unsigned long>(values.size())));
}

int KpDICOMFile::putFloat32(const STagDescriptor& tag, Float32 value, unsigned long position)
{
    return putChecked(tag, {eVRFL, eVROF}, [&](DcmItem* item, const DcmTag& key) {
        return item->putAndInsertFloat32(key, value, position, OFTrue);
    });
}

int KpDICOMFile::putFloat32Array(const STagDescriptor& tag, const std::vector<Float32>& values)
{
    return fillEmpty(tag, {eVRFL, eVROF}, values, [](DcmElement* element, const Float32* data, unsigned long count) {
        return element->putFloat32Array(data, count);
    });
}

int KpDICOMFile::putFloat64(const STagDescriptor& tag, Float64 value, unsigned long position)
{
    return putChecked(tag, {eVRFD}, [&](DcmItem* item, const DcmTag& key) {
        return item->putAndInsertFloat64(key, value, position, OFTrue);
    });
}

int KpDICOMFile::putFloat64Array(const STagDescriptor& tag, const std::vector<Float64>& values)
{
    return fillEmpty(tag, {eVRFD}, values, [](DcmElement* element, const Float64* data, unsigned long count) {
        return element->putFloat64Array(data, count);
    });
}

int KpDICOMFile::putSint16(const STagDescriptor& tag, Sint16 value, unsigned long position)
{
    return putChecked(tag, {eVRSS, eVRUS, eVRxs}, [&](DcmItem* item, const DcmTag& key) {
        return item->putAndInsertSint16(key, value, position, OFTrue);
    });
}

int KpDICOMFile::putSint16Array(const STagDescriptor& tag, const std::vector<Sint16>& values)
{
    return putChecked(tag, {eVRSS, eVRUS, eVRxs}, [&](DcmItem* item, const DcmTag& key) {
        return item->putAndInsertSint16Array(key, values.data(), static_cast<unsigned long>(values.size()), OFTrue);
    });
}

int KpDICOMFile::putSint32(const STagDescriptor& tag, Sint32 value, unsigned long position)
{
    return putChecked(tag, {eVRSL}, [&](DcmItem* item, const DcmTag& key) {
        return item->putAndInsertSint32(key, value, position, OFTrue);
    });
}

int KpDICOMFile::putSint32Array(const STagDescriptor& tag, const std::vector<Sint32>& values)
{
    return fillEmpty(tag, {eVRSL}, values, [](DcmElement* element, const Sint32* data, unsigned long count) {
        return element->putSint32Array(data, count);
    });
}

int KpDICOMFile::putUint16(const STagDescriptor& tag, Uint16 value, unsigned long position)
{
    return putChecked(tag, {eVRSS, eVRUS, eVRxs}, [&](DcmItem* item, const DcmTag& key) {
        return item->putAndInsertUint16(key, value, position, OFTrue);
    });
}

int KpDICOMFile::putUint16Array(const STagDescriptor& tag, const Uint16* values, Uint32 count)
{
    DcmItem* item = nullptr;
    const int result = writeTarget(tag, &item);
    if (result != eResultSuccess)
        return result;
    if (!accepts({eVRAT, eVROB, eVROW, eVRSS, eVRUS, eVRox, eVRxs}, tag.nVR))
        return eResultUnsupportedValue;
    // The toolkit counts attribute tags, two words each.
    if (tag.nVR == eVRAT)
        count /= 2;
    if (!values || count == 0)
        return eResultBadArgument;
    return fromCondition(item->putAndInsertUint16Array(toolkitTag(tag), values, count, OFTrue));
}

int KpDICOMFile::putUint16Array(const STagDescriptor& tag, const std::vector<Uint16>& values)
{
    return putUint16Array(tag, values.data(), static_cast<Uint32>(values.size()));
}

int KpDICOMFile::putUint32(const STagDescriptor& tag, Uint32 value, unsigned long position)
{
    return putChecked(tag, {eVRUL}, [&](DcmItem* item, const DcmTag& key) {
        return item->putAndInsertUint32(key, value, position, OFTrue);
    });
}

int KpDICOMFile::putUint32Array(const STagDescriptor& tag, const std::vector<Uint32>& values)
{
    return fillEmpty(tag, {eVRUL}, values, [](DcmElement* element, const Uint32* data, unsigned long count) {
        return element->putUint32Array(data, count);
    });
}

int KpDICOMFile::putUint8Array(const STagDescriptor& tag, const Uint8* values, Uint32 count)
{
    DcmItem* item = nullptr;
    const int result = writeTarget(tag, &item);
    if (result != eResultSuccess)
        return result;
    if (!accepts({eVROB, eVROW, eVRox}, tag.nVR))
        return eResultUnsupportedValue;
    if (!values || count == 0)
        return eResultBadArgument;
    return fromCondition(item->putAndInsertUint8Array(toolkitTag(tag), values, count, OFTrue));
}

int KpDICOMFile::putUint8Array(const STagDescriptor& tag, const std::vector<Uint8>& values)
{
    return putUint8Array(tag, values.data(), static_cast<Uint32>(values.size()));
}

int KpDICOMFile::putPixelData(const void* values, Uint32 count, int vr)
{
    DcmItem* item = nullptr;
    const int result = writeTarget(kPixelDataTag, &item);
    if (result != eResultSuccess)
        return result;
    if (!values || count == 0)
        return eResultBadArgument;
    if (vr == eVROB)
        return putUint8Array(kPixelDataTag, static_cast<const Uint8*>(values), count);
    if (vr == eVROW)
        return putUint16Array(kPixelDataTag, static_cast<const Uint16*>(values), count);
    return eResultUnsupportedValue;
}

int KpDICOMFile::putEmpty(const STagDescriptor& tag, bool replace)
{
    DcmItem* item = nullptr;
    const int result = writeTarget(tag, &item);
    if (result != eResultSuccess)
        return result;
    return fromCondition(item->insertEmptyElement(toolkitTag(tag), replace ? OFTrue : OFFalse));
}

int KpDICOMFile::removeTag(const STagDescriptor& tag)
{
    DcmItem* item = nullptr;
    const int found = findTagContainer(tagKey(tag), m_pFileFormat, m_pCurrentItem, &item, false, false);
    if (found != eResultSuccess)
        return found;
    if (!item->tagExists(tagKey(tag), OFFalse))
        return eResultAbsent;
    const int result = item->tagExistsWithValue(tagKey(tag), OFFalse) ? int(eResultSuccess) : int(eResultEmpty);
    DcmElement* element = item->remove(tagKey(tag));
    if (!element)
        return eResultToolkitFailure;
    delete element;
    return result;
}

// ---- sequences ---------------------------------------------------------------

int KpDICOMFile::insertSequenceItem(const DcmTag& sequenceTag, DcmFileFormat* fileFormat, DcmItem* parentItem,
                                    DcmItem** newItem, bool recreate)
{
    DcmItem* parent = parentItem;
    if (!parent && fileFormat)
        parent = fileFormat->getDataset();
    if (!parent)
        return eResultNoData;
    if (recreate && parent->insertEmptyElement(sequenceTag, OFTrue).bad())
        return eResultToolkitFailure;
    DcmItem* item = new (std::nothrow) DcmItem();
    if (!item)
        return eResultToolkitFailure;
    if (parent->insertSequenceItem(sequenceTag, item, -2).bad()) {
        // Not taken into the sequence, so still ours.
        DcmSequenceOfItems* sequence = nullptr;
        bool held = false;
        if (parent->findAndGetSequence(sequenceTag, sequence, OFFalse, OFFalse).good() && sequence) {
            for (unsigned long i = 0; i < sequence->card(); ++i)
                held = held || sequence->getItem(i) == item;
        }
        if (!held)
            delete item;
        return eResultToolkitFailure;
    }
    if (newItem)
        *newItem = item;
    return eResultSuccess;
}

namespace {

// Restores where the values as read are when an item's writer ends.
class CAsReadGuard
{
public:
    CAsReadGuard(bool& elsewhere, DcmItem*& item)
        : m_elsewhere(elsewhere)
        , m_item(item)
        , m_savedElsewhere(elsewhere)
        , m_savedItem(item)
    {
    }
    ~CAsReadGuard()
    {
        m_elsewhere = m_savedElsewhere;
        m_item = m_savedItem;
    }
    CAsReadGuard(const CAsReadGuard&) = delete;
    CAsReadGuard& operator=(const CAsReadGuard&) = delete;

private:
    bool& m_elsewhere;
    DcmItem*& m_item;
    bool m_savedElsewhere;
    DcmItem* m_savedItem;
};

DcmItem* itemOf(DcmSequenceOfItems* sequence, size_t index)
{
    return sequence && index < sequence->card() ? sequence->getItem(static_cast<unsigned long>(index)) : nullptr;
}

} // namespace

int KpDICOMFile::writeItems(const DcmTagKey& key, size_t count, KpDICOMFile* file,
                            const std::function<int(size_t)>& each)
{
    if (!file)
        return eResultBadArgument;
    if (count == 0)
        return eResultSuccess;
    DcmItem* const parent = file->m_pCurrentItem;
    const DcmTag sequenceTag(key, DcmVR(EVR_SQ));
    // The sequence as read; one in place is taken out before it is made anew,
    // so its items can still be read while the new ones are written.
    DcmItem* readParent = file->m_pAsReadItem;
    if (!file->m_bAsReadElsewhere)
        readParent = parent ? parent : (file->m_pFileFormat ? file->m_pFileFormat->getDataset() : nullptr);
    DcmSequenceOfItems* asRead = nullptr;
    if (readParent && readParent->findAndGetSequence(key, asRead, OFFalse, OFFalse).bad())
        asRead = nullptr;
    std::unique_ptr<DcmElement> detached;
    if (asRead && !file->m_bAsReadElsewhere)
        detached.reset(readParent->remove(asRead));
    CAsReadGuard guard(file->m_bAsReadElsewhere, file->m_pAsReadItem);
    for (size_t i = 0; i < count; ++i) {
        DcmItem* item = nullptr;
        int result = insertSequenceItem(sequenceTag, file->m_pFileFormat, parent, &item, i == 0);
        if (result != eResultSuccess && i == 0 && detached && readParent->insert(detached.get(), OFTrue).good())
            detached.release();
        if (result == eResultSuccess) {
            file->m_pCurrentItem = item;
            file->m_bAsReadElsewhere = true;
            file->m_pAsReadItem = itemOf(asRead, i);
            result = each(i);
        }
        file->m_pCurrentItem = parent;
        if (result != eResultSuccess)
            return result;
    }
    return eResultSuccess;
}

int KpDICOMFile::inSequenceItem(const DcmTagKey& key, size_t index, KpDICOMFile* file,
                                const std::function<int()>& body)
{
    if (!file)
        return eResultBadArgument;
    DcmItem* const parent = file->m_pCurrentItem;
    DcmItem* container = parent;
    if (!container && file->m_pFileFormat)
        container = file->m_pFileFormat->getDataset();
    if (!container)
        return eResultNoData;
    const DcmTag sequenceTag(key, DcmVR(EVR_SQ));
    DcmSequenceOfItems* sequence = nullptr;
    if (container->findAndGetSequence(key, sequence, OFFalse, OFFalse).bad() || !sequence) {
        if (container->insertEmptyElement(sequenceTag, OFTrue).bad()
            || container->findAndGetSequence(key, sequence, OFFalse, OFFalse).bad() || !sequence)
            return eResultToolkitFailure;
    }
    while (sequence->card() <= index) {
        DcmItem* item = nullptr;
        const int result = insertSequenceItem(sequenceTag, nullptr, container, &item, false);
        if (result != eResultSuccess)
            return result;
    }
    CAsReadGuard guard(file->m_bAsReadElsewhere, file->m_pAsReadItem);
    if (file->m_bAsReadElsewhere) {
        DcmSequenceOfItems* asRead = nullptr;
        if (!file->m_pAsReadItem || file->m_pAsReadItem->findAndGetSequence(key, asRead, OFFalse, OFFalse).bad())
            asRead = nullptr;
        file->m_pAsReadItem = itemOf(asRead, index);
    }
    file->m_pCurrentItem = sequence->getItem(static_cast<unsigned long>(index));
    const int result = body();
    file->m_pCurrentItem = parent;
    return result;
}

int KpDICOMFile::readAsRead(const std::function<int()>& read)
{
    if (!m_bAsReadElsewhere)
        return read();
    if (!m_pAsReadItem)
        return eResultAbsent;
    DcmItem* const current = m_pCurrentItem;
    m_pCurrentItem = m_pAsReadItem;
    const int result = read();
    m_pCurrentItem = current;
    return result;
}

int KpDICOMFile::keepAsRead(const STagDescriptor& tag)
{
    if (!m_bAsReadElsewhere || !m_pAsReadItem)
        return eResultSuccess;
    DcmElement* element = nullptr;
    if (m_pAsReadItem->findAndGetElement(tagKey(tag), element, OFFalse, OFFalse).bad() || !element)
        return eResultSuccess;
    DcmItem* item = nullptr;
    const int result = writeTarget(tag, &item);
    if (result != eResultSuccess)
        return result;
    std::unique_ptr<DcmElement> copy(static_cast<DcmElement*>(element->clone()));
    if (!copy || item->insert(copy.get(), OFTrue).bad())
        return eResultToolkitFailure;
    copy.release();
    return eResultSuccess;
}

// ---- readers -----------------------------------------------------------------

int KpDICOMFile::readTarget(const STagDescriptor& tag, DcmItem** item)
{
    return findTagContainer(tagKey(tag), m_pFileFormat, m_pCurrentItem, item, true, false);
}

int KpDICOMFile::getVM(const STagDescriptor& tag)
{
    DcmItem* item = nullptr;
    DcmElement* element = nullptr;
    if (readTarget(tag, &item) != eResultSuccess || item->findAndGetElement(tagKey(tag), element, OFFalse).bad()
        || !element)
        return 0;
    return static_cast<int>(element->getVM());
}

int KpDICOMFile::getLength(const STagDescriptor& tag)
{
    DcmItem* item = nullptr;
    DcmElement* element = nullptr;
    if (readTarget(tag, &item) != eResultSuccess || item->findAndGetElement(tagKey(tag), element, OFFalse).bad()
        || !element)
        return 0;
    return static_cast<int>(element->getLength(EXS_LittleEndianImplicit, EET_ExplicitLength));
}

namespace {

template <typename T, typename Get>
int copyIntoBuffer(DcmItem* item, const DcmTagKey& key, T* buffer, Uint32 capacity, Uint32* count, Get get)
{
    if (!buffer) {
        DcmElement* element = nullptr;
        if (item->findAndGetElement(key, element, OFFalse).bad() || !element)
            return eResultToolkitFailure;
        if (count)
            *count = static_cast<Uint32>(element->getLength() / sizeof(T));
        return eResultSuccess;
    }
    const T* data = nullptr;
    unsigned long values = 0;
    if (get(item, key, data, values).bad() || (values > 0 && !data))
        return eResultToolkitFailure;
    // The file is outside input: a value longer than the caller's buffer is refused.
    if (values > capacity)
        return eResultBadArgument;
    std::memcpy(buffer, data, values * sizeof(T));
    if (count)
        *count = static_cast<Uint32>(values);
    return eResultSuccess;
}

} // namespace

int KpDICOMFile::getUint16Array(const STagDescriptor& tag, Uint16* buffer, Uint32 capacity, Uint32* count)
{
    DcmItem* item = nullptr;
    const int result = readTarget(tag, &item);
    if (result != eResultSuccess)
        return result;
    return copyIntoBuffer(item, tagKey(tag), buffer, capacity, count,
                          [](DcmItem* at, const DcmTagKey& key, const Uint16*& data, unsigned long& values) {
                              return at->findAndGetUint16Array(key, data, &values, OFFalse);
                          });
}

int KpDICOMFile::getUint8Array(const STagDescriptor& tag, Uint8* buffer, Uint32 capacity, Uint32* count)
{
    DcmItem* item = nullptr;
    const int result = readTarget(tag, &item);
    if (result != eResultSuccess)
        return result;
    return copyIntoBuffer(item, tagKey(tag), buffer, capacity, count,
                          [](DcmItem* at, const DcmTagKey& key, const Uint8*& data, unsigned long& values) {
                              return at->findAndGetUint8Array(key, data, &values, OFFalse);
                          });
}

int KpDICOMFile::getUint16Array(const STagDescriptor& tag, const Uint16** values, Uint32* count)
{
    DcmItem* item = nullptr;
    const int result = readTarget(tag, &item);
    if (result != eResultSuccess)
        return result;
    const Uint16* data = nullptr;
    unsigned long found = 0;
    if (item->findAndGetUint16Array(tagKey(tag), data, &found, OFFalse).bad()) {
        Logsink::GetInstance().Log(kLogComponent, Logsink::Debug, std::string("Failed to find and get unsigned int 16 array."));
        return eResultToolkitFailure;
    }
    if (values)
        *values = data;
    if (count)
        *count = static_cast<Uint32>(found);
    return eResultSuccess;
}

int KpDICOMFile::getUint8Array(const STagDescriptor& tag, const Uint8** values, Uint32* count)
{
    DcmItem* item = nullptr;
    const int result = readTarget(tag, &item);
    if (result != eResultSuccess)
        return result;
    const Uint8* data = nullptr;
    unsigned long found = 0;
    if (item->findAndGetUint8Array(tagKey(tag), data, &found, OFFalse).bad()) {
        Logsink::GetInstance().Log(kLogComponent, Logsink::Debug, std::string("Failed to find and get unsigned int 8 array."));
        return eResultToolkitFailure;
    }
    if (values)
        *values = data;
    if (count)
        *count = static_cast<Uint32>(found);
    return eResultSuccess;
}

int KpDICOMFile::getPixelData(void* buffer, Uint32 capacity, Uint32* count, Sint32* vr)
{
    const int present = readTarget(kPixelDataTag, nullptr);
    if (present != eResultSuccess && present != eResultEmpty)
        return present;
    if (m_pCurrentItem || !m_pFileFormat->getDataset())
        return eResultNoData;
    const int found = getVR(kPixelDataTag);
    // getVR finds no element with an empty value; the element still has its VR.
    Sint32 elementVR = found;
    if (present == eResultEmpty) {
        DcmElement* element = nullptr;
        if (m_pFileFormat->getDataset()->findAndGetElement(tagKey(kPixelDataTag), element, OFFalse).good() && element)
            elementVR = fromToolkitVR(element->getTag().getEVR());
    }
    if (vr)
        *vr = elementVR;
    int result = eResultUnsupportedValue;
    const STagDescriptor tag{kPixelDataTag.nGroup, kPixelDataTag.nElement, elementVR};
    if (elementVR == eVROB)
        result = getUint8Array(tag, static_cast<Uint8*>(buffer), capacity, count);
    else if (elementVR == eVROW)
        result = getUint16Array(tag, static_cast<Uint16*>(buffer), capacity, count);
    compactPixelData(m_pFileFormat->getDataset());
    return result;
}

int KpDICOMFile::getPixelData(const void** values, Uint32* count, Sint32* vr)
{
    const int present = readTarget(kPixelDataTag, nullptr);
    if (present != eResultSuccess && present != eResultEmpty)
        return present;
    DcmDataset* dataset = m_pFileFormat->getDataset();
    if (m_pCurrentItem || !dataset) {
        Logsink::GetInstance().Log(kLogComponent, Logsink::Info, std::string("The DICOM data set is null pointer."));
        return eResultNoData;
    }
    const int syntax = fromToolkitTransferSyntax(dataset->getOriginalXfer());
    if (dataset->getOriginalXfer() != EXS_Unknown && syntax != eTSLittleEndianExplicit) {
        const int decoded = decompressPixelData(dataset, syntax);
        if (decoded != eResultSuccess)
            return decoded;
    }
    const Sint32 elementVR = getVR(kPixelDataTag);
    if (vr)
        *vr = elementVR;
    const STagDescriptor tag{kPixelDataTag.nGroup, kPixelDataTag.nElement, elementVR};
    if (elementVR == eVROB)
        return getUint8Array(tag, reinterpret_cast<const Uint8**>(values), count);
    if (elementVR == eVROW)
        return getUint16Array(tag, reinterpret_cast<const Uint16**>(values), count);
    Logsink::GetInstance().Log(kLogComponent, Logsink::Info, std::string("Invalid value representation type."));
    return eResultUnsupportedValue;
}

int KpDICOMFile::getDictionaryVR(Uint16 group, Uint16 element)
{
    const DcmTag tag(DcmTagKey(group, element));
    return fromToolkitVR(tag.getEVR());
}

SDateTime KpDICOMFile::parseDateTime(const std::string& text)
{
    SDateTime result;
    const OFString value(text.c_str(), text.size());
    if (text.empty() || DcmDateTime::checkStringValue(value, "1-n").bad())
        return result;
    OFDateTime parsed;
    if (DcmDateTime::getOFDateTimeFromString(value, parsed).bad() || !parsed.isValid())
        return result;
    const OFDate& date = parsed.getDate();
    const OFTime& time = parsed.getTime();
    result.date.nYear = static_cast<int>(date.getYear());
    result.date.nMonth = static_cast<int>(date.getMonth());
    result.date.nDay = static_cast<int>(date.getDay());
    result.time.nHour = static_cast<int>(time.getHour());
    result.time.nMinute = static_cast<int>(time.getMinute());
    result.time.dSecond = time.getSecond();
    result.time.dTimeZone = time.getTimeZone();
    return result;
}

std::string KpDICOMFile::generateUID(const char* root)
{
    char buffer[65];
    std::memset(buffer, 0, sizeof(buffer));
    dcmGenerateUniqueIdentifier(buffer, root ? root : SITE_INSTANCE_UID_ROOT);
    return std::string(buffer);
}
