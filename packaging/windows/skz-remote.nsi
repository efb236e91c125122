; The Windows installer of skz-remote, made by scripts/build-windows.sh with Debian's makensis:
;   makensis -DVERSION=<version> -DPROGRAM_FOLDER=<laid-out folder> -DOUTFILE=<setup.exe>
;            -DPROGRAM_FILES_LIST=<.nsh that deletes the folder's files> skz-remote.nsi
; For the user alone or for all users (/CurrentUser, /AllUsers); /S installs silently, and
; /AddToPath then puts skzctl on the PATH.

; A 64-bit installer for 64-bit programs (Wine without its 32-bit half runs it too).
Target amd64-unicode
!define APP "skz-remote"
; The longest PATH value changed here, safely short of the installer's longest string.
!define /math LONGEST_PATH ${NSIS_MAX_STRLEN} - 8
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${APP}"
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WordFunc.nsh
!include x64.nsh

Name "${APP} ${VERSION}"
OutFile "${OUTFILE}"
SetCompressor /SOLID lzma
BrandingText "${APP} ${VERSION}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"
!insertmacro MUI_LANGUAGE "English"

; The PATH lives in the registry of the user or of the machine, as the install mode is.
!macro ReadPath OUT
    ${If} $MultiUser.InstallMode == "AllUsers"
        ReadRegStr ${OUT} HKLM "SYSTEM\CurrentControlSet\Control\Session Manager\Environment" "Path"
    ${Else}
        ReadRegStr ${OUT} HKCU "Environment" "Path"
    ${EndIf}
!macroend

!macro WritePath VALUE
    ${If} $MultiUser.InstallMode == "AllUsers"
        WriteRegExpandStr HKLM "SYSTEM\CurrentControlSet\Control\Session Manager\Environment" "Path" "${VALUE}"
    ${Else}
        WriteRegExpandStr HKCU "Environment" "Path" "${VALUE}"
    ${EndIf}
    SendMessage ${HWND_BROADCAST} ${WM_WININICHANGE} 0 "STR:Environment" /TIMEOUT=5000
!macroend

Section "skz-remote, Graphic, skzctl" SecPrograms
    SectionIn RO
    SetOutPath "$INSTDIR"
    File /r "${PROGRAM_FOLDER}/*.*"
    ; The Start-menu starter of earlier versions; the programs now settle their folder.
    Delete "$INSTDIR\start-in-work-folder.exe"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; The entries start the programs in $INSTDIR, their own folder, from which they move to
    ; Documents\skz-remote (made at the first start), as when started from Explorer.
    CreateDirectory "$SMPROGRAMS\${APP}"
    CreateShortCut "$SMPROGRAMS\${APP}\skz-remote.lnk" "$INSTDIR\skz-remote.exe"
    CreateShortCut "$SMPROGRAMS\${APP}\Graphic.lnk" "$INSTDIR\Graphic.exe"

    ; "Programs and Features"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${APP}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${APP}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\skz-remote.exe"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Section /o "skzctl on the PATH" SecPath
    !insertmacro ReadPath $0
    ; A PATH longer than the installer's strings would be cut short: it is left alone.
    StrLen $1 $0
    StrLen $2 "$INSTDIR"
    IntOp $1 $1 + $2
    ${If} $1 >= ${LONGEST_PATH}
        DetailPrint "The PATH is too long to change here; add $INSTDIR to it by hand."
        Return
    ${EndIf}
    ClearErrors
    ${WordFind} "$0" ";" "E/$INSTDIR" $2
    ${If} $0 == ""
        !insertmacro WritePath "$INSTDIR"
    ${ElseIf} ${Errors}
        !insertmacro WritePath "$0;$INSTDIR"
    ${EndIf}
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "OnPath" 1
SectionEnd

Function .onInit
    !insertmacro MULTIUSER_INIT
    ${IfNot} ${RunningX64}
        MessageBox MB_OK|MB_ICONSTOP "skz-remote needs 64-bit Windows."
        Abort
    ${EndIf}
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/AddToPath" $1
    ${IfNot} ${Errors}
        SectionSetFlags ${SecPath} ${SF_SELECTED}
    ${EndIf}
FunctionEnd

Function un.onInit
    !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "Uninstall"
    ReadRegDWORD $0 SHCTX "${UNINSTALL_KEY}" "OnPath"
    ${If} $0 == 1
        !insertmacro ReadPath $1
        StrLen $2 $1
        ${If} $2 < ${LONGEST_PATH}
            ${un.WordReplace} "$1" ";$INSTDIR" "" "+" $1
            ${un.WordReplace} "$1" "$INSTDIR;" "" "+" $1
            ${If} $1 == "$INSTDIR"
                StrCpy $1 ""
            ${EndIf}
            !insertmacro WritePath "$1"
        ${EndIf}
    ${EndIf}
    Delete "$SMPROGRAMS\${APP}\skz-remote.lnk"
    Delete "$SMPROGRAMS\${APP}\Graphic.lnk"
    RMDir "$SMPROGRAMS\${APP}"
    ; What the installer put there and nothing else; files the user made in
    ; Documents\skz-remote stay.
    !include "${PROGRAM_FILES_LIST}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
