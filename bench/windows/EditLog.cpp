// The peers a user would pick instead of the control: a multi-line, word-wrapping,
// read-only EDIT or RichEdit (msftedit) used as a log. A line goes in at the end with
// EM_SETSEL + EM_REPLACESEL; once the history holds `limit` lines the first one is
// selected and replaced by nothing; the caret goes back to the end and is scrolled into
// view; the window is updated before the next line.
//
// The program keeps the lengths of the lines it holds, as a log writer would, so
// trimming needs no query of the control.
#include <richedit.h>

#include <deque>
#include <numeric>

#include "LogViews.h"

namespace ambrel::bench {
namespace {

class EditLog final : public LogView {
public:
    EditLog(const ViewSpec& view, int limit, bool rich) : LogView(view, limit), rich_(rich) {
        if (rich) LoadLibraryW(L"msftedit.dll");
        edit_ = CreateWindowExW(0, rich ? MSFTEDIT_CLASS : L"EDIT", L"",
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE |
                                    ES_AUTOVSCROLL | ES_READONLY,
                                0, 0, view.widthPx, view.heightPx, frame_, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(BenchFont()), FALSE);
        // Lift the default text limits (30,000 characters for EDIT, 32,767 for RichEdit).
        if (rich)
            SendMessageW(edit_, EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
        else
            SendMessageW(edit_, EM_SETLIMITTEXT, 0, 0);
        // How many positions a line break takes: EDIT keeps CR LF, RichEdit one CR.
        SendMessageW(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"a\r\nb"));
        breakLength_ = static_cast<int>(TextLength()) - 2;
        SendMessageW(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    }

    std::wstring Name() const override { return rich_ ? L"RichEdit" : L"EDIT"; }

    void Prefill(const std::vector<std::u16string>& lines) override {
        std::u16string text;
        lengths_.clear();
        for (const auto& line : lines) {
            if (!text.empty() || !lengths_.empty()) text += u"\r\n";
            text += line;
            lengths_.push_back(static_cast<int>(line.size()));
        }
        SendMessageW(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        length_ = Expected();
        CaretToEnd();
        UpdateWindow(edit_);
    }

    void Add(const std::u16string& line) override {
        std::u16string text = lengths_.empty() ? line : u"\r\n" + line;
        SendMessageW(edit_, EM_SETSEL, length_, length_);
        SendMessageW(edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
        length_ += static_cast<LONG>(line.size()) + (lengths_.empty() ? 0 : breakLength_);
        lengths_.push_back(static_cast<int>(line.size()));
        if (static_cast<int>(lengths_.size()) > limit_) {
            const LONG first = lengths_.front() + breakLength_;
            SendMessageW(edit_, EM_SETSEL, 0, first);
            SendMessageW(edit_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
            length_ -= first;
            lengths_.pop_front();
        }
        CaretToEnd();
        UpdateWindow(edit_);
    }

    void Resize(int widthPx, int heightPx) override {
        ResizeFrame(widthPx, heightPx);
        MoveWindow(edit_, 0, 0, widthPx, heightPx, TRUE);
        UpdateWindow(edit_);
    }

    std::wstring Check() override {
        if (static_cast<int>(lengths_.size()) != limit_) return L"holds a different number of lines";
        if (TextLength() != Expected()) return L"holds a different amount of text";
        return {};
    }

private:
    LONG TextLength() {
        if (!rich_) return GetWindowTextLengthW(edit_);
        GETTEXTLENGTHEX request{GTL_NUMCHARS | GTL_PRECISE, 1200};
        return static_cast<LONG>(SendMessageW(edit_, EM_GETTEXTLENGTHEX,
                                              reinterpret_cast<WPARAM>(&request), 0));
    }
    LONG Expected() const {
        const LONG chars = std::accumulate(lengths_.begin(), lengths_.end(), 0L);
        const LONG breaks = lengths_.empty() ? 0 : static_cast<LONG>(lengths_.size() - 1);
        return chars + breaks * breakLength_;
    }
    void CaretToEnd() {
        SendMessageW(edit_, EM_SETSEL, length_, length_);
        SendMessageW(edit_, EM_SCROLLCARET, 0, 0);
    }

    bool rich_;
    HWND edit_ = nullptr;
    int breakLength_ = 2;
    LONG length_ = 0;          // characters held, as the control counts positions
    std::deque<int> lengths_;  // length of each line held, oldest first
};

}  // namespace

std::unique_ptr<LogView> MakeEditLog(const ViewSpec& view, int limit) {
    return std::make_unique<EditLog>(view, limit, false);
}
std::unique_ptr<LogView> MakeRichEditLog(const ViewSpec& view, int limit) {
    return std::make_unique<EditLog>(view, limit, true);
}

}  // namespace ambrel::bench
