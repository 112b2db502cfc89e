' A late-binding client nobody here wrote: Wine's cscript with VBScript creates the
' registered control by ProgID and uses it the way scripts do (plain property puts,
' variables passed as by-reference variants). Exit code 42 when every check holds (a
' script that stops on an error ends with 0).
Option Explicit
Dim failures : failures = 0

Sub Check(ok, what)
    If Not ok Then
        failures = failures + 1
        WScript.Echo "FAILED: " & what
    End If
End Sub

Dim box : Set box = CreateObject("Ambrel.AmbrelBox")
Check box.NumLines = 20, "NumLines starts at 20, got " & box.NumLines
Check box.MaxMargin = 15, "MaxMargin starts at 15, got " & box.MaxMargin
Check box.ForeColor = &H80000012, "ForeColor starts at button text, got " & Hex(box.ForeColor)
Check box.BackColor = &H8000000F, "BackColor starts at button face, got " & Hex(box.BackColor)
Check box.LockDisplay = False, "LockDisplay starts False"

box.NumLines = 5
Check box.NumLines = 5, "NumLines takes 5"
Dim n : n = 0
box.NumLines = n
Check box.NumLines = 1, "NumLines 0 is stored as 1, got " & box.NumLines
box.MaxMargin = -3
Check box.MaxMargin = 1, "MaxMargin -3 is stored as 1, got " & box.MaxMargin
box.MaxMargin = "40"
Check box.MaxMargin = 40, "a numeric string converts, got " & box.MaxMargin
box.ForeColor = &HFF8040
Check box.ForeColor = &HFF8040, "ForeColor takes a colour, got " & Hex(box.ForeColor)
box.BackColor = &H80000005
Check box.BackColor = &H80000005, "BackColor takes a system colour, got " & Hex(box.BackColor)

' LockDisplay has only the by-reference put in the library; scripts assign it plainly.
box.LockDisplay = True
Check box.LockDisplay = True, "LockDisplay takes True"
On Error Resume Next
box.LockDisplay = "abc"
Dim number : number = Err.Number
Dim source : source = Err.Source
Err.Clear
On Error GoTo 0
Check number = 13, "LockDisplay = ""abc"" is a type mismatch, got " & number
Check source = "Ambrel", "the error comes from Ambrel, got " & source
Check box.LockDisplay = True, "a refused value leaves LockDisplay unchanged"
box.LockDisplay = 0
Check box.LockDisplay = False, "zero is False"

' Font is an object property: read it, change it, assign it back with Set.
Dim f : Set f = box.Font
Check TypeName(f) <> "Nothing", "Font gives a font object"
f.Bold = True
f.Size = 12
Set box.Font = f
Check box.Font.Bold = True, "the assigned font is bold"
Check box.Font.Size = 12, "the assigned font has size 12, got " & box.Font.Size

Dim s : s = "a line from a variable"
box.AddLine s
box.AddLine "a literal line"
box.AddLine 42
Check s = "a line from a variable", "AddLine leaves its argument alone"
box.Refresh
box.Clear

On Error Resume Next
box.NumLines = "many"
number = Err.Number
Err.Clear
On Error GoTo 0
Check number = 13, "NumLines = ""many"" is a type mismatch, got " & number
Check box.NumLines = 1, "and NumLines is unchanged"

' A history longer than 32,767 lines takes every line: none fails.
box.LockDisplay = False
box.NumLines = 40000
Dim i, failedAt : failedAt = 0
On Error Resume Next
For i = 1 To 32800
    box.AddLine "line " & i
    If Err.Number <> 0 Then
        failedAt = i
        number = Err.Number
        Exit For
    End If
Next
Err.Clear
On Error GoTo 0
Check failedAt = 0, "AddLine " & failedAt & " of a 40,000-line history failed with " & number
box.NumLines = 10
Check box.NumLines = 10, "and the history trims back to 10"

Set box = Nothing
If failures > 0 Then WScript.Quit 1
WScript.Quit 42
