; The Windows installer: mokemoke.scr into the system folder, where Screen
; Saver Settings lists it, optionally as the current saver, and an
; uninstaller in Apps and Features. scripts/package-windows runs
;   makensis -DVERSION=X.Y.Z -DSCR=FILE -DREADME=FILE -DICON=FILE -DOUTFILE=FILE mokemoke.nsi
; The README goes beside the uninstaller: the About box's link opens it.
; Switches: /S (silent), /SETCURRENT (make it the current saver; a silent
; install leaves the current saver alone without it).

Unicode true
; A 64-bit installer for a 64-bit saver: $SYSDIR is the real System32 and
; the registry is the 64-bit view, with no WOW64 redirection to undo.
Target amd64-unicode

!ifndef VERSION
  !error "VERSION, SCR, README, ICON and OUTFILE must be defined"
!endif
!ifndef README
  !error "VERSION, SCR, README, ICON and OUTFILE must be defined"
!endif
!ifndef SCR
  !error "VERSION, SCR, README, ICON and OUTFILE must be defined"
!endif
!ifndef ICON
  !error "VERSION, SCR, README, ICON and OUTFILE must be defined"
!endif
!ifndef OUTFILE
  !error "VERSION, SCR, README, ICON and OUTFILE must be defined"
!endif

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WinMessages.nsh

!define NAME "もけもけポルメナ光線"
!define PUBLISHER "the mokemoke developers"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\mokemoke"
!define DESKTOP_KEY "Control Panel\Desktop"
!define SPI_SETSCREENSAVEACTIVE 17
; SPIF_UPDATEINIFILE | SPIF_SENDCHANGE
!define SPIF_SAVE_AND_TELL 3

Name "${NAME}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\mokemoke"
RequestExecutionLevel admin
ManifestDPIAware true
SetCompressor /SOLID lzma
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${NAME}"
VIAddVersionKey /LANG=0 "FileDescription" "${NAME} setup"
VIAddVersionKey /LANG=0 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=0 "LegalCopyright" "2026 ${PUBLISHER}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_SMALLDESC
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_NOTCHECKED
!define MUI_FINISHPAGE_RUN_TEXT "$(OpenSettings)"
!define MUI_FINISHPAGE_RUN_FUNCTION OpenScreenSaverSettings

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "$(SettingsKept)"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The first language is the one used when Windows' is neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Japanese"

LangString SecSaver ${LANG_ENGLISH} "Screen saver (mokemoke.scr)"
LangString SecSaver ${LANG_JAPANESE} "スクリーン セーバー本体（mokemoke.scr）"
LangString SecSaverDesc ${LANG_ENGLISH} "Puts mokemoke.scr into the system folder, where Screen Saver Settings lists it as ${NAME}."
LangString SecSaverDesc ${LANG_JAPANESE} "mokemoke.scr をシステムのフォルダーに置きます。スクリーン セーバーの設定に「${NAME}」として表示されます。"
LangString SecCurrent ${LANG_ENGLISH} "Make it the current screen saver"
LangString SecCurrent ${LANG_JAPANESE} "現在のスクリーン セーバーにする"
LangString SecCurrentDesc ${LANG_ENGLISH} "Chooses ${NAME} as your screen saver. Uninstalling gives you back the one you had."
LangString SecCurrentDesc ${LANG_JAPANESE} "「${NAME}」をスクリーン セーバーに選びます。アンインストールすると元のスクリーン セーバーに戻ります。"
LangString OpenSettings ${LANG_ENGLISH} "Open Screen Saver Settings"
LangString OpenSettings ${LANG_JAPANESE} "スクリーン セーバーの設定を開く"
LangString NeedAdmin ${LANG_ENGLISH} "Installing ${NAME} needs administrator rights: mokemoke.scr goes into the system folder."
LangString NeedAdmin ${LANG_JAPANESE} "「${NAME}」のインストールには管理者の権限が必要です（mokemoke.scr をシステムのフォルダーに置くため）。"
LangString SettingsKept ${LANG_ENGLISH} "Your settings file, %APPDATA%\mokemoke\もけもけ光線.ini, is kept. Delete it yourself if you no longer want it."
LangString SettingsKept ${LANG_JAPANESE} "設定ファイル %APPDATA%\mokemoke\もけもけ光線.ini は削除せずに残します。不要なら手で削除してください。"

; SPI_SETSCREENSAVEACTIVE with the value on the stack ("0" or "1"): writes
; ScreenSaveActive and tells the running session, which caches it.
!macro SetScreenSaveActive
  Exch $R0
  WriteRegStr HKCU "${DESKTOP_KEY}" "ScreenSaveActive" $R0
  System::Call "user32::SystemParametersInfoW(i ${SPI_SETSCREENSAVEACTIVE}, i R0, p 0, i ${SPIF_SAVE_AND_TELL})"
  Pop $R0
!macroend

; Whether Windows' saver setting (on the stack) names our file, long or short.
!macro NamesOurSaver un
Function ${un}NamesOurSaver
  Exch $R0
  Push $R1
  GetFullPathName /SHORT $R1 "$SYSDIR\mokemoke.scr"
  ${If} $R0 == "$SYSDIR\mokemoke.scr"
  ${OrIf} $R0 == $R1
    StrCpy $R0 1
  ${Else}
    StrCpy $R0 0
  ${EndIf}
  Pop $R1
  Exch $R0
FunctionEnd
!macroend
!insertmacro NamesOurSaver ""
!insertmacro NamesOurSaver "un."

Section "!$(SecSaver)" SecSaverId
  SectionIn RO
  SetOutPath "$SYSDIR"
  File "/oname=mokemoke.scr" "${SCR}"
  SetOutPath "$INSTDIR"
  File "/oname=README.txt" "${README}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$SYSDIR\mokemoke.scr"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KiB, what the three files take.
  ${GetSize} "$SYSDIR" "/M=mokemoke.scr /S=0K /G=0" $0 $1 $2
  ${GetSize} "$INSTDIR" "/S=0K" $1 $2 $3
  IntOp $0 $0 + $1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "$(SecCurrent)" SecCurrentId
  ; Remember what was chosen before, for the uninstaller to give back; not
  ; when ours is already the one (an install over an install).
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  Push $0
  Call NamesOurSaver
  Pop $1
  ${If} $1 == 0
    WriteRegStr HKLM "${UNINSTALL_KEY}" "PreviousScreenSaver" $0
    ReadRegStr $2 HKCU "${DESKTOP_KEY}" "ScreenSaveActive"
    ${If} $2 == ""
      StrCpy $2 0
    ${EndIf}
    WriteRegStr HKLM "${UNINSTALL_KEY}" "PreviousScreenSaveActive" $2
  ${EndIf}
  WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" "$SYSDIR\mokemoke.scr"
  Push 1
  !insertmacro SetScreenSaveActive
SectionEnd

Function .onInit
  SetShellVarContext current
  SetRegView 64
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "Admin"
    MessageBox MB_ICONSTOP|MB_OK "$(NeedAdmin)" /SD IDOK
    SetErrorLevel 5
    Quit
  ${EndIf}
  ; Asked for on the command line, or offered ticked when there is a page.
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/SETCURRENT" $1
  ${If} ${Errors}
  ${AndIf} ${Silent}
    !insertmacro UnselectSection ${SecCurrentId}
  ${EndIf}
FunctionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecSaverId} "$(SecSaverDesc)"
  !insertmacro MUI_DESCRIPTION_TEXT ${SecCurrentId} "$(SecCurrentDesc)"
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function OpenScreenSaverSettings
  Exec '"$SYSDIR\control.exe" desk.cpl,,@screensaver'
FunctionEnd

Function un.onInit
  SetShellVarContext current
  SetRegView 64
FunctionEnd

Section "Uninstall"
  ; When ours is the current saver, the one chosen before it comes back if
  ; its file is still there; otherwise no saver is chosen.
  ReadRegStr $0 HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
  Push $0
  Call un.NamesOurSaver
  Pop $1
  ${If} $1 == 1
    ReadRegStr $2 HKLM "${UNINSTALL_KEY}" "PreviousScreenSaver"
    ReadRegStr $3 HKLM "${UNINSTALL_KEY}" "PreviousScreenSaveActive"
    ${If} $2 != ""
    ${AndIf} ${FileExists} $2
      WriteRegStr HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE" $2
      ${If} $3 == ""
        StrCpy $3 1
      ${EndIf}
    ${Else}
      DeleteRegValue HKCU "${DESKTOP_KEY}" "SCRNSAVE.EXE"
      StrCpy $3 0
    ${EndIf}
    Push $3
    !insertmacro SetScreenSaveActive
  ${EndIf}

  ; A saver still running keeps its file until the next restart.
  Delete /REBOOTOK "$SYSDIR\mokemoke.scr"
  Delete "$INSTDIR\README.txt"
  ; This is the copy in %TEMP% that uninstall.exe started just before it
  ; ended: until it has ended, its file cannot be deleted. Up to 5 s.
  StrCpy $0 0
  ${Do}
    Delete "$INSTDIR\uninstall.exe"
    ${IfNot} ${FileExists} "$INSTDIR\uninstall.exe"
    ${OrIf} $0 >= 50
      ${Break}
    ${EndIf}
    IntOp $0 $0 + 1
    Sleep 100
  ${Loop}
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  ; The settings file stays (the confirm page says so).
  DetailPrint "$(SettingsKept)"
SectionEnd
