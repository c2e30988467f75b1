"""Printouts rendered as PDF (VOCABOLO_PRINTER_FORMAT=pdf) by the built
vocabolo in a real terminal: a value of the setting it cannot follow is
refused before any file is touched; into a file, each printout is a PDF of
its own beside it; through lp on a CUPS of the test's own (own_cups.py,
cups-pdf's queues), each program page comes out on a sheet of its own at
the same place, on a queue without margins and on one with them. The same
CUPS checks the lp settings the README gives for printing the text stream
at 66 lines a sheet.
"""

import os
import re
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import own_cups  # noqa: E402
from tmux_harness import tmux_available  # noqa: E402
from vocabolo_e2e import (  # noqa: E402
    IMPORTER, MAIN_MENU, PRINTER_FILE, PROGRAM, REPORT_MENU, REPORT_SEARCH_KIND, SORT_QUESTION,
    VocaboloTest, answer, answer_prompts, control, node, record)


def pdf_pages_and_size(path):
    info = subprocess.run(["pdfinfo", path], capture_output=True, text=True, check=True).stdout
    pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    size = re.search(r"^Page size:\s+([\d.]+) x ([\d.]+)", info, re.M)
    return pages, (float(size.group(1)), float(size.group(2)))


def pdf_lines(path, page):
    """The non-empty lines of a page as pdftotext -layout gives them."""
    text = subprocess.run(["pdftotext", "-layout", "-f", str(page), "-l", str(page), path, "-"],
                          capture_output=True, text=True, check=True).stdout
    return [line.rstrip() for line in text.splitlines() if line.strip()]


def first_inked_row(path, page):
    """The first pixel row of a page (at 36 dpi, in grey) that holds ink:
    where the page's first line stands on its sheet."""
    grey = subprocess.run(["pdftoppm", "-gray", "-r", "36", "-f", str(page), "-l", str(page),
                           path], capture_output=True, check=True).stdout
    # A binary PGM: "P5", width, height, the largest value, then the pixels.
    header = re.match(rb"P5\s+(\d+)\s+(\d+)\s+(\d+)\s", grey)
    width, height = int(header.group(1)), int(header.group(2))
    pixels = grey[header.end():]
    for row in range(height):
        if min(pixels[row * width:(row + 1) * width]) < 128:
            return row
    return None


class PdfPrinting(VocaboloTest):
    """What the tests of the PDF printouts share."""

    def pdf_env(self, **settings):
        env = {"VOCABOLO_PRINTER_FORMAT": "pdf", "VOCABOLO_PAPER": "a4"}
        env.update(settings)
        return env

    def import_entries(self, count):
        """`count` entries, word01 to word55 and then città, and so on."""
        rows = "".join(f"word{i:02d}\tparola{i:02d}\tuord{i:02d}\n" for i in range(1, count))
        rows += "città\tcity\tCHEET-tah\n"
        subprocess.run([IMPORTER, "-", self.dir], input=rows.encode(), check=True,
                       capture_output=True, timeout=30)

    def retrieve_all(self, tmux):
        """P, S, R, unsorted; once it is printed, E at the report menu ends
        vocabolo."""
        answer_prompts(tmux, (MAIN_MENU, "p"), (REPORT_MENU, "s"), (REPORT_SEARCH_KIND, "r"),
                       (SORT_QUESTION, "n"))
        tmux.wait_until(lambda screen: SORT_QUESTION not in screen and REPORT_MENU in screen,
                        what="the report menu after the printout")
        answer(tmux, "e")
        self.assertEqual(tmux.wait_for_exit(), 0)


class PdfPrinterTest(PdfPrinting):
    def test_a_format_or_paper_it_cannot_follow_is_refused_before_any_file(self):
        for name, value, accepted in (("VOCABOLO_PRINTER_FORMAT", "ps", ("text", "pdf")),
                                      ("VOCABOLO_PAPER", "legal", ("a4", "letter"))):
            with self.subTest(setting=name):
                env = dict(os.environ, **{name: value})
                done = subprocess.run([PROGRAM], cwd=self.dir, env=env, stdin=subprocess.DEVNULL,
                                      capture_output=True, timeout=30)
                self.assertEqual(done.returncode, 78)
                message = done.stderr.decode()
                self.assertIn(f'{name}="{value}"', message)
                for word in accepted:
                    self.assertIn(word, message)
                self.assertEqual(os.listdir(self.dir), ["USR.SCR"])

    @unittest.skipUnless(tmux_available(), "tmux is not installed")
    def test_into_a_file_each_printout_is_a_pdf_of_its_own(self):
        english, italian, sounds = "città", "city", "CHEET-tah"
        self.write("VOCABOLO.DAT", record(english, italian, sounds))
        self.write("VOCABOLO.ISI", node(0, 0, english))
        self.write("VOCABOLO.MAP", control(1, 1, 1))
        self.start(env=self.pdf_env())
        for printout in ("LPT1-001.pdf", "LPT1-002.pdf"):
            self.tmux.wait_for(MAIN_MENU if printout.endswith("1.pdf") else REPORT_MENU)
            if printout.endswith("1.pdf"):
                self.answer("p")
                self.tmux.wait_for(REPORT_MENU)
            self.answer("g")
            self.tmux.wait_for("Enter the key to get...")
            self.tmux.send_text(english)
            self.tmux.send_keys("Enter")
            deadline = time.monotonic() + 10
            while not os.path.exists(self.path(printout)) and time.monotonic() < deadline:
                time.sleep(0.02)
            self.assertEqual(pdf_pages_and_size(self.path(printout))[0], 1)
            lines = pdf_lines(self.path(printout), 1)
            self.assertEqual(lines[0].split(),
                             ["ENGLISH/ITALIAN/ENGLISH", "DICTIONARY", "Page", "-", "1"])
            self.assertEqual(lines[-1].split(), [english, italian, sounds])
        self.tmux.wait_for(REPORT_MENU)
        self.answer("e")
        self.assertEqual(self.tmux.wait_for_exit(), 0)
        self.assertFalse(os.path.exists(self.path(PRINTER_FILE)))


@unittest.skipUnless(own_cups.why_unavailable() is None,
                     f"no CUPS of the test's own: {own_cups.why_unavailable()}")
class OwnCupsTest(PdfPrinting):
    def setUp(self):
        super().setUp()
        folder = tempfile.TemporaryDirectory(prefix="vocabolo-cups-")
        self.addCleanup(folder.cleanup)
        self.cups = own_cups.OwnCups(folder.name)
        self.addCleanup(self.cups.stop)
        self.cups.start()

    @unittest.skipUnless(tmux_available(), "tmux is not installed")
    def test_through_lp_each_program_page_is_a_sheet_of_its_own(self):
        self.cups.add_queue("nomargin")
        self.cups.add_queue_with_margins("margins")
        self.import_entries(56)
        for printed, queue in enumerate(("nomargin", "margins"), 1):
            with self.subTest(queue=queue):
                lp = " ".join(self.cups.lp("-d", queue, "-o", "media=A4"))
                self.retrieve_all(self.start(env=self.pdf_env(VOCABOLO_PRINTER="|" + lp)))
                pdf = self.cups.wait_for_pdfs(printed)[-1]
                pages, size = pdf_pages_and_size(pdf)
                self.assertEqual(pages, 2)
                self.assertAlmostEqual(size[0], 595, delta=1)
                self.assertAlmostEqual(size[1], 842, delta=1)
                self.assertEqual(first_inked_row(pdf, 2), first_inked_row(pdf, 1))

    def test_the_readme_lp_settings_print_the_text_at_66_lines_a_sheet(self):
        self.cups.add_queue("nomargin")
        self.cups.add_queue_with_margins("margins")
        self.cups.add_queue("defaults")
        subprocess.run([own_cups.LPADMIN, "-p", "defaults", "-o", "page-top-default=25",
                        "-o", "page-bottom-default=25"], env=self.cups.env(), check=True)
        # Three sheets of 78-character lines, as the printout's lines are.
        text = self.path("lines.txt")
        with open(text, "w") as f:
            for number in range(1, 3 * 66 + 1):
                f.write(f"L{number:03d} ".ljust(77, "-") + "E\r\n")
        settings = (
            ("nomargin", "Letter", ()),
            ("nomargin", "A4", ("-o", "page-top=25", "-o", "page-bottom=25")),
            ("margins", "Letter", ("-o", "lpi=6.61")),
            ("margins", "A4", ("-o", "lpi=6.2", "-o", "cpi=10.5")),
            ("defaults", "A4", ()),
        )
        for printed, (queue, media, options) in enumerate(settings, 1):
            with self.subTest(queue=queue, media=media, options=options):
                subprocess.run(self.cups.lp("-d", queue, "-o", f"media={media}", *options, text),
                               check=True, capture_output=True)
                pdf = self.cups.wait_for_pdfs(printed)[-1]
                pages = pdf_pages_and_size(pdf)[0]
                lines = [pdf_lines(pdf, page) for page in range(1, pages + 1)]
                self.assertEqual([len(sheet) for sheet in lines], [66, 66, 66])
                # No line is broken in two: each is as long as every other.
                self.assertEqual(len({len(line) for sheet in lines for line in sheet}), 1)


if __name__ == "__main__":
    unittest.main()
