; A small installer that loads the plug-in as the product's installer does:
; Init with the palette when its window opens, Style for the frame's buttons
; and each page's controls, Progress for the files page's bar and a label.
; Built with makensis -DTARGET=<x86-unicode|amd64-unicode> -DPLUGIN_DIR=<folder
; of vqui.dll> -DOUT=<installer.exe>; the tests run it under wine.
Target ${TARGET}
!addplugindir /${TARGET} "${PLUGIN_DIR}"

Name "Marrowlace"
Caption "Marrowlace Setup"
OutFile "${OUT}"
RequestExecutionLevel user
InstallDir "$TEMP\Marrowlace installer test"
ShowInstDetails nevershow

; The application's light colours; hover and pressed are translucent ink.
!define STYLE "bg=#F2ECE1; raised=#FAF7F1; line=#D9CEBC; strong=#7F7466; ink=#211C17; muted=#5E554B; \
accent=#B23A26; primary=#B23A26; primaryHover=#9C3220; primaryPressed=#862A1B; onPrimary=#FAF7F1; \
hover=#211C170F; pressed=#211C171C; track=#BFB09A; focus=#211C17"

Page directory "" directoryShow
Page instfiles "" filesShow

Function .onGUIInit
  Push "vqui-sentinel"
  vqui::Init "${STYLE}"
  Pop $0
  ; The tests read the answer; the installer itself carries on either way.
  FileOpen $1 "$EXEDIR\init-answer.txt" w
  FileWrite $1 $0
  FileClose $1
FunctionEnd

Function styleFrame
  GetDlgItem $0 $HWNDPARENT 1
  vqui::Style $0 "primary"
  GetDlgItem $0 $HWNDPARENT 2
  vqui::Style $0 "secondary"
  GetDlgItem $0 $HWNDPARENT 3
  vqui::Style $0 "link-back"
FunctionEnd

Function directoryShow
  Call styleFrame
  FindWindow $1 "#32770" "" $HWNDPARENT
  GetDlgItem $0 $1 1019
  vqui::Style $0 "field"
  GetDlgItem $0 $1 1001
  vqui::Style $0 "secondary"
FunctionEnd

Function filesShow
  Call styleFrame
  FindWindow $1 "#32770" "" $HWNDPARENT
  GetDlgItem $0 $1 1004
  GetDlgItem $2 $1 1006
  vqui::Progress $0 $2
FunctionEnd

!macro Step
  Sleep 150
!macroend

Section
  ; The status line shows the percentage; the installer's own texts stay out of it.
  SetDetailsPrint none
  !insertmacro Step
  !insertmacro Step
  !insertmacro Step
  !insertmacro Step
  !insertmacro Step
  !insertmacro Step
  !insertmacro Step
  !insertmacro Step
  !insertmacro Step
  !insertmacro Step
  !insertmacro Step
  !insertmacro Step
  !insertmacro Step
  !insertmacro Step
  !insertmacro Step
  !insertmacro Step
  !insertmacro Step
  !insertmacro Step
  !insertmacro Step
  !insertmacro Step
SectionEnd
