' A script host using the registered control by its ProgID: create it, set its members,
' add lines and a burst under LockDisplay, and read the members back.
'
'   regsvr32 Ambrel.ocx
'   cscript //nologo LogScript.vbs
'
' Run it with the script host of the module's bitness (the 64-bit cscript for the 64-bit
' module). It quits with 42 when every check held: Wine's script host ends with 0 also
' when a script stops on an error, so 0 cannot mean success there.
Option Explicit
Dim failures : failures = 0

Sub Check(ok, what)
    If Not ok Then
        failures = failures + 1
        WScript.Echo "FAILED: " & what
    End If
End Sub

Dim box : Set box = CreateObject("Ambrel.AmbrelBox")

' The defaults.
Check box.NumLines = 20, "NumLines starts at 20"
Check box.MaxMargin = 15, "MaxMargin starts at 15"
Check box.ForeColor = &H80000012, "ForeColor starts as the system's button text colour"
Check box.BackColor = &H8000000F, "BackColor starts as the system's button face colour"

' Members take plain values or variables; a value below 1 is stored as 1.
box.NumLines = 500
box.MaxMargin = 10
box.ForeColor = &H000080
Dim margin : margin = -5
box.MaxMargin = margin
Check box.MaxMargin = 1, "MaxMargin -5 is stored as 1"
box.MaxMargin = 10
Dim f : Set f = box.Font
f.Bold = True
f.Size = 12
Set box.Font = f

box.AddLine "service started"
box.AddLine "listening on port 8080"

' A burst: one drawing for many lines.
box.LockDisplay = True
Dim i
For i = 1 To 200
    box.AddLine "request " & i & " served"
Next
Check box.LockDisplay = True, "LockDisplay holds while the burst is queued"
box.LockDisplay = False

Check box.NumLines = 500, "NumLines reads back 500, got " & box.NumLines
Check box.MaxMargin = 10, "MaxMargin reads back 10, got " & box.MaxMargin
Check box.ForeColor = &H000080, "ForeColor reads back, got " & Hex(box.ForeColor)
Check box.Font.Bold And box.Font.Size = 12, "the font reads back bold at 12 points, got " & box.Font.Size
Check box.LockDisplay = False, "LockDisplay is cleared"

' A refused value raises an error the script can catch; the member keeps its value.
On Error Resume Next
box.NumLines = "many"
Dim number : number = Err.Number
Err.Clear
On Error GoTo 0
Check number = 13, "NumLines = ""many"" is a type mismatch, got " & number
Check box.NumLines = 500, "and NumLines keeps 500"

box.Clear

If failures = 0 Then
    WScript.Echo "every check held"
    WScript.Quit 42
End If
WScript.Echo failures & " check(s) failed"
WScript.Quit 1
