/*
 * Builds a SQLite database in memory, fills it row by row and returns it as the bytes of a
 * database file. The constructor creates the tables, opens one transaction and prepares the two
 * inserts that addNote and addCard use again for each row. setCol writes its single row with a
 * statement of its own. fileBytes commits and copies the result out, so it comes last and is
 * called once. A failed step ends in fail, which throws with SQLite's message.
 */
#include "wordlists/anki_collection.h"

#include <sqlite3.h>

#include <stdexcept>

namespace vocabolo {

namespace {

// Anki's schema 11, as it makes a new collection.
constexpr const char* kSchema = R"(
create table col (
  id integer primary key, crt integer not null, mod integer not null,
  scm integer not null, ver integer not null, dty integer not null,
  usn integer not null, ls integer not null, conf text not null,
  models text not null, decks text not null, dconf text not null,
  tags text not null);
create table notes (
  id integer primary key, guid text not null, mid integer not null,
  mod integer not null, usn integer not null, tags text not null,
  flds text not null, sfld integer not null, csum integer not null,
  flags integer not null, data text not null);
create table cards (
  id integer primary key, nid integer not null, did integer not null,
  ord integer not null, mod integer not null, usn integer not null,
  type integer not null, queue integer not null, due integer not null,
  ivl integer not null, factor integer not null, reps integer not null,
  lapses integer not null, left integer not null, odue integer not null,
  odid integer not null, flags integer not null, data text not null);
create table revlog (
  id integer primary key, cid integer not null, usn integer not null,
  ease integer not null, ivl integer not null, lastIvl integer not null,
  factor integer not null, time integer not null, type integer not null);
create table graves (
  usn integer not null, oid integer not null, type integer not null);
create index ix_notes_usn on notes (usn);
create index ix_cards_usn on cards (usn);
create index ix_revlog_usn on revlog (usn);
create index ix_cards_nid on cards (nid);
create index ix_cards_sched on cards (did, queue, due);
create index ix_revlog_cid on revlog (cid);
create index ix_notes_csum on notes (csum);
)";

constexpr int kSchemaVersion = 11;

}  // namespace

AnkiCollection::AnkiCollection() {
  if (sqlite3_open(":memory:", &db_) != SQLITE_OK) fail("opening the collection");
  execute(kSchema);
  // One transaction spans the inserts until fileBytes commits it; without it each insert would be
  // a transaction of its own.
  execute("begin");
  // Only the question marks are numbered for binding, not the constants between them. In the note
  // insert usn is a constant 0, so tags is parameter 5 though it is the sixth column; in the card
  // insert due is parameter 6 though it is the ninth. A change to either list must be carried to
  // the bind calls.
  if (sqlite3_prepare_v2(db_,
                         "insert into notes (id, guid, mid, mod, usn, tags, flds, sfld, csum, "
                         "flags, data) values (?, ?, ?, ?, 0, ?, ?, ?, ?, 0, '')",
                         -1, &insertNote_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db_,
                         "insert into cards (id, nid, did, ord, mod, usn, type, queue, due, ivl, "
                         "factor, reps, lapses, left, odue, odid, flags, data) values "
                         "(?, ?, ?, ?, ?, 0, 0, 0, ?, 0, 0, 0, 0, 0, 0, 0, 0, '')",
                         -1, &insertCard_, nullptr) != SQLITE_OK) {
    fail("preparing the collection");
  }
}

AnkiCollection::~AnkiCollection() {
  // The statements go first, because sqlite3_close refuses to close a connection that still has
  // unfinalized ones. Finalizing a null statement does nothing.
  sqlite3_finalize(insertNote_);
  sqlite3_finalize(insertCard_);
  sqlite3_close(db_);
}

void AnkiCollection::execute(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
    fail("writing the collection");
}

void AnkiCollection::fail(const char* what) {
  // The handle is null only when SQLite could not allocate it, and then there is no connection to
  // ask for a message.
  throw std::runtime_error(std::string("the Anki package failed while ") + what + ": " +
                           (db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory"));
}

void AnkiCollection::setCol(const AnkiColRow& col) {
  sqlite3_stmt* insert = nullptr;
  // The row's id is fixed at 1, so a second call breaks the primary key and throws.
  if (sqlite3_prepare_v2(db_,
                         "insert into col (id, crt, mod, scm, ver, dty, usn, ls, conf, models, "
                         "decks, dconf, tags) values (1, ?, ?, ?, ?, 0, 0, 0, ?, ?, ?, ?, ?)",
                         -1, &insert, nullptr) != SQLITE_OK) {
    fail("preparing the collection");
  }
  sqlite3_bind_int64(insert, 1, col.created);
  sqlite3_bind_int64(insert, 2, col.modified);
  sqlite3_bind_int64(insert, 3, col.modified);
  sqlite3_bind_int(insert, 4, kSchemaVersion);
  int at = 5;
  // The five texts take parameters 5 to 9, so their order here must be that of the column list
  // above. SQLITE_STATIC makes SQLite keep the pointers without copying, which holds because `col`
  // outlives the step.
  for (const std::string* json : {&col.conf, &col.models, &col.decks, &col.dconf, &col.tags}) {
    sqlite3_bind_text(insert, at++, json->data(), static_cast<int>(json->size()), SQLITE_STATIC);
  }
  const int step = sqlite3_step(insert);
  // Finalized before the result is looked at, so that the statement is released even when fail
  // throws.
  sqlite3_finalize(insert);
  if (step != SQLITE_DONE) fail("writing the collection");
}

void AnkiCollection::addNote(const AnkiNoteRow& note) {
  // A statement that has been stepped must be reset before it takes new values. On the first call
  // there is nothing to reset and this does no harm.
  sqlite3_reset(insertNote_);
  sqlite3_bind_int64(insertNote_, 1, note.id);
  // The texts are bound without a copy and need to live only until the step below. The pointers
  // left behind afterwards are not read, as each call binds all eight parameters anew before it
  // steps.
  sqlite3_bind_text(insertNote_, 2, note.guid.data(), static_cast<int>(note.guid.size()),
                    SQLITE_STATIC);
  sqlite3_bind_int64(insertNote_, 3, note.noteType);
  sqlite3_bind_int64(insertNote_, 4, note.modified);
  sqlite3_bind_text(insertNote_, 5, note.tags.data(), static_cast<int>(note.tags.size()),
                    SQLITE_STATIC);
  sqlite3_bind_text(insertNote_, 6, note.fields.data(), static_cast<int>(note.fields.size()),
                    SQLITE_STATIC);
  // Anki keeps the sort field as text in this integer column.
  sqlite3_bind_text(insertNote_, 7, note.sortField.data(), static_cast<int>(note.sortField.size()),
                    SQLITE_STATIC);
  // Bound as 64 bits because the checksum is unsigned: 0x80000000 and above would turn negative in
  // sqlite3_bind_int.
  sqlite3_bind_int64(insertNote_, 8, note.checksum);
  if (sqlite3_step(insertNote_) != SQLITE_DONE) fail("adding a note");
}

void AnkiCollection::addCard(const AnkiCardRow& card) {
  sqlite3_reset(insertCard_);
  sqlite3_bind_int64(insertCard_, 1, card.id);
  sqlite3_bind_int64(insertCard_, 2, card.note);
  sqlite3_bind_int64(insertCard_, 3, card.deck);
  sqlite3_bind_int(insertCard_, 4, card.ord);
  sqlite3_bind_int64(insertCard_, 5, card.modified);
  sqlite3_bind_int64(insertCard_, 6, card.due);
  // An id already in the table violates the primary key, so a duplicate card throws here rather
  // than replacing the first.
  if (sqlite3_step(insertCard_) != SQLITE_DONE) fail("adding a card");
}

std::string AnkiCollection::fileBytes() {
  // Ends the transaction the constructor began. A second call would find none open, and the commit
  // would throw.
  execute("commit");
  sqlite3_int64 size = 0;
  // With flags 0 SQLite returns a copy in memory of its own, which must go back through
  // sqlite3_free.
  unsigned char* bytes = sqlite3_serialize(db_, "main", &size, 0);
  if (bytes == nullptr) fail("copying the collection");
  // The length is passed along because a database file contains zero bytes, at which a plain C
  // string would end.
  std::string file(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
  sqlite3_free(bytes);
  return file;
}

}  // namespace vocabolo
