#pragma once
// KpDICOMFile: one DICOM file held through the toolkit, behind integer codes.

#include "kpobject.h"
#include "nsdicomwrapper.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class DcmDataset;
class DcmFileFormat;
class DcmItem;
class DcmPixelData;
class DcmPixelSequence;
class DcmSequenceOfItems;
class DicomImage;
class DiPixel;
struct opj_image;

class DICOMWRAPPER_EXPORT KpDICOMFile : public KpObject
{
public:
    KpDICOMFile();
    KpDICOMFile(const KpDICOMFile& other);
    KpDICOMFile& operator=(const KpDICOMFile& other);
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
    // Saves to fileName (null: the loaded path) in a transfer syntax index (-1: as read).
    int saveFile(const char* fileName, int transferSyntax = -1);

    // Pixel data to samples, an information record and optionally a bitmap of one frame.
    int getImage(void* buffer, unsigned int* count, NSDICOMWRAPPER::SImageInfo* info,
                 unsigned long firstFrame, unsigned long frameCount,
                 void** bitmap, int bits, unsigned long bitmapFrame,
                 double windowCenter, double windowWidth);
    int getImage(void* buffer, unsigned int* count, NSDICOMWRAPPER::SImageInfo* info,
                 void** bitmap, int bits, unsigned long bitmapFrame,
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
    static int copyPixelBuffer(const DiPixel* inter, void* buffer, unsigned int* count,
                               NSDICOMWRAPPER::SImageInfo* info);
    static int writeFile(DcmFileFormat* fileFormat, const std::string& name, E_TransferSyntax xfer);

    std::string m_strFilePath;
    DcmFileFormat* m_pFileFormat = nullptr;
    DcmItem* m_pCurrentItem = nullptr;
    DicomImage* m_pImage = nullptr;
    Uint32 m_nImageFrames = 0;
};
