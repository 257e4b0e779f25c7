#include "ui/PaintTables.h"

#include <cwchar>
#include <utility>

#include "ui/RenderEngine.h"
#include "ui/SkinPackage.h"
#include "ui/readers/AttributeValues.h"

//-----------------------------------------------------------------------------
// Fonts
//-----------------------------------------------------------------------------

namespace {

const int kMaxFaceLength = LF_FACESIZE - 1;

}  // namespace

HFONT CFontTable::Add(const wchar_t* pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic) {
    // The face and the few settings a Font element gives; everything else
    // is the system's default GUI font.
    LOGFONTW lf = {};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    std::wcsncpy(lf.lfFaceName, pStrFontName != nullptr ? pStrFontName : L"", kMaxFaceLength);
    lf.lfFaceName[kMaxFaceLength] = L'\0';
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfHeight = SaturateToInt(-static_cast<long long>(nSize));  // a character height of nSize pixels
    if (bBold) lf.lfWeight += FW_BOLD;
    if (bUnderline) lf.lfUnderline = TRUE;
    if (bItalic) lf.lfItalic = TRUE;
    HFONT font = ::CreateFontIndirectW(&lf);
    if (font == nullptr) return nullptr;
    m_fonts.push_back(std::unique_ptr<ScopedFont>(new ScopedFont(font)));
    return font;
}

HFONT CFontTable::Get(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return m_fonts[static_cast<std::size_t>(index)]->Get();
}

//-----------------------------------------------------------------------------
// Pictures
//-----------------------------------------------------------------------------

namespace {

// A picture decoded on a thread of the system's pool, from bytes already
// read (the skin package is read on the window's thread only). A thread of
// its own would stay in the process's memory after the work, while the
// browser's requests later run on the same pool. Where the work cannot be
// queued it is done at once.
class PictureDecoding {
public:
    PictureDecoding(std::vector<unsigned char> bytes, DWORD mask)
        : m_bytes(std::move(bytes)), m_mask(mask), m_done(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        if (m_done == nullptr || !::QueueUserWorkItem(&PictureDecoding::Run, this, WT_EXECUTEDEFAULT)) Decode();
    }
    ~PictureDecoding() {
        CRenderEngine::FreeImage(Take(), true);
        if (m_done != nullptr) ::CloseHandle(m_done);
    }
    PictureDecoding(const PictureDecoding&) = delete;
    PictureDecoding& operator=(const PictureDecoding&) = delete;

    // Waits for the decoding to end; the picture, or null, is the caller's.
    TImageInfo* Take() {
        if (m_done != nullptr) ::WaitForSingleObject(m_done, INFINITE);
        TImageInfo* picture = m_picture;
        m_picture = nullptr;
        return picture;
    }

private:
    static DWORD WINAPI Run(void* context) {
        static_cast<PictureDecoding*>(context)->Decode();
        return 0;
    }
    void Decode() {
        m_picture = CRenderEngine::DecodeImage(m_bytes, m_mask);
        if (m_done != nullptr) ::SetEvent(m_done);
    }

    std::vector<unsigned char> m_bytes;
    DWORD m_mask;
    HANDLE m_done;
    TImageInfo* m_picture = nullptr;
};

// A picture as the table wants it: its bytes from the store, then the
// decoder, as a decoding started ahead does it.
TImageInfo* LoadPicture(const wchar_t* fileText, DWORD mask) {
    std::vector<unsigned char> bytes;
    if (!LoadPictureBytes(fileText, bytes) || bytes.empty()) return nullptr;
    return CRenderEngine::DecodeImage(bytes, mask);
}

}  // namespace

// A file text of the table: its picture, or null once loading it has
// failed, and how often the window loaded it.
struct CPictureTable::Entry {
    explicit Entry(TImageInfo* picture) : info(picture) {}
    ~Entry() { CRenderEngine::FreeImage(info, true); }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

    TImageInfo* info;
    int loads = 0;
    // A decoding started ahead of the picture's first use, not yet asked for.
    std::unique_ptr<PictureDecoding> ahead;
};

CPictureTable::CPictureTable() = default;

CPictureTable::~CPictureTable() = default;

void CPictureTable::Clear() { m_entries.clear(); }

const TImageInfo* CPictureTable::Find(const wchar_t* bitmap) const {
    if (bitmap == nullptr) return nullptr;
    auto it = m_entries.find(bitmap);
    return it != m_entries.end() ? it->second->info : nullptr;
}

const TImageInfo* CPictureTable::Load(const wchar_t* bitmap, DWORD mask, bool bLayered) {
    if (bitmap == nullptr || *bitmap == L'\0') return nullptr;
    std::unique_ptr<Entry>& slot = m_entries[bitmap];
    if (!slot) slot.reset(new Entry(nullptr));
    Entry& entry = *slot;
    if (entry.ahead) {
        // Its load was counted when the decoding started.
        entry.info = entry.ahead->Take();
        entry.ahead.reset();
    } else {
        // The first use decides the mask: later uses get the cached picture.
        // A picture that failed stays failed for this window, so that a
        // missing or broken one costs its load once, not at every paint.
        if (entry.info != nullptr || entry.loads > 0) return entry.info;
        ++entry.loads;
        entry.info = LoadPicture(bitmap, mask);
    }
    if (entry.info != nullptr && bLayered) entry.info->bAlpha = true;
    return entry.info;
}

const TImageInfo* CPictureTable::Add(const wchar_t* bitmap, HBITMAP hBitmap, int iWidth, int iHeight, bool bAlpha) {
    // A name whose loading failed may still be given a picture.
    if (bitmap == nullptr || *bitmap == L'\0' || hBitmap == nullptr || Find(bitmap) != nullptr) return nullptr;
    TImageInfo* info = new TImageInfo;
    info->hBitmap = hBitmap;
    info->nX = iWidth;
    info->nY = iHeight;
    info->bAlpha = bAlpha;
    std::unique_ptr<Entry>& slot = m_entries[bitmap];
    if (!slot) slot.reset(new Entry(nullptr));
    slot->ahead.reset();  // a picture decoded ahead was never used: the given one wins
    slot->info = info;
    return info;
}

bool CPictureTable::DecodeAhead(const std::wstring& bitmap, DWORD mask) {
    if (bitmap.empty() || m_entries.count(bitmap) != 0) return false;
    std::vector<unsigned char> bytes;
    if (!LoadPictureBytes(bitmap.c_str(), bytes) || bytes.empty()) return false;
    std::unique_ptr<Entry> entry(new Entry(nullptr));
    entry->loads = 1;
    entry->ahead.reset(new PictureDecoding(std::move(bytes), mask));
    m_entries.emplace(bitmap, std::move(entry));
    return true;
}

std::map<std::wstring, int> CPictureTable::LoadCounts() const {
    std::map<std::wstring, int> counts;
    for (const auto& picture : m_entries) {
        if (picture.second->loads > 0) counts[picture.first] = picture.second->loads;
    }
    return counts;
}
