// Drives a program under Wine from outside, the way the shell and a user would, and prints what it
// sees as lines for the runner. Texts are printed as hex of their bytes (Shift-JIS stays exact).
//
//   e2e_driver.exe COMMAND ARGS... [COMMAND ARGS...]...
//
// The commands, their arguments and what each prints are in kCommands below ("help" lists them).
// The first line is "driver PID", so the runner can tell a driver that ran from one that Wine
// never started. Any failure prints "error ..." and ends with exit code 1.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "MenuHook.h"

namespace {

// Pause between two tries of a wait. WaitFor tests before it sleeps, so a condition that already
// holds costs no pause.
constexpr UINT kPollMs = 20;

// One item line of the hook's menu report, kept as text. The separator flag is worked out once
// while parsing; the item's state stays in the text and Highlighted reads it from there.
struct Item {
  bool separator = false;
  std::string line;
};

// What one command leaves for the later ones on the same command line. The window handles belong
// to other programs and can die between commands, so they are tested with IsWindow before being
// relied on.
struct State {
  DWORD timeoutMs = 30000;  // generous: a first start in a fresh prefix is sometimes slow; waits end early
  // Zeroed, so a null hProcess means that nothing was started. A second start replaces it, and
  // wait-exit then waits for the newer program.
  PROCESS_INFORMATION started = {};
  // Set by find and narrowed by child: after child it is the inner window, and a further child
  // searches inside that one.
  HWND window = nullptr;
  HWND menu = nullptr;
  // The menu as ReadMenu last saw it. Highlights move on without it, so Choose reads again before
  // judging them.
  std::vector<Item> items;
  HWND box = nullptr;
};

// Ends the process from wherever it is called, so code after a failed check may rely on the
// checked condition. The error line goes to stdout, in order with the results printed before it.
[[noreturn]] void Fail(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::printf("error ");
  std::vprintf(format, args);
  std::printf("\n");
  va_end(args);
  std::fflush(stdout);
  std::exit(1);
}

// Flushed at each call: stdout into a pipe is buffered, and the runner would otherwise not see
// finished steps while the next command is still waiting.
void Out(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
  std::fflush(stdout);
}

// Two digits for each byte, so 0x82 gives "82" (0x82 >> 4 is 8, 0x82 & 15 is 2). Empty text gives
// "-", which keeps the field present in a line split at spaces.
std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  // The unsigned type matters: as a signed char a byte from 0x80 up would be negative and index
  // outside the digits.
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out.empty() ? "-" : out;
}

// "-" is any, "hex:..." gives raw bytes, anything else is taken as it is.
std::string Arg(const char* text) {
  if (std::strncmp(text, "hex:", 4) != 0) return text;
  std::string out;
  // Takes digits in pairs: "hex:82a0" gives the two bytes 82 and A0. A single digit left at the
  // end is dropped.
  for (const char* p = text + 4; p[0] && p[1]; p += 2)
    out += static_cast<char>(std::strtoul(std::string(p, 2).c_str(), nullptr, 16));
  return out;
}

// Looks the text up among the names first, then reads it as a number. Base 0 lets the prefix
// decide: "16" and "0x10" are both 16, while "010" is octal and gives 8.
long long Number(const char* text) {
  static const struct {
    const char* name;
    long long value;
  } names[] = {{"WM_MOUSEMOVE", WM_MOUSEMOVE},
               {"WM_LBUTTONDOWN", WM_LBUTTONDOWN},
               {"WM_LBUTTONUP", WM_LBUTTONUP},
               {"WM_LBUTTONDBLCLK", WM_LBUTTONDBLCLK},
               {"WM_RBUTTONDOWN", WM_RBUTTONDOWN},
               {"WM_RBUTTONUP", WM_RBUTTONUP},
               {"WM_CLOSE", WM_CLOSE},
               {"WM_SYSCOMMAND", WM_SYSCOMMAND},
               {"SC_RESTORE", SC_RESTORE}};
  for (const auto& n : names)
    if (std::strcmp(text, n.name) == 0) return n.value;
  char* end = nullptr;
  long long value = std::strtoll(text, &end, 0);
  // The whole text must be a number: empty text fails on the first test, "12x" on the second
  // because end stops at the x.
  if (!*text || *end) Fail("not a number: %s", text);
  return value;
}

// Gives at most 4095 bytes, and an empty string for a window without text or one already gone. For
// another process's window GetWindowText returns the stored caption; it does not fetch the
// contents of an edit control.
std::string Text(HWND window) {
  char buffer[4096] = {};
  GetWindowTextA(window, buffer, sizeof buffer);
  return buffer;
}

std::string ClassOf(HWND window) {
  char buffer[256] = {};
  GetClassNameA(window, buffer, sizeof buffer);
  return buffer;
}

// Each entry brings its own leading space, so the "visible" line is well formed with no window at
// all. Returning TRUE keeps the enumeration going.
BOOL CALLBACK AddVisible(HWND window, LPARAM param) noexcept {
  if (IsWindowVisible(window))
    *reinterpret_cast<std::string*>(param) += " " + ClassOf(window) + ":" + Hex(Text(window));
  return TRUE;
}

// What a failed wait saw on the screen: "CLASS:CAPTION-HEX" of each visible top-level window,
// printed before the error line.
std::string VisibleTops() {
  std::string out;
  EnumWindows(AddVisible, reinterpret_cast<LPARAM>(&out));
  return out;
}

template <typename Found>
HWND WaitFor(const State& state, const char* what, Found found) {
  // The condition is a callable giving an HWND, and a non-null one ends the wait. Waits for
  // something to disappear have no window to give and return the made-up handle 1, which means
  // "done" and must not be used as a window.
  DWORD start = GetTickCount();
  for (;;) {
    if (HWND window = found()) return window;
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 0x20, that is 32 ms.
    if (GetTickCount() - start > state.timeoutMs) {
      Out("visible%s\n", VisibleTops().c_str());  // on a line of its own: the error line stays as it was
      Fail("timeout waiting for %s", what);
    }
    Sleep(kPollMs);
  }
}

// A null pointer tells FindWindowA to accept any class or caption. Hidden windows match too,
// unlike in VisibleOfClass.
HWND FindTop(const std::string& cls, const std::string& caption) {
  return FindWindowA(cls == "-" ? nullptr : cls.c_str(), caption == "-" ? nullptr : caption.c_str());
}

// Carries the wanted class into the enumeration callback and the match back out, through its
// single LPARAM.
struct Search {
  const char* cls;
  HWND found;
};

BOOL CALLBACK MatchVisible(HWND window, LPARAM param) noexcept {
  auto* s = reinterpret_cast<Search*>(param);
  if (IsWindowVisible(window) && ClassOf(window) == s->cls) {
    s->found = window;
    // FALSE stops at the first match, the topmost one in the Z order. EnumWindows then returns
    // FALSE as well, which is no error here.
    return FALSE;
  }
  return TRUE;
}

// Visibility is part of the test because menu and tooltip windows can exist while hidden; one of
// those must not pass for a shown one.
HWND VisibleOfClass(const char* cls) {
  Search search = {cls, nullptr};
  EnumWindows(MatchVisible, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Serves both EnumWindows and EnumChildWindows. The handles are gathered first and queried later,
// so a window may be gone by the time it is looked at.
BOOL CALLBACK Collect(HWND window, LPARAM param) noexcept {
  reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
  return TRUE;
}

// EnumChildWindows also visits children of children, so the list holds all descendants. Its order
// gives the numbers that children prints and click takes; they agree as long as no window comes or
// goes in between.
std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> out;
  EnumChildWindows(parent, Collect, reinterpret_cast<LPARAM>(&out));
  return out;
}

HWND NeedWindow(const State& state) {
  if (!state.window || !IsWindow(state.window)) Fail("no window found yet");
  return state.window;
}

// The hook DLL lies beside the driver; hooked into the window's own thread, it answers the
// registered message there (menus and scroll bars cannot be read from another process under
// Wine) and leaves its report in a shared mapping.
std::string AskHook(const State& state, HWND window, const char* message, WPARAM wParam) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string dllPath = path;
  // Adding 1 keeps the backslash: "C:\t\driver.exe" is cut to "C:\t\" before the DLL's name is
  // added.
  dllPath = dllPath.substr(0, dllPath.find_last_of('\\') + 1) + "e2e_menuhook.dll";
  HMODULE dll = LoadLibraryA(dllPath.c_str());
  if (!dll) Fail("cannot load %s (%lu)", dllPath.c_str(), GetLastError());
  auto proc = reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(dll, "E2EMenuHook")));
  if (!proc) Fail("hook procedure missing");
  HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, e2ehook::kMappingSize,
                                      e2ehook::kMappingName);
  if (!mapping) Fail("cannot make the mapping (%lu)", GetLastError());
  char* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, e2ehook::kMappingSize));
  if (!view) Fail("cannot map (%lu)", GetLastError());
  // Emptied before asking, so a hook that writes nothing leaves an empty report and not an older
  // one. The callers then notice that the expected first word is missing.
  view[0] = '\0';
  DWORD thread = GetWindowThreadProcessId(window, nullptr);
  // WH_CALLWNDPROC sees messages that are sent, not those taken from the queue, so the request
  // below has to be sent and not posted. Naming the thread limits the hook to the one that owns
  // the window.
  HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, proc, dll, thread);
  if (!hook) Fail("cannot hook thread %lu (%lu)", thread, GetLastError());
  DWORD_PTR ignored = 0;
  // Returns once the window's thread has handled the message, and the hook runs before the window
  // procedure, so the report can be read right after. The window's own result is of no use and is
  // ignored.
  if (!SendMessageTimeoutA(window, RegisterWindowMessageA(message), wParam, 0, SMTO_ABORTIFHUNG, state.timeoutMs,
                           &ignored))
    Fail("the window did not answer");
  UnhookWindowsHookEx(hook);
  // Copied up to the first zero byte while the view is still mapped; after UnmapViewOfFile the
  // pointer is invalid.
  std::string report(view);
  UnmapViewOfFile(view);
  CloseHandle(mapping);
  return report;
}

// Asks the popup window for its menu handle, lets the hook read that menu inside its own process,
// and splits the report: a "count" line, then one line for each item.
void ReadMenu(State& state, bool print = true) {
  DWORD_PTR menu = 0;
  if (!SendMessageTimeoutA(state.menu, MN_GETHMENU, 0, 0, SMTO_ABORTIFHUNG, state.timeoutMs, &menu) || !menu)
    Fail("no menu handle from the popup window");
  std::string report = AskHook(state, state.menu, e2ehook::kReadMenuMessage, static_cast<WPARAM>(menu));
  if (report.compare(0, 6, "count ") != 0) Fail("the hook did not report the menu");
  state.items.clear();
  // Skips the "count" line. The number of items comes from the lines that follow, not from that
  // figure.
  std::size_t pos = report.find('\n') + 1;
  while (pos < report.size()) {
    std::size_t end = report.find('\n', pos);
    Item item;
    item.line = report.substr(pos, end - pos);
    item.separator = item.line.find(" separator") != std::string::npos;
    state.items.push_back(item);
    pos = end + 1;
  }
  // Choose reads the menu again at every poll; printing there would flood the runner with copies.
  if (!print) return;
  Out("menu %u\n", static_cast<unsigned>(state.items.size()));
  for (const auto& item : state.items) Out("%s\n", item.line.c_str());
}

// The item whose state carries MFS_HILITE, or -1.
int Highlighted(const State& state) {
  for (std::size_t i = 0; i < state.items.size(); ++i) {
    const std::string& line = state.items[i].line;
    const std::size_t at = line.find(" state ");
    // The 7 steps over " state " to the hex digits: for " state 80" strtoul gives 0x80, which
    // contains MFS_HILITE.
    if (at != std::string::npos && (std::strtoul(line.c_str() + at + 7, nullptr, 16) & MFS_HILITE))
      return static_cast<int>(i);
  }
  return -1;
}

std::string ReadScroll(const State& state, HWND window, int bar) {
  return AskHook(state, window, e2ehook::kReadScrollMessage, static_cast<WPARAM>(bar));
}

void OpenMenu(State& state) {
  // A menu already held and still shown is neither read nor printed again, so a choose after menu
  // prints just its own line. Otherwise this waits for one and prints it first.
  if (state.menu && IsWindow(state.menu) && IsWindowVisible(state.menu)) return;
  state.menu = WaitFor(state, "the popup menu", [] { return VisibleOfClass("#32768"); });
  ReadMenu(state);
}

void WaitMenuClosed(State& state) {
  // A hidden window counts as closed, like a destroyed one. Clearing state.menu afterwards makes
  // the next OpenMenu wait for a new menu.
  HWND menu = state.menu;
  WaitFor(state, "the menu to close",
          [menu]() -> HWND { return IsWindow(menu) && IsWindowVisible(menu) ? nullptr : reinterpret_cast<HWND>(1); });
  state.menu = nullptr;
}

// The lParam mimics a real key: 1 is a repeat count of one, and 0xC0000001 adds bits 30 and 31,
// "was down" and "is being released".
void PostKey(HWND window, WPARAM key) {
  PostMessageA(window, WM_KEYDOWN, key, 1);
  PostMessageA(window, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}

void Choose(State& state, int index) {
  OpenMenu(state);
  // Checked before any key is posted, so a bad index leaves the menu untouched.
  if (index < 0 || index >= static_cast<int>(state.items.size()) || state.items[index].separator)
    Fail("no item %d to choose", index);
  // The keys skip separators: count the items the highlight passes through.
  int downs = 0;
  // For item, separator, item and index 2 this gives 2 presses, not 3. The count assumes that
  // nothing is highlighted yet, so that the first press lands on the first item.
  for (int i = 0; i <= index; ++i) downs += state.items[i].separator ? 0 : 1;
  for (int i = 0; i < downs; ++i) PostKey(state.menu, VK_DOWN);
  // Return only once the highlight is on the item: a wrong item chosen would look like a program
  // that did not act on the right one.
  WaitFor(state, "the highlight on the item", [&]() -> HWND {
    // Posted keys are handled later, in the menu's own time, so the highlight has to be read
    // afresh at each try.
    ReadMenu(state, false);
    return Highlighted(state) == index ? state.menu : nullptr;
  });
  PostKey(state.menu, VK_RETURN);
  WaitMenuClosed(state);
  Out("chose %d\n", index);
}

void ReadBox(State& state) {
  state.box = WaitFor(state, "a message box", [] { return VisibleOfClass("#32770"); });
  char text[4096] = {};
  // In a message box the static control with ID 0xFFFF holds the message. The buffer is zeroed, so
  // a dialog without such a control gives "-" as its text.
  GetDlgItemTextA(state.box, 0xFFFF, text, sizeof text);
  Out("box caption %s text %s\n", Hex(Text(state.box)).c_str(), Hex(text).c_str());
  // The standard button IDs run without a gap from IDOK (1) to IDNO (7). Those the box lacks or
  // hides are left out, and the printed ID is what press expects.
  for (int id = IDOK; id <= IDNO; ++id)
    if (HWND button = GetDlgItem(state.box, id))
      if (IsWindowVisible(button)) Out("button %d %s\n", id, Hex(Text(button)).c_str());
}

void Press(State& state, int id) {
  // A box read earlier is used as it is; without one, this waits for a box and prints it before
  // pressing.
  if (!state.box || !IsWindow(state.box)) ReadBox(state);
  HWND button = GetDlgItem(state.box, id);
  if (!button) Fail("the box has no button %d", id);
  PostMessageA(button, BM_CLICK, 0, 0);
  HWND box = state.box;
  WaitFor(state, "the box to close",
          [box]() -> HWND { return IsWindow(box) && IsWindowVisible(box) ? nullptr : reinterpret_cast<HWND>(1); });
  state.box = nullptr;
  Out("pressed %d\n", id);
}

void PrintWindow(const char* tag, HWND window) {
  // Stays 0 if the window vanished before the call.
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  Out("%s class %s pid %lu visible %d caption %s\n", tag, ClassOf(window).c_str(), pid, IsWindowVisible(window) ? 1 : 0,
      Hex(Text(window)).c_str());
}

// The arguments after a command, taken one at a time.
struct Args {
  int argc;
  char** argv;
  int i;
  const char* command;
  // Knows nothing of where the next command begins: in "find CLASS menu" the word menu is taken as
  // the caption. Only the end of the command line is reported as a missing argument.
  const char* Next() {
    if (i >= argc) Fail("%s: argument missing", command);
    return argv[i++];
  }
};

void Timeout(State& state, Args& args) { state.timeoutMs = static_cast<DWORD>(Number(args.Next())); }

void Start(State& state, Args& args) {
  // A copy, because CreateProcess takes its command line as a writable buffer.
  std::string line = args.Next();
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &state.started))
    Fail("cannot start %s (%lu)", line.c_str(), GetLastError());
  // The result is not checked: the call fails at once for a program without a message queue.
  // Waiting for a particular window is left to find.
  WaitForInputIdle(state.started.hProcess, state.timeoutMs);
  Out("started %lu\n", state.started.dwProcessId);
}

// The handle is kept, so the exit code can be asked for again.
void WaitExit(State& state, Args&) {
  if (!state.started.hProcess) Fail("nothing started");
  if (WaitForSingleObject(state.started.hProcess, state.timeoutMs) != WAIT_OBJECT_0)
    Fail("timeout waiting for the exit");
  DWORD code = 0;
  GetExitCodeProcess(state.started.hProcess, &code);
  Out("exit %lu\n", code);
}

void Find(State& state, Args& args) {
  std::string cls = Arg(args.Next()), caption = Arg(args.Next());
  state.window = WaitFor(state, "the window", [&] { return FindTop(cls, caption); });
  PrintWindow("window", state.window);
}

void Child(State& state, Args& args) {
  std::string cls = Arg(args.Next());
  // Taken once, before the wait: state.window is replaced only after a match. The children are
  // listed anew at each try, so one created late is found.
  HWND parent = NeedWindow(state);
  state.window = WaitFor(state, "the child window", [&]() -> HWND {
    for (HWND child : Children(parent))
      if (ClassOf(child) == cls) return child;
    return nullptr;
  });
  PrintWindow("window", state.window);
}

// Goes by existence, not by visibility: a window that is merely hidden still keeps this waiting.
void Gone(State& state, Args& args) {
  std::string cls = Arg(args.Next()), caption = Arg(args.Next());
  WaitFor(state, "the window to go",
          [&]() -> HWND { return FindTop(cls, caption) ? nullptr : reinterpret_cast<HWND>(1); });
  Out("gone\n");
}

void Post(State& state, Args& args) {
  auto message = static_cast<UINT>(Number(args.Next()));
  auto wParam = static_cast<WPARAM>(Number(args.Next()));
  auto lParam = static_cast<LPARAM>(Number(args.Next()));
  if (!PostMessageA(NeedWindow(state), message, wParam, lParam)) Fail("post failed (%lu)", GetLastError());
  // Says that the message is in the queue, not that the program has acted on it. A later command
  // has to wait for the effect.
  Out("posted\n");
}

// The shell's record of the found window's icon ID, the first layout (as the program's own).
NOTIFYICONDATAA IconRecord(const State& state, UINT id) {
  // Zeroed, so uFlags names no field to change. This is what makes the NIM_MODIFY in ShellHolds a
  // pure question.
  NOTIFYICONDATAA data = {};
  data.cbSize = NOTIFYICONDATAA_V1_SIZE;
  data.hWnd = NeedWindow(state);
  data.uID = id;
  return data;
}

// A modify that changes nothing succeeds only for an icon the shell holds.
bool ShellHolds(const State& state, UINT id) {
  NOTIFYICONDATAA data = IconRecord(state, id);
  return Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

// What a dying taskbar does to the icon: the shell forgets it, the program is not told.
void IconDelete(State& state, Args& args) {
  auto id = static_cast<UINT>(Number(args.Next()));
  NOTIFYICONDATAA data = IconRecord(state, id);
  if (!Shell_NotifyIconA(NIM_DELETE, &data)) Fail("the shell holds no icon %u of the window", id);
  Out("icon-deleted %u\n", id);
}

void IconThere(State& state, Args& args) {
  auto id = static_cast<UINT>(Number(args.Next()));
  // IconRecord checks the window at every try, so if it is destroyed meanwhile the command fails
  // at once instead of running to the timeout.
  WaitFor(state, "the icon", [&]() -> HWND { return ShellHolds(state, id) ? state.window : nullptr; });
  Out("icon-there %u\n", id);
}

// The window must still exist: its destruction ends this with an error and does not count as the
// icon having gone.
void IconGone(State& state, Args& args) {
  auto id = static_cast<UINT>(Number(args.Next()));
  WaitFor(state, "the icon to go",
          [&]() -> HWND { return ShellHolds(state, id) ? nullptr : reinterpret_cast<HWND>(1); });
  Out("icon-gone %u\n", id);
}

// What a new taskbar does: the registered message to every top-level window.
void Broadcast(State&, Args& args) {
  std::string name = Arg(args.Next());
  // The same name gives every program in the session the same number, so the name is all that has
  // to be agreed on.
  UINT message = RegisterWindowMessageA(name.c_str());
  if (!message || !PostMessageA(HWND_BROADCAST, message, 0, 0))
    Fail("cannot broadcast %s (%lu)", name.c_str(), GetLastError());
  Out("broadcast %s\n", name.c_str());
}

// The tip the notification area shows while the pointer rests on an icon.
void Tip(State& state, Args&) {
  HWND tooltip = WaitFor(state, "a shown tip", [] { return VisibleOfClass("tooltips_class32"); });
  std::string report = AskHook(state, tooltip, e2ehook::kReadTipMessage, 0);
  if (report.compare(0, 4, "tip ") != 0) Fail("the tip was not read: %s", report.c_str());
  // The handle shows whether two readings came from the same tooltip window.
  Out("%s window %p\n", report.c_str(), static_cast<void*>(tooltip));
}

void Menu(State& state, Args&) {
  // Forgetting the held menu forces OpenMenu past its shortcut, so this command reads and prints
  // the items each time.
  state.menu = nullptr;
  OpenMenu(state);
}

void ChooseItem(State& state, Args& args) { Choose(state, static_cast<int>(Number(args.Next()))); }

void Escape(State& state, Args&) {
  OpenMenu(state);
  PostKey(state.menu, VK_ESCAPE);
  WaitMenuClosed(state);
  Out("escaped\n");
}

void Box(State& state, Args&) { ReadBox(state); }

void PressButton(State& state, Args& args) { Press(state, static_cast<int>(Number(args.Next()))); }

void ListChildren(State& state, Args&) {
  int n = 0;
  for (HWND child : Children(NeedWindow(state)))
    Out("child %d class %s id %d visible %d enabled %d text %s\n", n++, ClassOf(child).c_str(), GetDlgCtrlID(child),
        IsWindowVisible(child) ? 1 : 0, IsWindowEnabled(child) ? 1 : 0, Hex(Text(child)).c_str());
}

void Click(State& state, Args& args) {
  // A negative number becomes a huge size_t, so the one comparison below refuses it too.
  auto n = static_cast<std::size_t>(Number(args.Next()));
  auto children = Children(NeedWindow(state));
  if (n >= children.size()) Fail("no child %u", static_cast<unsigned>(n));
  // Posted: the click may open a modal box whose answer the next commands give.
  PostMessageA(children[n], BM_CLICK, 0, 0);
  Out("clicked %u\n", static_cast<unsigned>(n));
}

void Visible(State& state, Args& args) {
  bool want = Number(args.Next()) != 0;
  HWND window = NeedWindow(state);
  WaitFor(state, want ? "the window to show" : "the window to hide",
          [&]() -> HWND { return (IsWindowVisible(window) != FALSE) == want ? window : nullptr; });
  Out("visible %d\n", want ? 1 : 0);
}

void WindowState(State& state, Args&) {
  HWND window = NeedWindow(state);
  RECT rect = {};
  GetWindowRect(window, &rect);
  // The rectangle is in screen coordinates with right and bottom just outside the window, so the
  // width is right minus left.
  Out("state visible %d iconic %d rect %ld %ld %ld %ld\n", IsWindowVisible(window) ? 1 : 0, IsIconic(window) ? 1 : 0,
      rect.left, rect.top, rect.right, rect.bottom);
}

void TopWindows(State&, Args&) {
  std::vector<HWND> tops;
  EnumWindows(Collect, reinterpret_cast<LPARAM>(&tops));
  for (HWND window : tops) PrintWindow("top", window);
}

void Scroll(State& state, Args& args) {
  std::string bar = args.Next();
  if (bar != "vert" && bar != "horz") Fail("scroll vert or horz, not %s", bar.c_str());
  std::string info = ReadScroll(state, NeedWindow(state), bar == "vert" ? SB_VERT : SB_HORZ);
  // Any report not starting with "min " is taken as the hook's reason and goes into the error
  // line.
  if (info.compare(0, 4, "min ") != 0) Fail("no %s scroll bar: %s", bar.c_str(), info.c_str());
  Out("scroll %s %s\n", bar.c_str(), info.c_str());
}

void Client(State& state, Args&) {
  HWND window = NeedWindow(state);
  RECT rect = {};
  GetClientRect(window, &rect);
  // The client rectangle starts at 0,0, so its right and bottom are already the width and height;
  // only the corner needs converting. A 200 by 150 area at 100,120 prints "client 100 120 200
  // 150".
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  Out("client %ld %ld %ld %ld\n", origin.x, origin.y, rect.right, rect.bottom);
}

void Extent(State&, Args& args) {
  std::string face = Arg(args.Next());
  auto height = static_cast<int>(Number(args.Next()));
  auto charset = static_cast<DWORD>(Number(args.Next()));
  std::string text = Arg(args.Next());
  HDC dc = GetDC(nullptr);
  // A positive height is that of the character cell, a negative one that of the characters
  // themselves. A face that is not installed is replaced by another font, so success does not
  // prove that the face exists.
  HFONT font = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, charset, 0, 0, 0, 0, face.c_str());
  HGDIOBJ old = SelectObject(dc, font);
  SIZE size = {};
  BOOL measured = GetTextExtentPointA(dc, text.data(), static_cast<int>(text.size()), &size);
  // The old font goes back first: a font still selected into a device context must not be deleted.
  // The checks come after the clean-up, using the results saved before it.
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(nullptr, dc);
  if (!font || !measured) Fail("cannot measure in %s", face.c_str());
  Out("extent %ld %ld\n", size.cx, size.cy);
}

void Screen(State&, Args&) { Out("screen %d %d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)); }

void Pause(State&, Args& args) { Sleep(static_cast<DWORD>(Number(args.Next()))); }

// Declared ahead because the table names Help and Help walks the table.
void Help(State&, Args&);

// The args and what texts serve the help list alone. How many arguments a command takes is decided
// by its function's calls to Next, so the two must be changed together.
struct Command {
  const char* name;
  void (*run)(State&, Args&);
  const char* args;
  const char* what;  // what it does -> what it prints
};

// "-" is any class or caption, "hex:..." gives raw bytes; waits end at the timeout.
constexpr Command kCommands[] = {
    {"timeout", Timeout, "MS", "wait limit of the following commands (default 30000)"},
    {"start", Start, "CMDLINE", "start a program, wait until it waits for input -> started PID"},
    {"wait-exit", WaitExit, "", "wait for the started program to end -> exit CODE"},
    {"find", Find, "CLASS CAPTION", "wait for a top-level window -> window ..."},
    {"child", Child, "CLASS", "wait for a window of CLASS inside the found one -> window ..."},
    {"gone", Gone, "CLASS CAPTION", "wait until no such top-level window is left -> gone"},
    {"post", Post, "MSG WPARAM LPARAM", "post to the found window (numbers or WM_ names) -> posted"},
    {"icon-delete", IconDelete, "ID", "the shell forgets the found window's icon ID -> icon-deleted ID"},
    {"icon-there", IconThere, "ID", "wait until the shell holds the found window's icon ID -> icon-there ID"},
    {"icon-gone", IconGone, "ID", "wait until the shell holds no icon ID of the found window -> icon-gone ID"},
    {"broadcast", Broadcast, "NAME", "post the registered message NAME to every top-level window -> broadcast NAME"},
    {"tip", Tip, "", "wait for a shown tooltip (the pointer on an icon), read its text -> tip HEX window HWND"},
    {"menu", Menu, "", "wait for the open popup menu, read its items -> menu N, item ..."},
    {"choose", ChooseItem, "INDEX", "pick item INDEX of the open menu with the keys -> chose INDEX"},
    {"escape", Escape, "", "close the open menu -> escaped"},
    {"box", Box, "", "wait for a message box, read it -> box ..., button ..."},
    {"press", PressButton, "ID", "press button ID of the box, wait until it closes -> pressed ID"},
    {"children", ListChildren, "", "list the found window's child windows -> child ..."},
    {"click", Click, "N", "click child N of the found window -> clicked N"},
    {"visible", Visible, "0|1", "wait until the found window is hidden / shown -> visible 0|1"},
    {"state", WindowState, "", "the found window's visibility and place -> state ..."},
    {"windows", TopWindows, "", "list every top-level window -> top ..."},
    {"scroll", Scroll, "vert|horz", "the found window's standard scroll bar -> scroll ..."},
    {"client", Client, "", "the found window's client area on the screen -> client X Y W H"},
    {"extent", Extent, "FACE HEIGHT CHARSET TEXT", "size of TEXT in that font on the screen -> extent CX CY"},
    {"screen", Screen, "", "the screen's size in pixels -> screen W H"},
    {"sleep", Pause, "MS", "wait"},
    {"help", Help, "", "this list"},
};

void Help(State&, Args&) {
  for (const auto& command : kCommands) {
    std::string call = std::string(command.name) + " " + command.args;
    // Pads the call to 30 columns. The longest, extent with its four arguments, has 31 characters
    // and pushes its text one column further.
    Out("%-30s %s\n", call.c_str(), command.what);
  }
}

int Run(int argc, char** argv) {
  // One state for the whole command line, so order counts: find has to come before post, for
  // example.
  State state;
  Out("driver %lu\n", GetCurrentProcessId());
  Args args{argc, argv, 1, ""};
  // Each function must leave args.i on the next command's name. In "find C - post WM_CLOSE 0 0"
  // find starts at 1, takes 2 and 3, and the loop goes on with post at 4. An empty command line
  // prints the driver line and succeeds.
  while (args.i < argc) {
    args.command = argv[args.i++];
    const Command* found = nullptr;
    for (const auto& command : kCommands)
      if (std::strcmp(command.name, args.command) == 0) found = &command;
    if (!found) Fail("unknown command %s", args.command);
    found->run(state, args);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Keeps "\n" from being written as "\r\n". It has to come before the first output, which Run
  // makes at once.
  _setmode(_fileno(stdout), _O_BINARY);
  return Run(argc, argv);
}
