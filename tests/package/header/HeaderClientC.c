/* The header used from C: the lpVtbl form and the call macros, with the same ids as the
 * C++ file (defined once in the program, whatever number of files include the header). */
#include "Ambrel.h"

#include <stdio.h>
#include <wchar.h>

int AmbrelCClient(IUnknown* control) {
    int failures = 0;
    _AmbrelBox* box = NULL;
    long lines = 0, set = 9;
    BSTR text;
    if (control->lpVtbl->QueryInterface(control, &IID__AmbrelBox, (void**)&box) != S_OK || !box) {
        printf("FAILED: C: QueryInterface(IID__AmbrelBox)\n");
        return 1;
    }
    if (_AmbrelBox_put_NumLines(box, &set) != S_OK || _AmbrelBox_get_NumLines(box, &lines) != S_OK ||
        lines != 9) {
        printf("FAILED: C: NumLines through the macros (%ld)\n", lines);
        ++failures;
    }
    text = SysAllocString(L"a line from C");
    if (_AmbrelBox_AddLine(box, &text) != S_OK || wcscmp(text, L"a line from C") != 0) {
        printf("FAILED: C: AddLine\n");
        ++failures;
    }
    SysFreeString(text);
    if (_AmbrelBox_Clear(box) != S_OK || _AmbrelBox_Refresh(box) != S_OK) {
        printf("FAILED: C: Clear and Refresh\n");
        ++failures;
    }
    if (DISPID_AMBRELBOX_StringSelected != 1) {
        printf("FAILED: C: the event's dispatch id\n");
        ++failures;
    }
    _AmbrelBox_Release(box);
    return failures;
}
