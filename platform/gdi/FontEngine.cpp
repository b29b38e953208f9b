// FontEngine: the bundled faces through FreeType (see FontEngine.h).
#include "platform/gdi/FontEngine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_ADVANCES_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fontengine {

namespace {

// One library for the process. Faces are made and freed under its lock; a
// face's own calls take the face's lock.
struct Library {
    std::mutex lock;
    FT_Library ft = nullptr;
};
Library& TheLibrary() {
    static auto* lib = [] {
        auto* l = new Library;
        if (FT_Init_FreeType(&l->ft) != 0) l->ft = nullptr;
        return l;
    }();
    return *lib;
}

// Above this em size, glyphs are filled from their outlines instead of
// rendered as glyph images, so large text keeps the look it always had.
constexpr int kOutlineFillEm = 64;

double Px(FT_Pos v) { return double(v) / 64.0; }
FT_Pos Floor64(FT_Pos v) { return v & -64; }
FT_Pos Ceil64(FT_Pos v) { return (v + 63) & -64; }

}  // namespace

struct Face::Impl {
    mutable std::mutex lock;
    FT_Face face = nullptr;
    // The size of the face last used; a Size makes its own current.
    mutable FT_Size current = nullptr;
    // The face at its design size, for outlines.
    FT_Size unscaled = nullptr;
    // A face read from its file: the file and FreeType's stream over it.
    struct File {
        int fd = -1;
        // The last two blocks read: FreeType reads a table's fields a few
        // bytes at a time, and a glyph's metrics and its outline by turns.
        struct Block {
            unsigned char bytes[4096];
            unsigned long start = 0, size = 0;
        } blocks[2];
        int last = 0;   // the block read from last
    };
    std::unique_ptr<File> file;
    std::unique_ptr<FT_StreamRec> stream;
    ~Impl() {
        if (face) {
            Library& lib = TheLibrary();
            std::lock_guard<std::mutex> g(lib.lock);
            FT_Done_Face(face);
        }
        if (file && file->fd >= 0) close(file->fd);
    }
    void Use(FT_Size s) const {
        if (current == s) return;
        FT_Activate_Size(s);
        current = s;
    }
};

Face::Face(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Face::~Face() = default;

namespace {

unsigned long ReadAt(int fd, unsigned long offset, unsigned char* buffer, unsigned long count) {
    unsigned long done = 0;
    while (done < count) {
        const ssize_t n = pread(fd, buffer + done, count - done, off_t(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<unsigned long>(n);
    }
    return done;
}

// FreeType's reads of a face file: count 0 asks only whether the offset lies
// within the file (non-zero: it does not). Small reads are served from the
// block around them, larger ones (a glyph's outline, a whole table) read
// straight into FreeType's buffer.
unsigned long ReadFaceFile(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    if (count == 0) return offset > stream->size ? 1 : 0;
    auto& f = *static_cast<Face::Impl::File*>(stream->descriptor.pointer);
    constexpr unsigned long kBlock = sizeof f.blocks[0].bytes;
    if (count > kBlock / 4) return ReadAt(f.fd, offset, buffer, count);
    const auto holds = [&](const Face::Impl::File::Block& b) {
        return offset >= b.start && offset + count <= b.start + b.size;
    };
    if (!holds(f.blocks[f.last])) {
        f.last = 1 - f.last;
        auto& b = f.blocks[f.last];
        if (!holds(b)) {
            b.start = offset;
            b.size = ReadAt(f.fd, offset, b.bytes, kBlock);
        }
    }
    const auto& b = f.blocks[f.last];
    const unsigned long have = offset >= b.start + b.size ? 0 : std::min(count, b.start + b.size - offset);
    if (have) std::memcpy(buffer, b.bytes + (offset - b.start), have);
    return have;
}

// The face at its design size, for outlines, made current.
bool OpenFace(Face::Impl& impl, const FT_Open_Args& args) {
    Library& lib = TheLibrary();
    {
        std::lock_guard<std::mutex> g(lib.lock);
        if (!lib.ft || FT_Open_Face(lib.ft, &args, 0, &impl.face) != 0) {
            impl.face = nullptr;
            return false;
        }
        if (!FT_IS_SCALABLE(impl.face) || FT_New_Size(impl.face, &impl.unscaled) != 0) return false;
    }
    FT_Activate_Size(impl.unscaled);
    const FT_UShort upem = impl.face->units_per_EM;
    FT_Set_Char_Size(impl.face, FT_F26Dot6(upem) << 6, FT_F26Dot6(upem) << 6, 0, 0);
    impl.current = impl.unscaled;
    return true;
}

}  // namespace

std::unique_ptr<Face> Face::Open(const unsigned char* data, std::size_t size) {
    if (!data || size == 0) return nullptr;
    FT_Open_Args args{};
    args.flags = FT_OPEN_MEMORY;
    args.memory_base = data;
    args.memory_size = FT_Long(size);
    auto impl = std::make_unique<Face::Impl>();
    if (!OpenFace(*impl, args)) return nullptr;
    return std::unique_ptr<Face>(new Face(std::move(impl)));
}

std::unique_ptr<Face> Face::OpenFile(const char* path) {
    if (!path) return nullptr;
    auto impl = std::make_unique<Face::Impl>();
    impl->file = std::make_unique<Face::Impl::File>();
    impl->file->fd = open(path, O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (impl->file->fd < 0 || fstat(impl->file->fd, &st) != 0 || st.st_size <= 0) return nullptr;
    impl->stream = std::make_unique<FT_StreamRec>();
    *impl->stream = FT_StreamRec{};
    impl->stream->size = static_cast<unsigned long>(st.st_size);
    impl->stream->descriptor.pointer = impl->file.get();
    impl->stream->read = &ReadFaceFile;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = impl->stream.get();
    if (!OpenFace(*impl, args)) return nullptr;
    return std::unique_ptr<Face>(new Face(std::move(impl)));
}

std::string Face::FamilyName() const {
    std::lock_guard<std::mutex> g(impl_->lock);
    return impl_->face->family_name ? impl_->face->family_name : "";
}

unsigned Face::GlyphIndex(char32_t c) const {
    std::lock_guard<std::mutex> g(impl_->lock);
    const unsigned glyph = FT_Get_Char_Index(impl_->face, FT_ULong(c));
    // A tab or no-break space the face lacks is drawn as a space.
    if (glyph == 0 && (c == U'\t' || c == U'\u00A0')) return FT_Get_Char_Index(impl_->face, FT_ULong(U' '));
    return glyph;
}

Size::Size(const Face& face, int em) : face_(face), em_(std::max(1, em)) {
    Face::Impl& f = *face.impl_;
    std::lock_guard<std::mutex> g(f.lock);
    FT_Size s = nullptr;
    if (FT_New_Size(f.face, &s) != 0) return;
    size_ = s;
    FT_Activate_Size(s);
    f.current = s;
    FT_Set_Char_Size(f.face, FT_F26Dot6(em_) << 6, FT_F26Dot6(em_) << 6, 0, 0);
    // Ascent and descent from the horizontal header, scaled to the em at
    // 1/64 pixel.
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(f.face, FT_SFNT_HHEA));
    const double upem = f.face->units_per_EM;
    const double asc = hhea ? hhea->Ascender : f.face->ascender;
    const double desc = hhea ? -hhea->Descender : -f.face->descender;
    ascent_ = std::round(asc * em_ / upem * 64) / 64;
    descent_ = std::round(desc * em_ / upem * 64) / 64;
    const FT_Fixed ys = s->metrics.y_scale;
    const FT_Pos thick = FT_MulFix(f.face->underline_thickness, ys);
    // The position is the bar's top: its centre less half its thickness.
    underlinePosition_ = Px(-FT_MulFix(f.face->underline_position, ys) - thick / 2);
    lineThickness_ = std::max(1.0, Px(thick));
}

Size::~Size() {
    if (!size_) return;
    Face::Impl& f = *face_.impl_;
    std::lock_guard<std::mutex> g(f.lock);
    if (f.current == static_cast<FT_Size>(size_)) f.current = nullptr;
    Library& lib = TheLibrary();
    std::lock_guard<std::mutex> gl(lib.lock);
    FT_Done_Size(static_cast<FT_Size>(size_));
}

void Size::Advances(const unsigned* glyphs, int n, double* out) const {
    Face::Impl& f = *face_.impl_;
    std::lock_guard<std::mutex> g(f.lock);
    if (!size_) {
        std::fill(out, out + std::max(0, n), 0.0);
        return;
    }
    f.Use(static_cast<FT_Size>(size_));
    for (int i = 0; i < n; ++i) {
        FT_Fixed a = 0;
        if (FT_Get_Advance(f.face, glyphs[i], FT_LOAD_NO_HINTING, &a) != 0) a = 0;
        out[i] = Px(a >> 10);   // 16.16 to the 1/64 steps
    }
}

bool Size::Box(unsigned glyph, int& left, int& top, int& right, int& bottom) const {
    Face::Impl& f = *face_.impl_;
    std::lock_guard<std::mutex> g(f.lock);
    left = top = right = bottom = 0;
    if (!size_) return false;
    f.Use(static_cast<FT_Size>(size_));
    if (FT_Load_Glyph(f.face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return false;
    const FT_Glyph_Metrics& m = f.face->glyph->metrics;
    const FT_Pos l = Floor64(m.horiBearingX), r = Ceil64(m.horiBearingX + m.width);
    const FT_Pos t = Ceil64(m.horiBearingY), b = Floor64(m.horiBearingY - m.height);
    left = int(l >> 6);
    right = int(r >> 6);
    top = -int(t >> 6);
    bottom = -int(b >> 6);
    return right > left && bottom > top;
}

void Size::Render(unsigned glyph, bool antialiased, int left, int top, int w, int h, std::uint8_t* out,
                  std::ptrdiff_t stride) const {
    if (w <= 0 || h <= 0 || !size_) return;
    if (em_ > kOutlineFillEm) {
        QPainterPath path;
        AddOutline(glyph, -left, -top, path);
        QImage cov(out, w, h, qsizetype(stride), QImage::Format_Alpha8);
        QPainter p(&cov);
        p.setRenderHint(QPainter::Antialiasing, antialiased);
        p.setPen(Qt::NoPen);
        path.setFillRule(Qt::WindingFill);
        p.fillPath(path, QColor(0, 0, 0, 255));
        return;
    }
    Face::Impl& f = *face_.impl_;
    std::lock_guard<std::mutex> g(f.lock);
    f.Use(static_cast<FT_Size>(size_));
    const FT_Int32 flags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | (antialiased ? 0 : FT_LOAD_TARGET_MONO);
    if (FT_Load_Glyph(f.face, glyph, flags) != 0) return;
    FT_GlyphSlot slot = f.face->glyph;
    if (FT_Render_Glyph(slot, antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return;
    const FT_Bitmap& bm = slot->bitmap;
    // The bitmap's top-left relative to the origin, y down.
    const int bx = slot->bitmap_left, by = -slot->bitmap_top;
    const int x0 = std::max(left, bx), x1 = std::min(left + w, bx + int(bm.width));
    const int y0 = std::max(top, by), y1 = std::min(top + h, by + int(bm.rows));
    for (int y = y0; y < y1; ++y) {
        const unsigned char* src = bm.buffer + std::ptrdiff_t(y - by) * bm.pitch;
        std::uint8_t* dst = out + std::ptrdiff_t(y - top) * stride;
        for (int x = x0; x < x1; ++x) {
            const int sx = x - bx;
            dst[x - left] = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((src[sx >> 3] >> (7 - (sx & 7))) & 1 ? 255 : 0)
                                                                 : src[sx];
        }
    }
}

bool Size::RenderTransformed(unsigned glyph, const long matrix[4], int shift, bool antialiased, Image& out) const {
    out = Image{};
    if (!size_) return false;
    Face::Impl& f = *face_.impl_;
    std::lock_guard<std::mutex> g(f.lock);
    f.Use(static_cast<FT_Size>(size_));
    const FT_Int32 flags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | (antialiased ? 0 : FT_LOAD_TARGET_MONO);
    if (FT_Load_Glyph(f.face, glyph, flags) != 0) return false;
    FT_GlyphSlot slot = f.face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    FT_Matrix m{FT_Fixed(matrix[0]), FT_Fixed(matrix[1]), FT_Fixed(matrix[2]), FT_Fixed(matrix[3])};
    FT_Outline_Transform(&slot->outline, &m);
    FT_Outline_Translate(&slot->outline, shift, 0);
    if (FT_Render_Glyph(slot, antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) return false;
    const FT_Bitmap& bm = slot->bitmap;
    out.left = slot->bitmap_left;
    out.top = -slot->bitmap_top;
    out.width = int(bm.width);
    out.height = int(bm.rows);
    out.coverage.assign(size_t(out.width) * size_t(out.height), 0);
    for (int y = 0; y < out.height; ++y) {
        const unsigned char* src = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
        std::uint8_t* dst = out.coverage.data() + std::ptrdiff_t(y) * out.width;
        for (int x = 0; x < out.width; ++x)
            dst[x] = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((src[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0) : src[x];
    }
    return true;
}

void Size::AddOutline(unsigned glyph, double x, double y, QPainterPath& path) const {
    Face::Impl& f = *face_.impl_;
    std::lock_guard<std::mutex> g(f.lock);
    if (!f.unscaled) return;
    // Loaded at the design size and scaled here, so every size has the same
    // outline up to scale.
    f.Use(f.unscaled);
    if (FT_Load_Glyph(f.face, glyph, FT_LOAD_NO_BITMAP) != 0) return;
    FT_GlyphSlot slot = f.face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return;
    FT_Outline& o = slot->outline;
    const FT_Fixed scale = FT_MulDiv(FT_Fixed(em_) << 6, 1 << 10, f.face->units_per_EM);
    for (int i = 0; i < o.n_points; ++i) {
        o.points[i].x = FT_MulFix(o.points[i].x, scale);
        o.points[i].y = FT_MulFix(o.points[i].y, scale);
    }
    const double k = 1 / 64.;
    const QPointF cp(x, y);
    auto at = [&](int i) { return QPointF(o.points[i].x * k, -o.points[i].y * k); };
    // Quadratic pieces become cubic ones; points off the curve between two
    // such pieces imply the on-curve point halfway.
    int i = 0;
    for (int j = 0; j < o.n_contours; ++j) {
        const int last = o.contours[j];
        QPointF start = at(i);
        if (!(o.tags[i] & 1)) {
            start = (o.tags[last] & 1) ? at(last) : (at(last) + start) / 2.0;
            --i;   // the first point is then a control point
        }
        start += cp;
        path.moveTo(start);
        QPointF c[4];
        c[0] = start;
        int n = 1;
        while (i < last) {
            ++i;
            c[n] = cp + at(i);
            ++n;
            switch (o.tags[i] & 3) {
            case 2:   // cubic control point
                if (n < 4) continue;
                c[3] = (c[3] + c[2]) / 2;
                --i;
                break;
            case 0:   // quadratic control point
                if (n < 3) continue;
                c[3] = (c[1] + c[2]) / 2;
                c[2] = (2 * c[1] + c[3]) / 3;
                c[1] = (2 * c[1] + c[0]) / 3;
                --i;
                break;
            default:  // on the curve
                if (n == 2) {
                    path.lineTo(c[1]);
                    c[0] = c[1];
                    n = 1;
                    continue;
                }
                if (n == 3) {
                    c[3] = c[2];
                    c[2] = (2 * c[1] + c[3]) / 3;
                    c[1] = (2 * c[1] + c[0]) / 3;
                }
                break;
            }
            path.cubicTo(c[1], c[2], c[3]);
            c[0] = c[3];
            n = 1;
        }
        if (n == 1) {
            path.closeSubpath();
        } else {
            c[3] = start;
            if (n == 2) {
                c[2] = (2 * c[1] + c[3]) / 3;
                c[1] = (2 * c[1] + c[0]) / 3;
            }
            path.cubicTo(c[1], c[2], c[3]);
        }
        ++i;
    }
}

}  // namespace fontengine
