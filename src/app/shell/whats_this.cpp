/*
 * Builds the HTML help for a command or a part of a window. For a command, a sentence written here
 * is tried first and the status prompt is the fallback; the sentence is then set under a heading
 * made from the menu text. With neither, the result is an empty string, so the caller can tell
 * that there is nothing to show. The other texts are fixed markup, chosen for a page by its
 * display mode and by input or output.
 */
#include "shell/whats_this.h"

#include "shell/command_ids.h"
#include "shell/command_prompts.h"

namespace quarnet {

namespace {

// The commands whose status prompt says too little, or that have none.
QString Sentence(int id) {
    // A case here hides the command's status prompt, since it returns before StatusPrompt is
    // asked.
    switch (id) {
        case cmd::kExecute:
            return QStringLiteral(
                "Runs the depletion model on the project's file and shows the runner's "
                "progress; when the run is done, the output page shows its results.");
        case cmd::kAddToProject:
            return QStringLiteral(
                "Adds the sites and records of another project, text or Ambrel file to this "
                "project, site by site by name; sites it does not have are added.");
        case cmd::kAddSpecial:
            return QStringLiteral(
                "Adds the sites and records of another file to this project by position: the "
                "first site of the file updates the first site here, and so on. The sites can "
                "keep their names or take the file's.");
        case cmd::kAddFromDb:
            return QStringLiteral(
                "Adds sites and their records from the columns of a database table.");
        case cmd::kImportAmbrel:
            return QStringLiteral("Opens an Ambrel file (.sdf) as a new project.");
        case cmd::kToggleDisplayMode:
            return QStringLiteral(
                "Converts a Modified-mode project to the Original mode (after a question; "
                "it cannot be undone).");
        case cmd::kShowAllWells:
            return QStringLiteral(
                "Shows every site, recharge sites included, in the first output column.");
        case cmd::kSortSites:
            return QStringLiteral("Orders the project's sites by name.");
        case cmd::kTableCopyIncludesHeader:
            return QStringLiteral("When checked, copying from a table copies its header rows too.");
        case cmd::kReturnFlowIterator:
            return QStringLiteral(
                "Iterates the return flows of the project's saved file and writes the results "
                "beside it as NAME_iter.dsi and NAME_iter.dso.");
        case cmd::kEditRedo:
            return QStringLiteral("Does again the last change that was undone.");
        case cmd::kCheckForUpdates:
            return QStringLiteral("Asks whether a newer version of Quarnet is available.");
        case cmd::kHomePage:
            return QStringLiteral("Opens the CORVASH RUVOLA home page in your web browser.");
        default:
            break;
    }
    // The full stop is added here, so prompts are expected to come without one. An empty prompt
    // stays empty: a lone "." would pass for a sentence in CommandWhatsThis.
    const QString prompt = StatusPrompt(id);
    return prompt.isEmpty() ? QString() : prompt + QLatin1Char('.');
}

}  // namespace

QString CommandWhatsThis(int id, const QString& text) {
    const QString sentence = Sentence(id);
    if (sentence.isEmpty()) return QString();
    // A tab parts the name from the shortcut: "&Save\tCtrl+S" gives "&Save" here and "Ctrl+S" for
    // the keys below. Without a tab the whole text is the name and the keys are empty.
    QString name = text.section(QLatin1Char('\t'), 0, 0);
    // A doubled ampersand stands for a real one, so it is parked as character 1 while the single
    // mnemonic marks are removed: "R&&D" becomes "R\x01D" and ends as "R&D". Removing the marks
    // first would lose it.
    name.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    name.remove(QLatin1Char('&'));
    name.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    const QString keys = text.section(QLatin1Char('\t'), 1);
    QString heading = QStringLiteral("<b>%1</b>").arg(name.toHtmlEscaped());
    if (!keys.isEmpty()) heading += QStringLiteral(" (%1)").arg(keys.toHtmlEscaped());
    // The two-argument arg fills both places in one pass, so a "%2" inside the heading is not
    // taken for a place. The heading is already markup and goes in as it is; only the sentence
    // still needs escaping.
    return QStringLiteral("<p>%1</p><p>%2</p>").arg(heading, sentence.toHtmlEscaped());
}

QString WorkspaceWhatsThis() {
    return QStringLiteral(
        "<p><b>Projects</b></p><p>Each open project has a window here. Open one with "
        "File &gt; Open (Ctrl+O) or start one with File &gt; New; F1 opens the help.</p>");
}

QString StatusBarWhatsThis() {
    return QStringLiteral(
        "<p><b>Status bar</b></p><p>Tells what the command under the pointer does. "
        "View &gt; Status Bar shows or hides it.</p>");
}

QString PageWhatsThis(ruvola::DisplayMode mode, bool output) {
    // Any mode other than Modified gets the Original texts.
    const bool modified = mode == ruvola::DisplayMode::Modified;
    if (output) {
        return modified ? QStringLiteral(
                              "<p><b>Output page</b></p><p>The results of the project's last "
                              "model run (Functions &gt; Execute, F5). F1 opens the help on "
                              "this page.</p>")
                        : QStringLiteral(
                              "<p><b>Output page</b></p><p>The pumping schedule and the "
                              "depletion it causes, from the last model run. F1 opens the "
                              "help on this page.</p>");
    }
    return modified ? QStringLiteral(
                          "<p><b>Input page</b></p><p>The project's sites and their records. "
                          "F1 opens the help on this page.</p>")
                    : QStringLiteral(
                          "<p><b>Pumping Record Input page</b></p><p>The well and its pumping "
                          "schedule. F1 opens the help on this page.</p>");
}

}  // namespace quarnet
