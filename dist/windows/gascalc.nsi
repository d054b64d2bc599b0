; The Windows installer of the program and the batch, made by
; `bash scripts/windows.sh installer` with makensis, which defines:
;   VERSION   the program's version (1.0.0)
;   APPDIR    the staged program folder, every file of which is installed
;   FILES     an include file of the File commands for APPDIR, folder by folder
;   UNFILES   an include file of the Delete and RMDir commands undoing them
;   LICENCE   the licence agreement, UTF-8 with a byte order mark
;   OUTFILE   the installer to write
; For one user or for all, as the user chooses on a page of its own, or
; /CurrentUser or /AllUsers on the command line (with /S, silently).
; A 64-bit installer, as the programs are: it reads and writes the 64-bit
; Program Files and registry without redirection.
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user

!define PRODUCT "Гидравлический расчет газопроводов"
!define KEY "Software\gascalc"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\gascalc"
!define FILE_TYPE "gascalc.calculation"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "gascalc"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallMode"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallDir"
!include "MultiUser.nsh"
!include "MUI2.nsh"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "gascalc ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1049 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка программы «${PRODUCT}»"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "gascalc"

!define MUI_ICON "${APPDIR}\gascalc.ico"
!define MUI_UNICON "${APPDIR}\gascalc.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\gascalc.exe"

!insertmacro MUI_PAGE_LICENSE "${LICENCE}"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

Function .onInit
  !insertmacro MULTIUSER_INIT
FunctionEnd

Function un.onInit
  !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Программа"
  SetShellVarContext current
  StrCmp $MultiUser.InstallMode "AllUsers" 0 +2
    SetShellVarContext all
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\gascalc.exe"

  ; Calculation files open in the program, with its icon. SHCTX is the
  ; machine's classes for all users, the user's own otherwise.
  WriteRegStr SHCTX "Software\Classes\.dtxt" "" "${FILE_TYPE}"
  WriteRegStr SHCTX "Software\Classes\${FILE_TYPE}" "" "Расчет газопровода"
  WriteRegStr SHCTX "Software\Classes\${FILE_TYPE}\DefaultIcon" "" "$INSTDIR\gascalc.exe,0"
  WriteRegStr SHCTX "Software\Classes\${FILE_TYPE}\shell\open\command" "" \
    '"$INSTDIR\gascalc.exe" "%1"'
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'

  WriteRegStr SHCTX "${KEY}" "InstallDir" "$INSTDIR"
  WriteRegStr SHCTX "${KEY}" "InstallMode" "$MultiUser.InstallMode"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\gascalc.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" \
    '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" \
    '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Only what was installed is removed, file by file: the folder goes only when
; nothing else is left in it, so that a folder the user chose keeps what
; else it holds.
Section "Uninstall"
  SetShellVarContext current
  StrCmp $MultiUser.InstallMode "AllUsers" 0 +2
    SetShellVarContext all
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  !include "${UNFILES}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  ; The file type only while it is still this program's.
  ReadRegStr $0 SHCTX "Software\Classes\.dtxt" ""
  StrCmp $0 "${FILE_TYPE}" 0 +2
    DeleteRegKey SHCTX "Software\Classes\.dtxt"
  DeleteRegKey SHCTX "Software\Classes\${FILE_TYPE}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  DeleteRegKey SHCTX "${KEY}"
SectionEnd
