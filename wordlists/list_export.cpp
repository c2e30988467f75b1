#include "wordlists/list_export.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "platform/cp437.h"
#include "platform/directory_lock.h"
#include "platform/text_order.h"
#include "platform/text_trim.h"
#include "store/data_files.h"
#include "store/field_table.h"
#include "store/finished_view.h"
#include "store/journal_format.h"
#include "store/journal_place.h"
#include "store/record_buffer.h"
#include "wordlists/dictionary_entries.h"
#include "wordlists/export_rows.h"
#include "wordlists/list_destination.h"
#include "wordlists/progress_line.h"

namespace vocabolo {

namespace {

// The list is handed on in pieces of this size, as it is made.
constexpr std::size_t kPieceBytes = 64 * 1024;
// Records whose control bytes are named, one line each.
constexpr int kControlRecordsNamed = 20;

// Field i of a record as UTF-8 text for the list, trailing blanks dropped,
// into `out`. A control code (which old files may hold but no one can type:
// in a list it would be a control character, or a glyph that the import
// refuses) is written as a blank; the first goes into `blanked`.
void putFieldText(const FieldTable& table, std::string_view record, int field, std::string& out,
                  int& blanked) {
  std::string_view text = fieldIn(table, record, field);
  text = withoutTrailingBlankCells(text);
  out.clear();
  while (!text.empty()) {
    // Printable ASCII is the same in both; an export is mostly that.
    std::size_t plain = 0;
    while (plain < text.size() && text[plain] >= 0x20 && text[plain] < 0x7F) ++plain;
    out.append(text.substr(0, plain));
    text.remove_prefix(plain);
    if (text.empty()) break;
    const auto code = static_cast<std::uint8_t>(text.front());
    if (isCp437ControlCode(code)) {
      if (blanked < 0) blanked = code;
      out += ' ';
    } else {
      out += cp437CodeToUtf8(code);
    }
    text.remove_prefix(1);
  }
  out.resize(withoutTrailingBlanks(out).size());
}

// The nodes in the order asked for: the index's, record order, or by the
// Italian word (equal ones in the index's order).
void putInOrder(ExportOrder order, OpenDictionary& dictionary, std::vector<std::int16_t>& nodes) {
  if (order == ExportOrder::English) return;
  std::vector<std::int16_t> byRecord = nodes;
  std::sort(byRecord.begin(), byRecord.end());
  if (order == ExportOrder::File) {
    nodes = std::move(byRecord);
    return;
  }
  // The Italian words alone, read front to back, in a table by node.
  const FieldTable table;
  const auto width = static_cast<std::size_t>(table.field(2).width);
  std::string words(static_cast<std::size_t>(kMaxEntries + 1) * width, ' ');
  dictionary.readEntries(byRecord, [&](std::int16_t node, std::string_view record) {
    const std::string_view word = fieldIn(table, record, 2);
    std::copy(word.begin(), word.end(),
              words.begin() + std::ptrdiff_t(node) * std::ptrdiff_t(width));
  });
  const auto italian = [&](std::int16_t node) {
    return withoutTrailingBlanks(std::string_view(words).substr(std::size_t(node) * width, width));
  };
  std::stable_sort(nodes.begin(), nodes.end(), [&](std::int16_t a, std::int16_t b) {
    return compareTextOrder(italian(a), italian(b)) < 0;
  });
}

// Where the list goes: the destination, or `out` for standard output.
class ListWriter {
 public:
  ListWriter(ListDestination* destination, std::ostream& out)
      : destination_(destination), out_(out) {
    pending_.reserve(kPieceBytes + 4096);
  }

  std::string& pending() { return pending_; }
  // Hands on what is pending once there is a piece of it, unless held back.
  void flushIfFull() {
    if (!heldBack_ && pending_.size() >= kPieceBytes) flush();
  }
  void holdBack(bool held) { heldBack_ = held; }
  void flush() {
    handedOn_ = handedOn_ || !pending_.empty();
    if (destination_ != nullptr) {
      destination_->write(pending_);
    } else {
      out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
      if (!out_) throw StandardOutputFailure();
    }
    pending_.clear();
  }

  // Whether any of the list has gone out.
  bool handedOn() const { return handedOn_; }

  struct StandardOutputFailure {};

 private:
  bool handedOn_ = false;
  bool heldBack_ = false;
  ListDestination* destination_;
  std::ostream& out_;
  std::string pending_;
};

// Whether standard output is a regular file, which takes what is written at once.
bool standardOutputIsAFile() {
  struct stat status {};
  return ::fstat(STDOUT_FILENO, &status) == 0 && S_ISREG(status.st_mode);
}

std::string recordName(std::int16_t node, std::string_view key) {
  return "entry record " + std::to_string(node) + " (\"" +
         cp437ToUtf8(withoutTrailingBlankCells(key)) + "\")";
}

}  // namespace

int runExport(const ExportOptions& options, FileSystem& files, std::ostream& out,
              std::ostream& err) {
  const auto refuse = [&](const std::string& why) {
    err << "vocabolo-export: " << why << (why.ends_with("\n") ? "" : "; ")
        << "nothing was exported.\n";
    return 1;
  };
  // The destination first, as a shell opens a redirection: a FIFO's reader
  // comes to the end of the list, empty if need be, whatever happens next.
  std::optional<ListDestination> destination;
  ListDestination* file = nullptr;
  try {
    if (options.output) {
      destination.emplace(files, *options.output, ".",
                          std::vector<std::string>{kEntryFileName, kIndexFileName, kControlFileName,
                                                   kJournalFileName, journalPlace(".")});
      if (destination->kind() != ListDestination::Kind::StandardOutput) file = &*destination;
      if (file != nullptr) file->open();
    }
  } catch (const std::exception& failure) {
    return refuse(failure.what());
  }
  // A reader's lock, as vocabolo-check takes it: beside a vocabolo, but
  // never while it is making a change.
  DirectoryLock lock(
      ".", kEntryFileName, DirectoryLock::Mode::Shared,
      [&](const std::string& what) { err << "vocabolo-export: " << what << "...\n"; });
  if (lock.refused()) return refuse(lock.refusal());
  ListWriter writer(file, out);
  // The change waits while the dictionary is read, and no longer: a list
  // that goes to a stream, whose reader may take its time (a pager, a FIFO),
  // is held back until all is read and the lock let go. A file, which no
  // other program empties, takes it as it is made: the fresh file of its
  // replacement, seen by no one until the list is whole.
  const bool stream =
      file != nullptr ? file->kind() == ListDestination::Kind::Stream : !standardOutputIsAFile();
  writer.holdBack(stream);
  int controlRecords = 0;
  try {
    if (const auto why = dictionaryRefusal(".")) return refuse(*why);
    FinishedView readOnly(files);
    OpenDictionary dictionary(readOnly, OpenDictionary::Use::Read);
    std::vector<std::int16_t> nodes = dictionary.nodesInKeyOrder();
    putInOrder(options.order, dictionary, nodes);

    ExportRows rows(options.format, options.anki, options.stamp.value_or(std::time(nullptr)));
    writer.pending() = rows.header();
    const FieldTable table;
    ListCells cells;
    dictionary.readEntries(nodes, [&](std::int16_t node, std::string_view record) {
      int blanked = -1;
      for (int field = 1; field <= kFieldCount; ++field) {
        putFieldText(table, record, field, cells[static_cast<std::size_t>(field - 1)], blanked);
      }
      if (blanked >= 0 && ++controlRecords <= kControlRecordsNamed) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(blanked));
        err << "vocabolo-export: " << recordName(node, fieldIn(table, record, 1))
            << " holds the control code " << code << ", written as a blank\n";
      }
      rows.append(node, cells, writer.pending());
      writer.flushIfFull();
    });
    lock.release();
    rows.finish(writer.pending());
    writer.flush();
    if (file != nullptr) file->finish();
  } catch (const ListWriter::StandardOutputFailure&) {
    err << "vocabolo-export: the list could not be written out in full.\n";
    return 1;
  } catch (const std::exception& failure) {
    // What a stream has taken cannot be taken back.
    if (writer.handedOn() && (file == nullptr || file->kind() == ListDestination::Kind::Stream)) {
      err << "vocabolo-export: " << failure.what() << "; the list was not written out in full.\n";
      return 1;
    }
    return refuse(failure.what());
  }
  if (controlRecords > kControlRecordsNamed) {
    err << "vocabolo-export: " << withThousands(std::size_t(controlRecords - kControlRecordsNamed))
        << " more records hold control codes, written as blanks\n";
  }
  out.flush();
  if (!out) {
    err << "vocabolo-export: the list could not be written out in full.\n";
    return 1;
  }
  return 0;
}

}  // namespace vocabolo
