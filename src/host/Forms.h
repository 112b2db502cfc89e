// Forms of the run time: a form is described as data (its controls and their places)
// plus its event handlers; the run time builds the real window from the description and
// shows it modally. The shell service is how a form opens a mailto: address.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/Color.h"

namespace ambrel::host {

enum class FormControlKind { PictureBox, CommandButton, Label, Line };

struct FormControl {
    std::string name;  // "cmdOK", "Line1(0)"...
    FormControlKind kind = FormControlKind::Label;
    // Twips within the client area. For a line: (left, top) is its start point and
    // (left + width, top + height) its end point.
    int32_t left = 0, top = 0, width = 0, height = 0;
    std::u16string caption;
    OleColor color = 0x80000012u;  // text colour, or line colour
    int32_t lineWidth = 1;         // lines only, in pixels
    bool insideSolid = false;      // lines only: line style 6
    bool isDefault = false;        // command buttons: Enter
    bool isCancel = false;         // command buttons: Esc
    int32_t tabIndex = -1;         // -1: not a tab stop
    std::vector<uint8_t> picture;  // picture boxes: a Windows BMP file image
};

struct FormLayout {
    std::u16string caption;
    int32_t clientWidth = 0, clientHeight = 0;  // twips
    bool fixedDialog = true;  // border style 3: no resize, no min/max, not in task bar
    std::vector<FormControl> controls;  // in creation order
    std::string initialFocus;           // name of the control that has the focus
};

class Shell {
public:
    virtual ~Shell() = default;
    // ShellExecuteA(owner, operation, file, parameters, directory, show); result ignored.
    virtual void ShellExecuteA(const std::string& operation, const std::string& file,
                               const std::string& parameters, const std::string& directory,
                               int32_t showCommand) = 0;
};

// What a form's handler can ask of the run time while the form is shown.
class FormContext {
public:
    virtual ~FormContext() = default;
    virtual void Unload() = 0;  // closes the form and ends the modal show
    virtual Shell& GetShell() = 0;
};

class Form {
public:
    virtual ~Form() = default;
    virtual const FormLayout& Layout() const = 0;
    // Click of a command button, by control name. Enter clicks the default button,
    // Esc the cancel button.
    virtual void Click(const std::string& controlName, FormContext& context) = 0;
};

}  // namespace ambrel::host
