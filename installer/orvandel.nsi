; The Orvandel screen saver's installer: orvandel.scr into the system folder
; where the Screen Saver settings look, an uninstaller listed in Apps and
; Features (Add or Remove Programs), and, as a choice, Orvandel as the current
; screen saver. Built on Linux by scripts/build-windows:
;   makensis -DSCR=path\orvandel.scr -DICON=path\orvandel.ico -DOUTFILE=path\orvandel-setup.exe orvandel.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!define APP "Orvandel"
!define VERSION "1.0"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Orvandel"
; Every running copy of the saver (the show, a preview in the Screen Saver
; settings, the options dialog) has a message-only window of this class
; (src/shells/win32/end_request.h); closed, the copy ends.
!define END_REQUEST_CLASS "OrvandelEndRequest"
; "Done, but a restart is needed", as Windows installers report it.
!define STATUS_RESTART_NEEDED 3010

!include LogicLib.nsh
!include WinMessages.nsh

Name "${APP} ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
; The system folder is the administrators'.
RequestExecutionLevel admin
InstallDir "$PROGRAMFILES64\${APP}"
ShowInstDetails show
ShowUninstDetails show

; Ends every running copy of the saver and waits for its process, so that
; orvandel.scr is no longer in use. A copy that does not end within 5 s is
; passed over; the file then changes at the next restart.
!macro EndRunningCopies
    StrCpy $R1 0
    ${Do}
        FindWindow $R0 "${END_REQUEST_CLASS}" "" -3 $R1  ; -3: HWND_MESSAGE
        ${IfThen} $R0 = 0 ${|} ${Break} ${|}
        DetailPrint "Ending the running Orvandel screen saver"
        System::Call 'user32::GetWindowThreadProcessId(p R0, *i 0 R2)'
        System::Call 'kernel32::OpenProcess(i 0x00100000, i 0, i R2) p .R3'  ; SYNCHRONIZE
        SendMessage $R0 ${WM_CLOSE} 0 0 /TIMEOUT=2000
        System::Call 'kernel32::WaitForSingleObject(p R3, i 5000) i .R4'
        System::Call 'kernel32::CloseHandle(p R3)'
        ${IfThen} $R4 <> 0 ${|} StrCpy $R1 $R0 ${|}  ; still running: search on after it
    ${Loop}
!macroend

; Deletes a file, trying again for a second while a copy that has just ended
; lets go of it; leaves "1" in $R6 when it is still in use, else "0".
!macro DeleteWhenFree FILE
    StrCpy $R5 0
    ${Do}
        ClearErrors
        Delete "${FILE}"
        ${If} ${Errors}
            StrCpy $R6 1
        ${Else}
            StrCpy $R6 0
        ${EndIf}
        ${If} $R6 = 0
        ${OrIf} $R5 >= 10
            ${Break}
        ${EndIf}
        Sleep 100
        IntOp $R5 $R5 + 1
    ${Loop}
!macroend

Page components
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Orvandel screen saver" SecMain
    SectionIn RO
    SetRegView 64
    !insertmacro EndRunningCopies
    ; A 64-bit installer sees the real System32, the folder the Screen Saver
    ; settings list.
    SetOutPath "$SYSDIR"
    ; Written beside the old file, then put in its place; when the old one is
    ; still in use (a program not ours holds it), that happens at the next
    ; restart, and the installer says so and ends with 3010, never with 0.
    ClearErrors
    File "/oname=orvandel.scr.new" "${SCR}"
    ${If} ${Errors}
        Abort "orvandel.scr cannot be written to $SYSDIR."
    ${EndIf}
    !insertmacro DeleteWhenFree "$SYSDIR\orvandel.scr"
    ClearErrors
    Rename /REBOOTOK "$SYSDIR\orvandel.scr.new" "$SYSDIR\orvandel.scr"
    ${If} ${Errors}
        Delete "$SYSDIR\orvandel.scr.new"
        Abort "$SYSDIR\orvandel.scr is in use and cannot be replaced."
    ${EndIf}
    ${If} ${RebootFlag}
        DetailPrint "orvandel.scr is in use: the new one takes its place when Windows restarts."
        MessageBox MB_OK|MB_ICONINFORMATION "$SYSDIR\orvandel.scr is in use. The new version takes its place when Windows restarts." /SD IDOK
        SetErrorLevel ${STATUS_RESTART_NEEDED}
    ${EndIf}
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${APP} screen saver"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${APP}"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$SYSDIR\orvandel.scr"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" 600
SectionEnd

Section "Use Orvandel as the screen saver" SecCurrent
    ; The current user's choice, as the Screen Saver settings store it.
    WriteRegStr HKCU "Control Panel\Desktop" "SCRNSAVE.EXE" "$SYSDIR\orvandel.scr"
    WriteRegStr HKCU "Control Panel\Desktop" "ScreenSaveActive" "1"
SectionEnd

Section "Uninstall"
    SetRegView 64
    !insertmacro EndRunningCopies
    ; An install that waits for a restart leaves the new file beside the old.
    Delete /REBOOTOK "$SYSDIR\orvandel.scr.new"
    !insertmacro DeleteWhenFree "$SYSDIR\orvandel.scr"
    ${If} $R6 = 1
        ; Still in use by a program not ours: it goes at the next restart.
        ClearErrors
        Delete /REBOOTOK "$SYSDIR\orvandel.scr"
        ${If} ${Errors}
            Abort "$SYSDIR\orvandel.scr is in use and cannot be removed."
        ${EndIf}
        DetailPrint "orvandel.scr is in use: it is removed when Windows restarts."
        MessageBox MB_OK|MB_ICONINFORMATION "$SYSDIR\orvandel.scr is in use. It is removed when Windows restarts." /SD IDOK
        SetErrorLevel ${STATUS_RESTART_NEEDED}
    ${EndIf}
    ; The current saver goes too, when it is this one.
    ReadRegStr $0 HKCU "Control Panel\Desktop" "SCRNSAVE.EXE"
    StrCmp $0 "$SYSDIR\orvandel.scr" 0 +2
        DeleteRegValue HKCU "Control Panel\Desktop" "SCRNSAVE.EXE"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    ; The user's settings (HKCU\Software\Orvandel) stay, as after any uninstall.
SectionEnd
