// frmAbout: the small fixed About dialog, as a description the run time builds a real
// window from, plus its two button handlers. A new instance is created for every
// opening and released when the modal show returns.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/Forms.h"

namespace ambrel {

class frmAbout final : public host::Form {
public:
    frmAbout();

    const host::FormLayout& Layout() const override { return layout_; }
    // cmdOK (also Enter and Esc) unloads the form; cmdSysInfo asks the shell to open a
    // mail message to the maker and leaves the dialog open.
    void Click(const std::string& controlName, host::FormContext& context) override;

    // The picture of picIcon: a 23 x 17 Windows bitmap at 24 bits per pixel, a
    // miniature of the control in white, two greys and black.
    static std::vector<uint8_t> PictureBmp();

private:
    host::FormLayout layout_;
};

}  // namespace ambrel
