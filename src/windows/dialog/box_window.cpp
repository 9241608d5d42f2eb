/*
 * Builds a popup box from a table of controls, centred over its dialog, and keeps that dialog
 * disabled while the box is open. The constructor creates the window, ties it to the object and
 * adds the controls; procedure() then passes commands and label colours on to the virtual methods.
 * close() and the destructor both enable the dialog and cut the tie before the window is
 * destroyed, but only close() calls closed_.
 */
#include "windows/dialog/box_window.h"

#include <algorithm>

#include "windows/dialog/dialog_layout.h"
#include "windows/saver/wide_text.h"

namespace mokemoke::win32 {

namespace {

constexpr wchar_t box_class[] = L"mokemoke-box";
constexpr int first_control_id = 100;

void register_box_class() {
    // The initialiser of the static runs once in the process, so later boxes reuse the registered
    // class.
    static const bool registered = [] {
        WNDCLASSEXW c{};
        c.cbSize = sizeof c;
        c.lpfnWndProc = DefWindowProcW;  // replaced per window once it knows its box
        c.hInstance = GetModuleHandleW(nullptr);
        c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        // A system colour standing in for a class brush has to be given as its index plus one.
        c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        c.lpszClassName = box_class;
        return RegisterClassExW(&c) != 0;
    }();
    (void)registered;
}

// Push buttons get the standard ids, so command() can tell them without names. The other kinds get
// 100 plus their row, row 2 being 102, well clear of IDOK and IDCANCEL.
int control_id(const BoxControl& c, int row) {
    if (c.kind != BoxControlKind::push_button) return first_control_id + row;
    return c.name == "Command1" ? IDOK : IDCANCEL;
}

}  // namespace

BoxWindow::BoxWindow(const BoxInfo& info, std::span<const BoxControl> controls, HWND dialog,
                     std::function<void()> closed)
    : dialog_(dialog), closed_(std::move(closed)) {
    register_box_class();
    const UINT dpi = window_dpi(dialog);
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    const DWORD ex_style = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    RECT frame{0, 0, twips_to_pixels(info.client_width, dpi), twips_to_pixels(info.client_height, dpi)};
    // The client rectangle grows outwards, which can make left and top negative, so the size below
    // is taken as a difference.
    AdjustWindowRectEx(&frame, style, FALSE, ex_style);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    RECT over{};
    GetWindowRect(dialog, &over);
    // A dialog from 100 to 500 and a box 300 wide give 100 + (400 - 300) / 2 = 150. A box wider
    // than the dialog sticks out evenly on both sides.
    const int x = over.left + (over.right - over.left - width) / 2;
    const int y = over.top + (over.bottom - over.top - height) / 2;
    window_ = CreateWindowExW(ex_style, box_class, wide_text(info.caption).c_str(), style, x, y, width, height,
                              dialog, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Without a window the dialog has not been disabled yet, control() finds nothing and close()
    // returns at once.
    if (!window_) return;
    // The object is stored before the procedure is switched, so the new procedure finds it from
    // its first message on.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&BoxWindow::procedure));
    font_ = make_ui_font(9.75, dpi);
    int row = 0;
    for (const BoxControl& c : controls) {
        const wchar_t* cls = L"STATIC";
        DWORD cstyle = WS_CHILD | WS_VISIBLE;
        DWORD cex = 0;
        switch (c.kind) {
        case BoxControlKind::label:
            cstyle |= SS_LEFTNOWORDWRAP | SS_NOPREFIX;
            break;
        case BoxControlKind::link_label:
            // Without SS_NOTIFY a static control is transparent to hit tests and would get no
            // mouse messages.
            cstyle |= SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_NOTIFY;
            break;
        case BoxControlKind::text_box:
            cls = L"EDIT";
            cstyle |= WS_TABSTOP | ES_AUTOHSCROLL;
            cex = WS_EX_CLIENTEDGE;
            break;
        case BoxControlKind::push_button:
            cls = L"BUTTON";
            cstyle |= WS_TABSTOP | BS_PUSHBUTTON;
            break;
        }
        const std::wstring caption = wide_text(c.caption);
        int w = twips_to_pixels(c.place.width, dpi);
        const int h = twips_to_pixels(c.place.height, dpi);
        // A plain label is widened to its text so the font cannot cut it: 80 pixels in the table
        // and 95 of text give 95.
        if (c.kind == BoxControlKind::label) w = std::max<int>(w, text_extent(font_, caption).cx);
        HWND control = CreateWindowExW(cex, cls, caption.c_str(), cstyle, twips_to_pixels(c.place.x, dpi),
                                       twips_to_pixels(c.place.y, dpi), w, h, window_,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(control_id(c, row))),
                                       GetModuleHandleW(nullptr), nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        controls_.emplace_back(c.name, control);
        ++row;
    }
    EnableWindow(dialog_, FALSE);
    ShowWindow(window_, SW_SHOW);
    // The focus goes to the first control in table order that is a tab stop.
    for (const auto& [name, control] : controls_)
        if (GetWindowLongW(control, GWL_STYLE) & WS_TABSTOP) {
            SetFocus(control);
            break;
        }
}

BoxWindow::~BoxWindow() {
    if (window_) {
        EnableWindow(dialog_, TRUE);
        // DestroyWindow sends messages while it runs; with the pointer cleared they go to
        // DefWindowProcW and not to an object being torn down.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    if (font_) DeleteObject(font_);
}

HWND BoxWindow::control(std::string_view name) const {
    for (const auto& [n, control] : controls_)
        if (n == name) return control;
    return nullptr;
}

void BoxWindow::close() {
    if (!window_) return;
    // The dialog is enabled before the box goes, so it is the one activated.
    EnableWindow(dialog_, TRUE);
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
    // Cleared before the callback, so a close() from within it does nothing and the destructor
    // leaves the window alone.
    window_ = nullptr;
    if (closed_) closed_();
}

LRESULT CALLBACK BoxWindow::procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    auto* self = reinterpret_cast<BoxWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return DefWindowProcW(window, message, w, l);
    switch (message) {
    case WM_COMMAND:
        self->command(LOWORD(w), HIWORD(w));
        return 0;
    case WM_CLOSE:
        // close() destroys the window itself, so the message is not passed on to DefWindowProcW,
        // which would destroy it too.
        self->close();
        return 0;
    case WM_CTLCOLORSTATIC:
        // No brush from static_colour() means the control keeps its default colours, set by
        // DefWindowProcW below.
        if (HBRUSH brush = self->static_colour(reinterpret_cast<HWND>(l), reinterpret_cast<HDC>(w))) {
            return reinterpret_cast<LRESULT>(brush);
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, w, l);
}

}  // namespace mokemoke::win32
