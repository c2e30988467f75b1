"""Anki's reading of a legacy package (.apkg), modelled from its own code
(rslib/src): what a package must hold for Anki to open it at all, and what
an import of it does to a collection.

`check_package` opens the package as Anki does and returns the faults it
would meet, in words (an empty list: none):
- the zip: without "meta", the collection is "collection.anki2", unless a
  "collection.anki21" is there (import_export/package/meta.rs); "media" is a
  JSON object of numbered members and safe names (package/media.rs);
- the collection: SQLite that passes PRAGMA integrity_check, of schema 11,
  with the tables of storage/schema11.sql, revlog and graves among them,
  and one col row whose JSON Anki's upgrade to its own schema reads by the
  keys notetype/schema11.rs, decks/schema11.rs and deckconfig/schema11.rs
  require (a note type's did and css; a field's sticky, rtl, font and size;
  a deck's dyn, and its collapsed as a real boolean; a deck's options);
- the notes: each of a note type there, with as many fields as it has
  (notes/mod.rs prepare_for_update, or the whole import stops), a GUID of
  its own, an id not past tomorrow in milliseconds (import_export/gather.rs
  check_ids), the checksum of its first field;
- the cards, which the import copies and never generates
  (package/apkg/import/cards.rs): each of a note there, a template there, a
  deck there, new; each template that renders for its note has its card,
  and none that does not (notetype/cardgen.rs, template.rs).

`AnkiCollection.import_package` imports a package as
package/apkg/import/{notes,decks,cards}.rs do, with Anki's default options
(note types are not merged; notes and note types are updated when the
package's are newer): note types matched by id, a new one renamed with "+"
while its name is taken; notes matched by GUID; decks by name, deck 1 landing
in the collection's Default; cards added only for notes added or updated,
and only where the note has no card of that template yet.
"""

import contextlib
import hashlib
import html
import json
import re
import sqlite3
import tempfile
import time
import zipfile

SCHEMA11_COLUMNS = {
    "col": ["id", "crt", "mod", "scm", "ver", "dty", "usn", "ls", "conf", "models", "decks",
            "dconf", "tags"],
    "notes": ["id", "guid", "mid", "mod", "usn", "tags", "flds", "sfld", "csum", "flags", "data"],
    "cards": ["id", "nid", "did", "ord", "mod", "usn", "type", "queue", "due", "ivl", "factor",
              "reps", "lapses", "left", "odue", "odid", "flags", "data"],
    "revlog": ["id", "cid", "usn", "ease", "ivl", "lastIvl", "factor", "time", "type"],
    "graves": ["usn", "oid", "type"],
}
NOTETYPE_KEYS = ["id", "name", "type", "mod", "usn", "sortf", "did", "tmpls", "flds", "css"]
FIELD_KEYS = ["name", "sticky", "rtl", "font", "size"]
TEMPLATE_KEYS = ["name", "qfmt"]
DECK_KEYS = ["id", "name", "usn", "lrnToday", "revToday", "newToday", "timeToday", "collapsed",
             "dyn"]
DECK_OPTION_KEYS = {"": ["id", "mod", "name", "usn", "maxTaken", "autoplay", "timer", "new", "rev",
                         "lapse"],
                    "new": ["delays", "initialFactor", "ints", "order", "perDay"],
                    "rev": ["ease4", "ivlFct", "maxIvl", "perDay"],
                    "lapse": ["delays", "leechAction", "leechFails", "minInt", "mult"]}
SPECIAL_FIELDS = {"FrontSide", "Card", "CardFlag", "Deck", "Subdeck", "Tags", "Type", "CardID"}


def strip_html(text):
    """A field's text without its HTML, as Anki's strip_html_preserving_media_filenames
    gives it for a field without media."""
    text = re.sub(r"(?is)<!--.*?-->|<style.*?>.*?</style>|<script.*?>.*?</script>|<.*?>", "", text)
    return html.unescape(text)


def field_checksum(text):
    return int(hashlib.sha1(strip_html(text).encode()).hexdigest()[:8], 16)


def parse_template(template):
    """Anki's parse (template.rs) into nodes: ("text", s), ("field", key, filters),
    ("if", key, nodes), ("unless", key, nodes). Raises ValueError on a bad template."""
    tokens = []
    for match in re.finditer(r"{{(.*?)}}|(<!--.*?-->)", template, re.S):
        if match.group(1) is None:
            continue
        inner = match.group(1).lstrip("{").strip()
        if len(inner) >= 2 and inner[0] in "#^/":
            tokens.append((inner[0], inner[1:].strip()))
        else:
            parts = inner.split(":")
            tokens.append(("field", parts[-1], parts[:-1]))

    def nodes_until(at, closing):
        nodes = []
        while at < len(tokens):
            token = tokens[at]
            at += 1
            if token[0] == "field":
                nodes.append(token)
            elif token[0] in "#^":
                children, at = nodes_until(at, token[1])
                nodes.append(("if" if token[0] == "#" else "unless", token[1], children))
            elif token[1] == closing:
                return nodes, at
            else:
                raise ValueError(f"{{{{/{token[1]}}}}} closes nothing open")
        if closing is not None:
            raise ValueError(f"{{{{#{closing}}}}} is not closed")
        return nodes, at

    return nodes_until(0, None)[0]


def template_fields(nodes):
    for node in nodes:
        yield node[1]
        if node[0] in ("if", "unless"):
            yield from template_fields(node[2])


def renders(nodes, nonempty):
    """template.rs template_is_empty, negated: whether the nonempty fields
    make the template show something of a note's."""
    for node in nodes:
        if node[0] == "field" and node[1] in nonempty:
            return True
        if node[0] == "if" and node[1] in nonempty and renders(node[2], nonempty):
            return True
        if node[0] == "unless" and node[1] not in nonempty and renders(node[2], nonempty):
            return True
    return False


def missing(mapping, keys, what):
    return [f"{what} lacks the key {key}" for key in keys if key not in mapping]


def check_col_json(col, faults):
    """The faults of the col row's JSON; the note types, decks and deck options read."""
    parsed = {}
    for name in ("conf", "models", "decks", "dconf", "tags"):
        try:
            parsed[name] = json.loads(col[name])
        except ValueError as error:
            faults.append(f"col.{name} is not JSON: {error}")
            parsed[name] = {}
        if not isinstance(parsed[name], dict):
            faults.append(f"col.{name} is not a JSON object")
            parsed[name] = {}
    for key, notetype in parsed["models"].items():
        faults += missing(notetype, NOTETYPE_KEYS, f"note type {key}")
        if str(notetype.get("id")) != key:
            faults.append(f"note type {key} has the id {notetype.get('id')}")
        if notetype.get("type") not in (0, 1):
            faults.append(f"note type {key} is of the kind {notetype.get('type')}")
        for field in notetype.get("flds", []):
            faults += missing(field, FIELD_KEYS, f"field {field.get('name')} of {key}")
            if not isinstance(field.get("font"), str) or not isinstance(field.get("size"), int):
                faults.append(f"field {field.get('name')} of {key} has no font or size")
        for template in notetype.get("tmpls", []):
            faults += missing(template, TEMPLATE_KEYS, f"template {template.get('name')} of {key}")
    for key, deck in parsed["decks"].items():
        faults += missing(deck, DECK_KEYS, f"deck {key}")
        if not isinstance(deck.get("collapsed"), bool):
            faults.append(f"deck {key}'s collapsed is not a boolean")
        if not deck.get("dyn") and "conf" not in deck:
            faults.append(f"deck {key} lacks the key conf")
        if not deck.get("dyn") and str(deck.get("conf")) not in parsed["dconf"]:
            faults.append(f"deck {key}'s options {deck.get('conf')} are not in the package")
        if str(deck.get("id")) != key or not deck.get("name"):
            faults.append(f"deck {key} has the id {deck.get('id')} or no name")
    for key, options in parsed["dconf"].items():
        for part, keys in DECK_OPTION_KEYS.items():
            faults += missing(options.get(part, {}) if part else options, keys,
                              f"deck options {key}{' ' + part if part else ''}")
    if not all(isinstance(usn, int) for usn in parsed["tags"].values()):
        faults.append("col.tags does not map tags to numbers")
    return parsed


def check_package(path, now_ms=None):
    """The faults Anki would find in the package at `path`."""
    faults = []
    with zipfile.ZipFile(path) as archive:
        names = archive.namelist()
        if "meta" in names or "collection.anki21" in names:
            faults.append("the package is not of the legacy form that reads collection.anki2")
        if "collection.anki2" not in names:
            return faults + ["the package holds no collection.anki2"]
        media = json.loads(archive.read("media")) if "media" in names else {}
        for number, name in media.items():
            if not number.isdigit() or number not in names or "/" in name or name in ("", ".", ".."):
                faults.append(f"the media entry {number}: {name} is not safe")
    with opened_collection(path) as db:
        faults += check_collection(db, now_ms or int(time.time() * 1000))
    return faults


def check_collection(db, now_ms):
    faults = []
    integrity = db.execute("pragma integrity_check").fetchone()[0]
    if integrity != "ok":
        return [f"integrity_check: {integrity}"]
    for table, columns in SCHEMA11_COLUMNS.items():
        found = [row[1] for row in db.execute(f"pragma table_info({table})")]
        if found != columns:
            faults.append(f"the table {table} has the columns {found}")
    if faults:
        return faults
    cols = db.execute("select * from col").fetchall()
    if len(cols) != 1 or cols[0]["ver"] != 11:
        return faults + ["the collection has no single col row of schema 11"]
    parsed = check_col_json(cols[0], faults)
    notetypes = {int(key): nt for key, nt in parsed["models"].items()}
    tomorrow = now_ms + 86_400_000
    notes, guids = {}, set()
    for note in db.execute("select * from notes"):
        notetype = notetypes.get(note["mid"])
        fields = note["flds"].split("\x1f")
        if notetype is None:
            faults.append(f"note {note['id']} is of no note type of the package")
            continue
        if len(fields) != len(notetype["flds"]):
            faults.append(f"note {note['id']} has {len(fields)} fields, its type "
                          f"{len(notetype['flds'])}: the whole import stops")
        if not note["guid"] or note["guid"] in guids:
            faults.append(f"note {note['id']} has an empty or a second GUID {note['guid']!r}")
        guids.add(note["guid"])
        if not 0 < note["id"] <= tomorrow:
            faults.append(f"note {note['id']}'s id is past tomorrow")
        if note["csum"] != field_checksum(fields[0]):
            faults.append(f"note {note['id']}'s checksum is not its first field's")
        notes[note["id"]] = (notetype, fields)
    ords = {}
    decks = {int(key) for key in parsed["decks"]}
    for card in db.execute("select * from cards"):
        if card["nid"] not in notes:
            faults.append(f"card {card['id']} is of no note")
            continue
        notetype, _ = notes[card["nid"]]
        if not 0 <= card["ord"] < len(notetype["tmpls"]):
            faults.append(f"card {card['id']} is of no template")
        if card["did"] not in decks:
            faults.append(f"card {card['id']} is in no deck of the package")
        if (card["type"], card["queue"], card["odid"]) != (0, 0, 0) or not 0 < card["id"] <= tomorrow:
            faults.append(f"card {card['id']} is not a new card of an id up to tomorrow")
        ords.setdefault(card["nid"], []).append(card["ord"])
    for note_id, (notetype, fields) in notes.items():
        names = [field["name"] for field in notetype["flds"]]
        nonempty = {name for name, text in zip(names, fields) if strip_html(text).strip()}
        shown = []
        for template in sorted(notetype["tmpls"], key=lambda t: t.get("ord", 0)):
            try:
                front = parse_template(template["qfmt"])
                back = parse_template(template.get("afmt", ""))
            except ValueError as error:
                faults.append(f"template {template['name']}: {error}")
                continue
            for key in set(template_fields(front)) | set(template_fields(back)):
                if key not in names and key not in SPECIAL_FIELDS and key:
                    faults.append(f"template {template['name']} names no field: {key}")
            shown.append(renders(front, nonempty))
        want = [ord for ord, shows in enumerate(shown) if shows]
        if sorted(ords.get(note_id, [])) != want:
            faults.append(f"note {note_id} has the cards {sorted(ords.get(note_id, []))}, "
                          f"its templates show {want}")
    return faults


@contextlib.contextmanager
def opened_collection(path):
    """The package's collection.anki2, opened from a copy, its rows by name."""
    with zipfile.ZipFile(path) as archive, \
            tempfile.NamedTemporaryFile(suffix=".anki2") as copy:
        copy.write(archive.read("collection.anki2"))
        copy.flush()
        db = sqlite3.connect(copy.name)
        db.row_factory = sqlite3.Row
        try:
            yield db
        finally:
            db.close()


def read_package(path):
    """The note types, decks, notes and cards of a package, as dictionaries."""
    with opened_collection(path) as db:
        col = db.execute("select * from col").fetchone()
        return {
            "notetypes": {int(k): v for k, v in json.loads(col["models"]).items()},
            "decks": {int(k): v for k, v in json.loads(col["decks"]).items()},
            "notes": [dict(row) for row in db.execute("select * from notes order by id")],
            "cards": [dict(row) for row in db.execute("select * from cards order by id")],
        }


class AnkiCollection:
    """A collection as Anki keeps it, as far as an import meets it: a new
    one has the deck Default (1) and the stock note type Basic."""

    def __init__(self):
        self.notetypes = {1600000000000: {"id": 1600000000000, "name": "Basic", "mod": 0,
                                          "flds": [{"name": "Front"}, {"name": "Back"}],
                                          "tmpls": [{"name": "Card 1"}]}}
        self.decks = {1: "Default"}
        self.notes = {}   # id: {"guid", "mid", "mod", "fields", "tags"}
        self.cards = {}   # id: {"nid", "ord", "did"}

    def add_notetype(self, notetype):
        while any(nt["name"] == notetype["name"] for nt in self.notetypes.values()):
            notetype["name"] += "+"
        self.notetypes[notetype["id"]] = notetype

    def deck_named(self, name):
        """The deck of that name, made (with the decks it lies within) when missing."""
        for deck_id, existing in self.decks.items():
            if existing.lower() == name.lower():
                return deck_id
        if "::" in name:
            self.deck_named(name.rsplit("::", 1)[0])
        deck_id = max(self.decks) + 1
        self.decks[deck_id] = name
        return deck_id

    def import_package(self, path):
        """Imports the package; returns the log: the GUIDs new, updated,
        left as they were and in conflict."""
        package = read_package(path)
        log = {"new": [], "updated": [], "duplicate": [], "conflicting": []}
        remapped = {}
        for ntid, incoming in package["notetypes"].items():
            existing = self.notetypes.get(ntid)
            if existing is None:
                self.add_notetype(dict(incoming))
            elif [f["name"] for f in existing["flds"]] != [f["name"] for f in incoming["flds"]] \
                    or len(existing["tmpls"]) != len(incoming["tmpls"]):
                new_id = max(self.notetypes) + 1
                self.add_notetype(dict(incoming, id=new_id))
                remapped[ntid] = new_id
            elif existing["mod"] < incoming["mod"]:
                self.notetypes[ntid] = dict(incoming)
        note_ids = {}
        by_guid = {note["guid"]: nid for nid, note in self.notes.items()}
        for note in package["notes"]:
            mid = remapped.get(note["mid"], note["mid"])
            incoming = {"guid": note["guid"], "mid": mid, "mod": note["mod"],
                        "fields": note["flds"].split("\x1f"), "tags": note["tags"].split()}
            target = by_guid.get(note["guid"])
            if target is not None:
                if self.notes[target]["mid"] != mid:
                    log["conflicting"].append(note["guid"])
                elif self.notes[target]["mod"] < note["mod"]:
                    self.notes[target] = incoming
                    note_ids[note["id"]] = target
                    log["updated"].append(note["guid"])
                else:
                    log["duplicate"].append(note["guid"])
                continue
            nid = note["id"]
            while nid in self.notes:
                nid += 999
            self.notes[nid] = incoming
            note_ids[note["id"]] = nid
            log["new"].append(note["guid"])
        deck_ids = {did: self.deck_named(deck["name"]) for did, deck in package["decks"].items()}
        deck_ids[1] = 1
        existing = {(card["nid"], card["ord"]) for card in self.cards.values()}
        for card in package["cards"]:
            nid = note_ids.get(card["nid"])
            if nid is None or (nid, card["ord"]) in existing:
                continue
            cid = card["id"]
            while cid in self.cards:
                cid += 999
            self.cards[cid] = {"nid": nid, "ord": card["ord"],
                               "did": deck_ids.get(card["did"], card["did"])}
        return log
