#include "TypeLibrary.h"

#include "ComModule.h"
#include "Registrar.h"

#include <cwchar>

#include <string>

namespace ComLayer {

namespace {

struct CachedTypeInfo {
    IID iid;
    ITypeInfo* info;         // vtable form
    ITypeInfo* dispatchInfo; // as the library describes the interface
};

// The dual interfaces of one module are few; a small fixed table suffices.
const int maxCached = 32;
CachedTypeInfo cache[maxCached];
int cachedCount = 0;
ITypeLib* library = nullptr;
bool cleanupRegistered = false;

void releaseCache(void*)
{
    for (int i = 0; i < cachedCount; ++i) {
        cache[i].info->Release();
        cache[i].dispatchInfo->Release();
    }
    cachedCount = 0;
    if (library) library->Release();
    library = nullptr;
    cleanupRegistered = false;
}

HRESULT loadLibrary(REGKIND kind, ITypeLib** result)
{
    std::wstring path = ComModule::instance().modulePath();
    if (path.empty()) return HRESULT_FROM_WIN32(GetLastError());
    return LoadTypeLibEx(path.c_str(), kind, result);
}

// This architecture's entry under a locale of the library's version key:
// "win64" for a 64-bit module, "win32" for a 32-bit one.
const wchar_t* const platformEntry = sizeof(void*) == 8 ? L"win64" : L"win32";

// "TypeLib\{...}\1.0": the key of the library's version, which both
// registry views share.
std::wstring versionKey(const TLIBATTR& attr)
{
    wchar_t version[16];
    swprintf(version, 16, L"%x.%x", static_cast<unsigned>(attr.wMajorVerNum),
             static_cast<unsigned>(attr.wMinorVerNum));
    return L"TypeLib\\" + guidText(attr.guid) + L"\\" + version;
}

std::wstring localeKey(const TLIBATTR& attr, LCID locale)
{
    wchar_t text[16];
    swprintf(text, 16, L"%x", static_cast<unsigned>(locale));
    return versionKey(attr) + L"\\" + text;
}

HRESULT attributesOf(ITypeLib* lib, TLIBATTR& result)
{
    TLIBATTR* attr = nullptr;
    HRESULT hr = lib->GetLibAttr(&attr);
    if (FAILED(hr)) return hr;
    result = *attr;
    lib->ReleaseTLibAttr(attr);
    return S_OK;
}

// The library's attributes, read from the module's own file.
HRESULT libraryAttributes(TLIBATTR& result)
{
    ITypeLib* lib = nullptr;
    HRESULT hr = loadLibrary(REGKIND_NONE, &lib);
    if (FAILED(hr)) return hr;
    hr = attributesOf(lib, result);
    lib->Release();
    return hr;
}

// Removes this architecture's entry under a locale, and the locale's key
// when no other architecture's entry is left in it.
void removePlatformEntry(const std::wstring& locale)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, locale.c_str(), 0, KEY_READ | KEY_WRITE, &key) != ERROR_SUCCESS) return;
    RegDeleteKeyW(key, platformEntry);
    DWORD subkeys = 0;
    const LONG rc = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr, nullptr);
    RegCloseKey(key);
    if (rc == ERROR_SUCCESS && subkeys == 0) RegDeleteKeyW(HKEY_CLASSES_ROOT, locale.c_str());
}

HRESULT registerLibrary()
{
    ITypeLib* lib = nullptr;
    HRESULT hr = loadLibrary(REGKIND_NONE, &lib);
    if (FAILED(hr)) return hr;
    std::wstring path = ComModule::instance().modulePath();
    hr = RegisterTypeLib(lib, const_cast<OLECHAR*>(path.c_str()), nullptr);
    TLIBATTR attr;
    if (SUCCEEDED(hr)) hr = attributesOf(lib, attr);
    lib->Release();
    if (FAILED(hr)) return hr;
    // The marshaler of the dual interfaces, which proxies them between
    // apartments, looks the library up under the neutral locale 0 rather
    // than the library's own: the module's path goes there too.
    const std::wstring entry = localeKey(attr, LOCALE_NEUTRAL) + L"\\" + platformEntry;
    HKEY key = nullptr;
    LONG rc = RegCreateKeyExW(HKEY_CLASSES_ROOT, entry.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                              nullptr, &key, nullptr);
    if (rc != ERROR_SUCCESS) return HRESULT_FROM_WIN32(rc);
    rc = RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                        static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return rc == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(rc);
}

HRESULT unregisterLibrary(REFCLSID serverClass)
{
    TLIBATTR attr;
    HRESULT hr = libraryAttributes(attr);
    if (FAILED(hr)) return hr;
    removePlatformEntry(localeKey(attr, LOCALE_NEUTRAL));
    // The library's version key and the keys of its interfaces serve both
    // architectures (the platform's registration writes the interface keys
    // into both views, and its unregistration removes them from both): while
    // the other architecture's server is registered, only this
    // architecture's path goes.
    if (otherViewRegisters(serverClass)) {
        removePlatformEntry(localeKey(attr, attr.lcid));
        return S_OK;
    }
    // Nothing registered is no failure.
    BSTR path = nullptr;
    if (FAILED(QueryPathOfRegTypeLib(attr.guid, attr.wMajorVerNum, attr.wMinorVerNum, attr.lcid, &path)))
        return S_OK;
    SysFreeString(path);
    const SYSKIND kind = sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32;
    return UnRegisterTypeLib(attr.guid, attr.wMajorVerNum, attr.wMinorVerNum, attr.lcid, kind);
}

ITypeInfo* findInterfaceTypeInfo(REFIID iid, HRESULT* status, bool dispatchForm)
{
    ModuleLockGuard guard;
    for (int i = 0; i < cachedCount; ++i) {
        if (IsEqualIID(cache[i].iid, iid)) {
            if (status) *status = S_OK;
            return dispatchForm ? cache[i].dispatchInfo : cache[i].info;
        }
    }
    HRESULT hr = S_OK;
    if (library == nullptr) {
        hr = loadLibrary(REGKIND_NONE, &library);
        if (FAILED(hr)) {
            library = nullptr;
            if (status) *status = hr;
            return nullptr;
        }
        if (!cleanupRegistered) {
            ComModule::instance().addTermFunction(&releaseCache, nullptr);
            cleanupRegistered = true;
        }
    }
    ITypeInfo* info = nullptr;
    ITypeInfo* described = nullptr;
    hr = library->GetTypeInfoOfGuid(iid, &info);
    if (SUCCEEDED(hr)) {
        described = info;
        described->AddRef();
        // A dual interface is found in its dispatch form; ITypeInfo::Invoke
        // needs the vtable form behind it.
        TYPEATTR* attr = nullptr;
        hr = info->GetTypeAttr(&attr);
        if (SUCCEEDED(hr)) {
            bool isDispatch = attr->typekind == TKIND_DISPATCH;
            info->ReleaseTypeAttr(attr);
            if (isDispatch) {
                HREFTYPE ref = 0;
                ITypeInfo* vtableInfo = nullptr;
                hr = info->GetRefTypeOfImplType(-1, &ref);
                if (SUCCEEDED(hr)) hr = info->GetRefTypeInfo(ref, &vtableInfo);
                if (SUCCEEDED(hr)) {
                    info->Release();
                    info = vtableInfo;
                }
            }
        }
    }
    if (FAILED(hr) || cachedCount == maxCached) {
        if (info) info->Release();
        if (described) described->Release();
        if (status) *status = FAILED(hr) ? hr : E_FAIL;
        return nullptr;
    }
    cache[cachedCount].iid = iid;
    cache[cachedCount].info = info;
    cache[cachedCount].dispatchInfo = described;
    ++cachedCount;
    if (status) *status = S_OK;
    return dispatchForm ? described : info;
}

} // namespace

HRESULT registerModuleTypeLibrary()
{
    try {
        return registerLibrary();
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

HRESULT unregisterModuleTypeLibrary(REFCLSID serverClass)
{
    try {
        return unregisterLibrary(serverClass);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

ITypeInfo* interfaceTypeInfo(REFIID iid, HRESULT* status, bool dispatchForm)
{
    try {
        return findInterfaceTypeInfo(iid, status, dispatchForm);
    } catch (...) {
        if (status) *status = E_OUTOFMEMORY;
        return nullptr;
    }
}

} // namespace ComLayer
