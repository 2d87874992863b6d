#pragma once
// The registry of this build: an ini file with typed values in place of the
// Windows registry.
//
// File: $KALVORA_REGISTRY_FILE when set, otherwise the first
// "Velmora/registry.ini" of the configuration folders (XDG_CONFIG_HOME, then
// XDG_CONFIG_DIRS such as /etc/xdg).
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Velmora\Hubrix\Quellar]
//   InstalledDirectory=sz:/opt/velmora/quellar
//   ToolPath=expand_sz:%ProgramFiles%\Tool
//   Port=dword:44105            ; decimal or 0x... hexadecimal
//   Flags=binary:01,02,ff       ; hexadecimal bytes
//   Custom=type11:00,00,00,00,00,00,00,00
//   Plain=any text              ; without a type word: a string
//
// Sections name the root (HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER,
// HKEY_CLASSES_ROOT, HKEY_USERS, HKEY_CURRENT_CONFIG or HKLM, HKCU) and the
// sub-key; key and value names compare without regard to case; "@" is the
// default value. The 32-bit view of HKEY_LOCAL_MACHINE\SOFTWARE\... reads
// HKEY_LOCAL_MACHINE\SOFTWARE\WOW6432Node\..., as on Windows.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QtGlobal>

namespace kalvora {

enum class ERegistryRoot : int {
    ClassesRoot = 0,
    CurrentUser = 1,
    LocalMachine = 2,
    Users = 3,
    CurrentConfig = 5
};

typedef ERegistryRoot HKEY;

constexpr HKEY HKEY_CLASSES_ROOT_ROOT = ERegistryRoot::ClassesRoot;
constexpr HKEY HKEY_CURRENT_USER_ROOT = ERegistryRoot::CurrentUser;
constexpr HKEY HKEY_LOCAL_MACHINE_ROOT = ERegistryRoot::LocalMachine;
constexpr HKEY HKEY_USERS_ROOT = ERegistryRoot::Users;
constexpr HKEY HKEY_CURRENT_CONFIG_ROOT = ERegistryRoot::CurrentConfig;

class CRegistryStore
{
public:
    // Value types, numbered as the Windows registry numbers them.
    enum EValueType : quint32 {
        eRegNone = 0,
        eRegSz = 1,
        eRegExpandSz = 2,
        eRegBinary = 3,
        eRegDword = 4,
        eRegDwordBigEndian = 5,
        eRegLink = 6,
        eRegMultiSz = 7,
        eRegQword = 11
    };

    // System result codes, as Windows numbers them.
    enum EResult : long {
        eSuccess = 0,
        eFileNotFound = 2,
        eAccessDenied = 5,
        eInvalidHandle = 6,
        eInvalidData = 13
    };

    struct SValue
    {
        quint32 type = eRegNone;
        QByteArray data; // as the registry keeps it: texts in UTF-16LE with a final zero
    };

    static QString filePath();

    // Opens a key of the given view; eSuccess or a result code.
    long openKey(HKEY root, const QString& subKey, bool use32BitView);
    bool isOpen() const { return m_open; }
    // Type and data of one value of the open key; eSuccess or a result code.
    long queryValue(const QString& name, quint32* type, QByteArray* data) const;
    void closeKey();

private:
    bool m_open = false;
    QMap<QString, SValue> m_values; // lower-case names
};

} // namespace kalvora
