; The Windows installer of moltravesco, made by tools/windows-installer with
; NSIS: the three programs and the README under Program Files, a Start-menu
; entry for the window program, moltravesco among the programs Explorer
; offers under "Open with" for .wav files (never the default one), and an
; uninstaller listed under the system's installed programs.
;   makensis -DVERSION=0.1 -DSTAGE=dir -DOUTFILE=setup.exe moltravesco.nsi
; A 64-bit installer: the programs are 64-bit, and Wine without its 32-bit
; half runs only these.
Target amd64-unicode
!include x64.nsh

Name "moltravesco ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\moltravesco"
RequestExecutionLevel admin
SetCompressor /SOLID lzma
Icon "${STAGE}\moltravesco.ico"
UninstallIcon "${STAGE}\moltravesco.ico"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\moltravesco"
!define PROGID "moltravesco.wav"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "moltravesco"
  SetOutPath "$INSTDIR"
  File "${STAGE}\moltravesco.exe"
  File "${STAGE}\moltravesco-scan.exe"
  File "${STAGE}\moltravesco-demo.exe"
  File "${STAGE}\README.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\moltravesco.lnk" "$INSTDIR\moltravesco.exe" "" \
    "$INSTDIR\moltravesco.exe" 0 SW_SHOWNORMAL "" "Receiver recording viewer"

  ; "Open with" for .wav: a ProgID of our own, listed among the .wav
  ; type's OpenWithProgids; the type's default program stays as it was.
  WriteRegStr HKLM "Software\Classes\${PROGID}" "" "Receiver recording"
  WriteRegStr HKLM "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\moltravesco.exe,0"
  WriteRegStr HKLM "Software\Classes\${PROGID}\shell\open\command" "" \
    '"$INSTDIR\moltravesco.exe" "%1"'
  WriteRegStr HKLM "Software\Classes\.wav\OpenWithProgids" "${PROGID}" ""
  WriteRegStr HKLM "Software\Classes\Applications\moltravesco.exe\shell\open\command" "" \
    '"$INSTDIR\moltravesco.exe" "%1"'
  WriteRegStr HKLM "Software\Classes\Applications\moltravesco.exe\SupportedTypes" ".wav" ""
  WriteRegStr HKLM "Software\Classes\Applications\moltravesco.exe" "FriendlyAppName" "moltravesco"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "moltravesco"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "moltravesco"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\moltravesco.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$INSTDIR\moltravesco.exe"
  Delete "$INSTDIR\moltravesco-scan.exe"
  Delete "$INSTDIR\moltravesco-demo.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\moltravesco.lnk"
  DeleteRegValue HKLM "Software\Classes\.wav\OpenWithProgids" "${PROGID}"
  DeleteRegKey HKLM "Software\Classes\${PROGID}"
  DeleteRegKey HKLM "Software\Classes\Applications\moltravesco.exe"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
