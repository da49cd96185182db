/*
 * Draws single lines of text onto a Surface with GDI. DrawText takes its font from a cache keyed
 * by the whole font request, measures the line, renders it into a temporary bitmap and copies the
 * lit pixels over in the text colour. A cache miss goes through CreateFontFor, which picks an
 * installed face with InstalledFace. One memory device context serves each call, so a call puts
 * back what it selected before it returns.
 */
#include "shells/win32/gdi_text_renderer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "shells/win32/wide.h"

namespace orv {

namespace {

int CALLBACK FoundFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    // Zero stops the enumeration, as one match is enough.
    return 0;
}

bool HasFace(HDC dc, const std::wstring& face) {
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    // Copies at most LF_FACESIZE - 1 characters into the zeroed structure, so the name stays
    // terminated.
    face.copy(lf.lfFaceName, LF_FACESIZE - 1);
    bool found = false;
    EnumFontFamiliesExW(dc, &lf, FoundFace, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

// Far enough off the surface that nothing of a line can show.
constexpr int kFarAway = 1 << 20;

}  // namespace

std::wstring InstalledFace(const std::wstring& face) {
    std::vector<std::wstring> candidates{face};
    // Keeps the fallback in the same family: a proportional face is replaced from the proportional
    // list, any other from the fixed one.
    const bool proportional = face.find(L'Ｐ') != std::wstring::npos || face.find(L"PGothic") != std::wstring::npos;
    if (face == L"ＭＳ ゴシック") candidates.push_back(L"MS Gothic");
    if (face == L"ＭＳ Ｐゴシック") candidates.push_back(L"MS PGothic");
    // Japanese faces of the system, or of Linux under Wine, from the closest.
    static const wchar_t* const kProportional[] = {L"MS UI Gothic", L"Yu Gothic UI", L"Meiryo UI", L"IPAPGothic"};
    static const wchar_t* const kFixed[] = {L"MS Gothic", L"BIZ UDGothic", L"IPAGothic", L"Yu Gothic"};
    for (const wchar_t* f : proportional ? kProportional : kFixed) candidates.push_back(f);
    HDC dc = GetDC(nullptr);
    std::wstring chosen = face;
    for (const std::wstring& c : candidates) {
        if (dc && HasFace(dc, c)) {
            chosen = c;
            break;
        }
    }
    if (dc) ReleaseDC(nullptr, dc);
    return chosen;
}

GdiTextRenderer::GdiTextRenderer() : m_dc(CreateCompatibleDC(nullptr)) {}

GdiTextRenderer::~GdiTextRenderer() {
    // The cache owns its fonts; handles returned by FontFor must not be deleted by the caller.
    for (auto& [face, font] : m_fonts) DeleteObject(font);
    if (m_dc) DeleteDC(m_dc);
}

HFONT GdiTextRenderer::CreateFontFor(const FontSpec& font) {
    const std::wstring face = InstalledFace(Widen(font.name));
    // Rounds points to pixels at 96 per inch: 9 points give (864 + 36) / 72 = 12. The minus sign
    // asks GDI for character height rather than cell height, and the minimum of 1 avoids 0, which
    // would mean a default size.
    const int height = -std::max(1, (font.pointSize * 96 + 36) / 72);
    return CreateFontW(height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                       static_cast<DWORD>(font.charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
}

HFONT GdiTextRenderer::FontFor(const FontSpec& font) {
    const auto key = std::make_tuple(font.name, font.pointSize, font.bold, font.charset);
    if (const auto it = m_fonts.find(key); it != m_fonts.end()) return it->second;
    HFONT f = CreateFontFor(font);
    m_fonts[key] = f;
    return f;
}

// Fills the cache ahead of time, so that the first DrawText with this font need not search for a
// face.
void GdiTextRenderer::PrepareFont(const FontSpec& font) { FontFor(font); }

int GdiTextRenderer::DrawText(Surface& target, int x, int y, std::string_view text, const FontSpec& font,
                              uint32_t rgb) {
    const std::wstring line = Widen(text);
    HFONT f = FontFor(font);
    if (!m_dc || !f || line.empty()) return x;
    HGDIOBJ old = SelectObject(m_dc, f);
    SIZE extent{};
    GetTextExtentPoint32W(m_dc, line.c_str(), static_cast<int>(line.size()), &extent);
    // Added in 64 bits and clamped, because x may lie near the end of the int range. This position
    // is returned even when the line is off the surface and nothing is drawn.
    const auto after = static_cast<int>(std::clamp<int64_t>(int64_t{x} + extent.cx, INT32_MIN, INT32_MAX));
    // The line is drawn white on black into a bitmap of its own, whose lit
    // pixels then take the text colour on the surface.
    const int w = extent.cx + 4, h = extent.cy + 4;
    const bool offSurface = x < -kFarAway || x > kFarAway || y < -kFarAway || y > kFarAway || int64_t{x} + w <= 0 ||
                            int64_t{y} + h <= 0 || x >= target.Width() || y >= target.Height();
    if (!offSurface && w > 0 && h > 0) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        // A negative height makes the bitmap top-down, so row 0 in memory is the top row of the
        // text.
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        if (HBITMAP bitmap = CreateDIBSection(m_dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0)) {
            HGDIOBJ oldBitmap = SelectObject(m_dc, bitmap);
            std::fill_n(static_cast<uint32_t*>(bits), static_cast<size_t>(w) * h, 0u);
            SetBkMode(m_dc, TRANSPARENT);
            SetTextColor(m_dc, RGB(255, 255, 255));
            TextOutW(m_dc, 0, 0, line.c_str(), static_cast<int>(line.size()));
            // GDI may batch its drawing; the text must have reached the bitmap before its memory
            // is read directly.
            GdiFlush();
            const auto* lit = static_cast<const uint32_t*>(bits);
            for (int row = 0; row < h; ++row) {
                const int64_t ty = int64_t{y} + row;
                // Clips row by row, and below column by column, so a line partly off the surface
                // shows the part that is on it.
                if (ty < 0 || ty >= target.Height()) continue;
                uint32_t* to = target.Row(static_cast<int>(ty));
                for (int col = 0; col < w; ++col) {
                    const int64_t tx = int64_t{x} + col;
                    if (tx >= 0 && tx < target.Width() && (lit[static_cast<size_t>(row) * w + col] & 0xFFFFFFu))
                        to[tx] = rgb & 0x00FFFFFFu;
                }
            }
            // A bitmap cannot be deleted properly while it is selected, so the old one goes back
            // first.
            SelectObject(m_dc, oldBitmap);
            DeleteObject(bitmap);
        }
    }
    SelectObject(m_dc, old);
    return after;
}

}  // namespace orv
