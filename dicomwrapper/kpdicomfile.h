#pragma once
// KpDICOMFile: one DICOM file held through the toolkit, behind integer codes.

#include "kpobject.h"
#include "nsdicomwrapper.h"

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class DcmDataset;
class DcmFileFormat;
class DcmItem;
class DcmPixelData;
class DcmPixelSequence;
class DcmSequenceOfItems;
class DcmTag;
class DicomImage;
class DiPixel;
struct opj_image;

class DICOMWRAPPER_EXPORT KpDICOMFile : public KpObject
{
public:
    KpDICOMFile();
    KpDICOMFile(const KpDICOMFile& other);
    KpDICOMFile& operator=(const KpDICOMFile& other);
    // Hands the data set and the cached image over without copying them; the
    // source is left empty. Like a copy, the target starts at the top level.
    KpDICOMFile(KpDICOMFile&& other) noexcept;
    KpDICOMFile& operator=(KpDICOMFile&& other) noexcept;
    virtual ~KpDICOMFile();

    int loadFile(const char* fileName);

    bool tagExists(const NSDICOMWRAPPER::STagDescriptor& tag, bool valueRequired = false);
    int getVR(const NSDICOMWRAPPER::STagDescriptor& tag);

    int getString(const NSDICOMWRAPPER::STagDescriptor& tag, std::string* value, bool searchNested = false);
    int getUint16(const NSDICOMWRAPPER::STagDescriptor& tag, Uint16* value, unsigned long position = 0);
    int getSint16(const NSDICOMWRAPPER::STagDescriptor& tag, Sint16* value, unsigned long position = 0);
    int getSint32(const NSDICOMWRAPPER::STagDescriptor& tag, Sint32* value, unsigned long position = 0);
    int getFloat32(const NSDICOMWRAPPER::STagDescriptor& tag, Float32* value, unsigned long position = 0);
    int getFloat64(const NSDICOMWRAPPER::STagDescriptor& tag, Float64* value, unsigned long position = 0);

    int getUint8Array(const NSDICOMWRAPPER::STagDescriptor& tag, std::vector<Uint8>* values);
    int getSint16Array(const NSDICOMWRAPPER::STagDescriptor& tag, std::vector<Sint16>* values);
    int getUint16Array(const NSDICOMWRAPPER::STagDescriptor& tag, std::vector<Uint16>* values);
    int getSint32Array(const NSDICOMWRAPPER::STagDescriptor& tag, std::vector<Sint32>* values);
    int getUint32Array(const NSDICOMWRAPPER::STagDescriptor& tag, std::vector<Uint32>* values);
    int getFloat32Array(const NSDICOMWRAPPER::STagDescriptor& tag, std::vector<Float32>* values);
    int getFloat64Array(const NSDICOMWRAPPER::STagDescriptor& tag, std::vector<Float64>* values);

    // Writes (or replaces) one attribute from text at the current position.
    int putString(const NSDICOMWRAPPER::STagDescriptor& tag, const std::string& value);
    // Typed writers. Each creates the file format when there is none, then writes
    // into the current item, else the meta header (group 0002) or the data set,
    // replacing an element of the same tag. The descriptor's own VR is checked.
    int putFloat32(const NSDICOMWRAPPER::STagDescriptor& tag, Float32 value, unsigned long position = 0);
    int putFloat32Array(const NSDICOMWRAPPER::STagDescriptor& tag, const std::vector<Float32>& values);
    int putFloat64(const NSDICOMWRAPPER::STagDescriptor& tag, Float64 value, unsigned long position = 0);
    int putFloat64Array(const NSDICOMWRAPPER::STagDescriptor& tag, const std::vector<Float64>& values);
    int putSint16(const NSDICOMWRAPPER::STagDescriptor& tag, Sint16 value, unsigned long position = 0);
    int putSint16Array(const NSDICOMWRAPPER::STagDescriptor& tag, const std::vector<Sint16>& values);
    int putSint32(const NSDICOMWRAPPER::STagDescriptor& tag, Sint32 value, unsigned long position = 0);
    int putSint32Array(const NSDICOMWRAPPER::STagDescriptor& tag, const std::vector<Sint32>& values);
    int putUint16(const NSDICOMWRAPPER::STagDescriptor& tag, Uint16 value, unsigned long position = 0);
    // AT values count words: two per attribute tag, group first.
    int putUint16Array(const NSDICOMWRAPPER::STagDescriptor& tag, const Uint16* values, Uint32 count);
    int putUint16Array(const NSDICOMWRAPPER::STagDescriptor& tag, const std::vector<Uint16>& values);
    int putUint32(const NSDICOMWRAPPER::STagDescriptor& tag, Uint32 value, unsigned long position = 0);
    int putUint32Array(const NSDICOMWRAPPER::STagDescriptor& tag, const std::vector<Uint32>& values);
    int putUint8Array(const NSDICOMWRAPPER::STagDescriptor& tag, const Uint8* values, Uint32 count);
    int putUint8Array(const NSDICOMWRAPPER::STagDescriptor& tag, const std::vector<Uint8>& values);
    // Count is bytes for OB (12), 16-bit words for OW (14).
    int putPixelData(const void* values, Uint32 count, int vr);
    int putEmpty(const NSDICOMWRAPPER::STagDescriptor& tag, bool replace);
    int removeTag(const NSDICOMWRAPPER::STagDescriptor& tag);

    // Appends an empty item to the sequence (created when missing; with recreate
    // first emptied) in parentItem, or in the data set of fileFormat.
    static int insertSequenceItem(const DcmTag& sequenceTag, DcmFileFormat* fileFormat, DcmItem* parentItem,
                                  DcmItem** newItem, bool recreate);
    void setCurrentItem(DcmItem* item) { m_pCurrentItem = item; }
    DcmItem* getCurrentItem() const { return m_pCurrentItem; }
    DcmFileFormat* getFileFormat() const { return m_pFileFormat; }
    void setPath(const std::string& path) { m_strFilePath = path; }
    std::string& getPath() { return m_strFilePath; }

    // Writes one item per record, each current while its writer runs; an empty
    // list leaves the file alone, a non-empty one replaces the sequence. The
    // current item is the one before on every path.
    template <typename T, typename W>
    static int writeSequence(const DcmTagKey& key, const std::vector<T>& items, KpDICOMFile* file, W writeItem)
    {
        return writeItems(key, items.size(), file, [&](size_t i) { return writeItem(items[i], file); });
    }
    template <typename T, typename W>
    static int writeSequence(const DcmTagKey& key, const std::vector<std::shared_ptr<T>>& items, KpDICOMFile* file,
                             W writeItem)
    {
        return writeItems(key, items.size(), file, [&](size_t i) {
            return items[i] ? writeItem(*items[i], file) : int(NSDICOMWRAPPER::eResultBadArgument);
        });
    }
    // One pixel measures record as the only item of the sequence key, made anew,
    // by writeSharedPixelMeasures(file, record) (found by argument-dependent lookup).
    template <typename R>
    static int writeSequenceItem(const DcmTagKey& key, KpDICOMFile* file, const R& record)
    {
        return writeItems(key, 1, file, [&](size_t) { return writeSharedPixelMeasures(file, record); });
    }
    // Item 0 of the sequence key holding a Pixel Measures Sequence (0028,9110)
    // item with the record; both items are the ones already there when present,
    // so what the record does not carry stays.
    template <typename R>
    static int writeNestedSequenceItem(const DcmTagKey& key, KpDICOMFile* file, const R& record)
    {
        return inSequenceItem(key, 0, file, [&]() {
            return inSequenceItem(DcmTagKey(0x0028, 0x9110), 0, file, [&]() { return writeSharedPixelMeasures(file, record); });
        });
    }

    // Runs `body` with item `index` of the sequence current, the sequence and the
    // item made when missing; what the item held before stays.
    static int inSequenceItem(const DcmTagKey& key, size_t index, KpDICOMFile* file, const std::function<int()>& body);

    // The values as read while records are written back: in place (the
    // container being written still holds them) or, inside an item of a
    // sequence made anew, in the same item of the sequence as it was before.
    // Runs `read` with that container current; -50004 when there is none.
    int readAsRead(const std::function<int()>& read);
    // Puts the element as read, unchanged, into the container being written;
    // in place, or when it is absent, nothing needs doing.
    int keepAsRead(const NSDICOMWRAPPER::STagDescriptor& tag);

    // Typed readers beside those above.
    int getVM(const NSDICOMWRAPPER::STagDescriptor& tag);
    int getLength(const NSDICOMWRAPPER::STagDescriptor& tag);
    int getUint32(const NSDICOMWRAPPER::STagDescriptor& tag, Uint32* value, unsigned long position = 0);
    int getUint8(const NSDICOMWRAPPER::STagDescriptor& tag, Uint8* value, unsigned long position = 0);
    // Buffer forms: a null buffer only counts; a buffer of fewer than `capacity`
    // values than the element holds gives -50000 and nothing is copied.
    int getUint16Array(const NSDICOMWRAPPER::STagDescriptor& tag, Uint16* buffer, Uint32 capacity, Uint32* count);
    int getUint8Array(const NSDICOMWRAPPER::STagDescriptor& tag, Uint8* buffer, Uint32 capacity, Uint32* count);
    // Pointer forms: into the element's own value.
    int getUint16Array(const NSDICOMWRAPPER::STagDescriptor& tag, const Uint16** values, Uint32* count);
    int getUint8Array(const NSDICOMWRAPPER::STagDescriptor& tag, const Uint8** values, Uint32* count);
    // Pixel data of the data set: copied (then released) or handed out after decoding.
    int getPixelData(void* buffer, Uint32 capacity, Uint32* count, Sint32* vr);
    int getPixelData(const void** values, Uint32* count, Sint32* vr);
    static int getDictionaryVR(Uint16 group, Uint16 element);
    static NSDICOMWRAPPER::SDateTime parseDateTime(const std::string& text);
    static std::string generateUID(const char* root);

    // Saves to fileName (null: the loaded path) in a transfer syntax index (-1: as read).
    int saveFile(const char* fileName, int transferSyntax = -1);
    // The file format encoded into a new block (released by the caller with delete[]).
    int saveToBuffer(Uint8** buffer, Uint32* length, int transferSyntax = -1);
    // The encoded file written over an open stream from its start; a file is cut
    // to the written length, so no tail of a longer earlier content stays.
    int saveToFileHandle(FILE* stream, int transferSyntax = -1);
    // A whole file in memory, or read from an open stream.
    int loadBuffer(const Uint8* bytes, Uint32 length);
    int loadFileHandle(FILE* stream);
    // A new zero-filled OB PixelData of byteCount bytes whose buffer the caller fills.
    int createPixelData(Uint8** bytes, Uint32 byteCount);

    // The toolkit image over frames [firstFrame, firstFrame + count) of the file at path.
    int createMultiFrameImage(const char* path, Uint32 firstFrame, Uint32 count);
    static void getMultiFramePixelInfo(NSDICOMWRAPPER::SMultiFramePixelInfo* info, DicomImage* image);
    // One frame of that image into buffer (capacity bytes; null only counts).
    int getMultiFramePixelData(void* buffer, Uint32 capacity, Sint32* count, NSDICOMWRAPPER::SMultiFramePixelInfo* info,
                               Sint32 frame);
    DicomImage* image() const { return m_pImage; }

    // Pixel data to samples, an information record and optionally a bitmap of one frame.
    int getImage(void* buffer, unsigned int* count, NSDICOMWRAPPER::SImageInfo* info,
                 unsigned long firstFrame, unsigned long frameCount,
                 void** bitmap, int bits, unsigned long bitmapFrame,
                 double windowCenter, double windowWidth);
    int getImage(void* buffer, unsigned int* count, NSDICOMWRAPPER::SImageInfo* info,
                 void** bitmap, int bits, unsigned long bitmapFrame,
                 double windowCenter, double windowWidth);

    // getImage's 24-bit bitmap of the first frame (samples not copied)
    // written in the caller's memory, `room` of roomBytes, where it fits
    // (rows at 4-byte alignment); *bitmap is then room, else a bitmap of its
    // own for the caller to delete.
    int getImageBitmapInto(void* room, unsigned long roomBytes, NSDICOMWRAPPER::SImageInfo* info, void** bitmap,
                           double windowCenter, double windowWidth);

    // A 24-bit bitmap of the first frame scaled to fit maxSide x maxSide
    // (never enlarged), windowed as getImage does; the full-size bitmap is
    // never made. The image is refused as getImage would refuse all of it.
    // Its size in width and height.
    int getPreviewBitmap(void** bitmap, unsigned long maxSide, unsigned int* width, unsigned int* height,
                         double windowCenter, double windowWidth);

    const std::string& filePath() const { return m_strFilePath; }
    DcmFileFormat* fileFormat() const { return m_pFileFormat; }
    DcmItem* currentItem() const { return m_pCurrentItem; }

    // Container of a tag: the current item, else the meta header (group 0002) or the data set.
    static int findTagContainer(const DcmTagKey& key, DcmFileFormat* fileFormat, DcmItem* currentItem,
                                DcmItem** container, bool checkPresence, bool searchNested);
    static int findSequenceItem(const DcmTagKey& key, DcmFileFormat* fileFormat, DcmItem* currentItem,
                                DcmSequenceOfItems** sequence, bool rejectEmpty);

    // Reads every item of a sequence into records, with each item current while its reader runs.
    template <typename R>
    static int readSequence(const DcmTagKey& key, KpDICOMFile* file, std::vector<R>* records,
                            int (*reader)(KpDICOMFile*, R*))
    {
        if (!file || !records || !reader)
            return NSDICOMWRAPPER::eResultBadArgument;
        return file->forEachItem(key, [&]() { records->clear(); }, [&]() {
            R record{};
            const int result = reader(file, &record);
            if (itemResultKeeps(result))
                records->push_back(record);
            return result;
        });
    }

    // As readSequence, with each record held by a shared pointer.
    template <typename R>
    static int readSequenceShared(const DcmTagKey& key, KpDICOMFile* file, std::vector<std::shared_ptr<R>>* records,
                                  int (*reader)(KpDICOMFile*, R*))
    {
        if (!file || !records || !reader)
            return NSDICOMWRAPPER::eResultBadArgument;
        return file->forEachItem(key, [&]() { records->clear(); }, [&]() {
            auto record = std::make_shared<R>();
            const int result = reader(file, record.get());
            if (itemResultKeeps(result))
                records->push_back(record);
            return result;
        });
    }

    // Reads the first pixel measures item of the first item of an outer sequence
    // (the shared functional groups) with readSharedPixelMeasures(file, record).
    template <typename R>
    static int readFirstSharedPixelMeasures(const DcmTagKey& key, KpDICOMFile* file, R* record)
    {
        if (!file || !record)
            return NSDICOMWRAPPER::eResultBadArgument;
        return file->inFirstItem(key, [&]() {
            return file->inFirstItem(DcmTagKey(0x0028, 0x9110), [&]() { return readSharedPixelMeasures(file, record); });
        });
    }

    static NSDICOMWRAPPER::SDate parseDate(const std::string& text);
    static NSDICOMWRAPPER::STime parseTime(const std::string& text);

    // Transfer syntax preparation for a save; the out value is the syntax index to write.
    static int prepareTransferSyntax(DcmDataset* dataset, int transferSyntax, int* target);
    static int decompressPixelData(DcmDataset* dataset, int transferSyntax);
    static int compressPixelData(DcmDataset* dataset, int transferSyntax);
    static int findPixelData(DcmItem* item, DcmPixelData** pixelData);
    // Runs work with the toolkit's decoders of the syntax's family (JPEG, RLE,
    // JPEG-LS) registered; registrations are counted process-wide per family.
    static int withDecoders(int transferSyntax, const std::function<int()>& work);

    // JPEG 2000 pixel data: decoded samples are added beside the encapsulated ones.
    static int decodeJpeg2000(DcmDataset* dataset);
    static int findPixelDataElement(DcmDataset* dataset, DcmPixelData** pixelData);
    static int getJpeg2000Sequence(DcmPixelData* pixelData, DcmPixelSequence** sequence);
    static int getFragment(DcmPixelSequence* sequence, unsigned long index, Uint8** data, Uint32* length);
    static int decodeJpeg2000Stream(const Uint8* data, Uint32 length, opj_image** image);
    static int storeSamples8(const std::vector<opj_image*>& frames, DcmPixelData* pixelData, int bits);
    static int storeSamples16(const std::vector<opj_image*>& frames, DcmPixelData* pixelData, int bits);
    static int checkJpeg2000Target(DcmDataset* dataset);

    // Forwarding names used elsewhere for the same helpers.
    static int changeTransferSyntax(DcmDataset* dataset, int transferSyntax, int* target)
    {
        return prepareTransferSyntax(dataset, transferSyntax, target);
    }
    static int sopClassCategory(const std::string& uid) { return NSDICOMWRAPPER::getImageKind(uid); }
    static int toNumberOrNext(std::string text) { return NSDICOMWRAPPER::toInstanceKey(text); }

private:
    static int writeItems(const DcmTagKey& key, size_t count, KpDICOMFile* file, const std::function<int(size_t)>& each);
    int writeTarget(const NSDICOMWRAPPER::STagDescriptor& tag, DcmItem** item);
    template <typename Put>
    int putChecked(const NSDICOMWRAPPER::STagDescriptor& tag, std::initializer_list<int> accepted, Put put);
    template <typename T, typename Fill>
    int fillEmpty(const NSDICOMWRAPPER::STagDescriptor& tag, std::initializer_list<int> accepted,
                  const std::vector<T>& values, Fill fill);
    int readTarget(const NSDICOMWRAPPER::STagDescriptor& tag, DcmItem** item);

    static bool itemResultKeeps(int result)
    {
        return result == NSDICOMWRAPPER::eResultSuccess || result == NSDICOMWRAPPER::eResultAbsent
               || result == NSDICOMWRAPPER::eResultEmpty;
    }

    // Runs `each` with every item of the sequence current; `begin` runs once the
    // sequence is found. The current item is restored on every path.
    int forEachItem(const DcmTagKey& key, const std::function<void()>& begin, const std::function<int()>& each);
    // Runs `body` with the first item of the sequence current.
    int inFirstItem(const DcmTagKey& key, const std::function<int()>& body);

    int container(const NSDICOMWRAPPER::STagDescriptor& tag, DcmItem** item, bool searchNested = false);
    template <typename T, typename Get>
    int getValue(const NSDICOMWRAPPER::STagDescriptor& tag, T* value, Get get);
    template <typename T, typename Get>
    int getArray(const NSDICOMWRAPPER::STagDescriptor& tag, std::vector<T>* values, Get get);

    int convertImage(DcmDataset* dataset, void* buffer, unsigned int* count, NSDICOMWRAPPER::SImageInfo* info,
                     unsigned long firstFrame, unsigned long frameCount, void** bitmap, int bits,
                     unsigned long bitmapFrame, double windowCenter, double windowWidth);
    // The toolkit image over those frames of the file, its nesting bounded first; null when refused.
    static DicomImage* openMultiFrameImage(const char* path, Uint32 firstFrame, Uint32 count);
    static int copyPixelBuffer(const DiPixel* inter, void* buffer, unsigned int* count,
                               NSDICOMWRAPPER::SImageInfo* info);
    static int writeFile(DcmFileFormat* fileFormat, const std::string& name, E_TransferSyntax xfer);
    // The file format to write (the own one, or a converted copy) and its syntax.
    int prepareWrite(int transferSyntax, std::unique_ptr<DcmFileFormat>* converted, DcmFileFormat** written,
                     E_TransferSyntax* xfer);

    std::string m_strFilePath;
    DcmFileFormat* m_pFileFormat = nullptr;
    DcmItem* m_pCurrentItem = nullptr;
    // Set while an item of a sequence made anew is written: the values as read
    // are in m_pAsReadItem (null when the sequence had no such item).
    bool m_bAsReadElsewhere = false;
    DcmItem* m_pAsReadItem = nullptr;
    DicomImage* m_pImage = nullptr;
    Uint32 m_nImageFrames = 0;
    // Set while a preview bitmap is made: the side it fits, then its size.
    unsigned long m_nPreviewSide = 0;
    unsigned long m_nPreviewWidth = 0;
    unsigned long m_nPreviewHeight = 0;
    // Set while a bitmap is made in the caller's memory (getImageBitmapInto).
    void* m_pBitmapRoom = nullptr;
    unsigned long m_nBitmapRoomBytes = 0;
    // Set when the room's pages are being made meanwhile: waits until they are.
    std::function<void()> m_waitForRoomPages;
};
