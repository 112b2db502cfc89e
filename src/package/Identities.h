// The identities of the component: the type library, the class and its two
// interfaces. Each value appears once, here; the type library generator, the
// registration, the interface resources and the COM object all read it from this file.
#pragma once
#include <windows.h>

namespace ambrel::package {

// {5E86CAD2-1036-4137-9482-6137E4B1D062}
inline constexpr GUID kLibId = {0x5E86CAD2, 0x1036, 0x4137,
                                {0x94, 0x82, 0x61, 0x37, 0xE4, 0xB1, 0xD0, 0x62}};
// {89C78080-A139-4197-B949-3CD9DBB2F756}
inline constexpr GUID kClsidAmbrelBox = {0x89C78080, 0xA139, 0x4197,
                                         {0xB9, 0x49, 0x3C, 0xD9, 0xDB, 0xB2, 0xF7, 0x56}};
// {B9F14C91-B817-4504-8A73-9EB828D9EFEB}: _AmbrelBox, the dual default interface.
inline constexpr GUID kIidAmbrelBox = {0xB9F14C91, 0xB817, 0x4504,
                                       {0x8A, 0x73, 0x9E, 0xB8, 0x28, 0xD9, 0xEF, 0xEB}};
// {B5A266BC-CCDE-4231-B7C3-DF8F9239BEBB}: __AmbrelBox, the event dispinterface.
inline constexpr GUID kDiidAmbrelBoxEvents = {0xB5A266BC, 0xCCDE, 0x4231,
                                              {0xB7, 0xC3, 0xDF, 0x8F, 0x92, 0x39, 0xBE, 0xBB}};

inline constexpr WORD kLibMajor = 2;
inline constexpr WORD kLibMinor = 0;

inline constexpr wchar_t kProgId[] = L"Ambrel.AmbrelBox";
inline constexpr wchar_t kProgIdVersioned[] = L"Ambrel.AmbrelBox.1";
inline constexpr wchar_t kClassName[] = L"AmbrelBox";

// Resource ids inside Ambrel.ocx.
inline constexpr int kTypeLibResource = 1;
inline constexpr int kToolboxBitmap = 30000;

// OLEMISC_SETCLIENTSITEFIRST | ACTIVATEWHENVISIBLE | INSIDEOUT | CANTLINKINSIDE |
// RECOMPOSEONRESIZE.
inline constexpr DWORD kMiscStatus = 0x20191;

}  // namespace ambrel::package
