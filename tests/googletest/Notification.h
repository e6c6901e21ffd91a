#pragma once
// GoogleTest's Notification (gtest-port.h) for a C++ library without std::mutex: set by one thread,
// waited for by another. Only GoogleTest's own thread tests use it; ours make no threads.
#include <atomic>

namespace testing::internal {

class Notification {
 public:
  Notification() = default;
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;

  void Notify() { notified_.store(true); }
  void WaitForNotification() {
    while (!notified_.load()) {
    }
  }

 private:
  std::atomic<bool> notified_{false};
};

}  // namespace testing::internal
