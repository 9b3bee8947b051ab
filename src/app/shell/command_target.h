#pragma once

#include <QString>
#include <functional>
#include <map>

namespace quarnet {

// One command's handler with its update rules. A command without an `enabled`
// rule is always enabled; one without a `checked` rule never shows a check mark;
// one with a `label` rule shows that text in its menu item (Undo naming the
// step it undoes).
struct CommandHandler {
    std::function<void()> run;
    std::function<bool()> enabled;
    std::function<bool()> checked;
    std::function<QString()> label;

    bool IsEnabled() const { return !enabled || enabled(); }
    bool IsChecked() const { return checked && checked(); }
};

// The commands one object (view, document, main window, application) handles,
// by command number. The main window routes a command through the active view,
// its document, itself and the application, in that order, and runs the first
// handler it finds; a command nobody handles is shown disabled.
class CommandTarget {
  public:
    void Add(int id, std::function<void()> run, std::function<bool()> enabled = {},
             std::function<bool()> checked = {}) {
        handlers_[id] = CommandHandler{std::move(run), std::move(enabled), std::move(checked), {}};
    }
    void SetLabel(int id, std::function<QString()> label) {
        handlers_[id].label = std::move(label);
    }

    // Null when this target does not handle `id`.
    const CommandHandler* Find(int id) const {
        auto it = handlers_.find(id);
        return it == handlers_.end() ? nullptr : &it->second;
    }

  private:
    std::map<int, CommandHandler> handlers_;
};

}  // namespace quarnet
