#include "mdimagepixel.h"

#include <dcmtk/dcmdata/dcdeftag.h>

namespace NSDICOMWRAPPER {

const FieldTable<SMDImagePixelDescriptionMacro>& fieldTable(const SMDImagePixelDescriptionMacro*)
{
    using R = SMDImagePixelDescriptionMacro;
    using F = Fields<R>;
    static const FieldTable<R> rows = {
        F::number(DCM_SamplesPerPixel, &R::SamplesPerPixel, &KpDICOMFile::getUint16),
        F::text(DCM_PhotometricInterpretation, &R::PhotometricInterpretation),
        F::number(DCM_PlanarConfiguration, &R::PlanarConfiguration, &KpDICOMFile::getUint16),
        F::number(DCM_Rows, &R::Rows, &KpDICOMFile::getUint16),
        F::number(DCM_Columns, &R::Columns, &KpDICOMFile::getUint16),
        F::text(DCM_PixelAspectRatio, &R::PixelAspectRatio),
        F::number(DCM_BitsAllocated, &R::BitsAllocated, &KpDICOMFile::getUint16),
        F::number(DCM_BitsStored, &R::BitsStored, &KpDICOMFile::getUint16),
        F::number(DCM_HighBit, &R::HighBit, &KpDICOMFile::getUint16),
        F::number(DCM_PixelRepresentation, &R::PixelRepresentation, &KpDICOMFile::getUint16),
        F::vrNumber(DCM_SmallestImagePixelValue, &R::SmallestImagePixelValueVR, &R::SmallestImagePixelValue),
        F::vrNumber(DCM_LargestImagePixelValue, &R::LargestImagePixelValueVR, &R::LargestImagePixelValue),
        F::vrNumbers(DCM_RedPaletteColorLookupTableDescriptor, &R::RedPaletteColorLookupTableDescriptorVR,
                     &R::RedPaletteColorLookupTableDescriptor),
        F::vrNumbers(DCM_GreenPaletteColorLookupTableDescriptor, &R::GreenPaletteColorLookupTableDescriptorVR,
                     &R::GreenPaletteColorLookupTableDescriptor),
        F::vrNumbers(DCM_BluePaletteColorLookupTableDescriptor, &R::BluePaletteColorLookupTableDescriptorVR,
                     &R::BluePaletteColorLookupTableDescriptor),
        F::words(DCM_RedPaletteColorLookupTableData, &R::RedPaletteColorLookupTableData),
        F::words(DCM_GreenPaletteColorLookupTableData, &R::GreenPaletteColorLookupTableData),
        F::words(DCM_BluePaletteColorLookupTableData, &R::BluePaletteColorLookupTableData),
        F::bytes(DCM_ICCProfile, &R::ICCProfile),
    };
    return rows;
}

int readImagePixelDescriptionMacro(KpDICOMFile* file, SMDImagePixelDescriptionMacro* record)
{
    return readFields(file, record, fieldTable(record));
}

} // namespace NSDICOMWRAPPER
