// An Anki collection of schema 11, the form a legacy package carries
// (collection.anki2), made in memory through SQLite: Anki's schema-11
// tables and indexes (rslib/src/storage/schema11.sql), revlog and graves
// among them though a package of new cards leaves them empty; the one col
// row, whose JSON holds the configuration, note types, decks and deck
// options; and the notes and cards. Every value goes in as a bound
// parameter: no SQL is made from an entry's text.
#pragma once

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace vocabolo {

struct AnkiColRow {
  std::int64_t created = 0;                      // crt, in seconds
  std::int64_t modified = 0;                     // mod and scm, in milliseconds
  std::string conf, models, decks, dconf, tags;  // JSON objects
};

struct AnkiNoteRow {
  std::int64_t id = 0;
  std::string guid;
  std::int64_t noteType = 0;
  std::int64_t modified = 0;  // in seconds
  std::string tags;           // " tag1 tag2 "
  std::string fields;         // joined by 0x1F
  std::string sortField;      // the sort field without its HTML
  std::uint32_t checksum = 0;
};

// A new card, never studied: its type and queue 0, its due its position
// among the new cards.
struct AnkiCardRow {
  std::int64_t id = 0;
  std::int64_t note = 0;
  std::int64_t deck = 0;
  int ord = 0;
  std::int64_t modified = 0;  // in seconds
  std::int64_t due = 0;
};

class AnkiCollection {
 public:
  // Throws std::runtime_error when SQLite fails, here and below.
  AnkiCollection();
  ~AnkiCollection();
  AnkiCollection(const AnkiCollection&) = delete;
  AnkiCollection& operator=(const AnkiCollection&) = delete;

  void setCol(const AnkiColRow& col);
  void addNote(const AnkiNoteRow& note);
  void addCard(const AnkiCardRow& card);

  // The database file's bytes, everything added committed.
  std::string fileBytes();

 private:
  void execute(const char* sql);
  [[noreturn]] void fail(const char* what);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* insertNote_ = nullptr;
  sqlite3_stmt* insertCard_ = nullptr;
};

}  // namespace vocabolo
