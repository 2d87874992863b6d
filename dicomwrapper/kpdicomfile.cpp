/*
 * Holds one DICOM file as a toolkit DcmFileFormat, reads and edits its attributes, saves it, and
 * turns toolkit conditions into the wrapper's integer codes. The getters first settle which
 * container a tag belongs to (the current item when one is set, else the meta header or the data
 * set) and then make one toolkit call on it. Sequence walks work by moving the current item, so
 * the same getters serve at top level and inside items. That pointer is borrowed from the file
 * format and has to be cleared whenever the format is replaced or reloaded. A save runs from
 * saveFile through prepareWrite to writeFile, and overwriting the loaded file ends with a reload.
 */
#include "kpdicomfile.h"

#include <dcmtk/dcmdata/dcdatset.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcmetinf.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dctag.h>
#include <dcmtk/dcmdata/dcvrda.h>
#include <dcmtk/dcmdata/dcvrtm.h>
#include <dcmtk/dcmimgle/dcmimage.h>
#include <dcmtk/ofstd/ofdate.h>
#include <dcmtk/ofstd/oftime.h>

#include "cdurablefile.h"
#include "kpdicombounds.h"
#include "logsink.h"

#include <QDate>
#include <QFile>
#include <QString>

#include <atomic>
#include <cstdio>
#include <new>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

using namespace NSDICOMWRAPPER;

namespace {

// Values longer than this many bytes are left on disk until something asks for them. The data set
// therefore depends on its source file after loading, which the save path has to allow for.
constexpr Uint32 kMaxReadLength = 4096;
const char* const kLogComponent = "DICOMWrapper";

// The toolkit's reason, logged where it becomes the wrapper's code.
int toolkitFailure(const char* what, const std::string& fileName, const OFCondition& status)
{
    Logsink::GetInstance().Log(kLogComponent, Logsink::Warning,
                               QStringLiteral("Cannot %1 %2: %3")
                                   .arg(QLatin1String(what), QFile::decodeName(fileName.c_str()),
                                        QString::fromLatin1(status.text())));
    // Returning the code lets a caller log the reason and leave in one statement.
    return eResultToolkitFailure;
}

// Refuses the odd groups 0001, 0003, 0005 and 0007, and FFFF. Group 0009 passes as an ordinary
// private group, and 0002 passes because it is even.
bool isIllegalGroup(Uint16 group)
{
    return ((group & 1) != 0 && group <= 0x0007) || group == 0xFFFF;
}

// Restores the current item when a sequence walk leaves, also by an exception.
class CurrentItemGuard
{
public:
    // Takes the pointer by reference and saves its value at once, so the guard has to be built
    // before the walk moves the current item. Nested walks each have their own guard and unwind in
    // reverse order.
    explicit CurrentItemGuard(DcmItem*& item) : m_item(item), m_saved(item) {}
    ~CurrentItemGuard() { m_item = m_saved; }
    CurrentItemGuard(const CurrentItemGuard&) = delete;
    CurrentItemGuard& operator=(const CurrentItemGuard&) = delete;

private:
    // A reference to the file object's own member, so the guard must not outlive that object.
    DcmItem*& m_item;
    DcmItem* m_saved;
};

// Compares device and inode when the texts differ, so a relative path, a symbolic link or a hard
// link to the same file is recognised. A target that does not exist yet counts as different.
bool isSameFile(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty())
        return false;
    if (a == b)
        return true;
    struct stat first {};
    struct stat second {};
    if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace

KpDICOMFile::KpDICOMFile() = default;

// Delegating to the default constructor first gives the assignment null pointers to delete, and
// lets the destructor clean up if the copying throws.
KpDICOMFile::KpDICOMFile(const KpDICOMFile& other) : KpDICOMFile()
{
    *this = other;
}

KpDICOMFile& KpDICOMFile::operator=(const KpDICOMFile& other)
{
    // Without this test a self-assignment would delete the very data set it is about to copy.
    if (this == &other)
        return *this;
    m_strFilePath.clear();
    m_nImageFrames = 0;
    delete m_pFileFormat;
    m_pFileFormat = nullptr;
    // Pointed into the format just deleted. The copy starts at the top level, since the other
    // object's item belongs to the other object's tree.
    m_pCurrentItem = nullptr;
    m_bAsReadElsewhere = false;
    m_pAsReadItem = nullptr;
    delete m_pImage;
    m_pImage = nullptr;

    m_strFilePath = other.m_strFilePath;
    m_nImageFrames = other.m_nImageFrames;
    // The image is not copied but opened again from the file at the path, from frame 0 with the
    // same frame count. It stays null when that is refused.
    if (other.m_pImage)
        m_pImage = openMultiFrameImage(m_strFilePath.c_str(), 0, m_nImageFrames);
    // The data set itself is copied, with every change made since loading.
    if (other.m_pFileFormat)
        m_pFileFormat = new DcmFileFormat(*other.m_pFileFormat);
    return *this;
}

KpDICOMFile::KpDICOMFile(KpDICOMFile&& other) noexcept : KpDICOMFile()
{
    *this = std::move(other);
}

KpDICOMFile& KpDICOMFile::operator=(KpDICOMFile&& other) noexcept
{
    if (this == &other)
        return *this;
    delete m_pFileFormat;
    delete m_pImage;
    m_strFilePath = std::move(other.m_strFilePath);
    // A moved-from string has an unspecified value, so it is emptied explicitly.
    other.m_strFilePath.clear();
    // Leaving null behind keeps the source's destructor from deleting what now belongs here.
    m_pFileFormat = std::exchange(other.m_pFileFormat, nullptr);
    m_pImage = std::exchange(other.m_pImage, nullptr);
    m_nImageFrames = std::exchange(other.m_nImageFrames, 0);
    m_pCurrentItem = nullptr;
    m_bAsReadElsewhere = false;
    m_pAsReadItem = nullptr;
    // The source's item lies in the tree that has just changed owner.
    other.m_pCurrentItem = nullptr;
    other.m_bAsReadElsewhere = false;
    other.m_pAsReadItem = nullptr;
    return *this;
}

KpDICOMFile::~KpDICOMFile()
{
    m_strFilePath.clear();
    delete m_pFileFormat;
    m_pFileFormat = nullptr;
    // Only forgotten, not deleted: the item was owned by the file format.
    m_pCurrentItem = nullptr;
    delete m_pImage;
    m_pImage = nullptr;
}

int KpDICOMFile::loadFile(const char* fileName)
{
    // The format object is kept from load to load, so pointers to it from getFileFormat() stay
    // valid while its contents are replaced.
    if (!m_pFileFormat)
        m_pFileFormat = new (std::nothrow) DcmFileFormat();
    // Cleared before the read, because reading replaces the tree this pointer refers to.
    m_pCurrentItem = nullptr;
    if (!m_pFileFormat)
        return eResultNoData;
    if (!fileName)
        return eResultBadArgument;
    // Nothing of a refused file stays, as after a read the toolkit failed.
    OFCondition status;
    // Two kinds of failure arrive here. A bad status is the toolkit's and is logged now; a good
    // status means the bounds check refused the file and has already logged why.
    if (KpDICOMBounds::loadFile(m_pFileFormat, fileName, kMaxReadLength, &status) != eResultSuccess)
        return status.bad() ? toolkitFailure("read", fileName, status) : eResultToolkitFailure;
    m_strFilePath = fileName;
    return eResultSuccess;
}

// With searchNested the container handed back is still the outer one where the search starts, not
// the nested item holding the tag. The caller has to repeat the nested search in its own toolkit
// call, as getString does.
int KpDICOMFile::findTagContainer(const DcmTagKey& key, DcmFileFormat* fileFormat, DcmItem* currentItem,
                                  DcmItem** container, bool checkPresence, bool searchNested)
{
    if (isIllegalGroup(key.getGroup()))
        return eResultBadArgument;
    // A current item wins over everything else, even for a tag of group 0002.
    DcmItem* item = currentItem;
    if (!item) {
        if (!fileFormat)
            return eResultNoData;
        // So (0002,0010) is looked up in the meta header and (0008,0018) in the data set.
        if (key.getGroup() == 0x0002)
            item = fileFormat->getMetaInfo();
        else
            item = fileFormat->getDataset();
        if (!item)
            return eResultNoData;
    }
    // Two tests keep the cases apart: no element gives eResultAbsent, an element of zero length
    // gives eResultEmpty. Writers skip both, as their element may not exist yet.
    if (checkPresence) {
        if (!item->tagExists(key, searchNested))
            return eResultAbsent;
        if (!item->tagExistsWithValue(key, searchNested))
            return eResultEmpty;
    }
    if (container)
        *container = item;
    return eResultSuccess;
}

// The way in for the readers: presence is checked, so success means that the element is there and
// has a value.
int KpDICOMFile::container(const STagDescriptor& tag, DcmItem** item, bool searchNested)
{
    return findTagContainer(tagKey(tag), m_pFileFormat, m_pCurrentItem, item, true, searchNested);
}

bool KpDICOMFile::tagExists(const STagDescriptor& tag, bool valueRequired)
{
    const int result = container(tag, nullptr);
    if (result == eResultSuccess)
        return true;
    // A zero-length element counts as existing unless the caller requires a value. Other codes,
    // such as a refused group or no loaded file, end as false.
    if (result == eResultEmpty)
        return !valueRequired;
    return false;
}

// Goes through the same presence check as the value getters, so an element without a value also
// gives eVRNone.
int KpDICOMFile::getVR(const STagDescriptor& tag)
{
    DcmItem* item = nullptr;
    if (container(tag, &item) != eResultSuccess)
        return eVRNone;
    DcmElement* element = nullptr;
    if (item->findAndGetElement(tagKey(tag), element, OFFalse).bad() || !element)
        return eVRNone;
    // The VR the element carries (as stored), not the toolkit's class of it.
    return fromToolkitVR(element->getTag().getEVR());
}

int KpDICOMFile::getString(const STagDescriptor& tag, std::string* value, bool searchNested)
{
    DcmItem* item = nullptr;
    const int result = container(tag, &item, searchNested);
    if (result != eResultSuccess)
        return result;
    const char* text = nullptr;
    Uint32 length = 0;
    if (item->findAndGetString(tagKey(tag), text, length, searchNested ? OFTrue : OFFalse).bad())
        return eResultToolkitFailure;
    // A null target still gets the full check and conversion, so the code alone can be asked for.
    if (!value)
        return eResultSuccess;
    if (!text || length == 0)
        value->clear();
    else
        value->assign(text, length);
    return eResultSuccess;
}

// Shared body of the scalar getters; `get` is the toolkit call for the type. A failed conversion
// sets the target to 0, whereas an absent or empty tag leaves the target as it was.
template <typename T, typename Get>
int KpDICOMFile::getValue(const STagDescriptor& tag, T* value, Get get)
{
    DcmItem* item = nullptr;
    const int result = container(tag, &item);
    if (result != eResultSuccess)
        return result;
    T read = 0;
    if (get(item, tagKey(tag), read).bad()) {
        if (value)
            *value = 0;
        return eResultToolkitFailure;
    }
    if (value)
        *value = read;
    return eResultSuccess;
}

int KpDICOMFile::getUint16(const STagDescriptor& tag, Uint16* value, unsigned long position)
{
    return getValue(tag, value, [position](DcmItem* item, const DcmTagKey& key, Uint16& v) {
        // The nested search stays off, so a value of the same tag deeper in a sequence is not
        // taken for this container's own.
        return item->findAndGetUint16(key, v, position, OFFalse);
    });
}

int KpDICOMFile::getSint16(const STagDescriptor& tag, Sint16* value, unsigned long position)
{
    return getValue(tag, value, [position](DcmItem* item, const DcmTagKey& key, Sint16& v) {
        return item->findAndGetSint16(key, v, position, OFFalse);
    });
}

int KpDICOMFile::getSint32(const STagDescriptor& tag, Sint32* value, unsigned long position)
{
    return getValue(tag, value, [position](DcmItem* item, const DcmTagKey& key, Sint32& v) {
        return item->findAndGetSint32(key, v, position, OFFalse);
    });
}

int KpDICOMFile::getFloat32(const STagDescriptor& tag, Float32* value, unsigned long position)
{
    return getValue(tag, value, [position](DcmItem* item, const DcmTagKey& key, Float32& v) {
        return item->findAndGetFloat32(key, v, position, OFFalse);
    });
}

// Text VRs are converted too: for a DS value of 0.5\0.7, position 1 reads 0.7. A position past the
// last component fails in the toolkit.
int KpDICOMFile::getFloat64(const STagDescriptor& tag, Float64* value, unsigned long position)
{
    return getValue(tag, value, [position](DcmItem* item, const DcmTagKey& key, Float64& v) {
        return item->findAndGetFloat64(key, v, position, OFFalse);
    });
}

int KpDICOMFile::getUint32(const STagDescriptor& tag, Uint32* value, unsigned long position)
{
    return getValue(tag, value, [position](DcmItem* item, const DcmTagKey& key, Uint32& v) {
        return item->findAndGetUint32(key, v, position, OFFalse);
    });
}

int KpDICOMFile::getUint8(const STagDescriptor& tag, Uint8* value, unsigned long position)
{
    return getValue(tag, value, [position](DcmItem* item, const DcmTagKey& key, Uint8& v) {
        return item->findAndGetUint8(key, v, position, OFFalse);
    });
}

// Shared body of the array getters. The toolkit hands out a pointer into the element's own
// storage, so the values are copied before a later change to the element can invalidate it.
template <typename T, typename Get>
int KpDICOMFile::getArray(const STagDescriptor& tag, std::vector<T>* values, Get get)
{
    DcmItem* item = nullptr;
    const int result = container(tag, &item);
    if (result != eResultSuccess)
        return result;
    const T* data = nullptr;
    unsigned long count = 0;
    if (get(item, tagKey(tag), data, count).bad())
        return eResultToolkitFailure;
    // A count without data would make the copy below read through a null pointer. A count of 0 is
    // fine and gives an empty vector.
    if (count > 0 && !data)
        return eResultToolkitFailure;
    if (values)
        values->assign(data, data + count);
    return eResultSuccess;
}

int KpDICOMFile::getUint8Array(const STagDescriptor& tag, std::vector<Uint8>* values)
{
    return getArray(tag, values, [](DcmItem* item, const DcmTagKey& key, const Uint8*& data, unsigned long& count) {
        return item->findAndGetUint8Array(key, data, &count, OFFalse);
    });
}

int KpDICOMFile::getSint16Array(const STagDescriptor& tag, std::vector<Sint16>* values)
{
    return getArray(tag, values, [](DcmItem* item, const DcmTagKey& key, const Sint16*& data, unsigned long& count) {
        return item->findAndGetSint16Array(key, data, &count, OFFalse);
    });
}

int KpDICOMFile::getUint16Array(const STagDescriptor& tag, std::vector<Uint16>* values)
{
    return getArray(tag, values, [](DcmItem* item, const DcmTagKey& key, const Uint16*& data, unsigned long& count) {
        return item->findAndGetUint16Array(key, data, &count, OFFalse);
    });
}

int KpDICOMFile::getSint32Array(const STagDescriptor& tag, std::vector<Sint32>* values)
{
    return getArray(tag, values, [](DcmItem* item, const DcmTagKey& key, const Sint32*& data, unsigned long& count) {
        return item->findAndGetSint32Array(key, data, &count, OFFalse);
    });
}

int KpDICOMFile::getUint32Array(const STagDescriptor& tag, std::vector<Uint32>* values)
{
    return getArray(tag, values, [](DcmItem* item, const DcmTagKey& key, const Uint32*& data, unsigned long& count) {
        return item->findAndGetUint32Array(key, data, &count, OFFalse);
    });
}

int KpDICOMFile::getFloat32Array(const STagDescriptor& tag, std::vector<Float32>* values)
{
    return getArray(tag, values, [](DcmItem* item, const DcmTagKey& key, const Float32*& data, unsigned long& count) {
        return item->findAndGetFloat32Array(key, data, &count, OFFalse);
    });
}

// Hands out binary values as stored. A DS element, which is text, fails here although getFloat64
// converts its components one by one.
int KpDICOMFile::getFloat64Array(const STagDescriptor& tag, std::vector<Float64>* values)
{
    return getArray(tag, values, [](DcmItem* item, const DcmTagKey& key, const Float64*& data, unsigned long& count) {
        return item->findAndGetFloat64Array(key, data, &count, OFFalse);
    });
}

// Unlike findTagContainer, this falls back to the data set only, never to the meta header.
int KpDICOMFile::findSequenceItem(const DcmTagKey& key, DcmFileFormat* fileFormat, DcmItem* currentItem,
                                  DcmSequenceOfItems** sequence, bool rejectEmpty)
{
    DcmItem* item = currentItem;
    if (!item) {
        if (!fileFormat || !fileFormat->getDataset())
            return eResultNoData;
        item = fileFormat->getDataset();
    }
    DcmSequenceOfItems* found = nullptr;
    // The two flags switch off the nested search and copying, so the sequence found still belongs
    // to its item and must not be deleted. A tag that is present but is not a sequence also ends
    // as absent.
    if (item->findAndGetSequence(key, found, OFFalse, OFFalse).bad() || !found)
        return eResultAbsent;
    if (rejectEmpty && found->card() == 0)
        return eResultEmpty;
    if (sequence)
        *sequence = found;
    return eResultSuccess;
}

int KpDICOMFile::forEachItem(const DcmTagKey& key, const std::function<void()>& begin,
                             const std::function<int()>& each)
{
    DcmSequenceOfItems* sequence = nullptr;
    const int found = findSequenceItem(key, m_pFileFormat, m_pCurrentItem, &sequence, true);
    if (found != eResultSuccess)
        return found;
    CurrentItemGuard guard(m_pCurrentItem);
    // Runs only once a sequence with at least one item is found. The record readers clear their
    // list here, so an absent or empty sequence leaves the caller's records untouched.
    begin();
    // Walked from item to item: the toolkit finds an item by its index from
    // the first, which would make a long sequence quadratic.
    for (DcmObject* item = sequence->nextInContainer(nullptr); item; item = sequence->nextInContainer(item)) {
        // From here the getters called by `each` read inside this item, and a walk started by
        // `each` looks for its sequence in it.
        m_pCurrentItem = static_cast<DcmItem*>(item);
        const int result = each();
        // Absent and empty results do not end the walk, since an item may lack optional
        // attributes. Another code stops it and is returned, with the records gathered so far
        // kept.
        if (!itemResultKeeps(result))
            return result;
    }
    return eResultSuccess;
}

int KpDICOMFile::inFirstItem(const DcmTagKey& key, const std::function<int()>& body)
{
    DcmSequenceOfItems* sequence = nullptr;
    const int found = findSequenceItem(key, m_pFileFormat, m_pCurrentItem, &sequence, true);
    if (found != eResultSuccess)
        return found;
    CurrentItemGuard guard(m_pCurrentItem);
    // Item 0 exists because an empty sequence was rejected above. Calls can be nested: an inner
    // call searches within this item, and the guards lead back out level by level.
    m_pCurrentItem = sequence->getItem(0);
    return body();
}

// Accepts the plain and the older dotted form: 20240131 and 2024.01.31 both give year 2024, month
// 1, day 31. Text that fails a check gives a default SDate, with no error code.
SDate KpDICOMFile::parseDate(const std::string& text)
{
    SDate date;
    const OFString value(text.c_str(), text.size());
    if (DcmDate::checkStringValue(value, "1-n", OFTrue).bad())
        return date;
    OFDate parsed;
    // The calendar check refuses days that do not exist, such as 20230230.
    if (DcmDate::getOFDateFromString(value, parsed, OFTrue).bad() || !parsed.isValid()
        || !QDate::isValid(int(parsed.getYear()), int(parsed.getMonth()), int(parsed.getDay())))
        return date;
    date.nYear = static_cast<int>(parsed.getYear());
    date.nMonth = static_cast<int>(parsed.getMonth());
    date.nDay = static_cast<int>(parsed.getDay());
    return date;
}

STime KpDICOMFile::parseTime(const std::string& text)
{
    STime time;
    // The old form separates hour, minute and second by colons.
    std::string plain = text;
    // Erasing the first colon moves the second from index 5 to index 4: 12:34:56.5 becomes
    // 1234:56.5 and then 123456.5. A time without seconds, 12:34, becomes 1234.
    if (plain.size() >= 3 && plain[2] == ':') {
        plain.erase(2, 1);
        if (plain.size() >= 5 && plain[4] == ':')
            plain.erase(4, 1);
    }
    const OFString value(plain.c_str(), plain.size());
    if (DcmTime::checkStringValue(value, "1-n", OFFalse).bad())
        return time;
    OFTime parsed;
    if (DcmTime::getOFTimeFromString(value, parsed, OFTrue).bad())
        return time;
    const unsigned int hour = parsed.getHour();
    const unsigned int minute = parsed.getMinute();
    const double second = parsed.getSecond();
    // The fields are filled only after all ranges hold, so a caller gets either a whole time or a
    // default one. A leap second written as 60 is refused.
    if (hour >= 24 || minute >= 60 || second < 0.0 || second >= 60.0)
        return time;
    time.nHour = static_cast<int>(hour);
    time.nMinute = static_cast<int>(minute);
    time.dSecond = second;
    time.dTimeZone = parsed.getTimeZone();
    return time;
}

int KpDICOMFile::putString(const STagDescriptor& tag, const std::string& value)
{
    if (!m_pFileFormat) {
        // Lets a file be built from nothing: the first value stored creates an empty format.
        m_pFileFormat = new (std::nothrow) DcmFileFormat();
        m_pCurrentItem = nullptr;
    }
    DcmItem* item = nullptr;
    // No presence check, since writing is how a missing element comes into being.
    const int result = findTagContainer(tagKey(tag), m_pFileFormat, m_pCurrentItem, &item, false, false);
    if (result != eResultSuccess)
        return result;
    // The index is bounded before it is mapped to a toolkit VR. A sequence is refused because it
    // holds items, not text.
    if (tag.nVR < 0 || tag.nVR > eVRUT || tag.nVR == eVRSQ)
        return eResultUnsupportedValue;
    const DcmTag toolkitTag(tagKey(tag), DcmVR(toToolkitVR(tag.nVR)));
    // The general form also takes numeric VRs, whose text it converts.
    const OFCondition status = item->putAndInsertString(toolkitTag, value.c_str(), Uint32(value.size()), OFTrue);
    if (status.bad())
        return toolkitFailure("store a value in", m_strFilePath, status);
    return eResultSuccess;
}

int KpDICOMFile::writeFile(DcmFileFormat* fileFormat, const std::string& name, E_TransferSyntax xfer)
{
    // Through the one writer: the toolkit writes a temporary name beside the
    // target, which is synced and renamed over it, so a failed write never
    // leaves a truncated file and a shorter file leaves no old tail.
    OFCondition status = EC_Normal;
    std::string written;
    QString error;
    const bool kept = kalvora::CDurableFile::writeByName(
        QFile::decodeName(name.c_str()),
        [&](const QString& temporary) {
            // Kept outside the callback so that the log line below can name the file the toolkit
            // was really writing.
            written = QFile::encodeName(temporary).toStdString();
            // Sequences are written with undefined length and group lengths are recomputed, so
            // edits made since loading cannot leave old lengths behind.
            status = fileFormat->saveFile(OFFilename(written.c_str()), xfer, EET_UndefinedLength, EGL_recalcGL,
                                          EPD_noChange, 0, 0, EWM_fileformat);
            return status.good();
        },
        &error);
    // Tested before the writer's own result, because a toolkit failure also makes the writer give
    // up and the toolkit's reason is the more precise one.
    if (status.bad())
        return toolkitFailure("write", written, status);
    // Reached with a good status: the toolkit wrote its file, or was never called, and the failure
    // lies in the steps around it, such as the rename.
    if (!kept) {
        Logsink::GetInstance().Log(kLogComponent, Logsink::Warning,
                                   QStringLiteral("Cannot keep %1: %2").arg(QFile::decodeName(name.c_str()), error));
        return eResultToolkitFailure;
    }
    return eResultSuccess;
}

// Settles what is written and how, before the target is touched. `written` is only borrowed: it
// points to this object's own format or to the copy held by `converted`, which must therefore live
// until the write is done.
int KpDICOMFile::prepareWrite(int transferSyntax, std::unique_ptr<DcmFileFormat>* converted, DcmFileFormat** written,
                              E_TransferSyntax* xfer)
{
    DcmDataset* dataset = m_pFileFormat->getDataset();
    const int original = fromToolkitTransferSyntax(dataset->getOriginalXfer());
    // Both -1 and the index of the syntax the file was read in mean no conversion.
    const bool convert = transferSyntax != -1 && transferSyntax != original;
    if (!convert) {
        int target = eTSUnknown;
        // Only the return code matters on this path; the syntax to write is taken from the data
        // set further down.
        const int prepared = prepareTransferSyntax(dataset, transferSyntax, &target);
        if (prepared != eResultSuccess)
            return prepared;
    }
    // Every value still on disk is read first: the target may be the file it comes from.
    const OFCondition loaded = m_pFileFormat->loadAllDataIntoMemory();
    if (loaded.bad()) {
        compactPixelData(dataset);
        return toolkitFailure("read the values of", m_strFilePath, loaded);
    }
    // A change of syntax works on a copy, so the data set keeps the form it was read in
    // (decoders also change attributes such as the photometric interpretation).
    *written = m_pFileFormat;
    *xfer = dataset->getOriginalXfer();
    if (convert) {
        // Copied after all values were loaded, so the copy does not have to go back to the source
        // file for them.
        converted->reset(new DcmFileFormat(*m_pFileFormat));
        int target = eTSUnknown;
        const int prepared = prepareTransferSyntax((*converted)->getDataset(), transferSyntax, &target);
        if (prepared != eResultSuccess)
            return prepared;
        *written = converted->get();
        *xfer = toToolkitTransferSyntax(target);
    }
    // A data set built in memory was never read in any syntax and gets Explicit VR Little Endian.
    if (*xfer == EXS_Unknown)
        *xfer = EXS_LittleEndianExplicit;
    // Asked before writing starts, so an unsupported syntax costs no temporary file.
    if (!(*written)->getDataset()->canWriteXfer(*xfer, EXS_Unknown))
        return eResultUnsupportedSyntax;
    return eResultSuccess;
}

int KpDICOMFile::saveFile(const char* fileName, int transferSyntax)
{
    // Saving returns the object to the top level, whatever the outcome. The reload after an
    // overwrite would invalidate the item anyway.
    m_pCurrentItem = nullptr;
    if (!m_pFileFormat || !m_pFileFormat->getDataset())
        return eResultNoData;
    DcmDataset* dataset = m_pFileFormat->getDataset();
    const std::string name = fileName ? std::string(fileName) : m_strFilePath;
    // Owns the converted copy until the function returns, which keeps `written` valid during the
    // write.
    std::unique_ptr<DcmFileFormat> converted;
    DcmFileFormat* written = nullptr;
    E_TransferSyntax xfer = EXS_Unknown;
    const int prepared = prepareWrite(transferSyntax, &converted, &written, &xfer);
    if (prepared != eResultSuccess)
        return prepared;
    if (name.empty())
        return eResultBadArgument;

    // Decided before the write, because the rename gives the target a new inode: a hard link to
    // the loaded file matches now but would no longer match afterwards.
    const bool inPlace = isSameFile(name, m_strFilePath);
    int result = writeFile(written, name, xfer);
    // If the reload fails the result is a failure, although the new file is already in place.
    if (result == eResultSuccess && inPlace) {
        // Values left on disk would be read again from the new file at their old
        // offsets; the wrapper takes up the file it has just written instead.
        if (loadFile(name.c_str()) != eResultSuccess)
            result = eResultToolkitFailure;
    } else {
        // Taken for another target and for a failed write alike; in both cases the data set stays
        // the one already held.
        compactPixelData(dataset);
    }
    return result;
}
