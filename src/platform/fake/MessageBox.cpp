// Message boxes: each call recorded, answered by the test's script (OK when it says nothing).
#include <deque>
#include <functional>
#include <vector>

#include "platform/User.h"
#include "platform/fake/Fake.h"
#include "platform/fake/FakeUser.h"

namespace {

using namespace plat;

struct BoxState {
  std::vector<fake::MessageBoxCall> boxes;
  std::deque<int> answers;
  std::function<int(const fake::MessageBoxCall&)> handler;
};

BoxState& S() {
  static BoxState state;
  return state;
}

const bool registered = (fake::RegisterReset([] { S() = BoxState{}; }), true);

}  // namespace

namespace fake {

const std::vector<MessageBoxCall>& MessageBoxes() { return S().boxes; }
void AnswerMessageBox(int answer) { S().answers.push_back(answer); }
void OnMessageBox(std::function<int(const MessageBoxCall&)> handler) { S().handler = std::move(handler); }

}  // namespace fake

namespace plat {

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  fake::Record("MessageBoxA(" + fake::Hwnd(owner) + ", " + fake::Arg(text) + ", " + fake::Arg(caption) + ", " +
               std::to_string(type) + ")");
  if (fake::ShouldFail("MessageBoxA")) return 0;
  // A null caption shows the system's "Error" title.
  fake::MessageBoxCall call{owner, fake::Arg(text), caption ? caption : "Error", type};
  S().boxes.push_back(call);
  if (S().handler) return S().handler(call);
  if (S().answers.empty()) return IDOK;
  int answer = S().answers.front();
  S().answers.pop_front();
  return answer;
}

}  // namespace plat
