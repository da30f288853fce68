// The Glossmere module seen from a client: its registration keys, both
// ProgIDs of each class, unloading, and a registration round trip that
// leaves the registry as it found it.
#include "GlossmereTestSupport.h"

#include <set>
#include <string>
#include <vector>

namespace {

struct ClassRow {
    const wchar_t* name;
    const CLSID* clsid;
};
const ClassRow classes[] = {{L"WizardLocale", &CLSID_WizardLocale}, {L"WizardLocaleUtil", &CLSID_WizardLocaleUtil}};

void expectRegistered(const ClassRow& row)
{
    std::wstring name = row.name;
    std::wstring clsid = guidText(*row.clsid);
    std::wstring progId = L"Glossmere." + name;
    std::wstring versioned = progId + L".1";
    std::wstring classKey = L"CLSID\\" + clsid;
    SCOPED_TRACE(narrow(name));
    EXPECT_EQ(clsid, keyValue(progId + L"\\CLSID"));
    EXPECT_EQ(clsid, keyValue(versioned + L"\\CLSID"));
    EXPECT_EQ(versioned, keyValue(progId + L"\\CurVer"));
    EXPECT_EQ(name + L" Class", keyValue(classKey));
    EXPECT_EQ(versioned, keyValue(classKey + L"\\ProgID"));
    EXPECT_EQ(progId, keyValue(classKey + L"\\VersionIndependentProgID"));
    EXPECT_TRUE(keyExists(classKey + L"\\Programmable"));
    EXPECT_EQ(0, _wcsicmp(glossmerePath().c_str(), keyValue(classKey + L"\\InprocServer32").c_str()));
    EXPECT_EQ(L"Apartment", keyValue(classKey + L"\\InprocServer32", L"ThreadingModel"));
    EXPECT_EQ(guidText(LIBID_Glossmere), keyValue(classKey + L"\\TypeLib"));
    // Both ProgIDs lead to the class without CurVer.
    CLSID found = GUID_NULL;
    EXPECT_EQ(S_OK, CLSIDFromProgID(progId.c_str(), &found));
    EXPECT_TRUE(IsEqualCLSID(*row.clsid, found));
    EXPECT_EQ(S_OK, CLSIDFromProgID(versioned.c_str(), &found));
    EXPECT_TRUE(IsEqualCLSID(*row.clsid, found));
}

// Every key, value name, type and data under HKEY_CLASSES_ROOT.
void dump(HKEY key, const std::wstring& path, std::set<std::wstring>& out)
{
    out.insert(path);
    std::wstring name(16384, L'\0');
    std::basic_string<BYTE> data(65536, 0);
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = static_cast<DWORD>(name.size());
        DWORD dataLength = static_cast<DWORD>(data.size());
        DWORD type = 0;
        if (RegEnumValueW(key, i, &name[0], &nameLength, nullptr, &type, &data[0], &dataLength) != ERROR_SUCCESS)
            break;
        std::wstring bytes;
        for (DWORD b = 0; b < dataLength; ++b) bytes += static_cast<wchar_t>(L'A' + data[b] % 64);
        out.insert(path + L"|" + name.substr(0, nameLength) + L"|" + std::to_wstring(type) + L"|" + bytes);
    }
    for (DWORD i = 0;; ++i) {
        DWORD nameLength = static_cast<DWORD>(name.size());
        if (RegEnumKeyExW(key, i, &name[0], &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        std::wstring child = name.substr(0, nameLength);
        HKEY sub = nullptr;
        if (RegOpenKeyExW(key, child.c_str(), 0, KEY_READ, &sub) != ERROR_SUCCESS) continue;
        dump(sub, path + L"\\" + child, out);
        RegCloseKey(sub);
    }
}

std::set<std::wstring> classesRoot()
{
    std::set<std::wstring> out;
    dump(HKEY_CLASSES_ROOT, L"HKCR", out);
    return out;
}

std::string difference(const std::set<std::wstring>& a, const std::set<std::wstring>& b)
{
    std::string text;
    int shown = 0;
    for (const std::wstring& s : a)
        if (!b.count(s) && shown++ < 20) text += "  only before: " + narrow(s) + "\n";
    for (const std::wstring& s : b)
        if (!a.count(s) && shown++ < 40) text += "  only after: " + narrow(s) + "\n";
    return text;
}

// The registry view of the other architecture: the 32-bit one seen from a
// 64-bit process, the 64-bit one from a 32-bit process on a 64-bit system.
const REGSAM otherView = sizeof(void*) == 8 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
const wchar_t* const ownPlatform = sizeof(void*) == 8 ? L"win64" : L"win32";
const wchar_t* const otherPlatform = sizeof(void*) == 8 ? L"win32" : L"win64";

bool keyExistsIn(REGSAM view, const std::wstring& key)
{
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ | view, &h) != ERROR_SUCCESS) return false;
    RegCloseKey(h);
    return true;
}

bool writeKey(REGSAM view, const std::wstring& key, const std::wstring& value)
{
    HKEY h = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE | view, nullptr, &h, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const LONG rc = RegSetValueExW(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(h);
    return rc == ERROR_SUCCESS;
}

void removeKey(REGSAM view, const std::wstring& key)
{
    RegDeleteKeyExW(HKEY_CLASSES_ROOT, key.c_str(), view, 0);
}

typedef HRESULT(STDAPICALLTYPE* EntryPoint)();

EntryPoint entry(HMODULE module, const char* name)
{
    return reinterpret_cast<EntryPoint>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The module loaded by its path, with its two registration entry points.
struct RegistrationEntries {
    HMODULE module = nullptr;
    EntryPoint registerServer = nullptr;
    EntryPoint unregisterServer = nullptr;
    ~RegistrationEntries()
    {
        if (module) FreeLibrary(module);
    }
};

void loadRegistration(RegistrationEntries& server)
{
    server.module = LoadLibraryW(glossmerePath().c_str());
    ASSERT_NE(nullptr, server.module);
    server.registerServer = entry(server.module, "DllRegisterServer");
    server.unregisterServer = entry(server.module, "DllUnregisterServer");
    ASSERT_NE(nullptr, server.registerServer);
    ASSERT_NE(nullptr, server.unregisterServer);
}

} // namespace

class GlossmereModule : public GlossmereTest {};

TEST_F(GlossmereModule, BothClassesAreRegisteredAndCreatableByEveryProgId)
{
    for (const ClassRow& row : classes) expectRegistered(row);
    Ref<IDispatch> a, b;
    CLSID clsid = GUID_NULL;
    ASSERT_EQ(S_OK, CLSIDFromProgID(L"Glossmere.WizardLocale", &clsid));
    create(clsid, IID_IDispatch, a);
    ASSERT_EQ(S_OK, CLSIDFromProgID(L"Glossmere.WizardLocaleUtil.1", &clsid));
    create(clsid, IID_IDispatch, b);
    Ref<_WizardLocale> locale;
    EXPECT_EQ(S_OK, a->QueryInterface(IID__WizardLocale, locale.putVoid()));
    Ref<_WizardLocaleUtil> util;
    EXPECT_EQ(S_OK, b->QueryInterface(IID__WizardLocaleUtil, util.putVoid()));
    Ref<IUnknown> none;
    EXPECT_EQ(E_NOINTERFACE, a->QueryInterface(IID__WizardLocaleUtil, none.putVoid()));

    HMODULE module = GetModuleHandleW(L"Glossmere.dll");
    ASSERT_NE(nullptr, module);
    EntryPoint canUnloadNow = entry(module, "DllCanUnloadNow");
    EXPECT_EQ(S_FALSE, canUnloadNow());
    a.reset();
    b.reset();
    locale.reset();
    util.reset();
    EXPECT_EQ(S_OK, canUnloadNow());
}

// Runs alone (its own ctest entry with the registry locks): it
// unregisters and registers the server.
TEST_F(GlossmereModule, RegistrationRoundTripLeavesTheRegistryAsFound)
{
    RegistrationEntries server;
    ASSERT_NO_FATAL_FAILURE(loadRegistration(server));

    std::set<std::wstring> registered = classesRoot();
    ASSERT_EQ(S_OK, server.unregisterServer());
    std::set<std::wstring> unregistered = classesRoot();
    for (const ClassRow& row : classes) {
        std::wstring name = row.name;
        EXPECT_FALSE(keyExists(L"Glossmere." + name));
        EXPECT_FALSE(keyExists(L"Glossmere." + name + L".1"));
        EXPECT_FALSE(keyExists(L"CLSID\\" + guidText(*row.clsid)));
    }
    EXPECT_FALSE(keyExists(L"TypeLib\\" + guidText(LIBID_Glossmere)));
    EXPECT_FALSE(keyExists(L"Interface\\" + guidText(IID__WizardLocale)));
    EXPECT_FALSE(keyExists(L"Interface\\" + guidText(IID__WizardLocaleUtil)));
    // A second unregistration finds nothing and changes nothing.
    EXPECT_EQ(S_OK, server.unregisterServer());
    EXPECT_EQ(unregistered, classesRoot());

    // Register and unregister: back to the unregistered state exactly.
    ASSERT_EQ(S_OK, server.registerServer());
    for (const ClassRow& row : classes) expectRegistered(row);
    // The library's path under its own locale and under the neutral locale
    // 0, where the marshaler of the dual interfaces looks.
    for (const wchar_t* locale : {L"409", L"0"}) {
        const std::wstring key =
            L"TypeLib\\" + guidText(LIBID_Glossmere) + L"\\1.0\\" + locale + L"\\" + ownPlatform;
        EXPECT_EQ(0, _wcsicmp(glossmerePath().c_str(), keyValue(key).c_str())) << narrow(key);
    }
    ASSERT_EQ(S_OK, server.unregisterServer());
    std::set<std::wstring> after = classesRoot();
    EXPECT_TRUE(unregistered == after) << difference(unregistered, after);

    // And registering again restores the registered state exactly.
    ASSERT_EQ(S_OK, server.registerServer());
    after = classesRoot();
    EXPECT_TRUE(registered == after) << difference(registered, after);
}

// The server of the other architecture registered beside this one, in the
// other registry view: its class keys there, and its paths under the type
// library's keys that both views share. Unregistering this server keeps
// what the other still needs (the keys of the interfaces in both views, the
// library's version key and the other's paths) and removes this server's
// own paths; once the other is gone, unregistering removes everything.
// Runs with the round trip (own ctest entry, registry locks).
TEST_F(GlossmereModule, RegistrationRoundTripBesideTheOtherArchitecture)
{
    if (sizeof(void*) == 4) {
        BOOL wow64 = FALSE;
        if (!IsWow64Process(GetCurrentProcess(), &wow64) || !wow64) {
            GTEST_SKIP() << "a system with one registry view";
        }
    }
    RegistrationEntries server;
    ASSERT_NO_FATAL_FAILURE(loadRegistration(server));
    ASSERT_EQ(S_OK, server.registerServer());
    const std::set<std::wstring> registered = classesRoot();

    const std::wstring version = L"TypeLib\\" + guidText(LIBID_Glossmere) + L"\\1.0";
    const std::wstring otherPath = L"C:\\Program Files (x86)\\Quendar\\Glossmere.dll";
    const std::wstring interfaces[] = {L"Interface\\" + guidText(IID__WizardLocale),
                                       L"Interface\\" + guidText(IID__WizardLocaleUtil)};
    std::vector<std::wstring> otherKeys;
    for (const ClassRow& row : classes) otherKeys.push_back(L"CLSID\\" + guidText(*row.clsid) + L"\\InprocServer32");
    const std::wstring otherEntries[] = {version + L"\\409\\" + otherPlatform, version + L"\\0\\" + otherPlatform};
    for (const std::wstring& key : otherKeys) ASSERT_TRUE(writeKey(otherView, key, otherPath));
    for (const std::wstring& key : otherEntries) ASSERT_TRUE(writeKey(0, key, otherPath));

    ASSERT_EQ(S_OK, server.unregisterServer());
    for (const ClassRow& row : classes) {
        SCOPED_TRACE(narrow(row.name));
        EXPECT_FALSE(keyExists(L"CLSID\\" + guidText(*row.clsid)));
        EXPECT_TRUE(keyExistsIn(otherView, L"CLSID\\" + guidText(*row.clsid) + L"\\InprocServer32"));
    }
    for (const std::wstring& key : interfaces) {
        SCOPED_TRACE(narrow(key));
        EXPECT_EQ(guidText(LIBID_Glossmere), keyValue(key + L"\\TypeLib"));
        EXPECT_TRUE(keyExistsIn(otherView, key + L"\\TypeLib"));
    }
    for (const std::wstring& key : otherEntries) EXPECT_EQ(otherPath, keyValue(key)) << narrow(key);
    EXPECT_FALSE(keyExists(version + L"\\409\\" + ownPlatform));
    EXPECT_FALSE(keyExists(version + L"\\0\\" + ownPlatform));

    // Registered again beside the other, then the other goes: this
    // server's unregistration now removes everything, and registering
    // again restores the registered state exactly.
    ASSERT_EQ(S_OK, server.registerServer());
    for (const std::wstring& key : otherKeys) {
        removeKey(otherView, key);
        removeKey(otherView, key.substr(0, key.rfind(L'\\')));
    }
    for (const std::wstring& key : otherEntries) removeKey(0, key);
    ASSERT_EQ(S_OK, server.unregisterServer());
    EXPECT_FALSE(keyExists(L"TypeLib\\" + guidText(LIBID_Glossmere)));
    for (const std::wstring& key : interfaces) {
        EXPECT_FALSE(keyExists(key)) << narrow(key);
        EXPECT_FALSE(keyExistsIn(otherView, key)) << narrow(key);
    }
    ASSERT_EQ(S_OK, server.registerServer());
    const std::set<std::wstring> after = classesRoot();
    EXPECT_TRUE(registered == after) << difference(registered, after);
}
