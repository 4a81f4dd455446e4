#!/usr/bin/env python3
"""Checks the --format=json records against the line reports.

    json_records.py JDECLS [--source LEVEL] PATH...

Every .java file under each PATH (a file or a directory) in one run of
--format=json, at one thread and at eight, which must give the same bytes.
Each line must parse as JSON (Python's json, which takes no NaN or
Infinity here), one record per file in input order, its path the file's
name; the names of its types, qualified as --list-class qualifies them,
must be that file's --list-class names; its main the file's --print-main
answer without the blank after it, and the first of its mains; its stop
the place of the file's --warn-stops warning, after the warnings of its
recoveries, which must be those of its recovered list; and its canonical
and binary names must agree with each other, with the package and with the
simple name.  Each type's parent must be an entry whose canonical name, a
dot and the type's name make the type's (outside anonymous classes, in a
parse that did not stop), its end a closing brace of the file after its
name and inside its parent's body, and each main candidate's place the name
main in the file.
"""
import re
import base64
import collections
import concurrent.futures
import json
import os
import subprocess
import sys


def fail(message):
    print("json_records.py: " + message, file=sys.stderr)
    sys.exit(1)


def java_files(paths):
    files = []
    for path in paths:
        if os.path.isdir(path):
            found = []
            for root, _, names in os.walk(path):
                found += [os.path.join(root, n) for n in names if n.endswith(".java")]
            files += sorted(found)
        else:
            files.append(path)
    return files


def run(jdecls, args, stdin=b""):
    done = subprocess.run([jdecls] + args, input=stdin, capture_output=True)
    if done.returncode != 0:
        fail("%s %s: exit status %d\n%s" % (jdecls, " ".join(args), done.returncode,
                                            done.stderr.decode(errors="replace")))
    return done


def refuse_constant(name):
    raise ValueError("not JSON: " + name)


def path_of(record):
    path = record["path"]
    if set(path) == {"text"}:
        return os.fsencode(path["text"])
    if set(path) == {"bytes"}:
        return base64.b64decode(path["bytes"], validate=True)
    raise ValueError("a path is text or bytes: %r" % path)


TYPE_FIELDS = ["kind", "name", "canonical", "binary", "line", "column", "parent",
               "in_anonymous", "end"]
RECORD_FIELDS = ["format", "path", "level", "package", "types", "class_files",
                 "may_add_synthetic", "main", "mains", "stopped", "recovered"]


def check_type(record, t):
    if list(t) != TYPE_FIELDS:
        raise ValueError("the fields of a type: %r" % t)
    if t["kind"] not in ("class", "interface", "enum", "record", "annotation"):
        raise ValueError("kind %r" % t["kind"])
    # The implicit class of a compact source file has a name but no place.
    implicit = t["line"] is None and t["column"] is None and t["canonical"] is not None
    if not implicit and not (type(t["line"]) is int and t["line"] >= 1 and
                             type(t["column"]) is int and t["column"] >= 1):
        raise ValueError("the place of %r" % t)
    canonical, binary = t["canonical"], t["binary"]
    prefix = record["package"] + "." if record["package"] is not None else ""
    # A local type, or one inside a local or anonymous class, has a binary
    # name (its class file's) and no canonical one.
    if binary is None or not binary.startswith(prefix):
        raise ValueError("binary: %r" % t)
    if canonical is None:
        if (binary[len(prefix):] + ".class") not in [
                f.rsplit("/", 1)[-1] for f in record["class_files"]]:
            raise ValueError("binary %r names no class file" % t)
        return
    if not (canonical.startswith(prefix) and binary.startswith(prefix) and
            canonical.endswith(t["name"]) and
            binary[len(prefix):].replace("$", ".") == canonical[len(prefix):]):
        raise ValueError("canonical and binary: %r" % t)


def source_lines(file, level):
    """The file's lines as the scanner counts them, each a map from display
    column (from 1: a tab to the next multiple of 8 plus one, a \\u escape
    6) to the character there; an escaped line terminator ends a line."""
    with open(file, "rb") as f:
        text = f.read().decode("utf-8", "replace")
    chars, i = [], 0  # (character, columns it takes)
    while i < len(text):
        escape = re.match(r"\\u+([0-9a-fA-F]{4})", text[i:i + 16])
        if escape and (i == 0 or text[i - 1] != "\\"):
            chars.append((chr(int(escape.group(1), 16)), 6))
            i += escape.end()
        else:
            chars.append((text[i], 1))
            i += 1
    lines, columns, column, i = [], {}, 1, 0
    while i < len(chars):
        c, width = chars[i]
        i += 1
        if c in "\r\n":
            following = chars[i][0] if i < len(chars) else ""
            if (c == "\r" and following == "\n") or (
                    level == "1.1" and c == "\n" and following == "\r"):
                i += 1
            lines.append(columns)
            columns, column = {}, 1
            continue
        columns[column] = c
        column = (column - 1) // 8 * 8 + 9 if c == "\t" else column + width
    lines.append(columns)
    return lines


def text_at(lines, line, column, length):
    columns = lines[line - 1] if 0 < line <= len(lines) else {}
    text, at = "", column
    while len(text) < length and at in columns:
        text += columns[at]
        at += 1
    return text


def check_nesting(record, lines):
    types = record["types"]
    prefix = record["package"] + "." if record["package"] is not None else ""
    for i, t in enumerate(types):
        parent, end = t["parent"], t["end"]
        if parent is not None and not (type(parent) is int and 0 <= parent < len(types)
                                       and parent != i):
            raise ValueError("parent of %r" % t)
        if type(t["in_anonymous"]) is not bool:
            raise ValueError("in_anonymous of %r" % t)
        if t["in_anonymous"] and t["canonical"] is not None:
            raise ValueError("a type in an anonymous class has a canonical name: %r" % t)
        seen, up = {i}, parent
        while up is not None:
            if up in seen:
                raise ValueError("parents in a circle: %r" % t)
            seen.add(up)
            up = types[up]["parent"]
        if record["stopped"] is None and t["canonical"] is not None:
            above = (types[parent]["canonical"] + "." if parent is not None
                     else prefix)
            if t["line"] is not None and t["canonical"] != above + t["name"]:
                raise ValueError("canonical name and parent: %r" % t)
        if t["line"] is None:  # the implicit class
            if end is not None:
                raise ValueError("the implicit class has an end: %r" % t)
            continue
        if end is None:  # the parse stopped, or its recovery dropped the end
            continue
        where = (end["line"], end["column"])
        if text_at(lines, *where, 1) != "}" or where <= (t["line"], t["column"]):
            raise ValueError("the end of %r is no closing brace after its name" % t)
        above = types[parent] if parent is not None else None
        if above is not None and above["end"] is not None and not (
                (above["line"], above["column"]) < (t["line"], t["column"]) and
                where < (above["end"]["line"], above["end"]["column"])):
            raise ValueError("%r does not end inside its parent" % t)
    mains = record["mains"]
    if record["main"] != (mains[0]["name"] if mains else None):
        raise ValueError("main is not the first of mains")
    for m in mains:
        if list(m) != ["type", "name", "line", "column"]:
            raise ValueError("the fields of a main candidate: %r" % m)
        if m["type"] is not None:
            t = types[m["type"]]
            if m["name"] != (prefix if t["line"] is not None else "") + t["name"]:
                raise ValueError("main candidate %r is not its type's" % m)
        if text_at(lines, m["line"], m["column"], 4) != "main":
            raise ValueError("no name main at the place of %r" % m)


def main():
    args = sys.argv[1:]
    if len(args) < 2:
        fail("usage: json_records.py JDECLS [--source LEVEL] PATH...")
    jdecls, args = args[0], args[1:]
    level_args, level = [], "1.1"
    if args[0] == "--source":
        level_args, level, args = args[:2], ("1.1" if args[1] == "1.1" else "25"), args[2:]
    for path in args:
        if not os.path.exists(path):
            print("no Java sources at %s (configure with -DJDECLS_CORPUS=DIR); skipped"
                  % path)
            sys.exit(77)
    files = java_files(args)
    if not files:
        fail("no .java files under " + " ".join(args))
    names = b"".join(os.fsencode(f) + b"\0" for f in files)
    json_args = level_args + ["--format=json", "--files0-from", "-"]
    one = run(jdecls, json_args + ["-j", "1"], names).stdout
    eight = run(jdecls, json_args + ["-j", "8"], names).stdout
    if one != eight:
        fail("the records at -j 1 and at -j 8 differ")
    lines = one.split(b"\n")
    if lines[-1] != b"":
        fail("the output does not end with a line end")
    lines.pop()
    if len(lines) != len(files):
        fail("%d records for %d files" % (len(lines), len(files)))

    # The line reports of the same files: the class list with the file
    # names and the warnings at one thread, the main answer file by file.
    listed = run(jdecls, level_args + ["--list-class", "--list-filename", "--warn-stops",
                                       "-j", "1", "--files0-from", "-"], names)
    class_lines = listed.stdout.split(b"\n")
    files_listed = run(jdecls, level_args + ["--list-class-files", "--list-filename",
                                             "-j", "1", "--files0-from", "-"], names)
    file_lines = files_listed.stdout.split(b"\n")
    warnings = listed.stderr.split(b"\n")
    with concurrent.futures.ThreadPoolExecutor(8) as pool:
        mains = list(pool.map(
            lambda f: run(jdecls, level_args + ["--print-main", "--", f]).stdout, files))

    line_at = warning_at = file_at = 0
    for file, line, main_line in zip(files, lines, mains):
        try:
            record = json.loads(line.decode("utf-8"), parse_constant=refuse_constant)
            if list(record) != RECORD_FIELDS or record["format"] != 1:
                raise ValueError("the fields of a record: %r" % list(record))
            for stem in record["may_add_synthetic"]:
                if stem + ".class" not in record["class_files"] or "$" in stem.rsplit("/", 1)[-1]:
                    raise ValueError("may_add_synthetic names no outermost class: %r" % stem)
            if path_of(record) != os.fsencode(file):
                raise ValueError("the path is not the file's")
            if record["level"] != level:
                raise ValueError("level %r" % record["level"])
            for t in record["types"]:
                check_type(record, t)
            check_nesting(record, source_lines(file, level))
            prefix = (record["package"] + ".").encode() if record["package"] else b""
            # The class list names an implicit class (no place) without the
            # package.
            expected = collections.Counter(
                (prefix if t["line"] is not None else b"") + t["name"].encode()
                for t in record["types"])
            got = collections.Counter()
            head = os.fsencode(file) + b": "
            if line_at < len(class_lines) and class_lines[line_at].startswith(head):
                got = collections.Counter(class_lines[line_at][len(head):].split())
                line_at += 1
            if got != expected:
                raise ValueError("the class list names %s" % sorted(got.elements()))
            # The class files as the line of --list-class-files has them,
            # in its order.
            got_files = []
            if file_at < len(file_lines) and file_lines[file_at].startswith(head):
                got_files = file_lines[file_at][len(head):].split()
                file_at += 1
            if got_files != [f.encode() for f in record["class_files"]]:
                raise ValueError("--list-class-files says %s" % got_files)
            answer = main_line.rstrip(b"\n").rstrip(b" ")
            if (record["main"] or "").encode() != answer:
                raise ValueError("the main answer is %r" % answer)
            for r in record["recovered"]:
                if set(r) != {"line", "column", "resumed_line", "resumed_column"}:
                    raise ValueError("the fields of a recovery: %r" % r)
                warning = b"%s:%d:%d: warning: syntax error; the parse went on at %d:%d" % (
                    os.fsencode(file), r["line"], r["column"], r["resumed_line"],
                    r["resumed_column"])
                if not (warning_at < len(warnings) and warnings[warning_at] == warning):
                    raise ValueError("no warning of the recovery %r" % r)
                if (r["resumed_line"], r["resumed_column"]) < (r["line"], r["column"]):
                    raise ValueError("the parse went on before the error: %r" % r)
                warning_at += 1
            stopped = record["stopped"]
            if stopped is not None:
                if stopped["reason"] not in ("syntax_error", "stack_limit",
                                             "invalid_character"):
                    raise ValueError("reason %r" % stopped["reason"])
                place = b"%s:%d:%d: warning: " % (os.fsencode(file), stopped["line"],
                                                  stopped["column"])
                if not (warning_at < len(warnings) and
                        warnings[warning_at].startswith(place)):
                    raise ValueError("no warning at the stop")
                warning_at += 1
        except (ValueError, KeyError, TypeError, UnicodeDecodeError) as error:
            fail("%s: %s\n  %s" % (file, error, line.decode("utf-8", "replace")[:2000]))
    if line_at != len(class_lines) - 1 or warning_at != len(warnings) - 1:
        fail("class list lines or warnings of no record are left over")
    print("%d records checked (level %s)" % (len(files), level))


main()
