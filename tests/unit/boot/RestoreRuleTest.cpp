/*
 * Checks the rule that decides what goes back into a boot file after a chain of recorded changes,
 * and the byte formats that keep those records. File makes the text of a boot file from two values
 * and its other lines, Change turns such a file into a record entry with the state before and the
 * bytes after, and Chain sets entries behind an original. Each row of the main table hands
 * DecideRestore a record, the present bytes and the present values, and compares the decision. The
 * later tests write records to bytes, parse them back and feed the parser damaged ones.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "boot/RestoreRule.h"

namespace {

using Value = std::optional<std::string>;

// A boot file as its two values and the rest of its lines; the rule only compares bytes, and
// reads values through what the caller hands it.
struct File {
  // The defaults are the user's untouched file; an empty value means that its line is absent,
  // which differs from a line with empty text.
  Value timeout = "30";
  Value key = "multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS";
  std::string rest = "[operating systems]\r\nmulti(0)disk(0)rdisk(0)partition(1)\\WINDOWS=\"XP\"\r\n";

  std::string Bytes() const {
    std::string out = "[boot loader]\r\n";
    if (timeout) out += "timeout=" + *timeout + "\r\n";
    if (key) out += "default=" + *key + "\r\n";
    return out + rest;
  }
  TLoaderValues Values() const { return {timeout, key}; }
  // The added line goes into `rest`, so the bytes differ from the source file while both values
  // stay equal. This is how the rows make a hand edit that rules out putting the file back whole
  // but not putting back single values.
  File Edited(const std::string& line) const {
    File edited = *this;
    edited.rest += line + "\r\n";
    return edited;
  }
  // `rest` is carried over, so a.Edited(x).With(t, k) keeps the hand edit beneath the new values.
  File With(Value newTimeout, Value newKey) const {
    File changed = *this;
    changed.timeout = newTimeout;
    changed.key = newKey;
    return changed;
  }
};

const std::string kA = "C:\\Tarnwick\\", kB = "D:\\Tools\\";
const std::string kXp = "multi(0)disk(0)rdisk(0)partition(1)\\WINDOWS";
const std::string k2000 = "multi(0)disk(0)rdisk(0)partition(2)\\WINNT";
const std::string kNt = "multi(0)disk(0)rdisk(1)partition(1)\\WINNT";

// What a change applied to `before` leaves, as its record entry.
TChangeRecord::TChange Change(const std::string& owner, const std::string& key, const File& before) {
  // A change writes timeout "0" and its key, and nothing else differs between the before and after
  // bytes. `replaced` keeps its default here; Unreplaced clears it for a change that was recorded
  // but whose file was not replaced.
  return {owner, key, before.Bytes(), before.Values(), before.With("0", key).Bytes()};
}

TChangeRecord::TChange Unreplaced(TChangeRecord::TChange change) {
  change.replaced = false;
  return change;
}

struct Row {
  const char* what;
  TChangeRecord record;
  std::optional<File> boot;  // nothing: missing or zeros
  TRestoreOutcome outcome;
  std::optional<std::string> whole = {};
  // Two levels of nothing: the default means the value is not written, while an empty Value()
  // means it is deleted from the file.
  TValueWrite timeout = {}, key = {};
  bool valuesUnreadable = false;
};

// Only the bytes of the original are kept; the values to go back to come from the entries, each of
// which holds the values it found.
TChangeRecord Chain(const File& original, std::vector<TChangeRecord::TChange> changes) {
  TChangeRecord record;
  record.original = original.Bytes();
  record.changes = std::move(changes);
  return record;
}

// The table shows two ways back. The file goes back whole when the present bytes are what the last
// replaced change left and the entries link up to the original. Otherwise each value is judged
// alone: it goes back only if it still is what the last replaced change wrote, and it goes back to
// what the first change found.
TEST(BootRestoreRule, DecidesByWhatHappenedSinceTheFirstChangeWasAsked) {
  const File o;
  const File a1 = o.With("0", k2000);
  const File hand = a1.Edited("C:\\=\"DOS\"");               // a line added while the change was pending
  const File handAsked = o.Edited("C:\\=\"DOS\"");           // the same, while the confirmation was open
  // These are exactly the bytes its change left, yet the file must not go back whole: that change
  // started from `handAsked`, not from the original, and the original would lose the DOS line.
  const File seq4After = handAsked.With("0", k2000);
  TChangeRecord asked = Chain(o, {});
  // An ask without a change means that nothing was written, so a timeout of "0" in the file is the
  // user's own.
  asked.ask = TChangeRecord::TAsk{kA};
  const File noTimeout = File{std::nullopt, kXp};
  // Traced for the hand edit between two changes: the first left `a1`, the second started from
  // `hand`, so the chain is broken. The file still has "0" and kNt, as the second wrote, so both
  // go back to the first's "30" and kXp. In the row with timeout "5" the first change found "5",
  // so that goes back and not the original's "30". Where the file has "7" instead of the written
  // "0", timeout is left alone and only default goes back.
  const Row rows[] = {
      // 1. Two installations: each start puts back the other's change whole, exactly what it left;
      // and chained (the second asked while the first was pending) back to the first's original.
      {"one installation's change, the next start of another", Chain(o, {Change(kA, k2000, o)}), a1,
       TRestoreOutcome::PutBackWhole, o.Bytes()},
      {"two installations' changes chained", Chain(o, {Change(kA, k2000, o), Change(kB, kXp, a1)}),
       a1.With("0", kXp), TRestoreOutcome::PutBackWhole, o.Bytes()},
      // 2. The session ended with the confirmation open: nothing was written, the user's own
      // "timeout=0" since stays.
      {"asked, nothing written, the user's timeout=0 since", asked, o.With("0", kXp), TRestoreOutcome::NoRestoreCopy},
      // 3. A refused restart, a hand edit, another choice: per value, back to before the first.
      {"a hand edit between two changes of one run",
       Chain(o, {Change(kA, k2000, o), Change(kA, kNt, hand)}), hand.With("0", kNt),
       TRestoreOutcome::ValuesPutBack, std::nullopt, Value("30"), Value(kXp)},
      // 4. A hand edit while the confirmation was open: per value, the edit stays.
      {"a hand edit while the confirmation was open", Chain(o, {Change(kA, k2000, handAsked)}), seq4After,
       TRestoreOutcome::ValuesPutBack, std::nullopt, Value("30"), Value(kXp)},
      {"a hand edit of timeout during the confirmation goes back to the user's value",
       Chain(o, {Change(kA, k2000, o.With("5", kXp))}), o.With("0", k2000), TRestoreOutcome::ValuesPutBack,
       std::nullopt, Value("5"), Value(kXp)},
      // The rest of the rule.
      {"the replace never happened", Chain(o, {Unreplaced(Change(kA, k2000, o))}), o, TRestoreOutcome::NoRestoreCopy},
      {"the second replace never happened", Chain(o, {Change(kA, k2000, o), Unreplaced(Change(kA, kXp, a1))}), a1,
       TRestoreOutcome::PutBackWhole, o.Bytes()},
      {"a replaced change undone by hand: the default it found is the user's",
       Chain(o, {Change(kA, k2000, o), Change(kA, kXp, a1.Edited("t"))}), a1.Edited("t"),
       TRestoreOutcome::TimeoutPutBack, std::nullopt, Value("30")},
      {"the boot file missing or zeros", Chain(o, {Change(kA, k2000, o)}), std::nullopt,
       TRestoreOutcome::PutBackWhole, o.Bytes()},
      {"already as before, after a hand edit undone", Chain(o, {Change(kA, k2000, o.Edited("x=1"))}), o,
       TRestoreOutcome::AlreadyAsBefore},
      {"timeout edited since: only default", Chain(o, {Change(kA, k2000, o)}), a1.With("7", k2000).Edited("y"),
       TRestoreOutcome::DefaultPutBack, std::nullopt, std::nullopt, Value(kXp)},
      {"default edited since: only timeout", Chain(o, {Change(kA, k2000, o)}), a1.With("0", "C:\\"),
       TRestoreOutcome::TimeoutPutBack, std::nullopt, Value("30")},
      {"both edited since: nothing", Chain(o, {Change(kA, k2000, o)}), a1.With("12", "C:\\"),
       TRestoreOutcome::ChangedAgain},
      {"default set back by hand to an earlier change's key is the user's",
       Chain(o, {Change(kA, k2000, o), Change(kA, "C:\\", a1)}), a1.Edited("z"), TRestoreOutcome::TimeoutPutBack,
       std::nullopt, Value("30")},
      {"values the file did not have are deleted", Chain(noTimeout, {Change(kA, k2000, noTimeout)}),
       noTimeout.With("0", k2000).Edited("w"), TRestoreOutcome::ValuesPutBack, std::nullopt, Value(), Value(kXp)},
      {"a value already as before is not written again", Chain(o, {Change(kA, k2000, o.With("0", kXp))}),
       o.With("0", k2000).Edited("v"), TRestoreOutcome::ValuesPutBack, std::nullopt, std::nullopt, Value(kXp)},
      {"values that cannot be read: nothing decided", Chain(o, {Change(kA, k2000, o)}), a1.Edited("u"),
       TRestoreOutcome::ChangedAgain, std::nullopt, std::nullopt, std::nullopt, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const auto boot = row.boot ? std::optional<std::string>(row.boot->Bytes()) : std::nullopt;
    // Values are absent both for a missing file and for one that cannot be read; the two differ in
    // `boot`, which is present in the second case.
    const auto values = row.boot && !row.valuesUnreadable ? std::optional<TLoaderValues>(row.boot->Values()) : std::nullopt;
    const TRestoreDecision decision = DecideRestore(row.record, boot, values);
    EXPECT_EQ(decision.outcome, row.outcome);
    EXPECT_EQ(decision.whole, row.whole);
    EXPECT_EQ(decision.timeout, row.timeout);
    EXPECT_EQ(decision.key, row.key);
    // The row with a missing file has no values either, yet must not be reported as unreadable.
    EXPECT_EQ(decision.unreadable, row.valuesUnreadable);
  }
}

TEST(BootRestoreRule, RecordKeepsEveryByteAndRefusesWhatIsNotWhole) {
  // The length is given because the text holds a zero byte, at which a plain C string would end:
  // three letters, the zero and the line end make 6.
  TChangeRecord record = Chain(File{}, {Change("C:\\日本語\\", k2000, File{}.Edited(std::string("nul\0\r\n", 6)))});
  // The after text imitates a field of the format itself, so parsing works only if the stated
  // sizes, and not line ends or field names, decide where a field stops.
  record.changes.push_back({kB, "", "", {}, std::string("\r\n\r\nafter 3\r\nabc\r\n"), false});
  record.ask = TChangeRecord::TAsk{kA};
  record.settled = {kB, ""};
  const std::string bytes = record.Bytes();
  EXPECT_EQ(TChangeRecord::Parse(bytes), record);
  EXPECT_EQ(TChangeRecord::Parse(TChangeRecord{}.Bytes()), TChangeRecord{});

  const std::string header = "Tarnwick2000 change record 2\r\n";
  // Most rows have one defect each. In "a size edited", 4 bytes take "abc" and the carriage
  // return, so no full line end follows. 18446744073709551619 is 2^64 + 3 and would wrap to 3,
  // which fits "abc". The row of twenty digits has the right value, 3, and is refused for its
  // form.
  const struct {
    const char* what;
    std::string bytes;
  } refused[] = {
      {"cut short", bytes.substr(0, bytes.size() - 1)},
      {"one byte more", bytes + "x"},
      {"zeros of its size", std::string(bytes.size(), '\0')},
      {"a newer format", "Tarnwick2000 change record 3\r\n" + bytes.substr(header.size())},
      {"the earlier format", "Tarnwick2000 change record\r\n"},
      {"a size edited", header + "original 4\r\nabc\r\n"},
      {"a size past 2^32 that 32 bits would cut to 3", header + "original 4294967299\r\nabc\r\n"},
      {"a size past 2^64", header + "original 18446744073709551619\r\nabc\r\n"},
      {"twenty digits", header + "original 00000000000000000003\r\nabc\r\n"},
      {"a sign", header + "original +3\r\nabc\r\n"},
      {"a change without after", header + "original 0\r\n\r\nchange\r\nowner 0\r\n\r\nkey 0\r\n\r\nbefore 0\r\n\r\n"},
      {"settled before the ask", header + "original 0\r\n\r\nsettled 0\r\n\r\nask\r\nowner 0\r\n\r\n"},
  };
  for (const auto& r : refused) EXPECT_FALSE(TChangeRecord::Parse(r.bytes)) << r.what;
}

TEST(BootRestoreRule, EarlierRecordIsReadAsAChainOfItsCopy) {
  const File o;
  TEarlierRecord earlier;
  // The earlier format keeps only a key and the bytes after each change, so AsChain must be given
  // the owner and the saved copy's bytes and values.
  earlier.changes = {{k2000, o.With("0", k2000).Bytes()}, {kXp, o.With("0", kXp).Bytes()}};
  const auto parsed = TEarlierRecord::Parse(earlier.Bytes());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->changes, earlier.changes);
  const TChangeRecord chain = parsed->AsChain(kA, o.Bytes(), o.Values());
  // The present bytes equal what the last change left, so the whole copy goes back.
  const auto decision = DecideRestore(chain, o.With("0", kXp).Bytes(), o.With("0", kXp).Values());
  EXPECT_EQ(decision.outcome, TRestoreOutcome::PutBackWhole);
  EXPECT_EQ(decision.whole, o.Bytes());

  const std::string header = "Tarnwick2000 change record\r\n";
  // In turn: a size that 32 bits would cut to 3, content without its closing line end, and a key
  // with no size after it.
  for (const std::string& bytes : {header + "k\r\n4294967299\r\nabc\r\n", header + "k\r\n3\r\nabc", header + "k\r\n"})
    EXPECT_FALSE(TEarlierRecord::Parse(bytes)) << bytes;
}

TEST(BootRestoreRule, OnlyAFileOfNothingButZerosIsLost) {
  EXPECT_TRUE(LostToPowerLoss(std::string(7, '\0')));
  // An empty file has no byte other than zero, so a bare check of all bytes would call it lost; it
  // needs its own answer.
  EXPECT_FALSE(LostToPowerLoss(""));
  EXPECT_FALSE(LostToPowerLoss(std::string("a\0b", 3)));
}

}  // namespace
