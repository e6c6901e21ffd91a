#include "boot/RestoreRule.h"

#include <algorithm>
#include <utility>

namespace {

const std::string kHeader = "Tarnwick2000 change record 2\r\n";
const std::string kEarlierHeader = "Tarnwick2000 change record\r\n";
const std::string kCrLf = "\r\n";

// A field is "NAME SIZE" CR LF, then SIZE bytes and CR LF; a mark is "NAME" CR LF alone.
void PutField(std::string& out, const char* name, const std::string& value) {
  out += name;
  out += ' ';
  out += std::to_string(static_cast<std::uint64_t>(value.size()));
  out += kCrLf;
  out += value;
  out += kCrLf;
}

void PutMark(std::string& out, const char* name) {
  out += name;
  out += kCrLf;
}

// Decimal digits only, at most 19 of them: every such number fits 64 bits.
std::optional<std::uint64_t> ParseSize(const std::string& text) {
  if (text.empty() || text.size() > 19) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

// Reads a record from front to back; every read checks the bytes left before it takes any.
class TReader {
 public:
  explicit TReader(const std::string& bytes) : FBytes(bytes) {}

  bool AtEnd() const { return FAt == FBytes.size(); }
  bool Literal(const std::string& text) {
    if (FBytes.compare(FAt, text.size(), text) != 0) return false;
    FAt += text.size();
    return true;
  }
  // The next line, without its CR LF; nothing when there is no CR LF.
  std::optional<std::string> Line() {
    const std::size_t end = FBytes.find(kCrLf, FAt);
    if (end == std::string::npos) return std::nullopt;
    std::string line = FBytes.substr(FAt, end - FAt);
    FAt = end + kCrLf.size();
    return line;
  }
  // SIZE bytes and their CR LF.
  std::optional<std::string> Sized(std::uint64_t size) {
    const std::uint64_t left = FBytes.size() - FAt;
    if (size > left || left - size < kCrLf.size()) return std::nullopt;
    const auto count = static_cast<std::size_t>(size);
    if (FBytes.compare(FAt + count, kCrLf.size(), kCrLf) != 0) return std::nullopt;
    std::string value = FBytes.substr(FAt, count);
    FAt += count + kCrLf.size();
    return value;
  }
  std::optional<std::string> Field(const std::string& name) {
    const std::size_t at = FAt;
    const auto line = Line();
    if (line && line->compare(0, name.size() + 1, name + " ") == 0)
      if (const auto size = ParseSize(line->substr(name.size() + 1)))
        if (auto value = Sized(*size)) return value;
    FAt = at;
    return std::nullopt;
  }
  bool Mark(const std::string& name) { return Literal(name + kCrLf); }

 private:
  const std::string& FBytes;
  std::size_t FAt = 0;
};

bool LoaderWrote(const std::optional<std::string>& value, const std::string& written) {
  return value && *value == written;
}

// Follows one value back through the changes, newest first: while it holds what a change wrote,
// the value before that change is the one to go back to. Nothing when the newest change's value is
// not there any more (someone else wrote it since).
template <typename Written, typename Before>
std::optional<std::optional<std::string>> ValueBefore(const std::vector<TChangeRecord::TChange>& changes,
                                                      std::size_t count, std::optional<std::string> value,
                                                      Written written, Before before) {
  std::optional<std::optional<std::string>> target;
  for (std::size_t i = count; i-- > 0;) {
    if (!LoaderWrote(value, written(changes[i]))) break;
    value = before(changes[i]);
    target = value;
  }
  return target;
}

}  // namespace

bool TChangeRecord::Mentions(const std::string& owner) const {
  return std::any_of(changes.begin(), changes.end(), [&](const TChange& c) { return c.owner == owner; }) ||
         (ask && ask->owner == owner) || std::find(settled.begin(), settled.end(), owner) != settled.end();
}

std::string TChangeRecord::Bytes() const {
  std::string out = kHeader;
  PutField(out, "original", original);
  for (const auto& change : changes) {
    PutMark(out, change.replaced ? "change" : "writing");
    PutField(out, "owner", change.owner);
    PutField(out, "key", change.key);
    PutField(out, "before", change.before);
    if (change.beforeValues.timeout) PutField(out, "timeout", *change.beforeValues.timeout);
    if (change.beforeValues.key) PutField(out, "default", *change.beforeValues.key);
    PutField(out, "after", change.after);
  }
  if (ask) {
    PutMark(out, "ask");
    PutField(out, "owner", ask->owner);
  }
  for (const auto& owner : settled) PutField(out, "settled", owner);
  return out;
}

std::optional<TChangeRecord> TChangeRecord::Parse(const std::string& bytes) {
  TReader in(bytes);
  TChangeRecord record;
  if (!in.Literal(kHeader)) return std::nullopt;
  auto original = in.Field("original");
  if (!original) return std::nullopt;
  record.original = std::move(*original);
  for (;;) {
    TChange change;
    if (in.Mark("writing")) {
      change.replaced = false;
    } else if (!in.Mark("change")) {
      break;
    }
    auto owner = in.Field("owner");
    auto key = owner ? in.Field("key") : std::nullopt;
    auto before = key ? in.Field("before") : std::nullopt;
    if (!before) return std::nullopt;
    change.beforeValues.timeout = in.Field("timeout");
    change.beforeValues.key = in.Field("default");
    auto after = in.Field("after");
    if (!after) return std::nullopt;
    change.owner = std::move(*owner);
    change.key = std::move(*key);
    change.before = std::move(*before);
    change.after = std::move(*after);
    record.changes.push_back(std::move(change));
  }
  if (in.Mark("ask")) {
    auto owner = in.Field("owner");
    if (!owner) return std::nullopt;
    record.ask = TAsk{std::move(*owner)};
  }
  while (auto owner = in.Field("settled")) record.settled.push_back(std::move(*owner));
  if (!in.AtEnd()) return std::nullopt;
  return record;
}

// The header, then per change its key, its byte count and its bytes, each ended by CR LF.
std::string TEarlierRecord::Bytes() const {
  std::string out = kEarlierHeader;
  for (const auto& change : changes)
    out += change.key + kCrLf + std::to_string(static_cast<std::uint64_t>(change.after.size())) + kCrLf +
           change.after + kCrLf;
  return out;
}

std::optional<TEarlierRecord> TEarlierRecord::Parse(const std::string& bytes) {
  TReader in(bytes);
  if (!in.Literal(kEarlierHeader)) return std::nullopt;
  TEarlierRecord record;
  while (!in.AtEnd()) {
    auto key = in.Line();
    auto size = key ? in.Line() : std::nullopt;
    auto count = size ? ParseSize(*size) : std::nullopt;
    auto after = count ? in.Sized(*count) : std::nullopt;
    if (!after) return std::nullopt;
    record.changes.push_back({std::move(*key), std::move(*after)});
  }
  return record;
}

TChangeRecord TEarlierRecord::AsChain(const std::string& owner, const std::string& copy,
                                      const TLoaderValues& copyValues) const {
  TChangeRecord chain;
  chain.original = copy;
  for (const auto& change : changes) {
    // That version kept no bytes before a later change of its run: each is taken as applied to
    // what the one before left, with that one's values.
    const bool first = chain.changes.empty();
    TChangeRecord::TChange link;
    link.owner = owner;
    link.key = change.key;
    link.before = first ? copy : chain.changes.back().after;
    link.beforeValues = first ? copyValues : TLoaderValues{"0", chain.changes.back().key};
    link.after = change.after;
    chain.changes.push_back(std::move(link));
  }
  return chain;
}

bool LostToPowerLoss(const std::string& bytes) {
  return !bytes.empty() && bytes.find_first_not_of('\0') == std::string::npos;
}

TRestoreDecision DecideRestore(const TChangeRecord& record, const std::optional<std::string>& boot,
                               const std::optional<TLoaderValues>& values) {
  const auto& changes = record.changes;
  // A change whose replace never happened (the power went between the record and the replace)
  // left the file as it found it: it wrote nothing.
  std::size_t count = changes.size();
  if (count > 0 && !changes[count - 1].replaced && boot && *boot == changes[count - 1].before &&
      *boot != changes[count - 1].after)
    --count;
  TRestoreDecision decision;
  decision.applied = count;
  if (count == 0) return decision;
  if (!boot) {
    decision.outcome = TRestoreOutcome::PutBackWhole;
    decision.whole = record.original;
    return decision;
  }
  if (*boot == record.original) {
    decision.outcome = TRestoreOutcome::AlreadyAsBefore;
    return decision;
  }
  bool ours = changes[0].before == record.original && *boot == changes[count - 1].after;
  for (std::size_t i = 1; i < count && ours; ++i) ours = changes[i].before == changes[i - 1].after;
  if (ours) {
    decision.outcome = TRestoreOutcome::PutBackWhole;
    decision.whole = record.original;
    return decision;
  }
  if (!values) {
    decision.outcome = TRestoreOutcome::ChangedAgain;
    decision.unreadable = true;
    return decision;
  }
  const auto timeout = ValueBefore(
      changes, count, values->timeout, [](const TChangeRecord::TChange&) { return std::string("0"); },
      [](const TChangeRecord::TChange& c) { return c.beforeValues.timeout; });
  const auto key = ValueBefore(
      changes, count, values->key, [](const TChangeRecord::TChange& c) { return c.key; },
      [](const TChangeRecord::TChange& c) { return c.beforeValues.key; });
  if (timeout && *timeout != values->timeout) decision.timeout = timeout;
  if (key && *key != values->key) decision.key = key;
  if (timeout && key) {
    decision.outcome = TRestoreOutcome::ValuesPutBack;
  } else if (key) {
    decision.outcome = TRestoreOutcome::DefaultPutBack;
  } else if (timeout) {
    decision.outcome = TRestoreOutcome::TimeoutPutBack;
  } else {
    decision.outcome = TRestoreOutcome::ChangedAgain;
  }
  return decision;
}
