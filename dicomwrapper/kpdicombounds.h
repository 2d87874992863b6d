#pragma once
// KpDICOMBounds: fixed bounds on DICOM data from outside, checked before the
// toolkit reads a file or a decoder allocates.
//
// Sequence nesting: at most kMaxSequenceDepth sequences inside each other. The
// toolkit's reader recurses once per level and overflows the stack on deep
// input, so the encoded element stream is scanned without recursion, ahead of
// the toolkit's reader or before it:
// explicit and implicit VR, both byte orders, defined and undefined lengths,
// the deflated syntax inflated on the way.
// Counts: the toolkit keeps some hundred bytes of every item, element and
// pixel data fragment, however few bytes the file spends on it (an empty item
// takes 8), so the scan counts them by kind and refuses a file past
// maxCount(): what the toolkit holds of a file's structure stays bounded.
// Decoded pixel data: what the way from the file to the screen holds at once
// for an image (the decoder's working memory, the decoded samples, the toolkit
// image's copies, the bitmap and the program's copies of the picture), counted
// from rows x columns x samples x bits allocated x frames and from the sizes
// the code streams of encapsulated frames declare (JPEG, JPEG-LS, JPEG 2000),
// at most kMaxDecodedBytes.

#include "dicomwrapperglobal.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcxfer.h>
#include <dcmtk/ofstd/oftypes.h>

#include <cstddef>
#include <string>

class DcmFileFormat;
class DcmItem;
class OFCondition;

class DICOMWRAPPER_EXPORT KpDICOMBounds
{
public:
    static constexpr int kMaxSequenceDepth = 256;
    // Some 250, 220 and 190 bytes each in the toolkit (measured), an item
    // read into a module record nearer 900: at most about 60, 115 and 50 MB.
    // Room for some 5000 frames with per-frame functional groups, and a
    // fragment each.
    static constexpr unsigned long long kMaxItems = 1ull << 16;
    static constexpr unsigned long long kMaxElements = 1ull << 19;
    static constexpr unsigned long long kMaxFragments = 1ull << 18;
    static constexpr unsigned long long kMaxDecodedBytes = 2ull << 30;
    enum ECount { eItems, eElements, eFragments, eCounts };
    static constexpr unsigned long long maxCount(ECount kind)
    {
        return kind == eItems ? kMaxItems : kind == eElements ? kMaxElements : kMaxFragments;
    }

    // 0, or -1 (the wrapper's failure code) with a log line naming the file and
    // why. A file that cannot be opened passes: the toolkit tells that itself.
    static int checkNesting(const char* fileName);
    static int checkNesting(const Uint8* bytes, size_t length);
    // The file read into fileFormat as the toolkit's loadFile reads it, the
    // nesting checked in the same pass: the scan runs just ahead of the
    // toolkit's reader in the one open file and stops it at the bound. 0; -1
    // with `status` the toolkit's failure, or with it good and the refusal
    // logged (nothing of the file kept).
    static int loadFile(DcmFileFormat* fileFormat, const char* fileName, Uint32 maxReadLength, OFCondition* status);
    // A message's command or data set as received from a peer (no preamble,
    // no meta header) in the transfer syntax of its presentation context
    // (EXS_Unknown: guessed from its first element). The same result; `why`,
    // when given, gets the reason.
    static int checkReceivedNesting(const Uint8* bytes, size_t length, E_TransferSyntax xfer,
                                    std::string* why = nullptr);

    // 0, or -1012 (memory exhausted) with a log line. The toolkit image takes
    // frames [firstFrame, firstFrame + frameCount) (a count of 0: to the last);
    // the decoders of encapsulated data decode every frame at once.
    // The file name, when given, goes into the log line.
    static int checkDecodedSize(DcmItem* dataset, unsigned long firstFrame = 0, unsigned long frameCount = 0,
                                const char* fileName = nullptr);
    // The bytes checkDecodedSize counts for those frames.
    static unsigned long long decodedPathBytes(DcmItem* dataset, unsigned long firstFrame = 0,
                                               unsigned long frameCount = 0);
};
