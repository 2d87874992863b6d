#pragma once
// The face generation library: fits a textured 3D face model to a frontal and
// a profile photograph with marked points, exports it as a Wavefront OBJ mesh
// and changes its shape for face morphing. All state but the data folder is
// process-wide; one job runs at a time, and only cancelJob may be called from
// another thread.

#include "facesmith_global.h"

#include <cstdint>
#include <string>

class FACESMITH_EXPORT Facesmith
{
public:
    // One input photograph.
    struct SImageInfo
    {
        wchar_t imagePath[1024] {}; // names the photo in messages and places its points file
        struct
        {
            int32_t x = 0;
            int32_t y = 0;
        } points[12];                    // marked points in the photograph's pixels
        int pointCount = 0;              // used pairs, from the first
        int width = 0;                   // size of the pixel buffer; read only when pixels is set
        int height = 0;
        unsigned char* pixels = nullptr; // rows of blue, green, red, alpha, top first; null: load imagePath
    };

    enum EResult {
        eSuccess = 0,
        ePhotoRejected = 1,
        eOutputMissing = 2,
        eModelMissing = 3,
        eFittingFailed = 4,
        eInitFailed = 5,
        eCancelled = 6,
    };

    // Index of a symmetric shape control of "main/si.ctl".
    enum EShapeSymm : int {
        eShapeSymmChinForward = 0,
        eShapeSymmJawWidth = 1,
        eShapeSymmNoseSize = 2,
        eShapeSymmMouthWidth = 3,
        eShapeSymmFaceLength = 4,
    };

    Facesmith();

    void setDataDirPath(const wchar_t* path);

    EResult createFaceGenFile(const SImageInfo& frontal, const SImageInfo& profile, const wchar_t* outputPath,
                              int speedup, int scaleDownPercent, int scaleDownMinWidth);
    EResult exportToObjFile(const wchar_t* modelPath, const wchar_t* objPath);
    EResult getShapeValue(const wchar_t* modelPath, EShapeSymm control, float& value);
    EResult setShapeValue(const wchar_t* modelPath, const wchar_t* outputPath, EShapeSymm control, float value);
    EResult setVertexValue(const wchar_t* modelPath, const wchar_t* outputPath, const wchar_t* label,
                           float x, float y, float z);
    void cancelJob();

private:
    std::wstring m_dataDirPath;
};
