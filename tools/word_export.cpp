#include "tools/word_export.h"

#include <algorithm>
#include <vector>

#include "platform/cp437.h"
#include "platform/directory_lock.h"
#include "store/record_buffer.h"
#include "tools/dictionary_entries.h"
#include "tools/italian_order.h"
#include "tools/output_file.h"
#include "tools/read_only_files.h"

namespace vocabolo {

namespace {

// Field i of a record as text for the list: trailing blanks dropped.
std::string fieldText(const RecordBuffer& record, int field) {
  std::string text = record.takeField(field);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return cp437ToUtf8(text);
}

void putInOrder(ExportOrder order, std::vector<DictionaryEntry>& entries) {
  if (order == ExportOrder::File) {
    std::sort(entries.begin(), entries.end(),
              [](const DictionaryEntry& a, const DictionaryEntry& b) { return a.node < b.node; });
  } else if (order == ExportOrder::Italian) {
    const FieldTable table;
    const auto italian = [&](const DictionaryEntry& entry) {
      std::string_view word = std::string_view(entry.record)
                                  .substr(static_cast<std::size_t>(table.offset(2)),
                                          static_cast<std::size_t>(table.field(2).width));
      while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
      return word;
    };
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const DictionaryEntry& a, const DictionaryEntry& b) {
                       return compareItalianWords(italian(a), italian(b)) < 0;
                     });
  }
}

}  // namespace

int runExport(const ExportOptions& options, FileSystem& files, std::ostream& out,
              std::ostream& err) {
  const auto refuse = [&](const std::string& why) {
    err << "vocabolo-export: " << why << (why.ends_with("\n") ? "" : "; ")
        << "nothing was exported.\n";
    return 1;
  };
  // Shared, as vocabolo-check takes it: never while a vocabolo is changing
  // the files.
  const DirectoryLock lock(".", DirectoryLock::Mode::Shared);
  if (lock.refused()) return refuse(lock.refusal());
  std::string list;
  try {
    if (const auto why = dictionaryRefusal(".", true)) return refuse(*why);
    ReadOnlyFileSystem readOnly(files);
    OpenDictionary dictionary(readOnly, OpenDictionary::Use::Read);
    std::vector<DictionaryEntry> entries = dictionary.entriesInKeyOrder();
    putInOrder(options.order, entries);

    const FieldTable table;
    RecordBuffer record(table);
    ListCells cells;
    list = listHeader(options.format);
    for (DictionaryEntry& entry : entries) {
      record.bytes() = std::move(entry.record);
      for (int field = 1; field <= kFieldCount; ++field) {
        cells[static_cast<std::size_t>(field - 1)] = fieldText(record, field);
      }
      appendListRow(options.format, cells, list);
    }
    if (options.output) {
      replaceFile(*options.output, list);
      return 0;
    }
  } catch (const std::exception& failure) {
    return refuse(failure.what());
  }
  out.write(list.data(), static_cast<std::streamsize>(list.size()));
  out.flush();
  if (!out) {
    err << "vocabolo-export: the list could not be written out in full.\n";
    return 1;
  }
  return 0;
}

}  // namespace vocabolo
