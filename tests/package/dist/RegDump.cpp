// Prints registry subtrees of HKEY_LOCAL_MACHINE as a process of this program's bitness
// sees them (its registry view), one line per key and per value, sorted: the package tests compare what an install, an uninstall and
// regsvr32 leave there.
//   RegDump SUBKEY...    e.g. RegDump "Software\Classes\CLSID\{...}"
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::wstring Data(DWORD type, const std::vector<BYTE>& data, DWORD size) {
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        std::wstring s(reinterpret_cast<const wchar_t*>(data.data()), size / sizeof(wchar_t));
        while (!s.empty() && s.back() == L'\0') s.pop_back();
        return (type == REG_SZ ? L"sz:" : L"expand:") + s;
    }
    if (type == REG_DWORD && size == 4) {
        DWORD v;
        memcpy(&v, data.data(), 4);
        return L"dword:" + std::to_wstring(v);
    }
    std::wstring s = L"type" + std::to_wstring(type) + L":";
    wchar_t hex[4];
    for (DWORD i = 0; i < size; ++i) {
        swprintf(hex, 4, L"%02x", data[i]);
        s += hex;
    }
    return s;
}

void Dump(HKEY root, const std::wstring& path, REGSAM view, const std::wstring& tag,
          std::vector<std::wstring>& out) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS) return;
    out.push_back(tag + path);
    std::vector<wchar_t> name(16384);
    std::vector<BYTE> data(1 << 16);
    for (DWORD i = 0;; ++i) {
        DWORD nameLen = static_cast<DWORD>(name.size()), type = 0,
              size = static_cast<DWORD>(data.size());
        LSTATUS s = RegEnumValueW(key, i, name.data(), &nameLen, nullptr, &type, data.data(), &size);
        if (s == ERROR_NO_MORE_ITEMS) break;
        if (s != ERROR_SUCCESS) continue;
        out.push_back(tag + path + L" [" + std::wstring(name.data(), nameLen) + L"] = " +
                      Data(type, data, size));
    }
    std::vector<std::wstring> children;
    for (DWORD i = 0;; ++i) {
        DWORD nameLen = static_cast<DWORD>(name.size());
        LSTATUS s = RegEnumKeyExW(key, i, name.data(), &nameLen, nullptr, nullptr, nullptr, nullptr);
        if (s == ERROR_NO_MORE_ITEMS) break;
        if (s == ERROR_SUCCESS) children.emplace_back(name.data(), nameLen);
    }
    RegCloseKey(key);
    for (const std::wstring& child : children) Dump(root, path + L"\\" + child, view, tag, out);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::wstring> lines;
    // The program's own view, as a process of its bitness sees the registry.
    const std::wstring tag = sizeof(void*) == 8 ? L"64 " : L"32 ";
    for (int i = 1; i < argc; ++i) Dump(HKEY_LOCAL_MACHINE, argv[i], 0, tag, lines);
    std::sort(lines.begin(), lines.end());
    _setmode(_fileno(stdout), _O_BINARY);  // "\n" line ends, as the shell reads them
    for (const std::wstring& l : lines) {
        // UTF-8, one line each: paths and data here are plain text.
        const int n = WideCharToMultiByte(CP_UTF8, 0, l.c_str(), -1, nullptr, 0, nullptr, nullptr);
        std::string u(n, '\0');
        WideCharToMultiByte(CP_UTF8, 0, l.c_str(), -1, u.data(), n, nullptr, nullptr);
        std::printf("%s\n", u.c_str());
    }
    return 0;
}
