"""Imports a file into a Mnemosyne collection, headless, and writes what
Mnemosyne then holds as JSON. Run by Debian's python3, which has Mnemosyne:

    mnemosyne_import.py DATA_DIR FILE FORMAT OUT.json

FORMAT is the name of Mnemosyne's file format class: Tsv for its
"Tab-separated text", Anki2 for Anki's packages. OUT.json gets the number of
facts and, for each card, its id, card type, fact view, fact (id and data),
tags, and its question and answer as plain text.
"""

import json
import sys

from mnemosyne.script import Mnemosyne


def main(data_dir, path, format_name, out):
    mnemosyne = Mnemosyne(data_dir)
    try:
        formats = [f for f in mnemosyne.component_manager.all("file_format")
                   if type(f).__name__ == format_name]
        formats[0].do_import(path, "")
        db = mnemosyne.database()
        cards = []
        for card_id, _ in db.cards():
            card = db.card(card_id, is_id_internal=True)
            cards.append({
                "id": str(card.id), "card_type": card.card_type.id,
                "fact_view": card.fact_view.id, "fact": card.fact.id, "data": card.fact.data,
                "tags": sorted(tag.name for tag in card.tags),
                "question": card.question(render_chain="plain_text"),
                "answer": card.answer(render_chain="plain_text"),
            })
        with open(out, "w", encoding="utf-8") as f:
            json.dump({"facts": db.fact_count(), "cards": cards}, f)
    finally:
        mnemosyne.finalise()


if __name__ == "__main__":
    main(*sys.argv[1:5])
