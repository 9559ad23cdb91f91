#!/usr/bin/env python3
"""Writes the class of one text table of the app, in English and Arabic.

Input: texts/<name>.jsonl, one text per line: a plain text as
["key", "English", "Arabic"], a message with arguments as
{"key": ..., "args": {...}, "en": ..., "ar": ...}; blank lines and lines
starting with # are skipped. Placeholders: {name} of an argument; {{ and }} for
braces. Argument types: count (a whole number, written in digits), person
(another user's name, set in a first-strong isolate), text (inserted as
given). A plural message has a prefix, forms and a suffix per language; a
plain one is a single string.

Output, in the given folder: <name>_texts.{h,cpp} with the class <Name>Texts.
Each table is its own class so that code includes only the texts it shows, and
a new text rebuilds only its area. Files are only rewritten when their text
changes.
"""

import argparse
import json
import re
import sys
from pathlib import Path

LANGUAGES = [("en", "english"), ("ar", "arabic")]
CATEGORIES = ["zero", "one", "two", "few", "many", "other"]
ARG_TYPES = {"count": "int", "person": "const QString&", "text": "const QString&"}
IDENT = re.compile(r"^[a-z][A-Za-z0-9]*$")
PLACEHOLDER = re.compile(r"\{\{|\}\}|\{([A-Za-z][A-Za-z0-9]*)\}|[{}]")

# Names a message key may not take: members of QObject that a property or
# method of the same name would hide, and C++ keywords.
RESERVED = {
    "localeName", "objectName", "parent", "children", "destroyed", "deleteLater",
    "metaObject", "property", "setProperty", "event", "thread", "tr", "connect",
    "disconnect", "blockSignals", "signalsBlocked", "installEventFilter",
    "staticMetaObject", "inherits", "isWidgetType", "isWindowType", "dumpObjectInfo",
    "and", "or", "not", "xor", "bitand", "bitor", "compl", "delete", "new", "default",
    "class", "struct", "union", "enum", "namespace", "template", "typename", "this",
    "operator", "private", "public", "protected", "virtual", "friend", "return",
    "switch", "case", "break", "continue", "for", "while", "do", "if", "else", "goto",
    "static", "const", "volatile", "mutable", "register", "signed", "unsigned", "int",
    "long", "short", "char", "bool", "float", "double", "void", "auto", "true", "false",
    "try", "catch", "throw", "using", "typedef", "sizeof", "inline", "extern", "export",
    "explicit", "concept", "requires", "module", "import", "signals", "slots", "emit",
    # Members of the generated class itself.
    "changed", "create", "of", "arabic",
}


class TableError(Exception):
    pass


def check_key(key, where):
    if not isinstance(key, str) or not IDENT.match(key):
        raise TableError(f"{where}: key {key!r} must be a lowerCamelCase identifier")
    if key in RESERVED:
        raise TableError(f"{where}: key {key!r} is reserved")


def check_text(text, where):
    if not isinstance(text, str) or not text.strip():
        raise TableError(f"{where}: a non-empty text is required")


def read_table(path):
    """The table's plain texts and messages, in the order of its lines."""
    texts, messages, seen = [], [], {}
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        where = f"{path}:{number}"
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        try:
            row = json.loads(line)
        except json.JSONDecodeError as e:
            raise TableError(f"{where}: not a JSON array or object ({e.msg})") from None
        if isinstance(row, dict):
            key = row.get("key")
            check_key(key, where)
            if key in seen:
                raise TableError(f"{where}: key {key!r} already defined at {seen[key]}")
            seen[key] = where
            messages.append(read_message(key, {k: v for k, v in row.items() if k != "key"},
                                         f"{where}: {key}"))
            continue
        if not isinstance(row, list) or len(row) != 3:
            raise TableError(f"{where}: expected [\"key\", \"English\", \"Arabic\"]")
        key, en, ar = row
        check_key(key, where)
        check_text(en, f"{where}: {key} English")
        check_text(ar, f"{where}: {key} Arabic")
        if key in seen:
            raise TableError(f"{where}: key {key!r} already defined at {seen[key]}")
        seen[key] = where
        texts.append((key, {"en": en, "ar": ar}))
    return texts, messages


def pieces(text, args, where):
    """Splits a message text into literal strings and argument names."""
    out, literal, pos = [], "", 0
    for m in PLACEHOLDER.finditer(text):
        literal += text[pos:m.start()]
        pos = m.end()
        token = m.group(0)
        if token in ("{{", "}}"):
            literal += token[0]
        elif m.group(1) is None:
            raise TableError(f"{where}: lone {token!r} (write {token * 2} for a brace)")
        elif m.group(1) not in args:
            raise TableError(f"{where}: unknown placeholder {{{m.group(1)}}}")
        else:
            if literal:
                out.append(("lit", literal))
                literal = ""
            out.append(("arg", m.group(1)))
    literal += text[pos:]
    if literal:
        out.append(("lit", literal))
    return out


def read_message(key, entry, where):
    if not isinstance(entry.get("args"), dict) or not entry["args"]:
        raise TableError(f"{where}: expected \"args\" and one entry per language")
    args = entry["args"]
    for name, kind in args.items():
        if not IDENT.match(name) or name in RESERVED or kind not in ARG_TYPES:
            raise TableError(f"{where}: argument {name!r} of type {kind!r} "
                             f"(types: {', '.join(ARG_TYPES)})")
    counts = [n for n, k in args.items() if k == "count"]
    unknown = set(entry) - {"args", "en", "ar"}
    if unknown:
        raise TableError(f"{where}: unknown entries {sorted(unknown)}")
    forms = {}
    plural = None
    for lang, _ in LANGUAGES:
        value = entry.get(lang)
        lwhere = f"{where} {lang}"
        if isinstance(value, str):
            check_text(value, lwhere)
            forms[lang] = {"text": pieces(value, args, lwhere)}
            is_plural = False
        elif isinstance(value, dict):
            bad = set(value) - set(CATEGORIES) - {"prefix", "suffix"}
            if bad:
                raise TableError(f"{lwhere}: unknown forms {sorted(bad)}")
            if "other" not in value:
                raise TableError(f"{lwhere}: a plural message needs an \"other\" form")
            if len(counts) != 1:
                raise TableError(f"{lwhere}: a plural message takes exactly one count")
            for part, text in value.items():
                if part in ("prefix", "suffix"):
                    if not isinstance(text, str):
                        raise TableError(f"{lwhere} {part}: a text is required")
                else:
                    check_text(text, f"{lwhere} {part}")
            forms[lang] = {part: pieces(text, args, f"{lwhere} {part}")
                           for part, text in value.items()}
            is_plural = True
        else:
            raise TableError(f"{lwhere}: missing text")
        if plural is not None and plural != is_plural:
            raise TableError(f"{where}: plural in one language and not the other")
        plural = is_plural
    return (key, args, plural, counts[0] if plural else None, forms)


def cpp_string(text):
    out = []
    for ch in text:
        code = ord(ch)
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif code < 0x20 or 0x7F <= code < 0xA0 or 0x200B <= code <= 0x200F \
                or 0x2028 <= code <= 0x202E or 0x2060 <= code <= 0x206F or code == 0xFEFF:
            # Invisible and direction controls stay visible in the source.
            out.append(f"\\u{code:04X}" if code <= 0xFFFF else f"\\U{code:08X}")
        else:
            out.append(ch)
    return 'QStringLiteral("' + "".join(out) + '")'


def cpp_expr(parts, args):
    if not parts:
        return "QString()"
    terms = []
    for kind, value in parts:
        if kind == "lit":
            terms.append(cpp_string(value))
        elif args[value] == "count":
            terms.append(f"QString::number({value})")
        elif args[value] == "person":
            terms.append(f"isolateName({value})")
        else:
            terms.append(value)
    if len(terms) == 1 and parts[0][0] == "arg" and args[parts[0][1]] != "count":
        return f"QString({terms[0]})"
    return " + ".join(terms)


def signature(key, args):
    params = ", ".join(f"{ARG_TYPES[kind]} {name}" for name, kind in args.items())
    return f"QString {key}({params}) const"


def plural_body(lang_enum, count, forms, args):
    present = [c for c in CATEGORIES[:-1] if c in forms]
    if present:
        flags = ", ".join(f".{c} = true" for c in present)
        lines = ["  QString form;",
                 f"  switch (choosePluralForm(PluralLanguage::{lang_enum}, {count}, {{{flags}}})) {{"]
        for c in present:
            lines += [f"    case PluralCategory::{c}:",
                      f"      form = {cpp_expr(forms[c], args)};", "      break;"]
        lines += ["    default:", f"      form = {cpp_expr(forms['other'], args)};", "  }"]
    else:
        lines = [f"  const QString form = {cpp_expr(forms['other'], args)};"]
    result = [cpp_expr(forms[p], args) for p in ("prefix",) if forms.get(p)]
    result.append("form")
    result += [cpp_expr(forms[p], args) for p in ("suffix",) if forms.get(p)]
    lines.append("  return " + " + ".join(f"({r})" if " + " in r else r for r in result) + ";")
    return lines


def class_name(stem):
    return "".join(part[:1].upper() + part[1:] for part in stem.split("_")) + "Texts"


def note(stem):
    return (f"// Generated by app/l10n/generate_l10n.py from the table {stem}.jsonl.\n"
            "// Edit the table, not this file.\n")


def header(stem, texts, messages):
    cls = class_name(stem)
    lines = [note(stem), "#pragma once", "", "#include <QtQml/qqmlregistration.h>",
             "#include <QObject>", "#include <QString>", "", '#include "l10n/app_language.h"',
             "", "class QQmlEngine;", "class QJSEngine;", "",
             f"// The texts of texts/{stem}.jsonl. Views read the singleton `{cls}`, which",
             f"// follows the app's language; C++ reads {cls}::of(l10n) for a language,",
             f"// {cls}::of() for the app's language now.",
             f"class {cls} final : public QObject {{", "  Q_OBJECT", "  QML_ELEMENT",
             "  QML_SINGLETON"]
    lines += [f"  Q_PROPERTY(QString {key} READ {key} NOTIFY changed)" for key, _ in texts]
    lines += ["", " public:", f"  static const {cls}& of(const AppLocalizations& l10n = AppLanguage::texts());",
              f"  static {cls}* create(QQmlEngine*, QJSEngine*);", ""]
    lines += [f"  QString {key}() const;" for key, _ in texts]
    if messages:
        lines += [""]
    lines += [f"  Q_INVOKABLE {signature(key, args)};" for key, args, _, _, _ in messages]
    lines += ["", " Q_SIGNALS:", "  void changed();", "", " private:",
              f"  explicit {cls}(const AppLocalizations* l10n);",
              "  bool arabic() const;", "",
              "  // Null for the views' set, which reads the app's language.",
              "  const AppLocalizations* l10n_;", "};", ""]
    return "\n".join(lines)


def source(stem, texts, messages):
    cls = class_name(stem)
    lines = [note(stem), f'#include "l10n/gen/{stem}_texts.h"', "", "#include <QJSEngine>"]
    extra = []
    if any(args[n] == "person" for _, args, _, _, _ in messages for n in args):
        extra.append('#include "l10n/name_isolate.h"')
    if any(plural for _, _, plural, _, _ in messages):
        extra.append('#include "l10n/plural_rules.h"')
    if extra:
        lines += [""] + extra
    lines += ["", f"{cls}::{cls}(const AppLocalizations* l10n) : l10n_(l10n) {{", "  if (l10n_ != nullptr) return;",
              f"  connect(AppLanguage::instance(), &AppLanguage::changed, this, &{cls}::changed);",
              "}", "",
              f"const {cls}& {cls}::of(const AppLocalizations& l10n) {{",
              "  // Leaked on purpose: QML and the tray may hold them until the very end.",
              f'  static const auto* const en = new {cls}(&lookupAppLocalizations(QStringLiteral("en")));',
              f'  static const auto* const ar = new {cls}(&lookupAppLocalizations(QStringLiteral("ar")));',
              "  return l10n.arabic() ? *ar : *en;", "}", "",
              f"{cls}* {cls}::create(QQmlEngine*, QJSEngine*) {{",
              f"  static auto* const views = new {cls}(nullptr);",
              "  QJSEngine::setObjectOwnership(views, QJSEngine::CppOwnership);", "  return views;",
              "}", "", f"bool {cls}::arabic() const {{",
              "  return (l10n_ != nullptr ? *l10n_ : AppLanguage::texts()).arabic();", "}", ""]
    for key, text in texts:
        lines += [f"QString {cls}::{key}() const {{",
                  f"  return arabic() ? {cpp_string(text['ar'])}",
                  f"                  : {cpp_string(text['en'])};", "}", ""]
    for key, args, plural, count, forms in messages:
        params = ", ".join(f"{ARG_TYPES[kind]} {name}" for name, kind in args.items())
        lines.append(f"QString {cls}::{key}({params}) const {{")
        for lang, lang_enum in LANGUAGES:
            used = {v for part in forms[lang].values() for k, v in part if k == "arg"}
            body = []
            for name in args:
                if name not in used:
                    body.append(f"  static_cast<void>({name});")
            if plural:
                body += plural_body(lang_enum, count, forms[lang], args)
            else:
                body.append(f"  return {cpp_expr(forms[lang]['text'], args)};")
            if lang == "ar":
                lines.append("  if (arabic()) {")
                lines += ["  " + b for b in body]
                lines.append("  }")
            else:
                english = body
        lines += english + ["}", ""]
    return "\n".join(lines)


def write_if_changed(path, text):
    if path.exists() and path.read_text(encoding="utf-8") == text:
        return
    path.write_text(text, encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--table", type=Path, required=True, help="the table (.jsonl)")
    parser.add_argument("--out", type=Path, required=True, help="output folder")
    options = parser.parse_args()
    stem = options.table.stem
    try:
        if not re.match(r"^[a-z][a-z0-9_]*$", stem):
            raise TableError(f"{options.table}: a table's name is snake_case")
        texts, messages = read_table(options.table)
    except (TableError, OSError) as e:
        print(f"generate_l10n: {e}", file=sys.stderr)
        return 1
    options.out.mkdir(parents=True, exist_ok=True)
    write_if_changed(options.out / f"{stem}_texts.h", header(stem, texts, messages))
    write_if_changed(options.out / f"{stem}_texts.cpp", source(stem, texts, messages))
    return 0


if __name__ == "__main__":
    sys.exit(main())
