// Access to the type library embedded in the module's own file (resource
// TYPELIB 1): registration, and the type information of the dual interfaces
// that IDispatch is implemented over.
#ifndef QD_COMLAYER_TYPELIBRARY_H
#define QD_COMLAYER_TYPELIBRARY_H

#include <windows.h>
#include <oleauto.h>

namespace ComLayer {

// Registers the module's type library under the module's path, for the
// library's own locale and for the neutral locale 0.
HRESULT registerModuleTypeLibrary();

// Removes what registerModuleTypeLibrary writes. While the other registry
// view still registers serverClass (the server of the other architecture,
// registered side by side), the keys both architectures share stay and only
// this architecture's paths go. Nothing registered is no failure.
HRESULT unregisterModuleTypeLibrary(REFCLSID serverClass);

// The type information of a dual interface: in its vtable form (the one
// ITypeInfo::Invoke calls through), or with dispatchForm as the library
// describes it (what IDispatch::GetTypeInfo hands out). Loaded once and
// cached for the module's life; the pointer is borrowed (no reference is
// added). Null on failure, with the failing HRESULT in *status when status
// is given.
ITypeInfo* interfaceTypeInfo(REFIID iid, HRESULT* status = nullptr, bool dispatchForm = false);

} // namespace ComLayer

#endif
