// QtBridge: the windowing system under the window manager. Each top-level
// window is one Qt widget that shows the window's back buffer; Qt's mouse, key,
// move, close and activation events become the window manager's input; the
// window manager's waits run Qt's events.
#include "platform/gdi/GdiQt.h"
#include "platform/rtl/QtText.h"
#include "platform/rtl/System.h"
#include "platform/win/WindowBridge.h"

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#ifdef KW_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

std::atomic<bool> gRunning{false};
bool gCanRaise = true;   // the offscreen platform cannot raise windows
std::atomic<QAbstractEventDispatcher*> gDispatcher{nullptr};

class TopLevelWidget;
std::unordered_map<HWND, TopLevelWidget*>& Widgets() {
    static auto* map = new std::unordered_map<HWND, TopLevelWidget*>;
    return *map;
}
std::vector<QWidget*> gRetired;     // deleted at the next event turn, outside their own handlers
bool gApplyingGeometry = false;
QWidget* gHover = nullptr;

WORD VirtualKey(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<WORD>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<WORD>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<WORD>(VK_F1 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    case Qt::Key_Plus: return VK_ADD;
    case Qt::Key_Minus: return VK_SUBTRACT;
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Slash: return VK_DIVIDE;
    case Qt::Key_Menu: return VK_APPS;
    default: return 0;
    }
}

MouseButton ButtonOf(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton: return MouseButton::Left;
    case Qt::RightButton: return MouseButton::Right;
    case Qt::MiddleButton: return MouseButton::Middle;
    default: return MouseButton::None;
    }
}

Qt::CursorShape ShapeOf(int id) {
    switch (id) {
    case IDC_IBEAM: return Qt::IBeamCursor;
    case IDC_WAIT: return Qt::WaitCursor;
    case IDC_CROSS: return Qt::CrossCursor;
    case IDC_UPARROW: return Qt::UpArrowCursor;
    case IDC_SIZENWSE: return Qt::SizeFDiagCursor;
    case IDC_SIZENESW: return Qt::SizeBDiagCursor;
    case IDC_SIZEWE: return Qt::SizeHorCursor;
    case IDC_SIZENS: return Qt::SizeVerCursor;
    case IDC_SIZEALL: return Qt::SizeAllCursor;
    case IDC_NO: return Qt::ForbiddenCursor;
    case IDC_HAND: return Qt::PointingHandCursor;
    case IDC_APPSTARTING: return Qt::BusyCursor;
    case IDC_HELP: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
    }
}

QCursor QtCursor(HCURSOR cursor) {
    CursorShape shape;
    if (!GetCursorShape(cursor, &shape)) return QCursor(Qt::ArrowCursor);
    if (shape.standardId || !shape.pixels) return QCursor(ShapeOf(shape.standardId));
    QImage img(shape.width, shape.height, QImage::Format_ARGB32);
    for (int y = 0; y < shape.height; ++y)
        for (int x = 0; x < shape.width; ++x) {
            unsigned char v = shape.pixels[y * shape.width + x];
            img.setPixel(x, y, v == 0 ? 0x00000000u : v == 1 ? 0xFF000000u : 0xFFFFFFFFu);
        }
    return QCursor(QPixmap::fromImage(img), shape.hotX, shape.hotY);
}

// The window manager's types (_NET_WM_WINDOW_TYPE) the X11 platform plugin
// takes from a window's "_q_xcb_wm_window_type" property; the property is
// ignored elsewhere.
enum XcbWindowType { xcbNormal = 0x1, xcbDialog = 0x80, xcbPopupMenu = 0x200, xcbTooltip = 0x400, xcbCombo = 0x1000 };

// What a top-level window is to the desktop, from its styles.
struct DesktopKind {
    Qt::WindowFlags flags;
    int xcbType = 0;
    bool popup = false;       // left alone by the window manager, never focused
    bool fixedSize = false;   // no sizing frame: the window manager offers no resizing
};

DesktopKind KindOf(HWND wnd) {
    const DWORD style = WindowStyle(wnd);
    const DWORD ex = WindowExStyle(wnd);
    const bool owned = WindowOwner(wnd) != nullptr;
    DesktopKind k;
    if ((style & WS_POPUP) && !(style & (WS_DLGFRAME | WS_THICKFRAME))) {
        // Menus, drop-down lists, hints: override-redirect windows that the
        // window manager neither decorates, places nor focuses.
        char cls[64] = {};
        GetClassName(wnd, cls, sizeof cls);
        const std::string name = cls;
        k.popup = true;
        k.flags = Qt::Tool | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus;
        k.xcbType = name == "#32768" ? xcbPopupMenu : name == "THintWindow" ? xcbTooltip : xcbCombo;
    } else {
        if (ex & WS_EX_TOOLWINDOW) {
            k.flags = Qt::Tool;
            // Shown while its owner is disabled: a modal form, which the desktop
            // treats as a dialog (kept above its owner, no taskbar entry).
            if (owned && !IsWindowEnabled(WindowOwner(wnd))) k.xcbType = xcbDialog;
        } else if (owned) {
            // An owned window stays above its owner: transient for it. Dialogs
            // and message boxes say they are dialogs; other owned windows are
            // ordinary ones.
            k.flags = Qt::Dialog;
            const bool dialog = (style & WS_POPUP) || (ex & WS_EX_DLGMODALFRAME);
            k.xcbType = dialog ? xcbDialog : xcbNormal;
        } else {
            k.flags = Qt::Window;
        }
        k.flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (style & WS_SYSMENU) k.flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (style & WS_MINIMIZEBOX) k.flags |= Qt::WindowMinimizeButtonHint;
        if (style & WS_MAXIMIZEBOX) k.flags |= Qt::WindowMaximizeButtonHint;
        k.fixedSize = !(style & WS_THICKFRAME);
    }
    if (ex & WS_EX_TOPMOST) k.flags |= Qt::WindowStaysOnTopHint;
    return k;
}

Qt::WindowStates StateOf(HWND wnd) {
    const DWORD style = WindowStyle(wnd);
    if (style & WS_MINIMIZE) return Qt::WindowMinimized;
    if (style & WS_MAXIMIZE) return Qt::WindowMaximized;
    return Qt::WindowNoState;
}

// What a window shows where its back buffer does not reach yet (the window
// grew before it was painted): the window's colour, never the screen beneath.
QColor WindowFace() {
    const COLORREF c = GetSysColor(COLOR_BTNFACE);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

#ifdef KW_HAVE_XCB
// On an X display a window's back buffer goes to the screen as it is: Qt's
// backing store would hold a second copy of every window (5 MB for a
// maximised one). Only for the usual true-colour screen whose pixels have the
// back buffer's layout (32 bits, blue first); any other keeps Qt's way.
xcb_connection_t* DirectConnection() {
    static xcb_connection_t* const connection = []() -> xcb_connection_t* {
        auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        xcb_connection_t* c = x11 ? x11->connection() : nullptr;
        if (!c) return nullptr;
        const xcb_setup_t* setup = xcb_get_setup(c);
        if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return nullptr;
        const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
        if (!screen || screen->root_depth != 24) return nullptr;
        for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
            if (f.data->depth == 24) return f.data->bits_per_pixel == 32 ? c : nullptr;
        return nullptr;
    }();
    // Gone with the application object (windows outliving it draw nowhere).
    return QCoreApplication::instance() ? connection : nullptr;
}

// The X connection whatever the screen's pixel layout (null off X).
xcb_connection_t* X11Connection() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// A window manager maximises windows itself when it lists both maximised
// states among what it supports (_NET_SUPPORTED on the root window). Asked
// each time: a window manager may start or end while the program runs.
bool WindowManagerMaximises(xcb_connection_t* c) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    static const xcb_atom_t supported = Atom(c, "_NET_SUPPORTED");
    static const xcb_atom_t vert = Atom(c, "_NET_WM_STATE_MAXIMIZED_VERT");
    static const xcb_atom_t horz = Atom(c, "_NET_WM_STATE_MAXIMIZED_HORZ");
    if (!screen || !supported || !vert || !horz) return false;
    auto* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, screen->root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr);
    if (!reply) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    const int n = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
    bool v = false, h = false;
    for (int i = 0; i < n; ++i) {
        v = v || atoms[i] == vert;
        h = h || atoms[i] == horz;
    }
    std::free(reply);
    return v && h;
}

// The frame a reparenting window manager put around a window, as margins of
// its client area: the window's offset in the top-level ancestor below the
// root, and that ancestor's size and border. Zero while the window lies on the
// root itself (no window manager, or not taken over yet).
QMargins FrameMargins(xcb_connection_t* c, xcb_window_t window) {
    xcb_window_t frame = window;
    for (int depth = 0; depth < 16; ++depth) {
        auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, frame), nullptr);
        if (!tree) return QMargins();
        const xcb_window_t parent = tree->parent, root = tree->root;
        std::free(tree);
        if (parent == root || parent == XCB_WINDOW_NONE) break;
        frame = parent;
    }
    if (frame == window) return QMargins();
    auto* inner = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    auto* outer = xcb_get_geometry_reply(c, xcb_get_geometry(c, frame), nullptr);
    auto* at = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, frame, 0, 0), nullptr);
    QMargins m;
    if (inner && outer && at) {
        const int b = outer->border_width;
        m = QMargins(at->dst_x + b, at->dst_y + b, outer->width + b - at->dst_x - inner->width,
                     outer->height + b - at->dst_y - inner->height);
    }
    std::free(inner);
    std::free(outer);
    std::free(at);
    return m;
}

#ifdef MADV_POPULATE_WRITE
constexpr int KW_MADV_POPULATE_WRITE = MADV_POPULATE_WRITE;
#else
constexpr int KW_MADV_POPULATE_WRITE = 23;   // Linux 5.14; older kernels refuse it harmlessly
#endif

// Back buffers in shared memory the X server reads in place, as Qt's own
// backing store does: a put is then one short request, not the pixels
// written down the connection.
struct SharedBuffer {
    unsigned char* Bits;
    xcb_shm_seg_t Segment;
};
std::vector<SharedBuffer*>& SharedBuffers() {
    static std::vector<SharedBuffer*> buffers;
    return buffers;
}

unsigned char* AllocateShared(size_t bytes, void** handle) {
    xcb_connection_t* c = DirectConnection();
    if (!c) return nullptr;
    static const bool present = [c] {
        const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
        return shm && shm->present;
    }();
    if (!present) return nullptr;
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return nullptr;
    void* bits = shmat(id, nullptr, 0);
    xcb_shm_seg_t segment = 0;
    bool attached = false;
    if (bits != reinterpret_cast<void*>(-1)) {
        segment = xcb_generate_id(c);
        xcb_generic_error_t* error = xcb_request_check(c, xcb_shm_attach_checked(c, segment, uint32_t(id), 1));
        attached = error == nullptr;
        free(error);
    }
    // Freed by the system once both sides have let go of it.
    shmctl(id, IPC_RMID, nullptr);
    if (!attached) {
        if (bits != reinterpret_cast<void*>(-1)) shmdt(bits);
        return nullptr;
    }
    // A new buffer is written whole at once (white): its pages are made in
    // one call rather than one fault each.
    madvise(bits, bytes, KW_MADV_POPULATE_WRITE);
    auto* buffer = new SharedBuffer{static_cast<unsigned char*>(bits), segment};
    SharedBuffers().push_back(buffer);
    *handle = buffer;
    return buffer->Bits;
}

void ReleaseShared(void* handle) {
    auto* buffer = static_cast<SharedBuffer*>(handle);
    auto& all = SharedBuffers();
    all.erase(std::remove(all.begin(), all.end(), buffer), all.end());
    // The server reads the segment in request order: the detach comes after
    // every put from it.
    if (xcb_connection_t* c = DirectConnection()) {
        xcb_shm_detach(c, buffer->Segment);
        xcb_flush(c);
    }
    shmdt(buffer->Bits);
    delete buffer;
}

const SharedBuffer* SharedBufferOf(const QImage& image) {
    for (const SharedBuffer* b : SharedBuffers())
        if (b->Bits == image.constBits()) return b;
    return nullptr;
}
#endif

// Where the back buffer is shown as it is, Qt's backing store would hold a
// second copy of each window's pixels: on an X display the buffer goes to
// the window itself, and without a display (the offscreen platform) the
// buffer is the window's picture, nothing to copy it to.
bool BackBufferShownItself() {
#ifdef KW_HAVE_XCB
    if (DirectConnection()) return true;
#endif
    return QGuiApplication::platformName() == QStringLiteral("offscreen");
}

// Whether the screen can lose what was put there (an X window's pixels
// covered or unmapped), so that an expose asks for it again.
bool ScreenLosesPixels() {
#ifdef KW_HAVE_XCB
    return DirectConnection() != nullptr;
#else
    return false;
#endif
}

class TopLevelWidget : public QWidget {
public:
    explicit TopLevelWidget(HWND wnd) : FWnd(wnd) {
        FDirect = BackBufferShownItself();
        if (FDirect) setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
        setAutoFillBackground(false);
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        // Tests find the Qt window of a window by this.
        setProperty("kwWindow", QVariant::fromValue(reinterpret_cast<quintptr>(wnd)));
        // The back buffer looks the same whether the window is active or not:
        // with equal colour groups Qt does not repaint the whole window on
        // every activation change.
        QPalette same = palette();
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto r = static_cast<QPalette::ColorRole>(role);
            same.setBrush(QPalette::Inactive, r, same.brush(QPalette::Active, r));
        }
        setPalette(same);
        ApplyFlags();
    }

    HWND Wnd() const { return FWnd; }

    void ApplyFlags();

    // Shown by the window manager, waiting for its first paint to appear;
    // what was asked meanwhile is done when it appears.
    bool PendingShow = false;
    bool PendingRaise = false;
    bool PendingActivate = false;

    // The window's geometry and state as the window manager keeps them.
    void Place(const RECT& r) {
        const DesktopKind k = KindOf(FWnd);
        const int width = std::max<LONG>(1, r.right - r.left);
        const int height = std::max<LONG>(1, r.bottom - r.top);
        gApplyingGeometry = true;
        // Size limits go to the window manager with every change: set only when they change.
        const SIZE least = WindowMinTrackSize(FWnd);
        const QSize lo = k.fixedSize ? QSize(width, height)
                                     : QSize(std::max<LONG>(1, least.cx), std::max<LONG>(1, least.cy));
        const QSize hi = k.fixedSize ? QSize(width, height) : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (minimumSize() != lo || maximumSize() != hi) {
            setMinimumSize(1, 1);
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            setMinimumSize(lo);
            setMaximumSize(hi);
        }
        // Maximised through the window manager, which keeps the frame on the
        // screen and inside the work area; the rectangle serves without one.
        const Qt::WindowStates state = StateOf(FWnd);
        const QRect asked(r.left, r.top, width, height);
        if (state == Qt::WindowMaximized && ManagerMaximises()) {
            // It keeps the geometry the window had before for the restore:
            // one not shown yet gets its normal place now, one shown keeps
            // what the window manager gave it.
            if (!isVisible()) PlaceNormal();
            if (windowState() != state) setWindowState(state);
            gApplyingGeometry = false;
            return;
        }
        if (windowState() != state) setWindowState(state);
        const QRect want = state == Qt::WindowMaximized ? OwnMaximisedRect(asked) : asked;
        if (geometry() != want) setGeometry(want);
        gApplyingGeometry = false;
        // The layer learns where its window went when that is not where it asked.
        if (want != asked) Report();
    }

    bool ManagerMaximises() const {
#ifdef KW_HAVE_XCB
        xcb_connection_t* c = X11Connection();
        return c && WindowManagerMaximises(c);
#else
        return false;
#endif
    }

    // The restore rectangle's size inside the work area, the frame's top
    // left corner where the rectangle's lies (kept inside the work area): a
    // restored window shows its title bar.
    void PlaceNormal() {
        const RECT n = WindowRestoreRect(FWnd);
        QRect work(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        if (QScreen* s = QGuiApplication::primaryScreen()) work = s->availableGeometry();
        const QSize size(std::clamp<int>(n.right - n.left, 1, work.width()),
                         std::clamp<int>(n.bottom - n.top, 1, work.height()));
        const QPoint corner(std::clamp<int>(n.left, work.left(), work.right() + 1 - size.width()),
                            std::clamp<int>(n.top, work.top(), work.bottom() + 1 - size.height()));
        resize(size);
        create();
        windowHandle()->setFramePosition(corner);
    }

    // A window manager that frames windows but does not maximise them (no
    // such state in what it supports) takes the maximised rectangle as the
    // client area's and puts the title bar above the screen: there the frame
    // fills the work area instead. Without a window manager, or with one that
    // maximises, the rectangle stays as asked.
    QRect OwnMaximisedRect(const QRect& asked) {
#ifdef KW_HAVE_XCB
        xcb_connection_t* c = X11Connection();
        if (!c || !testAttribute(Qt::WA_WState_Created) || WindowManagerMaximises(c)) return asked;
        const QMargins frame = FrameMargins(c, static_cast<xcb_window_t>(winId()));
        QScreen* s = QGuiApplication::primaryScreen();
        if (frame.isNull() || !s) return asked;
        return s->availableGeometry().marginsRemoved(frame);
#else
        return asked;
#endif
    }

    // Taken over by a window manager (shown, or a window manager started): a
    // maximised window fits its frame into the work area where the window
    // manager does not maximise.
    void FitMaximisedFrame() {
        if (StateOf(FWnd) != Qt::WindowMaximized) return;
        RECT r;
        GetWindowRect(FWnd, &r);
        Place(r);
    }

    // Puts a presented rectangle on the screen at once where the back buffer
    // goes there directly (false: Qt's paint event is to do it).
    bool Present(const QRect& r) {
        if (!FDirect) return false;
        if (FInExpose)
            FPending += r;
        else if (windowHandle() && windowHandle()->isExposed())
            PutOnScreen(r);
        else
            FDue += r;   // not on the screen: its next expose puts it
        return true;
    }

    ~TopLevelWidget() override {
#ifdef KW_HAVE_XCB
        if (xcb_connection_t* c = FGc ? DirectConnection() : nullptr) xcb_free_gc(c, FGc);
#endif
    }
    QPaintEngine* paintEngine() const override { return FDirect ? nullptr : QWidget::paintEngine(); }

    // About to be shown: its first expose puts all of it.
    void ShowingAnew() { FDue = QRegion(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX); }

#ifdef KW_HAVE_XCB
    // The X server told of pixels of this window lost (read from the
    // connection now): only puts from now on give them back.
    void XExposeRead() { FPutSinceXExpose = QRegion(); }
#endif

protected:
    void paintEvent(QPaintEvent* e) override {
        // Where the back buffer is shown as it is, lost pixels come back at
        // their expose and drawn ones as they are presented: Qt's own paint
        // events (after a resize the window manager made, say) find nothing
        // new but what is still due.
        if (FDirect) {
            PutOnScreen(e->region() & FDue);
            return;
        }
        CountPut();
        GdiSurface* surface = TopLevelSurface(FWnd);
        QPainter p(this);
        const QRect want = e->rect();
        QRect have;
        if (surface) {
            const QImage& image = GdiSurfaceImage(surface);
            have = want & image.rect();
            if (!have.isEmpty()) p.drawImage(have, image, have);
        }
        for (const QRect& r : QRegion(want) - QRegion(have)) p.fillRect(r, WindowFace());
    }

    // The region from the back buffer straight to the window, in requests of
    // at most 64 KB; what the buffer does not cover shows the window's colour.
    // Without a display the back buffer is the picture: nothing to copy.
    void PutOnScreen(const QRegion& region) {
        if (region.isEmpty()) return;
        CountPut();
#ifdef KW_HAVE_XCB
        if (xcb_connection_t* c = DirectConnection()) PutOnX(c, region);
#endif
        FDue -= region;
        FPutSinceXExpose += region;
        // Forgetting what was put only costs a put more.
        if (FPutSinceXExpose.rectCount() > 64) FPutSinceXExpose = QRegion();
    }

#ifdef KW_HAVE_XCB
    void PutOnX(xcb_connection_t* c, const QRegion& region) {
        const auto win = static_cast<xcb_window_t>(winId());
        if (!FGc) {
            FGc = xcb_generate_id(c);
            xcb_create_gc(c, FGc, win, 0, nullptr);
        }
        GdiSurface* surface = TopLevelSurface(FWnd);
        const QImage* image = surface ? &GdiSurfaceImage(surface) : nullptr;
        const SharedBuffer* shared = image ? SharedBufferOf(*image) : nullptr;
        std::vector<uint32_t> rows;
        for (const QRect& want : region) {
            const QRect have = image ? want & image->rect() : QRect();
            if (!have.isEmpty() && shared) {
                xcb_shm_put_image(c, win, FGc, uint16_t(image->width()), uint16_t(image->height()),
                                  uint16_t(have.left()), uint16_t(have.top()), uint16_t(have.width()),
                                  uint16_t(have.height()), int16_t(have.left()), int16_t(have.top()), 24,
                                  XCB_IMAGE_FORMAT_Z_PIXMAP, 0, shared->Segment, 0);
            } else if (!have.isEmpty()) {
                const int width = have.width();
                const int perRequest = std::max(1, 65536 / (width * 4));
                for (int y = have.top(); y <= have.bottom(); y += perRequest) {
                    const int count = std::min(perRequest, have.bottom() + 1 - y);
                    rows.resize(static_cast<size_t>(width) * static_cast<size_t>(count));
                    for (int i = 0; i < count; ++i) {
                        const auto* line = reinterpret_cast<const uint32_t*>(image->constScanLine(y + i)) + have.left();
                        std::copy(line, line + width, rows.begin() + static_cast<ptrdiff_t>(i) * width);
                    }
                    xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, win, FGc, static_cast<uint16_t>(width),
                                  static_cast<uint16_t>(count), static_cast<int16_t>(have.left()),
                                  static_cast<int16_t>(y), 0, 24, static_cast<uint32_t>(rows.size() * 4),
                                  reinterpret_cast<const uint8_t*>(rows.data()));
                }
            }
            const QRegion rest = QRegion(want) - QRegion(have);
            if (!rest.isEmpty()) {
                const uint32_t pixel = WindowFace().rgb() & 0xFFFFFFu;
                xcb_change_gc(c, FGc, XCB_GC_FOREGROUND, &pixel);
                std::vector<xcb_rectangle_t> fill;
                for (const QRect& r : rest)
                    fill.push_back(xcb_rectangle_t{static_cast<int16_t>(r.x()), static_cast<int16_t>(r.y()),
                                                   static_cast<uint16_t>(r.width()), static_cast<uint16_t>(r.height())});
                xcb_poly_fill_rectangle(c, win, FGc, static_cast<uint32_t>(fill.size()), fill.data());
            }
        }
        xcb_flush(c);
    }
#endif

    // Tests count the puts of a window on the screen by this.
    void CountPut() { setProperty("kwScreenPuts", property("kwScreenPuts").toInt() + 1); }

    POINT Screen(const QPointF& local) const {
        RECT r;
        GetWindowRect(FWnd, &r);
        return POINT{r.left + static_cast<int>(local.x()), r.top + static_cast<int>(local.y())};
    }

    void mouseMoveEvent(QMouseEvent* e) override {
        gHover = this;
        InputMouseMove(Screen(e->position()), FWnd);
    }
    void mousePressEvent(QMouseEvent* e) override {
        MouseButton b = ButtonOf(e->button());
        if (b != MouseButton::None) InputMouseButton(Screen(e->position()), b, true, FWnd);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        // The window manager decides about double clicks itself.
        mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        MouseButton b = ButtonOf(e->button());
        if (b != MouseButton::None) InputMouseButton(Screen(e->position()), b, false, FWnd);
    }
    void wheelEvent(QWheelEvent* e) override {
        int delta = e->angleDelta().y();
        if (delta) InputMouseWheel(Screen(e->position()), delta, FWnd);
    }
    void leaveEvent(QEvent*) override {
        if (gHover == this) gHover = nullptr;
        InputMouseLeaveApp();
    }
    void keyPressEvent(QKeyEvent* e) override { Key(e, true); }
    void keyReleaseEvent(QKeyEvent* e) override { Key(e, false); }
    bool focusNextPrevChild(bool) override { return false; }   // Tab is the window manager's
    // The native window's expose comes before Qt paints it: a window waiting
    // for its placement is painted then, so its first picture is its last.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Expose || o != windowHandle() || !windowHandle()->isExposed()) return false;
        // The X server lost what the region showed: put it back from the back
        // buffer here, as Qt's backing store would be flushed, rather than
        // through a paint event of Qt's.
        FitMaximisedFrame();
        if (FDirect) {
            FInExpose = true;
            TopLevelExposed(FWnd);
            FInExpose = false;
            // Qt exposes a window when it is mapped and again for the X
            // server's own expose of that mapping: what was put after the
            // server's last expose was read is still on the screen. Without
            // a display nothing is ever lost.
            const QRegion exposed = static_cast<QExposeEvent*>(e)->*ExposeRegion::Of();
            const QRegion lost = ScreenLosesPixels() ? exposed - FPutSinceXExpose : QRegion();
            PutOnScreen(lost + (exposed & FDue) + FPending);
            FPending = QRegion();
            setAttribute(Qt::WA_Mapped);
            return true;
        }
        TopLevelExposed(FWnd);
        return false;
    }
    // The window manager draws focus itself; Qt's default repaints the whole window.
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}

    void Key(QKeyEvent* e, bool down) {
        WORD vk = VirtualKey(e->key());
        char ch = 0;
        QString text = e->text();
        if (text.size() == 1) {
            AnsiString a = FromQString(text);
            if (a.Length() == 1) ch = a[1];
        }
        if (!vk && !ch) return;
        InputKey(vk, down, down ? ch : 0, e->isAutoRepeat() && down);
    }

    void moveEvent(QMoveEvent*) override { Report(); }
    void resizeEvent(QResizeEvent*) override { Report(); }
    // Moves, sizes and states that come from the window manager (or the user
    // through it) are followed; the layer asks nothing back.
    void Report() {
        if (gApplyingGeometry) return;
        const QRect g = geometry();
        const Qt::WindowStates st = windowState();
        const int state = (st & Qt::WindowMinimized) ? SW_MINIMIZE : (st & Qt::WindowMaximized) ? SW_MAXIMIZE : SW_SHOWNORMAL;
        InputWindowPlaced(FWnd, RECT{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()}, state);
    }

    void closeEvent(QCloseEvent* e) override {
        // The window decides itself whether it closes (WM_CLOSE).
        e->ignore();
        TopLevelCloseRequested(FWnd);
    }

    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::ActivationChange && isActiveWindow())
            InputWindowActivated(FWnd);
        else if (e->type() == QEvent::WindowStateChange)
            Report();
        QWidget::changeEvent(e);
    }

private:
    HWND FWnd;
    bool FDirect = false;    // the back buffer is shown as it is, not through Qt's backing store
#ifdef KW_HAVE_XCB
    uint32_t FGc = 0;        // its graphics context there, made at the first put
#endif
    bool FInExpose = false;  // painting what an expose found unpainted
    QRegion FPending;        // presented meanwhile: put with the exposed region
    QRegion FDue;            // to put at the next expose whatever it names
    QRegion FPutSinceXExpose;   // put since the X server last told of lost pixels

    // The exposed region without the accessor Qt has deprecated in favour of
    // paint events, which this window does without.
    struct ExposeRegion : QExposeEvent {
        static QRegion QExposeEvent::*Of() { return &ExposeRegion::m_region; }
    };
};

// Owner, flags and the window manager's type, set again only when they change
// (a new parent or new flags make Qt build the native window anew).
void TopLevelWidget::ApplyFlags() {
    const DesktopKind k = KindOf(FWnd);
    QWidget* owner = nullptr;
    if (auto it = Widgets().find(WindowOwner(FWnd)); it != Widgets().end()) owner = it->second;
    if (owner != parentWidget() || k.flags != windowFlags()) setParent(owner, k.flags);
    setAttribute(Qt::WA_ShowWithoutActivating, k.popup);
    if (k.xcbType) {
        // The X11 plugin reads the type when it makes or reflags the native window.
        create();
        if (QWindow* native = windowHandle(); native && native->property("_q_xcb_wm_window_type").toInt() != k.xcbType) {
            native->setProperty("_q_xcb_wm_window_type", k.xcbType);
            native->setFlags(k.flags | Qt::WindowTransparentForInput);
            native->setFlags(k.flags);
        }
    }
}

TopLevelWidget* WidgetOf(HWND wnd) {
    if (!gRunning) return nullptr;
    auto it = Widgets().find(wnd);
    return it == Widgets().end() ? nullptr : it->second;
}

#ifdef KW_HAVE_XCB
// Sees the X server's expose events as they are read, before Qt turns them
// into expose events of its own.
struct XExposeWatch : QAbstractNativeEventFilter {
    bool nativeEventFilter(const QByteArray&, void* message, qintptr*) override {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_EXPOSE) return false;
        const xcb_window_t window = reinterpret_cast<const xcb_expose_event_t*>(event)->window;
        for (auto& [h, w] : Widgets())
            if (w->testAttribute(Qt::WA_WState_Created) && w->internalWinId() == window) w->XExposeRead();
        return false;
    }
};
#endif

void DeleteRetired() {
    std::vector<QWidget*> retired;
    retired.swap(gRetired);
    for (QWidget* w : retired) delete w;
}

}  // namespace

bool BridgeRunning() { return gRunning.load(); }

void BridgeStart() {
    if (gRunning) return;
    EnsureGdiQtApplication();
    if (!QCoreApplication::instance()) return;
    QApplication::setQuitOnLastWindowClosed(false);
    gDispatcher = QAbstractEventDispatcher::instance(QCoreApplication::instance()->thread());
    gCanRaise = QGuiApplication::platformName() != QStringLiteral("offscreen");
    if (!gCanRaise) {
        // The offscreen platform complains about every window it shows; that says nothing.
        static QtMessageHandler previous = nullptr;
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (text.contains(QStringLiteral("does not support raise")) ||
                text.contains(QStringLiteral("does not support propagateSizeHints")))
                return;
            if (previous) previous(type, context, text);
        });
    }
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, [](Qt::ApplicationState state) {
        InputAppActivate(state == Qt::ApplicationActive);
    });
#ifdef KW_HAVE_XCB
    if (DirectConnection()) {
        SetGdiSurfaceMemory(&AllocateShared, &ReleaseShared);
        static XExposeWatch watch;
        qApp->installNativeEventFilter(&watch);
    }
#endif
    gRunning = true;
}

void BridgeWake() {
    if (QAbstractEventDispatcher* d = gDispatcher.load()) d->wakeUp();
}

void BridgeProcessEvents(DWORD timeoutMs) {
    if (!gRunning) return;
    DeleteRetired();
    if (timeoutMs == 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    QTimer timer;
    timer.setSingleShot(true);
    // A coarse timer may end the wait a few milliseconds before the window
    // timer is due, which then costs a second wait and wake for nothing.
    timer.setTimerType(Qt::PreciseTimer);
    if (timeoutMs != INFINITE) timer.start(static_cast<int>(std::min<DWORD>(timeoutMs, 0x7FFFFFFF)));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void BridgeTopLevelCreated(HWND wnd) {
    if (!gRunning) return;
    auto* w = new TopLevelWidget(wnd);
    Widgets()[wnd] = w;
    RECT r;
    GetWindowRect(wnd, &r);
    w->Place(r);
}

void BridgeTopLevelDestroyed(HWND wnd) {
    TopLevelWidget* w = WidgetOf(wnd);
    if (!w) return;
    Widgets().erase(wnd);
    if (gHover == w) gHover = nullptr;
    // Qt would delete the windows it owns with it: they stay ours.
    for (auto& [h, other] : Widgets())
        if (other->parentWidget() == w) other->setParent(nullptr, other->windowFlags());
    w->hide();
    gRetired.push_back(w);
}

void BridgeTopLevelShown(HWND wnd, bool visible, bool activate) {
    TopLevelWidget* w = WidgetOf(wnd);
    if (!w) return;
    if (visible) {
        w->ApplyFlags();
        RECT r;
        GetWindowRect(wnd, &r);
        w->Place(r);
        w->setAttribute(Qt::WA_ShowWithoutActivating, !activate || KindOf(wnd).popup);
        w->PendingShow = true;
    } else {
        w->PendingShow = w->PendingRaise = w->PendingActivate = false;
        w->hide();
    }
}

void BridgeShowPending(const std::vector<HWND>& bottomToTop) {
    for (HWND h : bottomToTop) {
        TopLevelWidget* w = WidgetOf(h);
        if (!w || !w->PendingShow) continue;
        w->PendingShow = false;
        (void)w->winId();   // the native window, to watch its exposure
        if (QWindow* native = w->windowHandle()) native->installEventFilter(w);
        w->ShowingAnew();
        w->show();
        if (w->PendingRaise && gCanRaise) w->raise();
        if (w->PendingActivate && gCanRaise) w->activateWindow();
        w->PendingRaise = w->PendingActivate = false;
    }
}

void BridgeTopLevelMoved(HWND wnd, const RECT& r) {
    if (TopLevelWidget* w = WidgetOf(wnd)) w->Place(r);
}

void BridgeTopLevelTitle(HWND wnd, const char* text) {
    TopLevelWidget* w = WidgetOf(wnd);
    if (!w) return;
    w->setWindowTitle(ToQString(AnsiString(text ? text : "")));
}

void BridgeTopLevelRaise(const std::vector<HWND>& bottomToTop) {
    if (!gCanRaise) return;
    for (HWND h : bottomToTop) {
        TopLevelWidget* w = WidgetOf(h);
        if (!w) continue;
        if (w->PendingShow)
            w->PendingRaise = true;
        else if (w->isVisible())
            w->raise();
    }
}

void BridgeTopLevelActivate(HWND wnd) {
    TopLevelWidget* w = WidgetOf(wnd);
    if (!w || KindOf(wnd).popup || !gCanRaise) return;
    if (w->PendingShow)
        w->PendingActivate = true;
    else if (w->isVisible())
        w->activateWindow();
}

void BridgePresent(HWND wnd, const RECT& dirty) {
    TopLevelWidget* w = WidgetOf(wnd);
    if (!w) return;
    const QRect r(dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top);
    if (!w->Present(r)) w->update(r);
}

void BridgeSetCursor(HCURSOR cursor) {
    if (!gRunning) return;
    if (gHover) gHover->setCursor(QtCursor(cursor));
}

void BridgeHoldPointer(HWND wnd) {
    if (!gRunning) return;
    if (!wnd) {
        if (QWidget* holder = QWidget::mouseGrabber()) holder->releaseMouse();
        return;
    }
    TopLevelWidget* holder = WidgetOf(wnd);
    if (!holder || !holder->isVisible()) holder = WidgetOf(GetActiveWindow());
    if (!holder || !holder->isVisible())
        for (auto& [h, w] : Widgets())
            if (w->isVisible() && !KindOf(h).popup) holder = w;
    if (holder && holder->isVisible()) holder->grabMouse();
}

void BridgeSetCursorPos(POINT screen) {
    if (!gRunning) return;
    QCursor::setPos(screen.x, screen.y);
}

bool BridgeScreenRects(RECT* screen, RECT* work) {
    if (!gRunning) return false;
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return false;
    QRect g = s->geometry();
    QRect a = s->availableGeometry();
    if (screen) *screen = RECT{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
    if (work) *work = RECT{a.x(), a.y(), a.x() + a.width(), a.y() + a.height()};
    return true;
}
