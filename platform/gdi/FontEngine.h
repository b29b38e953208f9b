// FontEngine: the bundled faces read through FreeType: family name, glyph
// indexes, metrics, advances, glyph boxes, coverage masks and outlines of a
// face at a pixel size, so drawing text never needs the system font
// configuration. Internal to the drawing layer (included by its .cpp files).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class QPainterPath;

namespace fontengine {

// One face, from a file held in memory by the caller for the face's
// lifetime or read from its file as FreeType needs its parts.
// FreeType's objects serve one caller at a time: every call on the face or
// on one of its sizes takes the face's lock.
class Face {
public:
    // nullptr when the data is not a face FreeType can read.
    static std::unique_ptr<Face> Open(const unsigned char* data, std::size_t size);
    // The file is read where FreeType asks, not mapped: a start draws with a
    // few dozen glyphs, and a mapping keeps every page that was read around
    // them. nullptr when the file cannot be opened or is not such a face.
    static std::unique_ptr<Face> OpenFile(const char* path);
    ~Face();
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    std::string FamilyName() const;
    // 0 when the face has no glyph for the character.
    unsigned GlyphIndex(char32_t c) const;

    struct Impl;

private:
    explicit Face(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    friend class Size;
};

// A face at em pixels to the em. Figures are in pixels, y down from the
// baseline, at the steps of 1/64 pixel the font engine works in.
class Size {
public:
    Size(const Face& face, int em);
    ~Size();
    Size(const Size&) = delete;
    Size& operator=(const Size&) = delete;

    double Ascent() const { return ascent_; }
    double Descent() const { return descent_; }
    double LineThickness() const { return lineThickness_; }
    double UnderlinePosition() const { return underlinePosition_; }

    // Unhinted advances of n glyphs.
    void Advances(const unsigned* glyphs, int n, double* out) const;
    // The glyph's ink box in whole pixels relative to its origin; false
    // when the glyph has no ink.
    bool Box(unsigned glyph, int& left, int& top, int& right, int& bottom) const;
    // Coverage (0..255) of the part [left, left + w) x [top, top + h),
    // relative to the origin, of the glyph drawn alone at a whole-pixel
    // origin; out has h rows of stride bytes and is zero on entry.
    void Render(unsigned glyph, bool antialiased, int left, int top, int w, int h, std::uint8_t* out,
                std::ptrdiff_t stride) const;
    // The glyph turned or stretched by a 2x2 matrix (16.16, y up: xx, xy,
    // yx, yy) and moved right by shift/64 pixel, rendered: its coverage and
    // the image's top-left relative to the origin, y down.
    struct Image {
        int left = 0, top = 0, width = 0, height = 0;
        std::vector<std::uint8_t> coverage;
    };
    bool RenderTransformed(unsigned glyph, const long matrix[4], int shift, bool antialiased, Image& out) const;
    // Adds the glyph's outline with its origin at (x, y) to path.
    void AddOutline(unsigned glyph, double x, double y, QPainterPath& path) const;

private:
    const Face& face_;
    void* size_ = nullptr;   // FT_Size
    int em_;
    double ascent_ = 0, descent_ = 0, lineThickness_ = 0, underlinePosition_ = 0;
};

}  // namespace fontengine
