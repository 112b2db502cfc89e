' AddLine from a script host: the registered control created by ProgID and never sited
' (no container, no window shown), timed with VBScript's Timer; a Scripting.Dictionary
' add is the host's own floor (string keys: Wine's dictionary takes no by-reference
' number as a key). Run by ./ambrel bench with the cscript of each bitness.
' Prints the figures in the bench's table form (tab-separated: a "T" line, then "R"
' lines), so the two bitnesses' figures are shown side by side.
' Exit code 42 when every figure was taken (a script that stops on an error ends with 0).
Option Explicit

' Timer is a Single of seconds since midnight: about 8 ms resolution late in the day, so
' every loop runs long enough (at least 0.5 s) for that to be small beside it.
Const kMinSeconds = 0.5
Const kTab = "	"
Dim base : base = String(72, "x")

' Milliseconds per call over `count` calls of one kind; `what`: 0 AddLine, 1 a
' dictionary add. Lines differ in their first 8 characters.
Function MsPerCall(target, what, count)
    Dim i, start, line
    start = Timer
    For i = 1 To count
        line = Right("0000000" & i, 8) & base
        If what = 0 Then target.AddLine line Else target.Add CStr(i), line
    Next
    Dim spent : spent = Timer - start
    If spent < 0 Then spent = spent + 86400  ' past midnight
    MsPerCall = spent * 1000 / count
End Function

' Enough calls for kMinSeconds, found by doubling from `count`.
Function Timed(target, what, count)
    Dim ms
    Do
        If what = 1 Then target.RemoveAll
        ms = MsPerCall(target, what, count)
        If ms * count >= kMinSeconds * 1000 Then Exit Do
        count = count * 2
    Loop
    Timed = ms
End Function

Dim box : Set box = CreateObject("Ambrel.AmbrelBox")
box.NumLines = 1000
Dim unlocked : unlocked = Timed(box, 0, 200)
box.LockDisplay = True
Dim locked : locked = Timed(box, 0, 2000)
box.LockDisplay = False
Dim dict : Set dict = CreateObject("Scripting.Dictionary")
Dim floor : floor = Timed(dict, 1, 20000)

Function Row(name, ms)
    Row = "R" & kTab & name & kTab & FormatNumber(ms, 4, True, False, False) & kTab & _
          FormatNumber(ms / floor, 1, True, False, False)
End Function

WScript.Echo "T" & kTab & "cscript, the control unsited, 1,000 lines of history" & kTab & _
             "call" & kTab & "ms/call" & kTab & "x dictionary"
WScript.Echo Row("AddLine", unlocked)
WScript.Echo Row("AddLine under LockDisplay", locked)
WScript.Echo Row("Scripting.Dictionary Add", floor)
WScript.Quit 42
