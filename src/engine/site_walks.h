#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "common/user_interface.h"

// What the calling thread needs while worker threads walk sites one each:
// how much of the work is done, a stop that every walk sees, the first
// exception a walk threw, and the messages the walks put to the user, held
// until the calling thread can show them (the app's interface shows message
// boxes, which only its own thread may do).

namespace ruvola {

class SiteWalks {
  public:
    // How many units (site steps) a walk does between reports.
    static constexpr std::size_t kReportEvery = 256;

    // Runs `walk` on the worker thread that calls it; an exception stops
    // every walk and is kept for Rethrow. Marks the worker done.
    void Run(const std::function<void()>& walk);

    void Report(std::size_t units) { done_.fetch_add(units, std::memory_order_relaxed); }
    std::size_t Done() const { return done_.load(std::memory_order_relaxed); }

    void Stop() { stopped_.store(true); }
    bool Stopped() const { return stopped_.load(); }

    // Waits up to `wait` for `workers` workers to be done; true when they are.
    bool WaitDone(unsigned workers, std::chrono::milliseconds wait);

    // Throws the first exception a walk threw, if any.
    void Rethrow() const;

  private:
    std::atomic<std::size_t> done_{0};
    std::atomic<bool> stopped_{false};
    std::mutex mutex_;
    std::condition_variable finished_;
    unsigned workersDone_ = 0;  // guarded by mutex_
    std::exception_ptr error_;  // guarded by mutex_ until the workers are done
};

// Holds the messages shown from any thread until ShowHeld, called on the
// thread that installed it, shows them in their order. Questions are not
// asked while sites are walked; one that comes all the same takes its
// default answer.
class DeferredUi : public UserInterface {
  public:
    explicit DeferredUi(UserInterface& target) : target_(target) {}

    void ShowMessage(const std::string& text) override;
    Answer AskYesNo(const std::string& text, bool withCancel) override;
    int AskChoice(const std::string& title, const std::string& prompt,
                  const std::vector<std::string>& choices, int defaultChoice) override;

    void ShowHeld();

  private:
    UserInterface& target_;
    std::mutex mutex_;
    std::vector<std::string> held_;
};

// The worker threads for `sites` walks: `requested`, or one per processor
// when 0, and never more than the walks.
unsigned WorkerCount(int requested, std::size_t sites);

}  // namespace ruvola
