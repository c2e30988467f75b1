// A journal is finished only on the files it was made on: no file shorter
// than it found them, and each byte of each record it names its old byte or
// a new one. Beside other files, or grown past what any change writes, it is
// refused as damage (51) at the opening, left in place, and nothing is
// written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/data_files.h"
#include "store/journal_format.h"
#include "store/journal_outcome.h"
#include "store/key_index.h"
#include "tests/store/index_fixture.h"
#include "tests/support/faulty_file_system.h"

namespace vocabolo::testing {
namespace {

namespace fs = std::filesystem;

// Only the files a journal's writes go to. The journal itself is left out, so a comparison of
// these three says nothing of whether it is still there.
const char* const kDictionaryFiles[] = {kEntryFileName, kIndexFileName, kControlFileName};

// A dictionary of the keys in the current directory, each entry its key.
struct Dictionary {
  // Constructing one is enough to have a journal in the current directory finished or refused.
  // Since trap gets no handler, a refusal leaves the constructor as a RunTimeError.
  explicit Dictionary(FileSystem& files)
      : entries(files.openOrCreate(kEntryFileName), 468),
        index(files, trap, state, kFilingNodeCacheSize) {
    // With the entry file attached, insertKey writes the 468-byte entry as well as the index, so
    // add needs no write of its own.
    index.attachEntryFile(&entries);
    index.openIndex();
  }
  void add(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
      state.searchKey = padded(key, kKeyLength);
      // On new files nodes are numbered from 1 in the order of insertion. A failed ASSERT leaves
      // only this function; the calling test goes on.
      ASSERT_TRUE(index.insertKey(padded(key, 468)));
    }
  }
  bool remove(const std::string& key) {
    state.searchKey = padded(key, kKeyLength);
    index.findKey();
    // deleteKey goes by the searchKey and currentNode that findKey has just left in state, so it
    // is not called for a key that was not found.
    return state.keyFound && index.deleteKey();
  }
  // The order of the members counts: index takes references to trap and state and a pointer to
  // entries, so it must be built last and destroyed first.
  Trap trap;
  IndexState state;
  RecordFile entries;
  KeyIndex index;
};

class JournalOwnership : public ::testing::Test {
 protected:
  // dir is built before this body runs and has made itself the current directory, so both relative
  // names land inside it.
  JournalOwnership() {
    fs::create_directory("A");
    fs::create_directory("B");
  }
  // Steps out of A or B before dir, a member, is destroyed after this body.
  ~JournalOwnership() override { fs::current_path(dir.path()); }

  // Folder A: a deletion stopped right after its journal was written.
  void leaveAJournalInA() {
    fs::current_path(dir.path() / "A");
    PosixFileSystem real;
    FaultyFileSystem layer(real);
    Dictionary a(layer);
    a.add({"M", "F", "T", "B", "H"});
    // The count starts here, so the changes made by the five insertions are not part of it.
    // Stopping after 1 would leave a journal without contents.
    layer.stopAfterChange(2);  // 1 the journal created, 2 written
    EXPECT_THROW(a.remove("M"), ProgramStopped);
    ASSERT_TRUE(fs::exists(kJournalFileName));
  }

  // Opens the dictionary of the current directory; the code it fails with.
  std::string openFailure() {
    PosixFileSystem files;
    try {
      // Lives only inside the try block, so a dictionary that opens well is closed again before
      // the empty string is returned.
      Dictionary opened(files);
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.code(), err::kInternal);
      return error.what();
    }
    return "";
  }

  std::vector<std::string> filesOfB() {
    std::vector<std::string> bytes;
    for (const char* name : kDictionaryFiles) bytes.push_back(dir.read("B/" + std::string(name)));
    return bytes;
  }

  TempDir dir;
};

TEST_F(JournalOwnership, AJournalBesideOtherFilesIsRefusedAndLeftForTheUser) {
  leaveAJournalInA();
  fs::current_path(dir.path() / "B");
  {
    PosixFileSystem files;
    Dictionary b(files);
    // M is node 1 in A but node 2 here, so a shared key does not make the records match. Six
    // entries against five also keep these files from being shorter than A's: the refusal has to
    // come from the bytes.
    b.add({"X", "M", "Y", "Z", "A", "Q"});
  }
  fs::copy_file(dir.path() / "A" / kJournalFileName, kJournalFileName);
  const std::vector<std::string> before = filesOfB();

  const std::string failure = openFailure();
  // rfind with position 0 tests for a prefix; the number of the record is left open.
  EXPECT_EQ(failure.rfind("VOCABOLO.JNL belongs to other files: record ", 0), 0u) << failure;
  EXPECT_NE(failure.find("it is left in place"), std::string::npos) << failure;
  // Compared inside EXPECT_TRUE so that a failure does not print whole binary files.
  EXPECT_TRUE(filesOfB() == before) << "nothing of the journal was written";
  EXPECT_TRUE(fs::exists(kJournalFileName));
  EXPECT_EQ(openFailure(), failure) << "and so at every start";

  // Its own files finish it.
  fs::current_path(dir.path() / "A");
  PosixFileSystem files;
  Dictionary a(files);
  EXPECT_FALSE(fs::exists(kJournalFileName));
  a.state.searchKey = padded("M", kKeyLength);
  a.index.findKey();
  EXPECT_TRUE(a.state.keyFound) << "the deletion was put back";
  // All five inserted keys count again; a deletion carried through would have left 4.
  EXPECT_EQ(a.state.activeCount, 5);
}

TEST_F(JournalOwnership, AJournalLongerThanAnyOperationWritesIsNeverRead) {
  fs::current_path(dir.path() / "B");
  {
    PosixFileSystem files;
    Dictionary b(files);
    b.add({"X", "Y"});
  }
  const std::vector<std::string> before = filesOfB();
  // 64 GiB, sparse: read whole it would take all the memory there is.
  dir.write("B/VOCABOLO.JNL", std::string(kJournalSignature));
  // truncate lengthens the file here. The shift needs 64 bits: 64 * 2^30 is the 68719476736 in the
  // message below.
  ASSERT_EQ(::truncate(kJournalFileName, std::int64_t{64} << 30), 0);

  const std::string failure = openFailure();
  EXPECT_EQ(failure,
            "VOCABOLO.JNL is 68719476736 bytes long, longer than any operation writes; it is "
            "left in place");
  EXPECT_TRUE(filesOfB() == before);
  EXPECT_EQ(fs::file_size(kJournalFileName), std::uint64_t{64} << 30);
}

TEST(JournalMismatch, EachByteMustBeItsOldOrItsNewByte) {
  const std::string a(25, 'a'), b(25, 'b'), c(25, 'c'), x(25, 'x');
  // The first 12 bytes of one record and the last 13 of the other, 25 together, as a write stopped
  // midway would leave them.
  const auto half = [](const std::string& front, const std::string& back) {
    return front.substr(0, 12) + back.substr(12);
  };
  // Node 1 written from a to b, node 2 from b to c.
  const Journal journal{{0, 50, 0},
                        {
                            {JournalFile::Index, 1, b, 0, a},
                            {JournalFile::Index, 2, c, 0, b},
                        }};
  // node1 and node2 are what the index file holds now. Bytes are judged per record: b fits both,
  // as new in 1 and old in 2, while c in node 1 or a in node 2 is foreign although the journal
  // contains it elsewhere.
  struct Case {
    std::string node1, node2;
    bool belongs;
  };
  // A write cut short leaves a record part old, part new: the journal's own.
  const Case kCases[] = {
      {a, b, true},  {b, b, true},           {a, c, true},
      {b, c, true},  {half(a, b), b, true},  {half(b, a), half(b, c), true},
      {x, b, false}, {a, x, false},          {c, b, false},
      {a, a, false}, {half(a, x), b, false}, {a, half(c, x), false},
  };
  for (const Case& t : kCases) {
    const auto current = [&](JournalFile, std::int32_t n) { return n == 1 ? t.node1 : t.node2; };
    // Equal to the old length of 50, so the length never decides a case.
    const auto length = [](JournalFile) { return std::uint64_t{50}; };
    const std::optional<std::string> mismatch = journalMismatch(journal, current, length);
    EXPECT_EQ(!mismatch.has_value(), t.belongs) << t.node1 << " " << t.node2;
  }
  const auto foreign = [&](JournalFile, std::int32_t) { return x; };
  const auto sameLength = [](JournalFile) { return std::uint64_t{50}; };
  // Both records are foreign here; the message names the first.
  EXPECT_EQ(journalMismatch(journal, foreign, sameLength).value_or(""),
            "record 1 of VOCABOLO.ISI holds neither what the journal found there nor what it "
            "wrote");
}

TEST(JournalMismatch, APutBackNeedsFilesNoShorterThanItFoundThem) {
  const std::string a(25, 'a'), b(25, 'b');
  const Journal journal{{468, 50, 56}, {{JournalFile::Index, 2, b, 0, a}}};
  const auto current = [&](JournalFile, std::int32_t) { return a; };
  // Exactly the old length, one record of 25 longer, and one byte too short.
  for (const std::uint64_t indexLength : {50u, 75u, 49u}) {
    const auto length = [&](JournalFile file) {
      // 468 is enough for the entry file's old 468 and the control file's 56, so only the index
      // can fail.
      return file == JournalFile::Index ? indexLength : std::uint64_t{468};
    };
    const std::optional<std::string> mismatch = journalMismatch(journal, current, length);
    if (indexLength >= 50) {
      EXPECT_FALSE(mismatch.has_value()) << *mismatch;
    } else {
      EXPECT_EQ(mismatch.value_or(""),
                "VOCABOLO.ISI is 49 bytes long, shorter than the 50 bytes the journal found");
    }
  }
  // An entry record kept without its new contents is the change's whatever it holds.
  const Journal import{{468, 0, 0},
                       {{JournalFile::Entry, 1, "", 0, std::string(468, '\0'), false}}};
  // q is neither the old zero bytes nor anything the journal kept; only the false flag lets it
  // pass.
  const auto anything = [](JournalFile, std::int32_t) { return std::string(468, 'q'); };
  const auto lengths = [](JournalFile) { return std::uint64_t{468 * 3}; };
  EXPECT_FALSE(journalMismatch(import, anything, lengths).has_value());
}

TEST(JournalFormat, EachRecordKeepsItsOldAndNewContentsAndTheFilesLengths) {
  const std::array<std::uint64_t, kJournalFiles> lengths = {468 * 8, 25 * 3, 56};
  const std::vector<JournalWrite> writes = {
      {JournalFile::Control, 1, std::string(56, 'n'), 0, std::string(56, 'o')},
      {JournalFile::Entry, 7, std::string(), 0, std::string(468, 'e')},
      // An entry record that held nothing: its new contents need not be kept.
      {JournalFile::Entry, 8, std::string(468, 'f'), 0, std::string(), false},
      {JournalFile::Index, 3, std::string(25, 'i'), 0, std::string()},
  };
  const std::string bytes = encodeJournal(lengths, writes);
  // An empty old record takes no room, but empty new contents that are kept are written out as
  // zeros: hence 2 * 468 for entry 7, nothing beyond the 7 bytes for entry 8, and 25 for node 3.
  EXPECT_EQ(bytes.size(), 36 + (7 + 2 * 56) + (7 + 2 * 468) + (6 + 1) + (6 + 1 + 25) + 4u);
  const std::optional<Journal> decoded = decodeJournal(bytes);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(decoded->oldLengths, lengths);
  ASSERT_EQ(decoded->writes.size(), 4u);
  EXPECT_EQ(decoded->writes[0].old, std::string(56, 'o'));
  EXPECT_EQ(decoded->writes[0].bytes, std::string(56, 'n'));
  EXPECT_EQ(decoded->writes[1].old, std::string(468, 'e'));
  EXPECT_EQ(decoded->writes[1].bytes, std::string(468, '\0'));
  EXPECT_EQ(decoded->writes[2].old, std::string(468, '\0'));
  EXPECT_FALSE(decoded->writes[2].bytesKept);
  EXPECT_EQ(decoded->writes[3].old, std::string(25, '\0'));
  EXPECT_EQ(decoded->writes[3].bytes, std::string(25, 'i'));

  // Written in pieces, the same bytes.
  std::string streamed;
  JournalWriter writer([&](std::string_view piece) { streamed += piece; }, lengths, 4);
  for (const JournalWrite& write : writes) {
    // add takes the old bytes before the new, the reverse of JournalWrite; nullopt stands for new
    // contents that are not kept.
    writer.add(write.file, write.record, write.old,
               write.bytesKept ? std::optional<std::string_view>(write.bytes) : std::nullopt);
  }
  writer.finish();
  EXPECT_TRUE(streamed == bytes);

  struct Refused {
    const char* why;
    std::array<std::uint64_t, kJournalFiles> lengths;
    std::vector<JournalWrite> writes;
  };
  // Entry record 7 starts after 6 * 468 bytes, far past an old length of 468. Both journals are
  // encoded without complaint; the refusal is decodeJournal's.
  const Refused kRefused[] = {
      {"a record beyond its file's old end", {468, 0, 56}, {writes[1]}},
      {"a record named twice", lengths, {writes[0], writes[0]}},
  };
  for (const Refused& r : kRefused) {
    EXPECT_FALSE(decodeJournal(encodeJournal(r.lengths, r.writes)).has_value()) << r.why;
  }
  EXPECT_FALSE(decodeJournal(bytes.substr(0, bytes.size() - 1)).has_value()) << "cut short";
  EXPECT_FALSE(decodeJournal("VOCJRNL1" + bytes.substr(8)).has_value())
      << "a journal that does not say what it found is not one of ours";
}

}  // namespace
}  // namespace vocabolo::testing
