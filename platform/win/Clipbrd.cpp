// Clipbrd: the clipboard over Qt's QClipboard, or over a process-local store.
#include "platform/win/Clipbrd.h"

#include "platform/gdi/GdiQt.h"
#include "platform/gdi/Graphics.h"
#include "platform/rtl/SysUtils.h"
#include "platform/gdi/WinGdi.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// While this is set, ReadAll and WriteAll work on gLocal and leave the desktop alone. The
// TClipboard methods and the MIME functions below reach the contents through those two, so one
// switch covers them together.
bool gInProcess = false;
Entries gLocal;

QClipboard* DesktopClipboard() {
    // The clipboard belongs to the Qt application object, so that object is ensured on each call
    // and callers need no start-up order of their own.
    EnsureGdiQtApplication();
    return QGuiApplication::clipboard();
}

std::string PngOfImage(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// Brings whatever the desktop offers into one list of MIME type and bytes. Text arrives as UTF-8
// under the text type, and an image offered only as image data is encoded to PNG, so the callers
// need to look for just one type of each. No data gives an empty list.
Entries ReadAll() {
    if (gInProcess) return gLocal;
    Entries out;
    const QMimeData* data = DesktopClipboard()->mimeData();
    if (!data) return out;
    for (const QString& format : data->formats()) {
        std::string mime = format.toStdString();
        if (mime == kClipboardTextMime) continue;   // taken from text() below
        QByteArray bytes = data->data(format);
        out.emplace_back(mime, std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
    }
    if (data->hasText()) {
        QByteArray utf8 = data->text().toUtf8();
        out.emplace_back(kClipboardTextMime, std::string(utf8.constData(), static_cast<size_t>(utf8.size())));
    }
    bool hasPng = false;
    for (auto& e : out) hasPng = hasPng || e.first == kClipboardImageMime;
    if (data->hasImage() && !hasPng) {
        QImage image = qvariant_cast<QImage>(data->imageData());
        if (!image.isNull()) out.emplace_back(kClipboardImageMime, PngOfImage(image));
    }
    return out;
}

void WriteAll(const Entries& entries) {
    if (gInProcess) {
        gLocal = entries;
        return;
    }
    // setMimeData takes ownership of this object, so it is not deleted here.
    auto* data = new QMimeData;
    for (const auto& [mime, bytes] : entries) {
        if (mime == kClipboardTextMime) {
            data->setText(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
        } else if (mime == kClipboardImageMime) {
            // The image goes out twice: decoded, for programs that ask for an image, and as the
            // PNG bytes themselves, which ReadAll then finds without encoding again. Bytes that do
            // not decode are still stored under their type.
            QImage image;
            image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "PNG");
            if (!image.isNull()) data->setImageData(image);
            data->setData(QString::fromStdString(mime), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
        } else {
            data->setData(QString::fromStdString(mime), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
        }
    }
    DesktopClipboard()->setMimeData(data);
}

const std::string* Find(const Entries& entries, const char* mime) {
    for (const auto& e : entries)
        if (e.first == mime) return &e.second;
    return nullptr;
}

// The bitmap's own BMP stream is the bridge to Qt: it is saved to memory, decoded as a QImage and
// encoded again as PNG. A stream Qt cannot decode raises an error before anything is put.
std::string PngOfBitmap(TBitmap* bitmap) {
    TMemoryStream bmp;
    bitmap->SaveToStream(&bmp);
    QImage image;
    image.loadFromData(static_cast<const uchar*>(bmp.Memory()), static_cast<int>(bmp.Size()), "BMP");
    if (image.isNull()) throw EConvertError("Cannot put the bitmap on the clipboard");
    return PngOfImage(image);
}

void BitmapOfPng(const std::string& png, TBitmap* bitmap) {
    QImage image;
    image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG");
    if (image.isNull()) throw EConvertError("The clipboard image cannot be read");
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The way back also goes through BMP. Conversion to RGB888 drops any alpha channel, so the
    // bitmap loads plain 24-bit pixels.
    image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    TMemoryStream bmp;
    bmp.WriteBuffer(bytes.constData(), static_cast<int>(bytes.size()));
    bmp.SetPosition(0);
    bitmap->LoadFromStream(&bmp);
}

}  // namespace

struct TClipboard::Pending {
    Entries entries;
};

KW_IMPLEMENT_CLASS(TClipboard)
void TClipboard::DescribeClass(TClassBuilder<TClipboard>&) {}

TClipboard::TClipboard() = default;
TClipboard::~TClipboard() { delete FPending; }

// Only the outermost Open drops what was pending; a nested one just raises the count and keeps the
// entries gathered so far.
void TClipboard::Open() {
    if (FOpenCount++ == 0) {
        delete FPending;
        FPending = nullptr;
    }
}

void TClipboard::Close() {
    if (FOpenCount == 0) return;
    if (--FOpenCount > 0) return;
    if (FPending) {
        // The entries are moved out and FPending reset before the write, so the object is already
        // closed and empty when the contents are published. Open, Open, Put, Close, Close writes
        // once, at the second Close. With nothing pending the clipboard keeps what it had.
        Entries entries = std::move(FPending->entries);
        delete FPending;
        FPending = nullptr;
        WriteAll(entries);
    }
}

void TClipboard::Clear() {
    if (FOpenCount > 0) {
        // An empty pending list is not the same as none: Close publishes the empty list and so
        // clears the clipboard, while a null FPending would leave it untouched.
        if (!FPending) FPending = new Pending;
        FPending->entries.clear();
        return;
    }
    WriteAll({});
}

void TClipboard::Put(const std::string& mime, const std::string& bytes) {
    if (FOpenCount == 0) {
        WriteAll({{mime, bytes}});
        return;
    }
    // Between Open and Close a second value of the same type replaces the first, and another type
    // is added beside it. Reads do not see these entries until the last Close.
    if (!FPending) FPending = new Pending;
    auto& list = FPending->entries;
    for (auto& e : list)
        if (e.first == mime) {
            e.second = bytes;
            return;
        }
    list.emplace_back(mime, bytes);
}

AnsiString TClipboard::AsText() const {
    Entries all = ReadAll();
    const std::string* text = Find(all, kClipboardTextMime);
    return text ? AnsiString::FromUtf8(*text) : AnsiString();
}

void TClipboard::SetAsText(const AnsiString& Value) { Put(kClipboardTextMime, Value.ToUtf8()); }

void TClipboard::SetTextBuf(const char* Buffer) { SetAsText(AnsiString(Buffer ? Buffer : "")); }

int TClipboard::GetTextBuf(char* Buffer, int BufSize) const {
    if (!Buffer || BufSize <= 0) return 0;
    AnsiString text = AsText();
    // One byte is kept for the terminator: with BufSize 4 and the text "Hello" the buffer gets
    // "Hel" and a 0, and the result is 3.
    int n = std::min(text.Length(), BufSize - 1);
    std::memcpy(Buffer, text.c_str(), static_cast<size_t>(n));
    Buffer[n] = 0;
    return n;
}

bool TClipboard::HasFormat(UINT Format) const {
    switch (Format) {
    case CF_TEXT:
    case CF_UNICODETEXT: return ClipboardHasMime(kClipboardTextMime);
    case CF_BITMAP:
    case CF_DIB: return ClipboardHasMime(kClipboardImageMime);
    case CF_ENHMETAFILE:
    case CF_METAFILEPICT: return ClipboardHasMime(kClipboardEmfMime);
    default: return false;
    }
}

void TClipboard::Assign(TPersistent* Source) {
    if (auto* picture = dynamic_cast<TPicture*>(Source)) {
        if (!picture->Graphic()) throw EConvertError("Cannot assign an empty picture to the clipboard");
        Assign(picture->Graphic());
        return;
    }
    if (auto* bitmap = dynamic_cast<TBitmap*>(Source)) {
        Put(kClipboardImageMime, PngOfBitmap(bitmap));
        return;
    }
    if (auto* metafile = dynamic_cast<TMetafile*>(Source)) {
        // The enhanced-metafile bytes, and a rendering for programs that take only images.
        const std::vector<std::uint8_t>& emf = metafile->Data();
        // At least one pixel each way, so a metafile with no extent still gives a bitmap that can
        // be encoded.
        TBitmap rendering;
        rendering.SetSize(std::max(1, metafile->Width()), std::max(1, metafile->Height()));
        rendering.Canvas()->Draw(0, 0, metafile);
        // Open and Close join the two Puts into one write. Without them the second Put would
        // replace the whole contents and the metafile bytes would be lost.
        Open();
        try {
            Put(kClipboardEmfMime, std::string(emf.begin(), emf.end()));
            Put(kClipboardImageMime, PngOfBitmap(&rendering));
        } catch (...) {
            Close();
            throw;
        }
        Close();
        return;
    }
    TPersistent::Assign(Source);
}

void TClipboard::AssignTo(TPersistent* Dest) {
    Entries all = ReadAll();
    // A picture is redirected to the graphic that matches the contents. When the clipboard holds
    // neither kind, the target stays the picture, both casts below fail and the inherited AssignTo
    // gets the call.
    TPersistent* target = Dest;
    if (auto* picture = dynamic_cast<TPicture*>(Dest)) {
        // A metafile's image is only its rendering: the metafile wins.
        if (Find(all, kClipboardEmfMime))
            target = picture->Metafile();
        else if (Find(all, kClipboardImageMime))
            target = picture->Bitmap();
    }
    if (auto* bitmap = dynamic_cast<TBitmap*>(target)) {
        const std::string* png = Find(all, kClipboardImageMime);
        if (!png) throw EConvertError("The clipboard holds no bitmap");
        BitmapOfPng(*png, bitmap);
        return;
    }
    if (auto* metafile = dynamic_cast<TMetafile*>(target)) {
        const std::string* emf = Find(all, kClipboardEmfMime);
        if (!emf) throw EConvertError("The clipboard holds no metafile");
        TMemoryStream stream;
        stream.WriteBuffer(emf->data(), static_cast<int>(emf->size()));
        stream.SetPosition(0);
        metafile->LoadFromStream(&stream);
        return;
    }
    TPersistent::AssignTo(Dest);
}

void TClipboard::SetAsHandle(UINT Format, HANDLE Value) {
    if (Format == CF_TEXT) {
        SetTextBuf(static_cast<const char*>(Value));
        return;
    }
    if (Format == CF_BITMAP) {
        auto source = static_cast<HBITMAP>(Value);
        BITMAP info;
        if (!source || GetObject(source, sizeof(info), &info) == 0) throw EConvertError("Invalid bitmap handle");
        // The pixels are copied into a bitmap of our own, so the caller's handle is only read and
        // stays the caller's.
        TBitmap copy;
        copy.SetPixelFormat(pf24bit);
        copy.SetSize(info.bmWidth, info.bmHeight);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, source);
        BitBlt(copy.Canvas()->Handle(), 0, 0, info.bmWidth, info.bmHeight, dc, 0, 0, SRCCOPY);
        // The source bitmap is deselected before its DC is deleted, which leaves it free for its
        // owner to use.
        SelectObject(dc, old);
        DeleteDC(dc);
        Assign(&copy);
        return;
    }
    throw EConvertError("Clipboard format not supported");
}

TClipboard* Clipboard() {
    // Created at first use and not deleted, so it can still be called while other static objects
    // are being destroyed.
    static TClipboard* clipboard = new TClipboard;
    return clipboard;
}

// --- Win32 calls ---------------------------------------------------------------

namespace {
// Separate from FOpenCount: TClipboard::Open nests, but a second OpenClipboard without a
// CloseClipboard between them returns FALSE.
int gWin32Open = 0;
}

BOOL OpenClipboard(HWND) {
    if (gWin32Open) return FALSE;
    gWin32Open = 1;
    Clipboard()->Open();
    return TRUE;
}

BOOL CloseClipboard() {
    if (!gWin32Open) return FALSE;
    gWin32Open = 0;
    Clipboard()->Close();
    return TRUE;
}

BOOL EmptyClipboard() {
    if (!gWin32Open) return FALSE;
    Clipboard()->Clear();
    return TRUE;
}

BOOL IsClipboardFormatAvailable(UINT format) { return Clipboard()->HasFormat(format) ? TRUE : FALSE; }

// --- by MIME type ------------------------------------------------------------------

std::string ClipboardMimeData(const char* mimeType) {
    Entries all = ReadAll();
    const std::string* bytes = Find(all, mimeType);
    return bytes ? *bytes : std::string();
}

bool ClipboardHasMime(const char* mimeType) {
    Entries all = ReadAll();
    return Find(all, mimeType) != nullptr;
}

// This bypasses the pending list, so the entries go out at once even between Open and Close.
// Entries still pending then replace them at the last Close.
void SetClipboardMimeData(const std::vector<std::pair<std::string, std::string>>& entries) { WriteAll(entries); }

void SetClipboardEnhMetafile(const std::vector<std::uint8_t>& emfBytes) {
    WriteAll({{kClipboardEmfMime, std::string(emfBytes.begin(), emfBytes.end())}});
}

void UseInProcessClipboard(bool on) {
    gInProcess = on;
    gLocal.clear();
}

bool InProcessClipboard() { return gInProcess; }
