#pragma once
// Image Pixel Description Macro: the layout of the pixel data, its value range,
// palettes and ICC profile. Numbers are kept as decimal text; the palette
// tables and the profile as they are stored.

#include "mdfields.h"

namespace NSDICOMWRAPPER {

// Image Pixel Description Macro, in reading order:
//   Samples per Pixel                     (0028,0002) US, decimal text
//   Photometric Interpretation            (0028,0004) CS
//   Planar Configuration                  (0028,0006) US, decimal text
//   Rows, Columns                         (0028,0010), (0028,0011) US, decimal text
//   Pixel Aspect Ratio                    (0028,0034) IS, one text
//   Bits Allocated, Bits Stored, High Bit (0028,0100), (0028,0101), (0028,0102) US
//   Pixel Representation                  (0028,0103) US
//   Smallest, Largest Image Pixel Value   (0028,0106), (0028,0107) US or SS, VR index and text
//   Red, Green, Blue Palette Color Lookup Table Descriptor
//                                         (0028,1101..1103) US or SS, VR index and a text per value
//   Red, Green, Blue Palette Color Lookup Table Data
//                                         (0028,1201..1203) OW, the words
//   ICC Profile                           (0028,2000) OB, the bytes
// A VR field of 0 means the value was not read.
struct SMDImagePixelDescriptionMacro
{
    std::string SamplesPerPixel;
    std::string PhotometricInterpretation;
    std::string PlanarConfiguration;
    std::string Rows;
    std::string Columns;
    std::string PixelAspectRatio;
    std::string BitsAllocated;
    std::string BitsStored;
    std::string HighBit;
    std::string PixelRepresentation;
    Sint32 SmallestImagePixelValueVR = 0;
    std::string SmallestImagePixelValue;
    Sint32 LargestImagePixelValueVR = 0;
    std::string LargestImagePixelValue;
    Sint32 RedPaletteColorLookupTableDescriptorVR = 0;
    std::vector<std::string> RedPaletteColorLookupTableDescriptor;
    Sint32 GreenPaletteColorLookupTableDescriptorVR = 0;
    std::vector<std::string> GreenPaletteColorLookupTableDescriptor;
    Sint32 BluePaletteColorLookupTableDescriptorVR = 0;
    std::vector<std::string> BluePaletteColorLookupTableDescriptor;
    std::vector<Uint16> RedPaletteColorLookupTableData;
    std::vector<Uint16> GreenPaletteColorLookupTableData;
    std::vector<Uint16> BluePaletteColorLookupTableData;
    std::vector<Uint8> ICCProfile;
};

DICOMWRAPPER_EXPORT const FieldTable<SMDImagePixelDescriptionMacro>& fieldTable(const SMDImagePixelDescriptionMacro*);

// Also the item reader of the Icon Image Sequence (0088,0200).
DICOMWRAPPER_EXPORT int readImagePixelDescriptionMacro(KpDICOMFile* file, SMDImagePixelDescriptionMacro* record);

} // namespace NSDICOMWRAPPER
