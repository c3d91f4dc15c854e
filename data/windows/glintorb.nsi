; The Windows installer: glintorb.exe, its README and LICENSE into the player's own
; programs folder, a Start Menu entry, and an uninstaller listed in Apps / Add or Remove
; Programs. Per user, so no administrator rights are asked for. Both run silently with /S.
; Neither touches an installation whose game is running: they ask for it to be closed, and
; silently they end with status 2 and change nothing.
; makensis is given VERSION, PROGRAM, README, LICENSE, ICON and OUTFILE with -D.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "FileFunc.nsh"

!define NAME "Glintorb"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Glintorb"

Name "${NAME}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$LOCALAPPDATA\Programs\${NAME}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails nevershow
ShowUninstDetails nevershow
; Installed files are dated by the installation, so the installer holds no build machine dates.
SetDateSave off

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${NAME}"
VIAddVersionKey "FileDescription" "${NAME} installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "Glintorb developers"
VIAddVersionKey "LegalCopyright" "Glintorb developers"

; Windows will not let a running program's file be written: while the installed game runs,
; the file cannot be opened for writing (renaming it would work, and so would not tell).
; The player is asked to close it; with Cancel, or silently, nothing is changed and the
; status is 2.
!macro WAIT_UNTIL_THE_GAME_IS_CLOSED PREFIX
Function ${PREFIX}WaitUntilTheGameIsClosed
  check:
  IfFileExists "$INSTDIR\glintorb.exe" 0 closed
  ClearErrors
  FileOpen $0 "$INSTDIR\glintorb.exe" a
  IfErrors running
  FileClose $0
  Goto closed
  running:
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
    "${NAME} is running. Close it, then choose Retry.$\n$\nCancel leaves ${NAME} as it is." \
    /SD IDCANCEL IDRETRY check
  SetErrorLevel 2
  Abort "${NAME} is running: nothing was changed."
  closed:
FunctionEnd
!macroend
!insertmacro WAIT_UNTIL_THE_GAME_IS_CLOSED ""
!insertmacro WAIT_UNTIL_THE_GAME_IS_CLOSED "un."

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Glintorb"
  SetShellVarContext current
  Call WaitUntilTheGameIsClosed
  SetOutPath "$INSTDIR"
  File "/oname=glintorb.exe" "${PROGRAM}"
  File "/oname=README.txt" "${README}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\glintorb.exe"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Glintorb developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\glintorb.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; The size Apps shows, in KiB: what the folder holds now.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Call un.WaitUntilTheGameIsClosed
  Delete "$SMPROGRAMS\${NAME}.lnk"
  Delete "$INSTDIR\glintorb.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
