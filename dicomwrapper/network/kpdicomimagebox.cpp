// Image box content of KpDICOMSCU: one frame decoded, rendered grey in 8 or
// 12 bits and scaled by whole factors into the client's resolution limits.
#include "kpdicomscu.h"

#include "kpdicombounds.h"
#include "kpdicomfile.h"

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmimage/diregist.h> // colour images for DicomImage
#include <dcmtk/dcmimgle/dcmimage.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace NSDICOMWRAPPER;

namespace {

// Deflated counts as uncompressed: it packs the data set as a whole, and the pixel data inside is
// native once the data set is read, so no image decoder is needed.
bool isUncompressed(E_TransferSyntax xfer)
{
    return xfer == EXS_LittleEndianImplicit || xfer == EXS_LittleEndianExplicit || xfer == EXS_BigEndianExplicit
           || xfer == EXS_DeflatedLittleEndianExplicit || xfer == EXS_BigEndianImplicit;
}

bool isGreyscale(EP_Interpretation interpretation)
{
    return interpretation == EPI_Monochrome1 || interpretation == EPI_Monochrome2;
}

// These are turned to grey before writing. An interpretation in neither list makes renderImageBox
// fail.
bool isColour(EP_Interpretation interpretation)
{
    switch (interpretation) {
    case EPI_PaletteColor:
    case EPI_RGB:
    case EPI_HSV:
    case EPI_ARGB:
    case EPI_CMYK:
    case EPI_YBR_Full:
    case EPI_YBR_Full_422:
    case EPI_YBR_Partial_422:
        return true;
    default:
        return false;
    }
}

} // namespace

// Checks the frame, then picks a route by transfer syntax: render at once, render through
// KpDICOMFile::withDecoders, or decode JPEG 2000 first. Other syntaxes give -1. The JPEG 2000
// route changes info, whose eTransferSyntax then says explicit little endian.
int KpDICOMSCU::prepareImageBox(NSDICOMSCU::SDICOMFileInfo* info, Uint32 frame, Float64 windowCenter,
                                Float64 windowWidth, DcmDataset* imageBox)
{
    if (!info)
        return -1;
    DcmDataset* dataset = info->dcmFileFormat.getDataset();
    const E_TransferSyntax xfer = info->eTransferSyntax;
    // One frame of native data is rendered; a decoder takes every frame.
    const int size = KpDICOMBounds::checkDecodedSize(dataset, frame, 1);
    if (size != 0)
        return -1;
    const int index = fromToolkitTransferSyntax(xfer);
    // Reads info->eTransferSyntax when it runs, not here, so the JPEG 2000 branch can change the
    // syntax first and use the same call.
    const auto render = [&] {
        return renderImageBox(dataset, info->eTransferSyntax, frame, windowCenter, windowWidth, imageBox);
    };
    if (isUncompressed(xfer))
        return render();
    if ((index >= eTSJPEGProcess1 && index <= eTSJPEGProcess14SV1) || index == eTSRLELossless
        || index == eTSJPEGLSLossless || index == eTSJPEGLSLossy)
        return KpDICOMFile::withDecoders(index, render);
    if (index == eTSJPEG2000LosslessOnly || index == eTSJPEG2000) {
        const int decoded = KpDICOMFile::decodeJpeg2000(dataset);
        if (decoded != 0)
            return decoded;
        info->eTransferSyntax = EXS_LittleEndianExplicit;
        return render();
    }
    return -1;
}

int KpDICOMSCU::renderImageBox(DcmDataset* dataset, E_TransferSyntax transferSyntax, Uint32 frame,
                               Float64 windowCenter, Float64 windowWidth, DcmDataset* imageBox)
{
    if (!dataset || !imageBox)
        return -1;
    // Loads the requested frame alone, so it becomes frame 0 of this image: for frame 5 the writes
    // below still ask for 0.
    DicomImage image(dataset, transferSyntax, 0UL, static_cast<unsigned long>(frame), 1UL);
    if (image.getStatus() != EIS_Normal)
        return -1;
    DcmDataset scratch;
    DicomImage* scaled = scaleToResolution(&image, m_nMinWidth, m_nMinHeight, m_nMaxWidth, m_nMaxHeight);
    if (!scaled)
        return -1;
    // A scaled image goes after writing; the unscaled one lives to the end.
    std::unique_ptr<DicomImage> ownedScaled(scaled != &image ? scaled : nullptr);

    const EP_Interpretation interpretation = scaled->getPhotometricInterpretation();
    bool written = false;
    if (isGreyscale(interpretation)) {
        // The caller's window wins if its width is positive, then the first window stored with the
        // image, then the range of the pixel values for images deeper than 8 bits. Printing passes
        // a width of 0 and so gets one of the later choices.
        if (windowWidth > 0.0) {
            scaled->setWindow(windowCenter, windowWidth);
        } else if (scaled->getWindowCount() > 0) {
            scaled->setWindow(0);
        } else if (scaled->getDepth() > 8) {
            double minimum = 0.0;
            double maximum = 0.0;
            if (scaled->getMinMaxValues(minimum, maximum))
                scaled->setWindow((minimum + maximum + 1.0) * 0.5 + 0.5, maximum - minimum + 1.0);
        }
        // A depth of 16 or 12 is written in 12 bits, a depth of 10 or 8 in 8. The unscaled image
        // decides.
        const int bits = image.getDepth() >= 12 ? 12 : 8;
        written = scaled->writeFrameToDataset(scratch, bits, 0) != 0;
    } else if (isColour(interpretation)) {
        // The three weights add up to 1, so full white keeps its brightness. Colour is written in
        // 8 bits whatever its depth.
        std::unique_ptr<DicomImage> grey(scaled->createMonochromeImage(0.299, 0.587, 0.114));
        written = grey && grey->getStatus() == EIS_Normal && grey->writeFrameToDataset(scratch, 8, 0) != 0;
    } else {
        return -1;
    }
    ownedScaled.reset();
    if (!written)
        return -1;

    // Position 1 is the one place on the film that createFilmBox lays out.
    if (imageBox->putAndInsertUint16(DCM_ImageBoxPosition, 1).bad())
        return -1;
    std::unique_ptr<DcmItem> item(new DcmItem());
    const DcmTagKey copied[] = {DCM_SamplesPerPixel, DCM_PhotometricInterpretation, DCM_Rows,        DCM_Columns,
                                DCM_PixelAspectRatio, DCM_BitsAllocated,           DCM_BitsStored,  DCM_HighBit,
                                DCM_PixelRepresentation, DCM_PixelData};
    for (const DcmTagKey& key : copied) {
        DcmElement* element = nullptr;
        // An attribute the toolkit did not write, such as an aspect ratio, is left out and is no
        // error.
        if (scratch.findAndGetElement(key, element, OFFalse).bad() || !element)
            continue;
        // The element belongs to scratch, so the item gets a clone. If the insert fails the clone
        // is still ours and must be deleted.
        DcmElement* copy = OFstatic_cast(DcmElement*, element->clone());
        if (!copy || item->insert(copy, OFTrue).bad()) {
            delete copy;
            return -1;
        }
    }
    if (imageBox->insertSequenceItem(DCM_BasicGrayscaleImageSequence, item.get()).bad())
        return -1;
    // The sequence owns the item once it is inserted; until then an early return frees it.
    item.release();
    return 0;
}

// Returns the image itself when its size stays, a new image the caller must delete otherwise, and
// null on failure. One factor serves both axes, which keeps the proportions.
DicomImage* KpDICOMSCU::scaleToResolution(DicomImage* image, Uint32 minWidth, Uint32 minHeight, Uint32 maxWidth,
                                          Uint32 maxHeight)
{
    if (!image || image->getStatus() != EIS_Normal)
        return nullptr;
    const unsigned long columns = image->getWidth();
    const unsigned long rows = image->getHeight();
    if (columns == 0 || rows == 0)
        return nullptr;
    unsigned long width = columns;
    unsigned long height = rows;

    // Enlarge by the smallest whole factor that reaches the minimum.
    const auto factor = [](Uint32 minimum, unsigned long size) {
        // For a minimum of 1024, a size of 500 gives 1023 / 500 = 2, plus 1 is 3, so 1500; a size
        // of 1024 gives 1.
        return minimum == 0 ? 1ul
                            : static_cast<unsigned long>(std::floor((double(minimum) - 1.0) / double(size))) + 1;
    };
    const unsigned long kW = factor(minWidth, width);
    const unsigned long kH = factor(minHeight, height);
    if (minWidth != 0 && width < minWidth) {
        const unsigned long k = (minHeight != 0 && height < minHeight) ? std::max(kW, kH) : kW;
        width *= k;
        height *= k;
    } else if (minHeight != 0 && height < minHeight) {
        width *= kH;
        height *= kH;
    }

    // Shrink by the smallest whole divisor that gets under the maximum.
    if (maxWidth != 0 && width > maxWidth) {
        // Rounds up: 10000 against 8192 gives 9999 / 8192 + 1 = 2, so 5000. The maximum is applied
        // last and wins over the minimum.
        const unsigned long dW = (width - 1) / maxWidth + 1;
        const unsigned long dH = maxHeight != 0 ? (height - 1) / maxHeight + 1 : 1;
        const unsigned long d = (maxHeight != 0 && height > maxHeight) ? std::max(dW, dH) : dW;
        width /= d;
        height /= d;
    } else if (maxHeight != 0 && height > maxHeight) {
        const unsigned long dH = (height - 1) / maxHeight + 1;
        width /= dH;
        height /= dH;
    }

    if (width != columns && height != rows)
        return image->createScaledImage(width, height, 0, 0);
    return image;
}
