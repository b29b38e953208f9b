// Clipbrd: the clipboard. Text (code page 1251 here, UTF-8 "text/plain" on the
// desktop), bitmaps (an image) and enhanced metafiles (their file bytes under
// "image/x-emf"). Contents are kept by MIME type; by default they live on the
// desktop's clipboard, and a process-local store can stand in for it (tests).
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/rtl/WinTypes.h"

#include <string>
#include <vector>

// Standard clipboard formats.
constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_METAFILEPICT = 3;
constexpr UINT CF_DIB = 8;
constexpr UINT CF_UNICODETEXT = 13;
constexpr UINT CF_ENHMETAFILE = 14;

// MIME types the formats travel as.
constexpr const char* kClipboardTextMime = "text/plain";
constexpr const char* kClipboardImageMime = "image/png";
constexpr const char* kClipboardEmfMime = "image/x-emf";

class TBitmap;
class TMetafile;
class TPicture;

// The class library's clipboard object. Writes replace the whole contents,
// except between Open and Close, where they add up and are published together
// at the last Close.
class TClipboard : public TPersistent {
    KW_CLASS(TClipboard, TPersistent)
public:
    TClipboard();
    ~TClipboard() override;

    void Open();
    void Close();
    void Clear();

    AnsiString AsText() const;
    void SetAsText(const AnsiString& Value);
    void SetTextBuf(const char* Buffer);
    int GetTextBuf(char* Buffer, int BufSize) const;

    // CF_TEXT, CF_UNICODETEXT, CF_BITMAP, CF_DIB, CF_ENHMETAFILE, CF_METAFILEPICT.
    bool HasFormat(UINT Format) const;

    // A bitmap, a metafile or a picture holding either.
    void Assign(TPersistent* Source) override;
    // Into a bitmap, a metafile or a picture; raises EConvertError when the
    // clipboard holds nothing that fits.
    void AssignTo(TPersistent* Dest) override;

    // CF_BITMAP: a copy of the bitmap handle's pixels; CF_TEXT: a 0-terminated
    // code page 1251 string. Other formats raise EConvertError.
    void SetAsHandle(UINT Format, HANDLE Value);

private:
    void Put(const std::string& mime, const std::string& bytes);
    int FOpenCount = 0;
    struct Pending;
    Pending* FPending = nullptr;
};

// The process's clipboard object.
TClipboard* Clipboard();

// --- Win32 clipboard calls ---------------------------------------------------
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
BOOL IsClipboardFormatAvailable(UINT format);

// --- by MIME type ------------------------------------------------------------
// The bytes stored under a MIME type ("" when there are none).
std::string ClipboardMimeData(const char* mimeType);
bool ClipboardHasMime(const char* mimeType);
// Replaces the whole contents with these entries (MIME type, bytes).
void SetClipboardMimeData(const std::vector<std::pair<std::string, std::string>>& entries);
// Puts enhanced-metafile file bytes on the clipboard as the only contents.
void SetClipboardEnhMetafile(const std::vector<std::uint8_t>& emfBytes);

// The process-local store in place of the desktop's clipboard (on for tests:
// nothing leaves the process). Switching empties the local store.
void UseInProcessClipboard(bool on);
bool InProcessClipboard();
