// Reads the executable's Windows resources back from its own file, as Windows and
// Qt's Windows integration see them.

#include "Checks.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// Every resource is looked up and expected under this one language, so the same resource stored
// under another language counts as absent in these checks.
constexpr WORD usEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
constexpr WORD unicodeCodePage = 1200;
constexpr int iconSize = 32;
// 4264 = 40 header bytes + 4096 colour bytes (32 x 32 pixels x 4) + 128 mask bytes (32 x 32 bits /
// 8).
constexpr DWORD iconImageBytes = 4264;
constexpr int bitmapInfoHeaderSize = 40;
constexpr int colourBytes = iconSize * iconSize * 4;
constexpr int andMaskBytes = iconSize * iconSize / 8;
constexpr int blackPixels = 732;
constexpr int brightestChannel = 182;
const wchar_t iconGroupName[] = L"IDI_ICON1";
// The key is the language 0x0409 followed by the code page 0x04b0 (1200) in hex, as in the
// Translation pair that hasTranslation checks.
const wchar_t stringTableKey[] = L"040904b0";

struct StringValue
{
    const wchar_t *key;
    const wchar_t *value;
};

// In the order the string table holds them.
const StringValue stringValues[] = {
    {L"CompanyName", L""},
    {L"FileDescription", L""},
    {L"FileVersion", L"0.0.0.0"},
    {L"LegalCopyright", L""},
    {L"OriginalFilename", L"Aerolume.scr"},
    {L"ProductName", L"Aerolume"},
    {L"ProductVersion", L"0.0.0.0"},
};

// Shared by every check function. main returns the result of finish as the exit code, so a failure
// anywhere shows in that result.
Checks checks;

// Each wchar_t is cut to a char, which suits the ASCII keys and resource names this test prints.
std::string narrow(const std::wstring &text)
{
    return std::string(text.begin(), text.end());
}

std::string describe(const char *what, const std::wstring &subject)
{
    return std::string(what) + " (" + narrow(subject) + ")";
}

// Stays null and 0 when the resource is not found, which callers test before reading.
struct Resource
{
    const BYTE *data = nullptr;
    DWORD size = 0;
};

// A null module means the running executable, so the resources are read from the loaded image. The
// pointer stays valid while the executable is loaded and needs no release.
Resource loadResource(const wchar_t *type, const wchar_t *name)
{
    Resource resource;
    const HRSRC found = FindResourceExW(nullptr, type, name, usEnglish);
    if (found) {
        resource.data = static_cast<const BYTE *>(LockResource(LoadResource(nullptr, found)));
        resource.size = SizeofResource(nullptr, found);
    }
    return resource;
}

// --- Every resource of the file -------------------------------------------------

std::wstring resourceId(const wchar_t *id)
{
    // An integer ID becomes "#n". For example, RT_ICON becomes "#3", RT_GROUP_ICON becomes "#14"
    // and RT_VERSION becomes "#16", so numeric and named resources compare as strings.
    return IS_INTRESOURCE(id) ? L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(id))
                              : std::wstring(id);
}

// The language callback receives only the language, so the outer callbacks store the current type
// and name here first. Each entry is built from whatever they last wrote.
struct Enumeration
{
    std::vector<std::wstring> entries;
    std::wstring type;
    std::wstring name;
};

// Produces entries such as "#16 #1 1033", where 1033 is usEnglish in decimal.
BOOL CALLBACK addLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR context)
{
    auto *enumeration = reinterpret_cast<Enumeration *>(context);
    enumeration->entries.push_back(enumeration->type + L" " + enumeration->name + L" "
                                   + std::to_wstring(language));
    return TRUE;
}

// The name pointer is only lent for the callback, so it is copied into a string before the nested
// enumeration. Returning TRUE keeps the enumeration going.
BOOL CALLBACK addName(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR context)
{
    reinterpret_cast<Enumeration *>(context)->name = resourceId(name);
    EnumResourceLanguagesW(module, type, name, addLanguage, context);
    return TRUE;
}

BOOL CALLBACK addType(HMODULE module, LPWSTR type, LONG_PTR context)
{
    reinterpret_cast<Enumeration *>(context)->type = resourceId(type);
    EnumResourceNamesW(module, type, addName, context);
    return TRUE;
}

// All entries are printed before the comparison, so a failing run shows what the file really
// holds. Any extra or missing resource, or one in another language, makes the sorted lists differ.
void holdsExactlyThreeResources()
{
    Enumeration enumeration;
    EnumResourceTypesW(nullptr, addType, reinterpret_cast<LONG_PTR>(&enumeration));
    for (const std::wstring &entry : enumeration.entries)
        std::printf("resource %s\n", narrow(entry).c_str());

    const std::wstring language = L" " + std::to_wstring(usEnglish);
    std::vector<std::wstring> expected = {
        resourceId(RT_ICON) + L" #1" + language,
        resourceId(RT_GROUP_ICON) + L" " + iconGroupName + language,
        resourceId(RT_VERSION) + L" #1" + language,
    };
    // Windows enumerates in its own order, so both lists are sorted before they are compared.
    std::sort(expected.begin(), expected.end());
    std::sort(enumeration.entries.begin(), enumeration.entries.end());
    checks.check(enumeration.entries == expected,
                 "exactly RT_VERSION 1, RT_GROUP_ICON IDI_ICON1, RT_ICON 1, all US English");
}

// --- Version block --------------------------------------------------------------

std::vector<BYTE> fileVersionInfo()
{
    // This path reads the version block through the file on disk, as Explorer's version APIs do.
    // hasVersionLayout reads the loaded resource instead.
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A size of 0 means the file has no version block or the call failed. Either way the empty
    // vector tells main to skip the three checks that use it.
    std::vector<BYTE> info(GetFileVersionInfoSizeW(path, nullptr));
    if (info.empty() || !GetFileVersionInfoW(path, 0, static_cast<DWORD>(info.size()), info.data()))
        info.clear();
    return info;
}

void hasFixedFileInfo(std::vector<BYTE> &info)
{
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    // The root path "\\" yields the fixed part. Its length must be exactly
    // sizeof(VS_FIXEDFILEINFO), which is 52 bytes.
    if (!checks.check(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void **>(&fixed), &length)
                          && length == sizeof(VS_FIXEDFILEINFO),
                      "fixed file info present"))
        return;

    struct Field
    {
        const char *name;
        DWORD value;
        DWORD expected;
    };
    const Field fields[] = {
        {"signature", fixed->dwSignature, VS_FFI_SIGNATURE},
        {"file version high", fixed->dwFileVersionMS, 0},
        {"file version low", fixed->dwFileVersionLS, 0},
        {"product version high", fixed->dwProductVersionMS, 0},
        {"product version low", fixed->dwProductVersionLS, 0},
        {"file flags mask 0x3F", fixed->dwFileFlagsMask, 0x3F},
        {"file flags 0", fixed->dwFileFlags, 0},
        {"file OS VOS__WINDOWS32", fixed->dwFileOS, VOS__WINDOWS32},
        {"file type VFT_APP", fixed->dwFileType, VFT_APP},
        {"file subtype 0", fixed->dwFileSubtype, 0},
        {"file date high 0", fixed->dwFileDateMS, 0},
        {"file date low 0", fixed->dwFileDateLS, 0},
    };
    // Each field is checked on its own, so every mismatch is reported by name.
    for (const Field &field : fields)
        checks.check(field.value == field.expected, field.name);
}

void hasStringValues(std::vector<BYTE> &info)
{
    for (const StringValue &expected : stringValues) {
        // For example, this builds "\\StringFileInfo\\040904b0\\ProductName".
        const std::wstring path = std::wstring(L"\\StringFileInfo\\") + stringTableKey + L"\\"
                                  + expected.key;
        wchar_t *value = nullptr;
        UINT length = 0;
        // The returned pointer points into info, so info must outlive its use.
        const bool found = VerQueryValueW(info.data(), path.c_str(),
                                          reinterpret_cast<void **>(&value), &length);
        // The length Windows reports counts the terminating zero.
        checks.check(found && length == std::wcslen(expected.value) + 1
                         && std::wcscmp(value, expected.value) == 0,
                     describe("string value with its terminating zero", expected.key).c_str());
    }
}

void hasTranslation(std::vector<BYTE> &info)
{
    WORD *pair = nullptr;
    UINT length = 0;
    // Exactly one pair of WORDs (4 bytes) is allowed: the language first, then the code page.
    checks.check(VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation",
                                reinterpret_cast<void **>(&pair), &length)
                     && length == 2 * sizeof(WORD) && pair[0] == usEnglish
                     && pair[1] == unicodeCodePage,
                 "one translation: 0x0409, 1200");
}

// The raw block, walked node by node, shows what VerQueryValueW cannot: which
// keys there are, and in which order.
struct VersionNode
{
    // Each node starts with three WORDs (total length, value length, type), followed by its key at
    // byte 6.
    const BYTE *start;

    WORD length() const { return reinterpret_cast<const WORD *>(start)[0]; }
    WORD valueLength() const { return reinterpret_cast<const WORD *>(start)[1]; }
    WORD type() const { return reinterpret_cast<const WORD *>(start)[2]; }
    const wchar_t *key() const { return reinterpret_cast<const wchar_t *>(start + 6); }

    // Rounds up to a multiple of 4. For example, the root's key "VS_VERSION_INFO" ends at 6 + 16 *
    // 2 = 38, so its value starts at 40.
    static size_t aligned(size_t offset) { return (offset + 3) & ~size_t(3); }
    size_t valueOffset() const { return aligned(6 + (std::wcslen(key()) + 1) * sizeof(wchar_t)); }
    const BYTE *value() const { return start + valueOffset(); }
    // Type 1 marks text, whose length counts wchar_t units. Any other type counts bytes.
    size_t valueBytes() const { return type() == 1 ? valueLength() * sizeof(wchar_t) : valueLength(); }

    std::vector<VersionNode> children() const
    {
        std::vector<VersionNode> nodes;
        // Children follow the value, each aligned to 4 bytes. Their offsets are relative to this
        // node, and the walk stops at this node's own length.
        for (size_t offset = aligned(valueOffset() + valueBytes()); offset < length();
             offset = aligned(offset + VersionNode{start + offset}.length()))
            nodes.push_back(VersionNode{start + offset});
        return nodes;
    }

    std::vector<std::wstring> childKeys() const
    {
        std::vector<std::wstring> keys;
        for (const VersionNode &child : children())
            keys.push_back(child.key());
        return keys;
    }
};

void hasVersionLayout()
{
    const Resource version = loadResource(RT_VERSION, MAKEINTRESOURCEW(VS_VERSION_INFO));
    if (!checks.check(version.data != nullptr, "RT_VERSION 1 in US English"))
        return;

    const VersionNode root{version.data};
    checks.check(std::wcscmp(root.key(), L"VS_VERSION_INFO") == 0
                     && root.valueLength() == sizeof(VS_FIXEDFILEINFO),
                 "root block VS_VERSION_INFO holds the fixed file info");
    const std::vector<VersionNode> blocks = root.children();
    checks.check(root.childKeys() == std::vector<std::wstring>{L"StringFileInfo", L"VarFileInfo"},
                 "root holds StringFileInfo, then VarFileInfo");
    // Returning here makes sure blocks[0] and blocks[1] exist before they are used.
    if (blocks.size() != 2)
        return;

    const std::vector<VersionNode> tables = blocks[0].children();
    checks.check(blocks[0].childKeys() == std::vector<std::wstring>{stringTableKey},
                 "one string table, 040904b0");
    // The same guard protects tables[0].
    if (tables.size() != 1)
        return;

    std::vector<std::wstring> expectedKeys;
    for (const StringValue &expected : stringValues)
        expectedKeys.push_back(expected.key);
    checks.check(tables[0].childKeys() == expectedKeys, "exactly the seven strings, in order");

    for (const VersionNode &string : tables[0].children()) {
        const wchar_t *value = reinterpret_cast<const wchar_t *>(string.value());
        checks.check(string.type() == 1 && string.valueLength() == std::wcslen(value) + 1,
                     describe("stored as text with one terminating zero", string.key()).c_str());
    }

    checks.check(blocks[1].childKeys() == std::vector<std::wstring>{L"Translation"},
                 "VarFileInfo holds only Translation");
}

// --- Icon -----------------------------------------------------------------------

#pragma pack(push, 2)
struct GroupIconEntry
{
    BYTE width;
    BYTE height;
    BYTE colourCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytesInResource;
    // In a resource, this ID names the RT_ICON entry that holds the image. It takes the place of
    // the file offset used in an .ico file.
    WORD id;
};
struct GroupIconDirectory
{
    WORD reserved;
    WORD type;
    WORD count;
    GroupIconEntry entries[1];
};
#pragma pack(pop)

void hasIconGroup()
{
    const Resource group = loadResource(RT_GROUP_ICON, iconGroupName);
    // With 2-byte packing, the directory is 6 + 14 = 20 bytes, so an exact size match means
    // exactly one entry.
    if (!checks.check(group.data && group.size == sizeof(GroupIconDirectory),
                      "icon group IDI_ICON1 in US English, one entry long"))
        return;
    const auto *directory = reinterpret_cast<const GroupIconDirectory *>(group.data);
    const GroupIconEntry &entry = directory->entries[0];
    checks.check(directory->reserved == 0 && directory->type == 1 && directory->count == 1,
                 "group lists one icon");
    checks.check(entry.width == iconSize && entry.height == iconSize && entry.colourCount == 0
                     && entry.planes == 1 && entry.bitCount == 32
                     && entry.bytesInResource == iconImageBytes && entry.id == 1,
                 "entry: 32x32, 0 colours, 1 plane, 32 bpp, 4264 bytes, ID 1");
}

void hasIconImage()
{
    const Resource icon = loadResource(RT_ICON, MAKEINTRESOURCEW(1));
    if (!checks.check(icon.data && icon.size == iconImageBytes, "RT_ICON 1 of 4264 bytes"))
        return;

    BITMAPINFOHEADER header;
    std::memcpy(&header, icon.data, sizeof header);
    // A DIB height of 64 for a 32-high icon is expected, because the height counts the colour rows
    // and the AND mask together.
    checks.check(header.biSize == bitmapInfoHeaderSize && header.biWidth == iconSize
                     && header.biHeight == 2 * iconSize && header.biPlanes == 1
                     && header.biBitCount == 32 && header.biCompression == BI_RGB,
                 "uncompressed 32-bit DIB, 32 wide, 64 high with its mask");

    // A 32-bit BI_RGB DIB has no colour table, so the pixels follow the header directly, stored as
    // blue, green, red, alpha.
    const BYTE *pixels = icon.data + bitmapInfoHeaderSize;
    int black = 0;
    bool opaque = true;
    bool dim = true;
    // The loop steps 4 bytes at a time over the 1024 pixels. A pixel counts as black when all
    // three colour bytes are zero, whatever its alpha.
    for (int i = 0; i < colourBytes; i += 4) {
        const BYTE *bgra = pixels + i;
        black += bgra[0] == 0 && bgra[1] == 0 && bgra[2] == 0;
        opaque = opaque && bgra[3] == 255;
        dim = dim && std::max({bgra[0], bgra[1], bgra[2]}) <= brightestChannel;
    }
    checks.check(opaque, "every pixel fully opaque");
    checks.check(dim, "no colour channel above 182");
    checks.check(black == blackPixels, "732 of 1024 pixels pure black");

    // The 128 mask bytes follow the 4096 colour bytes. With all of them zero, the alpha channel
    // alone decides transparency.
    const BYTE *mask = pixels + colourBytes;
    checks.check(std::all_of(mask, mask + andMaskBytes, [](BYTE bits) { return bits == 0; }),
                 "AND mask all zero");
}

// What Qt's Windows integration does with the group: load it by name as an icon.
void loadsAsIcon()
{
    // The group is found by name, and Windows picks its 32x32 image from the directory.
    const HICON icon = static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), iconGroupName, IMAGE_ICON, iconSize, iconSize, 0));
    if (!checks.check(icon != nullptr, "LoadImageW loads IDI_ICON1 as an icon"))
        return;
    ICONINFO info = {};
    BITMAP colour = {};
    // A null hbmColor means a monochrome icon, which fails the check.
    const bool ok = GetIconInfo(icon, &info) && info.hbmColor
                    && GetObjectW(info.hbmColor, sizeof colour, &colour);
    checks.check(ok && colour.bmWidth == iconSize && colour.bmHeight == iconSize
                     && colour.bmBitsPixel == 32,
                 "loaded icon is 32x32 in 32-bit colour");
    // GetIconInfo hands back its own bitmaps, which the caller must delete along with the icon.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
}

} // namespace

int main()
{
    holdsExactlyThreeResources();

    std::vector<BYTE> info = fileVersionInfo();
    // The three queries need the block that GetFileVersionInfoW read. hasVersionLayout loads the
    // resource itself, so it runs either way.
    if (checks.check(!info.empty(), "GetFileVersionInfoW reads the file's version block")) {
        hasFixedFileInfo(info);
        hasStringValues(info);
        hasTranslation(info);
    }
    hasVersionLayout();

    hasIconGroup();
    hasIconImage();
    loadsAsIcon();
    return checks.finish();
}
