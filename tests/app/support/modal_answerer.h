#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace quarnet::test {

// Answers the dialogs of type T that a command shows while the test waits in
// it: on every pass of the event loop (the dialog's own, or one run by the
// command), each visible top-level T is handed to `answer`. The answer should
// close or hide the dialog, or it is answered again on the next pass.
template <class T>
class ModalAnswerer {
  public:
    explicit ModalAnswerer(std::function<void(T&)> answer) : answer_(std::move(answer)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                T* dialog = qobject_cast<T*>(w);
                if (!dialog || !dialog->isVisible()) continue;
                ++count_;
                answer_(*dialog);
            }
        });
        timer_.start(0);
    }

    // How many times a dialog was answered.
    int Count() const { return count_; }

  private:
    std::function<void(T&)> answer_;
    QTimer timer_;
    int count_ = 0;
};

}  // namespace quarnet::test
