#include "mdimagepixel.h"

#include <dcmtk/dcmdata/dcdeftag.h>

namespace NSDICOMWRAPPER {

const FieldTable<SMDImagePixelDescriptionMacro>& fieldTable(const SMDImagePixelDescriptionMacro*)
{
    using R = SMDImagePixelDescriptionMacro;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::number(DCM_SamplesPerPixel, &R::SamplesPerPixel, &KpDICOMFile::getUint16).named("SamplesPerPixel"),
        F::text(DCM_PhotometricInterpretation, &R::PhotometricInterpretation).named("PhotometricInterpretation"),
        F::number(DCM_PlanarConfiguration, &R::PlanarConfiguration, &KpDICOMFile::getUint16).named("PlanarConfiguration"),
        F::number(DCM_Rows, &R::Rows, &KpDICOMFile::getUint16).named("Rows"),
        F::number(DCM_Columns, &R::Columns, &KpDICOMFile::getUint16).named("Columns"),
        F::text(DCM_PixelAspectRatio, &R::PixelAspectRatio).named("PixelAspectRatio"),
        F::number(DCM_BitsAllocated, &R::BitsAllocated, &KpDICOMFile::getUint16).named("BitsAllocated"),
        F::number(DCM_BitsStored, &R::BitsStored, &KpDICOMFile::getUint16).named("BitsStored"),
        F::number(DCM_HighBit, &R::HighBit, &KpDICOMFile::getUint16).named("HighBit"),
        F::number(DCM_PixelRepresentation, &R::PixelRepresentation, &KpDICOMFile::getUint16).named("PixelRepresentation"),
        F::vrNumber(DCM_SmallestImagePixelValue, &R::SmallestImagePixelValueVR, &R::SmallestImagePixelValue).named("SmallestImagePixelValue"),
        F::vrNumber(DCM_LargestImagePixelValue, &R::LargestImagePixelValueVR, &R::LargestImagePixelValue).named("LargestImagePixelValue"),
        F::vrNumbers(DCM_RedPaletteColorLookupTableDescriptor, &R::RedPaletteColorLookupTableDescriptorVR,
                     &R::RedPaletteColorLookupTableDescriptor).named("RedPaletteColorLookupTableDescriptor"),
        F::vrNumbers(DCM_GreenPaletteColorLookupTableDescriptor, &R::GreenPaletteColorLookupTableDescriptorVR,
                     &R::GreenPaletteColorLookupTableDescriptor).named("GreenPaletteColorLookupTableDescriptor"),
        F::vrNumbers(DCM_BluePaletteColorLookupTableDescriptor, &R::BluePaletteColorLookupTableDescriptorVR,
                     &R::BluePaletteColorLookupTableDescriptor).named("BluePaletteColorLookupTableDescriptor"),
        F::words(DCM_RedPaletteColorLookupTableData, &R::RedPaletteColorLookupTableData).named("RedPaletteColorLookupTableData"),
        F::words(DCM_GreenPaletteColorLookupTableData, &R::GreenPaletteColorLookupTableData).named("GreenPaletteColorLookupTableData"),
        F::words(DCM_BluePaletteColorLookupTableData, &R::BluePaletteColorLookupTableData).named("BluePaletteColorLookupTableData"),
        F::bytes(DCM_ICCProfile, &R::ICCProfile).named("ICCProfile"),
    };
    return rows;
}

int readImagePixelDescriptionMacro(KpDICOMFile* file, SMDImagePixelDescriptionMacro* record)
{
    return readFields(file, record, fieldTable(record));
}

} // namespace NSDICOMWRAPPER
