#include "wordlists/anki_note_type.h"

#include <array>
#include <string_view>

#include "wordlists/json_text.h"
#include "wordlists/list_columns.h"

namespace vocabolo {

namespace {

// Large enough to read on a phone at arm's length and on a desktop, the
// phrases a step smaller and left-aligned under the centred word; Anki's
// night mode (the class nightMode on the body) in dark colours.
constexpr std::string_view kStylesheet = R"(.card {
  font-family: "Noto Sans", "Helvetica Neue", Arial, sans-serif;
  font-size: 22px;
  line-height: 1.45;
  text-align: center;
  color: #1f2328;
  background-color: #fcfcfa;
  padding: 0 0.6em;
}
.card.nightMode {
  color: #e6e6e6;
  background-color: #1f1f1f;
}
.word {
  font-size: 1.6em;
  font-weight: bold;
  margin: 0.5em 0 0.3em;
}
.sounds {
  font-style: italic;
  color: #596773;
}
.nightMode .sounds {
  color: #a3b0ba;
}
.phrases {
  max-width: 32em;
  margin: 1em auto 0;
  text-align: left;
  font-size: 0.85em;
}
.phrase {
  margin: 0.35em 0;
}
.phrase.sounds {
  padding-left: 1.2em;
}
#typeans {
  font-size: 1em;
}
input#typeans {
  width: 100%;
  max-width: 18em;
  box-sizing: border-box;
  text-align: center;
}
.card1 .answer-word, .card2 .answer-word {
  display: none;
}
@media (max-width: 480px) {
  .card {
    font-size: 19px;
  }
}
)";

// Field i of the entry (from 0) and the size its text is edited in.
constexpr int kFieldSizes[] = {20, 20, 16, 16, 16, 16, 16, 16, 16};

struct CardKind {
  std::string_view name;
  std::size_t asked;     // the field shown
  std::size_t answered;  // the field typed
};

constexpr std::array<CardKind, kVocaboloCardCount> kCards = {{
    {"English \u2192 Italian", 0, 1},
    {"Italian \u2192 English", 1, 0},
}};

std::string name(std::size_t field) {
  return std::string(kColumnNames[field]);
}

// "{{#Name}}<div class=...>{{Name}}</div>{{/Name}}": nothing when empty.
std::string shownIfAny(std::size_t field, std::string_view classes) {
  const std::string n = name(field);
  return "{{#" + n + "}}<div class=\"" + std::string(classes) + "\">{{" + n + "}}</div>{{/" + n +
         "}}\n";
}

std::string front(const CardKind& card) {
  return "<div class=\"word\">{{" + name(card.asked) + "}}</div>\n{{type:" + name(card.answered) +
         "}}\n";
}

std::string back(const CardKind& card) {
  std::string html = "<div class=\"word\">{{" + name(card.asked) +
                     "}}</div>\n\n<hr id=answer>\n\n{{type:" + name(card.answered) +
                     "}}\n<div class=\"word answer-word\">{{" + name(card.answered) + "}}</div>\n";
  html += shownIfAny(2, "sounds");
  html += "<div class=\"phrases\">\n";
  // The English phrases, then each Italian one with how it sounds.
  for (const std::size_t field : {3, 4, 5, 7, 6, 8}) {
    html += shownIfAny(field, field >= 7 ? "phrase sounds" : "phrase");
  }
  return html + "</div>\n";
}

std::string fieldJson(std::size_t field) {
  return "{\"name\":" + jsonString(name(field)) + ",\"ord\":" + std::to_string(field) +
         ",\"sticky\":false,\"rtl\":false,\"font\":\"Arial\",\"size\":" +
         std::to_string(kFieldSizes[field]) + ",\"media\":[]}";
}

std::string templateJson(std::size_t ord) {
  const CardKind& card = kCards[ord];
  return "{\"name\":" + jsonString(card.name) + ",\"ord\":" + std::to_string(ord) +
         ",\"qfmt\":" + jsonString(front(card)) + ",\"afmt\":" + jsonString(back(card)) +
         ",\"bqfmt\":\"\",\"bafmt\":\"\",\"did\":null,\"bfont\":\"\",\"bsize\":0}";
}

}  // namespace

std::string vocaboloNoteTypeJson(std::int64_t deckId) {
  const std::string id = std::to_string(kVocaboloNoteTypeId);
  std::string json =
      "{\"" + id + "\":{\"id\":" + id +
      ",\"name\":\"Vocabolo\",\"type\":0,\"mod\":" + std::to_string(kNoteTypeModified) +
      ",\"usn\":0,\"sortf\":0,\"did\":" + std::to_string(deckId) + ",\"tmpls\":[";
  for (std::size_t ord = 0; ord < kCards.size(); ++ord) {
    json += (ord > 0 ? "," : "") + templateJson(ord);
  }
  json += "],\"flds\":[";
  for (std::size_t field = 0; field < kColumnNames.size(); ++field) {
    json += (field > 0 ? "," : "") + fieldJson(field);
  }
  // Each card's front shows when English or Italian holds text: the
  // required fields of old Anki versions.
  json +=
      "],\"css\":" + jsonString(kStylesheet) +
      ",\"latexsvg\":false,\"req\":[[0,\"any\",[0,1]],[1,\"any\",[0,1]]],\"tags\":[],\"vers\":[]}}";
  return json;
}

}  // namespace vocabolo
