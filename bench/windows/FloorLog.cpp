// The floor: the least work any design that shows every line can do. Per line, each
// visible row is drawn once into a client-sized bitmap (ExtTextOutW with an opaque
// background, so no separate clear) and the bitmap goes to the window in one BitBlt.
// Rows are cut at a fixed number of characters (the font's average width into the width
// left of a scroll bar): no measuring, no word breaking, no scroll bar.
//
// The scroll floor: the least work any design that moves its picture can do. Per line,
// the bitmap's pixels move up by the new line's rows (one overlapping BitBlt within the
// bitmap), only those rows are drawn, and the bitmap goes to the window in one BitBlt.
// Its "window" variant moves the window's pixels as well (ScrollDC) and copies only the
// new rows, which is what a control could do instead of copying its whole buffer.
#include <algorithm>
#include <deque>

#include "LogViews.h"

namespace ambrel::bench {
namespace {

enum class Kind { Full, Scroll, ScrollWindow };

class FloorLog final : public LogView {
public:
    FloorLog(const ViewSpec& view, int limit, Kind kind) : LogView(view, limit), kind_(kind) {
        // The picture goes where the control's goes: a child window of its own with its
        // own DC, covering the frame.
        view_window_ = CreateWindowExW(0, OwnDcChildClass(), L"", WS_CHILD | WS_VISIBLE, 0, 0,
                                       view.widthPx, view.heightPx, frame_, nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
        window_ = GetDC(view_window_);
        memory_ = CreateCompatibleDC(window_);
        oldFont_ = SelectObject(memory_, BenchFont());
        SetBkColor(memory_, GetSysColor(COLOR_BTNFACE));
        SetTextColor(memory_, GetSysColor(COLOR_BTNTEXT));
        Layout(view.widthPx, view.heightPx);
    }
    ~FloorLog() override {
        SelectObject(memory_, oldFont_);
        SelectObject(memory_, oldBitmap_);
        if (bitmap_) DeleteObject(bitmap_);
        DeleteDC(memory_);
        ReleaseDC(view_window_, window_);
    }

    std::wstring Name() const override {
        switch (kind_) {
            case Kind::Full: return L"floor";
            case Kind::Scroll: return L"scroll floor";
            case Kind::ScrollWindow: return L"scroll floor window";
        }
        return L"";
    }

    void Prefill(const std::vector<std::u16string>& lines) override {
        for (const auto& line : lines) Take(line);
        Draw();
    }

    void Add(const std::u16string& line) override {
        Take(line);
        if (kind_ == Kind::Full) Draw();
        else DrawNewest();
    }

    void Resize(int widthPx, int heightPx) override {
        ResizeFrame(widthPx, heightPx);
        MoveWindow(view_window_, 0, 0, widthPx, heightPx, FALSE);
        Layout(widthPx, heightPx);
        Draw();
    }

private:
    // A client-sized bitmap and the row geometry for a view of width x height pixels.
    void Layout(int width, int height) {
        width_ = width;
        height_ = height;
        HBITMAP bitmap = CreateCompatibleBitmap(window_, width, height);
        HGDIOBJ previous = SelectObject(memory_, bitmap);
        if (bitmap_) DeleteObject(bitmap_);
        else oldBitmap_ = previous;
        bitmap_ = bitmap;
        TEXTMETRICW tm{};
        GetTextMetricsW(memory_, &tm);
        rowHeight_ = tm.tmHeight;
        const int textWidth = width - GetSystemMetrics(SM_CXVSCROLL);
        charsPerRow_ = std::max<size_t>(1, static_cast<size_t>(textWidth / std::max<LONG>(1, tm.tmAveCharWidth)));
        visibleRows_ = static_cast<size_t>((height + rowHeight_ - 1) / rowHeight_);
        // A line takes at least one row, and the history holds at most `limit` lines.
        keptLines_ = std::min(visibleRows_, static_cast<size_t>(std::max(1, limit_)));
    }

    // Keeps the newest lines that can be visible.
    void Take(const std::u16string& line) {
        lines_.push_back(line);
        if (lines_.size() > keptLines_) lines_.pop_front();
    }

    void Draw() {
        int bottom = height_;
        for (auto line = lines_.rbegin(); line != lines_.rend() && bottom > 0; ++line) {
            const size_t rows = std::max<size_t>(1, (line->size() + charsPerRow_ - 1) / charsPerRow_);
            for (size_t r = rows; r-- > 0 && bottom > 0; bottom -= rowHeight_) {
                const size_t from = r * charsPerRow_;
                const size_t count = std::min(charsPerRow_, line->size() - std::min(from, line->size()));
                const RECT rc{0, bottom - rowHeight_, width_, bottom};
                ExtTextOutW(memory_, 0, rc.top, ETO_OPAQUE, &rc,
                            reinterpret_cast<const wchar_t*>(line->data()) + from,
                            static_cast<UINT>(count), nullptr);
            }
        }
        if (bottom > 0) {  // fewer rows than the view holds (only before it fills)
            const RECT rc{0, 0, width_, bottom};
            ExtTextOutW(memory_, 0, 0, ETO_OPAQUE, &rc, L"", 0, nullptr);
        }
        BitBlt(window_, 0, 0, width_, height_, memory_, 0, 0, SRCCOPY);
    }

    // Moves the picture up by the newest line's rows and draws only those.
    void DrawNewest() {
        const std::u16string& line = lines_.back();
        const size_t rows = std::max<size_t>(1, (line.size() + charsPerRow_ - 1) / charsPerRow_);
        const int shift = std::min(height_, static_cast<int>(rows) * rowHeight_);
        BitBlt(memory_, 0, 0, width_, height_ - shift, memory_, 0, shift, SRCCOPY);
        int bottom = height_;
        for (size_t r = rows; r-- > 0 && bottom > height_ - shift; bottom -= rowHeight_) {
            const size_t from = r * charsPerRow_;
            const size_t count = std::min(charsPerRow_, line.size() - std::min(from, line.size()));
            const RECT rc{0, bottom - rowHeight_, width_, bottom};
            ExtTextOutW(memory_, 0, rc.top, ETO_OPAQUE, &rc,
                        reinterpret_cast<const wchar_t*>(line.data()) + from,
                        static_cast<UINT>(count), nullptr);
        }
        if (kind_ == Kind::ScrollWindow) {
            ScrollDC(window_, 0, -shift, nullptr, nullptr, nullptr, nullptr);
            BitBlt(window_, 0, height_ - shift, width_, shift, memory_, 0, height_ - shift, SRCCOPY);
        } else {
            BitBlt(window_, 0, 0, width_, height_, memory_, 0, 0, SRCCOPY);
        }
    }

    const Kind kind_;
    HWND view_window_ = nullptr;  // destroyed with the frame
    HDC window_ = nullptr;
    HDC memory_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    HGDIOBJ oldFont_ = nullptr;
    int width_ = 0, height_ = 0;
    int rowHeight_ = 1;
    size_t charsPerRow_ = 1;
    size_t visibleRows_ = 1;
    size_t keptLines_ = 1;
    std::deque<std::u16string> lines_;  // oldest first, at most keptLines_
};

}  // namespace

std::unique_ptr<LogView> MakeFloor(const ViewSpec& view, int limit) {
    return std::make_unique<FloorLog>(view, limit, Kind::Full);
}

std::unique_ptr<LogView> MakeScrollFloor(const ViewSpec& view, int limit, bool window) {
    return std::make_unique<FloorLog>(view, limit, window ? Kind::ScrollWindow : Kind::Scroll);
}

}  // namespace ambrel::bench
