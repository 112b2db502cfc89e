// Members whose real definitions live with the font/persistence code.
// Until those land, these keep the build linking and fail loudly if reached. Whoever
// lands a real definition deletes its stub here in the same commit.
#include "control/AmbrelBox.h"

namespace ambrel {

namespace {
[[noreturn]] void NotYet() { host::RaiseInvalidProcedureCall(); }
}  // namespace

// Font and persistence.
host::FontRef AmbrelBox::Font() { NotYet(); }
void AmbrelBox::SetFont(host::FontRef&) { NotYet(); }
host::FontRef AmbrelBox::CopyFont(host::StdFont&, host::StdFont&) { NotYet(); }
host::FontRef& AmbrelBox::EnsureFontText() { NotYet(); }
void AmbrelBox::ReadProperties(host::PropertyBag&) { NotYet(); }
void AmbrelBox::WriteProperties(host::PropertyBag&) { NotYet(); }

}  // namespace ambrel
