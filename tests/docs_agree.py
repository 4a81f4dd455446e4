"""The usage text, the manual page and the README tell the same options and
the same diagnostics as the code.

    docs_agree.py JDECLS SOURCE_DIR

The options: those `jdecls --help` lists in its left column, those of the
manual page's OPTIONS (the tags of its .TP/.TQ paragraphs) and those of the
README's table of arguments are the same set.  The diagnostics: every
message format the code hands to report_fatal, report_warning,
report_place_warning and report_file_warning (or builds with snprintf for
one) is listed in the manual page's DIAGNOSTICS and in the README's table of
messages, and every message listed there is one the code writes.  A format's
conversions (%s, %lu, ...) stand for any text, as the documents' names in
capitals or italics (FILE, source) do.
"""

import os
import re
import subprocess
import sys

jdecls, source_dir = sys.argv[1], sys.argv[2]
failures = []


def read(path):
    with open(os.path.join(source_dir, path), encoding="utf-8") as f:
        return f.read()


# ---- The options --------------------------------------------------------

def option_names(text):
    """The option names a tag holds: `-j, --jobs N` gives -j and --jobs."""
    names = set()
    for word in re.split(r"[ ,]+", text.strip()):
        word = word.split("=")[0]
        if re.fullmatch(r"--?[a-z][a-z0-9-]*|--", word):
            names.add(word)
    return names


def help_options():
    text = subprocess.run([jdecls, "--help"], capture_output=True, text=True,
                          check=True).stdout
    names = set()
    for line in text.splitlines():
        match = re.match(r"  (-[^\s,]*(?:, -\S+)?)", line)
        if match:
            names |= option_names(match.group(1))
    return names


ROFF_ESCAPES = [(r"\(ga", "`"), (r"\(aq", "'"), (r"\(dq", '"'), (r"\-", "-"),
                (r"\e", "\\"), (r"\~", " "), (r"\fR", ""), (r"\fP", ""),
                (r"\fB", ""), (r"\fI", ""), (r"\&", ""), (r"\|", ""), (r"\c", "")]


def roff_text(line):
    """The text of a font macro line (.B, .BI, .IB, .BR, ...): its
    arguments joined, as the alternating macros join them, unescaped."""
    macro, _, rest = line.partition(" ")
    arguments = re.findall(r'"((?:[^"]|"")*)"|(\S+)', rest)
    words = [quoted if quoted or not bare else bare for quoted, bare in arguments]
    joiner = " " if macro in (".B", ".I") else ""
    text = joiner.join(words)
    for escape, character in ROFF_ESCAPES:
        text = text.replace(escape, character)
    return text


def man_section(page, name):
    match = re.search(r"^\.SH %s\n(.*?)^\.SH " % re.escape(name), page,
                      re.S | re.M)
    return match.group(1).splitlines()


def man_tags(lines):
    """The tag lines of the .TP and .TQ paragraphs, as text."""
    return [roff_text(lines[i + 1]) for i, line in enumerate(lines[:-1])
            if line in (".TP", ".TQ")]


def readme_table(readme, header):
    """The first cells of the rows of the table under the given header."""
    lines = readme.splitlines()
    start = lines.index(header)
    cells = []
    for line in lines[start + 2:]:
        if not line.startswith("|"):
            break
        cells.append(line.split(" | ")[0][2:])
    return cells


def code_spans(cell):
    return [double or single
            for double, single in re.findall(r"``(.+?)``|`([^`]+)`", cell)]


def compare_options(readme, page):
    sets = {
        "jdecls --help": help_options(),
        "the manual page's OPTIONS": set().union(
            *(option_names(tag.split(" ")[0] if " " in tag else tag)
              for tag in man_tags(man_section(page, "OPTIONS")))),
        "the README's arguments": set().union(
            *(option_names(span) for cell in
              readme_table(readme, "| Argument | Effect |")
              for span in code_spans(cell))),
    }
    everything = set().union(*sets.values())
    for where, names in sets.items():
        for missing in sorted(everything - names):
            failures.append("option %s is not in %s" % (missing, where))


# ---- The diagnostics ----------------------------------------------------

REPORTERS = r"\b(?:report_fatal|report_warning|report_place_warning|report_file_warning|snprintf)\("
STRING_GROUP = r'"(?:[^"\\]|\\.)*"(?:\s*"(?:[^"\\]|\\.)*")*'


def call_text(source, start):
    """The text of a call's arguments, from just after its parenthesis to
    the one that closes it (strings and comments are not looked into:
    the tool's calls hold no parentheses in their literals' reach)."""
    depth, i = 1, start
    while depth > 0 and i < len(source):
        if source[i] == '"':
            i = re.match(r'"(?:[^"\\]|\\.)*"', source[i:]).end() + i
            continue
        depth += {"(": 1, ")": -1}.get(source[i], 0)
        i += 1
    return source[start:i - 1]


def code_formats():
    formats = set()
    # The developer tools (tools/) speak for themselves.
    for floor in ("base", "lexer", "report", "engine", "java11", "java25",
                  "driver"):
        folder = os.path.join(source_dir, floor)
        for name in sorted(os.listdir(folder)):
            if not name.endswith(".cpp"):
                continue
            source = open(os.path.join(folder, name), encoding="utf-8").read()
            # A message built by snprintf counts where a report takes it
            # (the scanner's complaints, which go nowhere, do not).
            reported = re.search(r"report_\w+\([^;]*\bmessage\)", source)
            for call in re.finditer(REPORTERS, source):
                arguments = call_text(source, call.end())
                if call.group(0) == "snprintf(" and (
                        not reported or "message" not in arguments.split(",")[0]):
                    continue
                for group in re.findall(STRING_GROUP, arguments):
                    text = "".join(re.findall(r'"((?:[^"\\]|\\.)*)"', group))
                    text = text.replace("\\'", "'").replace('\\"', '"')
                    if re.fullmatch(r"%s", text):
                        continue  # a message handed on
                    formats.add(text)
    return formats


def without_frame(message):
    return re.sub(r"^(?:error: |warning: |\S+: warning: )", "", message)


def format_pattern(text):
    parts = re.split(r"%[a-z]*[a-z]", text)
    return re.compile(".+?".join(re.escape(part) for part in parts))


def compare_diagnostics(readme, page):
    formats = code_formats()
    documents = {
        "the manual page's DIAGNOSTICS": [
            without_frame(tag) for tag in man_tags(man_section(page, "DIAGNOSTICS"))],
        "the README's messages": [
            without_frame(span)
            for cell in readme_table(readme, "| Message | Meaning |")
            for span in code_spans(cell)],
    }
    for where, messages in documents.items():
        for text in sorted(formats):
            pattern = format_pattern(text)
            if not any(pattern.fullmatch(message) for message in messages):
                failures.append("message %r is not in %s" % (text, where))
        for message in messages:
            if not any(format_pattern(text).fullmatch(message) for text in formats):
                failures.append("%s lists %r, which the code never writes"
                                % (where, message))


readme = read("README.md")
page = read("doc/jdecls.1.in")
compare_options(readme, page)
compare_diagnostics(readme, page)
for failure in failures:
    print(failure)
sys.exit(1 if failures else 0)
