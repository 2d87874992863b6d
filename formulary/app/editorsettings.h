#pragma once
// The editor's setting files: the same documents and ini files as the main
// program, read at start with the editor's defaults where a document does not
// read, and the local document written back at exit.

namespace kalvora {

class CSettingData;

// Sharing document, local document, product ini, tracing ini, into the hub's
// settings. A document that does not read is kept aside as "<name>.bad" and
// written anew from the editor's defaults.
void loadEditorSettingFiles();

// Writes the local document at exit. The file is read again first, so that
// what the main program changed meanwhile stays: only the editor's own value,
// the last import and export folder, is set from `settings`, and only when it
// was chosen since the file was read and differs from the file's. False when
// the file could not be written.
bool saveEditorLocalSettings(CSettingData* settings);

} // namespace kalvora
