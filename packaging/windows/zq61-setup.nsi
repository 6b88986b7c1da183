; zq61-setup.exe: installs ZQ61 PC-Link on 64-bit Windows for the person who
; runs it: the programs with the DLLs they need, the Start menu entries, the
; package and patch file types (opened by the window) and an uninstaller,
; listed in Add/Remove Programs, that takes all of it away again.
;
; scripts/windows-installer stages the files and runs makensis with:
;   CONFIG   the build's settings (zq61-setup-config.nsh: version, icon, licence)
;   FILES    the File lines of every staged file, UNFILES their Delete and RMDir lines
;   SIZE_KB  the staged files' size, OUTFILE the installer to write
;   WINDOW   defined when the window, zq61.exe, is among the files
; Silent: `zq61-setup.exe /S /D=C:\folder`, `uninstall.exe /S`.
;
; A 64-bit installer, as the programs are: Windows itself refuses it on a
; 32-bit PC.
Target amd64-unicode
SetCompressor /SOLID lzma
!include "${CONFIG}"
!include MUI2.nsh
!include LogicLib.nsh

!define PRODUCT "ZQ61 PC-Link"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\ZQ61 PC-Link"
!define START_MENU "$SMPROGRAMS\ZQ61 PC-Link"
!define SHCNE_ASSOCCHANGED 0x08000000
!ifdef WINDOW
  !define MAIN_PROGRAM "zq61.exe"
!else
  !define MAIN_PROGRAM "zq61-cli.exe"
!endif

Name "${PRODUCT}"
OutFile "${OUTFILE}"
; The person's own programs folder, with no administrator's consent: the
; window keeps its backups and defaults in its own folder, which must stay
; writable for the person (Program Files is not).
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
RequestExecutionLevel user
ShowInstDetails show
ShowUninstDetails show
BrandingText "${PRODUCT} ${VERSION}"

VIProductVersion "${VERSION_QUAD}"
VIAddVersionKey /LANG=1033 ProductName "${PRODUCT}"
VIAddVersionKey /LANG=1033 ProductVersion "${VERSION}"
VIAddVersionKey /LANG=1033 FileDescription "${PRODUCT} setup"
VIAddVersionKey /LANG=1033 FileVersion "${VERSION}"
VIAddVersionKey /LANG=1033 LegalCopyright "GNU General Public License, version 3"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE_FILE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The pages in the language of Windows, English or Korean.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Korean"

; A file type the window opens: the extension names its type, the type its
; description, icon and the command that opens it.
!macro AddFileType EXTENSION TYPE DESCRIPTION
  WriteRegStr HKCU "Software\Classes\${EXTENSION}" "" "${TYPE}"
  WriteRegStr HKCU "Software\Classes\${EXTENSION}\OpenWithProgids" "${TYPE}" ""
  WriteRegStr HKCU "Software\Classes\${TYPE}" "" "${DESCRIPTION}"
  WriteRegStr HKCU "Software\Classes\${TYPE}\DefaultIcon" "" '"$INSTDIR\zq61.exe",0'
  WriteRegStr HKCU "Software\Classes\${TYPE}\shell\open\command" "" '"$INSTDIR\zq61.exe" "%1"'
!macroend

; Takes the type away; the extension keeps what another program has made it
; since, and is removed only when nothing of it is left.
!macro RemoveFileType EXTENSION TYPE _DESCRIPTION
  DeleteRegKey HKCU "Software\Classes\${TYPE}"
  DeleteRegValue HKCU "Software\Classes\${EXTENSION}\OpenWithProgids" "${TYPE}"
  DeleteRegKey /ifempty HKCU "Software\Classes\${EXTENSION}\OpenWithProgids"
  ReadRegStr $0 HKCU "Software\Classes\${EXTENSION}" ""
  ${If} $0 == "${TYPE}"
    DeleteRegValue HKCU "Software\Classes\${EXTENSION}" ""
  ${EndIf}
  DeleteRegKey /ifempty HKCU "Software\Classes\${EXTENSION}"
!macroend

!macro FileTypes MACRO
  !insertmacro ${MACRO} ".fpk" "ZQ61.FreePackage" "ZQ61 free package file"
  !insertmacro ${MACRO} ".zpk" "ZQ61.CommercialPackage" "ZQ61 commercial package file"
  !insertmacro ${MACRO} ".zqt" "ZQ61.Patch" "ZQ61 patch file"
!macroend

Section "${PRODUCT}"
  SectionIn RO
  ; An earlier installation goes first, by its own uninstaller (run in place,
  ; waited for), so that a file it had and this one has not, or its folder
  ; when this one goes elsewhere, does not stay behind.
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} ${FileExists} "$0\uninstall.exe"
    DetailPrint "Removing the installation in $0"
    ExecWait '"$0\uninstall.exe" /S _?=$0'
    Delete "$0\uninstall.exe"
    RMDir "$0"
  ${EndIf}
  !include "${FILES}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "${START_MENU}"
  SetOutPath "$INSTDIR"
!ifdef WINDOW
  CreateShortcut "${START_MENU}\${PRODUCT}.lnk" "$INSTDIR\zq61.exe" "" \
    "$INSTDIR\zq61.exe" 0 SW_SHOWNORMAL "" "Copy files, games and music between the PC and a ZQ61 handheld console"
!endif
  ; A Command Prompt that finds zq61-cli and zq61-emu.
  CreateShortcut "${START_MENU}\${PRODUCT} Command Prompt.lnk" "$SYSDIR\cmd.exe" \
    '/k set "PATH=$INSTDIR;%PATH%"' "$INSTDIR\zq61-cli.exe" 0 SW_SHOWNORMAL "" \
    "The ZQ61 command line: zq61-cli --help"

!ifdef WINDOW
  !insertmacro FileTypes AddFileType
!endif

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${MAIN_PROGRAM},0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'
SectionEnd

; Removes what the installer put in place, and only that: a folder keeps the
; files a person added to it.
Section "Uninstall"
  !include "${UNFILES}"
  Delete "$INSTDIR\uninstall.exe"
  ; The folders the window makes in its own folder for the packages, patches
  ; and MP3 files it backs up: gone when empty, kept with what they hold.
  RMDir "$INSTDIR\zpk"
  RMDir "$INSTDIR\package"
  RMDir "$INSTDIR\zqt"
  RMDir "$INSTDIR\mp3"
  RMDir "$INSTDIR"

  Delete "${START_MENU}\${PRODUCT}.lnk"
  Delete "${START_MENU}\${PRODUCT} Command Prompt.lnk"
  RMDir "${START_MENU}"

  !insertmacro FileTypes RemoveFileType
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'
SectionEnd
