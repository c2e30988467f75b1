/*
 * runExport reads the entries of the dictionary in the current directory under a shared lock, puts
 * them in the order asked for, and builds the whole list in memory before any of it goes out. The
 * list then goes either to a file through replaceFile or to `out`. What goes wrong before the list
 * is written to `out` is reported through refuse(), with status 1.
 */
#include "tools/word_export.h"

#include <algorithm>
#include <vector>

#include "platform/cp437.h"
#include "platform/directory_lock.h"
#include "platform/text_order.h"
#include "store/field_table.h"
#include "tools/dictionary_entries.h"
#include "tools/output_file.h"
#include "tools/read_only_files.h"

namespace vocabolo {

namespace {

// Field i of a record as UTF-8 text for the list, trailing blanks dropped,
// into `out`.
void putFieldText(const FieldTable& table, std::string_view record, int field, std::string& out) {
  std::string_view text = record.substr(static_cast<std::size_t>(table.offset(field)),
                                        static_cast<std::size_t>(table.field(field).width));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  // clear() generally keeps the buffer, and the caller passes the same cell again for the next
  // record.
  out.clear();
  for (const char byte : text) {
    // Printable ASCII is the same in both; an export is mostly that.
    if (byte >= 0x20 && byte < 0x7F) {
      out += byte;
    } else {
      // Control bytes and 0x7F come this way too. One byte may become several, so the text can be
      // longer than the field is wide.
      appendUtf8(out, cp437ToUnicode(static_cast<std::uint8_t>(byte)));
    }
  }
}

// Any other order leaves the entries as they came, which from runExport is key order.
void putInOrder(ExportOrder order, std::vector<DictionaryEntry>& entries) {
  if (order == ExportOrder::File) {
    std::sort(entries.begin(), entries.end(),
              [](const DictionaryEntry& a, const DictionaryEntry& b) { return a.node < b.node; });
  } else if (order == ExportOrder::Italian) {
    const FieldTable table;
    // The view points into the entry's record, so it is taken anew for each comparison: the sort
    // moves entries about.
    const auto italian = [&](const DictionaryEntry& entry) {
      std::string_view word = std::string_view(entry.record)
                                  .substr(static_cast<std::size_t>(table.offset(2)),
                                          static_cast<std::size_t>(table.field(2).width));
      while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
      return word;
    };
    // Stable, so entries with equal Italian words stay in key order.
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const DictionaryEntry& a, const DictionaryEntry& b) {
                       return compareTextOrder(italian(a), italian(b)) < 0;
                     });
  }
}

}  // namespace

int runExport(const ExportOptions& options, FileSystem& files, std::ostream& out,
              std::ostream& err) {
  // A reason that ends with a line end stands as lines of its own; any other is joined to the
  // closing words by "; ".
  const auto refuse = [&](const std::string& why) {
    err << "vocabolo-export: " << why << (why.ends_with("\n") ? "" : "; ")
        << "nothing was exported.\n";
    return 1;
  };
  // A reader's lock, as vocabolo-check takes it: beside a vocabolo, but
  // never while it is making a change.
  DirectoryLock lock(".", DirectoryLock::Mode::Shared, [&](const std::string& what) {
    err << "vocabolo-export: " << what << "...\n";
  });
  if (lock.refused()) return refuse(lock.refusal());
  std::string list;
  try {
    if (const auto why = dictionaryRefusal(".")) return refuse(*why);
    ReadOnlyFileSystem readOnly(files);
    OpenDictionary dictionary(readOnly, OpenDictionary::Use::Read);
    std::vector<DictionaryEntry> entries = dictionary.entriesInKeyOrder();
    lock.release();  // all is read: a writer need not wait for the list to go out
    putInOrder(options.order, entries);

    const FieldTable table;
    ListCells cells;
    list = listHeader(options.format);
    for (const DictionaryEntry& entry : entries) {
      for (int field = 1; field <= kFieldCount; ++field) {
        // Fields count from 1 and cells from 0.
        putFieldText(table, entry.record, field, cells[static_cast<std::size_t>(field - 1)]);
      }
      appendListRow(options.format, cells, list);
    }
    if (options.output) {
      // If this throws, the catch below reports it, and `out` has received nothing.
      replaceFile(*options.output, list);
      return 0;
    }
  } catch (const std::exception& failure) {
    return refuse(failure.what());
  }
  // Outside the try block, because refuse() would say that nothing was exported when part of the
  // list may already be out.
  out.write(list.data(), static_cast<std::streamsize>(list.size()));
  out.flush();
  // Tested after the flush, since a failure to write buffered bytes may show only then.
  if (!out) {
    err << "vocabolo-export: the list could not be written out in full.\n";
    return 1;
  }
  return 0;
}

}  // namespace vocabolo
