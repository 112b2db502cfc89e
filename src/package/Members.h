// The public members of _AmbrelBox and the event of __AmbrelBox, as data: the type
// library generator lays the library out from this table and the dispatch looks its
// members up in it, so slot order, dispatch ids and argument types have one source.
#pragma once
#include <windows.h>

#include <array>

namespace ambrel::package {

constexpr DISPID kDispMaxMargin = 0x68030000;
constexpr DISPID kDispNumLines = 0x68030001;
constexpr DISPID kDispLockDisplay = 0x68030002;
constexpr DISPID kDispFont = 0x68030003;
constexpr DISPID kDispRefresh = 0x60030004;
constexpr DISPID kDispClear = 0x60030005;
constexpr DISPID kDispAddLine = 0x60030006;
constexpr DISPID kDispForeColor = -513;  // DISPID_FORECOLOR
constexpr DISPID kDispBackColor = -501;  // DISPID_BACKCOLOR
constexpr DISPID kDispStringSelected = 1;

// The value type of a member's argument or result, as the type library spells it.
enum class ArgType {
    None,      // a method without argument
    Font,      // stdole Font (IFontDisp*)
    Bool,      // VARIANT_BOOL
    Variant,   // VARIANT
    Color,     // stdole OLE_COLOR
    Long,      // 32-bit signed
    String,    // BSTR
};

struct Member {
    const wchar_t* name;
    INVOKEKIND kind;
    DISPID dispId;
    ArgType type;          // the value a get returns, or the by-reference argument
    const wchar_t* argName;  // nullptr for gets and argument-less methods
};

// In slot order after the seven IDispatch slots. A get returns its value through a
// final [out, retval] pointer; every other argument is [in, out] by reference.
inline constexpr std::array<Member, 15> kMembers = {{
    {L"Font", INVOKE_PROPERTYGET, kDispFont, ArgType::Font, nullptr},
    {L"Font", INVOKE_PROPERTYPUTREF, kDispFont, ArgType::Font, L"fontNew"},
    {L"LockDisplay", INVOKE_PROPERTYGET, kDispLockDisplay, ArgType::Bool, nullptr},
    {L"LockDisplay", INVOKE_PROPERTYPUTREF, kDispLockDisplay, ArgType::Variant, L"bNew"},
    {L"ForeColor", INVOKE_PROPERTYGET, kDispForeColor, ArgType::Color, nullptr},
    {L"ForeColor", INVOKE_PROPERTYPUT, kDispForeColor, ArgType::Color, L"colorNew"},
    {L"BackColor", INVOKE_PROPERTYGET, kDispBackColor, ArgType::Color, nullptr},
    {L"BackColor", INVOKE_PROPERTYPUT, kDispBackColor, ArgType::Color, L"colorNew"},
    {L"NumLines", INVOKE_PROPERTYGET, kDispNumLines, ArgType::Long, nullptr},
    {L"NumLines", INVOKE_PROPERTYPUT, kDispNumLines, ArgType::Long, L"nNew"},
    {L"MaxMargin", INVOKE_PROPERTYGET, kDispMaxMargin, ArgType::Long, nullptr},
    {L"MaxMargin", INVOKE_PROPERTYPUT, kDispMaxMargin, ArgType::Long, L"nNew"},
    {L"Refresh", INVOKE_FUNC, kDispRefresh, ArgType::None, nullptr},
    {L"Clear", INVOKE_FUNC, kDispClear, ArgType::None, nullptr},
    {L"AddLine", INVOKE_FUNC, kDispAddLine, ArgType::String, L"sLine"},
}};

// The one event: StringSelected([in, out] BSTR* Text), no result.
inline constexpr Member kStringSelected = {L"StringSelected", INVOKE_FUNC,
                                           kDispStringSelected, ArgType::String, L"Text"};

}  // namespace ambrel::package
