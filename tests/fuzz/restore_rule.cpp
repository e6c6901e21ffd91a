// The change record and the restore rule on any input. A record's parser ends, never reads past
// the bytes, and what it accepts writes back to a record it reads the same. The rule, on chains
// made of the fuzzer's bytes: it puts bytes back whole only over a missing file or one that
// changes of ours left, touches no other line than the two values, and a restore applied to its
// own result (with the changes it found applied) writes nothing.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "boot/RestoreRule.h"

namespace {

// A small model of the profile functions: the first "NAME=" line holds the value; a write
// replaces that line, or deletes it, or adds one at the end.
std::optional<std::string> ReadValue(const std::string& bytes, const std::string& name) {
  std::size_t at = 0;
  while (at <= bytes.size()) {
    std::size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    if (bytes.compare(at, name.size() + 1, name + "=") == 0) {
      std::string value = bytes.substr(at + name.size() + 1, end - at - name.size() - 1);
      if (!value.empty() && value.back() == '\r') value.pop_back();
      return value;
    }
    at = end + 1;
  }
  return std::nullopt;
}

TLoaderValues ReadValues(const std::string& bytes) { return {ReadValue(bytes, "timeout"), ReadValue(bytes, "default")}; }

std::string WriteValue(const std::string& bytes, const std::string& name, const std::optional<std::string>& value) {
  std::size_t at = 0;
  while (at <= bytes.size()) {
    std::size_t end = bytes.find('\n', at);
    const std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
    if (bytes.compare(at, name.size() + 1, name + "=") == 0)
      return bytes.substr(0, at) + (value ? name + "=" + *value + "\r\n" : std::string()) + bytes.substr(next);
    if (end == std::string::npos) break;
    at = next;
  }
  return value ? bytes + "\r\n" + name + "=" + *value + "\r\n" : bytes;
}

// Every line but the two values, in order.
std::string OtherLines(const std::string& bytes) {
  std::string out;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find('\n', at);
    const std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
    std::string line = bytes.substr(at, next - at);
    if (line.compare(0, 8, "timeout=") != 0 && line.compare(0, 8, "default=") != 0) out += line;
    at = next;
  }
  return out;
}

int Lines(const std::string& bytes, const std::string& name) {
  int count = 0;
  for (std::size_t at = 0; at <= bytes.size();) {
    if (bytes.compare(at, name.size() + 1, name + "=") == 0) ++count;
    const std::size_t end = bytes.find('\n', at);
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return count;
}

struct TResult {
  std::optional<std::string> boot;
  TLoaderValues values;
};

TResult Apply(const TRestoreDecision& decision, const std::optional<std::string>& boot) {
  std::string bytes = decision.whole ? *decision.whole : boot.value_or("");
  if (decision.key) bytes = WriteValue(bytes, "default", *decision.key);
  if (decision.timeout) bytes = WriteValue(bytes, "timeout", *decision.timeout);
  return {bytes, ReadValues(bytes)};
}

void CheckRule(const TChangeRecord& record, const std::optional<std::string>& boot, bool unreadable) {
  const auto values = boot && !unreadable ? std::optional<TLoaderValues>(ReadValues(*boot)) : std::nullopt;
  const TRestoreDecision decision = DecideRestore(record, boot, values);
  FUZZ_CHECK(!decision.whole || !(decision.timeout || decision.key));
  if (decision.unreadable) FUZZ_CHECK(!decision.Writes());
  if (decision.whole) {
    FUZZ_CHECK(*decision.whole == record.original);
    bool leftByUs = !boot;
    for (const auto& change : record.changes) leftByUs = leftByUs || change.after == *boot;
    FUZZ_CHECK(leftByUs);
  }
  if (!decision.Writes()) return;
  const TResult result = Apply(decision, boot);
  if (boot && !decision.whole) FUZZ_CHECK(OtherLines(*result.boot) == OtherLines(*boot));
  // A value that the file holds twice comes back from under the first one deleted: each restore
  // then writes one line, as the profile functions would.
  if (boot && (Lines(*boot, "timeout") > 1 || Lines(*boot, "default") > 1)) return;
  TChangeRecord found = record;
  found.changes.resize(decision.applied);
  for (auto& change : found.changes) change.replaced = true;
  const TRestoreDecision again = DecideRestore(found, result.boot, result.values);
  FUZZ_CHECK(!again.Writes());
}

std::string Piece(FuzzedDataProvider& data) { return data.ConsumeRandomLengthString(64); }

// A chain as our changes make them, from a pool of a few files, keys and values, so that the
// fuzzer reaches every row; the boot file then is any of those files, edited or not.
void StructuredCase(FuzzedDataProvider& data) {
  const std::string keys[] = {"A", "B", "C"};
  const auto pickKey = [&] { return keys[data.ConsumeIntegralInRange<int>(0, 2)]; };
  std::vector<std::string> files;
  const auto makeFile = [&] {
    std::string file = Piece(data);
    if (data.ConsumeBool()) file += "timeout=" + std::string(data.ConsumeBool() ? "0" : "30") + "\r\n";
    if (data.ConsumeBool()) file += "default=" + pickKey() + "\r\n";
    return file + Piece(data);
  };
  TChangeRecord record;
  record.original = makeFile();
  files.push_back(record.original);
  const int count = data.ConsumeIntegralInRange<int>(0, 4);
  for (int i = 0; i < count; ++i) {
    TChangeRecord::TChange change;
    change.owner = data.ConsumeBool() ? "C:\\A\\" : "D:\\B\\";
    change.key = pickKey();
    switch (data.ConsumeIntegralInRange<int>(0, 2)) {
      case 0: change.before = record.changes.empty() ? record.original : record.changes.back().after; break;
      case 1: change.before = files[data.ConsumeIntegralInRange<std::size_t>(0, files.size() - 1)]; break;
      default: change.before = makeFile(); break;
    }
    change.beforeValues = ReadValues(change.before);
    change.after = WriteValue(WriteValue(change.before, "timeout", "0"), "default", change.key);
    change.replaced = i + 1 < count || data.ConsumeBool();
    files.push_back(change.before);
    files.push_back(change.after);
    record.changes.push_back(change);
  }
  std::optional<std::string> boot = files[data.ConsumeIntegralInRange<std::size_t>(0, files.size() - 1)];
  switch (data.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: boot = std::nullopt; break;
    case 1: *boot = WriteValue(*boot, data.ConsumeBool() ? "timeout" : "default", Piece(data)); break;
    case 2: *boot += Piece(data); break;
    default: break;
  }
  CheckRule(record, boot, data.ConsumeIntegralInRange<int>(0, 15) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) return 0;
  if (bytes[0] & 1) {
    FuzzedDataProvider data(bytes + 1, size - 1);
    StructuredCase(data);
    return 0;
  }
  const std::string input(reinterpret_cast<const char*>(bytes + 1), size - 1);
  if (const auto record = TChangeRecord::Parse(input)) {
    FUZZ_CHECK(TChangeRecord::Parse(record->Bytes()) == record);
    CheckRule(*record, record->original + "x", false);
  }
  if (const auto earlier = TEarlierRecord::Parse(input)) FUZZ_CHECK(TEarlierRecord::Parse(earlier->Bytes()) == earlier);
  return 0;
}
