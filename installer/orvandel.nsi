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

Name "${APP} ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
; The system folder is the administrators'.
RequestExecutionLevel admin
InstallDir "$PROGRAMFILES64\${APP}"
ShowInstDetails show
ShowUninstDetails show

Page components
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Orvandel screen saver" SecMain
    SectionIn RO
    SetRegView 64
    ; A 64-bit installer sees the real System32, the folder the Screen Saver
    ; settings list.
    SetOutPath "$SYSDIR"
    File "/oname=orvandel.scr" "${SCR}"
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
    Delete "$SYSDIR\orvandel.scr"
    ; The current saver goes too, when it is this one.
    ReadRegStr $0 HKCU "Control Panel\Desktop" "SCRNSAVE.EXE"
    StrCmp $0 "$SYSDIR\orvandel.scr" 0 +2
        DeleteRegValue HKCU "Control Panel\Desktop" "SCRNSAVE.EXE"
    DeleteRegKey HKLM "${UNINSTALL_KEY}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    ; The user's settings (HKCU\Software\Orvandel) stay, as after any uninstall.
SectionEnd
