/*
 * Serves the colours, fonts and PNG images of one of two skins. The constructor builds the fonts,
 * which no skin change touches; SelectSkin then fills the colour table and the list of image
 * files, and before its first call no colour or path is found. Images are loaded on first request
 * and cached by skin and name. The palette owns them, so a caller must not delete one or use it
 * after ReleaseImages.
 */
#include "CARPaletteImpl.h"

#include "CLogger.h"
#include "SkinTable.h"

#include <objidl.h>
#include <gdiplus.h>

CARPaletteImpl::CARPaletteImpl(std::wstring resourceDir, int clientFont, int systemPercent)
    : m_resourceDir(std::move(resourceDir)), m_systemPercent(systemPercent) {
    m_fonts.Build(SkinTable::ArFonts(), clientFont, systemPercent);
}

CARPaletteImpl::~CARPaletteImpl() {
    ReleaseImages();
}

void CARPaletteImpl::ReleaseImages() {
    for (auto& [key, image] : m_images) {
        delete image;
    }
    // The destructor calls this again after an explicit call at exit; the emptied map keeps it
    // from deleting an image twice.
    m_images.clear();
}

BOOL STDMETHODCALLTYPE CARPaletteImpl::SelectSkin(int skin) {
    // Every number but 2 selects skin 1, so a setting of 0 or 7 still gives a valid skin.
    m_skin = skin == 2 ? 2 : 1;
    m_colours.clear();
    for (const SkinColourRow& row : SkinTable::ArColours()) {
        m_colours[CString(row.key)] = SkinTable::Pick(row, m_skin);
    }
    LoadImagePaths();
    return TRUE;
}

void CARPaletteImpl::LoadImagePaths() {
    m_imagePaths.clear();
    const std::wstring dir = m_resourceDir + L"\\skin" + std::to_wstring(m_skin) + L"\\";
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((dir + L"*.png").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            continue;
        }
        CString name(found.cFileName);
        name = name.Left(name.GetLength() - 4);
        // A doubled file is no name of its own; it is reached through its base name below, so one
        // without a plain counterpart is not listed.
        if (name.GetLength() > 3 && name.Right(3) == L"@2x") {
            continue;
        }
        CString path(dir.c_str());
        path += name;
        const CString doubled = path + L"@2x.png";
        if (m_systemPercent > 100 && GetFileAttributesW(doubled) != INVALID_FILE_ATTRIBUTES) {
            path = doubled;
        } else {
            path += L".png";
        }
        m_imagePaths[name] = path;
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

DWORD STDMETHODCALLTYPE CARPaletteImpl::GetIndex(const wchar_t* key) {
    if (key == nullptr) {
        return 0xFFFFFFFF;
    }
    const auto it = m_colours.find(CString(key));
    return it != m_colours.end() ? it->second : 0xFFFFFFFF;
}

HFONT STDMETHODCALLTYPE CARPaletteImpl::GetFont(const wchar_t* key, BOOL dpi) {
    return m_fonts.Get(key, dpi != 0);
}

const wchar_t* STDMETHODCALLTYPE CARPaletteImpl::GetImagePath(const wchar_t* name) {
    if (name == nullptr) {
        return L"";
    }
    const auto it = m_imagePaths.find(CString(name));
    return it != m_imagePaths.end() ? it->second.GetString() : L"";
}

Gdiplus::Image* STDMETHODCALLTYPE CARPaletteImpl::GetPngGdiPlus(const wchar_t* name, BOOL /*dpi*/) {
    const CString key(name != nullptr ? name : L"");
    const auto cached = m_images.find({m_skin, key});
    if (cached != m_images.end()) {
        return cached->second;
    }
    const CString path = GetImagePath(key);
    if (!path.IsEmpty()) {
        if (Gdiplus::Image* image = LoadPngFile(path)) {
            if (image->GetLastStatus() == Gdiplus::Ok) {
                // Only a decoded image is cached, so a name that failed is tried, and logged,
                // again on the next request.
                m_images[{m_skin, key}] = image;
                return image;
            }
            delete image;
        }
    }
    CString line;
    line.Format(L"ARPalette::GetPngGdiPlus(%s) 失败", key.GetString());
    LightLogger::CLogger* logger = LightLogger::CLogger::GetLogger(L"ARPalette");
    logger->WriteLogLine(line.GetString(), LightLogger::LOG_LEVEL_INFO);
    logger->Release();
    return nullptr;
}

Gdiplus::Image* CARPalette::LoadPngFile(const wchar_t* path) {
    HANDLE file =
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    const DWORD size = GetFileSize(file, nullptr);
    // The file is copied into memory so that it is not held open while the image lives;
    // CreateStreamOnHGlobal needs a movable block.
    HGLOBAL block = size != INVALID_FILE_SIZE ? GlobalAlloc(GMEM_MOVEABLE, size) : nullptr;
    void* bytes = block != nullptr ? GlobalLock(block) : nullptr;
    if (bytes == nullptr) {
        if (block != nullptr) {
            GlobalFree(block);
        }
        CloseHandle(file);
        return nullptr;
    }
    DWORD read = 0;
    const BOOL ok = ReadFile(file, bytes, size, &read, nullptr);
    GlobalUnlock(block);
    CloseHandle(file);
    if (!ok || read != size) {
        GlobalFree(block);
        return nullptr;
    }
    IStream* stream = nullptr;
    // TRUE makes the stream the owner of the block, which it frees on its last release. If the
    // call fails, the block still belongs to this function.
    if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream))) {
        GlobalFree(block);
        return nullptr;
    }
    auto* image = new Gdiplus::Image(stream);
    // GDI+ holds its own reference on the stream for as long as the image needs the data.
    stream->Release();
    return image;
}
