#!/usr/bin/env python3
"""Validates --format=json records against doc/jdecls-record.schema.json.

    json_schema.py JDECLS SCHEMA [--source LEVEL] PATH...

Every .java file under each PATH in one run; each record must be valid
under the schema.  Exits 77 (skipped) without Python's jsonschema module
(Debian's python3-jsonschema) or without the PATHs.
"""
import json
import os
import subprocess
import sys

try:
    import jsonschema
except ImportError:
    print("python3-jsonschema is not installed; the schema test is skipped")
    sys.exit(77)


def main():
    args = sys.argv[1:]
    if len(args) < 3:
        print("usage: json_schema.py JDECLS SCHEMA [--source LEVEL] PATH...", file=sys.stderr)
        sys.exit(2)
    jdecls, schema_path, args = args[0], args[1], args[2:]
    level_args = []
    if args[0] == "--source":
        level_args, args = args[:2], args[2:]
    files = []
    for path in args:
        if not os.path.exists(path):
            print("no Java sources at %s; skipped" % path)
            sys.exit(77)
        if os.path.isdir(path):
            for root, _, names in os.walk(path):
                files += sorted(os.path.join(root, n) for n in names if n.endswith(".java"))
        else:
            files.append(path)
    with open(schema_path) as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    names = b"".join(os.fsencode(f) + b"\0" for f in files)
    done = subprocess.run([jdecls] + level_args + ["--format=json", "--files0-from", "-"],
                          input=names, capture_output=True)
    if done.returncode != 0:
        print(done.stderr.decode(errors="replace"), file=sys.stderr)
        sys.exit(1)
    lines = done.stdout.decode("utf-8").splitlines()
    if len(lines) != len(files):
        print("%d records for %d files" % (len(lines), len(files)), file=sys.stderr)
        sys.exit(1)
    for file, line in zip(files, lines):
        record = json.loads(line)
        errors = sorted(validator.iter_errors(record), key=lambda e: list(e.path))
        if errors:
            print("%s: %s at %s" % (file, errors[0].message, list(errors[0].path)),
                  file=sys.stderr)
            sys.exit(1)
        if list(record) != list(schema["properties"]):
            print("%s: the fields are not in the schema's order" % file, file=sys.stderr)
            sys.exit(1)
    print("%d records valid (%s)" % (len(files), " ".join(level_args) or "level 1.1"))


main()
