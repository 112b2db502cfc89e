// Initialize, Terminate and the public members of the control.
#include "control/AmbrelBox.h"

#include <new>

#include "control/AccessibleLines.h"
#include "host/Arith.h"
#include "layout/CharWidths.h"
#include "layout/Picture.h"
#include "store/clsLines.h"

namespace ambrel {

AmbrelBox::AmbrelBox(host::Host& host)
    : host_(host),
      charWidths_(std::make_unique<layout::CharWidths>(host.GetCodePage(), aWidths,
                                                       host.Display())),
      picture_(std::make_unique<layout::PictureRecord>()) {
    nMaxMargin = 15;
    nNumLines = 20;
    colorFore = host::kSysButtonText;
    colorBack = host::kSysButtonFace;
    host_.Display().SetForeColor(colorFore);
    host_.Display().SetBackColor(colorBack);
    host_.Buffer().SetForeColor(colorFore);
    host_.Buffer().SetBackColor(colorBack);
    objLines = std::make_unique<clsLines>();
    MeasureChars();
    host_.SetEvents(this);
    host_.SetAccessibleList(this);
}

AmbrelBox::~AmbrelBox() {
    host_.SetAccessibleList(nullptr);  // cuts off what accessibility clients still hold
    host_.SetEvents(nullptr);
    // A drag in progress is not finished, but its region is not left behind either.
    if (hSelRgn) host_.GetGdi().DeleteObject(hSelRgn);
    objLines.reset();
}

void AmbrelBox::SetLockDisplay(host::Variant& bNew) {
    if (bSelecting) return;  // a drag owns the lock until it ends
    const bool lock = host::ToBool(bNew);
    if (lock || colPending.Count() == 0) {
        bLockDisplay = lock;
        return;
    }
    // The host's unlock shows what its lock held back, as the end of a drag does. The
    // lock stays set while the lines go in and is off afterwards, whatever fails.
    struct Unlock {
        bool& flag;
        ~Unlock() { flag = false; }
    } unlock{bLockDisplay};
    PushQueued();
}

void AmbrelBox::SetForeColor(host::OleColor& colorNew) try {
    colorFore = colorNew;
    host_.Display().SetForeColor(colorFore);
    host_.Buffer().SetForeColor(colorFore);
    DrawLines();
    host_.PropertyChanged(u"ForeColor");
} catch (const std::bad_alloc&) {
    host::RaiseOutOfMemory();
}

void AmbrelBox::SetBackColor(host::OleColor& colorNew) try {
    colorBack = colorNew;
    host_.Display().SetBackColor(colorBack);
    host_.Buffer().SetBackColor(colorBack);
    DrawLines();
    host_.PropertyChanged(u"BackColor");
} catch (const std::bad_alloc&) {
    host::RaiseOutOfMemory();
}

void AmbrelBox::SetNumLines(int32_t& nNew) try {
    if (nNew < 1) nNew = 1;
    nNumLines = nNew;
    PushLine(std::u16string(), false);
    host_.PropertyChanged(u"NumLines");
} catch (const std::bad_alloc&) {
    host::RaiseOutOfMemory();
}

void AmbrelBox::SetMaxMargin(int32_t& nNew) try {
    if (nNew < 1) nNew = 1;
    const int32_t nextGen = host::CheckedAdd(nCalcGen, 1);  // before anything changes
    nMaxMargin = nNew;
    nCalcGen = nextGen;
    DrawLines();
    host_.PropertyChanged(u"MaxMargin");
} catch (const std::bad_alloc&) {
    host::RaiseOutOfMemory();
}

void AmbrelBox::Clear() {
    objLines->Clear();
    // Reported also when the pass fails: the list has changed by then.
    ListChangeReport report(host_, 0);
    report.cleared = true;
    DrawLines();
}

// The puts and AddLine take memory for the history, the picture and the run time's
// notification: a refused block is out of memory, as everywhere in the core.
void AmbrelBox::AddLine(const std::u16string& sLine) try {
    if (bLockDisplay)
        colPending.Add(sLine);  // the queue takes the line whole or not at all
    else
        PushLine(sLine, true);
} catch (const std::bad_alloc&) {
    host::RaiseOutOfMemory();
}

}  // namespace ambrel
