#include "shells/qt_text/qt_text_renderer.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "shells/qt_text/surface_image.h"

namespace orv {

namespace {

// Far enough off the surface that nothing of a line can show.
constexpr int kFarAway = 1 << 20;

int After(int x, int advance) {
    return static_cast<int>(std::clamp<int64_t>(int64_t{x} + advance, INT32_MIN, INT32_MAX));
}

}  // namespace

void InstallFontSubstitutions() {
    const QString gothic = QStringLiteral("ＭＳ ゴシック"), proportional = QStringLiteral("ＭＳ Ｐゴシック");
    if (!QFont::substitutes(gothic).contains(QStringLiteral("IPAGothic")))
        QFont::insertSubstitution(gothic, QStringLiteral("IPAGothic"));
    if (!QFont::substitutes(proportional).contains(QStringLiteral("IPAPGothic")))
        QFont::insertSubstitution(proportional, QStringLiteral("IPAPGothic"));
}

QtTextRenderer::QtTextRenderer() { InstallFontSubstitutions(); }

QFont QtTextRenderer::FontFor(const FontSpec& font) {
    QFont f(QString::fromStdString(font.name));
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pointSize * 96.0 / 72.0))));
    f.setBold(font.bold);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

void QtTextRenderer::PrepareFont(const FontSpec& font) {
    // Matching the face loads the font database and the face, and the first
    // painting with it sets up its glyph cache: some 10 ms the first time,
    // which would otherwise fall into a frame. Drawn where nothing shows.
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter painter(&scratch);
    painter.setFont(FontFor(font));
    painter.drawText(kFarAway, kFarAway, QStringLiteral("0"));
}

int QtTextRenderer::DrawText(Surface& target, int x, int y, std::string_view text, const FontSpec& font, uint32_t rgb) {
    const QString line = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QFont f = FontFor(font);
    const QFontMetrics metrics(f);
    const int advance = metrics.horizontalAdvance(line);
    if (x < -kFarAway || x > kFarAway || y < -kFarAway || y > kFarAway || line.isEmpty()) return After(x, advance);

    QImage view = SurfaceImage(target);
    QRect drawn;
    {
        QPainter painter(&view);
        painter.setFont(f);
        painter.setPen(QColor::fromRgb(rgb));
        painter.drawText(QRect(x, y, kFarAway, kFarAway), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line,
                         &drawn);
    }
    // A glyph may reach a pixel or two past the rectangle Qt reports.
    const QRect touched = drawn.adjusted(-2, -2, 2, 2);
    ClearPadding(target, touched);
    target.NoteWritten(touched.left(), touched.top(), touched.right() + 1, touched.bottom() + 1);
    return After(x, advance);
}

}  // namespace orv
