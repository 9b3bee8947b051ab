/*
 * Lets worker threads hand their outcome to one waiting thread. Run counts a worker as done
 * whether its walk returned or threw, WaitDone sleeps on that count, and Rethrow then passes on
 * the kept exception. Messages queue separately, under DeferredUi's own lock.
 */
#include "engine/site_walks.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace ruvola {

void SiteWalks::Run(const std::function<void()>& walk) {
    std::exception_ptr error;
    try {
        walk();
    } catch (...) {
        error = std::current_exception();
        Stop();
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Stored under the same lock as the count, so a waiter that sees the last worker done also
        // sees its error; later errors are dropped.
        if (error && !error_) error_ = error;
        ++workersDone_;
    }
    finished_.notify_all();
}

bool SiteWalks::WaitDone(unsigned workers, std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> lock(mutex_);
    return finished_.wait_for(lock, wait, [&] { return workersDone_ >= workers; });
}

void SiteWalks::Rethrow() const {
    // Reads without the lock, so it must follow a WaitDone that returned true.
    if (error_) std::rethrow_exception(error_);
}

void DeferredUi::ShowMessage(const std::string& text) {
    const std::lock_guard<std::mutex> lock(mutex_);
    held_.push_back(text);
}

UserInterface::Answer DeferredUi::AskYesNo(const std::string&, bool) {
    return Answer::Yes;
}

int DeferredUi::AskChoice(const std::string&, const std::string&, const std::vector<std::string>&,
                          int defaultChoice) {
    return defaultChoice;
}

void DeferredUi::ShowHeld() {
    std::vector<std::string> messages;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Swapped out so that the lock is free while messages are shown, and workers can go on
        // queuing.
        messages.swap(held_);
    }
    for (const std::string& text : messages)
        target_.ShowMessage(text);
}

unsigned WorkerCount(int requested, std::size_t sites) {
    // hardware_concurrency may return 0 when the number is unknown, hence the minimum of 1.
    const unsigned threads = requested > 0 ? static_cast<unsigned>(requested)
                                           : std::max(1u, std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::min<std::size_t>(threads, sites));
}

}  // namespace ruvola
