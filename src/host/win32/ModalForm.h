// Shows a host::Form as a real modal dialog: a window built from the form's layout
// (fixed dialog border, client size and every control at its place in twips, push
// buttons with the default and cancel roles, labels in their colours, the picture box,
// the lines drawn on the form), tab order by tab index, the focus on the form's initial
// control. While it is shown the thread's other top-level windows are disabled; it has
// a hidden owner of its own, so it gets no task-bar button.
#pragma once
#include <windows.h>

#include <functional>

#include "host/Errors.h"
#include "host/Forms.h"
#include "host/win32/TwipScale.h"

namespace ambrel::win32 {

// The control id of the window made for layout.controls[index] (lines have none).
constexpr int FormControlId(size_t index) { return 1000 + static_cast<int>(index); }

struct ModalFormOptions {
    HINSTANCE module = nullptr;
    TwipScale scale;
    host::Shell* shell = nullptr;  // what the form's handlers reach through GetShell
    std::function<void(const host::RuntimeError&)> reportError;  // a handler failed
    std::function<void(HWND)> onShown;  // runs once the dialog is shown and focused
};

// Returns when the form has been unloaded (a handler called Unload, or the user closed
// the window). Nothing of the dialog outlives the call.
void ShowModalForm(host::Form& form, const ModalFormOptions& options);
// The dialog's window classes (registered by the first show) go with the module.
void UnregisterFormClasses(HINSTANCE module) noexcept;

// ShellExecuteA itself.
class SystemShell final : public host::Shell {
public:
    void ShellExecuteA(const std::string& operation, const std::string& file,
                       const std::string& parameters, const std::string& directory,
                       int32_t showCommand) override;
};

}  // namespace ambrel::win32
