#pragma once
// Empty root base of the DICOM wrapper classes.

class KpObject
{
};
