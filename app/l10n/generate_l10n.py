#!/usr/bin/env python3
"""Writes the English and Arabic message sets of the app from its tables.

Inputs: texts/*.jsonl (plain texts, one ["key", "English", "Arabic"] per line;
blank lines and lines starting with # are skipped) and messages.json (messages
with arguments). Outputs, in the given folder: app_localizations.h (the abstract
set), app_localizations_en.{h,cpp} and app_localizations_ar.{h,cpp}.

Files are only rewritten when their text changes, so an unchanged table does
not rebuild the app.
"""

import argparse
import json
import re
import sys
from pathlib import Path

LANGUAGES = [("en", "En", "english"), ("ar", "Ar", "arabic")]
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


def read_texts(paths, seen):
    texts = []
    for path in paths:
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            where = f"{path}:{number}"
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            try:
                row = json.loads(line)
            except json.JSONDecodeError as e:
                raise TableError(f"{where}: not a JSON array ({e.msg})") from None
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
    return texts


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


def read_messages(path, seen):
    try:
        table = json.loads(path.read_text(encoding="utf-8"))
    except json.JSONDecodeError as e:
        raise TableError(f"{path}:{e.lineno}: not valid JSON ({e.msg})") from None
    if not isinstance(table, dict):
        raise TableError(f"{path}: expected an object of messages")
    messages = []
    for key, entry in table.items():
        if key == "//":
            continue
        where = f"{path}: {key}"
        check_key(key, where)
        if key in seen:
            raise TableError(f"{where}: key already defined at {seen[key]}")
        seen[key] = str(path)
        if not isinstance(entry, dict) or not isinstance(entry.get("args"), dict) \
                or not entry["args"]:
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
        for lang, _, _ in LANGUAGES:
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
        messages.append((key, args, plural, counts[0] if plural else None, forms))
    return messages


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


HEADER_NOTE = "// Generated by app/l10n/generate_l10n.py from app/l10n/texts and\n" \
              "// app/l10n/messages.json. Edit the tables, not this file.\n"


def abstract_header(texts, messages):
    lines = [HEADER_NOTE, "#pragma once", "", "#include <QObject>", "#include <QString>", "",
             "// Every text the app shows, in one language. The English and Arabic sets are",
             "// AppLocalizationsEn and AppLocalizationsAr; lookupAppLocalizations picks one.",
             "class AppLocalizations : public QObject {", "  Q_OBJECT",
             "  Q_PROPERTY(QString localeName READ localeName CONSTANT)"]
    lines += [f"  Q_PROPERTY(QString {key} READ {key} CONSTANT)" for key, _ in texts]
    lines += ["", " public:", "  // \"en\" or \"ar\".", "  virtual QString localeName() const = 0;", ""]
    lines += [f"  virtual QString {key}() const = 0;" for key, _ in texts]
    lines += [""]
    lines += [f"  Q_INVOKABLE virtual {signature(key, args)} = 0;"
              for key, args, _, _, _ in messages]
    lines += ["", " protected:", "  AppLocalizations() = default;", "};", ""]
    return "\n".join(lines)


def language_header(suffix, texts, messages):
    cls = f"AppLocalizations{suffix}"
    lines = [HEADER_NOTE, "#pragma once", "", '#include "l10n/gen/app_localizations.h"', "",
             f"class {cls} final : public AppLocalizations {{", "  Q_OBJECT", "", " public:",
             f"  {cls}() = default;", "", "  QString localeName() const override;"]
    lines += [f"  QString {key}() const override;" for key, _ in texts]
    lines += [f"  {signature(key, args)} override;" for key, args, _, _, _ in messages]
    lines += ["};", ""]
    return "\n".join(lines)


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


def language_source(lang, suffix, lang_enum, texts, messages):
    cls = f"AppLocalizations{suffix}"
    lines = [HEADER_NOTE, f'#include "l10n/gen/app_localizations_{lang}.h"', "",
             '#include "l10n/name_isolate.h"', '#include "l10n/plural_rules.h"', "",
             f"QString {cls}::localeName() const {{", f'  return QStringLiteral("{lang}");', "}",
             ""]
    for key, text in texts:
        lines += [f"QString {cls}::{key}() const {{", f"  return {cpp_string(text[lang])};", "}",
                  ""]
    for key, args, plural, count, forms in messages:
        params = ", ".join(f"{ARG_TYPES[kind]} {name}" for name, kind in args.items())
        lines.append(f"QString {cls}::{key}({params}) const {{")
        used = {v for part in forms[lang].values() for k, v in part if k == "arg"}
        for name in args:
            if name not in used:
                lines.append(f"  static_cast<void>({name});")
        if plural:
            lines += plural_body(lang_enum, count, forms[lang], args)
        else:
            lines.append(f"  return {cpp_expr(forms[lang]['text'], args)};")
        lines += ["}", ""]
    return "\n".join(lines)


def write_if_changed(path, text):
    if path.exists() and path.read_text(encoding="utf-8") == text:
        return
    path.write_text(text, encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--texts", type=Path, nargs="*", default=[],
                        help="plain-text tables (.jsonl)")
    parser.add_argument("--messages", type=Path, required=True, help="messages.json")
    parser.add_argument("--out", type=Path, required=True, help="output folder")
    options = parser.parse_args()
    try:
        seen = {}
        texts = read_texts(sorted(options.texts), seen)
        messages = read_messages(options.messages, seen)
    except (TableError, OSError) as e:
        print(f"generate_l10n: {e}", file=sys.stderr)
        return 1
    options.out.mkdir(parents=True, exist_ok=True)
    write_if_changed(options.out / "app_localizations.h", abstract_header(texts, messages))
    for lang, suffix, lang_enum in LANGUAGES:
        write_if_changed(options.out / f"app_localizations_{lang}.h",
                         language_header(suffix, texts, messages))
        write_if_changed(options.out / f"app_localizations_{lang}.cpp",
                         language_source(lang, suffix, lang_enum, texts, messages))
    return 0


if __name__ == "__main__":
    sys.exit(main())
