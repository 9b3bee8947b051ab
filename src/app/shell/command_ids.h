#pragma once

// Command numbers of the menus, the toolbar and the accelerators. They are the
// numbers the project's resources have always used, so a command keeps its
// identity across menus (Import and Add to Project share 32780, for example).
namespace quarnet::cmd {

// Application and document commands of our own.
constexpr int kExecute = 32771;
constexpr int kNewOriginal = 32774;
constexpr int kNewModified = 32775;
constexpr int kImport = 32780;  // with a project open the same number is Add to Project
constexpr int kAddToProject = 32780;
constexpr int kToggleDisplayMode = 32781;
constexpr int kCheckForUpdates = 32782;
constexpr int kHomePage = 32783;
constexpr int kImportAmbrel = 32784;
constexpr int kAddFromDb = 32785;
constexpr int kShowAllWells = 32786;
constexpr int kSortSites = 32787;
constexpr int kTableCopyIncludesHeader = 32788;
constexpr int kReturnFlowIterator = 32792;
constexpr int kAddSpecial = 32793;
constexpr int kUpdateServer = 32796;  // the Update Server dialog (Help menu)

// The framework's standard command numbers.
constexpr int kFileNew = 57600;
constexpr int kFileOpen = 57601;
constexpr int kFileClose = 57602;
constexpr int kFileSave = 57603;
constexpr int kFileSaveAs = 57604;
constexpr int kFilePrintSetup = 57606;
constexpr int kFilePrint = 57607;
constexpr int kFilePrintPreview = 57609;
constexpr int kFileMruFirst = 57616;  // recent files: 57616 to 57631
constexpr int kEditCopy = 57634;
constexpr int kEditCut = 57635;
constexpr int kEditPaste = 57637;
constexpr int kEditSelectAll = 57642;
constexpr int kEditUndo = 57643;
constexpr int kEditRedo = 57644;
constexpr int kWindowNew = 57648;
constexpr int kWindowArrange = 57649;
constexpr int kWindowCascade = 57650;
constexpr int kWindowTile = 57651;
constexpr int kAppAbout = 57664;
constexpr int kAppExit = 57665;
constexpr int kHelpFinder = 57667;
constexpr int kContextHelp = 57669;
constexpr int kHelp = 57670;
constexpr int kNextPane = 57680;
constexpr int kPrevPane = 57681;
constexpr int kViewToolbar = 59392;
constexpr int kViewStatusBar = 59393;
constexpr int kFirstMdiChild = 65280;  // the Window menu's list of open windows

}  // namespace quarnet::cmd
