/*
 * Looks up the text shown for a command number and splits it into the two pieces the user
 * interface needs. CommandPrompt holds the table, where a line feed separates the long status-bar
 * text from the short tool-tip name. StatusPrompt and ToolTipPrompt both call it and cut the
 * result at the first line feed, so they keep no text of their own. An unknown number gives the
 * empty string all the way through.
 */
#include "shell/command_prompts.h"

#include "shell/command_ids.h"

namespace quarnet {

// The switch is asked first, then the two number ranges below it, so a command listed here keeps
// its own text even if its number also falls in a range.
QString CommandPrompt(int id) {
    switch (id) {
        case cmd::kExecute:
            return QStringLiteral("Execute the RUVOLA Model");
        case cmd::kNewOriginal:
            return QStringLiteral("Create a new project in original form.\nNew Original");
        case cmd::kNewModified:
            return QStringLiteral("Create a new project in modified form.\nNew Modified");
        case cmd::kImport:
            return QStringLiteral(
                "Add data from another project, Ambrel, or text file.\nAdd data from another "
                "project, Ambrel, or text file");
        case cmd::kAddFromDb:
            return QStringLiteral("Import data from a database\\Add From Database");
        case cmd::kUpdateServer:
            return QStringLiteral(
                "Set where Check for Updates asks, and the home page address\nUpdate Server");
        case cmd::kFileNew:
            return QStringLiteral("Create a new document\nNew");
        case cmd::kFileOpen:
            return QStringLiteral("Open an existing document\nOpen");
        case cmd::kFileClose:
            return QStringLiteral("Close the active document\nClose");
        case cmd::kFileSave:
            return QStringLiteral("Save the active document\nSave");
        case cmd::kFileSaveAs:
            return QStringLiteral("Save the active document with a new name\nSave As");
        case cmd::kFilePrintSetup:
            return QStringLiteral("Change the printer and printing options\nPrint Setup");
        case cmd::kFilePrint:
            return QStringLiteral("Print the active document\nPrint");
        case cmd::kFilePrintPreview:
            return QStringLiteral("Display full pages\nPrint Preview");
        case cmd::kEditUndo:
            return QStringLiteral("Undo the last action\nUndo");
        case cmd::kEditCut:
            return QStringLiteral("Cut the selected text and put it on the Clipboard\nCut");
        case cmd::kEditCopy:
            return QStringLiteral("Copy the selection and put it on the Clipboard\nCopy");
        case cmd::kEditPaste:
            return QStringLiteral("Insert Clipboard contents\nPaste");
        case cmd::kEditSelectAll:
            return QStringLiteral("Select the entire table or text\nSelect All");
        case cmd::kWindowNew:
            return QStringLiteral("Open another window for the active document\nNew Window");
        case cmd::kWindowArrange:
            return QStringLiteral("Arrange icons at the bottom of the window\nArrange Icons");
        case cmd::kWindowCascade:
            return QStringLiteral("Arrange windows so they overlap\nCascade Windows");
        case cmd::kWindowTile:
            return QStringLiteral("Arrange windows as non-overlapping tiles\nTile Windows");
        case cmd::kAppAbout:
            return QStringLiteral(
                "Display program information, version number and copyright\nAbout");
        case cmd::kAppExit:
            return QStringLiteral("Quit the application; prompts to save documents\nExit");
        case cmd::kHelpFinder:
            return QStringLiteral("List Help topics\nHelp Topics");
        case cmd::kContextHelp:
            return QStringLiteral("Display help for clicked on buttons, menus and windows\nHelp");
        case cmd::kHelp:
            return QStringLiteral("Display help for current task or command\nHelp");
        case cmd::kNextPane:
            return QStringLiteral("Switch to the next window pane\nNext Pane");
        case cmd::kPrevPane:
            return QStringLiteral("Switch back to the previous window pane\nPrevious Pane");
        case cmd::kViewToolbar:
            return QStringLiteral("Show or hide the toolbar\nToggle ToolBar");
        case cmd::kViewStatusBar:
            return QStringLiteral("Show or hide the status bar\nToggle StatusBar");
        default:
            break;
    }
    // Sixteen numbers in a row, kFileMruFirst up to kFileMruFirst + 15, share this text. It has no
    // line feed, so the status bar and the tool tip show the same words.
    if (id >= cmd::kFileMruFirst && id < cmd::kFileMruFirst + 16) {
        return QStringLiteral("Open this document");
    }
    // This range has no upper end. A new command numbered at or above kFirstMdiChild needs its own
    // case above, or it is described as a window.
    if (id >= cmd::kFirstMdiChild) return QStringLiteral("Activate this window");
    return QString();
}

QString StatusPrompt(int id) {
    // Section 0 is everything before the first line feed, or the whole text when there is none.
    return CommandPrompt(id).section(QLatin1Char('\n'), 0, 0);
}

QString ToolTipPrompt(int id) {
    const QString prompt = CommandPrompt(id);
    // For "Close the active document\nClose" the line feed is at index 25, so the tip is the text
    // from index 26, "Close". Without a line feed indexOf gives -1 and the whole prompt is used.
    const int lineFeed = static_cast<int>(prompt.indexOf(QLatin1Char('\n')));
    return lineFeed < 0 ? prompt : prompt.mid(lineFeed + 1);
}

}  // namespace quarnet
