/*
 * Holds the help texts in two constant tables and finds the block that belongs to a context
 * number. Both searches run from top to bottom and lean on the last block of their table: the
 * filing search accepts it for any context, while the report search takes it as a sign to start
 * over with page 1. The lookups hand out references into the tables, which last until the program
 * ends. The tables are built at start-up, so static initialisers in other files must not call
 * these functions.
 */
#include "screen/help_pages.h"

namespace vocabolo {

namespace {

// HelpWindows::showHelp writes these lines from row 11 down, starting in column 17, and then puts
// its key prompt on row 14, so a block has room for three lines of up to 51 characters. The #
// marks of page 600 are overwritten in place by fillTechnicalInfo at fixed columns; changing the
// wording before a mark means changing the column there too. Block 999 matches every context and
// must stay last, since a block after it would not be found.
const std::vector<FilingHelpBlock> kFilingHelp = {
    {100,
     {"Add - Create a record and add to the data file",
      "Get - Find a record based on key field data",
      "Search - Search by field, record or all records"}},
    {200,
     {"Enter a string to be searched for. The program",
      "will search all fields in each record for this", "string."}},
    {300,
     {"Change - Update the information in this record",
      "Delete - Remove this record from your data file",
      "REMEMBER -- RECORD DELETIONS ARE PERMANENT!"}},
    {400,
     {"The Get command searches for data in the key",
      "field only. Enter the information to search for,",
      "or press Enter to abort this function."}},
    {500, {" ", "      FILEWRIGHT 3 Generated Filing Program"}},
    {600,
     {"Technical Information On                          ",
      "##,### Records active, ##,### deleted.            ",
      "## fields occupy #,### bytes each.                "}},
    {700,
     {"F - Searches for data in a particular field only.",
      "A - Returns record if string appears in any field.",
      "R - Retrieves all records one at a time."}},
    {800,
     {"You chose to search for data in a particular field",
      "in your record. You must indicate which field you",
      "want to use. Press Return to begin the selection."}},
    {850,
     {"Press Return until the cursor is in the field you",
      "you want to search. Type the search string then", "press Enter again."}},
    {860,
     {"This is the key field. The number you typed will",
      "not fit into this field's format. Key fields with",
      "overflow values will not be accepted."}},
    {862,
     {"This is the key field. The key field cannot be",
      "indexed if it is left blank. Please reenter it."}},
    {888,
     {"The field you're searching is a numeric field. You",
      "can show records where this field is greater than,",
      "less than or equal to the number you typed."}},
    {999, {" ", "             No help available here."}},
};

// Each heading with its line below it, as the window shows them.
// clang-format off
const std::vector<ReportHelpBlock> kReportHelp = {
    {1, "x", {"       FILEWRIGHT 3 Generated Report Program", "                   Orvane Softlab"}},
    {2,
     "G/S/E",
     {"* GET", " Print record(s) read in using key field.", "* SEARCH/SORT/SELECT",
      " Print one or more records based on search criteria.", "* END",
      " Exit the report program."}},
    {3,
     "Search Type",
     {"* Search in a FIELD", " Print record if string appears in specified field.",
      "* Search ANYWHERE", " Print a record if string appears in record.",
      "* RETRIEVE All Records", " Prints every record in the data file."}},
    {4,
     "Search String",
     {"Type in the string you wish to search for. If this",
      "string is found anywhere in the file, the record", "will be printed."}},
    {6,
     "Get Record",
     {"The Get command operates on the key field. Enter", "the key to search for."}},
    {7,
     "Select Field",
     {"By continually pressing Return you can move the",
      "cursor through the fields one by one. Press Return",
      "now to move the cursor into the first field."}},
    {8,
     "Selecting Field",
     {"You are selecting the field to search in. Press",
      "Return to move the cursor to the next field up to",
      "and through the last one. When it is on the field",
      "you want to search, type the data you want searched",
      "for and press Return again to begin the search."}},
    {9,
     "E/L/G",
     {"Since the field you chose to search was a numeric",
      "field, during the search, comparisons may be made.",
      "You can print records that are Equal to, Less than,",
      "or Greater than the search string you entered."}},
    {10,
     "Sort Data?",
     {"You have the option of sorting the data before it",
      "is printed. Sorting takes place on the field of", "your choice."}},
    {11,
     "Sort Field",
     {"Sorting on numeric fields is in ascending order. On",
      "non-numeric fields, the sort is in alphabetical",
      "order based on the IBM's internal ASCII code table."}},
    {12, "Another Copy?", {"You may print the entire report over if necessary."}},
    {13,
     "Reverse Order",
     {"You may print the records in reverse order (i.e.",
      "Z-A, 9-0, etc) or ascending order (i.e. A-Z, etc)."}},
    {999, "x", {}},
};
// clang-format on

}  // namespace

std::span<const FilingHelpBlock> filingHelp() {
  return kFilingHelp;
}
// The view includes the closing block without lines, so a caller that walks it must expect an
// empty page at the end.
std::span<const ReportHelpBlock> reportHelp() {
  return kReportHelp;
}

const FilingHelpBlock& findFilingHelp(int helpContext) {
  for (const FilingHelpBlock& block : kFilingHelp) {
    // The default page is tested together with the context, so one pass settles both cases: 850
    // stops at its own block, while 863 matches nothing on the way and ends at 999.
    if (block.page == kDefaultFilingPage || block.page == helpContext) return block;
  }
  // Not reached while the table holds block 999.
  return kFilingHelp.back();
}

// The argument is also a result: after a miss it holds 1, which is how showReportHelp knows to
// change the title. Context 5, for example, has no block, so the first pass runs to the end
// marker, the context becomes 1 and the second pass returns the first block.
const ReportHelpBlock& findReportHelp(int& helpContext) {
  for (;;) {
    for (const ReportHelpBlock& block : kReportHelp) {
      // Tested before the page number, so context 999 counts as a miss too and the marker itself
      // is not returned. The break leaves only the inner loop.
      if (block.lines.empty()) break;  // the end marker: start again at page 1
      if (block.page == helpContext) return block;
    }
    // The outer loop ends because page 1 exists and has lines; without such a block it would run
    // forever.
    helpContext = kNoReportHelpPage;
  }
}

}  // namespace vocabolo
